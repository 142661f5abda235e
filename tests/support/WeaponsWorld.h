#pragma once
// One client with real physics and a local player rig for the weapon tests:
// a floor, the weapon pools, the room menu and touch controls, and a player
// root (tag "Player", the local player's layer) with its hub, a camera at eye
// height and every catalogue gun under the camera's weapon holder.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "content/weapons/WeaponContent.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/update/kx_UpdateManager.h"
#include "match/room/kx_RoomMenu.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "player/controller/kx_FirstPersonControllerBase.h"
#include "player/input/kx_TouchHelper.h"
#include "player/health/DamageData.h"
#include "player/health/IVantorDamageable.h"
#include "player/kx_PlayerReferences.h"
#include "player/sync/kx_PlayerNetwork.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/guns/kx_GunManager.h"
#include "weapons/guns/kx_WeaponAnimationBase.h"
#include "weapons/loadouts/kx_ClassManager.h"
#include "weapons/projectiles/kx_Bullet.h"

namespace weaponstest {

// A movement controller whose state and speed the test sets (the rig does not walk).
class StateController : public Vantor::kx_FirstPersonControllerBase {
public:
    // The velocity vector stays zero while the magnitude comes from the field below, so a test can
    // make the gun see a running player without moving the rig. The setters ignore their argument
    // for the same reason: nothing but the test changes this state.
    engine::Vector3 Velocity() const override { return {}; }
    void SetVelocity(const engine::Vector3&) override {}
    float VelocityMagnitude() const override { return velocity; }
    void SetVelocityMagnitude(float) override {}
    bool isControlable() const override { return true; }
    void SetIsControlable(bool) override {}
    bool isGrounded() const override { return grounded; }
    void DoJump() override {}
    void DoSlide() override {}
    void DoDrop() override {}
    void DoGliding() override {}
    void PlatformJump(float) override {}
    void UpdateMouseLook() override {}
    void PlayFootStepSound() override { ++footsteps; }
    Vantor::PlayerController::MouseLook* GetMouseLook() override { return look; }
    Vantor::kx_Footstep* GetFootStep() override { return nullptr; }
    float GetSpeedOnState(Vantor::PlayerState, bool) override { return runSpeed; }
    float GetCurrentSpeed() override { return velocity; }
    Vantor::PlayerRunToAimBehave GetRunToAimBehave() override { return runToAim; }
    float GetHeadBobMagnitudes(bool) override { return headBob; }
    float GetSprintFov() override { return sprintFov; }
    Vantor::PlayerRunToAimBehave runToAim = Vantor::PlayerRunToAimBehave::AimWhileRunning;
    float sprintFov = 0;
    // Movement as the weapon's feel reads it (standing still by default).
    float velocity = 0;
    float runSpeed = 0;
    float headBob = 0;
    bool grounded = true;
    int footsteps = 0;
    Vantor::PlayerController::MouseLook* look = nullptr;
};

// A weapon animation that records what the gun asks of it.
class RecordingAnimation : public Vantor::kx_WeaponAnimationBase {
public:
    // A fixed 0.1 is returned whatever the flags, so fire timing in the tests does not depend on a
    // real clip.
    float PlayFire(Vantor::AnimationFlags) override { return 0.1f; }
    void PlayReload(float, const std::vector<int>& data, Vantor::AnimationFlags flags,
                    std::function<void()>) override {
        // The data and flags are stored at matching indexes. The completion callback is not kept
        // or called, so a reload under test cannot rely on the animation to report its end.
        reloads.push_back(data);
        reloadFlags.push_back(flags);
    }
    float PlayTakeIn() override { return takeIn; }
    float PlayInspection() override { return 1; }
    float PlayTakeOut() override { return takeOut; }
    void CancelAnimation(Vantor::WeaponAnimationType) override { ++cancels; }
    // The duration is half the first value, so data starting with 3 gives 1.5, and empty data
    // gives 0 without reading an element.
    float GetAnimationDuration(Vantor::WeaponAnimationType, const std::vector<float>& data) override {
        return data.empty() ? 0 : data[0] * 0.5f;
    }
    std::vector<std::vector<int>> reloads;
    std::vector<Vantor::AnimationFlags> reloadFlags;
    int cancels = 0;
    // With both durations at 0, drawing and putting away a gun take no animation time unless a
    // test sets them.
    float takeIn = 0;
    float takeOut = 0;
};

class WeaponsWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // Both shared objects are reset here and again in TearDown, so a test starts from fresh
        // data even if something used them before it, and leaves nothing changed behind.
        Vantor::kx_GameData::UnloadAsset();
        Vantor::kx_ClassManager::ResetInstance();
        content::weapons::RegisterTemplates();
        engine::GameObject::Create("Update Manager")->AddComponent<Vantor::Internal::kx_UpdateManager>();
        auto* floor = engine::GameObject::Create("Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
        // Pools, menu and touch controls are made before the player, so they already exist when
        // the player is activated and the first frame runs.
        pools = content::weapons::AddWeaponPools();
        menu = engine::GameObject::Create("Room Menu")->AddComponent<Vantor::kx_RoomMenu>();
        touch = engine::GameObject::Create("Touch Controls")->AddComponent<Vantor::kx_TouchHelper>();
        BuildPlayer();
        Frames(1);
    }
    void TearDown() override {
        Vantor::kx_GameData::UnloadAsset();
        Vantor::kx_ClassManager::ResetInstance();
    }

