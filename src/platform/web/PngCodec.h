#pragma once

#include "platform/web/RgbaImage.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Decodes a PNG file held in memory into RGBA; nullopt (with the reason in
// *error when given) for data that is not a readable PNG or is too large.
std::optional<RgbaImage> DecodePng(std::string_view bytes, std::string* error = nullptr);

// Encodes RGBA pixels as PNG; empty on failure.
std::string EncodePng(const RgbaImage& image);

}  // namespace engine
