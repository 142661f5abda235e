#include "weapons/pickups/kx_GunPickUp.h"

#include <array>

#include "foundation/config/GameModeSettings.h"
#include "foundation/net/kx_Extensions.h"
#include "match/flow/kx_GameManager.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "player/camera/kx_CameraRayBase.h"
#include "player/input/kx_GameInput.h"
#include "player/kx_PlayerReferences.h"
#include "weapons/kx_WeaponHudEvents.h"
#include "weapons/pickups/kx_GunPickUpManagerBase.h"

namespace Vantor {

namespace {
// Ids of the live pickups of this client: a rotating counter over 1-255 that skips ids in use.
thread_local std::array<bool, 256> t_idInUse{};
// The next id to try; it stays within 1-255 because 0 stands for no id of its own.
thread_local int t_nextId = 1;

std::uint8_t TakeId() {
    for (int tries = 0; tries < 255; ++tries) {
        const int id = t_nextId;
        // Wraps past 0: 254 leads to 255, and 255 leads to 1. The counter moves on even when the
        // id is taken, so 255 tries cover the whole range.
        t_nextId = t_nextId % 255 + 1;
        if (!t_idInUse[static_cast<std::size_t>(id)]) {
            t_idInUse[static_cast<std::size_t>(id)] = true;
            return static_cast<std::uint8_t>(id);
        }
    }
    engine::Debug::LogWarning("More than 255 weapon pickups are alive; this one shares the camera ray's id 0.");
    return 0;
}

// Id 0 is never reserved and may be shared, so freeing it does nothing.
void FreeId(std::uint8_t id) {
    if (id != 0) t_idInUse[id] = false;
}
}  // namespace

bool kx_GunPickUp::ModeAllowsPickups() const {
    const GameModeSettings* mode = kx_Extensions::GetModeInfo(GetGameModeUpdated());
    // A mode without settings allows pickups.
    return !mode || mode->allowedPickupWeapons;
}

void kx_GunPickUp::Awake() {
    kx_GunPickUpBase::Awake();
    uniqueLocal = TakeId();
}

void kx_GunPickUp::OnDestroy() {
    if (localInsideTrigger) {
        kx_WeaponHudEvents::onPickUpHide.Raise();
        if (m_DetectMode == DetectMode::Raycast) SetRayActiver(false);
    }
    FreeId(uniqueLocal);
    uniqueLocal = 0;
    kx_GunPickUpBase::OnDestroy();
}

void kx_GunPickUp::Start() {
    kx_GunPickUpBase::Start();
    started_ = true;
    StartCoroutine(StartRoutine());
}

engine::Routine kx_GunPickUp::StartRoutine() {
    // The lifetime timer applies in every detect mode; the collect delay below is for Trigger mode
    // alone.
    if (AutoDestroy) DestroyAfter(DestroyIn);
    if (m_DetectMode != DetectMode::Trigger) co_return;
    // A freshly dropped weapon is not collected at once.
    PickupOnCollide = false;
    // An enter event during these 2 s is dropped, not deferred.
    co_await engine::WaitForSeconds(2);
    PickupOnCollide = true;
}

void kx_GunPickUp::SetRayActiver(bool add) {
    // The ray is reached through localPlayerIn, so that must be set before registering and reset
    // only after unregistering.
    kx_PlayerReferences* hub = localPlayerIn.get();
    kx_CameraRayBase* ray = hub ? hub->cameraRay.get() : nullptr;
    if (!ray) return;
    // The ray may hand out another id when this one is taken by another activer: keep what it gave.
    if (add) {
        rayId_ = ray->SetActiver(true, uniqueLocal);
    } else if (rayId_ != 0) {
        ray->SetActiver(false, rayId_);
        rayId_ = 0;
    }
}

void kx_GunPickUp::OnTriggerEnter(engine::Collider& other) {
    // A Trigger pickup counts its first 2 s from its start; contacts before it are too early as well.
    if (!PickupOnCollide || (m_DetectMode == DetectMode::Trigger && !started_)) return;
    if (!kx_Extensions::isLocalPlayerCollider(&other)) return;
    const kx_GameManager* gm = kx_GameManager::Instance();
    if (gm && gm->GameMatchState == MatchState::Waiting) return;
    if (!ModeAllowsPickups()) return;
    kx_PlayerReferences* hub = other.gameObject()->GetComponent<kx_PlayerReferences>();
    if (!hub) hub = other.transform()->root()->gameObject()->GetComponent<kx_PlayerReferences>();
    if (!hub) return;
    localInsideTrigger = true;
    if (kx_GunPickUpManagerBase* manager = kx_GunPickUpManagerBase::Instance()) manager->SetLastTrigger(this);
    localPlayerIn = hub;
    if (m_DetectMode == DetectMode::Raycast) SetRayActiver(true);
    else kx_WeaponHudEvents::onPickUpOver.Raise(this);
}

void kx_GunPickUp::OnTriggerStay(engine::Collider& other) {
    // A player already standing in the volume when it starts to count (a fresh
    // drop's first seconds are over, the match left Waiting) is noticed there,
    // without stepping out and in again.
    if (!localInsideTrigger) OnTriggerEnter(other);
}

void kx_GunPickUp::OnTriggerExit(engine::Collider& other) {
    if (!localInsideTrigger || !kx_Extensions::isLocalPlayerCollider(&other)) return;
    localInsideTrigger = false;
    kx_WeaponHudEvents::onPickUpHide.Raise();
    if (m_DetectMode == DetectMode::Raycast) SetRayActiver(false);
    isFocus = false;
    localPlayerIn.reset();
}

void kx_GunPickUp::OnRayDetectedByPlayer() {
    isFocus = true;
    kx_WeaponHudEvents::onPickUpOver.Raise(this);
}

void kx_GunPickUp::OnUnDetectedByPlayer() {
    isFocus = false;
    kx_WeaponHudEvents::onPickUpHide.Raise();
}

void kx_GunPickUp::OnUpdate() {
    if (!localInsideTrigger) return;
    if (m_DetectMode == DetectMode::Raycast) {
        // Focus alone is not enough: the check above also requires the player to be inside the
        // trigger.
        if (isFocus && kx_GameInput::Interact(GameInputType::Down)) PickUp();
        return;
    }
    const kx_GunPickUpManagerBase* manager = kx_GunPickUpManagerBase::Instance();
    if (kx_GameInput::Interact(GameInputType::Down) && manager && manager->LastTrigger() == this) PickUp();
}

void kx_GunPickUp::PickUp() {
    if (!ModeAllowsPickups()) return;
    if (kx_GunPickUpManagerBase* manager = kx_GunPickUpManagerBase::Instance()) {
        kx_GunPickUpManagerBase::PickUpData data;
        data.Identifier = gameObject()->name();
        data.GunID = GunID;
        data.Ammunition = Ammunition;
        manager->SendPickUp(data);
    }
    kx_WeaponHudEvents::onPickUpHide.Raise();
    if (onPickUp) onPickUp();
}

}  // namespace Vantor
