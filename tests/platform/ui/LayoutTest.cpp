/*
 * Checks where rectangles end up on the screen and how texts are cut into runs and lines. Most
 * tests build objects under the fixture's canvas, set anchors or layout fields, and compare world
 * rectangles with numbers worked out by hand for a 1920 x 1080 screen whose origin is at the
 * bottom left. Anchor and offset changes can be read back at once, whereas the layout groups and
 * the canvas scaler take effect in driver.Step() or in a forced rebuild. The markup test needs no
 * scene and calls the parser directly.
 */
#include "UITestScene.h"

#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextMetrics.h"

namespace engine::ui::testing {
namespace {

// Bottom-left corner and size of a rectangle on the screen.
Rect OnScreen(GameObject* go) { return RectTransform::Of(go)->WorldRect(); }

void ExpectRect(const Rect& r, float x, float y, float w, float h, const std::string& what) {
    EXPECT_NEAR(r.x, x, 1e-3f) << what;
    EXPECT_NEAR(r.y, y, 1e-3f) << what;
    EXPECT_NEAR(r.width, w, 1e-3f) << what;
    EXPECT_NEAR(r.height, h, 1e-3f) << what;
}

TEST_F(UITest, AnchorsPivotAndOffsetsPlaceRectangles) {
    GameObject* panel = CreateUIObject("Panel", canvasObject);
    auto* p = RectTransform::Of(panel);
    // With stretched anchors the offsets are distances from the parent's corners: 1920 - 20 - 20 =
    // 1880 wide and 1080 - 20 - 20 = 1040 high.
    p->SetAnchors({0, 0}, {1, 1});  // stretched, 20 pixels in on every side
    p->SetOffsetMin({20, 20});
    p->SetOffsetMax({-20, -20});
    ExpectRect(OnScreen(panel), 20, 20, 1880, 1040, "stretched panel");

    GameObject* corner = CreateUIObject("Corner", panel);
    auto* c = RectTransform::Of(corner);
    c->SetAnchors({1, 1}, {1, 1});
    c->SetPivot({1, 1});
    c->SetSizeDelta({100, 50});
    c->SetAnchoredPosition({-10, -10});
    // The panel's top-right corner is at (1900, 1060). The pivot lies 10 in from it, at (1890,
    // 1050), and the rectangle reaches 100 left and 50 down from there, to (1790, 1000).
    ExpectRect(OnScreen(corner), 1790, 1000, 100, 50, "top-right corner");

    // Scale applies around the pivot; the parent's size change moves the child.
    corner->transform()->SetLocalScale({2, 2, 1});
    // The pivot stays at (1890, 1050) while the size doubles, so the left edge is 1890 - 200 and
    // the bottom 1050 - 100.
    ExpectRect(OnScreen(corner), 1690, 950, 200, 100, "scaled");
    corner->transform()->SetLocalScale({1, 1, 1});
    // The panel's right edge moves from 1900 to 1800. The corner is anchored to it and follows by
    // 100 with its size unchanged.
    p->SetOffsetMax({-120, -20});
    ExpectRect(OnScreen(corner), 1690, 1000, 100, 50, "parent narrower");

    // Inset from an edge; moving the Transform directly updates the anchored position.
    c->SetInsetAndSizeFromParentEdge(RectEdge::Left, 30, 80);
    // The panel's left edge is at 20, so the inset of 30 gives 50. Only the horizontal axis
    // changes: y and height stay as they were.
    ExpectRect(OnScreen(corner), 50, 1000, 80, 50, "inset from left");
    corner->transform()->SetPosition({500, 500, 0});
    const Rect moved = OnScreen(corner);
    EXPECT_NEAR(moved.x, 420, 1e-3f);  // pivot (1, 1) sits at the new position
    // The inset above also anchored the corner to the left edge, so when that edge goes from 20 to
    // 0 the corner goes with it, from 420 to 400.
    p->SetOffsetMin({0, 20});          // the parent grows to the left: the child keeps its anchors
    EXPECT_NEAR(OnScreen(corner).x, 400, 1e-3f);

    // Reparenting keeps the on-screen placement.
    corner->transform()->SetParent(canvasObject->transform(), true);
    EXPECT_NEAR(OnScreen(corner).x, 400, 1e-3f);
    // The rectangle now spans 400 to 480 across and 450 to 500 up, so the first point is inside
    // and the second lies left of it.
    EXPECT_TRUE(c->ContainsScreenPoint({450, 455}));
    EXPECT_FALSE(c->ContainsScreenPoint({350, 455}));
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(c, {450, 455}, nullptr, local));
    // The pivot is at (480, 500), so the point is 450 - 480 = -30 and 455 - 500 = -45 away from
    // it.
    EXPECT_EQ(local, (Vector2{-30, -45}));  // from the pivot, the top-right corner
}

TEST_F(UITest, CanvasScalerMatchesWidthOrHeight) {
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {800, 600};
    Screen::SetResolution(1600, 900, true);
    struct Case {
        CanvasScaler::ScreenMatchMode mode;
        float match, factor;
    };
    // The width ratio is 1600 / 800 = 2 and the height ratio 900 / 600 = 1.5. Match 0 takes the
    // first, 1 the second, and 0.5 their geometric mean, the root of 2 x 1.5 = 3. Expand takes the
    // smaller ratio, so the whole reference area fits; Shrink takes the larger.
    const Case cases[] = {
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 2.0f},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1, 1.5f},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(3.0f)},
        {CanvasScaler::ScreenMatchMode::Expand, 0, 1.5f},
        {CanvasScaler::ScreenMatchMode::Shrink, 0, 2.0f},
    };
    for (const auto& c : cases) {
        scaler->screenMatchMode = c.mode;
        scaler->matchWidthOrHeight = c.match;
        driver.Step();
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-4f);
        // The canvas is measured in its own units, so its size times the factor must give the
        // screen again: at factor 2 it is 800 x 450.
        const Vector2 size = canvas->rectTransform()->rect().size();
        EXPECT_NEAR(size.x * c.factor, 1600, 1e-2f);
        EXPECT_NEAR(size.y * c.factor, 900, 1e-2f);
    }
    // A full-width bar stays full width on screen whatever the factor.
    GameObject* bar = CreateUIObject("Bar", canvasObject);
    // The bar is checked at the factor the last case left behind, 2, so its 50 units come out 100
    // pixels high, from 800 to the top at 900. Reordering the cases would change these numbers.
    RectTransform::Of(bar)->SetAnchors({0, 1}, {1, 1});
    RectTransform::Of(bar)->SetPivot({0.5f, 1});
    RectTransform::Of(bar)->SetSizeDelta({0, 50});
    ExpectRect(OnScreen(bar), 0, 800, 1600, 100, "bar at scale 2");
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 1;
    driver.Step();
    ExpectRect(OnScreen(bar), 0, 850, 1600, 50, "bar at scale 1");
}

