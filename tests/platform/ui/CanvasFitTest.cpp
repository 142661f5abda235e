/*
 * Checks two shortcuts of the UI's sizing against the plain way to the same result. The first test
 * changes one input of a CanvasScaler per case and compares the canvas's factor after the next
 * frame with a fresh ComputeScaleFactor. The second gives one object its anchors, pivot and size
 * through the combined setter and its twin the same values through three setters, then compares
 * the two. Both run tables of cases, and a case destroys its objects and steps a frame before the
 * next one starts.
 */
#include <functional>

#include "UITestScene.h"

#include "platform/ui/CanvasScaler.h"

namespace engine::ui::testing {
namespace {

// The scaler keeps its factor while nothing it reads changes: a change of any
// one of them, after a frame that settled the factor, is taken at the next frame.
TEST_F(UITest, CanvasScalerTakesAChangeOfAnyOfItsInputs) {
    using Mode = CanvasScaler::ScaleMode;
    using Match = CanvasScaler::ScreenMatchMode;
    struct Case {
        const char* what;
        Mode mode;  // set before the settling frame
        std::function<void(CanvasScaler&)> change;
    };
    // A row's starting mode has to be one in which its input counts, or the change could not move
    // the factor. The screen rows ignore the scaler they are handed because Screen is shared
    // state.
    const Case cases[] = {
        {"scale mode", Mode::ConstantPixelSize, [](CanvasScaler& s) { s.uiScaleMode = Mode::ScaleWithScreenSize; }},
        {"constant factor", Mode::ConstantPixelSize, [](CanvasScaler& s) { s.scaleFactor = 3; }},
        {"reference width", Mode::ScaleWithScreenSize, [](CanvasScaler& s) { s.referenceResolution.x = 400; }},
        {"reference height", Mode::ScaleWithScreenSize, [](CanvasScaler& s) { s.referenceResolution.y = 300; }},
        {"match mode", Mode::ScaleWithScreenSize, [](CanvasScaler& s) { s.screenMatchMode = Match::Shrink; }},
        {"match blend", Mode::ScaleWithScreenSize, [](CanvasScaler& s) { s.matchWidthOrHeight = 1; }},
        {"screen width", Mode::ScaleWithScreenSize, [](CanvasScaler&) { Screen::SetResolution(1000, 900, true); }},
        {"screen height", Mode::ScaleWithScreenSize, [](CanvasScaler&) { Screen::SetResolution(1600, 450, true); }},
        {"physical unit", Mode::ConstantPhysicalSize, [](CanvasScaler& s) { s.physicalUnit = CanvasScaler::Unit::Inches; }},
        {"fallback density", Mode::ConstantPhysicalSize, [](CanvasScaler& s) { s.fallbackScreenDPI = 144; }},
        {"screen density", Mode::ConstantPhysicalSize, [](CanvasScaler&) { Screen::SetDpi(300); }},
    };
    for (const Case& c : cases) {
        // Some rows change the screen and its density, so both are put back before each case.
        Screen::SetResolution(1600, 900, true);
        // With the density at zero the scaler goes by its fallback, which the fallback density row
        // depends on.
        Screen::SetDpi(0);
        GameObject* go = CreateUIObject(c.what);
        auto* fitted = go->AddComponent<Canvas>();
        auto* scaler = go->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = c.mode;
        scaler->scaleFactor = 1.5f;
        scaler->matchWidthOrHeight = 0.5f;  // both sides of the screen count
        driver.Step();
        const float before = fitted->scaleFactor();
        c.change(*scaler);
        driver.Step();
        const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
        // Worked out after the frame, from the screen as the change left it.
        const float expected = scaler->ComputeScaleFactor(screen, Screen::dpi());
        // Without this check, a row whose change had no effect would pass with the old factor
        // still in place.
        EXPECT_NE(expected, before) << c.what << ": the change must move the factor";
        EXPECT_EQ(fitted->scaleFactor(), expected) << c.what;
        // The canvas is measured in scaled units: a factor of 2 on a 1600 by 900 screen makes it
        // 800 by 450.
        EXPECT_EQ(fitted->rectTransform()->sizeDelta(), (Vector2{screen.x / expected, screen.y / expected})) << c.what;
        Destroy(go);
        driver.Step();
    }
}

// The combined setter leaves the rectangle and its object exactly where the
// three setters called one after the other do, also after a direct move of
// the object and when only some of the values change.
TEST_F(UITest, SetAnchorsPivotAndSizeIsTheThreeSettersInOrder) {
    struct Case {
        const char* what;
        Vector2 min, max, pivot, size;
        bool moveDirectly;  // the object moved through its Transform first
    };
    const Case cases[] = {
        {"nothing changes", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, false},
        {"nothing changes after a direct move", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, true},
        {"size only", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {240, 60}, false},
        {"pivot only, moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {100, 100}, true},
        {"anchors stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, false},
        {"all, moved", {0, 0}, {0, 0}, {0.25f, 0.75f}, {1920, 1080}, true},
    };
    // Both rectangles start from the same parent and offset, so a difference at the end can come
    // from the setters alone.
    auto make = [&](const char* name) {
        GameObject* go = CreateUIObject(name, canvasObject);
        auto* rt = RectTransform::Of(go);
        rt->SetAnchoredPosition({30, -40});
        CreateUIObject("Child", go);  // placed with its parent's rectangle
        return rt;
    };
    for (const Case& c : cases) {
        RectTransform* one = make("One");
        RectTransform* three = make("Three");
        // This goes past the anchored position, so the setters must start from where the object
        // really is and not from the earlier (30, -40).
        if (c.moveDirectly)
            for (RectTransform* rt : {one, three}) rt->transform()->SetLocalPosition({7, 9, 0});
        one->SetAnchorsPivotAndSize(c.min, c.max, c.pivot, c.size);
        three->SetAnchors(c.min, c.max);
        three->SetPivot(c.pivot);
        three->SetSizeDelta(c.size);
        EXPECT_EQ(one->anchorMin(), three->anchorMin()) << c.what;
        EXPECT_EQ(one->anchorMax(), three->anchorMax()) << c.what;
        EXPECT_EQ(one->pivot(), three->pivot()) << c.what;
        EXPECT_EQ(one->sizeDelta(), three->sizeDelta()) << c.what;
        // Compared exactly, without a tolerance: the combined setter has to arrive at the same
        // floats.
        EXPECT_EQ(one->anchoredPosition(), three->anchoredPosition()) << c.what;
        EXPECT_EQ(one->transform()->localPosition(), three->transform()->localPosition()) << c.what;
        // The child's place depends on its parent's rectangle, so this shows that the combined
        // setter carries the change down as well.
        EXPECT_EQ(one->transform()->GetChild(0)->localPosition(), three->transform()->GetChild(0)->localPosition())
            << c.what;
        Destroy(one->gameObject());
        Destroy(three->gameObject());
        driver.Step();
    }
}

}  // namespace
}  // namespace engine::ui::testing
