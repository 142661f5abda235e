// The grenade's flight preview with real physics (free flight, a wall, the
// throw hiding the line) and the scope glint of another player's sniper in an
// offline room of each kind of mode (distance, zoom, aiming, team mates).

#include "support/WeaponsWorld.h"

#include "match/flow/kx_GameManager.h"
#include "platform/net/NetworkService.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Renderer.h"
#include "player/kx_PlayerSettings.h"
#include "weapons/fx/kx_ProjectileProjection.h"
#include "weapons/fx/kx_SniperGlint.h"

using namespace Vantor;
using weaponstest::Box;
using weaponstest::WeaponsWorld;

namespace {

// These tests run the grenade's projected path and the sniper's glint inside a ticking engine and
// read back what was drawn. The preview cases call Simulate directly, or hold the grenade and let
// frames do the work. The glint cases build their own small world: Open makes the room and the
// local player, Sniper adds the aiming player, and Aim sets the state that the glint reacts to.
// That order matters, because Aim writes through a pointer that Sniper fills. Frames must run
// after a change before the glint is read.
constexpr int kGrenade = 3;

class PreviewTest : public WeaponsWorld {
protected:
    // The first test asks for the preview without holding the grenade, so the search passes true
    // to include inactive objects.
    kx_ProjectileProjection* Preview() {
        return gm->AllGuns[kGrenade]->GetComponentInChildren<kx_ProjectileProjection>(true);
    }
};

}  // namespace

TEST_F(PreviewTest, AFreeThrowDrawsEveryStepAndAWallAtStepTenDrawsThirteen) {
    kx_ProjectileProjection* preview = Preview();
    ASSERT_NE(preview, nullptr);
    engine::LineRenderer* line = preview->lineRenderer.get();
    ASSERT_NE(line, nullptr);
    const float h = engine::Time::fixedDeltaTime();
    const engine::Vector3 start{0, 20, 0};
    const engine::Vector3 v{0, 0, 10};  // 10 * h along z per step

    preview->Simulate(start, v);
    // Nothing is hit, so the line gets one point for each step and the contact marker stays
    // hidden.
    EXPECT_EQ(line->positionCount(), 50);
    EXPECT_FALSE(preview->collisionIndicator->gameObject()->activeSelf());

    // The wall's face half a step past step 10.
    const float face = 10.5f * 10 * h;
    // The box is 1 deep and centred half a unit behind the face, so its near side lies exactly at
    // the face. With h = 0.02, for example, step 10 is at z 2.0, step 11 would be at 2.2, and the
    // face stands at 2.1.
    Box("Wall", {0, 20, face + 0.5f}, {10, 40, 1});
    preview->Simulate(start, v);
    // Points 0 to 9 are free flight, 10 is the contact, and 11 and 12 follow the bounce. This has
    // to be an ASSERT because the reads below index up to 12.
    ASSERT_EQ(line->positionCount(), 13);
    EXPECT_NEAR(line->GetPosition(9).z, 9 * 10 * h, 1e-3f);
    EXPECT_NEAR(line->GetPosition(10).z, face, 1e-3f) << "the contact point";
    EXPECT_LT(line->GetPosition(12).z, line->GetPosition(10).z) << "bounced back";
    engine::Transform* marker = preview->collisionIndicator.get();
    EXPECT_TRUE(marker->gameObject()->activeSelf());
    // The marker sits 0.01 in front of the wall, on the thrower's side.
    EXPECT_NEAR(marker->position().z, face - 0.01f, 1e-3f);
    // A dot product of 1 means the marker faces straight out of the wall, along its normal.
    EXPECT_NEAR(engine::Vector3::Dot(marker->forward(), {0, 0, -1}), 1, 1e-3f);

    // With zero steps Simulate leaves the line as it was, so the 13 points of the previous call
    // are still there.
    preview->numSteps = 0;
    preview->Simulate(start, v);
    EXPECT_EQ(line->positionCount(), 13) << "no steps: nothing drawn anew";
}

