#pragma once
// The values of one stream update as they travel: an array in its wire form
// (element tag, count, the values). Decoding a message checks the array whole
// but builds no values: the server passes the bytes on as they came, and a
// receiving client reads the values one by one through its NetStream. Small
// updates (most are under 100 bytes) live inside the record, without a heap
// block of their own.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/net/NetValue.h"

namespace engine::net {

class WireReader;
class WireWriter;

class StreamValues {
public:
    // No values (an empty object array).
    StreamValues();
    // The wire form of these values.
    StreamValues(const NetArray& values);

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    NetType elementType() const { return static_cast<NetType>(bytes()[0]); }
    // The whole array in wire form.
    std::span<const std::uint8_t> bytes() const {
        return {heap_.empty() ? inline_.data() : heap_.data(), length_};
    }
    // Where the first value starts in bytes().
    std::size_t itemsOffset() const { return itemsOffset_; }
    // Every value, decoded.
    NetArray ToArray() const;

    // Reads one array at the reader's position, checked as the value decoder
    // checks it; false (reader failed) on malformed input.
    bool Read(WireReader& r, int depth = 0);
    void Write(WireWriter& w) const;

    bool operator==(const StreamValues& other) const;

private:
    void Assign(std::span<const std::uint8_t> bytes, std::uint32_t count, std::size_t itemsOffset);

    static constexpr std::size_t kInline = 96;
    std::uint32_t length_ = 0;
    std::uint32_t count_ = 0;
    std::uint32_t itemsOffset_ = 0;
    std::array<std::uint8_t, kInline> inline_;
    std::vector<std::uint8_t> heap_;  // used when the array is longer than kInline
};

}  // namespace engine::net
