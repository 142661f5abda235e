/*
 * Decides on each call of Fire whether the crosshair has rested on an enemy long enough to pull
 * the trigger. Spawn and weapon-change events supply the camera and gun data that Fire reads, and
 * death clears the progress. Fire casts a ray from the camera, adds frame time to waitTime while
 * an enemy is hit, and answers true once waitTime has reached WaitToFireTime. Because each such
 * call adds a whole deltaTime, Fire should run once a frame.
 */
#include "weapons/guns/kx_AutoWeaponFire.h"

#include <algorithm>

#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/types/SceneSingleton.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "player/kx_PlayerReferences.h"
#include "player/kx_PlayerReferencesCommon.h"
#include "player/kx_PlayerSettings.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_AutoWeaponFire> t_instance;
}

kx_AutoWeaponFire* kx_AutoWeaponFire::Instance() { return FindCachedInScene(t_instance); }

void kx_AutoWeaponFire::Awake() {
    const kx_GameData* game = kx_GameData::Instance();
    if (!game || !game->AutoWeaponFire) SetEnabled(false);
    ShowBar(false, 0);
}

void kx_AutoWeaponFire::OnEnable() {
    kx_EventHandler::onLocalPlayerSpawn.Add(this, [this] { OnLocalSpawn(); });
    kx_EventHandler::onLocalPlayerDeath.Add(this, [this] { OnLocalDeath(); });
    kx_EventHandler::onChangeWeapon.Add(this, [this](int id) { OnChangeWeapon(id); });
    // A player who spawned before this component was enabled raised the event unheard, so the
    // camera is fetched here as well.
    if (!PlayerCamera)
        if (kx_PlayerReferences* hub = kx_Vantor::LocalPlayerReferences()) PlayerCamera = hub->playerCamera;
}

void kx_AutoWeaponFire::OnDisable() {
    kx_EventHandler::onLocalPlayerSpawn.RemoveAll(this);
    kx_EventHandler::onLocalPlayerDeath.RemoveAll(this);
    kx_EventHandler::onChangeWeapon.RemoveAll(this);
}

void kx_AutoWeaponFire::OnLocalSpawn() {
    if (kx_PlayerReferences* hub = kx_Vantor::LocalPlayerReferences()) PlayerCamera = hub->playerCamera;
}

void kx_AutoWeaponFire::OnLocalDeath() {
    HitSome = false;
    waitTime = 0;
    ShowBar(false, 0);
}

void kx_AutoWeaponFire::OnChangeWeapon(int gunID) {
    kx_GameData* game = kx_GameData::Instance();
    // An ID of -1 or beyond the list clears hasGun; ActualGun then keeps its old data, which Fire
    // ignores.
    hasGun = game && gunID >= 0 && gunID < static_cast<int>(game->AllWeapons.size());
    if (hasGun) ActualGun = game->GetWeapon(gunID);
}

void kx_AutoWeaponFire::ShowBar(bool show, float fill) {
    if (engine::GameObject* bar = BarUI.get()) bar->SetActive(show);
    if (engine::ui::Image* image = BarImage.get()) image->SetFillAmount(fill);
}

void kx_AutoWeaponFire::Reset() {
    // LastOverTime moves only when Fire answers true, so a target lost just after a shot keeps its
    // full wait: with the last shot at 10.0 s, progress survives at 10.2 and is cleared at 10.3.
    if (!HitSome || engine::Time::time() - LastOverTime <= 0.22f) return;
    HitSome = false;
    ShowBar(false, 0);
    waitTime = 0;
}

bool kx_AutoWeaponFire::IsFriendly(engine::GameObject* hitObject) {
    if (isOneTeamMode()) return false;
    const Team local = GetTeamEnum(LocalPlayer());
    engine::GameObject* root = hitObject->transform()->root()->gameObject();
    // Body parts lead to a player's settings and the AI tag to a bot's references; a root without
    // the component counts as hostile.
    if (hitObject->CompareTag("BodyPart")) {
        const kx_PlayerSettings* settings = root->GetComponent<kx_PlayerSettings>();
        return settings && settings->PlayerTeam == local;
    }
    const kx_PlayerReferencesCommon* bot = root->GetComponent<kx_PlayerReferencesCommon>();
    return bot && bot->PlayerTeam() == local;
}

bool kx_AutoWeaponFire::Fire() {
    engine::Camera* camera = PlayerCamera.get();
    if (!camera) return false;
    float range = ViewRange;
    if (hasGun) {
        if (ActualGun.Type == GunType::Grenade) return false;
        // The knife's 3 replaces ViewRange, while a sniper multiplies it: 50 * 3 = 150 with the
        // defaults.
        if (ActualGun.Type == GunType::Knife) range = 3;
        else if (ActualGun.Type == GunType::Sniper) range = ViewRange * SniperRangeMultiplier;
    }
    engine::Transform* eye = camera->transform();
    engine::Vector3 forward = eye->forward();
    forward = forward.magnitude() < 1e-5f ? engine::Vector3() : forward.normalized();
    engine::GameObject* target = nullptr;
    // Other players are seen through their hit boxes, never their movement capsule (as bullets do).
    const auto* tags = kx_GameData::TagsAndLayerSettings();
    const int mask = engine::Physics::DefaultRaycastLayers & ~(tags ? tags->RemotePlayerRootLayer : 0);
    if (engine::Physics::Raycast(eye->position(), forward, Ray, range, mask)) {
        engine::Transform* t = Ray.transform();
        target = t ? t->gameObject() : nullptr;
    }
    if (target && (target->CompareTag("BodyPart") || target->CompareTag("AI"))) {
        if (IsFriendly(target)) return false;
        HitSome = true;
        if (waitTime < WaitToFireTime) {
            // The clamp lands exactly on WaitToFireTime, so the next call on target fails the test
            // above and fires; at 0.5 of 1 second the bar is half full.
            waitTime = std::clamp(waitTime + engine::Time::deltaTime(), 0.0f, WaitToFireTime);
            ShowBar(true, WaitToFireTime > 0 ? waitTime / WaitToFireTime : 1);
            return false;
        }
        // The floor avoids a division by zero when WaitToFireTime is 0, where the first frame on
        // target already fires.
        ShowBar(false, waitTime / std::max(WaitToFireTime, 1e-6f));
        LastOverTime = engine::Time::time();
        return true;
    }
    Reset();
    return false;
}

}  // namespace Vantor
