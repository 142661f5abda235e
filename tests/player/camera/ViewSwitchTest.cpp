// The camera view of the local player: the room's option, the binding and
// the view button, the games that offer one view only, aiming in third
// person, transitions that never fight and the camera pulled in by a wall.

#include <gtest/gtest.h>

#include "support/RigFixture.h"
#include "content/controls/ControlsCanvas.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/localization/kx_GameTexts.h"
#include "platform/app/Application.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/ui/Text.h"
#include "player/camera/kx_CameraRayBase.h"
#include "player/input/kx_TouchHelper.h"
#include "player/kx_PlayerSettings.h"
#include "player/thirdperson/zt_CameraViewSwitch.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/guns/kx_GunManager.h"

using namespace Vantor;
using playertest::RigTest;

namespace {
// Builds a player rig in a room with a given view option and checks which view is active and where
// the camera comes to rest. A switch, whether from the button, the key or aiming, changes
// playerViewMode at once, while the camera travels to its new placement over the following steps.
// Mode checks therefore come right after the call, and position checks after Steps(40), which
// outlasts the half-second transition. Placements are compared in the camera's local space, except
// in the wall test, which measures world distance from the eye.
const std::string kFPP(kx_GameTexts::FPP);
const std::string kTPP(kx_GameTexts::TPP);

// Compares each axis on its own, so a failure shows which one is off; the tolerance absorbs what
// is left of a transition.
void ExpectNear(const engine::Vector3& a, const engine::Vector3& b, float tolerance = 0.02f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}
}  // namespace

TEST_F(RigTest, TheRoomsOptionTextDecidesTheView) {
    EXPECT_EQ(kx_CameraViewSettings::CurrentViewMode(), MPlayerViewMode::FirstPerson);  // no room
    kx_RoomNetwork::SetOfflineMode(true);
    engine::net::Network().CreateRoom("views", {});
    Frame();
    struct Case {
        engine::net::NetValue value;
        MPlayerViewMode view;
    };
    // Only the exact first-person text, or a value that is missing or not text, gives first
    // person. The last row shows that the stored text is not the short label "FPP": that string
    // counts as any other text and gives third person.
    const Case cases[] = {
        {engine::net::NetValue(), MPlayerViewMode::FirstPerson},  // no such property
        {engine::net::NetValue(5), MPlayerViewMode::FirstPerson},  // not text
        {engine::net::NetValue(kFPP), MPlayerViewMode::FirstPerson},
        {engine::net::NetValue(kTPP), MPlayerViewMode::ThirdPerson},
        {engine::net::NetValue(std::string("FPP")), MPlayerViewMode::ThirdPerson},  // any other text
    };
    for (const Case& c : cases) {
        engine::net::Network().CurrentRoom()->SetCustomProperties({{"cVm", c.value}});
        Frame();
        EXPECT_EQ(kx_CameraViewSettings::CurrentViewMode(), c.view);
    }
}

