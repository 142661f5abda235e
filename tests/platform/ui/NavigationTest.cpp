#include "UITestScene.h"

#include <memory>
#include <string_view>

namespace engine::ui::testing {
namespace {

class NavigationTest : public UITest {
protected:
    NavigationTest() {
        // Four buttons in a column, top to bottom.
        for (int i = 0; i < 4; ++i) {
            // The centres are at y = 150, 50, -50 and -150; with a height of 80 this leaves gaps
            // of 20, so no two buttons overlap.
            buttons[i] = MakeButton(canvasObject, "Button " + std::to_string(i + 1), {0, 150.0f - 100.0f * i}, {200, 80});
            // The index is captured by value, because the loop variable is gone by the time a
            // click arrives.
            buttons[i]->onClick.AddListener([this, i] { ++clicks[i]; });
        }
        buttons[0]->Select();
        driver.Step();
    }
    std::string Selected() const {
        GameObject* s = driver.selected();
        return s ? s->name() : "none";
    }
    Button* buttons[4] = {};
    int clicks[4] = {};
};

TEST_F(NavigationTest, ArrowKeysWalkTheColumnAndSubmitClicksTheSelection) {
    struct Step {
        MoveDirection dir;
        const char* expected;
    };
    const Step walk[] = {
        {MoveDirection::Down, "Button 2"}, {MoveDirection::Down, "Button 3"}, {MoveDirection::Down, "Button 4"},
        {MoveDirection::Down, "Button 4"},  // nothing below: stays
        {MoveDirection::Right, "Button 4"}, // nothing beside
        {MoveDirection::Up, "Button 3"},
    };
    for (const auto& s : walk) {
        driver.Navigate(s.dir);
        EXPECT_EQ(Selected(), s.expected);
    }
    driver.Submit();
    // The walk ended on Button 3, which is index 2. The next check makes sure that no other button
    // was clicked along the way.
    EXPECT_EQ(clicks[2], 1);
    EXPECT_EQ(clicks[0] + clicks[1] + clicks[3], 0);
    EXPECT_EQ(buttons[2]->currentSelectionState(), SelectionState::Selected);
}

TEST_F(NavigationTest, DisabledButtonsAreSkippedAndVerticalModeWraps) {
    buttons[1]->SetInteractable(false);
    driver.Navigate(MoveDirection::Down);
    EXPECT_EQ(Selected(), "Button 3");
    // Navigation settings belong to each button, so all four need them for the moves below to wrap
    // wherever the selection stands.
    for (Button* b : buttons) {
        b->navigation.mode = Navigation::Mode::Vertical;
        b->navigation.wrapAround = true;
    }
    driver.Navigate(MoveDirection::Down);
    driver.Navigate(MoveDirection::Down);
    EXPECT_EQ(Selected(), "Button 1");  // wrapped from the bottom to the top
    driver.Navigate(MoveDirection::Up);
    EXPECT_EQ(Selected(), "Button 4");
    driver.Navigate(MoveDirection::Left);  // vertical mode ignores sideways moves
    EXPECT_EQ(Selected(), "Button 4");
}

TEST_F(NavigationTest, ExplicitNeighboursOverrideGeometry) {
    buttons[0]->navigation.mode = Navigation::Mode::Explicit;
    buttons[0]->navigation.selectOnRight = buttons[3];
    // Button 2 is nearer below, and nothing lies to the right in the column, so both moves can
    // reach their targets only through these links.
    buttons[0]->navigation.selectOnDown = buttons[2];
    driver.Navigate(MoveDirection::Right);
    EXPECT_EQ(Selected(), "Button 4");
    buttons[0]->Select();
    driver.Navigate(MoveDirection::Down);
    EXPECT_EQ(Selected(), "Button 3");
    buttons[0]->Select();
    driver.Navigate(MoveDirection::Up);  // no explicit neighbour above
    EXPECT_EQ(Selected(), "Button 1");
}

TEST_F(NavigationTest, HeldStickMovesOnceThenRepeatsAfterTheDelay) {
    const int pad = input.ConnectJoystick("Gamepad");
    input.SetJoystickAxis(GamepadAxis::LeftStickY, -1, pad);
    std::vector<std::string> seen;
    for (int i = 0; i < 6; ++i) {
        // The first tick moves. The next three bring the wait to 0.45 s, short of 0.5, and the
        // fifth to 0.6, so Button 3 follows. The sixth comes 0.15 s later, past the 0.1 s between
        // repeats.
        engine.Tick(0.15f);
        seen.push_back(Selected());
    }
    // First move at once; the repeat waits 0.5 s; then 10 moves a second.
    EXPECT_EQ(seen, (std::vector<std::string>{"Button 2", "Button 2", "Button 2", "Button 2", "Button 3", "Button 4"}));
    // The stick is centred first, so that what follows tests the buttons and not another repeat.
    input.SetJoystickAxis(GamepadAxis::LeftStickY, 0, pad);
    input.PressKey(JoystickButton(1));  // Cancel: nothing handles it on a button
    engine.Tick(0.15f);
    EXPECT_EQ(Selected(), "Button 4");
    input.PressKey(KeyCode::JoystickButton0);  // Submit
    engine.Tick(0.15f);
    EXPECT_EQ(clicks[3], 1);
}

TEST_F(NavigationTest, GridNavigationPicksTheNearestInTheDirection) {
    // Rearrange as a 2 x 2 grid: 1 2 / 3 4.
    const Vector2 spots[4] = {{-150, 100}, {150, 100}, {-150, -100}, {150, -100}};
    for (int i = 0; i < 4; ++i) RectTransform::Of(buttons[i]->gameObject())->SetAnchoredPosition(spots[i]);
    // The walk goes round the grid, 1, 2, 4, 3 and back to 1, so each direction is used once and a
    // diagonal pick would fail.
    const std::pair<MoveDirection, const char*> walk[] = {
        {MoveDirection::Right, "Button 2"}, {MoveDirection::Down, "Button 4"},
        {MoveDirection::Left, "Button 3"},  {MoveDirection::Up, "Button 1"},
    };
    for (const auto& [dir, name] : walk) {
        driver.Navigate(dir);
        EXPECT_EQ(Selected(), name);
    }
}

// Axes read from a script: a value, and whether its button went down this frame.
class ScriptedAxes : public BaseInput {
public:
    float x = 0, y = 0;
    bool xDown = false, yDown = false;
    float GetAxisRaw(std::string_view axis) const override { return axis == "Horizontal" ? x : y; }
    bool GetButtonDown(std::string_view axis) const override { return axis == "Horizontal" ? xDown : yDown; }
};

TEST_F(NavigationTest, AButtonPressSnapsOnlyItsOwnMovedAxisToAFullStep) {
    auto axes = std::make_shared<ScriptedAxes>();
    module->SetInputOverride(axes);
    struct Case {
        float x, y;
        bool xDown, yDown;
        const char* expected;  // from Button 2
    };
    const Case cases[] = {
        {0, 0.3f, false, true, "Button 1"},   // under the dead zone, snapped up
        {0, -0.3f, false, true, "Button 3"},  // snapped down
        {0, 0.3f, false, false, "Button 2"},  // no press: the dead zone holds
        {0, -0.3f, true, false, "Button 2"},  // the other axis' press
        {0.3f, 0, false, true, "Button 2"},   // a press on an axis at rest moves nothing
        {0, 0, true, true, "Button 2"},
        {0, 0.9f, false, false, "Button 1"},  // past the dead zone unpressed
    };
    for (const Case& c : cases) {
        buttons[1]->Select();
        *axes = ScriptedAxes{};
        for (int i = 0; i < 3; ++i) engine.Tick(0.2f);  // at rest: the repeat timers start over
        axes->x = c.x;
        axes->y = c.y;
        axes->xDown = c.xDown;
        axes->yDown = c.yDown;
        engine.Tick(0.2f);
        EXPECT_EQ(Selected(), c.expected) << c.x << ", " << c.y << " down " << c.xDown << c.yDown;
    }
}

}  // namespace
}  // namespace engine::ui::testing
