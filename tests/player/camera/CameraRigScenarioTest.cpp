// The local player's camera rig on the player template: its camera becomes
// the rendering camera half a second after spawning, and world objects
// register with its look probe through the local-player facade.

#include <gtest/gtest.h>

#include "support/PlayerScenario.h"
#include "foundation/config/kx_Vantor.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "player/controller/kx_FirstPersonControllerBase.h"
#include "player/camera/kx_CameraRay.h"

using namespace Vantor;
using playertest::PlayerScenario;

TEST_F(PlayerScenario, TheLocalRigOffersItsCameraAndTakesLookRegistrations) {
    StartMatch({Team::Team1, Team::Team2}, TeamRoom());
    Steps(40);  // past the half second of the camera offer
    for (int i = 0; i < 2; ++i)
        Do(i, [] {
            kx_PlayerReferences* hub = kx_Vantor::LocalPlayerReferences();
            ASSERT_NE(hub, nullptr);
            EXPECT_EQ(kx_GameManager::Instance()->CameraRendered(), hub->playerCamera.get());
            // Only the owner's copy has a live rig.
            int active = 0;
            for (auto* r : engine::FindObjectsOfType<kx_CameraRay>(true)) active += r->isActiveAndEnabled();
            EXPECT_EQ(active, 1);
        });
    std::vector<bool> calls;
    std::uint8_t id = 0;
    Do(0, [&] {
        kx_PlayerReferences* hub = kx_Vantor::LocalPlayerReferences();
        // The player stands where it is (there is no floor).
        hub->firstPersonController.get()->SetEnabled(false);
        engine::Transform* eye = hub->PlayerCameraTransform();
        // A seat right in front of the eye.
        engine::GameObject* seat = engine::GameObject::Create("Seat");
        seat->transform()->SetPosition(eye->position() + eye->forward() * 1.0f);
        seat->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 0.1f});
        DetecableInfo info;
        info.Name = "Seat";
        info.ID = 4;
        info.Callback = [&calls](bool v) { calls.push_back(v); };
        id = kx_Vantor::LocalPlayer::AddCameraRayDetection(info);
    });
    EXPECT_EQ(id, 4);
    Steps(6);
    ASSERT_FALSE(calls.empty());
    EXPECT_TRUE(calls.back());
    Do(0, [&] {
        DetecableInfo info;
        info.Name = "Seat";
        kx_Vantor::LocalPlayer::RemoveCameraDetection(info);
        EXPECT_FALSE(kx_Vantor::LocalPlayerReferences()->cameraRay.get()->IsCurrentlyDetecting());
    });
}
