// The gun's aim pose and zoom, upper-body state and spread.

#include <algorithm>

#include "foundation/events/kx_EventHandler.h"
#include "platform/render/Camera.h"
#include "player/controller/kx_FirstPersonControllerBase.h"
#include "player/kx_PlayerReferences.h"
#include "player/sync/kx_PlayerNetwork.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/guns/kx_WeaponSwayBase.h"

namespace Vantor {

using engine::Vector3;

// Grenades and knives refuse to aim, and running refuses when the controller's behaviour is
// BlockAim. Otherwise m_canAim decides, which the end of a reload sets back to true.
bool kx_Gun::CanAiming() {
    const GunType type = WeaponType();
    if (type == GunType::Grenade || type == GunType::Knife) return false;
    if (auto* c = Controller())
        if (c->GetRunToAimBehave() == PlayerRunToAimBehave::BlockAim && c->State == PlayerState::Running) return false;
    return m_canAim;
}

// Crouching halves the lower bound: a minimum of 1.0 becomes 0.5. AimUpdate rewrites spreadMinMax,
// so the result also depends on the aim state.
float kx_Gun::BaseSpread() { return IsCrouching() ? spreadMinMax.x * 0.5f : spreadMinMax.x; }

// Snaps to the aim pose without blending. It leaves isAiming alone, so AimUpdate eases the gun
// back to the default pose unless that flag is set.
void kx_Gun::SetToAim() {
    transform()->SetLocalPosition(AimPosition);
    transform()->SetLocalRotation(engine::Quaternion::Euler(aimRotation));
}

void kx_Gun::AimUpdate() {
    kx_PlayerReferences* hub = PlayerReferences();
    kx_WeaponSwayBase* sway = hub ? hub->weaponSway.get() : nullptr;
    // A reload overrides the aim flag, because CanAiming does not look at isReloading and
    // InputUpdate can therefore set isAiming during one.
    if (!isAiming || isReloading) {
        CurrentPos = DefaultPos;
        currentRotation = defaultRotation;
        currentZoom = hub ? hub->DefaultCameraFOV() : (PlayerCamera ? PlayerCamera->fieldOfView : 60.0f);
        if (sway) sway->ResetSettings();
        spreadMinMax = defaultSpreadRange;
    } else {
        CurrentPos = AimPosition;
        currentRotation = engine::Quaternion::Euler(aimRotation);
        currentZoom = Zoom();
        if (sway) sway->UseAimSettings();
        // Scaled from the default range, not from the current one, so repeated calls do not shrink
        // it further.
        spreadMinMax = defaultSpreadRange * spreadAimMultiplier;
    }

    const float d = engine::Time::deltaTime() * AimSpeed();
    // Clamped so that a long frame lands on the target instead of passing it: 0.02 s at speed 10
    // gives 0.2, while 0.5 s would give 5 and becomes 1. MoveTowards takes the unclamped step as a
    // distance.
    const float t = std::clamp(d, 0.0f, 1.0f);
    engine::Transform* self = transform();
    if (useSmooth) self->SetLocalPosition(Vector3::Lerp(self->localPosition(), CurrentPos, t));
    else self->SetLocalPosition(Vector3::MoveTowards(self->localPosition(), CurrentPos, d));
    self->SetLocalRotation(engine::Quaternion::Slerp(self->localRotation(), currentRotation, t));

    if (!BlockAimFoV && PlayerCamera) {
        kx_FirstPersonControllerBase* c = Controller();
        const float target = currentZoom + (c ? c->GetSprintFov() : 0.0f);
        // Closes a fraction of the gap per call: from 60 towards 40 with t at 0.2, the view
        // becomes 56.
        PlayerCamera->fieldOfView += (target - PlayerCamera->fieldOfView) * t;
    }

    // Dispatched on a change of state, not on every update.
    if (isAiming != lastAimState) {
        kx_EventHandler::DispatchLocalAimEvent(isAiming);
        lastAimState = isAiming;
    }
}

// The first matching branch wins, and the result is copied to the network component. Without that
// component FPState keeps its previous value.
void kx_Gun::FPStateUpdate() {
    kx_PlayerReferences* hub = PlayerReferences();
    kx_PlayerNetwork* sync = hub ? hub->playerNetwork.get() : nullptr;
    if (!sync) return;
    if (isFiring && isReloading) FPState = PlayerFPState::Reloading;
    else if (isFiring && isAiming) FPState = PlayerFPState::FireAiming;
    else if (isFiring) FPState = PlayerFPState::Firing;
    else if (isReloading) FPState = PlayerFPState::Reloading;
    else if (isAiming) FPState = PlayerFPState::Aiming;
    else if (IsRunning()) FPState = PlayerFPState::Running;
    else FPState = PlayerFPState::Idle;
    sync->FPState = FPState;
}

void kx_Gun::SpreadUpdate() {
    if (isFiring) spread += IsCrouching() ? spreadPerSecond * 0.5f : spreadPerSecond;
    else spread -= decreaseSpreadPerSec;
    // std::clamp needs its low bound to be no greater than its high one. The max ensures that: a
    // base of 2 with an upper limit of 1 gives 2 for both. extraSpread shifts both bounds alike.
    spread = std::clamp(spread, BaseSpread() + extraSpread, std::max(BaseSpread(), spreadMinMax.y) + extraSpread);
}

}  // namespace Vantor
