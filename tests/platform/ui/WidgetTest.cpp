/*
 * Drives toggles, a slider, a dropdown, a scroll view and the driver's own name lookup through
 * simulated pointer, touch, wheel and navigation input. Each test builds its widget by hand under
 * the fixture's canvas, attaches listeners that record values, then acts through the driver and
 * compares both the widget's state and the recorded calls. Positions are pixels from the canvas
 * centre, so the expected values follow from the sizes set in the same test.
 */
#include "UITestScene.h"

#include "platform/render/Sprite.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace engine::ui::testing {
namespace {

// Builds a toggle from a background that takes the pointer and a checkmark that does not. The
// checkmark is the graphic whose alpha shows the state.
Toggle* MakeToggle(GameObject* parent, const std::string& name, Vector2 pos, ToggleGroup* group) {
    GameObject* go = CreateUIObject(name, parent);
    RectTransform::Of(go)->SetSizeDelta({100, 50});
    RectTransform::Of(go)->SetAnchoredPosition(pos);
    auto* bg = go->AddComponent<Image>();
    auto* t = go->AddComponent<Toggle>();
    t->SetTargetGraphic(bg);
    GameObject* check = CreateUIObject("Checkmark", go);
    auto* mark = check->AddComponent<Image>();
    mark->raycastTarget = false;
    // With no transition the mark's alpha is exactly 1 or 0 after a single step, which the group
    // test reads through drawColor.
    t->toggleTransition = Toggle::ToggleTransition::None;
    t->SetGraphic(mark);
    t->SetGroup(group);
    return t;
}

TEST_F(UITest, ToggleGroupKeepsOneOn) {
    GameObject* g = CreateUIObject("Modes", canvasObject);
    auto* group = g->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle(canvasObject, "A", {-200, 0}, group);
    Toggle* b = MakeToggle(canvasObject, "B", {0, 0}, group);
    Toggle* c = MakeToggle(canvasObject, "C", {200, 0}, group);
    std::vector<std::string> log;
    // The name is copied into each listener because the loop's bindings end with each pass, while
    // the listeners run later.
    for (auto [t, n] : {std::pair{a, "A"}, {b, "B"}, {c, "C"}})
        t->onValueChanged.AddListener([&log, n = std::string(n)](bool on) { log.push_back(n + (on ? "+" : "-")); });
    driver.Step();  // the group turns its first toggle on
    EXPECT_TRUE(a->isOn());
    EXPECT_EQ(a->graphic()->drawColor().a, 1.0f);
    EXPECT_EQ(b->graphic()->drawColor().a, 0.0f);

    // Drops what the first step reported, so the next check sees the click alone.
    log.clear();
    driver.Click("B");
    // The group switches the old toggle off before the new one reports on, so a listener that acts
    // on "+" finds the others already off.
    EXPECT_EQ(log, (std::vector<std::string>{"A-", "B+"}));
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{b});
    driver.Click("B");  // the only one on cannot switch off
    EXPECT_TRUE(b->isOn());
    group->allowSwitchOff = true;
    driver.Click("B");
    EXPECT_FALSE(group->AnyTogglesOn());
    // The group counts C as on although no listener hears of it: the log still ends with "B-".
    c->SetIsOnWithoutNotify(true);
    EXPECT_EQ(log.back(), "B-");
    EXPECT_EQ(group->GetFirstActiveToggle(), c);
}

TEST_F(UITest, SliderFollowsThePointerAndSteps) {
    GameObject* go = CreateUIObject("Volume", canvasObject);
    RectTransform::Of(go)->SetSizeDelta({400, 40});
    go->AddComponent<Image>();
    auto* slider = go->AddComponent<Slider>();
    GameObject* area = CreateUIObject("Fill Area", go);
    auto* art = RectTransform::Of(area);
    // Stretched anchors with no size delta make the area as wide as the slider, so its 400 pixels
    // span the values 0 to 10.
    art->SetAnchors({0, 0}, {1, 1});
    art->SetSizeDelta({0, 0});
    GameObject* fill = CreateUIObject("Fill", area);
    RectTransform::Of(fill)->SetSizeDelta({0, 0});
    fill->AddComponent<Image>()->raycastTarget = false;
    slider->SetFillRect(RectTransform::Of(fill));
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });

    driver.ClickAt(At({100, 0}));  // three quarters along 400 pixels
    EXPECT_EQ(slider->value(), 8.0f);  // 7.5 rounds to a whole number
    // The fill follows the rounded value, 8 / 10, and not the pointer's 0.75.
    EXPECT_FLOAT_EQ(RectTransform::Of(fill)->anchorMax().x, 0.8f);
    // Three moves of 100 pixels each put the pointer at 0, -100 and -200, which is 5, 2.5 rounded
    // to 3, and 0. The press at 100 gives 8 again and so reports nothing.
    driver.DragTouch(At({100, 0}), At({-200, 0}), 3);
    EXPECT_EQ(slider->value(), 0.0f);  // dragged past the start: clamped
    EXPECT_EQ(driver.selected(), go);
    // Navigation goes to the selected object, which the drag left on the slider; with whole
    // numbers each move adds 1.
    driver.Navigate(MoveDirection::Right);
    driver.Navigate(MoveDirection::Right);
    EXPECT_EQ(slider->value(), 2.0f);
    slider->SetValueWithoutNotify(5);
    EXPECT_EQ(values, (std::vector<float>{8, 5, 3, 0, 1, 2}));  // the drag reports each step
    slider->direction = Slider::Direction::RightToLeft;
    // The same point now counts from the right edge: (1 - 0.75) * 10 = 2.5, which rounds to 3.
    driver.ClickAt(At({100, 0}));
    EXPECT_EQ(slider->value(), 3.0f);
}

