#pragma once
// Base64 (RFC 4648): the standard alphabet with '=' padding and the URL-safe
// alphabet ('-' and '_', padding left off when encoding, optional when
// decoding). Decoding is strict: a character outside the alphabet, a bad
// length, misplaced padding or non-zero bits after the last byte give nullopt.
// ASCII blanks (space, tab, CR, LF) between the characters are skipped, as the
// .NET decoder does.

#include <optional>
#include <string>
#include <string_view>

#include "platform/data/Bytes.h"

namespace engine {

std::string Base64Encode(ByteView bytes);
inline std::string Base64Encode(std::string_view text) { return Base64Encode(AsBytes(text)); }
std::optional<Bytes> Base64Decode(std::string_view text);

std::string Base64UrlEncode(ByteView bytes);
inline std::string Base64UrlEncode(std::string_view text) { return Base64UrlEncode(AsBytes(text)); }
std::optional<Bytes> Base64UrlDecode(std::string_view text);

}  // namespace engine
