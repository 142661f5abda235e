#pragma once
// Hexadecimal text of bytes: two digits a byte, lower case unless asked.

#include <optional>
#include <string>
#include <string_view>

#include "platform/data/Bytes.h"

namespace engine {

std::string HexEncode(ByteView bytes, bool upperCase = false);
inline std::string HexEncode(std::string_view text, bool upperCase = false) { return HexEncode(AsBytes(text), upperCase); }
// Either case; nullopt for an odd length or a character that is not a digit.
std::optional<Bytes> HexDecode(std::string_view text);

}  // namespace engine
