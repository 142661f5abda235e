#pragma once
// URL encoding of UTF-8 text. RFC 3986 unreserved characters (letters, digits,
// '-', '.', '_', '~') stay, every other byte becomes %XX (upper-case digits).
// Form encoding (application/x-www-form-urlencoded) writes a space as '+'.
// Decoding turns '+' into a space (form decoding only) and %XX into the byte;
// a '%' not followed by two hexadecimal digits is kept as it is.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

std::string UrlEncode(std::string_view text);           // form encoding: ' ' -> '+'
std::string UrlEncodeComponent(std::string_view text);  // ' ' -> "%20", for paths and queries
std::string UrlDecode(std::string_view text);           // form decoding: '+' -> ' '
std::string UrlDecodeComponent(std::string_view text);  // '+' stays

using FormFields = std::vector<std::pair<std::string, std::string>>;
// "name=value&name=value" with both sides form encoded, in the given order.
std::string FormUrlEncode(const FormFields& fields);
// Splits "a=1&b=2" (a leading '?' is skipped); a part without '=' has an empty value.
FormFields ParseFormUrlEncoded(std::string_view text);

}  // namespace engine
