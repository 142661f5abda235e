// Menus without touch or mouse: the gamepad pointer and its input module, and
// the form navigator with its submit keys and blocker.

#include "support/PlayerTestSupport.h"
#include "content/settings/ControlsPage.h"
#include "platform/app/Display.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/StandaloneInputModule.h"
#include "platform/ui/UITestDriver.h"
#include "player/input/kx_AxisUINavigation.h"
#include "player/input/kx_GamePadPointer.h"
#include "player/input/kx_GamePadPointerModule.h"
#include "player/input/kx_Input.h"
#include "player/input/kx_InputData.h"
#include "player/input/kx_SubmitButton.h"

using namespace Vantor;
using namespace Vantor::InputManager;
using Vantor::Signwell::kx_AxisUINavigation;
using engine::KeyCode;

namespace {

// Operates menus without a mouse or a finger, in two ways. The form navigator moves the event
// system's selection among listed fields, by stick or Tab, and its submit key presses the selected
// one. The pointer module instead drives a cursor and replaces the default event system object
// while it is alive. The tests simulate input, advance the driver at 60 steps a second and then
// read the selection or count clicks.
class GamepadMenus : public playertest::ClientTest {
protected:
    GamepadMenus() {
        engine::Screen::SetResolution(1920, 1080, true);
        eventSystem = engine::GameObject::Create("EventSystem");
        events = eventSystem->AddComponent<engine::ui::EventSystem>();
        eventSystem->AddComponent<engine::ui::StandaloneInputModule>();
        canvas = engine::ui::CreateUIObject("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<engine::ui::GraphicRaycaster>();
        content::settings::RegisterInputTemplates();
        driver.Step();
    }
    // The counter is optional. Its address is kept by the click listener, so the variable must
    // outlive the clicks that reach the button.
    engine::ui::Button* MakeButton(const std::string& name, engine::Vector2 at, int* clicks) {
        engine::GameObject* go = engine::ui::CreateUIObject(name, canvas);
        engine::ui::RectTransform::Of(go)->SetSizeDelta({200, 80});
        engine::ui::RectTransform::Of(go)->SetAnchoredPosition(at);
        go->AddComponent<engine::ui::Image>();
        auto* button = go->AddComponent<engine::ui::Button>();
        if (clicks) button->onClick.AddListener([clicks] { ++*clicks; });
        return button;
    }
    // A navigator over four buttons in a column, created disabled.
    kx_AxisUINavigation* Form(kx_AxisUINavigation::SelectableType type) {
        engine::GameObject* go = engine::GameObject::Create("Form");
        // The object stays inactive until the type and the fields are filled in, so the navigator
        // sees a complete list when it is enabled and can select the first field.
        go->SetActive(false);
        auto* nav = go->AddComponent<kx_AxisUINavigation>();
        nav->selectableType = type;
        for (int i = 0; i < 4; ++i) {
            // The buttons stand at heights 300, 150, 0 and -150, so stepping down the list also
            // goes down the screen.
            fields.push_back(MakeButton("Field " + std::to_string(i), {0, 300 - 150.0f * i}, nullptr));
            nav->selectables.emplace_back(fields.back());
        }
        go->SetActive(true);
        return nav;
    }
    std::string Selected() const {
        engine::GameObject* go = events->currentSelectedGameObject();
        return go ? go->name() : "nothing";
    }
    void Seconds(float s) {
        // Adding a half before the cut to an integer rounds to the nearest step: 0.45 seconds
        // gives 27 steps and 0.55 gives 33, whatever small error the product has.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) driver.Step();
    }

    engine::ui::UITestDriver driver{engine, 1.0f / 60.0f};
    engine::GameObject* eventSystem = nullptr;
    engine::ui::EventSystem* events = nullptr;
    engine::GameObject* canvas = nullptr;
    std::vector<engine::ui::Button*> fields;
};

TEST_F(GamepadMenus, HoldingTheStickMovesOneFieldPerHalfSecondAndExplicitWraps) {
    kx_AxisUINavigation* nav = Form(kx_AxisUINavigation::SelectableType::Explicit);
    EXPECT_EQ(Selected(), "Field 0");
    EXPECT_EQ(kx_AxisUINavigation::activeUINavigation(), nav);
    input.OverrideAxis("Vertical", -1);
    // The first move happens at once. Only the repeats while the stick is held wait half a second.
    driver.Step();
    EXPECT_EQ(Selected(), "Field 1");
    Seconds(0.45f);
    EXPECT_EQ(Selected(), "Field 1") << "not every frame";
    Seconds(0.1f);
    EXPECT_EQ(Selected(), "Field 2");
    // Repeats fall due 1.0 and 1.5 seconds after the first move. This wait passes both, so the
    // selection goes to Field 3 and then wraps to Field 0.
    Seconds(1.0f);
    EXPECT_EQ(Selected(), "Field 0") << "from the last field back to the first";
    input.OverrideAxis("Vertical", 1);
    Seconds(0.55f);
    EXPECT_EQ(Selected(), "Field 3") << "up from the first wraps to the last";
    input.ClearAxisOverride("Vertical");

    // Typing W in a field: the stick does not navigate.
    input.PressKey(KeyCode::W);
    input.OverrideAxis("Vertical", -1);
    // Longer than two repeat intervals, so without the block by the held key the selection would
    // have moved.
    Seconds(1.2f);
    EXPECT_EQ(Selected(), "Field 3");
    input.ReleaseKey(KeyCode::W);
    // The pause between moves has long run out while W was held, so the stick acts soon after the
    // release and wraps from Field 3 to Field 0.
    Seconds(0.1f);
    EXPECT_EQ(Selected(), "Field 0");
    input.ClearAxisOverride("Vertical");
}

TEST_F(GamepadMenus, TabWalksTheFieldsAndInactiveOnesAreNeverSelected) {
    kx_AxisUINavigation* nav = Form(kx_AxisUINavigation::SelectableType::Explicit);
    fields[1]->gameObject()->SetActive(false);
    input.TapKey(KeyCode::Tab);
    driver.Step(2);
    EXPECT_EQ(Selected(), "Field 2") << "the inactive field is skipped";
    // Shift reverses the direction of Tab. The walk back from Field 2 skips the inactive Field 1
    // as well and ends on Field 0.
    input.PressKey(KeyCode::LeftShift);
    input.TapKey(KeyCode::Tab);
    driver.Step(2);
    input.ReleaseKey(KeyCode::LeftShift);
    driver.Step();
    EXPECT_EQ(Selected(), "Field 0");

    // Only inactive fields past the current one: the walk selects nothing.
    for (int i = 1; i < 4; ++i) fields[static_cast<std::size_t>(i)]->gameObject()->SetActive(false);
    // With no active field left to move to, the search returns null instead of circling forever or
    // handing back an inactive field.
    EXPECT_EQ(nav->FindNextSelectable(0, 1, true, fields[0], false), nullptr);
    EXPECT_EQ(nav->FindNextSelectable(0, 0, true, fields[0], false), nullptr);
    input.TapKey(KeyCode::Tab);
    driver.Step(2);
    // A search that finds nothing leaves the current selection in place instead of clearing it.
    EXPECT_EQ(Selected(), "Field 0");
    EXPECT_EQ(nav->FindNextSelectable(0, 2, true, fields[0], false), nullptr) << "no sideways moves in Explicit";
    EXPECT_EQ(nav->FindNextSelectable(-1, 1, true, nullptr, false), nullptr);
}

TEST_F(GamepadMenus, SubmitKeysPressTheSelectedFieldAndABlockerPinsIt) {
    kx_AxisUINavigation* nav = Form(kx_AxisUINavigation::SelectableType::Explicit);
    int clicks = 0;
    fields[0]->onClick.AddListener([&] { ++clicks; });
    // The second gamepad button acts as the submit key and goes to whichever field is selected,
    // here Field 0.
    input.TapKey(engine::JoystickButton(1));
    driver.Step(2);
    EXPECT_EQ(clicks, 1);

    engine::GameObject* blockerObject = engine::GameObject::Create("Blocker");
    // Kept inactive until its single field is set, because enabling the blocker is what moves the
    // selection there.
    blockerObject->SetActive(false);
    auto* blocker = blockerObject->AddComponent<Signwell::kx_UINavigationBlocker>();
    blocker->singleSelectable = fields[2];
    blockerObject->SetActive(true);
    EXPECT_EQ(Selected(), "Field 2");
    input.TapKey(KeyCode::Tab);
    input.OverrideAxis("Vertical", -1);
    // One second covers two repeat intervals of the stick, and Tab was tapped too, so both ways of
    // moving are shown to be blocked.
    Seconds(1);
    EXPECT_EQ(Selected(), "Field 2") << "pinned";
    input.ClearAxisOverride("Vertical");
    // Disabling the blocker gives back the field selected before it and clears the shared blocked
    // object, so navigation is free again.
    blockerObject->SetActive(false);
    EXPECT_EQ(Selected(), "Field 0") << "the earlier selection comes back";
    EXPECT_EQ(kx_AxisUINavigation::blockedObject(), nullptr);
    (void)nav;

    // A submit button presses on Return.
    int returns = 0;
    // This button is not in the navigator's list. Return reaches it through its own submit
    // component, without it being selected.
    engine::ui::Button* ok = MakeButton("OK", {600, 0}, &returns);
    ok->gameObject()->AddComponent<Signwell::kx_SubmitButton>();
    input.TapKey(KeyCode::Return);
    driver.Step(2);
    EXPECT_EQ(returns, 1);
}

TEST_F(GamepadMenus, ThePointerModuleClicksWithAAndCountsDoubleClicks) {
    int clicks = 0;
    MakeButton("Play", {0, 0}, &clicks);
    // The gamepad preset has to be active before the check, which creates the pointer and its
    // module on this condition.
    kx_InputData::Instance()->ChangeMapped(1);
    kx_Input::CheckGamePadRequired();
    kx_GamePadPointerModule* module = kx_GamePadPointerModule::Instance();
    kx_GamePadPointer* pointer = kx_GamePadPointer::Instance();
    ASSERT_NE(module, nullptr);
    ASSERT_NE(pointer, nullptr);
    driver.Step(2);
    // The whole default object is switched off, so two input modules do not handle the same press.
    EXPECT_FALSE(eventSystem->activeSelf());
    EXPECT_TRUE(Logged("is off while the gamepad pointer drives the interface"));
    kx_Input::CheckGamePadRequired();
    EXPECT_EQ(engine::FindObjectsOfType<kx_GamePadPointer>().size(), 1u) << "created once";

    // Press and release are sent in separate steps, because the click is counted on the release
    // over the same button.
    const KeyCode a = engine::JoystickButton(0);
    input.PressKey(a);
    driver.Step();
    EXPECT_EQ(clicks, 0) << "a click on release";
    input.ReleaseKey(a);
    driver.Step();
    EXPECT_EQ(clicks, 1);
    input.PressKey(a);
    driver.Step();
    // The pointer data is checked for null before its click count is read on the following line.
    ASSERT_NE(module->pointerData(), nullptr);
    EXPECT_EQ(module->pointerData()->clickCount, 2) << "within 0.5 s";
    input.ReleaseKey(a);
    // A pause of 0.6 seconds exceeds the 0.5-second limit, so the next press starts a new count at
    // 1. It still clicks, which makes three clicks in all.
    Seconds(0.6f);
    input.PressKey(a);
    driver.Step();
    EXPECT_EQ(module->pointerData()->clickCount, 1);
    input.ReleaseKey(a);
    driver.Step();
    EXPECT_EQ(clicks, 3);

    // The right stick moves the pointer off the button: A clicks nothing.
    const engine::Vector3 before = pointer->Position();
    input.OverrideAxis("Mouse X", 100);
    Seconds(0.5f);
    input.ClearAxisOverride("Mouse X");
    driver.Step(2);
    // The button is 200 wide, so a shift of more than 500 from its middle leaves it well behind.
    EXPECT_GT(pointer->Position().x, before.x + 500);
    input.TapKey(a);
    driver.Step(2);
    EXPECT_EQ(clicks, 3);

    // Destroying the module must switch the default event system on again, or the menus would be
    // left without input.
    engine::Destroy(module->gameObject());
    driver.Step();
    EXPECT_TRUE(eventSystem->activeSelf()) << "the default module is back";
}

}  // namespace
