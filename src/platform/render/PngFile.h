#pragma once
// PNG encoding and decoding of 8-bit RGBA pixels, rows top to bottom (libpng).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct PngPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, first row at the top
};

class PngFile {
public:
    // Largest side accepted when decoding; larger images are refused.
    static constexpr int kMaxSide = 16384;

    // Empty on failure (bad size or pixel count).
    static std::vector<std::uint8_t> Encode(const PngPixels& image);
    // nullopt, with the reason in *error when given, for data that is not a readable PNG.
    static std::optional<PngPixels> Decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
};

}  // namespace engine
