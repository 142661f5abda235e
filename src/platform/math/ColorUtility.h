#pragma once

#include <string>
#include <string_view>

#include "platform/math/Color.h"

namespace engine {

// Colours as HTML-style text.
struct ColorUtility {
    // Accepts "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits of either case) and the colour names
    // red, cyan, blue, darkblue, lightblue, purple, yellow, lime, fuchsia, white, silver, grey, gray,
    // black, orange, brown, maroon, green, olive, navy, teal, aqua, magenta (any case). Leaves `color`
    // untouched and returns false for anything else.
    static bool TryParseHtmlString(std::string_view text, Color& color);
    // Upper-case "RRGGBB" and "RRGGBBAA", without '#'.
    static std::string ToHtmlStringRGB(const Color& color);
    static std::string ToHtmlStringRGBA(const Color& color);
};

}  // namespace engine
