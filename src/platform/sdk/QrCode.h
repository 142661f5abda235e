#pragma once
// QR codes (libqrencode): text in, module matrix or texture out.

#include "platform/render/Texture2D.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

enum class QrErrorCorrection { Low, Medium, Quartile, High };

struct QrMatrix {
    int size = 0;                // modules per side
    std::vector<bool> modules;   // row by row from the top; true is dark

    bool dark(int x, int y) const { return modules[static_cast<std::size_t>(y) * size + x]; }
};

class QrCode {
public:
    // nullopt (logged) for an empty text or one too long for a QR code.
    static std::optional<QrMatrix> Encode(std::string_view text, QrErrorCorrection level = QrErrorCorrection::Medium);

    // Black modules on white with a quiet zone of `border` modules, scaled to
    // width x height pixels (nearest module); the code's top row is the
    // texture's top row.
    static std::shared_ptr<Texture2D> ToTexture(const QrMatrix& matrix, int width, int height, int border = 2);

    // Encode + ToTexture; nullptr when the text cannot be encoded.
    static std::shared_ptr<Texture2D> Generate(std::string_view text, int width, int height);
};

}  // namespace engine
