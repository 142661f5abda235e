/*
 * Turns the gun's aiming state into scope effects. OnUpdate compares that state with the aiming
 * flag, so EnterScope and LeaveScope run once per change, while the range is measured on every
 * aiming frame. Both hand the overlay a fade with a callback that hides or restores the covering
 * objects, and both switch the camera's breathing. The callbacks run later and hold a reference
 * they test first.
 */
#include "match/hud/weapon/kx_SniperScope.h"

#include "foundation/config/kx_GameData.h"
#include "match/hud/kx_ScopeUIBase.h"
#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/text/Format.h"
#include "platform/ui/Text.h"
#include "player/camera/kx_CameraIdentity.h"
#include "player/camera/kx_CameraMotionBase.h"
#include "player/kx_PlayerReferences.h"
#include "weapons/guns/kx_Gun.h"

namespace Vantor {

namespace {
bool InCatalogue(const kx_Gun& gun) {
    const kx_GameData* data = kx_GameData::Instance();
    // GunID is used as an index, so it must lie between 0 and the list's size less one.
    return data && gun.GunID >= 0 && gun.GunID < static_cast<int>(data->AllWeapons.size());
}
}  // namespace

std::string kx_SniperScope::DistanceLabel(float distance) {
    return engine::FormatNumber(distance, "00") + "<size=10>m</size>";
}

void kx_SniperScope::OnEnable() {
    kx_SniperScopeBase::OnEnable();
    if (!m_gun) m_gun = GetComponent<kx_Gun>();
    // The overlay is shared, so each scope puts its own sprite in when enabled.
    if (kx_ScopeUIBase* overlay = kx_ScopeUIBase::Instance()) overlay->SetupWeapon(this);
    aiming = false;
}

void kx_SniperScope::OnDisable() {
    if (kx_ScopeUIBase* overlay = kx_ScopeUIBase::Instance()) overlay->SetActive(false);
    aiming = false;
    kx_SniperScopeBase::OnDisable();
}

void kx_SniperScope::OnUpdate() {
    kx_Gun* gun = m_gun.get();
    if (!gun || !scopeTexture) return;
    // Reloading counts as not aiming: the scope closes for the reload and opens again afterwards
    // if the gun still aims.
    if (gun->isAiming && !gun->isReloading) {
        // Measured before entering, so the label is already current when the overlay fades in.
        MeasureRange();
        if (!aiming) EnterScope();
    } else if (aiming) {
        LeaveScope();
    }
}

void kx_SniperScope::MeasureRange() {
    if (!ShowDistance) return;
    engine::Camera* camera = kx_CameraIdentity::CurrentCamera();
    if (!camera) return;
    engine::Transform* eye = camera->transform();
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(eye->position(), eye->forward(), hit, kRangeRayLength)) {
        m_point = hit.point;
        m_dist = engine::Vector3::Distance(eye->position(), hit.point);
    } else {
        // A ray that hits nothing within its length reads as distance 0; m_point keeps the last
        // hit.
        m_dist = 0;
    }
    if (engine::ui::Text* label = DistanceText.get()) label->SetText(DistanceLabel(m_dist));
}

void kx_SniperScope::EnterScope() {
    returnedAim = false;
    engine::Ref<kx_SniperScope> self(this);
    if (kx_ScopeUIBase* overlay = kx_ScopeUIBase::Instance())
        overlay->Crossfade(true, transitionDuration, fadeInDelay, {}, [self] {
            if (self) self->SetCoveringObjectsActive(false);
        });
    if (breathingAmplitude > 0) SetBreathing(true, breathingAmplitude);
    aiming = true;
}

void kx_SniperScope::LeaveScope() {
    // Taken now and captured, because the gun may move on while the overlay fades out.
    const bool cameFarEnough = AimProgress() >= kReturnToAimShare;
    engine::Ref<kx_SniperScope> self(this);
    if (kx_ScopeUIBase* overlay = kx_ScopeUIBase::Instance())
        overlay->Crossfade(false, transitionDuration, 0,
                           [self, cameFarEnough] {
                               if (!self) return;
                               kx_Gun* gun = self->m_gun.get();
                               // returnedAim limits the snap to once per scope use; it is cleared
                               // in EnterScope and set just below.
                               if (!self->returnedAim && gun && cameFarEnough && InCatalogue(*gun))
                                   gun->SetToAim();
                               self->returnedAim = true;
                               self->SetCoveringObjectsActive(true);
                           },
                           {});
    SetBreathing(false, 0);
    aiming = false;
}

float kx_SniperScope::AimProgress() const {
    const kx_Gun* gun = m_gun.get();
    if (!gun) return 0;
    const engine::Vector3 from = gun->GetDefaultPosition();
    const engine::Vector3 way = gun->AimPosition - from;
    // This is the squared length, which turns the dot product below into a share of the way.
    const float length = engine::Vector3::Dot(way, way);
    // Default and aim position coincide, so the gun counts as fully there and no division by zero
    // occurs.
    if (length <= 0) return 1;
    const engine::Vector3 at = gun->transform()->localPosition() - from;
    // Movement across the path does not count. With a way of (0, 0, 2) and the gun at (0.1, 0,
    // 1.6) from default, 3.2 / 4 gives 0.8, just above kReturnToAimShare.
    return engine::Mathf::Clamp01(engine::Vector3::Dot(at, way) / length);
}

void kx_SniperScope::SetCoveringObjectsActive(bool active) {
    for (const auto& covering : OnScopeDisable)
        if (engine::GameObject* go = covering.get()) go->SetActive(active);
}

void kx_SniperScope::SetBreathing(bool active, float amplitude) {
    kx_Gun* gun = m_gun.get();
    kx_PlayerReferences* hub = gun ? gun->PlayerReferences() : nullptr;
    // Any missing link from gun to camera motion makes this do nothing.
    if (kx_CameraMotionBase* motion = hub ? hub->cameraMotion.get() : nullptr) motion->SetActiveBreathing(active, amplitude);
}

}  // namespace Vantor
