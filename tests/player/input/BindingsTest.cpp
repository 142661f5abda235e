// Action bindings: presets and their stored lists, look-ups by name, key and
// axis edges, and the gated facade over them.

#include <fstream>

#include "support/PlayerTestSupport.h"
#include "platform/assets/AssetService.h"
#include "platform/data/Json.h"
#include "player/input/kx_GameInput.h"
#include "player/input/kx_Input.h"
#include "player/input/kx_InputData.h"

using namespace Vantor;
using namespace Vantor::InputManager;
using engine::KeyCode;

namespace {

// Each test works on the real kx_InputData asset through these two helpers: it edits or swaps the
// working list, feeds simulated input, lets a frame run, then asks ButtonData, kx_Input or
// kx_GameInput what they report. PlayerPrefs holds the saved lists, so a test that writes there
// controls what the next Initialize loads.
class Bindings : public playertest::ClientTest {
protected:
    // The null check is an EXPECT because ASSERT cannot be used in a function that returns a
    // value. A test that expects no asset must call kx_InputData::Instance() itself.
    kx_InputData& Data() {
        kx_InputData* d = kx_InputData::Instance();
        EXPECT_NE(d, nullptr);
        return *d;
    }
    // Returns a pointer into the live working list, so writing through it rebinds the action at
    // once without saving. Look the entry up again after Initialize, ChangeMapped or a revert,
    // since those rebuild the list. An unknown name gives null.
    ButtonData* Find(const std::string& name) {
        if (!Data().mappedInstance) Data().Initialize();
        for (auto& b : Data().mappedInstance->ButtonMap())
            if (b.KeyName == name) return &b;
        return nullptr;
    }
};

TEST_F(Bindings, TheSuppliedPresetsHoldEveryActionTheGameAsks) {
    const char* names[] = {"Fire", "Aim", "Reload", "Run", "Stealth", "Crouch", "Prone", "Jump", "LeanLeft",
                           "LeanRight", "Interact", "Inspection", "FireType", "Weapon1", "Weapon2", "Weapon3",
                           "Weapon4", "NextWeapon", "PreviousWeapon", "FastKnife", "QuickNade", "AdrenalineShot",
                           "ThrowItem", "Scoreboard", "GeneralChat", "TeamChat", "SwitchView", "Forward",
                           "Backward", "Left", "Right", "KillStreak 1", "KillStreak 2", "KillStreak 3",
                           "RadioCommand"};
    // An ASSERT, because the loop below indexes entries 0 to 3 and must not run on a shorter list.
    ASSERT_EQ(Data().mappedOptions.size(), 4u);
    for (int preset = 0; preset < 4; ++preset) {
        // A preset's position equals its input type's number, so the same index can serve for
        // both.
        EXPECT_EQ(static_cast<int>(Data().mappedOptions[preset].inputType), preset);
        Data().ChangeMapped(preset);
        for (const char* name : names) EXPECT_TRUE(Data().IsCached(name)) << name << " in preset " << preset;
    }
    // Checked once after the loop, so it covers the look-ups made under all four presets.
    EXPECT_FALSE(Logged("has not been mapped"));
    Data().ChangeMapped(0);
    EXPECT_EQ(kx_Input::GetButtonName("Jump"), "Space");
    EXPECT_EQ(kx_Input::GetButtonName("Fire"), "Mouse0");
}

TEST_F(Bindings, SavedListsArePerPresetAndAnUnknownNameIsReported) {
    kx_InputData& d = Data();
    EXPECT_EQ(d.MappedBindingKey(), "vantor.input.bindings.0");
    Find("Jump")->PrimaryKey = KeyCode::J;
    // Until this call the rebinding lives only in the working list; nothing has reached
    // PlayerPrefs.
    d.SaveMappedInstance();
    const std::string stored = engine::PlayerPrefs::GetString("vantor.input.bindings.0");
    // rfind with position 0 is a starts-with test. It pins the field order and shows that keys are
    // stored as numbers: 323 is the Mouse0 that Fire has in this preset.
    EXPECT_EQ(stored.rfind(R"({"ButtonMap":[{"KeyName":"Fire","Description":"Fire","PrimaryKey":323,)", 0), 0u) << stored;
    EXPECT_EQ(stored.find("downState"), std::string::npos);
    EXPECT_EQ(stored.find('\n'), std::string::npos);
    // Looks for a quote, colon and space together, so a space inside a description would not trip
    // it.
    EXPECT_EQ(stored.find("\": "), std::string::npos) << "compact";

    // Reloading from PlayerPrefs discards the edited list, so finding J afterwards proves that the
    // save was read back.
    d.Initialize();
    EXPECT_EQ(Find("Jump")->PrimaryKey, KeyCode::J);
    d.ChangeMapped(1);
    EXPECT_EQ(d.MappedBindingKey(), "vantor.input.bindings.1");
    // Preset 1 has its own key in PlayerPrefs, so the J saved for preset 0 must not show up here.
    EXPECT_EQ(Find("Jump")->PrimaryKey, engine::JoystickButton(0));
    d.ChangeMapped(0);
    EXPECT_EQ(kx_Input::GetButtonName("Jump"), "J");

    EXPECT_EQ(kx_Input::GetButtonName("Teleport"), "None");
    EXPECT_FALSE(kx_Input::isButtonDown("Teleport"));
    // Two reports, because GetButtonName and isButtonDown each log the unknown name once.
    EXPECT_EQ(CountLogged("Key <color=yellow>Teleport</color> has not been mapped in the InputManager."), 2);

    // Without a preset the bare key, and the keyboard type.
    d.Mapped.reset();
    EXPECT_EQ(d.MappedBindingKey(), "vantor.input.bindings");
    EXPECT_EQ(d.inputType(), InputType::Keyboard);
}

TEST_F(Bindings, AStoredListThatCannotBeReadOrLacksActionsFallsBackToThePreset) {
    struct Case {
        const char* what;
        std::string stored;
        KeyCode jump;   // what "Jump" reads afterwards
        // Only text that cannot be parsed into a list is reported; a readable list that lacks
        // actions is completed silently.
        bool warned;
    };
    const Case cases[] = {
        {"not JSON", "{{{ garbage", KeyCode::Space, true},
        {"the wrong shape", R"({"ButtonMap":5})", KeyCode::Space, true},
        {"an old list with one action only", R"({"ButtonMap":[{"KeyName":"Fire","PrimaryKey":324}]})",
         KeyCode::Space, false},
        {"a list whose Jump was rebound",
         R"({"ButtonMap":[{"KeyName":"Jump","Description":"Jump","PrimaryKey":106}]})", KeyCode::J, false},
    };
    for (const auto& c : cases) {
        // Drops the lines captured for the previous case; otherwise an earlier warning would make
        // the unwarned cases fail.
        lines.clear();
        engine::PlayerPrefs::SetString("vantor.input.bindings.0", c.stored);
        // Called explicitly because Find initializes only when there is no working list, and from
        // the second case on there is one.
        Data().Initialize();
        ASSERT_NE(Find("Jump"), nullptr) << c.what;
        EXPECT_EQ(Find("Jump")->PrimaryKey, c.jump) << c.what;
        // No stored text here contains Crouch, so it can only have come from the preset.
        EXPECT_NE(Find("Crouch"), nullptr) << c.what;
        EXPECT_EQ(Logged("cannot be read") && Logged("vantor.input.bindings.0"), c.warned) << c.what;
        EXPECT_EQ(engine::PlayerPrefs::GetString("vantor.input.bindings.0"), c.stored) << "the entry stays";
    }
    // The stored entry wins for what it holds: Fire came from the old list.
    engine::PlayerPrefs::SetString("vantor.input.bindings.0", cases[2].stored);
    Data().Initialize();
    // The stored 324 reads as Mouse1, where the preset has Mouse0.
    EXPECT_EQ(Find("Fire")->PrimaryKey, KeyCode::Mouse1);
    // Records are not merged field by field: the stored one has no Description, so it ends up
    // empty instead of taking the preset's "Fire".
    EXPECT_EQ(Find("Fire")->Description, "") << "the whole stored record is used";
}

TEST_F(Bindings, KeysAndAxesReportOneDownAndOneUpPerHold) {
    Data().ChangeMapped(1);  // Xbox: Fire on "RT", Weapon2 on the d-pad right
    // Both pointers stay usable for the whole test because nothing below rebuilds the list.
    ButtonData* fire = Find("Fire");
    ButtonData* jump = Find("Jump");
    // Gives Fire a second axis, so that either trigger can start and end a hold.
    fire->AlternativeIsAxis = true;
    fire->AlternativeAxis = "LT";

    struct FrameInput {
        float rt, lt;
        bool jump;
    };
    // rt, lt, jump key → fire down/held/up, jump down/up
    const FrameInput frames[] = {{0, 0, false}, {1, 0, true}, {1, 0, true},   {1, 0, false},
                                 {0, 0, false}, {0, 1, false}, {0, 1, false}, {0.99f, 0, false},
                                 {0, 0, false}};
    // Fire goes down in frame 1 with RT at 1, stays held through frame 3 and comes up in frame 4.
    // LT repeats this from frame 5. In frame 7 LT is back at 0 and RT is only 0.99, which does not
    // count as held, so that frame reports the up.
    const int expectDown[] = {0, 1, 0, 0, 0, 1, 0, 0, 0};
    const int expectHeld[] = {0, 1, 1, 1, 0, 1, 1, 0, 0};
    const int expectUp[] = {0, 0, 0, 0, 1, 0, 0, 1, 0};
    const int jumpDown[] = {0, 1, 0, 0, 0, 0, 0, 0, 0};
    const int jumpUp[] = {0, 0, 0, 1, 0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        input.SetJoystickAxis(engine::GamepadAxis::RightTrigger, frames[i].rt);
        input.SetJoystickAxis(engine::GamepadAxis::LeftTrigger, frames[i].lt);
        // Sends a key event only when the wanted state differs from the previous frame's; the i >
        // 0 test keeps frame 0 from reading before the array. Jump is therefore pressed in frame 1
        // and released in frame 3.
        if (frames[i].jump != (i > 0 && frames[i - 1].jump)) {
            if (frames[i].jump) input.PressKey(engine::JoystickButton(0));
            else input.ReleaseKey(engine::JoystickButton(0));
        }
        Frame();
        // All three queries run in the same frame, so asking for one edge must not use up the
        // answer of another.
        EXPECT_EQ(fire->isButtonDown(), expectDown[i] == 1) << "frame " << i;
        EXPECT_EQ(fire->isButton(), expectHeld[i] == 1) << "frame " << i;
        EXPECT_EQ(fire->isButtonUp(), expectUp[i] == 1) << "frame " << i;
        EXPECT_EQ(jump->isButtonDown(), jumpDown[i] == 1) << "frame " << i;
        EXPECT_EQ(jump->isButtonUp(), jumpUp[i] == 1) << "frame " << i;
    }
}

TEST_F(Bindings, TheFacadeCombinesDirectionsAndClosesWhileChatting) {
    kx_GameData::Instance();
    struct Case {
        std::vector<KeyCode> held;
        float vertical, horizontal;
    };
    // Opposite keys do not cancel out: W alone gives 1, S alone gives -1, and both together give
    // 0.5.
    const Case cases[] = {
        {{}, 0, 0},
        {{KeyCode::W}, 1, 0},
        {{KeyCode::S}, -1, 0},
        {{KeyCode::W, KeyCode::S}, 0.5f, 0},
        {{KeyCode::A, KeyCode::D}, 0, 0.5f},
        {{KeyCode::LeftArrow}, 0, -1},
    };
    for (const auto& c : cases) {
        // Releasing and running a frame first keeps the keys of one case out of the next.
        input.ReleaseAll();
        Frame();
        for (KeyCode k : c.held) input.PressKey(k);
        Frame();
        EXPECT_EQ(kx_GameInput::Vertical(), c.vertical);
        EXPECT_EQ(kx_GameInput::Horizontal(), c.horizontal);
    }

    // The chat closes every gated query; Escape still pauses.
    input.ReleaseAll();
    Frame();
    input.PressKey(KeyCode::W);
    input.PressKey(KeyCode::Space);
    input.PressKey(KeyCode::Escape);
    input.MoveMouseBy({30, 0});
    Frame();
    // No frame runs between here and the end of the chat checks, so the input is identical and
    // only this flag can change the answers.
    kx_GameData::Instance()->isChating = true;
    EXPECT_FALSE(kx_GameInput::Jump(GameInputType::Down));
    EXPECT_FALSE(kx_GameInput::Jump(GameInputType::Hold));
    EXPECT_EQ(kx_GameInput::Vertical(), 0);
    EXPECT_EQ(kx_GameInput::MouseX(), 0);
    EXPECT_TRUE(kx_GameInput::Pause(GameInputType::Down));
    EXPECT_TRUE(kx_Input::isButton("Jump")) << "the ungated layer still answers";
    kx_GameData::Instance()->isChating = false;
    EXPECT_TRUE(kx_GameInput::Jump(GameInputType::Hold));
    EXPECT_EQ(kx_GameInput::Vertical(), 1);
    // The mouse movement still belongs to the current frame, so it can be read again as soon as
    // the chat closes.
    EXPECT_NE(kx_GameInput::MouseX(), 0);

    // A gamepad preset reads the engine axes whatever the direction keys say.
    kx_InputData::Instance()->ChangeMapped(1);
    EXPECT_TRUE(kx_Input::isGamePad());
    // W is still held from above and would give 1 on the keyboard preset; reading -0.5 shows that
    // the stick alone decides.
    input.SetJoystickAxis(engine::GamepadAxis::LeftStickY, -0.5f);
    Frame();
    EXPECT_FLOAT_EQ(kx_GameInput::Vertical(), -0.5f);
}

TEST_F(Bindings, WeaponSlotAsksTheNumberedBinding) {
    ButtonData* slot3 = Find("Weapon3");
    ASSERT_NE(slot3, nullptr);
    // Changing the working entry is enough for the slot query to follow; nothing is saved or
    // reloaded.
    slot3->PrimaryKey = KeyCode::K;
    input.PressKey(KeyCode::K);
    Frame();
    EXPECT_TRUE(kx_GameInput::WeaponSlot(3, GameInputType::Down));
    EXPECT_FALSE(kx_GameInput::WeaponSlot(2, GameInputType::Down));
}

TEST_F(Bindings, AnActionReadsItsNewBindingOnceTheListIsRebuilt) {
    kx_GameData::Instance();
    // The actions remember their entries; each way of rebuilding the working list must be seen.
    struct Case {
        const char* how;
        // A plain function pointer, so the lambdas in the table cannot capture and get the data as
        // an argument.
        void (*rebuild)(kx_InputData&);
    };
    const Case cases[] = {
        {"another preset and back", [](kx_InputData& d) { d.ChangeMapped(1); d.ChangeMapped(0); }},
        {"the stored bindings reloaded", [](kx_InputData&) { kx_Input::Initialize(); }},
        {"the working list reverted", [](kx_InputData& d) { d.RevertMappedInstance(); }},
    };
    for (const Case& c : cases) {
        input.ReleaseAll();
        Frame();
        input.PressKey(KeyCode::Space);
        Frame();
        // This query also makes the action remember its entry. Without it the rebuild would have
        // nothing stale to expose.
        ASSERT_TRUE(kx_GameInput::Jump(GameInputType::Hold)) << c.how;
        c.rebuild(Data());
        // Must come after the rebuild, so that the new list's entry is the one changed.
        Find("Jump")->PrimaryKey = KeyCode::J;
        Frame();
        // Space is still physically down, so an action that kept its old entry would answer true
        // here.
        EXPECT_FALSE(kx_GameInput::Jump(GameInputType::Hold)) << c.how << ": Space is no longer Jump";
        input.PressKey(KeyCode::J);
        Frame();
        EXPECT_TRUE(kx_GameInput::Jump(GameInputType::Hold)) << c.how;
        // The next case starts by expecting Space to jump, before its own rebuild has run.
        Find("Jump")->PrimaryKey = KeyCode::Space;
    }
}

TEST_F(Bindings, AMissingAssetLeavesEveryQueryFalse) {
    // Points the asset service at a directory without the InputManager asset, ahead of any look-up
    // in this test.
    engine.GetService<engine::AssetService>().SetDataDirectory(dir.string());
    EXPECT_EQ(kx_InputData::Instance(), nullptr);
    EXPECT_FALSE(kx_Input::isButton("Jump"));
    EXPECT_EQ(kx_Input::GetButtonName("Jump"), "None");
    EXPECT_TRUE(Logged("\"InputManager\" is missing"));
}

}  // namespace