GameObject* Row(GameObject* parent, const std::string& name, float height) {
    GameObject* go = CreateUIObject(name, parent);
    go->AddComponent<LayoutElement>()->preferredHeightValue = height;
    return go;
}

TEST_F(UITest, VerticalLayoutPlacesRowsAndTheFitterGrowsTheList) {
    GameObject* list = CreateUIObject("List", canvasObject);
    auto* lrt = RectTransform::Of(list);
    lrt->SetSizeDelta({300, 100});
    // With the pivot on the top edge the list grows downwards, so its top stays at 840 while the
    // fitter takes the height from 100 to 163.
    lrt->SetPivot({0.5f, 1});
    lrt->SetAnchoredPosition({0, 300});  // top edge at y = 840
    auto* v = list->AddComponent<VerticalLayoutGroup>();
    // The 20 goes above the first row and the 5 below the last. The 10 at each side turns the
    // list's span of 810 to 1110 into rows that start at 820 and are 280 wide.
    v->padding = {10, 10, 20, 5};
    v->spacing = 4;
    v->childForceExpandHeight = false;
    list->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    GameObject* a = Row(list, "A", 40);
    GameObject* b = Row(list, "B", 60);
    GameObject* hidden = Row(list, "Hidden", 500);
    // Neither this row nor the ignored one may add its 500 or a gap of 4: either would show in the
    // height of 163 and in the place of row C.
    hidden->SetActive(false);
    GameObject* ignored = Row(list, "Ignored", 500);
    ignored->GetComponent<LayoutElement>()->ignoreLayout = true;
    GameObject* c = Row(list, "C", 30);
    driver.Step();

    // 20 + 40 + 4 + 60 + 4 + 30 + 5
    EXPECT_NEAR(lrt->rect().height, 163, 1e-3f);
    // Each row's top is 840 less what lies above it: 20 for A, 20 + 40 + 4 = 64 for B and 64 + 60
    // + 4 = 128 for C. The row's own height then leads to its bottom edge.
    ExpectRect(OnScreen(a), 820, 840 - 20 - 40, 280, 40, "row A");
    ExpectRect(OnScreen(b), 820, 840 - 64 - 60, 280, 60, "row B");
    ExpectRect(OnScreen(c), 820, 840 - 128 - 30, 280, 30, "row C");

    v->reverseArrangement = true;
    // Applies the new order right away, without a frame in between.
    LayoutRebuilder::ForceRebuildLayoutImmediate(lrt);
    ExpectRect(OnScreen(c), 820, 840 - 20 - 30, 280, 30, "reversed: C first");
}

