#pragma once

#include <string>
#include <string_view>

namespace engine {

// Percent-encoding of a form field or query value (RFC 3986 unreserved
// characters stay, everything else as %XX of its UTF-8 bytes).
std::string UrlEscape(std::string_view text);

}  // namespace engine
