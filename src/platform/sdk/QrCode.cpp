/*
 * Encodes text into a square grid of dark and light modules, and paints such a grid into a
 * texture. Generate chains the two steps with the default error correction and border, and turns a
 * failed encoding into a null texture.
 */
#include "platform/sdk/QrCode.h"

#include "platform/core/Log.h"

#include <qrencode.h>

#include <string>

namespace engine {
namespace {
QRecLevel ToLevel(QrErrorCorrection level) {
    switch (level) {
        case QrErrorCorrection::Low: return QR_ECLEVEL_L;
        case QrErrorCorrection::Medium: return QR_ECLEVEL_M;
        case QrErrorCorrection::Quartile: return QR_ECLEVEL_Q;
        case QrErrorCorrection::High: return QR_ECLEVEL_H;
    }
    // Reached only by a value outside the four enumerators; it gets the same level that Encode
    // uses by default.
    return QR_ECLEVEL_M;
}
}  // namespace

std::optional<QrMatrix> QrCode::Encode(std::string_view text, QrErrorCorrection level) {
    if (text.empty()) {
        Debug::LogWarning("QR code of an empty text refused");
        return std::nullopt;
    }
    const std::string data(text);
    // The text goes in as raw bytes with an explicit length, so embedded zero bytes are kept.
    // Version 0 lets the library pick the smallest code that fits.
    QRcode* code = QRcode_encodeData(static_cast<int>(data.size()), reinterpret_cast<const unsigned char*>(data.data()),
                                     0, ToLevel(level));
    if (!code) {
        Debug::LogWarning("QR code cannot hold a text of " + std::to_string(data.size()) + " bytes");
        return std::nullopt;
    }
    QrMatrix matrix;
    matrix.size = code->width;
    matrix.modules.resize(static_cast<std::size_t>(code->width) * code->width);
    // Only the lowest bit of a libqrencode byte holds the colour; the higher bits describe the
    // module's role.
    for (std::size_t i = 0; i < matrix.modules.size(); ++i) matrix.modules[i] = (code->data[i] & 1) != 0;
    QRcode_free(code);
    return matrix;
}

std::shared_ptr<Texture2D> QrCode::ToTexture(const QrMatrix& matrix, int width, int height, int border) {
    if (matrix.size <= 0 || width <= 0 || height <= 0) return nullptr;
    if (border < 0) border = 0;
    // The border lies on both sides: 21 modules with a border of 2 make 25.
    const int total = matrix.size + 2 * border;
    auto texture = Texture2D::Create(width, height, TextureFormat::RGBA32);
    std::vector<Color32> pixels(static_cast<std::size_t>(width) * height);
    for (int py = 0; py < height; ++py) {
        // Texture rows run from the bottom; the code's first row is at the top.
        const int moduleY = (height - 1 - py) * total / height - border;
        for (int px = 0; px < width; ++px) {
            // With 25 modules over 100 pixels and a border of 2, pixel 0 gives -2, pixel 8 gives
            // module 0 and pixel 99 gives 22, past the last module, 20.
            const int moduleX = px * total / width - border;
            const bool inside = moduleX >= 0 && moduleY >= 0 && moduleX < matrix.size && moduleY < matrix.size;
            // dark() does no range check, so inside must be tested first.
            const std::uint8_t shade = inside && matrix.dark(moduleX, moduleY) ? 0 : 255;
            pixels[static_cast<std::size_t>(py) * width + px] = Color32{shade, shade, shade, 255};
        }
    }
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

std::shared_ptr<Texture2D> QrCode::Generate(std::string_view text, int width, int height) {
    auto matrix = Encode(text);
    return matrix ? ToTexture(*matrix, width, height) : nullptr;
}

}  // namespace engine