    static Vantor::kx_GameData& Game() { return *Vantor::kx_GameData::Instance(); }

    void BuildPlayer() {
        const int localLayer = Vantor::kx_GameData::TagsAndLayerSettings()->GetLocalPlayerLayerIndex();
        player = engine::GameObject::Create("LocalPlayer");
        // The player stays inactive until its hub is wired and the guns are in place. Activating
        // it earlier would let its components start with references that are still null.
        player->SetActive(false);
        player->SetTag("Player");
        player->SetLayer(localLayer);
        player->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 1.8f, 0.6f});
        // Half of the 1.8 height is 0.9, so the box stands exactly on the floor's top at y = 0.
        // The camera, 0.7 above this centre, ends up at 1.6.
        player->transform()->SetPosition({0, 0.9f, 0});
        hub = player->AddComponent<Vantor::kx_PlayerReferences>();
        controller = player->AddComponent<StateController>();
        sync = player->AddComponent<Vantor::kx_PlayerNetwork>();
        hub->playerNetwork = sync;
        hub->firstPersonController = controller;
        auto* eye = engine::GameObject::Create("Player Camera");
        eye->transform()->SetParent(player->transform(), false);
        eye->transform()->SetLocalPosition({0, 0.7f, 0});
        camera = eye->AddComponent<engine::Camera>();
        hub->playerCamera = camera;
        holder = engine::GameObject::Create("Weapon Holder");
        holder->transform()->SetParent(eye->transform(), false);
        holder->SetLayer(localLayer);
        // The gun models go under the holder before the gun manager is added, so the manager has
        // guns to find when the player is activated.
        content::weapons::AddWeaponModels(holder->transform());
        gm = player->AddComponent<Vantor::kx_GunManager>();
        hub->gunManager = gm;
        player->SetActive(true);
        gm->isGameStarted = true;
    }

    // The catalogue gun of that id, taken into the hand at once and drawn.
    Vantor::kx_Gun* Hold(int id) {
        // The id doubles as the index into AllGuns, so it must be a valid position in that list.
        // The frame after the change lets the gun run once before the test uses it.
        gm->ChangeToInstant(id);
        Frames(1);
        auto* gun = gm->AllGuns[static_cast<std::size_t>(id)].get();
        return gun;
    }

    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) client.Tick(dt);
    }
    // Adding a half rounds to the nearest frame: 0.5 s at 1/60 gives 30 frames even if the float
    // division lands just below 30, where plain truncation would lose one.
    void Seconds(float s, float dt = 1.0f / 60.0f) { Frames(static_cast<int>(s / dt + 0.5f), dt); }

    // Active pooled bullets.
    std::vector<Vantor::kx_Bullet*> FlyingBullets() {
        std::vector<Vantor::kx_Bullet*> out;
        // Passing false skips inactive objects, which leaves out the bullets waiting in the pool.
        for (auto* b : pools->GetComponentsInChildren<Vantor::kx_Bullet>(false)) out.push_back(b);
        return out;
    }

    engine::Engine client{engine::EngineOptions{1, "", false}};
    // These pointers do not own anything; the objects belong to the client's scene and are filled
    // in by SetUp and BuildPlayer.
    engine::GameObject* pools = nullptr;
    engine::GameObject* player = nullptr;
    engine::GameObject* holder = nullptr;
    Vantor::kx_RoomMenu* menu = nullptr;
    Vantor::kx_TouchHelper* touch = nullptr;
    Vantor::kx_PlayerReferences* hub = nullptr;
    StateController* controller = nullptr;
    Vantor::kx_PlayerNetwork* sync = nullptr;
    engine::Camera* camera = nullptr;
    Vantor::kx_GunManager* gm = nullptr;
};

}  // namespace weaponstest

namespace weaponstest {

// A damageable surface that keeps every record it receives.
class DamageRecorder : public engine::Behaviour, public Vantor::IVantorDamageable {
public:
    // Stores a copy, so later changes to the caller's record do not alter what the test checks.
    void ReceiveDamage(Vantor::DamageData& damage) override { received.push_back(damage); }
    std::vector<Vantor::DamageData> received;
};

// A box collider object at a position, with a tag and optionally a recorder.
inline engine::GameObject* Box(const char* name, const engine::Vector3& position, const engine::Vector3& size,
                               const char* tag = "Untagged", bool damageable = false, int layer = 0) {
    auto* go = engine::GameObject::Create(name);
    go->SetTag(tag);
    go->SetLayer(layer);
    go->transform()->SetPosition(position);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    if (damageable) go->AddComponent<DamageRecorder>();
    // Pushes the new position into physics at once, so a ray cast before the next frame already
    // meets the box where it was placed.
    engine::Physics::SyncTransforms();
    return go;
}

// Gives null for a box that was built without the damageable flag.
inline DamageRecorder* Recorder(engine::GameObject* go) { return go->GetComponent<DamageRecorder>(); }

}  // namespace weaponstest
