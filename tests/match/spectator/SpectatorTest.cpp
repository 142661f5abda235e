// The room camera's preview turn and spectator flight, and the spectator mode
// on Depot: entering, and leaving by each of the game data's two ways.

#include "match/camera/kx_RoomCamera.h"
#include "match/flow/kx_GameManager.h"
#include "match/hud/kx_PauseMenuBase.h"
#include "match/hud/kx_UIReferences.h"
#include "match/spectator/kx_SpectatorMode.h"
#include "accounts/lobby/kx_ConfirmationWindow.h"
#include "platform/app/Display.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderService.h"
#include "player/kx_PlayerReferences.h"
#include "platform/core/GameObject.h"
#include "player/input/kx_MobileButtonLayers.h"
#include "player/input/kx_TouchPad.h"
#include "support/MatchScenario.h"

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
    void Play(LeaveSpectatorModeAction leave, bool asSpectator = false) {
        Start(1, [leave](int, kx_GameData& data) {
            data.useCountDownOnStart = false;
            data.lobbyJoinMethod = LobbyJoinMethod::DirectToMap;
            data.onLeaveSpectatorMode = leave;
        });
        // As the waiting room leaves it for the map scene.
        if (asSpectator) Do(0, [] { kx_SpectatorModeBase::EnterAsSpectator = true; });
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

// Which camera the engine sees and hears through, read at one moment on the client.
struct Viewpoint {
    bool current = false, main = false, rendered = false, ears = false;  // the room camera is each of these
    bool playerCurrent = false, playerMain = false, playerEars = false;  // the local player's rig is
    bool managerRendered = false;                                        // the game manager's render camera is the room camera
};

Viewpoint Look() {
    Viewpoint v;
    engine::Camera* room = kx_RoomCameraBase::Instance()->GetCamera();
    engine::Camera* current = engine::Camera::current();
    engine::AudioListener* ears = engine::AudioListener::active();
    v.current = current == room;
    v.main = engine::Camera::main() == room;
    v.rendered = room->lastRenderedFrame() == engine::Time::frameCount() &&
                 engine::RenderService::Get().screenColor() == room->backgroundColor;
    v.ears = ears && ears->gameObject() == room->gameObject();
    if (kx_GameManager* manager = kx_GameManager::Instance()) {
        v.managerRendered = manager->CameraRendered() == room;
        if (engine::GameObject* player = manager->LocalPlayer.get()) {
            const auto* hub = player->GetComponent<kx_PlayerReferences>();
            v.playerCurrent = current && (current == hub->playerCamera.get() || current == hub->weaponCamera.get());
            v.playerMain = engine::Camera::main() == hub->playerCamera.get();
            v.playerEars = ears && ears->gameObject() == hub->playerCamera->gameObject();
        }
    }
    return v;
}

TEST_F(SpectatorTest, TheRoomCameraIsTheViewWhileItIsOnAndThePlayersAfterASpawn) {
    ASSERT_NO_FATAL_FAILURE(Play(LeaveSpectatorModeAction::AllowSelectTeam, true));
    // Entered as spectator: no player; the room camera is current, main, drawn and listening.
    ASSERT_TRUE(Get<bool>(0, [] { return Mode().isActive(); }));
    Viewpoint v = Get<Viewpoint>(0, Look);
    EXPECT_TRUE(v.current && v.main && v.rendered && v.ears && v.managerRendered);
    EXPECT_FALSE(v.playerCurrent);

    // A spawn hands the view to the player's rig in the same frame, before anything renders again.
    v = Get<Viewpoint>(0, [] {
        Mode().SetActiveSpectatorMode(false);
        kx_GameManager::Instance()->SpawnPlayer(Team::Team1);
        return Look();
    });
    EXPECT_TRUE(v.playerCurrent && v.playerMain && v.playerEars);
    EXPECT_FALSE(v.current || v.main || v.ears || v.managerRendered);
    Steps(3);
    v = Get<Viewpoint>(0, Look);
    EXPECT_TRUE(v.playerCurrent && v.playerMain && v.playerEars);
    EXPECT_FALSE(v.rendered);

    // The player goes with the camera asked back: the room camera takes over at once.
    v = Get<Viewpoint>(0, [] {
        kx_GameManager::Instance()->DestroyPlayer(true);
        return Look();
    });
    EXPECT_TRUE(v.current && v.main && v.ears && v.managerRendered);
    Steps(2);
    EXPECT_TRUE(Get<Viewpoint>(0, Look).rendered);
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
