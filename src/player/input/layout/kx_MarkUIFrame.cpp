/*
 * Draws a hollow rectangle as four bars, with edges and thickness rounded to whole canvas pixels
 * so the lines stay even. Start may first rescale the thickness to match the customizer's canvas,
 * and OnPopulateMesh then builds the bars from the current rectangle, width and offset.
 */
#include "player/input/layout/kx_MarkUIFrame.h"

#include <cmath>
#include <functional>

#include "platform/ui/Canvas.h"
#include "player/input/layout/kx_LayoutCustomizer.h"

namespace Vantor::Addon::LayoutCustomizer {

namespace ui = engine::ui;

void kx_MarkUIFrame::Start() {
    const kx_LayoutCustomizer* customizer = kx_LayoutCustomizer::Instance();
    const ui::Canvas* own = canvas();
    const ui::Canvas* theirs = customizer ? customizer->ParentCanvas() : nullptr;
    if (!adjustWidth || !own || !theirs || own->rootCanvas() == theirs->rootCanvas()) return;
    const float ownScale = own->rootCanvas()->scaleFactor();
    // With their scale at 2 and the own scale at 1, a width of 3 becomes 6, the same thickness in
    // pixels as 3 units on their canvas.
    if (ownScale > 0) width *= theirs->rootCanvas()->scaleFactor() / ownScale;
    SetVerticesDirty();
}

std::size_t kx_MarkUIFrame::MeshInputs() const {
    const std::hash<float> h;
    // Width and offset shape the mesh, so both enter the hash; a new field that does so belongs
    // here too.
    return Graphic::MeshInputs() ^ (h(width) << 4) ^ (h(offset) << 5);
}

void kx_MarkUIFrame::OnPopulateMesh(std::vector<ui::UIVertex>& stream) {
    const engine::Rect r = rectTransform()->rect();
    const ui::Canvas* own = canvas();
    const float scale = own && own->rootCanvas()->scaleFactor() > 0 ? own->rootCanvas()->scaleFactor() : 1.0f;
    // Whole pixels of the canvas, in local units.
    const auto snap = [scale](float v) { return std::round(v * scale) / scale; };
    const float x0 = snap(r.x + offset), y0 = snap(r.y + offset);
    const float x1 = snap(r.x + r.width - offset), y1 = snap(r.y + r.height - offset);
    // At scale 2 a width of 0.2 rounds to 0, so the minimum of one pixel, 0.5 units, keeps the
    // frame visible.
    const float w = std::max(snap(width), 1.0f / scale);
    const engine::Color c = color();
    const auto quad = [&](float ax, float ay, float bx, float by) {
        const ui::UIVertex bl{{ax, ay, 0}, c, {0, 0}}, tl{{ax, by, 0}, c, {0, 1}}, tr{{bx, by, 0}, c, {1, 1}},
            br{{bx, ay, 0}, c, {1, 0}};
        stream.insert(stream.end(), {bl, tl, tr, tr, br, bl});
    };
    quad(x0, y0, x1, y0 + w);          // bottom
    quad(x0, y1 - w, x1, y1);          // top
    // The side bars stop at the top and bottom bars, so corners are not drawn twice, which would
    // show in a translucent colour.
    quad(x0, y0 + w, x0 + w, y1 - w);  // left
    quad(x1 - w, y0 + w, x1, y1 - w);  // right
}

}  // namespace Vantor::Addon::LayoutCustomizer