TEST_F(UITest, HorizontalLayoutSharesExtraSpaceByFlexibleWidth) {
    GameObject* bar = CreateUIObject("Bar", canvasObject);
    RectTransform::Of(bar)->SetSizeDelta({600, 50});
    auto* h = bar->AddComponent<HorizontalLayoutGroup>();
    // Without forced expansion a child with no flexible width gets no share of the extra space, so
    // A stays at 100.
    h->childForceExpandWidth = false;
    h->spacing = 10;
    GameObject* a = CreateUIObject("A", bar);
    a->AddComponent<LayoutElement>()->preferredWidthValue = 100;
    GameObject* b = CreateUIObject("B", bar);
    auto* be = b->AddComponent<LayoutElement>();
    be->preferredWidthValue = 100;
    be->flexibleWidthValue = 1;
    GameObject* c = CreateUIObject("C", bar);
    auto* ce = c->AddComponent<LayoutElement>();
    ce->preferredWidthValue = 100;
    ce->flexibleWidthValue = 2;
    driver.Step();
    // 600 - 300 - 20 = 280 extra, split 1 : 2.
    const float left = 960 - 300;
    ExpectRect(OnScreen(a), left, 515, 100, 50, "A");
    // B gets one third of 280, about 193.3 in all, and C two thirds, about 286.7. With A and the
    // two gaps that fills the 600 exactly, which the check of C's right edge confirms.
    EXPECT_NEAR(OnScreen(b).width, 100 + 280.0f / 3, 1e-2f);
    EXPECT_NEAR(OnScreen(c).width, 100 + 560.0f / 3, 1e-2f);
    EXPECT_NEAR(OnScreen(c).xMax(), left + 600, 1e-2f);
}

TEST_F(UITest, GridLayoutFillsRowsFromTheStartCorner) {
    GameObject* grid = CreateUIObject("Grid", canvasObject);
    RectTransform::Of(grid)->SetSizeDelta({400, 400});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 20};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    std::vector<GameObject*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(CreateUIObject("Cell " + std::to_string(i), grid));
    driver.Step();
    const float left = 960 - 200, top = 540 + 200;
    const int expectCol[] = {0, 1, 2, 0, 1};
    const int expectRow[] = {0, 0, 0, 1, 1};
    // A column step is 100 + 10 = 110 and a row step 50 + 20 = 70. Cell 4 is in column 1 of row 1,
    // so its left edge is 760 + 110 and its bottom 740 - 50 - 70.
    for (int i = 0; i < 5; ++i)
        ExpectRect(OnScreen(cells[i]), left + 110 * expectCol[i], top - 50 - 70 * expectRow[i], 100, 50,
                   "cell " + std::to_string(i));

    g->startCorner = GridLayoutGroup::Corner::UpperRight;
    // Needed besides the start corner: three columns take 320 of the 400, and a block aligned left
    // would end 80 short of the right edge.
    g->childAlignment = TextAnchor::UpperRight;
    driver.Step();
    EXPECT_NEAR(OnScreen(cells[0]).xMax(), left + 400, 1e-3f);  // first cell in the top-right corner
    EXPECT_NEAR(OnScreen(cells[3]).xMax(), left + 400, 1e-3f);
}

