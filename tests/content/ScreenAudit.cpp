/*
 * Finds pictures that are missing and texts that collide by replaying the order in which the
 * screen-space canvases are drawn. AuditScreen sorts the separately drawn canvases and hands each
 * to one Reader, which walks the tree from the full screen inwards, narrows a clip rectangle at
 * masks, and records texts and panels in a single list. In that list a later entry lies on top,
 * across canvases too, so the overlap check has to wait until all of them are read. Rectangles are
 * in screen pixels with y growing upwards, and half a pixel is the common tolerance.
 */
#include "ScreenAudit.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/app/Display.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/BuiltinSprites.h"

using namespace engine;

namespace content::testing {

namespace {

// Parents are put in front one by one, giving "HUD/Panel/Title"; this is the form that Find
// matches from its end.
std::string PathOf(const GameObject* go) {
    std::string path = go->name();
    for (const Transform* t = go->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
    return path;
}

std::optional<Rect> Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // A strip of half a pixel or less counts as no overlap, so neighbours that touch after
    // rounding are not reported: 0 to 100 and 99.6 to 200 share only 0.4. Separate rectangles give
    // a negative size and end here as well.
    if (x1 - x0 <= 0.5f || y1 - y0 <= 0.5f) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// The slack favours covering: a panel starting at 10 still holds a text starting at 9.6.
bool Holds(const Rect& outer, const Rect& inner) {
    return inner.xMin() >= outer.xMin() - 0.5f && inner.xMax() <= outer.xMax() + 0.5f &&
           inner.yMin() >= outer.yMin() - 0.5f && inner.yMax() <= outer.yMax() + 0.5f;
}

std::string Where(const Rect& r) {
    auto n = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
    return "(" + n(r.x) + ", " + n(r.y) + ", " + n(r.width) + " x " + n(r.height) + ")";
}

// Used both to pick the canvases to read and to skip nested ones during the walk. The two places
// must agree, or a canvas would be read twice or not at all.
bool DrawnApart(const ui::Canvas& canvas) { return canvas.overrideSorting || canvas.isRootCanvas(); }

// A panel shape: a filled rectangle that hides what lies under it when nearly opaque.
bool IsPanel(const ui::Image& image) {
    // An image with no sprite is taken as a plain filled rectangle. Other sprites may have
    // see-through parts, so they are never trusted to hide a text.
    const auto& sprite = image.overrideSprite();
    if (!sprite) return true;
    const std::string& name = sprite->name();
    return name == ui::BuiltinSprites::kRoundedRect || name == ui::BuiltinSprites::kSquare;
}

struct Drawn {
    enum class Kind { Text, Panel } kind;
    std::size_t text = 0;  // index into the audit's texts
    Rect rect;
};

// One instance serves all canvases of an audit, since a panel on a later canvas can hide a text on
// an earlier one.
class Reader {
public:
    explicit Reader(ScreenAudit& audit) : audit_(audit) {}

    void Canvas(ui::Canvas& canvas) {
        const Rect screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
        Tree(*canvas.gameObject(), screen);
    }

    void Overlaps() {
        // A text is hidden when a panel drawn after it covers it whole.
        std::vector<bool> hidden(audit_.texts.size(), false);
        for (std::size_t i = 0; i < drawn_.size(); ++i) {
            if (drawn_[i].kind != Drawn::Kind::Text) continue;
            // Starting after the text skips panels drawn beneath it. One panel has to cover the
            // whole text; two that cover half each do not hide it.
            for (std::size_t j = i + 1; j < drawn_.size() && !hidden[drawn_[i].text]; ++j)
                if (drawn_[j].kind == Drawn::Kind::Panel && Holds(drawn_[j].rect, drawn_[i].rect))
                    hidden[drawn_[i].text] = true;
        }
        std::vector<ShownText> shown;
        for (std::size_t i = 0; i < audit_.texts.size(); ++i)
            if (!hidden[i]) shown.push_back(audit_.texts[i]);
        // Each pair is compared once, and hidden texts are already gone, so a dialog over a menu
        // does not report the menu's labels beneath it.
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                if (Intersect(shown[i].extent, shown[j].extent))
                    audit_.overlappingTexts.push_back("'" + shown[i].text + "' at " + shown[i].path + " " +
                                                      Where(shown[i].extent) + " and '" + shown[j].text + "' at " +
                                                      shown[j].path + " " + Where(shown[j].extent));
        // From here on the indices kept in drawn_ no longer fit the texts, so this method can run
        // only once and last.
        audit_.texts = std::move(shown);
    }

private:
    void Tree(GameObject& go, Rect clip) {
        if (!go.activeInHierarchy()) return;
        const auto* rect = go.GetComponent<ui::RectTransform>();
        // The clip is a copy, so a mask narrows it for its own graphics and its children but not
        // for its siblings. If nothing is left, the whole subtree is skipped.
        if (ui::Mask* mask = go.GetComponent<ui::Mask>(); mask && mask->enabled() && rect) {
            const std::optional<Rect> inside = Intersect(clip, rect->WorldRect());
            if (!inside) return;
            clip = *inside;
        }
        // An object's own graphics come before its children's, which puts a parent's panel beneath
        // its children's labels.
        for (ui::Graphic* g : go.GetComponents<ui::Graphic>()) Graphic(*g, clip);
        Transform* t = go.transform();
        for (int i = 0; i < t->childCount(); ++i)
            if (Transform* child = t->GetChild(i)) {
                if (const ui::Canvas* nested = child->gameObject()->GetComponent<ui::Canvas>();
                    nested && nested->enabled() && DrawnApart(*nested))
                    continue;  // read in its own turn
                Tree(*child->gameObject(), clip);
            }
    }

    void Graphic(ui::Graphic& g, const Rect& clip) {
        if (!g.enabled() || !g.rectTransform()) return;
        const float alpha = g.drawColor().a;
        if (auto* text = dynamic_cast<ui::Text*>(&g)) {
            const std::string plain = text->plainText();
            if (alpha <= 0.05f || plain.find_first_not_of(" \n\t") == std::string::npos) return;
            const std::optional<Rect> extent = Intersect(TextExtent(*text), clip);
            if (!extent) return;
            // The index is taken before the text is added, because the current size is the place
            // it is about to get. Swapping the two lines would make each entry point one too far.
            drawn_.push_back({Drawn::Kind::Text, audit_.texts.size(), *extent});
            audit_.texts.push_back({PathOf(text->gameObject()), plain, *extent});
            return;
        }
        if (alpha <= 0) return;
        const std::optional<Rect> area = Intersect(g.rectTransform()->WorldRect(), clip);
        if (!area) return;
        // A raw image shows a texture directly and has no sprite to check. It is not recorded as a
        // panel, so it hides no text.
        if (auto* raw = dynamic_cast<ui::RawImage*>(&g)) {
            if (!raw->texture()) audit_.imagesWithoutSprite.push_back(PathOf(g.gameObject()) + " " + Where(*area));
            return;
        }
        auto* image = dynamic_cast<ui::Image*>(&g);
        // A filled image at amount 0 draws nothing, so a missing picture would not show.
        if (!image || (image->type == ui::Image::Type::Filled && image->fillAmount() <= 0)) return;
        const auto& sprite = image->overrideSprite();
        if (!sprite || !sprite->texture())
            audit_.imagesWithoutSprite.push_back(PathOf(g.gameObject()) + " " + Where(*area) +
                                                 (sprite ? " sprite '" + sprite->name() + "' has no picture" : ""));
        // A filled image may cover only part of its rectangle and so cannot count as hiding it.
        // The area is already clipped, so a panel hides only where it is visible.
        if (alpha >= 0.8f && IsPanel(*image) && image->type != ui::Image::Type::Filled)
            drawn_.push_back({Drawn::Kind::Panel, 0, *area});
    }

    ScreenAudit& audit_;
    std::vector<Drawn> drawn_;
};

}  // namespace

Rect TextExtent(const ui::Text& text) {
    const ui::RectTransform* rt = text.rectTransform();
    const Rect world = rt->WorldRect();
    const Rect local = rt->rect();
    // The scale comes from the widths alone and is applied to both directions, which fits labels
    // scaled evenly. A label without width falls back to 1 to avoid dividing by zero.
    const float scale = local.width > 0 ? world.width / local.width : 1.0f;
    const float lineHeight = static_cast<float>(text.fontSize) * ui::Text::kLineHeightPerSize * text.lineSpacing;
    float width = text.preferredWidth();
    // Wrapped text cannot be wider than its rectangle; overflowing text keeps its full width and
    // may stick out.
    if (text.horizontalOverflow == ui::HorizontalWrapMode::Wrap) width = std::min(width, local.width);
    float height = static_cast<float>(std::max<std::size_t>(text.lines().size(), 1)) * lineHeight;
    if (text.verticalOverflow == ui::VerticalWrapMode::Truncate) height = std::min(height, local.height);
    const int anchor = static_cast<int>(text.alignment);
    // Alignments are numbered row by row from the top left, so 5 gives column 2 and row 1: right,
    // middle.
    const int column = anchor % 3, row = anchor / 3;  // row 0 is the top
    // The spare room is negative when the text is too big. In a rectangle 100 wide, a centred text
    // of 60 starts at 20, and one of 140 starts at -20, sticking out equally on both sides.
    const float x = local.width - width, y = local.height - height;
    const float left = column == 0 ? 0 : column == 1 ? x * 0.5f : x;
    const float bottom = row == 2 ? 0 : row == 1 ? y * 0.5f : y;
    return Rect{world.x + left * scale, world.y + bottom * scale, width * scale, height * scale};
}

std::string ScreenAudit::Describe() const {
    std::string out;
    for (const auto& image : imagesWithoutSprite) out += "\n  image without a sprite: " + image;
    for (const auto& pair : overlappingTexts) out += "\n  texts overlap: " + pair;
    return out;
}

// The first match in drawing order wins, and hidden texts are not found. The end is compared by
// characters, so "Title" also matches "SubTitle" while "/Title" does not. The size check keeps the
// subtraction from wrapping, and the pointer is good only while the audit's texts stay unchanged.
const ShownText* ScreenAudit::Find(const std::string& suffix) const {
    for (const ShownText& shown : texts)
        if (shown.path.size() >= suffix.size() && shown.path.compare(shown.path.size() - suffix.size(), suffix.size(), suffix) == 0)
            return &shown;
    return nullptr;
}

ScreenAudit AuditScreen() {
    // Read as the last frame drew it: no layout pass here, so a layout the frame did not update shows.
    std::vector<ui::Canvas*> canvases;
    for (ui::Canvas* canvas : FindObjectsOfType<ui::Canvas>())
        if (canvas->enabled() && canvas->gameObject()->activeInHierarchy() && canvas->isScreenSpace() && DrawnApart(*canvas))
            canvases.push_back(canvas);
    // A stable sort leaves canvases of equal order as they were found, so the result does not
    // depend on the sorting method.
    std::stable_sort(canvases.begin(), canvases.end(), [](ui::Canvas* a, ui::Canvas* b) {
        return a->effectiveSortingOrder() < b->effectiveSortingOrder();
    });
    ScreenAudit audit;
    Reader reader(audit);
    for (ui::Canvas* canvas : canvases) reader.Canvas(*canvas);
    reader.Overlaps();
    return audit;
}

}  // namespace content::testing
