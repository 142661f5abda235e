// The room camera's preview turn and spectator flight, and the spectator mode
// on Depot: entering, and leaving by each of the game data's two ways.

#include "match/camera/kx_RoomCamera.h"
#include "match/hud/kx_PauseMenuBase.h"
#include "match/hud/kx_UIReferences.h"
#include "match/spectator/kx_SpectatorMode.h"
#include "accounts/lobby/kx_ConfirmationWindow.h"
#include "platform/app/Display.h"
#include "platform/core/GameObject.h"
#include "player/input/kx_MobileButtonLayers.h"
#include "player/input/kx_TouchPad.h"
#include "../MatchScenario.h"

using namespace Vantor;
using engine::net::NetHashtable;
using engine::net::NetValue;

namespace {

struct CameraScene {
    engine::Engine client{engine::EngineOptions{1, "", false}};
    kx_TouchPad* pad = engine::GameObject::Create("Look Pad")->AddComponent<kx_TouchPad>();
    kx_RoomCamera* camera = engine::GameObject::Create("Room Camera")->AddComponent<kx_RoomCamera>();
    void Frames(int n) {
        for (int f = 0; f < n; ++f) client.Tick(1.0f / 60.0f);
    }
};

TEST(RoomCamera, FreeFlightPitchStopsAtNinetyAndYawIsUnbounded) {
    CameraScene scene;
    scene.camera->SetCameraMode(kx_RoomCameraBase::CameraMode::Spectator);
    // 1000 x 90 x (1/60)^2 = 25 degrees a frame.
    scene.pad->Horizontal = 1000;
    scene.pad->Vertical = 1000;
    scene.Frames(20);
    EXPECT_FLOAT_EQ(scene.camera->rotationY, 90);
    EXPECT_NEAR(scene.camera->rotationX, 500, 1);
    scene.pad->Horizontal = 0;
    scene.pad->Vertical = -1000;
    scene.Frames(20);
    EXPECT_FLOAT_EQ(scene.camera->rotationY, -90);
    EXPECT_NEAR(std::fabs(scene.camera->transform()->forward().y), 1, 1e-3);
    // The preview turn stays off while spectating; a reset returns to the preview at the start pose.
    scene.camera->ResetCamera();
    EXPECT_EQ(scene.camera->GetCameraMode(), kx_RoomCameraBase::CameraMode::MapPreview);
    EXPECT_NEAR(engine::Quaternion::Angle(scene.camera->transform()->rotation(), engine::Quaternion::identity()), 0, 1e-3);
}

TEST(RoomCamera, PreviewTurnsAboutItsAxisAndStandsStillWithoutOne) {
    struct Case {
        int direction;
        float degrees;
    };
    for (const Case& c : {Case{kx_RoomCamera::None, 0}, Case{kx_RoomCamera::X, 4}, Case{kx_RoomCamera::Z, 4}}) {
        SCOPED_TRACE(c.direction);
        CameraScene scene;
        scene.camera->rotationDirection = c.direction;
        scene.Frames(60);
        EXPECT_NEAR(engine::Quaternion::Angle(scene.camera->transform()->rotation(), engine::Quaternion::identity()),
                    c.degrees, 0.1f);
    }
}

class SpectatorTest : public matchtest::MatchScenario {
protected:
    void Play(LeaveSpectatorModeAction leave) {
        Start(1, [leave](int, kx_GameData& data) {
            data.useCountDownOnStart = false;
            data.lobbyJoinMethod = LobbyJoinMethod::DirectToMap;
            data.onLeaveSpectatorMode = leave;
        });
        ASSERT_NO_FATAL_FAILURE(Host({{"rTr", NetValue(static_cast<std::int32_t>(600))},
                                      {"rGm", NetValue("TDM")},
                                      {"rGpr", NetValue(static_cast<std::int32_t>(RoundStyle::OneMacht))}}));
        Seconds(1);
    }
    static kx_SpectatorMode& Mode() { return *dynamic_cast<kx_SpectatorMode*>(kx_SpectatorModeBase::Instance()); }
    static kx_RoomCameraBase& Camera() { return *kx_RoomCameraBase::Instance(); }
    static kx_UIReferences& Hud() { return *kx_UIReferences::Instance(); }
    void Spectate(bool on) {
        Do(0, [on] { Mode().SetActiveSpectatorMode(on); });
        Steps(3);
    }
    bool OverlayShown() {
        return Get<bool>(0, [] { return Mode().content->activeSelf(); });
    }
    bool CursorLocked() {
        return Get<bool>(0, [] { return !engine::Cursor::visible(); });
    }
};

TEST_F(SpectatorTest, EnteringFliesTheRoomCameraWithTheOverlay) {
    ASSERT_NO_FATAL_FAILURE(Play(LeaveSpectatorModeAction::AllowSelectTeam));
    auto hidden = std::make_shared<engine::Ref<engine::GameObject>>();
    Do(0, [hidden] {
        *hidden = engine::GameObject::Create("Weapon Buttons");
        Mobile::kx_MobileButtonLayers::Instance()->spectatorGroup.push_back(*hidden);
    });
    EXPECT_FALSE(OverlayShown());
    Spectate(true);
    EXPECT_TRUE(Get<bool>(0, [] { return Mode().isActive(); }));
    EXPECT_TRUE(OverlayShown());
    EXPECT_TRUE(Get<bool>(0, [] {
        return Camera().GetCameraMode() == kx_RoomCameraBase::CameraMode::Spectator && Camera().gameObject()->activeSelf();
    }));
    EXPECT_FALSE(Get<bool>(0, [] { return kx_PauseMenuBase::IsMenuOpen(); }));
    EXPECT_FALSE(Get<bool>(0, [hidden] { return (*hidden)->activeSelf(); }));
    EXPECT_TRUE(CursorLocked());

    // Leaving to choose a side: the camera is back on its preview and the menu opens.
    Spectate(false);
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(Get<bool>(0, [] { return Camera().GetCameraMode() == kx_RoomCameraBase::CameraMode::MapPreview; }));
    EXPECT_TRUE(Get<bool>(0, [] { return kx_PauseMenuBase::IsMenuOpen(); }));
}

TEST_F(SpectatorTest, ReturnToLobbyAsksAndCancellingKeepsTheMatch) {
    ASSERT_NO_FATAL_FAILURE(Play(LeaveSpectatorModeAction::ReturnToLobby));
    Spectate(true);
    // A spectator who can only leave has no side to choose.
    EXPECT_FALSE(Get<bool>(0, [] { return Mode().CanSelectTeam(); }));
    Spectate(false);
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(CursorLocked());
    ASSERT_TRUE(Get<bool>(0, [] { return Hud().leaveRoomConfirmation->gameObject()->activeSelf(); }));
    Do(0, [] { Hud().leaveRoomConfirmation->Cancel(); });
    Steps(3);
    EXPECT_TRUE(InRoom(0));
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(CursorLocked());
    EXPECT_EQ(Get<std::string>(0, [] { return engine::SceneManager::GetActiveScene().name(); }), "Depot");

    // Accepting leaves the match.
    Spectate(true);
    Spectate(false);
    Do(0, [] { Hud().leaveRoomConfirmation->Accept(); });
    ASSERT_TRUE(harness->StepUntil([&] { return !InRoom(0); }));
}

}  // namespace