TEST_F(PreviewTest, TheHeldGrenadeDrawsItsLaunchAndAThrowHidesTheLineForAWhile) {
    kx_Gun* grenade = Hold(kGrenade);
    kx_ProjectileProjection* preview = Preview();
    engine::LineRenderer* line = preview->lineRenderer.get();
    Frames(2);
    EXPECT_EQ(line->positionCount(), preview->numSteps) << "open ground ahead, the floor far below the path's end";
    const engine::Vector3 launch = preview->LaunchVelocity();
    // Speed pushes along the camera's view, while the drop factor lifts along the up axis of the
    // grenade's parent, not the camera's. Both parts are divided by the mass, so twice the mass
    // halves the launch velocity.
    const engine::Vector3 expected =
        (camera->transform()->forward() * (grenade->BulletSpeed() * 22) +
         grenade->transform()->parent()->up() * (grenade->bulletDropFactor * 33)) / preview->mass;
    EXPECT_LT((launch - expected).magnitude(), 1e-3f);
    EXPECT_LT((line->GetPosition(0) - grenade->muzzlePoint->position()).magnitude(), 1e-4f);

    // The trigger is down for a single frame. The line must stay hidden after isFiring is cleared,
    // which is what wasFired remembers.
    grenade->isFiring = true;
    Frames(1);
    grenade->isFiring = false;
    EXPECT_FALSE(line->enabled());
    EXPECT_TRUE(preview->wasFired);
    // The two waits bracket the hiding time: still hidden after 1.7 s, back by about 1.9 s.
    Seconds(1.7f);
    EXPECT_FALSE(line->enabled());
    Seconds(0.2f);
    EXPECT_TRUE(line->enabled());
    EXPECT_FALSE(preview->wasFired);
}

namespace {

// One client in an offline room of a mode: the local player (a box on the
// local root layer, its camera, team 1) and a sniper copy with its glint.
class GlintTest : public ::testing::Test {
protected:
    // An ASSERT in a helper returns from the helper alone. Callers wrap this in
    // ASSERT_NO_FATAL_FAILURE, or a failed room would let the test run on with null pointers.
    void Open(const char* mode) {
        auto& net = engine::net::Network();
        net.SetOfflineMode(true);
        engine::net::RoomOptions options;
        options.customRoomProperties.Set("rGm", engine::net::NetValue(mode));
        ASSERT_TRUE(net.CreateRoom("offline", options));
        Frames(3);
        ASSERT_TRUE(net.InRoom());
        engine::GameObject::Create("Update Manager")->AddComponent<Internal::kx_UpdateManager>();
        const auto* tags = kx_GameData::TagsAndLayerSettings();
        local = engine::GameObject::Create("Local Player");
        local->SetLayer(tags->GetLocalPlayerLayerIndex());
        // The box spans y -0.9 to 0.9 around the root. The sniper's HeadTarget is at y 0.6 and
        // looks along -z, so its line of aim meets this box.
        local->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 1.8f, 0.6f});
        localHub = local->AddComponent<kx_PlayerReferences>();
        localSettings = local->AddComponent<kx_PlayerSettings>();
        localSettings->PlayerTeam = Team::Team1;
        localHub->playerSettings = localSettings;
        auto* eye = engine::GameObject::Create("Camera");
        eye->transform()->SetParent(local->transform(), false);
        eye->transform()->SetLocalPosition({0, 0.6f, 0});
        camera = eye->AddComponent<engine::Camera>();
        // 60 is the view angle at which the expected sizes are plain distance over 10; the zoom
        // cases halve it.
        camera->fieldOfView = 60;
        localHub->playerCamera = camera;
        engine::GameObject::Create("Game Manager")->AddComponent<kx_GameManager>()->LocalPlayerReferences = localHub;
        // Pushes the new collider's placement into physics without waiting for a tick.
        engine::Physics::SyncTransforms();
    }
    // The sniper `distance` ahead of the local player, facing it.
    void Sniper(float distance, Team team) {
        auto* root = engine::GameObject::Create("Sniper");
        // Kept inactive until the end of the method, so that no component starts before its
        // references are set.
        root->SetActive(false);
        root->transform()->SetPosition({0, 0, distance});
        root->transform()->SetRotation(engine::Quaternion::LookRotation({0, 0, -1}));
        auto* hub = root->AddComponent<kx_PlayerReferences>();
        auto* settings = root->AddComponent<kx_PlayerSettings>();
        settings->PlayerTeam = team;
        hub->playerSettings = settings;
        sync = root->AddComponent<kx_PlayerNetwork>();
        hub->playerNetwork = sync;
        auto* head = engine::GameObject::Create("HeadTarget");
        head->transform()->SetParent(root->transform(), false);
        head->transform()->SetLocalPosition({0, 0.6f, 0});
        sync->HeadTarget = head->transform();
        auto* scope = engine::GameObject::Create("Scope");
        scope->transform()->SetParent(root->transform(), false);
        scope->transform()->SetLocalPosition({0, 0.6f, 0});
        // The half scale makes the glint's local and world sizes differ, so a test can tell which
        // of the two is being controlled.
        scope->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
        auto* glintObject = engine::GameObject::Create("Glint");
        glintObject->transform()->SetParent(scope->transform(), false);
        auto* mesh = engine::GameObject::Create("Glint Mesh");
        mesh->transform()->SetParent(glintObject->transform(), false);
        glint = glintObject->AddComponent<kx_SniperGlint>();
        glint->glintMesh = mesh->AddComponent<engine::MeshRenderer>();
        root->SetActive(true);
    }
    void Aim(PlayerFPState state) { sync->FPState = state; }
    // World size, with the scope's scale included.
    float Size() const { return glint->transform()->lossyScale().x; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) client.Tick(1.0f / 60.0f);
    }

    engine::Engine client{engine::EngineOptions{1, "", false}};
    engine::GameObject* local = nullptr;
    kx_PlayerReferences* localHub = nullptr;
    kx_PlayerSettings* localSettings = nullptr;
    engine::Camera* camera = nullptr;
    // This and glint point to the sniper made last; a second call to Sniper replaces both, but the
    // earlier object stays in the scene.
    kx_PlayerNetwork* sync = nullptr;
    kx_SniperGlint* glint = nullptr;
};

}  // namespace

