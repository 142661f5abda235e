#include "OffscreenScene.h"
#include "platform/render/Font.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/MeshModifier.h"
#include "platform/ui/Text.h"

namespace engine::window::testing {
namespace {

using ui::Canvas;
using ui::CreateUIObject;
using ui::Image;
using ui::RectTransform;

const Color kBack{0, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};

class CanvasTest : public OffscreenTest {
protected:
    void SetUp() override {}
    GameObject* MakeCanvas() {
        GameObject* go = CreateUIObject("Canvas");
        go->AddComponent<Canvas>();
        return go;
    }
    // An image anchored at the bottom-left corner, `offset` pixels in, of `size`.
    Image* MakeCornerImage(GameObject* parent, Vector2 offset, Vector2 size, const Color& color) {
        GameObject* go = CreateUIObject("Image", parent);
        auto* rt = RectTransform::Of(go);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition(offset);
        rt->SetSizeDelta(size);
        auto* image = go->AddComponent<Image>();
        image->SetColor(color);
        return image;
    }
};

TEST_F(CanvasTest, AnImageAnchoredBottomLeftCoversExactlyItsRectangleAtTwoScreenSizes) {
    for (auto [w, h] : {std::pair{320, 180}, {640, 400}}) {
        window.reset();
        Open(w, h);
        MakeCamera(kBack);
        GameObject* canvas = MakeCanvas();
        MakeCornerImage(canvas, {10, 20}, {50, 30}, kGreen);
        Frame();
        // Inside: the corners' pixels; outside: one pixel beyond each edge.
        for (auto [x, y] : {std::pair{10, 20}, {59, 20}, {10, 49}, {59, 49}, {35, 35}})
            EXPECT_TRUE(Near(Pixel(x, y), kGreen)) << w << "x" << h << " at " << x << "," << y;
        for (auto [x, y] : {std::pair{9, 35}, {60, 35}, {35, 19}, {35, 50}})
            EXPECT_TRUE(Near(Pixel(x, y), kBack)) << w << "x" << h << " at " << x << "," << y;
        Destroy(canvas);
        Frame();
    }
}

TEST_F(CanvasTest, SortingOrderAndHierarchyDecideWhatIsOnTop) {
    Open();
    MakeCamera(kBack);
    GameObject* low = MakeCanvas();
    GameObject* high = MakeCanvas();
    high->GetComponent<Canvas>()->sortingOrder = 5;
    // The higher canvas was made later but is drawn over: swap their orders to see the other on top.
    MakeCornerImage(high, {0, 0}, {40, 40}, Color(1, 0, 0, 1));
    MakeCornerImage(low, {0, 0}, {40, 40}, kGreen);
    Frame();
    EXPECT_TRUE(Near(Pixel(20, 20), Color(1, 0, 0, 1)));
    high->GetComponent<Canvas>()->sortingOrder = -5;
    Frame();
    EXPECT_TRUE(Near(Pixel(20, 20), kGreen));
    // Within a canvas, a later sibling covers an earlier one; half transparent blends.
    Image* over = MakeCornerImage(low, {0, 0}, {20, 20}, Color(0, 0, 1, 0.5f));
    Frame();
    EXPECT_TRUE(Near(Pixel(10, 10), Color(0, 0.5f, 0.5f, 1), 3.0f / 255.0f));
    over->SetColor(Color(0, 0, 1, 1));
    Frame();
    EXPECT_TRUE(Near(Pixel(10, 10), Color(0, 0, 1, 1)));
}

// A nested canvas that overrides the sorting draws at its own order, over later siblings of its
// root and over root canvases of a lower order; without the override it stays in hierarchy order.
TEST_F(CanvasTest, ANestedCanvasWithItsOwnOrderDrawsInItsTurn) {
    Open();
    MakeCamera(kBack);
    const Color red(1, 0, 0, 1), blue(0, 0, 1, 1);
    GameObject* root = MakeCanvas();
    Image* nestedImage = MakeCornerImage(root, {0, 0}, {80, 40}, red);
    auto* nested = nestedImage->gameObject()->AddComponent<Canvas>();
    nested->overrideSorting = true;
    nested->sortingOrder = 5;
    MakeCornerImage(root, {0, 0}, {80, 40}, kGreen);  // later sibling, root order 0
    GameObject* middle = MakeCanvas();
    middle->GetComponent<Canvas>()->sortingOrder = 3;
    MakeCornerImage(middle, {0, 0}, {40, 40}, blue);
    Frame();
    EXPECT_TRUE(Near(Pixel(20, 20), red)) << "order 5 over the order-3 canvas";
    EXPECT_TRUE(Near(Pixel(60, 20), red)) << "order 5 over its root's later sibling";
    nested->overrideSorting = false;
    Frame();
    EXPECT_TRUE(Near(Pixel(20, 20), blue)) << "back in its root's order 0, under order 3";
    EXPECT_TRUE(Near(Pixel(60, 20), kGreen)) << "and under the later sibling";
}

TEST_F(CanvasTest, AMaskClipsItsChildrenToItsGraphic) {
    Open();
    MakeCamera(kBack);
    GameObject* canvas = MakeCanvas();
    Image* frame = MakeCornerImage(canvas, {20, 20}, {40, 40}, Color(0.5f, 0.5f, 0.5f, 1));
    auto* mask = frame->gameObject()->AddComponent<ui::Mask>();
    // The child spills past the mask on every side.
    GameObject* child = CreateUIObject("Content", frame->gameObject());
    auto* rt = RectTransform::Of(child);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({-10, -10});
    rt->SetSizeDelta({30, 80});
    child->AddComponent<Image>()->SetColor(kGreen);
    // A sibling after the mask is not clipped.
    MakeCornerImage(canvas, {100, 20}, {10, 10}, kGreen);
    for (bool shown : {true, false}) {
        mask->showMaskGraphic = shown;
        Frame();
        EXPECT_TRUE(Near(Pixel(25, 25), kGreen)) << shown;                // child inside the mask
        EXPECT_TRUE(Near(Pixel(15, 25), kBack)) << shown;                 // child outside: clipped
        EXPECT_TRUE(Near(Pixel(25, 70), kBack)) << shown;                 // clipped above the mask
        EXPECT_TRUE(Near(Pixel(50, 50), shown ? Color(0.5f, 0.5f, 0.5f, 1) : kBack, 3.0f / 255.0f)) << shown;
        EXPECT_TRUE(Near(Pixel(105, 25), kGreen)) << shown;               // sibling after the mask
    }
}

// The columns that have any lit pixel in a row band.
std::pair<int, int> LitColumns(int width, int y0, int y1) {
    int first = -1, last = -1;
    for (int x = 0; x < width; ++x)
        for (int y = y0; y < y1; ++y)
            if (ScreenBuffer::Pixel(x, y).r > 0.02f) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

TEST_F(CanvasTest, RenderedTextHasTheWidthItsGlyphMetricsGive) {
    Open(400, 100);
    MakeCamera(kBack);
    GameObject* canvas = MakeCanvas();
    GameObject* label = CreateUIObject("Label", canvas);
    auto* rt = RectTransform::Of(label);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({20, 10});
    rt->SetSizeDelta({360, 80});
    auto* text = label->AddComponent<ui::Text>();
    text->horizontalOverflow = ui::HorizontalWrapMode::Overflow;
    std::shared_ptr<Font> font = Font::Default();
    ASSERT_NE(font, nullptr) << "the default font is missing: " << Font::DefaultPath();
    for (const char* s : {"Hello", "Wide WWW", "i.l"}) {
        for (int size : {16, 32}) {
            text->SetText(s);
            text->fontSize = size;
            Frame();
            // Ink from the first glyph's left edge to the last glyph's right edge.
            const std::string str = s;
            const GlyphMetrics first = font->Metrics(static_cast<char32_t>(str.front()), size);
            const GlyphMetrics last = font->Metrics(static_cast<char32_t>(str.back()), size);
            const float penAtLast = font->MeasureWidth(str.substr(0, str.size() - 1), size);
            const int left = 20 + first.bearingX;
            const int right = 20 + static_cast<int>(std::lround(penAtLast)) + last.bearingX + last.width - 1;
            const auto [x0, x1] = LitColumns(400, 0, 100);
            EXPECT_NEAR(x0, left, 1) << s << " at " << size;
            EXPECT_NEAR(x1, right, 1) << s << " at " << size;
        }
    }
}

// Moves character k of a label right by 10 x k pixels.
class WideSpacing : public ui::BaseMeshEffect {
public:
    void ModifyMesh(std::vector<ui::UIVertex>& stream) override {
        for (std::size_t i = 0; i < stream.size(); ++i) stream[i].position.x += 10.0f * static_cast<float>(i / 6);
    }
};

TEST_F(CanvasTest, AMeshModifierMovesTheDrawnCharacters) {
    Open(400, 100);
    MakeCamera(kBack);
    GameObject* canvas = MakeCanvas();
    GameObject* label = CreateUIObject("Label", canvas);
    auto* rt = RectTransform::Of(label);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({20, 10});
    rt->SetSizeDelta({360, 80});
    auto* text = label->AddComponent<ui::Text>();
    text->horizontalOverflow = ui::HorizontalWrapMode::Overflow;
    text->fontSize = 32;
    text->SetText("<b></b>lll");
    Frame();
    const auto [plainLeft, plainRight] = LitColumns(400, 0, 100);
    auto* spacing = label->AddComponent<WideSpacing>();
    Frame();
    const auto [spacedLeft, spacedRight] = LitColumns(400, 0, 100);
    // The first shown character comes after the seven characters of markup: 70 pixels on;
    // the last two further apart by 10 each.
    EXPECT_NEAR(spacedLeft, plainLeft + 70, 1);
    EXPECT_NEAR(spacedRight, plainRight + 90, 1);
    spacing->SetEnabled(false);
    Frame();
    EXPECT_EQ(LitColumns(400, 0, 100), std::make_pair(plainLeft, plainRight));
}

}  // namespace
}  // namespace engine::window::testing
