#pragma once
// Encoding and bounds-checked decoding of the protocol messages.

#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/net/Protocol.h"
#include "platform/net/StreamValues.h"
#include "platform/net/ValueCodec.h"

namespace engine::net {

// A value or an array left in its wire form inside the message being read:
// checked as the value decoder checks it, but nothing is built. A relay
// (the server) passes it on as it came, without a heap block per element.
// Valid only as long as the bytes it was read from.
struct EncodedValue {
    std::span<const std::uint8_t> bytes;
    // The value, decoded (the null value when the bytes do not decode).
    NetValue Decode() const;
};
struct EncodedArray {
    std::span<const std::uint8_t> bytes;
};

namespace detail {

struct FieldWriter {
    WireWriter& w;
    template <class... F>
    void operator()(const F&... f) {
        (Write(f), ...);
    }
    void Write(bool v) { w.Bool(v); }
    void Write(std::uint8_t v) { w.U8(v); }
    void Write(std::uint16_t v) { w.U16(v); }
    void Write(std::uint32_t v) { w.U32(v); }
    void Write(std::int32_t v) { w.VarI32(v); }
    void Write(float v) { w.F32(v); }
    void Write(double v) { w.F64(v); }
    void Write(const std::string& v) { w.String(v); }
    void Write(std::string_view v) { w.String(v); }
    void Write(const EncodedValue& v) { w.Bytes(v.bytes.data(), v.bytes.size()); }
    void Write(const EncodedArray& v) { w.Bytes(v.bytes.data(), v.bytes.size()); }
    void Write(const NetValue& v) { WriteValue(w, v); }
    void Write(const NetArray& v) { WriteArray(w, v); }
    void Write(const NetHashtable& v) { WriteHashtable(w, v); }
    void Write(const StreamValues& v) { v.Write(w); }
    void Write(const ViewUpdates& items) {
        w.VarU32(static_cast<std::uint32_t>(items.size()));
        for (auto& item : items) Write(item);
    }
    void Write(const Vector3& v) { w.F32(v.x), w.F32(v.y), w.F32(v.z); }
    void Write(const Quaternion& v) { w.F32(v.x), w.F32(v.y), w.F32(v.z), w.F32(v.w); }
    template <class T>
    void Write(const std::vector<T>& items) {
        w.VarU32(static_cast<std::uint32_t>(items.size()));
        for (auto& item : items) Write(item);
    }
    template <class T>
        requires requires(const T& t, FieldWriter& fw) { t.Visit(fw); }
    void Write(const T& record) {
        record.Visit(*this);
    }
};

struct FieldReader {
    WireReader& r;
    template <class... F>
    void operator()(F&... f) {
        (Read(f), ...);
    }
    void Read(bool& v) { v = r.Bool(); }
    void Read(std::uint8_t& v) { v = r.U8(); }
    void Read(std::uint16_t& v) { v = r.U16(); }
    void Read(std::uint32_t& v) { v = r.U32(); }
    void Read(std::int32_t& v) { v = r.VarI32(); }
    void Read(float& v) { v = r.F32(); }
    void Read(double& v) { v = r.F64(); }
    void Read(std::string& v) { v = r.String(); }
    void Read(std::string_view& v) { v = r.StringView(); }
    void Read(EncodedValue& v) {
        const std::size_t start = r.position();
        if (r.ok() && SkipValue(r)) v.bytes = r.data().subspan(start, r.position() - start);
    }
    void Read(EncodedArray& v) {
        const std::size_t start = r.position();
        std::uint32_t count = 0;
        if (r.ok() && SkipArray(r, count)) v.bytes = r.data().subspan(start, r.position() - start);
    }
    void Read(NetValue& v) {
        if (r.ok()) ReadValue(r, v);
    }
    void Read(NetArray& v) {
        if (r.ok()) ReadArray(r, v);
    }
    void Read(NetHashtable& v) {
        if (r.ok()) ReadHashtable(r, v);
    }
    void Read(StreamValues& v) {
        if (r.ok()) v.Read(r);
    }
    void Read(ViewUpdates& items) {
        std::uint32_t n = r.Count(3);  // view id and an empty array at least
        items.clear();
        for (std::uint32_t i = 0; i < n && r.ok(); ++i) Read(items.emplace_back());
    }
    void Read(Vector3& v) { v.x = r.F32(), v.y = r.F32(), v.z = r.F32(); }
    void Read(Quaternion& v) { v.x = r.F32(), v.y = r.F32(), v.z = r.F32(), v.w = r.F32(); }
    template <class T>
    void Read(std::vector<T>& items) {
        std::uint32_t n = r.Count(1);
        items.clear();
        for (std::uint32_t i = 0; i < n && r.ok(); ++i) {
            items.emplace_back();
            Read(items.back());
        }
    }
    template <class T>
        requires requires(T& t, FieldReader& fr) { t.Visit(fr); }
    void Read(T& record) {
        record.Visit(*this);
    }
};

}  // namespace detail

// Writes the whole message (header and fields) at the writer's end.
template <class M>
void EncodeInto(WireWriter& w, const M& message) {
    w.U8(kProtocolMagic);
    w.U8(kProtocolVersion);
    w.U8(static_cast<std::uint8_t>(M::kKind));
    detail::FieldWriter fw{w};
    message.Visit(fw);
}

template <class M>
std::vector<std::uint8_t> EncodeBytes(const M& message) {
    WireWriter w;
    EncodeInto(w, message);
    return w.Take();
}

template <class M>
Packet Encode(const M& message) {
    return std::make_shared<const std::vector<std::uint8_t>>(EncodeBytes(message));
}

// Reads and checks the header; on success the reader stands at the fields.
// On failure, error says why (for the log line of the dropped message).
bool ReadHeader(WireReader& r, MessageKind& kind, std::string& error);

// Reads the fields of a message of known kind; the whole input must be used.
template <class M>
bool DecodeBody(WireReader& r, M& message, std::string& error) {
    detail::FieldReader fr{r};
    message.Visit(fr);
    if (!r.ok()) {
        error = std::string(MessageKindName(M::kKind)) + ": " + r.error();
        return false;
    }
    if (!r.AtEnd()) {
        error = std::string(MessageKindName(M::kKind)) + ": trailing bytes";
        return false;
    }
    return true;
}

// The messages one side accepts, for DecodeAndHandle.
template <class... M>
struct MessageList {};

enum class DecodeResult : std::uint8_t {
    Handled,    // decoded and handed over
    Malformed,  // of a listed kind but its fields did not decode (error says why)
    NotListed,  // a kind this side does not accept
};

// Decodes the fields of the message of `kind` (the reader stands after the
// header) as the listed type of that kind and calls handle(message). The one
// place where a kind byte becomes a typed message, for client and server.
template <class... M, class F>
DecodeResult DecodeAndHandle(MessageList<M...>, MessageKind kind, WireReader& r, std::string& error, F&& handle) {
    DecodeResult result = DecodeResult::NotListed;
    auto one = [&]<class T>(T* /*tag*/) {
        if (kind != T::kKind) return false;
        T message;
        if (DecodeBody(r, message, error)) {
            result = DecodeResult::Handled;
            handle(static_cast<const T&>(message));
        } else {
            result = DecodeResult::Malformed;
        }
        return true;
    };
    (one(static_cast<M*>(nullptr)) || ...);
    return result;
}

// Whole-message convenience for tests and tools.
template <class M>
bool Decode(std::span<const std::uint8_t> bytes, M& message, std::string& error) {
    WireReader r(bytes);
    MessageKind kind;
    if (!ReadHeader(r, kind, error)) return false;
    if (kind != M::kKind) {
        error = std::string("expected ") + MessageKindName(M::kKind) + ", got " + MessageKindName(kind);
        return false;
    }
    return DecodeBody(r, message, error);
}

}  // namespace engine::net
