/*
 * Builds a complete offline player on a floor, on top of the client with private preferences. A
 * test calls Build once, optionally with room properties, and then advances time with Steps; the
 * hub, camera switcher and camera are usable only after Build has succeeded. Frames and physics
 * share one step length, so a number of steps translates directly into simulated time.
 */
#pragma once
// One local player from the player template in an offline room with the
// given properties, standing on a floor, with the game manager that knows it.

#include <string>

#include "support/PlayerTestSupport.h"
#include "content/player/PlayerTemplates.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/update/kx_UpdateManager.h"
#include "match/flow/kx_GameManager.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkService.h"
#include "platform/physics/BoxCollider.h"
#include "player/kx_PlayerReferences.h"
#include "player/thirdperson/kx_CameraViewSettings.h"
#include "player/thirdperson/kx_PlayerCameraSwitcher.h"

namespace playertest {

class RigTest : public ClientTest {
protected:
    // The view settings are dropped on both sides of the test, as the base class does with the
    // game data, so one test's camera settings do not leak into another.
    RigTest() { Vantor::kx_CameraViewSettings::Unload(); }
    ~RigTest() override { Vantor::kx_CameraViewSettings::Unload(); }

    void Build(const engine::net::NetHashtable& room = {}) {
        engine.time().fixedDeltaTime = kDt;
        Vantor::kx_RoomNetwork::SetOfflineMode(true);
        engine::net::RoomOptions options;
        options.customRoomProperties = room;
        engine::net::Network().CreateRoom("rig", options);
        engine::GameObject::Create("Update Manager")->AddComponent<Vantor::Internal::kx_UpdateManager>();
        gameManager = engine::GameObject::Create("GameManager")->AddComponent<Vantor::kx_GameManager>();
        // The player is spawned here, not by the offline room's own spawn.
        gameManager->CancelInvoke("SpawnPlayerWithCurrentTeam");
        content::player::RegisterTemplates();
        // Centred at -0.5 and 1 high, the floor has its top at y = 0; the player is spawned 0.1
        // above it.
        Box("Floor", {0, -0.5f, 0}, {200, 1, 200});
        Frame(kDt);
        // A failed ASSERT leaves Build but not the calling test, and hub then stays null, so a
        // caller should check for fatal failures before using the rig.
        ASSERT_TRUE(gameManager->InstancePlayer(content::player::kPlayerTeam1, {0, 0.1f, 0},
                                                engine::Quaternion::identity(), Vantor::Team::Team1));
        hub = Vantor::kx_Vantor::LocalPlayerReferences();
        ASSERT_NE(hub, nullptr);
        switcher = hub->GetComponent<Vantor::kx_PlayerCameraSwitcher>();
        // Twenty steps of 0.02 s give the player 0.4 s to drop onto the floor before the test
        // begins.
        Steps(20);
    }
    engine::GameObject* Box(const std::string& name, const engine::Vector3& centre, const engine::Vector3& size) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(centre);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return go;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Frame(kDt);
    }
    engine::Transform* Camera() const { return hub->PlayerCameraTransform(); }
    static engine::net::NetHashtable ViewRoom(const std::string& text) {
        return engine::net::NetHashtable{{"cVm", engine::net::NetValue(text)}};
    }

    static constexpr float kDt = 0.02f;
    Vantor::kx_GameManager* gameManager = nullptr;
    Vantor::kx_PlayerReferences* hub = nullptr;
    Vantor::kx_PlayerCameraSwitcher* switcher = nullptr;
};

}  // namespace playertest
