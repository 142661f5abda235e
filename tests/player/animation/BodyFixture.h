/*
 * Builds an offline room, a floor and one team 1 player, then caches pointers into that player for
 * the tests. A derived fixture hooks in at two points: BeforePlayer, while no player exists yet,
 * and its own SetUp, which calls this one first and then uses the cached pointers. Tests write
 * state into those components and advance frames with Steps, so whatever an update computes shows
 * only after a step.
 */
#pragma once
// One player made from the player template offline, on a floor, with its
// third-person body shown and the network component switched off, so that a
// test sets the body's state directly (as the sync would) and steps frames.

#include "support/PlayerTestSupport.h"
#include "content/player/PlayerTemplates.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/update/kx_UpdateManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkService.h"
#include "platform/physics/BoxCollider.h"
#include "player/animation/kx_PlayerAnimations.h"
#include "player/animation/kx_PlayerIK.h"
#include "player/animation/kx_PlayerRagdoll.h"
#include "player/kx_PlayerReferences.h"
#include "player/kx_PlayerSettings.h"
#include "player/sync/kx_PlayerNetwork.h"

namespace playertest {

class BodyTest : public ClientTest {
protected:
    // Serves both as the frame length and as the fixed physics step, so frame counts read as
    // seconds: 12 steps are 0.2 s.
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        engine.time().fixedDeltaTime = kDt;
        Vantor::kx_RoomNetwork::SetOfflineMode(true);
        engine::net::Network().CreateRoom("body", {});
        engine::GameObject::Create("Update Manager")->AddComponent<Vantor::Internal::kx_UpdateManager>();
        content::player::RegisterTemplates();
        floor = engine::GameObject::Create("Floor");
        // The box is 1 high and centred at -0.5, so its top lies at y = 0, the height the player
        // is made at.
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({100, 1, 100});
        Frame();
        BeforePlayer();
        root = engine::net::Network().Instantiate(content::player::kPlayerTeam1, {0, 0, 0},
                                                   engine::Quaternion::identity());
        ASSERT_NE(root, nullptr);
        hub = root->GetComponent<Vantor::kx_PlayerReferences>();
        Steps(2);
        root->GetComponent<Vantor::kx_PlayerNetwork>()->SetEnabled(false);
        root->GetComponent<Vantor::kx_PlayerSettings>()->RemoteObjects.get()->SetActive(true);
        // The casts yield null when the template carries another class; the asserts below then end
        // this setup.
        body = dynamic_cast<Vantor::kx_PlayerAnimations*>(hub->playerAnimations.get());
        ik = dynamic_cast<Vantor::kx_PlayerIK*>(hub->playerIK());
        ASSERT_NE(body, nullptr);
        ASSERT_NE(ik, nullptr);
        animator = hub->PlayerAnimator();
        ASSERT_NE(animator, nullptr);
        Steps(2);
    }

    // Runs before the player is made (asset overrides).
    virtual void BeforePlayer() {}

    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kDt);
    }

    engine::GameObject* floor = nullptr;
    engine::GameObject* root = nullptr;
    Vantor::kx_PlayerReferences* hub = nullptr;
    Vantor::kx_PlayerAnimations* body = nullptr;
    Vantor::kx_PlayerIK* ik = nullptr;
    engine::Animator* animator = nullptr;
};

}  // namespace playertest