TEST_F(Bindings, EachNumberKeyAnswersOnlyItsOwnWeaponSlot) {
    kx_GameData::Instance();
    const KeyCode keys[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4};
    for (int pressed = 1; pressed <= 4; ++pressed) {
        input.ReleaseAll();
        Frame();
        input.PressKey(keys[pressed - 1]);
        Frame();
        for (int slot = 1; slot <= 4; ++slot) {
            // With key 2 pressed, only slot 2 may answer true and slots 1, 3 and 4 must answer
            // false; the loops check all sixteen pairs this way.
            EXPECT_EQ(kx_GameInput::WeaponSlot(slot, GameInputType::Down), slot == pressed)
                << "slot " << slot << " with key " << pressed;
            EXPECT_EQ(kx_GameInput::WeaponSlot(slot, GameInputType::Hold), slot == pressed)
                << "slot " << slot << " held with key " << pressed;
        }
    }
    // Slots without a binding answer nothing and are reported, below and above the usual ones.
    for (int slot : {0, 5, 12, -1}) EXPECT_FALSE(kx_GameInput::WeaponSlot(slot, GameInputType::Hold)) << slot;
    EXPECT_TRUE(Logged("Weapon12")) << "a slot past the named ones is looked up under its own name";
    EXPECT_TRUE(Logged("Weapon5"));
}