TEST_F(UITest, DropdownShowsItsOptionsAndPicksOne) {
    GameObject* go = CreateUIObject("Language", canvasObject);
    RectTransform::Of(go)->SetSizeDelta({300, 40});
    RectTransform::Of(go)->SetAnchoredPosition({0, 200});
    go->AddComponent<Image>();
    auto* dd = go->AddComponent<Dropdown>();
    GameObject* cap = CreateUIObject("Label", go);
    auto* caption = cap->AddComponent<Text>();
    caption->raycastTarget = false;
    dd->SetCaptionText(caption);
    GameObject* capImg = CreateUIObject("Flag", go);
    auto* flag = capImg->AddComponent<Image>();
    flag->raycastTarget = false;
    dd->SetCaptionImage(flag);
    auto icon = Sprite::Create(Texture2D::Create(4, 4));
    dd->AddOptions(std::vector<Dropdown::OptionData>{{"ENGLISH", nullptr}, {"ESPAÑOL", nullptr}, {"DEUTSCH", icon}});
    std::vector<int> changes;
    // Added after the options, so the list starts empty whatever filling the dropdown reports.
    dd->onValueChanged.AddListener([&](int v) { changes.push_back(v); });
    EXPECT_EQ(driver.ReadText("Language"), "ENGLISH");
    // ENGLISH has no sprite, so the caption image is switched off instead of being drawn blank;
    // picking DEUTSCH, which has one, switches it on.
    EXPECT_FALSE(flag->enabled());

    // A button below the opened list cannot be hit through it.
    Button* under = MakeButton(canvasObject, "Under", {0, 200 - 20 - 45}, {300, 30});
    // The button's centre is at 135, 45 pixels under the dropdown's lower edge at 180. The counter
    // must stay 0 while an item is picked.
    int underClicks = 0;
    under->onClick.AddListener([&] { ++underClicks; });

    driver.Click("Language");
    ASSERT_TRUE(dd->IsExpanded());
    // Items are named by index and text, which lets a test address one by path.
    ASSERT_NE(driver.Find("Dropdown List/Item 2: DEUTSCH"), nullptr);
    EXPECT_EQ(driver.ReadText("Item 1: ESPAÑOL"), "ESPAÑOL");
    driver.Click("Item 2: DEUTSCH");
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(dd->value(), 2);
    EXPECT_EQ(changes, std::vector<int>{2});
    EXPECT_EQ(driver.ReadText("Language"), "DEUTSCH");
    EXPECT_EQ(flag->sprite(), icon);
    EXPECT_TRUE(flag->enabled());
    EXPECT_EQ(underClicks, 0);

    // A click outside the open list closes it and changes nothing.
    driver.Click("Language");
    driver.ClickAt(At({-800, -400}));
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(changes, std::vector<int>{2});
    // The dropdown counts as closed at once, but the list object is looked for after one more
    // step.
    driver.Step();
    EXPECT_EQ(driver.Find("Dropdown List"), nullptr);

    dd->SetValue(99);  // clamped to the last option: unchanged
    EXPECT_EQ(dd->value(), 2);
    dd->ClearOptions();
    EXPECT_EQ(driver.ReadText("Language"), "");
}

