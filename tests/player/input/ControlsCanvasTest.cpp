// The match's controls canvas as a player uses it: hidden until the local
// player spawns, then each button reaches the hub and the stick moves.

#include "support/PlayerTestSupport.h"
#include "content/controls/ControlsCanvas.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/update/kx_UpdateManager.h"
#include "platform/app/Display.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/StandaloneInputModule.h"
#include "platform/ui/UITestDriver.h"
#include "player/input/KorvaneJoystick.h"
#include "player/input/kx_MobileButtonLayers.h"
#include "player/input/kx_TouchHelper.h"

using namespace Vantor;
using Mobile::FPSMobileButton;

namespace {

// Taps and drags on the real controls canvas and checks what arrives at the touch hub and the
// movement stick. The canvas exists from the start but takes no taps until the local player's
// spawn is announced, so each test dispatches that event and steps once before touching anything.
// Taps arrive as button codes, while fire and the stick are states that last as long as the finger
// is down.
class ControlsCanvas : public playertest::ClientTest {
protected:
    // The hub is fetched only after the canvas has been created and one step has passed.
    ControlsCanvas() {
        engine::Screen::SetResolution(1920, 1080, true);
        engine::GameObject::Create("Update Manager")->AddComponent<Internal::kx_UpdateManager>();
        engine::GameObject* es = engine::GameObject::Create("EventSystem");
        es->AddComponent<engine::ui::EventSystem>();
        es->AddComponent<engine::ui::StandaloneInputModule>();
        content::controls::RegisterTemplates();
        engine::Templates::Instantiate(content::controls::kControlsCanvas);
        driver.Step();
        hub = kx_TouchHelper::Instance();
    }
    engine::ui::UITestDriver driver{engine, 1.0f / 60.0f};
    kx_TouchHelper* hub = nullptr;
};

TEST_F(ControlsCanvas, ButtonsReachTheHubOnceTheLocalPlayerSpawned) {
    ASSERT_NE(hub, nullptr);
    std::vector<FPSMobileButton> codes;
    // The handler is registered before the first tap, so a code sent by the hidden canvas would be
    // recorded and fail the check that follows.
    kx_TouchHelper::onMobileButton.Add(hub, [&](FPSMobileButton b) { codes.push_back(b); });
    driver.Tap("Jump");
    EXPECT_TRUE(codes.empty()) << "the canvas is hidden before the spawn";

    kx_EventHandler::DispatchPlayerLocalSpawnEvent();
    driver.Step();
    // The order of the names matters, because the codes received are compared with a list in the
    // same order.
    for (const char* name : {"Jump", "Crouch", "Prone", "Reload", "Aim", "Kit", "Pause"}) EXPECT_TRUE(driver.Tap(name)) << name;
    EXPECT_EQ(codes, (std::vector<FPSMobileButton>{FPSMobileButton::Jump, FPSMobileButton::Crouch,
                                                   FPSMobileButton::Prone, FPSMobileButton::Reload,
                                                   FPSMobileButton::Aim, FPSMobileButton::Kit,
                                                   FPSMobileButton::Pause}));
    // One tap on Aim leaves aiming on after the finger is lifted, unlike fire, which ends with the
    // touch.
    EXPECT_TRUE(hub->isAim);
    EXPECT_TRUE(hub->ActiveIgnoreTouches.empty()) << "every tapped finger was let go";

    // Fire is held, not tapped.
    engine::GameObject* fire = driver.Find("Fire");
    ASSERT_NE(fire, nullptr);
    // The position is taken once so that the finger can go down and up as two separate events,
    // with a step between them to observe the held state.
    const engine::Vector2 at = driver.ScreenCenter(fire);
    input.BeginTouch(20, at);
    driver.Step();
    EXPECT_TRUE(hub->FireDown);
    input.EndTouch(20);
    driver.Step();
    EXPECT_FALSE(hub->FireDown);

    // The chat button opens its options.
    EXPECT_FALSE(driver.Find("Global Chat"));
    driver.Tap("Chat");
    EXPECT_TRUE(driver.Find("Global Chat"));
}

TEST_F(ControlsCanvas, TheStickFollowsAFingerOnTheLeftOfTheScreen) {
    kx_EventHandler::DispatchPlayerLocalSpawnEvent();
    driver.Step();
    auto* stick = driver.Get<KorvaneJoystick>("Movement Area");
    ASSERT_NE(stick, nullptr);
    // The finger lands at the left and then moves 200 pixels straight up, which is enough for full
    // vertical deflection and none sideways.
    input.BeginTouch(3, {300, 300});
    driver.Step();
    input.MoveTouch(3, {300, 500});
    driver.Step(2);
    EXPECT_NEAR(stick->Vertical(), 1, 1e-4f);
    EXPECT_NEAR(stick->Horizontal(), 0, 1e-4f);
    // While the stick owns the finger, its id is listed in the hub as a touch to ignore.
    EXPECT_EQ(hub->ActiveIgnoreTouches, std::vector<int>{3});
    input.EndTouch(3);
    driver.Step();
    // Lifting the finger puts the stick back to exactly zero, so the player does not keep walking.
    EXPECT_EQ(stick->Vertical(), 0);
}

}  // namespace
