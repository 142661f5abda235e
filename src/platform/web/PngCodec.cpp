/*
 * Converts between PNG bytes and RgbaImage with libpng's simplified API, four bytes per pixel both
 * ways. Decoding checks the signature, reads the header, bounds the size and only then allocates
 * and reads the pixels.
 */
#include "platform/web/PngCodec.h"

#include <png.h>

#include <cstring>

namespace engine {
namespace {
constexpr std::uint32_t kMaxSide = 16384;
// This cap is tighter than two full sides: 16384 x 4096 is exactly 67108864 and passes, 16384 x
// 4097 does not. At four bytes each, the buffer stays within 256 MiB.
constexpr std::size_t kMaxPixels = 64u * 1024u * 1024u;
}

std::optional<RgbaImage> DecodePng(std::string_view bytes, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<RgbaImage> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) {
        return fail("not a PNG image");
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        std::string why = image.message;
        png_image_free(&image);
        return fail("unreadable PNG: " + why);
    }
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide ||
        static_cast<std::size_t>(image.width) * image.height > kMaxPixels) {
        png_image_free(&image);
        return fail("PNG size out of range");
    }
    // The format must be set before PNG_IMAGE_SIZE, which derives the byte count from it.
    image.format = PNG_FORMAT_RGBA;
    RgbaImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        std::string why = image.message;
        png_image_free(&image);
        return fail("corrupt PNG: " + why);
    }
    return out;
}

std::string EncodePng(const RgbaImage& image) {
    // The buffer must match the dimensions exactly, since libpng reads by them: 2 x 3 needs 24
    // bytes.
    if (image.empty() || image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        return {};
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer this call only measures the size; the second one writes the file.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), 0, nullptr)) return {};
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.pixels.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

}  // namespace engine
