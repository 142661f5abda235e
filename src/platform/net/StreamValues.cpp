/*
 * Keeps an encoded array as raw bytes together with its item count and the offset of its first
 * item. Construction from values and Read both end in Assign, which picks inline or heap storage;
 * Write and ToArray work from those bytes.
 */
#include "platform/net/StreamValues.h"

#include <algorithm>
#include <cstring>

#include "platform/net/ValueCodec.h"
#include "platform/net/Wire.h"

namespace engine::net {

StreamValues::StreamValues() {
    inline_[0] = static_cast<std::uint8_t>(NetType::Null);  // object array
    inline_[1] = 0;                                         // of no values
    length_ = 2;
    itemsOffset_ = 2;
}

StreamValues::StreamValues(const NetArray& values) {
    WireWriter w;
    WriteArray(w, values);
    // The count's varint ends the header.
    WireReader r(w.bytes());
    r.U8();
    r.VarU32();
    Assign(w.bytes(), static_cast<std::uint32_t>(values.size()), r.position());
}

void StreamValues::Assign(std::span<const std::uint8_t> bytes, std::uint32_t count, std::size_t itemsOffset) {
    length_ = static_cast<std::uint32_t>(bytes.size());
    count_ = count;
    itemsOffset_ = static_cast<std::uint32_t>(itemsOffset);
    if (bytes.size() <= kInline) {
        // An empty heap_ is what makes bytes() choose the inline buffer, so old heap content must
        // go.
        heap_.clear();
        std::memcpy(inline_.data(), bytes.data(), bytes.size());
    } else {
        heap_.assign(bytes.begin(), bytes.end());
    }
}

bool StreamValues::Read(WireReader& r, int depth) {
    const std::size_t start = r.position();
    std::uint32_t count = 0;
    // The header: element tag and count (checked again by SkipArray).
    WireReader header(r.data().subspan(start));
    header.U8();
    header.VarU32();
    // Returns before Assign, so a failed read leaves the former values in place.
    if (!SkipArray(r, count, depth)) return false;
    Assign(r.data().subspan(start, r.position() - start), count, header.position());
    return true;
}

void StreamValues::Write(WireWriter& w) const {
    const auto b = bytes();
    w.Bytes(b.data(), b.size());
}

NetArray StreamValues::ToArray() const {
    WireReader r(bytes());
    NetArray out;
    // Bytes that do not decode give an empty array, not an error.
    if (!ReadArray(r, out)) return NetArray{};
    return out;
}

// Compares encodings: equal numbers in a typed and in an object array differ, since the element
// tag does.
bool StreamValues::operator==(const StreamValues& other) const {
    const auto a = bytes(), b = other.bytes();
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace engine::net