TEST_F(RigTest, TheViewButtonSwitchesAndSwitchesBackAndEachSwitchIsStored) {
    content::controls::RegisterTemplates();
    engine::Templates::Instantiate(content::controls::kControlsCanvas);
    Build(ViewRoom(kFPP));
    ASSERT_NE(switcher, nullptr);
    EXPECT_TRUE(switcher->isActiveAndEnabled());
    auto* button = engine::FindObjectOfType<zt_CameraViewSwitch>();
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->label.get(), nullptr);
    // The label names the view a press leads to, not the current one, so it reads "TPP" in first
    // person.
    EXPECT_EQ(button->label->text(), "TPP");
    // Taken before the first switch, to prove later that switching back returns to the same spot.
    const engine::Vector3 eye = Camera()->localPosition();
    const std::string key = engine::Application::productName() + ".2.viewmode";

    button->OnClick();
    EXPECT_EQ(switcher->playerViewMode, MPlayerViewMode::ThirdPerson);
    EXPECT_EQ(button->label->text(), "FPP");
    // The default of -1 tells a value that was never stored from a stored 0, which stands for
    // first person.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(key, -1), 1);
    Steps(40);
    ExpectNear(Camera()->localPosition(), switcher->viewState.GetViewPosition());
    // Third person: the own body shows, the weapon camera is off and its effects move to the player camera.
    EXPECT_TRUE(hub->playerSettings->RemoteObjects->activeSelf());
    EXPECT_FALSE(hub->weaponCamera->enabled());
    auto* effects = hub->playerCamera->GetComponent<engine::PostProcessLayer>();
    ASSERT_NE(effects, nullptr);
    EXPECT_TRUE(effects->enabled());
    EXPECT_FALSE(hub->weaponCamera->GetComponent<engine::PostProcessLayer>()->enabled());
    // The look probe gets the camera's distance as extra range, as it now starts that much further
    // back; first person sets it to 0 again.
    EXPECT_FLOAT_EQ(hub->cameraRay->ExtraRayDistance, switcher->viewState.DistanceFromPlayer);

    button->OnClick();
    EXPECT_EQ(switcher->playerViewMode, MPlayerViewMode::FirstPerson);
    EXPECT_EQ(button->label->text(), "TPP");
    EXPECT_EQ(engine::PlayerPrefs::GetInt(key, -1), 0);
    Steps(40);
    ExpectNear(Camera()->localPosition(), eye);
    EXPECT_FALSE(hub->playerSettings->RemoteObjects->activeSelf());
    EXPECT_TRUE(hub->weaponCamera->enabled());
    EXPECT_FALSE(effects->enabled());
    EXPECT_FLOAT_EQ(hub->cameraRay->ExtraRayDistance, 0);

    // The touch view button switches too (it used to submit the chat).
    ASSERT_NE(engine::FindObjectOfType<kx_TouchHelper>(), nullptr);
    engine::FindObjectOfType<kx_TouchHelper>()->OnViewSwitch();
    EXPECT_EQ(switcher->playerViewMode, MPlayerViewMode::ThirdPerson);
    // A vehicle seat holds the view: neither the button nor the binding switches.
    switcher->CanManualySwitchView = false;
    button->OnClick();
    EXPECT_EQ(switcher->playerViewMode, MPlayerViewMode::ThirdPerson);
}

TEST_F(RigTest, TheBindingSwitchesUnlessTheGameOffersOneViewOnly) {
    // Set before Build, so the rig already starts under this restriction.
    kx_CameraViewSettings::Instance().gamePlayerView = VantorGamePlayerView::ThirdPersonOnly;
    Build(ViewRoom(kTPP));
    ASSERT_TRUE(switcher->isActiveAndEnabled());
    EXPECT_EQ(switcher->playerViewMode, MPlayerViewMode::ThirdPerson);
    input.PressKey(engine::KeyCode::P);
    Steps(1);
    // The key is released for a step so that the next press counts as a new one.
    input.ReleaseKey(engine::KeyCode::P);
    Steps(1);
    EXPECT_EQ(switcher->playerViewMode, MPlayerViewMode::ThirdPerson);
    // Changed on the live rig: the same key now works, so the switcher consults the setting when
    // the key is pressed and not just at start.
    kx_CameraViewSettings::Instance().gamePlayerView = VantorGamePlayerView::ThirdPersonDefault;
    input.PressKey(engine::KeyCode::P);
    Steps(1);
    input.ReleaseKey(engine::KeyCode::P);
    Steps(1);
    EXPECT_EQ(switcher->playerViewMode, MPlayerViewMode::FirstPerson);
}

// The game's setting outranks the room: the room asks for third person, yet the component is
// turned off and the player stays in first person with the own body hidden.
TEST_F(RigTest, AGameOfFirstPersonOnlyDisablesTheSwitcher) {
    kx_CameraViewSettings::Instance().gamePlayerView = VantorGamePlayerView::FirstPersonOnly;
    Build(ViewRoom(kTPP));
    ASSERT_NE(switcher, nullptr);
    EXPECT_FALSE(switcher->enabled());
    EXPECT_EQ(switcher->playerViewMode, MPlayerViewMode::FirstPerson);
    EXPECT_FALSE(hub->playerSettings->RemoteObjects->activeSelf());
}

