#pragma once
// Little-endian byte writer and a bounds-checked reader. The reader never reads
// past its buffer: a short or malformed input sets the failed state, after which
// every read returns a zero value, and the caller drops the whole message.

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::net {

class WireWriter {
public:
    WireWriter() = default;
    // Writes into this buffer from its start, keeping its capacity (a
    // recycled buffer costs no allocation for a message that fits).
    explicit WireWriter(std::vector<std::uint8_t>&& reuse) : buf_(std::move(reuse)) { buf_.clear(); }
    void U8(std::uint8_t v) { buf_.push_back(v); }
    void U16(std::uint16_t v) { Raw(&v, 2); }
    void U32(std::uint32_t v) { Raw(&v, 4); }
    void U64(std::uint64_t v) { Raw(&v, 8); }
    void I16(std::int16_t v) { Raw(&v, 2); }
    void I32(std::int32_t v) { Raw(&v, 4); }
    void I64(std::int64_t v) { Raw(&v, 8); }
    void F32(float v) { Raw(&v, 4); }
    void F64(double v) { Raw(&v, 8); }
    void Bool(bool v) { U8(v ? 1 : 0); }
    // Unsigned LEB128, at most 5 bytes.
    void VarU32(std::uint32_t v) {
        while (v >= 0x80) {
            U8(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        U8(static_cast<std::uint8_t>(v));
    }
    // Zig-zag signed varint.
    void VarI32(std::int32_t v) {
        VarU32((static_cast<std::uint32_t>(v) << 1) ^ static_cast<std::uint32_t>(v >> 31));
    }
    void String(std::string_view s) {
        VarU32(static_cast<std::uint32_t>(s.size()));
        Bytes(s.data(), s.size());
    }
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        buf_.insert(buf_.end(), b, b + n);
    }

    std::vector<std::uint8_t>& bytes() { return buf_; }
    std::vector<std::uint8_t> Take() { return std::move(buf_); }
    std::size_t size() const { return buf_.size(); }

private:
    void Raw(const void* p, std::size_t n) {
        // The wire is little-endian, as is every target we build for.
        static_assert(std::endian::native == std::endian::little);
        Bytes(p, n);
    }
    std::vector<std::uint8_t> buf_;
};

class WireReader {
public:
    explicit WireReader(std::span<const std::uint8_t> data) : data_(data) {}

    std::uint8_t U8() {
        if (!Need(1)) return 0;
        return data_[pos_++];
    }
    std::uint16_t U16() { return Raw<std::uint16_t>(); }
    std::uint32_t U32() { return Raw<std::uint32_t>(); }
    std::uint64_t U64() { return Raw<std::uint64_t>(); }
    std::int16_t I16() { return Raw<std::int16_t>(); }
    std::int32_t I32() { return Raw<std::int32_t>(); }
    std::int64_t I64() { return Raw<std::int64_t>(); }
    float F32() { return Raw<float>(); }
    double F64() { return Raw<double>(); }
    bool Bool() {
        std::uint8_t b = U8();
        if (b > 1) Fail("bad bool");
        return b == 1;
    }
    std::uint32_t VarU32() {
        std::uint32_t v = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            std::uint8_t b = U8();
            if (!ok_) return 0;
            if (shift == 28 && b > 0x0f) {
                Fail("varint overflow");
                return 0;
            }
            v |= static_cast<std::uint32_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        Fail("varint too long");
        return 0;
    }
    std::int32_t VarI32() {
        std::uint32_t u = VarU32();
        return static_cast<std::int32_t>((u >> 1) ^ (~(u & 1) + 1));
    }
    std::string String() {
        std::uint32_t n = VarU32();
        if (!Need(n)) return {};
        std::string s(reinterpret_cast<const char*>(data_.data() + pos_), n);
        pos_ += n;
        return s;
    }
    // A string left in the input (valid as long as the input is).
    std::string_view StringView() {
        std::uint32_t n = VarU32();
        if (!Need(n)) return {};
        std::string_view s(reinterpret_cast<const char*>(data_.data() + pos_), n);
        pos_ += n;
        return s;
    }
    // A count of items that each take at least minItemBytes: refused when the
    // rest of the buffer cannot hold that many (so a forged count never
    // allocates more than the message size).
    std::uint32_t Count(std::size_t minItemBytes) {
        std::uint32_t n = VarU32();
        if (ok_ && minItemBytes > 0 && n > remaining() / minItemBytes) {
            Fail("count larger than message");
            return 0;
        }
        return n;
    }
    bool ReadBytes(void* out, std::size_t n) {
        if (!Need(n)) return false;
        std::memcpy(out, data_.data() + pos_, n);
        pos_ += n;
        return true;
    }

    bool Skip(std::size_t n) {
        if (!Need(n)) return false;
        pos_ += n;
        return true;
    }
    // The bytes this reader reads.
    std::span<const std::uint8_t> data() const { return data_; }

    void Fail(const char* why) {
        if (ok_) error_ = why;
        ok_ = false;
    }
    bool ok() const { return ok_; }
    const char* error() const { return error_; }
    std::size_t remaining() const { return ok_ ? data_.size() - pos_ : 0; }
    std::size_t position() const { return pos_; }
    bool AtEnd() const { return ok_ && pos_ == data_.size(); }

private:
    bool Need(std::size_t n) {
        if (!ok_) return false;
        if (data_.size() - pos_ < n) {
            Fail("truncated");
            return false;
        }
        return true;
    }
    template <class T>
    T Raw() {
        T v{};
        ReadBytes(&v, sizeof v);
        return v;
    }

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    bool ok_ = true;
    const char* error_ = "";
};

}  // namespace engine::net
