// The match controls' optional icons follow the runtime settings at each
// settings change, except while spectating and in the tutorial; the chat
// button opens and closes its options.

#include "support/PlayerTestSupport.h"
#include "content/controls/ControlsCanvas.h"
#include "foundation/config/kx_RuntimeSettingsProfile.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/types/KitEnums.h"
#include "foundation/update/kx_UpdateManager.h"
#include "match/spectator/kx_SpectatorModeBase.h"
#include "platform/app/Display.h"
#include "platform/net/NetworkService.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/StandaloneInputModule.h"
#include "platform/ui/UITestDriver.h"
#include "player/input/kx_MobileButtonLayers.h"

using namespace Vantor;
using Mobile::kx_MobileButtonLayers;

namespace {

// Shows that changing a setting and showing its effect are two separate steps: the icons react
// when the settings change is announced, not when the value is written. The controls canvas is
// created and the local player's spawn is announced first, so the layers are live when a test
// begins. Spectating and the tutorial mode make an announcement pass without effect, but the
// written value remains and a later announcement applies it.
class ButtonLayersSettings : public playertest::ClientTest {
protected:
    // The order counts: the templates are registered before the canvas is created from one, and a
    // step passes before the spawn is announced and again before the layers are fetched.
    ButtonLayersSettings() {
        engine::Screen::SetResolution(1920, 1080, true);
        engine::GameObject::Create("Update Manager")->AddComponent<Internal::kx_UpdateManager>();
        engine::GameObject* es = engine::GameObject::Create("EventSystem");
        es->AddComponent<engine::ui::EventSystem>();
        es->AddComponent<engine::ui::StandaloneInputModule>();
        content::controls::RegisterTemplates();
        engine::Templates::Instantiate(content::controls::kControlsCanvas);
        driver.Step();
        kx_EventHandler::DispatchPlayerLocalSpawnEvent();
        driver.Step();
        layers = kx_MobileButtonLayers::Instance();
    }
    // Only writes the value. A test has to dispatch the settings change itself before an icon can
    // react.
    void Set(const char* name, bool on) {
        kx_Vantor::Settings()->SetSettingOf(name, on, false);
    }
    // Creates an offline room whose mode is carried by a custom property under the key rGm. A
    // failed assertion in this helper ends only the helper, not the test that called it.
    void Room(GameMode mode) {
        kx_RoomNetwork::SetOfflineMode(true);
        engine::net::RoomOptions options;
        options.customRoomProperties = {{"rGm", std::string(GameModeName(mode))}};
        engine::net::Network().CreateRoom("layers", options);
        driver.Step();
        ASSERT_TRUE(engine::net::Network().InRoom());
    }
    engine::ui::UITestDriver driver{engine, 1.0f / 60.0f};
    kx_MobileButtonLayers* layers = nullptr;
};

TEST_F(ButtonLayersSettings, TheOptionalIconsFollowTheSettingsAtEachChange) {
    ASSERT_NE(layers, nullptr);
    Set("Enable Prone", false);
    Set("Enable Weapon Inspection", false);
    Set("Enable Ping", true);
    // The setting is already off at this point, yet the icon still shows, because icons are
    // updated on the announcement alone.
    EXPECT_TRUE(layers->proneIcon->activeSelf()) << "nothing before the change is announced";
    kx_EventHandler::DispatchGameSettingsChange();
    EXPECT_FALSE(layers->proneIcon->activeSelf());
    EXPECT_FALSE(layers->weaponInspectionIcon->activeSelf());
    EXPECT_TRUE(layers->pingIcon->activeSelf());
    // Switching back on proves that the update works in both directions and does not just hide
    // icons.
    Set("Enable Prone", true);
    kx_EventHandler::DispatchGameSettingsChange();
    EXPECT_TRUE(layers->proneIcon->activeSelf());

    // The chat button toggles its options.
    EXPECT_EQ(driver.Find("Global Chat"), nullptr);
    // The same button opens and closes the options. A closed option is not found by the driver at
    // all, hence the comparisons with null.
    ASSERT_TRUE(driver.Tap("Chat"));
    EXPECT_NE(driver.Find("Global Chat"), nullptr);
    ASSERT_TRUE(driver.Tap("Chat"));
    EXPECT_EQ(driver.Find("Global Chat"), nullptr);
}

TEST_F(ButtonLayersSettings, NothingChangesWhileSpectating) {
    auto* spectator = engine::GameObject::Create("Spectator")->AddComponent<kx_SpectatorModeBase>();
    spectator->SetIsActive(true);
    Set("Enable Prone", false);
    kx_EventHandler::DispatchGameSettingsChange();
    EXPECT_TRUE(layers->proneIcon->activeSelf());
    // The setting was written during spectating and is not written again. One more announcement
    // after leaving that mode is enough to apply it.
    spectator->SetIsActive(false);
    kx_EventHandler::DispatchGameSettingsChange();
    EXPECT_FALSE(layers->proneIcon->activeSelf());
}

TEST_F(ButtonLayersSettings, NothingChangesInTheTutorialButInOtherModes) {
    Room(GameMode::Tutorial);
    Set("Enable Prone", false);
    kx_EventHandler::DispatchGameSettingsChange();
    EXPECT_TRUE(layers->proneIcon->activeSelf());
    // The tutorial room is left, and two steps pass, before a room of another mode is created.
    engine::net::Network().LeaveRoom();
    driver.Step(2);
    Room(GameMode::TDM);
    // Prone is still off from the tutorial part, so the mode of the room is the only difference
    // between the two announcements.
    kx_EventHandler::DispatchGameSettingsChange();
    EXPECT_FALSE(layers->proneIcon->activeSelf());
}

}  // namespace