TEST_F(RigTest, AimingInAThirdPersonRoomShowsFirstPersonAndASniperAimsFromItsPlacement) {
    Build(ViewRoom(kTPP));
    // Copied now, as the reference for the return after aiming.
    const engine::Vector3 standing = switcher->viewState.GetViewPosition();
    ExpectNear(Camera()->localPosition(), standing);
    kx_EventHandler::DispatchLocalAimEvent(true);
    EXPECT_EQ(switcher->playerViewMode, MPlayerViewMode::FirstPerson);
    Steps(40);
    ExpectNear(Camera()->localPosition(), switcher->defaultFPPosition);
    kx_EventHandler::DispatchLocalAimEvent(false);
    EXPECT_EQ(switcher->playerViewMode, MPlayerViewMode::ThirdPerson);
    Steps(40);
    ExpectNear(Camera()->localPosition(), standing);

    // In first person in this room, aiming in goes to the aim placement; a sniper's is fixed.
    kx_GunManager* guns = hub->gunManager.get();
    int sniper = -1;
    // Gun slots may be null, so each is tested before its type is read.
    for (std::size_t i = 0; i < guns->AllGuns.size(); ++i)
        if (guns->AllGuns[i] && guns->AllGuns[i]->WeaponType() == GunType::Sniper) sniper = static_cast<int>(i);
    ASSERT_GE(sniper, 0);
    guns->ChangeToInstant(sniper);
    Steps(5);
    // Puts the player in first person by hand, the case in which aiming goes the other way and the
    // mode becomes ThirdPerson.
    switcher->SetViewMode(MPlayerViewMode::FirstPerson);
    Steps(40);
    kx_EventHandler::DispatchLocalAimEvent(true);
    EXPECT_EQ(switcher->playerViewMode, MPlayerViewMode::ThirdPerson);
    Steps(40);
    // The positive z puts the camera ahead of its parent's origin, unlike the standing placements,
    // which lie behind it.
    ExpectNear(Camera()->localPosition(), {0.1f, 0.1f, 0.5f});
}

TEST_F(RigTest, APlacementFromOutsideStopsTheRunningTransition) {
    Build(ViewRoom(kFPP));
    switcher->SwitchView();  // half a second toward the standing placement
    // Few enough steps that the first transition is still under way when the next one is
    // requested.
    Steps(5);
    kx_TPViewData seat;
    seat.ViewPosition = {1, 2};
    seat.DistanceFromPlayer = 3;
    seat.TransitionDuration = 0.1f;
    switcher->TransitionTo(seat, TPViewOverrideState::OverrideSingle);
    // Two transitions at once would each write the camera position and pull it to different
    // targets, so the old one must be stopped first.
    EXPECT_EQ(switcher->RunningTransitions(), 1);
    Steps(40);
    // ViewPosition gives x and y, and DistanceFromPlayer becomes the negative z: {1, 2} with 3 is
    // {1, 2, -3}.
    ExpectNear(Camera()->localPosition(), {1, 2, -3});
    EXPECT_FLOAT_EQ(hub->cameraRay->ExtraRayDistance, 3);
    // Back to the player's own placement, again alone.
    switcher->TransitionTo(seat, TPViewOverrideState::OverrideSingle);
    // Called while the seat transition has only just begun. The override has left viewState alone,
    // so the standing placement is still there to return to.
    switcher->TransitionToDefault();
    EXPECT_EQ(switcher->RunningTransitions(), 1);
    Steps(40);
    ExpectNear(Camera()->localPosition(), switcher->viewState.GetViewPosition());
}

TEST_F(RigTest, AWallBehindThePlayerPullsTheCameraInUntilTheLineIsFree) {
    Build(ViewRoom(kTPP));
    engine::Transform* parent = Camera()->parent();
    // The first-person eye in world space, the fixed end of the line that must stay free.
    const engine::Vector3 eye = parent->TransformPoint(switcher->defaultFPPosition);
    const float away = switcher->viewState.GetViewPosition().magnitude();
    // away is a length from the parent's origin, while the checks below measure from the eye; this
    // confirms that the two agree before they are used as one.
    ASSERT_NEAR((Camera()->position() - eye).magnitude(), away, 0.05f);
    // The camera must stand further back than the wall at 2.5, or the wall would not come between
    // it and the eye.
    ASSERT_GT(away, 3);
    engine::GameObject* wall = Box("Wall", eye + engine::Vector3{0, 0, -2.5f}, {6, 6, 0.2f});
    int frames = 0;
    // The cap of 16 ends the loop if the camera never moves in, and frames is then 16, which fails
    // the check for at most 15.
    while ((Camera()->position() - eye).magnitude() > 2.5f && frames < 16) {
        Steps(1);
        ++frames;
    }
    EXPECT_LE(frames, 15);
    EXPECT_TRUE(switcher->isCollisioning);
    // In front of the wall, never behind it.
    EXPECT_GT(Camera()->position().z, eye.z - 2.5f);
    engine::Destroy(wall);
    // Leaves time both to notice that the line is free and to travel back to the full distance.
    Steps(16 + 30);
    EXPECT_FALSE(switcher->isCollisioning);
    EXPECT_NEAR((Camera()->position() - eye).magnitude(), away, 0.05f);
}
