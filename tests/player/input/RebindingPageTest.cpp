// The controls page as a player uses it: tap a slot, press an input, answer
// the conflict question, apply or revert, switch the device.

#include "support/PlayerTestSupport.h"
#include "accounts/lobby/kx_ConfirmationWindow.h"
#include "content/settings/ControlsPage.h"
#include "foundation/update/kx_UpdateManager.h"
#include "match/room/kx_RoomMenu.h"
#include "platform/app/Display.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/StandaloneInputModule.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITestDriver.h"
#include "player/input/kx_GamePadPointer.h"
#include "player/input/kx_GamePadPointerModule.h"
#include "player/input/kx_InputData.h"
#include "player/input/kx_InputUI.h"

using namespace Vantor;
using namespace Vantor::InputManager;
using engine::KeyCode;

namespace {

// Works the controls page with clicks, keys and axis readings, and compares three places: the text
// shown in a slot, the working list in memory and the list stored in PlayerPrefs. Edit() makes a
// slot wait, the next input is picked up while the driver steps, and an input already in use can
// open a question instead of being bound. An accepted edit changes the working list at once, while
// the stored list waits for Apply. Leaving the page or reverting reads the stored list back, so
// unapplied edits are lost.
class RebindingPage : public playertest::ClientTest {
protected:
    RebindingPage() {
        engine::Screen::SetResolution(1920, 1080, true);
        engine::GameObject::Create("Update Manager")->AddComponent<Internal::kx_UpdateManager>();
        eventSystem = engine::GameObject::Create("EventSystem");
        eventSystem->AddComponent<engine::ui::EventSystem>();
        eventSystem->AddComponent<engine::ui::StandaloneInputModule>();
        menu = engine::GameObject::Create("Room Menu")->AddComponent<kx_RoomMenu>();
        engine::GameObject* canvas = engine::ui::CreateUIObject("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<engine::ui::GraphicRaycaster>();
        content::settings::RegisterInputTemplates();
        window = engine::ui::CreateUIObject("Controls", canvas);
        // false builds the desktop form; the last test passes true for the phone one, which hides
        // its bindings.
        content::settings::BuildControlsPage(window, false);
        driver.Step(3);
        page = driver.Get<kx_InputUI>("Bindings");
    }
    std::string Slot(const std::string& action, bool primary = true) const {
        return driver.ReadText(action + " Binding/" + (primary ? "Primary" : "Alternative"));
    }
    bool Edit(const std::string& action, bool primary = true) {
        return driver.Click(action + " Binding/" + (primary ? "Primary" : "Alternative"));
    }
    // Returns a reference into the live list, so tests can seed bindings through it as well as
    // read them. The list is looked up on each call, so a reload or a device switch in between is
    // followed; an unknown name throws, which fails the test.
    ButtonData& Working(const std::string& action) {
        for (ButtonData& b : kx_InputData::Instance()->mappedInstance->ButtonMap())
            if (b.KeyName == action) return b;
        throw std::runtime_error("no action " + action);
    }
    void Press(KeyCode key) {
        input.TapKey(key);
        driver.Step(2);
    }
    engine::GameObject* Question() const { return driver.Find("Confirmation"); }

    engine::ui::UITestDriver driver{engine, 1.0f / 60.0f};
    engine::GameObject* eventSystem = nullptr;
    engine::GameObject* window = nullptr;
    kx_RoomMenu* menu = nullptr;
    kx_InputUI* page = nullptr;
};

TEST_F(RebindingPage, RowsShowTheBindingsAndEscapeOrBackBindNothing) {
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Slot("Fire"), "Left Mouse");
    EXPECT_EQ(Slot("Aim"), "Right Mouse");
    EXPECT_EQ(Slot("Run"), "Left Shift");
    EXPECT_EQ(Slot("Reload"), "R");
    EXPECT_EQ(Slot("Reload", false), "None");
    EXPECT_EQ(driver.Find("Apply Bindings"), nullptr);

