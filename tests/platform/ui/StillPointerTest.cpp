// A pointer resting on a widget while the UI around it changes: the widget's
// look and the hover follow what changed, though the pointer, its buttons
// and the widget's own flags did not.
#include <functional>
#include <string>
#include <vector>

#include "UITestScene.h"

namespace engine::ui::testing {
namespace {

class StillPointerTest : public UITest {
protected:
    StillPointerTest() {
        outer = CreateUIObject("Outer", canvasObject);
        inner = CreateUIObject("Inner", outer);
        button = MakeButton(inner, "Button", {0, 0});
        button->colors.fadeDuration = 0;
        outerGroup = outer->AddComponent<CanvasGroup>();
        innerGroup = inner->AddComponent<CanvasGroup>();
        input.MoveMouseTo(At({0, 0}));
        driver.Step(2);  // from here on the pointer rests on the button
    }
    Color Tint() const { return button->targetGraphic()->tintColor(); }

    GameObject* outer = nullptr;
    GameObject* inner = nullptr;
    Button* button = nullptr;
    CanvasGroup* outerGroup = nullptr;
    CanvasGroup* innerGroup = nullptr;
};

TEST_F(StillPointerTest, TheLookFollowsTheCanvasGroupsAboveWhileThePointerRests) {
    ASSERT_EQ(Tint(), button->colors.highlightedColor);
    GameObject* elsewhere = CreateUIObject("Elsewhere", canvasObject);
    CanvasGroup* extra = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
        bool disabled;
    };
    const Step steps[] = {
        {"the outer group's field set non-interactable", [&] { outerGroup->interactable = false; }, true},
        {"and back", [&] { outerGroup->interactable = true; }, false},
        {"the inner group closed", [&] { innerGroup->interactable = false; }, true},
        {"the inner group turned off", [&] { innerGroup->SetEnabled(false); }, false},
        {"on again", [&] { innerGroup->SetEnabled(true); }, true},
        {"the inner group opened, the outer closed", [&] {
             innerGroup->interactable = true;
             outerGroup->interactable = false;
         }, true},
        {"the inner group ignores its parents", [&] { innerGroup->ignoreParentGroups = true; }, false},
        {"it stops ignoring them", [&] { innerGroup->ignoreParentGroups = false; }, true},
        {"the button moved out from under the closed group", [&] {
             button->transform()->SetParent(elsewhere->transform(), false);
         }, false},
        {"moved back under it", [&] { button->transform()->SetParent(inner->transform(), false); }, true},
        {"the outer group opened, a closed group added on the button", [&] {
             outerGroup->interactable = true;
             extra = button->gameObject()->AddComponent<CanvasGroup>();
             extra->interactable = false;
         }, true},
        {"that group destroyed", [&] {
             Destroy(extra);
             driver.Step();  // it goes at the frame's end
         }, false},
        {"a closed group elsewhere", [&] { elsewhere->AddComponent<CanvasGroup>()->interactable = false; }, false},
        {"the button's grandparent moved under it", [&] {
             outer->transform()->SetParent(elsewhere->transform(), false);
         }, true},
        {"moved back, the outer closed", [&] {
             outer->transform()->SetParent(canvasObject->transform(), false);
             outerGroup->interactable = false;
         }, true},
        {"the outer opened and turned off in one go", [&] {
             outerGroup->interactable = true;
             outerGroup->SetEnabled(false);
         }, false},
        {"on again, open", [&] { outerGroup->SetEnabled(true); }, false},
        {"closed, the button refreshed by its own switch, opened again", [&] {
             outerGroup->interactable = false;
             button->SetInteractable(false);
             button->SetInteractable(true);
             EXPECT_EQ(Tint(), button->colors.disabledColor);
             outerGroup->interactable = true;
         }, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        driver.Step();
        EXPECT_EQ(button->currentSelectionState(), s.disabled ? SelectionState::Disabled : SelectionState::Highlighted);
        EXPECT_EQ(Tint(), s.disabled ? button->colors.disabledColor : button->colors.highlightedColor);
        // A still frame after it keeps the look.
        driver.Step();
        EXPECT_EQ(Tint(), s.disabled ? button->colors.disabledColor : button->colors.highlightedColor);
    }
}

TEST_F(StillPointerTest, ASubmitFlashEndsOnItsOwn) {
    input.MoveMouseTo(At({700, 400}));  // off the button: selected, not hovered
    driver.Step();
    button->Select();
    driver.Step();
    button->colors.fadeDuration = 0.25f;  // the flash lasts as long as a fade
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });
    input.PressKey(KeyCode::Return);
    driver.Step();
    input.ReleaseKey(KeyCode::Return);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
    driver.Step(3);  // nothing else happens meanwhile
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Selected);
    driver.Step(3);  // the fade towards the selected colour has run its course
    EXPECT_EQ(Tint(), button->colors.selectedColor);
}

// A mouse resting on a spot sees buttons, presses and the wheel at once, and
// what appears under it or goes away, however many still frames came before.
TEST_F(StillPointerTest, ARestingMouseStillSeesItsButtonsAndWhatChangesUnderIt) {
    std::vector<std::string> seen;
    // Not selected by a press: the highlighted state shows the hover alone.
    auto listen = [&seen](Button* b, const std::string& name) {
        b->navigation.mode = Navigation::Mode::None;
        b->onClick.AddListener([&seen, name] { seen.push_back(name + " click"); });
    };
    listen(button, "Button");
    driver.Step(5);
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* hovered;  // the button in the highlighted or pressed state; null: none
        std::vector<std::string> clicks;
    };
    Button* cover = nullptr;
    const Step steps[] = {
        {"pressed and released in place", [&] {
             input.PressMouseButton(0);
             driver.Step();
             EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
             input.ReleaseMouseButton(0);
         }, "Button", {"Button click"}},
        {"a button appears on top", [&] {
             cover = MakeButton(canvasObject, "Cover", {0, 0});
             cover->colors.fadeDuration = 0;
             listen(cover, "Cover");
         }, "Cover", {}},
        {"clicked without a move", [&] {
             input.PressMouseButton(0);
             driver.Step();
             input.ReleaseMouseButton(0);
         }, "Cover", {"Cover click"}},
        {"the cover hidden", [&] { cover->gameObject()->SetActive(false); }, "Button", {}},
        {"the event system off and on", [&] {
             events->SetEnabled(false);
             driver.Step();
             events->SetEnabled(true);
         }, "Button", {}},
        {"the button hidden", [&] { button->gameObject()->SetActive(false); }, nullptr, {}},
        {"shown again", [&] { button->gameObject()->SetActive(true); }, "Button", {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        seen.clear();
        s.change();
        driver.Step();
        driver.Step(3);  // still frames change nothing
        EXPECT_EQ(seen, s.clicks);
        GameObject* over = nullptr;
        for (Button* b : {button, cover}) {
            if (!b || !b->isActiveAndEnabled()) continue;
            const SelectionState st = b->currentSelectionState();
            if (st == SelectionState::Highlighted || st == SelectionState::Pressed) over = b->gameObject();
        }
        EXPECT_EQ(over ? over->name() : std::string("none"), s.hovered ? s.hovered : "none");
    }
}

}  // namespace
}  // namespace engine::ui::testing
