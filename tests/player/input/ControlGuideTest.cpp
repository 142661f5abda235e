// The control guide lists the keys of the chosen device's preset once.

#include "support/PlayerTestSupport.h"
#include "foundation/config/kx_RuntimeSettingsProfile.h"
#include "foundation/config/kx_Vantor.h"
#include "platform/ui/Text.h"
#include "player/input/kx_InputData.h"
#include "player/input/zt_ControlGuide.h"

using namespace Vantor;
using namespace Vantor::InputManager;

namespace {

// Checks the text that lists the keys of the device preset selected in the settings. Bindings are
// edited in the shared presets before a guide is created, because the guide fills its text once
// and keeps it. A required action missing from the preset leaves the whole text empty and is
// logged.
class ControlGuide : public playertest::ClientTest {
protected:
    // Returns a reference into the shared preset, so an edit is seen by any guide created
    // afterwards. An unknown action throws, since there is no binding to refer to.
    ButtonData& Preset(std::size_t preset, const std::string& action) {
        for (ButtonData& b : kx_InputData::Instance()->mappedOptions[preset].ButtonMap())
            if (b.KeyName == action) return b;
        throw std::runtime_error("no action " + action);
    }
    // The text component is assigned before the frame runs, because the guide has written its
    // lines into it by the time that frame is over.
    zt_ControlGuide* Guide() {
        engine::GameObject* go = engine::GameObject::Create("Guide");
        auto* guide = go->AddComponent<zt_ControlGuide>();
        guide->guideText = go->AddComponent<engine::ui::Text>();
        Frame();
        return guide;
    }
    // Collects only lines that end in a newline: "a\nb\n" gives a and b, while text after the last
    // newline would be dropped.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> out;
        std::size_t start = 0;
        for (std::size_t nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n', start)) {
            out.push_back(text.substr(start, nl - start));
            start = nl + 1;
        }
        return out;
    }
};

TEST_F(ControlGuide, TheKeyboardPresetsKeysFilledOnce) {
    kx_Vantor::Settings()->SetSettingOf("Input Device", 0, false);
    // Rebound before the guide exists, so its first line shows 4 for this key.
    Preset(0, "QuickNade").PrimaryKey = engine::KeyCode::Alpha4;
    zt_ControlGuide* guide = Guide();
    const std::string text = guide->guideText->text();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "4 - Quick Grenade");
    EXPECT_EQ(lines[1], "V- Quick Knife") << "no blank before the dash";
    EXPECT_EQ(lines[2], "6 - UAV (3 Kills in a row)");
    EXPECT_EQ(lines[5], "0 - Night Vision");
    EXPECT_EQ(lines[9], "B - Fire Mode");

    // Built once: a later rebinding does not change it.
    Preset(0, "QuickNade").PrimaryKey = engine::KeyCode::G;
    // Several frames pass after the second rebinding, so a guide that refreshed itself would have
    // changed by now.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(guide->guideText->text(), text);
}

TEST_F(ControlGuide, TheGamepadPresetShowsAxisNamesAndAMissingActionLeavesItEmpty) {
    kx_Vantor::Settings()->SetSettingOf("Input Device", 1, false);
    ButtonData& nade = Preset(1, "QuickNade");
    nade.PrimaryIsAxis = true;
    nade.PrimaryAxis = "RT";
    // The first line names the axis instead of a key, because the binding is now marked as an
    // axis.
    EXPECT_EQ(Lines(*Guide()->GetGuideDetails())[0], "RT - Quick Grenade");

    // Renaming the action leaves none called FireType, so the guide finds 0 where it needs exactly
    // one.
    Preset(1, "FireType").KeyName = "FireMode";
    zt_ControlGuide* broken = Guide();
    EXPECT_EQ(broken->guideText->text(), "");
    EXPECT_TRUE(Logged("needs exactly one binding FireType in preset 1; it has 0"));

    // The prefix is removed from the digit keys of the main row only. A keypad digit keeps its
    // full name and stays distinguishable from them.
    EXPECT_EQ(zt_ControlGuide::FilterName("Alpha4"), "4");
    EXPECT_EQ(zt_ControlGuide::FilterName("Keypad4"), "Keypad4");
}

}  // namespace
