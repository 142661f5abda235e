#pragma once
// Text encodings at the byte level. Texts are UTF-8 everywhere in the engine;
// these convert them to and from the bytes other systems expect.
// - UTF-16LE: invalid UTF-8 becomes U+FFFD; when reading UTF-16LE, an unpaired
//   surrogate or an odd final byte becomes U+FFFD.
// - ASCII: each code point outside ASCII becomes '?' (one '?' per code point);
//   when reading, each byte above 0x7F becomes '?'.

#include <string>
#include <string_view>

#include "platform/data/Bytes.h"

namespace engine {

Bytes Utf8ToUtf16Le(std::string_view text);
std::string Utf16LeToUtf8(ByteView bytes);

Bytes Utf8ToAscii(std::string_view text);
std::string AsciiToUtf8(ByteView bytes);

}  // namespace engine
