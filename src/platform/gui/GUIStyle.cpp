/*
 * Measures text for immediate-mode controls and builds the standard styles. Both size calculations
 * split the text into lines, measure each with the font's advances and add the padding, while a
 * positive fixed size replaces the computed one. The default skin fills in some styles and copies
 * others from them, so the order of its assignments matters.
 */
#include "platform/gui/GUIStyle.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMetrics.h"

namespace engine {
namespace {

// The widths of the shown text's lines (split at line breaks), by the font's glyph advances.
std::vector<float> LineWidths(const std::string& text, bool rich, int size, bool bold) {
    const std::string plain = rich ? ui::RichText::Plain(text) : text;
    std::vector<float> widths;
    std::size_t start = 0;
    while (true) {
        const auto nl = plain.find('\n', start);
        const std::string_view line(plain.data() + start, (nl == std::string::npos ? plain.size() : nl) - start);
        // Every pass adds an entry, also for an empty line: "" gives one and "a\n" gives two.
        // CalcSize relies on this, as it dereferences the maximum of the list.
        widths.push_back(ui::TextMetrics::Width(line, size, bold));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return widths;
}

bool IsBold(ui::FontStyle style) { return style == ui::FontStyle::Bold || style == ui::FontStyle::BoldAndItalic; }

}  // namespace

Vector2 GUIStyle::CalcSize(const GUIContent& content) const {
    const int size = effectiveFontSize();
    const std::vector<float> widths = LineWidths(content.text, richText, size, IsBold(fontStyle));
    // Word wrap plays no part here: the widest line sets the width, however long it is.
    float w = *std::max_element(widths.begin(), widths.end()) + padding.horizontal();
    float h = static_cast<float>(widths.size()) * static_cast<float>(size) * ui::Text::kLineHeightPerSize +
              padding.vertical();
    if (fixedWidth > 0) w = fixedWidth;
    if (fixedHeight > 0) h = fixedHeight;
    return {w, h};
}

float GUIStyle::CalcHeight(const GUIContent& content, float width) const {
    if (fixedHeight > 0) return fixedHeight;
    const int size = effectiveFontSize();
    const std::vector<float> widths = LineWidths(content.text, richText, size, IsBold(fontStyle));
    int lines = 0;
    if (wordWrap) {
        // At least 1, so that padding wider than the control cannot cause a division by zero or a
        // negative count.
        const float inner = std::max(1.0f, width - padding.horizontal());
        // Estimates rows from width alone, without looking at word breaks. With an inner width of
        // 100, a line of 250 counts as 3 rows and an empty one as 1. The small subtraction stops
        // rounding noise from adding a row when a line just fits.
        for (float w : widths) lines += std::max(1, static_cast<int>(std::ceil(w / inner - 1e-4f)));
    } else {
        lines = static_cast<int>(widths.size());
    }
    return static_cast<float>(lines) * static_cast<float>(size) * ui::Text::kLineHeightPerSize + padding.vertical();
}

GUIStyle GUIStyle::none() {
    GUIStyle s("none");
    s.normal.textColor = Color::black();
    return s;
}

GUISkin GUISkin::Default() {
    GUISkin skin;
    const Color light{0.9f, 0.9f, 0.9f, 1};
    skin.label.normal.textColor = light;
    skin.label.padding = {3, 3, 3, 3};
    skin.label.wordWrap = true;
    skin.box.normal.textColor = {0.8f, 0.8f, 0.8f, 1};
    skin.box.alignment = ui::TextAnchor::UpperCenter;
    skin.box.padding = {4, 4, 4, 4};
    skin.button.normal.textColor = light;
    skin.button.hover.textColor = Color::white();
    skin.button.active.textColor = Color::white();
    skin.button.alignment = ui::TextAnchor::MiddleCenter;
    skin.button.padding = {6, 6, 3, 3};
    // Copied after the label is filled in, so it takes over its colour and wrapping. The copy also
    // brings the label's name, which must be set again.
    skin.toggle = skin.label;
    skin.toggle.name = "toggle";
    skin.toggle.padding = {15, 0, 3, 0};
    skin.textField = skin.label;
    skin.textField.name = "textfield";
    skin.textField.wordWrap = false;
    skin.window = skin.box;
    skin.window.name = "window";
    return skin;
}

}  // namespace engine