    // Both the keyboard's and the gamepad's way out end the wait without binding: they must not be
    // taken as the new key for Reload.
    for (KeyCode cancel : {KeyCode::Escape, engine::JoystickButton(6)}) {
        ASSERT_TRUE(Edit("Reload"));
        EXPECT_EQ(Slot("Reload"), "");
        EXPECT_NE(driver.Find("Reload Binding/Primary/Waiting"), nullptr);
        EXPECT_TRUE(page->isFetchingKey());
        EXPECT_EQ(menu->CurrentControlFocus, kx_RoomMenu::ControlFocus::InputBinding);
        driver.Get<kx_InputBindingUI>("Jump Binding")->OnEdit(true);  // a mouse click would be detected
        EXPECT_EQ(Slot("Jump"), "Space") << "one slot waits at a time";
        EXPECT_EQ(driver.Find("Jump Binding/Primary/Waiting"), nullptr);
        Press(cancel);
        EXPECT_FALSE(page->isFetchingKey());
        EXPECT_EQ(menu->CurrentControlFocus, kx_RoomMenu::ControlFocus::None);
        EXPECT_EQ(Slot("Reload"), "R");
        EXPECT_EQ(Working("Reload").PrimaryKey, KeyCode::R);
        EXPECT_EQ(driver.Find("Reload Binding/Primary/Waiting"), nullptr);
    }
    EXPECT_EQ(driver.Find("Apply Bindings"), nullptr) << "nothing changed";
}

TEST_F(RebindingPage, AUsedKeyAsksAndYesTakesItFromTheOtherAction) {
    // The question shows the action's Description, not its KeyName, so the expected text is built
    // from the working list.
    const std::string runDescription = Working("Run").Description;
    // No: nothing changes.
    ASSERT_TRUE(Edit("Reload"));
    Press(KeyCode::LeftShift);
    ASSERT_NE(Question(), nullptr);
    EXPECT_EQ(driver.Get<engine::ui::Text>("Confirmation/Message")->text(),
              "The key <b>Left Shift</b> is already used for <b>" + runDescription +
                  "</b>, you want to change it anyway?");
    EXPECT_FALSE(page->isFetchingKey()) << "the question ends the wait";
    ASSERT_TRUE(driver.Click("No"));
    EXPECT_EQ(Question(), nullptr);
    EXPECT_EQ(Slot("Reload"), "R");
    EXPECT_EQ(Slot("Run"), "Left Shift");
    EXPECT_EQ(Working("Reload").PrimaryKey, KeyCode::R);

    // Yes: the other action's slot is emptied; the edit is in force before it is applied.
    ASSERT_TRUE(Edit("Reload"));
    // The first question ended the wait, so Edit() had to be called again for this key to count.
    Press(KeyCode::LeftShift);
    ASSERT_TRUE(driver.Click("Yes"));
    EXPECT_EQ(Slot("Reload"), "Left Shift");
    EXPECT_EQ(Slot("Run"), "None");
    EXPECT_EQ(Working("Run").PrimaryKey, KeyCode::None);
    EXPECT_EQ(Working("Reload").PrimaryKey, KeyCode::LeftShift);
    EXPECT_NE(driver.Find("Apply Bindings"), nullptr);

    ASSERT_TRUE(driver.Click("Apply Bindings"));
    EXPECT_EQ(driver.Find("Apply Bindings"), nullptr);
    const std::string stored = engine::PlayerPrefs::GetString("vantor.input.bindings.0");
    EXPECT_NE(stored.find("\"KeyName\":\"Reload\",\"Description\""), std::string::npos) << stored;
    // Reads the stored list back, so the two checks after it prove what Apply wrote and not what
    // was still in memory.
    kx_InputData::Instance()->Initialize();
    EXPECT_EQ(Working("Reload").PrimaryKey, KeyCode::LeftShift);
    EXPECT_EQ(Working("Run").PrimaryKey, KeyCode::None);
}

TEST_F(RebindingPage, TriggersAndTheDpadBindTheirAxes) {
    // One reading is negative: DPV at -1 must still be stored with AxisValue 1, like the others.
    const std::pair<const char*, float> axes[] = {{"RT", 1}, {"LT", 1}, {"DPV", -1}, {"DPH", 1}};
    for (auto [axis, reading] : axes) {
        ASSERT_TRUE(Edit("Interact"));
        input.OverrideAxis(axis, reading);
        driver.Step();
        // The axis is held for one frame only; left on, it would be detected again by the next
        // pass's Edit().
        input.ClearAxisOverride(axis);
        driver.Step();
        EXPECT_EQ(Slot("Interact"), axis);
        EXPECT_TRUE(Working("Interact").PrimaryIsAxis);
        EXPECT_EQ(Working("Interact").PrimaryAxis, axis);
        // Binding an axis empties the slot's key, and the K press after the loop shows the
        // reverse, so a slot holds one or the other.
        EXPECT_EQ(Working("Interact").PrimaryKey, KeyCode::None);
        EXPECT_EQ(Working("Interact").AxisValue, 1) << "the reading's sign is not stored";
        EXPECT_TRUE(Logged(std::string("detected: ") + axis));
    }
    // A key again clears the axis.
    ASSERT_TRUE(Edit("Interact"));
    Press(KeyCode::K);
    EXPECT_EQ(Slot("Interact"), "K");
    EXPECT_FALSE(Working("Interact").PrimaryIsAxis);
    EXPECT_EQ(Working("Interact").PrimaryAxis, "");
}

TEST_F(RebindingPage, AnAxisInAPrimarySlotAsksButOneInAnAlternativeSlotDoesNot) {
    // Seeded straight into the working list to set up both cases: LT sits in an alternative slot
    // of Jump, RT in the primary slot of Fire.
    Working("Jump").AlternativeIsAxis = true;
    Working("Jump").AlternativeAxis = "LT";
    Working("Fire").PrimaryIsAxis = true;
    Working("Fire").PrimaryAxis = "RT";
    ASSERT_TRUE(Edit("Reload"));
    input.OverrideAxis("LT", 1);
    driver.Step();
    input.ClearAxisOverride("LT");
    driver.Step();
    EXPECT_EQ(Question(), nullptr);
    EXPECT_EQ(Slot("Reload"), "LT");
    EXPECT_EQ(Working("Jump").AlternativeAxis, "LT") << "the alternative axis slot is not compared";

    ASSERT_TRUE(Edit("Aim"));
    input.OverrideAxis("RT", 1);
    driver.Step();
    input.ClearAxisOverride("RT");
    driver.Step();
    ASSERT_NE(Question(), nullptr);
    ASSERT_TRUE(driver.Click("Yes"));
    EXPECT_EQ(Slot("Aim"), "RT");
    EXPECT_EQ(Working("Fire").PrimaryAxis, "");
}

TEST_F(RebindingPage, AKeyAndAnAxisInOneFrameGiveOneDetection) {
    // A free key and a trigger: the key wins, the trigger is not read.
    ASSERT_TRUE(Edit("Reload"));
    input.PressKey(KeyCode::K);
    // Both inputs are set before the same Step(), so they are down in one frame and the order in
    // which the page looks decides.
    input.OverrideAxis("RT", 1);
    driver.Step();
    input.ReleaseKey(KeyCode::K);
    input.ClearAxisOverride("RT");
    driver.Step();
    EXPECT_EQ(Slot("Reload"), "K");
    // The slot text alone could hide an RT that was detected and then overwritten by K; the log
    // could not.
    EXPECT_EQ(CountLogged("detected: RT"), 0);

    // A used key and a trigger: the open question keeps the key.
    ASSERT_TRUE(Edit("Reload"));
    input.PressKey(KeyCode::LeftShift);
    // Here the key is not bound yet but waits for an answer. If the trigger were still read, it
    // could replace the key the question is about, and Yes would then bind RT.
    input.OverrideAxis("RT", 1);
    driver.Step();
    input.ReleaseKey(KeyCode::LeftShift);
    input.ClearAxisOverride("RT");
    driver.Step();
    ASSERT_NE(Question(), nullptr);
    ASSERT_TRUE(driver.Click("Yes"));
    EXPECT_EQ(Slot("Reload"), "Left Shift");
    EXPECT_EQ(Working("Reload").PrimaryAxis, "");
    EXPECT_EQ(Slot("Run"), "None");
}

TEST_F(RebindingPage, LeavingThePageWithUnappliedEditsReloadsTheStoredList) {
    ASSERT_TRUE(Edit("Reload"));
    Press(KeyCode::K);
    EXPECT_EQ(Working("Reload").PrimaryKey, KeyCode::K);
    window->SetActive(false);
    // Checked without a step: deactivating the page restores the list within the SetActive call.
    EXPECT_EQ(Working("Reload").PrimaryKey, KeyCode::R);
    // Nothing was ever stored, so the list that comes back is the preset with R for Reload.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("vantor.input.bindings.0"));
    window->SetActive(true);
    driver.Step(2);
    EXPECT_EQ(Slot("Reload"), "R");
    EXPECT_EQ(driver.Find("Apply Bindings"), nullptr);

    // Revert does the same on request.
    ASSERT_TRUE(Edit("Reload"));
    Press(KeyCode::K);
    ASSERT_TRUE(driver.Click("Revert Bindings"));
    EXPECT_EQ(Slot("Reload"), "R");
}

TEST_F(RebindingPage, TheDeviceSelectorSwitchesThePresetAndThePointer) {
    EXPECT_EQ(driver.ReadText("Input Device/Value"), "KEYBOARD");
    ASSERT_TRUE(driver.Click("Input Device/Next"));
    EXPECT_EQ(kx_InputData::Instance()->inputType(), InputType::Xbox);
    EXPECT_EQ(Slot("Fire"), "RT");
    EXPECT_EQ(Slot("Jump"), "Joystick Button0");
    ASSERT_NE(kx_GamePadPointerModule::Instance(), nullptr);
    ASSERT_NE(kx_GamePadPointer::Instance(), nullptr);
    // The hand-over to the pointer module is given two frames; the module and the pointer exist
    // right after the click.
    driver.Step(2);
    EXPECT_FALSE(eventSystem->activeSelf()) << "the pointer module replaces the default one";

    // Index 0 is the keyboard. Leaving the gamepad must undo the hand-over: with its pointer
    // module gone, an inactive event system would leave nothing to handle clicks.
    page->ChangeInputDevice(0);
    driver.Step(2);
    EXPECT_EQ(kx_GamePadPointerModule::Instance(), nullptr);
    EXPECT_EQ(kx_GamePadPointer::Instance(), nullptr);
    EXPECT_TRUE(eventSystem->activeSelf()) << "destroying the module brings the default one back";
    EXPECT_EQ(Slot("Fire"), "Left Mouse");
}

TEST_F(RebindingPage, OnPhonesThePageHidesItself) {
    engine::GameObject* phone = engine::ui::CreateUIObject("Phone Controls");
    content::settings::BuildControlsPage(phone, true);
    // Taken by position under the phone page, because the fixture's own page already has an object
    // called Bindings that a lookup by name could return.
    engine::GameObject* bindings = phone->transform()->GetChild(0)->gameObject();
    EXPECT_FALSE(bindings->activeSelf());
}

}  // namespace