TEST_F(GlintTest, InFreeForAllAnAimingSniperGlintsSizedByDistanceAndZoom) {
    ASSERT_NO_FATAL_FAILURE(Open("FFA"));
    Sniper(30, Team::Team1);  // the same team means nothing in a one-team mode
    Aim(PlayerFPState::Idle);
    Frames(2);
    EXPECT_FALSE(glint->isGlintActive()) << "not aiming";
    Aim(PlayerFPState::Aiming);
    Frames(2);
    ASSERT_TRUE(glint->isGlintActive());
    EXPECT_NEAR(Size(), 3, 0.05f) << "30 away over a base of 10";
    // A world size of 3 under a parent scale of 0.5 needs a local scale of 3 / 0.5 = 6.
    EXPECT_NEAR(glint->localScale.x, 6, 0.1f) << "in the scope's half scale";
    EXPECT_NEAR(engine::Vector3::Dot(glint->transform()->forward(), {0, 0, -1}), 1, 0.02f) << "faces the camera";

    camera->fieldOfView = 30;  // zoomed in: half as large
    Frames(2);
    // 30 / 10 * (30 / 60) = 1.5.
    EXPECT_NEAR(Size(), 1.5f, 0.05f);
    // Firing while aimed counts as aiming, so the glint must not blink off with the shot.
    Aim(PlayerFPState::FireAiming);
    Frames(1);
    EXPECT_TRUE(glint->isGlintActive());

    // Aiming past the local player: no glint.
    sync->HeadTarget->SetRotation(engine::Quaternion::LookRotation({1, 0, 0}));
    Frames(2);
    EXPECT_FALSE(glint->isGlintActive());
}

TEST_F(GlintTest, FarGlintsStopAtTheLargestSizeAndNearOnesNeverShow) {
    ASSERT_NO_FATAL_FAILURE(Open("FFA"));
    Sniper(80, Team::Team2);
    Aim(PlayerFPState::Aiming);
    Frames(2);
    ASSERT_TRUE(glint->isGlintActive());
    EXPECT_NEAR(Size(), 5, 0.05f) << "8 clamped to the largest size";
    camera->fieldOfView = 30;
    Frames(2);
    // The limit applies after the zoom: 80 / 10 * 0.5 = 4, which is under 5. Clamping first would
    // give 5 * 0.5 = 2.5.
    EXPECT_NEAR(Size(), 4, 0.05f);

    // Moving the root carries the scope and glint along, while the state stays Aiming, so distance
    // alone turns the glint off.
    glint->transform()->root()->SetPosition({0, 0, 4});
    Frames(2);
    EXPECT_FALSE(glint->isGlintActive()) << "4 away, within the least distance";
}

TEST_F(GlintTest, InATeamModeTeamMatesNeverGlintAndEnemiesDo) {
    ASSERT_NO_FATAL_FAILURE(Open("TDM"));
    Sniper(30, Team::Team1);
    Aim(PlayerFPState::Aiming);
    Frames(2);
    EXPECT_TRUE(glint->IsTeamMate());
    EXPECT_FALSE(glint->isGlintActive());

    // A second sniper at the same spot, differing in team alone. The checks below read the new
    // one's glint.
    Sniper(30, Team::Team2);
    Aim(PlayerFPState::Aiming);
    Frames(2);
    EXPECT_FALSE(glint->IsTeamMate());
    EXPECT_TRUE(glint->isGlintActive());
}