TEST_F(UITest, ScrollViewNormalisedPositionDragAndWheel) {
    GameObject* view = CreateUIObject("Scroll View", canvasObject);
    RectTransform::Of(view)->SetSizeDelta({400, 300});
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    view->AddComponent<RectMask2D>();
    GameObject* content = CreateUIObject("Content", view);
    auto* crt = RectTransform::Of(content);
    // Anchored and pivoted at the viewport's top edge, the content has an anchored y equal to the
    // distance scrolled down. Its height is 900 in a view of 300, which leaves 600 pixels to
    // scroll.
    crt->SetAnchors({0, 1}, {1, 1});
    crt->SetPivot({0.5f, 1});
    crt->SetSizeDelta({0, 900});
    crt->SetAnchoredPosition({0, 0});
    scroll->SetContent(crt);
    // One axis, hard clamping and no inertia make the position after each gesture exact, with no
    // spring or glide to wait for.
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->inertia = false;
    std::vector<Vector2> seen;
    scroll->onValueChanged.AddListener([&](Vector2 v) { seen.push_back(v); });

    // Normalised position runs from 1 at the top to 0 at the bottom, against the anchored y: 0
    // gives 600 and 0.5 gives 300.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);  // showing the top
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(crt->anchoredPosition().y, 600.0f, 1e-3f);  // bottom shown
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(crt->anchoredPosition().y, 300.0f, 1e-3f);

    // Dragging the content up by 150 pixels scrolls towards the bottom.
    driver.DragTouch(At({0, -50}), At({0, 100}), 5);
    // 300 + 150 = 450, and the part left below is (600 - 450) / 600 = 0.25.
    EXPECT_NEAR(crt->anchoredPosition().y, 450.0f, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4f);
    // Far past the end: clamped at the bottom.
    driver.DragTouch(At({0, -100}), At({0, 400}), 5);
    // The drag asks for 450 + 500 = 950, beyond the 600 that can be scrolled.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
    // The wheel moves back up.
    input.MoveMouseTo(At({0, 0}));
    // The pointer was moved over the view first because the wheel acts on what lies under it. The
    // input takes effect in the step that follows.
    input.Scroll({0, 100});
    driver.Step();
    EXPECT_NEAR(crt->anchoredPosition().y, 500.0f, 1e-3f);
    ASSERT_FALSE(seen.empty());
    // The wheel took the content from 600 to 500, so the last reported value is (600 - 500) / 600.
    EXPECT_NEAR(seen.back().y, 1.0f / 6.0f, 1e-4f);

    // Rows beyond the viewport are clipped: a click there misses them.
    GameObject* row = CreateUIObject("Row", content);
    auto* rrt = RectTransform::Of(row);
    rrt->SetAnchors({0, 1}, {1, 1});
    rrt->SetPivot({0.5f, 1});
    rrt->SetSizeDelta({0, 50});
    rrt->SetAnchoredPosition({0, -100});  // 400 pixels above the viewport's top now
    row->AddComponent<Image>();
    // The row's centre is 150 + 500 - 100 - 25 = 525 above the canvas centre. That is still inside
    // the screen's half height of 540, so the miss comes from the mask and not from the screen's
    // edge.
    const Vector2 rowCenter = driver.ScreenCenter(row);
    EXPECT_NE(driver.HitAt(rowCenter), row);
}

TEST_F(UITest, DriverFindsByPathAndReadsLabels) {
    GameObject* menu = CreateUIObject("Menu", canvasObject);
    MakeButton(menu, "Play", {0, 100}, {200, 80}, "<b>PLAY</b> <color=#FF0000>NOW</color>");
    GameObject* other = CreateUIObject("Other", canvasObject);
    MakeButton(other, "Play", {0, -100}, {200, 80}, "Second");
    // The driver reads a button through its label and returns the shown words without the markup.
    EXPECT_EQ(driver.ReadText("Menu/Play"), "PLAY NOW");
    EXPECT_EQ(driver.ReadText("Other/Play"), "Second");
    EXPECT_EQ(driver.ReadText("Canvas/Menu/Play/Label"), "PLAY NOW");
    EXPECT_EQ(driver.Find("Play"), driver.Find("Menu/Play"));  // first in hierarchy order
    EXPECT_EQ(driver.Find("Nope/Play"), nullptr);
    // Find skips objects under an inactive parent, so the path that matched above gives null.
    menu->SetActive(false);
    EXPECT_EQ(driver.Find("Menu/Play"), nullptr);
    // The capture must exist before the click, whose failure is reported both by the return value
    // and by one logged error.
    LogCapture log;
    EXPECT_FALSE(driver.Click("Menu/Play"));
    EXPECT_EQ(log.Errors(), 1);
}

}  // namespace
}  // namespace engine::ui::testing
