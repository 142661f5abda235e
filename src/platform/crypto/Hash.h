/*
 * The byte-view functions do the work, and the inline text overloads only reinterpret their
 * arguments with AsBytes before calling them.
 */
#pragma once
// Message digests and HMAC. The *Hex forms give lower-case hexadecimal text.

#include <string>
#include <string_view>

#include "platform/data/Bytes.h"

namespace engine {

Bytes Md5(ByteView data);
Bytes Sha1(ByteView data);
Bytes Sha256(ByteView data);
Bytes HmacSha256(ByteView key, ByteView data);

// Text is hashed exactly as its bytes stand, with no change of encoding or case; "abc" supplies
// three bytes.
inline Bytes Md5(std::string_view data) { return Md5(AsBytes(data)); }
inline Bytes Sha1(std::string_view data) { return Sha1(AsBytes(data)); }
inline Bytes Sha256(std::string_view data) { return Sha256(AsBytes(data)); }
// Both arguments are text here. For a binary key with text data, wrap the data in AsBytes and call
// the byte-view form.
inline Bytes HmacSha256(std::string_view key, std::string_view data) { return HmacSha256(AsBytes(key), AsBytes(data)); }

std::string Md5Hex(ByteView data);
std::string Sha256Hex(ByteView data);
std::string HmacSha256Hex(ByteView key, ByteView data);
inline std::string Md5Hex(std::string_view data) { return Md5Hex(AsBytes(data)); }
inline std::string Sha256Hex(std::string_view data) { return Sha256Hex(AsBytes(data)); }
inline std::string HmacSha256Hex(std::string_view key, std::string_view data) {
    return HmacSha256Hex(AsBytes(key), AsBytes(data));
}

}  // namespace engine
