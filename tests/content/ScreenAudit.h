#pragma once
// What the screen-space canvases would draw now, read the way the window
// draws them (canvases by sorting order, each tree in order, masks clipping,
// canvas groups fading): the images drawn without a picture (a sprite with a
// texture), and the pairs of shown texts whose drawn extents overlap, unless
// a near-opaque panel drawn after one of them covers it.

#include <string>
#include <vector>

#include "platform/math/Rect.h"

namespace engine::ui {
class Text;
}

namespace content::testing {

struct ShownText {
    std::string path;
    std::string text;
    engine::Rect extent;  // screen pixels the glyphs take
};

struct ScreenAudit {
    std::vector<std::string> imagesWithoutSprite;  // "path (x, y, w x h)"
    std::vector<std::string> overlappingTexts;     // "'a' at path over 'b' at path"
    std::vector<ShownText> texts;                  // every text a player can read, in drawing order

    bool clean() const { return imagesWithoutSprite.empty() && overlappingTexts.empty(); }
    // The findings, one a line, for a failure message.
    std::string Describe() const;
    // The shown text whose path ends with `suffix`, or null.
    const ShownText* Find(const std::string& suffix) const;
};

// Reads the canvases as the last frame laid them out.
ScreenAudit AuditScreen();

// The screen pixels a label's glyphs take within its rectangle (its alignment,
// wrapping and truncation applied).
engine::Rect TextExtent(const engine::ui::Text& text);

}  // namespace content::testing
