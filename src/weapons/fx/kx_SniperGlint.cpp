/*
 * Decides on each update whether the local player sees the glint on another player's scope, and
 * how large it is. OnEnable sets a first state and records the parent's world scale; OnUpdate then
 * checks the owner's synced aiming state, the direction of the aim and the distance before it
 * sizes and turns the glint. SetGlintActive switches the renderer and not the object, so updates
 * go on while the glint is hidden and can show it again.
 */
#include "weapons/fx/kx_SniperGlint.h"

#include <algorithm>

#include "foundation/config/kx_GameData.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "player/kx_PlayerReferences.h"
#include "player/sync/kx_PlayerNetwork.h"

namespace Vantor {

kx_PlayerReferences* kx_SniperGlint::Owner() {
    if (!ownerLooked_) {
        // Set even when the search finds nothing, so a glint without an owner doesn't search its
        // parents on each update.
        ownerLooked_ = true;
        owner_ = GetComponentInParent<kx_PlayerReferences>(true);
    }
    return owner_.get();
}

const kx_SniperGlintSettings& kx_SniperGlint::Settings() {
    if (!settings) settings = kx_SniperGlintSettings::Load();
    // Without the asset, the defaults of the settings type are stored, which also spares later
    // calls another load.
    if (!settings) settings = std::make_shared<const kx_SniperGlintSettings>();
    return *settings;
}

void kx_SniperGlint::SetGlintActive(bool active) {
    if (engine::Renderer* r = glintMesh.get()) r->SetEnabled(active);
}

bool kx_SniperGlint::isGlintActive() const {
    const engine::Renderer* r = glintMesh.get();
    return r && r->enabled();
}

bool kx_SniperGlint::IsTeamMate() {
    kx_PlayerReferences* owner = Owner();
    kx_PlayerReferences* local = kx_PlayerReferences::LocalPlayer();
    if (!owner || !local) return false;
    return !isOneTeamMode() && owner->PlayerTeam() == local->PlayerTeam();
}

void kx_SniperGlint::OnEnable() {
    kx_Behaviour::OnEnable();
    // Taken when enabled; a later change of the parent's scale is not picked up until the next
    // enable.
    if (engine::Transform* parent = transform()->parent()) parentScale = parent->lossyScale();
    kx_PlayerReferences* owner = Owner();
    kx_PlayerReferences* local = kx_PlayerReferences::LocalPlayer();
    SetGlintActive(owner && local && owner != local && !IsTeamMate());
}

void kx_SniperGlint::OnUpdate() {
    kx_PlayerReferences* owner = Owner();
    kx_PlayerReferences* local = kx_PlayerReferences::LocalPlayer();
    if (!owner || !local || owner == local) return;
    const kx_PlayerNetwork* sync = owner->playerNetwork.get();
    const PlayerFPState state = sync ? sync->FPState : PlayerFPState::Idle;
    if (IsTeamMate() || (state != PlayerFPState::Aiming && state != PlayerFPState::FireAiming)) {
        SetGlintActive(false);
        return;
    }
    const kx_SniperGlintSettings& s = Settings();
    engine::Camera* camera = local->playerCamera.get();
    const engine::Vector3 at = transform()->position();
    engine::Vector3 forward = owner->transform()->forward();
    // The head target gives the direction of the aim when there is one; the body's forward is the
    // fallback.
    if (sync && sync->HeadTarget) forward = sync->HeadTarget->forward();
    const auto* tags = kx_GameData::TagsAndLayerSettings();
    const int localRoot = tags ? tags->LocalPlayerRootLayer : 0;
    engine::RaycastHit hit;
    // The sphere's radius lets the aim pass beside the player and still count. Just the local
    // player's root layer is tested, so objects on other layers don't stop the sweep, and an empty
    // mask counts as not aimed at.
    const bool aimedAt = localRoot != 0 && engine::Physics::SphereCast(at, s.detectionArea, forward, hit,
                                                                       s.maxVisibleDistance, localRoot,
                                                                       engine::QueryTriggerInteraction::Ignore);
    const float distance = camera ? (camera->transform()->position() - at).magnitude() : 0.0f;
    if (!aimedAt || !camera || distance <= s.minVisibleDistance) {
        SetGlintActive(false);
        return;
    }
    SetGlintActive(true);
    const float defaultFov = local->DefaultCameraFOV();
    const float zoom = defaultFov > 0 ? camera->fieldOfView / defaultFov : 1.0f;
    // The size grows with distance and shrinks with the local player's zoom. With the default
    // settings, 40 units away at half the default field of view gives 0.5 * 4 = 2; at 100 units
    // without zoom, 10 is capped to 5.
    const float size = std::min(zoom * (distance / s.baseDistance * s.scaleFactor), s.maxScaleSize);
    // Dividing by the parent's scale makes size a world size: 2 under a parent scaled by 0.5 needs
    // a local 4. An axis with scale 0 is left undivided.
    localScale = engine::Vector3{parentScale.x != 0 ? size / parentScale.x : size,
                                 parentScale.y != 0 ? size / parentScale.y : size,
                                 parentScale.z != 0 ? size / parentScale.z : size};
    transform()->SetLocalScale(localScale);
    transform()->LookAt(camera->transform()->position());
}

}  // namespace Vantor
