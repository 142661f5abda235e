/*
 * Turns the local player's view toward a nearby enemy after a shot that hit no target. The fire
 * event runs VerifyAssistance(), which looks along the camera with ever larger capsules, rejects
 * unsuitable hits and hands the direction to the mouse look. The settings event only switches this
 * on or off.
 */
#include "player/aim/kx_AimAssist.h"

#include "foundation/config/kx_RuntimeSettingsProfile.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "player/aim/kx_AimAssistSettings.h"
#include "player/controller/MouseLook.h"
#include "player/controller/kx_FirstPersonControllerBase.h"
#include "player/kx_PlayerReferences.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_AimAssist> t_instance;
constexpr const char* kSettingName = "Aim Assist";
}  // namespace

kx_AimAssist* kx_AimAssist::Instance() {
    // Searches again whenever the kept reference is empty; the reference is separate for each
    // thread.
    if (!t_instance) t_instance = engine::FindObjectOfType<kx_AimAssist>();
    return t_instance.get();
}

void kx_AimAssist::Awake() {
    if (!settings) settings = kx_AimAssistSettings::Instance();
}

void kx_AimAssist::OnEnable() {
    kx_EventHandler::onLocalPlayerFire.Add(this, [this](int) { VerifyAssistance(); });
    kx_EventHandler::onGameSettingsChange.Add(this, [this] { OnSettingsChanged(); });
    // Reads the setting at once, since the event reports only later changes.
    OnSettingsChanged();
}

void kx_AimAssist::OnDisable() { kx_EventHandler::RemoveAll(this); }

void kx_AimAssist::OnSettingsChanged() {
    const kx_RuntimeSettingsProfile* profile = kx_Vantor::Settings();
    // Without a profile, or when it lacks the setting, the current value stays.
    if (profile && profile->HasSettingDefinedFor(kSettingName)) runtimeAssistActive = profile->GetBool(kSettingName);
}

void kx_AimAssist::VerifyAssistance() {
    if (!runtimeAssistActive) return;
    kx_PlayerReferences* local = kx_Vantor::LocalPlayerReferences();
    engine::Transform* eye = local ? local->PlayerCameraTransform() : nullptr;
    if (!eye) return;
    if (!settings) return;
    constexpr auto kNoTriggers = engine::QueryTriggerInteraction::Ignore;
    const engine::Vector3 p = eye->position();
    const engine::Vector3 f = eye->forward().normalized();
    // The shot is already on a target.
    if (engine::Physics::Raycast(p, f, 1000, settings->detectMask, kNoTriggers)) return;
    engine::RaycastHit hit;
    const AimAssistLevelPreset::AssistLayer* level = nullptr;
    // The first level that hits wins, so the order of the list decides. The capsule starts 1 to 2
    // units ahead of the eye; a detectArea of 2 gives it a radius of 1.
    for (const auto& candidate : settings->assistLayers.assistLayers) {
        if (engine::Physics::CapsuleCast(p + f, p + f * 2, candidate.detectArea * 0.5f, f, hit, candidate.maxDistance,
                                         settings->detectMask, kNoTriggers)) {
            level = &candidate;
            break;
        }
    }
    if (!level || !hit.collider()) return;
    // Anything on the blocking layers between the eye and the hit point cancels the help.
    if (engine::Physics::Linecast(p + f, hit.point, settings->nonPlayerLayer, kNoTriggers)) return;
    auto* target = hit.collider()->GetComponentInParent<kx_PlayerReferencesCommon>();
    if (!target || target == static_cast<kx_PlayerReferencesCommon*>(local)) return;  // never oneself
    const Team team = target->PlayerTeam();
    // Team::All has no teammates, so there everyone else is a target.
    if (team != Team::All && team == local->PlayerTeam()) return;
    if (target->IsDeath()) return;
    const engine::Vector3 aimPoint = settings->assistDirection == AssistDirection::ToHitPoint
                                         ? hit.point
                                         : hit.transform()->position();
    kx_FirstPersonControllerBase* controller = local->firstPersonController.get();
    PlayerController::MouseLook* look = controller ? controller->GetMouseLook() : nullptr;
    // The direction runs from the eye, and the level that hit sets the strength.
    if (look) look->LookAt(aimPoint - p, settings->extrapolate, level->assistence);
}

}  // namespace Vantor
