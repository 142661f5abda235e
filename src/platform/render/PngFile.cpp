/*
 * Converts between PNG bytes and tightly packed 8-bit RGBA pixels with libpng's simplified API.
 * Both directions check sizes before allocating pixel or output buffers, and release the png_image
 * on each path once libpng has used it. Encode reports failure as an empty vector, Decode as
 * nullopt with an optional reason.
 */
#include "platform/render/PngFile.h"

#include <png.h>

#include <cstring>

namespace engine {

std::vector<std::uint8_t> PngFile::Encode(const PngPixels& image) {
    if (image.width <= 0 || image.height <= 0 || image.width > kMaxSide || image.height > kMaxSide) return {};
    // Widening before multiplying avoids int overflow. A 2 x 3 image must have exactly 24 bytes,
    // because libpng gets no buffer length and would read past a shorter one.
    const std::size_t expected = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    if (image.rgba.size() != expected) return {};

    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;

    png_alloc_size_t size = 0;
    // With a null buffer this call just reports the size needed; the second call writes the data.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.rgba.data(), 0, nullptr) || size == 0) {
        png_image_free(&png);
        return {};
    }
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.rgba.data(), 0, nullptr)) {
        png_image_free(&png);
        return {};
    }
    out.resize(size);
    png_image_free(&png);
    return out;
}

std::optional<PngPixels> PngFile::Decode(std::span<const std::uint8_t> bytes, std::string* error) {
    auto fail = [&](std::string reason) -> std::optional<PngPixels> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    // The length test comes first because the signature comparison reads 8 bytes.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return fail("not a PNG file");

    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        std::string reason = png.message;
        png_image_free(&png);
        return fail("unreadable PNG: " + reason);
    }
    // Just the header has been read so far, so an oversized image is turned away before its pixels
    // are allocated.
    if (png.width == 0 || png.height == 0 || png.width > static_cast<png_uint_32>(kMaxSide) ||
        png.height > static_cast<png_uint_32>(kMaxSide)) {
        png_image_free(&png);
        return fail("PNG size out of range");
    }
    // Reading the header filled in the file's own format. Overwriting it requests conversion to
    // RGBA, and must precede PNG_IMAGE_SIZE, which computes the buffer size from it.
    png.format = PNG_FORMAT_RGBA;
    PngPixels out;
    out.width = static_cast<int>(png.width);
    out.height = static_cast<int>(png.height);
    out.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, out.rgba.data(), 0, nullptr)) {
        std::string reason = png.message;
        png_image_free(&png);
        return fail("corrupt PNG: " + reason);
    }
    png_image_free(&png);
    return out;
}

}  // namespace engine
