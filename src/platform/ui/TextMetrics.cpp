#include "platform/ui/TextMetrics.h"

#include <algorithm>

#include "platform/render/Font.h"
#include "platform/text/Utf8.h"

namespace engine::ui {

float TextMetrics::Advance(char32_t codePoint, int size, bool bold) {
    if (size <= 0) return 0;
    // Sizes beyond what any screen shows are measured at 256 and scaled.
    const int px = std::min(size, 256);
    // The default faces live as long as the thread.
    thread_local Font* const faces[2] = {Font::Default(false).get(), Font::Default(true).get()};
    if (Font* font = faces[bold ? 1 : 0]) {
        const float advance = font->Metrics(codePoint, px).advance;
        return px == size ? advance : advance * static_cast<float>(size) / static_cast<float>(px);
    }
    return static_cast<float>(size) * kEstimatedAdvancePerSize * (bold ? 1.1f : 1.0f);
}

float TextMetrics::Width(std::string_view utf8, int size, bool bold) {
    float width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Decoded d = DecodeUtf8(utf8, i);
        width += Advance(d.codePoint, size, bold);
        i += d.length > 0 ? d.length : 1;
    }
    return width;
}

bool TextMetrics::FromFont() { return Font::Default(false) != nullptr; }

}  // namespace engine::ui
