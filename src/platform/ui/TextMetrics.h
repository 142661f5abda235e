#pragma once
// Glyph advances for laying out text: the default font's metrics (the font the
// window draws with), so wrapping, preferred sizes and the label mesh agree
// with what is drawn, headless or not. Without a readable font file every
// character advances by the fixed estimate of half the size.

#include <string_view>

namespace engine::ui {

struct TextMetrics {
    static constexpr float kEstimatedAdvancePerSize = 0.5f;

    // The pen movement of one code point at that size (in the same units as the size).
    static float Advance(char32_t codePoint, int size, bool bold);
    // The width of one line of UTF-8 text (no markup, no line breaks).
    static float Width(std::string_view utf8, int size, bool bold);
    // Whether the advances come from a font file (false: the estimate).
    static bool FromFont();
};

}  // namespace engine::ui