TEST(RichTextMarkup, RunsAndPlainText) {
    struct Case {
        const char* markup;
        const char* plain;
        std::size_t runs;
    };
    // A run is a stretch of text in one style, so "5" and "s" count apart because their sizes
    // differ. Unknown tags, stray closing tags and tags with an unknown colour stay in the text as
    // typed. A known tag left open applies to the end, and empty markup gives no runs.
    const Case cases[] = {
        {"PLAYER WINNING:<size=8><color=yellow>Ann</color></size>", "PLAYER WINNING:Ann", 2},
        {"<b>ROOMS:</b><color=\"white\"> 4</color>", "ROOMS: 4", 2},
        {"Return in\n<color=red><size=25>5</size>s</color>", "Return in\n5s", 3},
        {"a < b and <unknown>tag</unknown>", "a < b and <unknown>tag</unknown>", 1},
        {"stray </b> end", "stray </b> end", 1},
        {"<color=notacolour>x</color>", "<color=notacolour>x</color>", 1},
        {"<i>open to the end", "open to the end", 1},
        {"", "", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RichText::Plain(c.markup), c.plain) << c.markup;
        EXPECT_EQ(RichText::Parse(c.markup).size(), c.runs) << c.markup;
    }
    const auto runs = RichText::Parse("PLAYER WINNING:<size=8><color=yellow>Ann</color></size>");
    // A run without a size tag holds no size at all, not zero.
    EXPECT_FALSE(runs[0].size.has_value());
    EXPECT_EQ(runs[1].size, 8);
    EXPECT_EQ(runs[1].color, (Color{1, 1, 0, 1}));
    const auto bold = RichText::Parse("<b><i>x</i></b>y");
    EXPECT_TRUE(bold[0].bold && bold[0].italic);
    EXPECT_FALSE(bold[1].bold || bold[1].italic);
}

TEST_F(UITest, LabelShowsPlainTextAndSizesForLayout) {
    GameObject* go = CreateUIObject("Label", canvasObject);
    auto* t = go->AddComponent<Text>();
    t->fontSize = 20;
    RectTransform::Of(go)->SetSizeDelta({400, 60});
    t->SetText("<b>KILLS</b> 12\nDEATHS 3");
    EXPECT_EQ(t->plainText(), "KILLS 12\nDEATHS 3");
    EXPECT_EQ(t->lines().size(), 2u);
    EXPECT_NEAR(t->preferredHeight(), 2 * 20 * Text::kLineHeightPerSize, 1e-3f);
    // The same content is read differently after a change of this plain field, with no new
    // SetText.
    t->supportRichText = false;
    EXPECT_EQ(t->plainText(), "<b>KILLS</b> 12\nDEATHS 3");
    // Wrapping at the rectangle's width, measured with the font's advances.
    t->supportRichText = true;
    t->SetText("one two three four");
    // Just wide enough for "three four", with 1 to spare against rounding. "one two three" does
    // not fit, so the break falls before "three".
    RectTransform::Of(go)->SetSizeDelta({TextMetrics::Width("three four", 20, false) + 1, 30});
    EXPECT_EQ(t->lines(), (std::vector<std::string>{"one two", "three four"}));
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(t->lines().size(), 1u);
    // Canvas groups fade the drawn colour.
    auto* group = canvasObject->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    t->SetColor({1, 0, 0, 0.5f});
    // The group sits on the canvas and still reaches the label below it: 0.5 of the colour times
    // 0.5 of the group is 0.25.
    EXPECT_NEAR(t->drawColor().a, 0.25f, 1e-6f);
    group->alpha = 0;
    EXPECT_FALSE(t->isVisible());
}

}  // namespace
}  // namespace engine::ui::testing
