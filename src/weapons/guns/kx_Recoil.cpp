/*
 * Turns shot kicks into camera pitch. SetRecoil adds to a stored angle, and OnUpdate applies it
 * while the current gun is firing, either by rotating an inserted pivot or as a vertical offset in
 * the mouse look. After firing, the pivot eases back to rest, or the offset is merged into the
 * aim. Awake must have built the pivot before updates have any effect.
 */
#include "weapons/guns/kx_Recoil.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "player/controller/MouseLook.h"
#include "player/controller/kx_FirstPersonControllerBase.h"
#include "player/kx_PlayerReferences.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/guns/kx_GunManager.h"

namespace Vantor {

namespace {
// An angle in [0, 360) as -180..180.
float Signed(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }
}  // namespace

// Puts a neutral pivot between this object and its parent. The pivot takes over the parent first,
// because that link is lost once this object moves below the pivot.
void kx_Recoil::Awake() {
    kx_RecoilBase::Awake();
    playerReferences = GetComponentInParent<kx_PlayerReferences>(true);
    engine::Transform* self = transform();
    engine::GameObject* pivot = engine::GameObject::Create("Recoil");
    pivot->SetLayer(gameObject()->layer());
    pivot->transform()->SetParent(self->parent(), false);
    pivot->transform()->SetLocalPosition({});
    pivot->transform()->SetLocalRotation(engine::Quaternion::identity());
    self->SetParent(pivot->transform(), false);
    m_Transform = pivot->transform();
    RecoilRot = pivot->transform()->localEulerAngles();
}

void kx_Recoil::SetRecoil(RecoilData data) {
    // Kicks add up to the cap: 4 degrees plus 2 gives 5 with a MaxRecoil of 5.
    Recoil = std::clamp(Recoil + data.Amount, 0.0f, MaxRecoil);
    RecoilSpeed = data.Speed;
}

// Eases the pivot towards rest and reads the remaining kick back from it: a pitch of 357 degrees
// is -3, so Recoil becomes 3. A shot fired midway thus adds to the angle still visible.
void kx_Recoil::ReturnToOrigin(float dt) {
    engine::Transform* pivot = m_Transform.get();
    if (!pivot) return;
    pivot->SetLocalRotation(
        engine::Quaternion::Slerp(pivot->localRotation(), engine::Quaternion::Euler(RecoilRot), dt * RecoilSpeed));
    // What is left of the kick: the pivot turned up reads as a negative pitch.
    Recoil = std::clamp(-Signed(pivot->localEulerAngles().x), 0.0f, MaxRecoil);
}

void kx_Recoil::OnUpdate() {
    kx_GunManager* gm = playerReferences ? playerReferences->gunManager.get() : nullptr;
    engine::Transform* pivot = m_Transform.get();
    if (!gm || !pivot) return;
    const float dt = engine::Time::deltaTime();
    kx_Gun* gun = gm->CurrentGun.get();
    if (!gun) {
        ReturnToOrigin(dt);
        return;
    }
    kx_FirstPersonControllerBase* motor = playerReferences->firstPersonController.get();
    PlayerController::MouseLook* look = motor ? motor->GetMouseLook() : nullptr;
    if (gun->isFiring) {
        if (AutomaticallyComeBack) {
            pivot->SetLocalRotation(
                engine::Quaternion::Slerp(pivot->localRotation(), engine::Quaternion::Euler(-Recoil, 0, 0), dt * RecoilSpeed));
        } else {
            // Covers a share of the remaining gap each frame: 0.02 seconds at speed 10 is a fifth,
            // so from 0 towards 5 it moves to 1. The clamp prevents overshoot on long frames.
            lerpRecoil += (Recoil - lerpRecoil) * std::clamp(dt * RecoilSpeed, 0.0f, 1.0f);
            if (look) look->SetVerticalOffset(-lerpRecoil);
        }
        wasFiring = true;
        return;
    }
    if (AutomaticallyComeBack) {
        ReturnToOrigin(dt);
    } else if (wasFiring) {
        // wasFiring lets this run once per burst, and the next burst starts from zero.
        Recoil = lerpRecoil = 0;
        if (look) look->CombineVerticalOffset();
        wasFiring = false;
    }
}

}  // namespace Vantor
