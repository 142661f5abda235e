/*
 * Runs immediate-mode GUI code inside engine frames and inspects the draw list each frame leaves
 * behind. A small behaviour calls whatever function the test stores in it, so the test decides
 * what is drawn and can swap it between frames. Mouse and touch input is queued first and takes
 * effect when the next frame ticks. The tests then look at the recorded commands, the values the
 * controls returned, and the log.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/app/Display.h"
#include "platform/core/Engine.h"
#include "platform/gui/GUI.h"
#include "platform/gui/GUIService.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/TextMetrics.h"

namespace engine {
namespace {

// Runs a function in its OnGUI.
class Painter : public Behaviour {
public:
    std::function<void()> draw;
    // An unset function draws nothing; calling an empty std::function would throw.
    void OnGUI() override {
        if (draw) draw();
    }
};

// Member order matters: input is bound through engine, so engine has to be declared first. The
// constructor body runs after both exist, which is why the game object is created there and not in
// an initializer.
class GUIPassTest : public ::testing::Test {
protected:
    GUIPassTest() {
        Screen::SetResolution(1280, 720, true);
        painter = GameObject::Create("HUD")->AddComponent<Painter>();
    }
    // Advances one frame of 0.1 s and returns the list that frame recorded. Read it before calling
    // this again, because the next frame has a list of its own.
    const GUIDrawList& Frame() {
        engine.Tick(0.1f);
        return engine.GetService<GUIService>().drawList();
    }
    Engine engine{EngineOptions{1, "", false}};
    InputSystem& input = engine.GetService<InputSystem>();
    Painter* painter = nullptr;
};

TEST_F(GUIPassTest, ThePassRecordsControlsInCallOrderWithColoursAndStyles) {
    auto bar = Texture2D::Create(8, 2);
    GUIStyle nameStyle("NamePlate");
    nameStyle.normal.textColor = {1, 1, 0, 1};
    nameStyle.fontSize = 11;
    nameStyle.alignment = ui::TextAnchor::MiddleCenter;
    // Captures locals by reference, so it may only run while this test's variables are alive.
    painter->draw = [&] {
        // A name plate: label, health bar background and foreground, colour reset.
        GUI::Label({635, 300, 10, 11}, "<b>Ann</b>", nameStyle);
        // The GUI colour applies to the controls drawn after it. The label came earlier, under
        // white, and so shows its style's own yellow.
        GUI::SetColor({0, 0, 0, 0.5f});
        GUI::DrawTexture({590, 320, 100, 7}, bar);
        GUI::SetColor({0, 1, 0, 0.9f});
        GUI::DrawTexture({590, 320, 75, 7}, bar);
        GUI::SetColor(Color::white());
        GUI::Box({10, 10, 200, 60}, "Ping 42");
    };
    const GUIDrawList& list = Frame();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].kind, GUIDrawCommand::Kind::Label);
    EXPECT_EQ(list[0].text, "<b>Ann</b>");
    // The rich text is kept as written, and the tags are stripped only in the plain copy.
    EXPECT_EQ(list[0].plainText, "Ann");
    EXPECT_EQ(list[0].style, "NamePlate");
    EXPECT_EQ(list[0].fontSize, 11);
    EXPECT_EQ(list[0].alignment, ui::TextAnchor::MiddleCenter);
    EXPECT_EQ(list[0].color, (Color{1, 1, 0, 1}));
    EXPECT_EQ(list[0].rect, (Rect{635, 300, 10, 11}));
    EXPECT_EQ(list[1].kind, GUIDrawCommand::Kind::Texture);
    EXPECT_EQ(list[1].texture, bar);
    EXPECT_EQ(list[1].color, (Color{0, 0, 0, 0.5f}));
    EXPECT_EQ(list[2].rect.width, 75.0f);
    EXPECT_EQ(list[2].color, (Color{0, 1, 0, 0.9f}));
    EXPECT_EQ(list[3].kind, GUIDrawCommand::Kind::Box);
    EXPECT_EQ(list[3].style, "box");
    EXPECT_EQ(list.Count(GUIDrawCommand::Kind::Texture), 2);
    ASSERT_NE(list.FindText("Ping 42"), nullptr);

    // Each frame is its own list; the GUI colour starts white again.
    painter->draw = [] { GUI::Label({0, 0, 50, 20}, "only"); };
    const GUIDrawList& next = Frame();
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].color, GUI::skin().label.normal.textColor);
    // A disabled behaviour gets no OnGUI, and the list comes out empty instead of keeping the last
    // frame's commands.
    painter->SetEnabled(false);
    EXPECT_TRUE(Frame().empty());
}

TEST_F(GUIPassTest, AButtonClicksWhenPressedAndReleasedOverIt) {
    int clicks = 0;
    bool flag = false;
    painter->draw = [&] {
        // The two buttons share x from 150 to 300, and the test presses at x 160. Adding 100 for
        // the one behind makes a wrong winner obvious in the count.
        if (GUI::Button({100, 100, 200, 50}, "Respawn")) ++clicks;
        // Overlapping the first: the first control drawn takes the press.
        if (GUI::Button({150, 100, 200, 50}, "Behind")) clicks += 100;
        flag = GUI::Toggle({100, 300, 100, 30}, flag, "Mute");
    };
    // GUI y grows downwards: GUI (120, 120) is screen (120, 720 - 120).
    const Vector2 over = GUIUtility::GUIToScreenPoint({160, 120});
    // No control covers this point.
    const Vector2 outside = GUIUtility::GUIToScreenPoint({600, 600});
    struct Step {
        const char* what;
        Vector2 pressAt, releaseAt;
        // The running total after the step, not the clicks of that step; only the first step adds
        // one.
        int clicks;
    };
    const Step steps[] = {
        {"press and release over it", over, over, 1},
        {"released elsewhere", over, outside, 1},
        {"pressed elsewhere", outside, over, 1},
    };
    for (const auto& s : steps) {
        // Press and release go into separate frames, because a click spans two: the press makes a
        // control hot, and the release counts only over that same control.
        input.MoveMouseTo(s.pressAt);
        input.PressMouseButton(0);
        Frame();
        EXPECT_EQ(GUIUtility::hotControl() != 0, s.pressAt == over) << s.what;
        input.MoveMouseTo(s.releaseAt);
        input.ReleaseMouseButton(0);
        const GUIDrawList& list = Frame();
        EXPECT_EQ(clicks, s.clicks) << s.what;
        // The clicked mark belongs to a single frame, so it is set in the first step only, while
        // the total stays at 1 afterwards.
        EXPECT_EQ(list[0].clicked, s.clicks > 0 && &s == &steps[0]) << s.what;
        EXPECT_EQ(GUIUtility::hotControl(), 0) << s.what;
    }
    // A finger tap works like the mouse; a toggle flips.
    input.PlayGesture(TouchGesture::Tap(0, GUIUtility::GUIToScreenPoint({110, 310})));
    // The tap needs two frames: the first only presses, and the second releases and flips the
    // toggle. The command recorded in that second frame already shows the new value.
    Frame();
    EXPECT_FALSE(flag);
    const GUIDrawList& list = Frame();
    EXPECT_TRUE(flag);
    EXPECT_TRUE(list[2].value);
    EXPECT_TRUE(list[2].clicked);
    // Disabled controls do not react.
    painter->draw = [&] {
        GUI::SetEnabled(false);
        if (GUI::Button({100, 100, 200, 50}, "Respawn")) ++clicks;
    };
    input.MoveMouseTo(over);
    input.PressMouseButton(0);
    Frame();
    input.ReleaseMouseButton(0);
    // The control is still recorded, marked as disabled, and the count below stays at 1.
    EXPECT_FALSE(Frame()[0].enabled);
    EXPECT_EQ(clicks, 1);
}

TEST_F(GUIPassTest, GroupsOffsetRectanglesAndBadCallsAreRefused) {
    auto icon = Texture2D::Create(20, 10);
    painter->draw = [&] {
        GUI::BeginGroup({100, 50, 300, 300});
        GUI::Label({10, 10, 50, 20}, "inside");
        GUI::DrawTexture({0, 0, 100, 100}, icon, ScaleMode::ScaleToFit);
        // Logs the missing texture and records nothing, so the list has three entries, not four.
        GUI::DrawTexture({0, 0, 100, 100}, nullptr);
        GUI::EndGroup();
        GUI::Label({10, 10, 50, 20}, "outside");
        GUI::BeginGroup({0, 0, 10, 10});  // never ended
    };
    // Installed before the frame runs, so that it catches what the frame logs.
    LogCapture log;
    const GUIDrawList& list = Frame();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].rect, (Rect{110, 60, 50, 20}));
    // At 100 wide the image is 50 high, leaving 25 above and below; the group's y of 50 plus 25
    // gives 75.
    EXPECT_EQ(list[1].rect, (Rect{100, 75, 100, 50}));  // a 2:1 image letterboxed in a square
    EXPECT_EQ(list[2].rect, (Rect{10, 10, 50, 20}));
    EXPECT_EQ(log.Count("texture is missing"), 1);
    EXPECT_EQ(log.Count("not ended"), 1);

    // Outside OnGUI nothing is recorded and one error says why.
    log.Clear();
    GUI::Label({0, 0, 1, 1}, "stray");
    GUI::Box({0, 0, 1, 1}, "stray");
    // Two stray calls produce a single error, and the previous frame's three commands stay
    // untouched.
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_EQ(engine.GetService<GUIService>().drawList().size(), 3u);
}

TEST(GUIStyleSizes, CalcSizeMeasuresTheLongestLineLinesAndPadding) {
    GUIStyle s;
    s.fontSize = 10;
    // Adds 4 to the width and 2 to the height. A line at size 10 is 11.5 high, so one line needs
    // 13.5 and two need 25.
    s.padding = {2, 2, 1, 1};
    auto W = [](const char* line) { return ui::TextMetrics::Width(line, 10, false); };
    EXPECT_EQ(s.CalcSize("<b>abcd</b>"), (Vector2{W("abcd") + 4, 11.5f + 2}));
    EXPECT_EQ(s.CalcSize("ab\nabcdef"), (Vector2{W("abcdef") + 4, 2 * 11.5f + 2}));
    // The width passed below includes the padding, hence the + 4. The text has no spaces, so
    // wrapping has to break inside the word.
    s.wordWrap = true;
    // Wrapped in a width that holds about half of it: two lines.
    EXPECT_FLOAT_EQ(s.CalcHeight("abcdefghij", W("abcdef") + 4), 2 * 11.5f + 2);
    // A fixed height overrides the measured one, here 40 instead of 13.5.
    s.fixedHeight = 40;
    EXPECT_EQ(s.CalcHeight("x", 100), 40.0f);
}

}  // namespace
}  // namespace engine
