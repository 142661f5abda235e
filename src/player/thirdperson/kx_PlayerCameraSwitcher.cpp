/*
 * Moves the owning player's camera between its first-person pose and third-person placements, and
 * switches what each view needs: body, weapon camera, gun renderers, post-processing and muzzle
 * point. Input, aim, stance, weapon and settings events pick a target placement; a per-frame
 * routine then glides the camera there from wherever it is. Starting a move first stops the
 * running one, so one routine at a time drives the camera. The view mode must be set before the
 * setup steps run, because they test it. In third person a fixed-step sphere cast pulls the camera
 * in front of obstacles and lets it glide back once the line is clear.
 */
#include "player/thirdperson/kx_PlayerCameraSwitcher.h"

#include <algorithm>
#include <utility>

#include "foundation/events/kx_EventHandler.h"
#include "foundation/events/kx_HudEvents.h"
#include "foundation/localization/kx_GameTexts.h"
#include "platform/render/ParticleSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/PostProcessVolume.h"
#include "player/animation/kx_PlayerRagdollBase.h"
#include "player/camera/kx_CameraRayBase.h"
#include "player/camera/kx_CameraShakerBase.h"
#include "player/controller/kx_FirstPersonController.h"
#include "player/input/kx_GameInput.h"
#include "player/input/kx_TouchHelper.h"
#include "player/kx_PlayerReferences.h"
#include "player/kx_PlayerSettings.h"
#include "player/sync/kx_PlayerNetwork.h"
#include "player/thirdperson/kx_CameraViewSettings.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/guns/kx_GunManager.h"
#include "weapons/guns/kx_NetworkGun.h"

namespace Vantor {

// Starts as None, meaning no view has been chosen; OnSettingsChanged then leaves the view alone.
// Being thread_local, a choice made on one thread is not seen on another.
thread_local MPlayerViewMode kx_PlayerCameraSwitcher::SelectedViewMode = MPlayerViewMode::None;

using engine::Quaternion;
using engine::Vector3;

namespace {
kx_CameraViewSettings& Settings() { return kx_CameraViewSettings::Instance(); }

// Gives null when the hub, the gun manager or the current weapon is missing, so callers test the
// result.
kx_Gun* CurrentGun(kx_PlayerReferences* hub) {
    kx_GunManager* guns = hub ? hub->gunManager.get() : nullptr;
    return guns ? guns->GetCurrentWeapon() : nullptr;
}
}  // namespace

// Creation ------------------------------------------------------------------------------------

void kx_PlayerCameraSwitcher::Awake() {
    // Copies of other players and first-person-only games never reach CacheReferences here, so the
    // camera references stay unset for them.
    if (!isMine() || Settings().gamePlayerView == VantorGamePlayerView::FirstPersonOnly) {
        SetEnabled(false);
        return;
    }
    kx_Behaviour::Awake();
    CacheReferences();
}

// Runs once. The flag is set before the lookups, so a hub that is missing on the first call is not
// searched for again.
void kx_PlayerCameraSwitcher::CacheReferences() {
    if (cacheReferences) return;
    cacheReferences = true;
    playerReferences = GetComponent<kx_PlayerReferences>();
    kx_PlayerReferences* hub = playerReferences.get();
    if (!hub) return;
    playerSettings = hub->playerSettings;
    playerNetwork = hub->playerNetwork;
    if (engine::Camera* camera = hub->playerCamera.get()) {
        playerCamera = camera->transform();
        cameraParent = camera->transform()->parent();
        // The camera's local pose at this moment becomes the first-person pose that later
        // transitions return to, so it has to be read before anything moves the camera.
        defaultFPPosition = camera->transform()->localPosition();
        defaultFPRotation = camera->transform()->localEulerAngles();
    }
    weaponCamera = hub->weaponCamera;
    cameraShaker = hub->cameraShaker;
    cameraRay = hub->cameraRay;
    if (engine::Camera* wc = weaponCamera.get()) weaponCameraEffects = wc->GetComponent<engine::PostProcessLayer>();
}

// Subscriptions are keyed by this object, and OnDisable removes them by the same key. A handler
// added here on a new event source needs a matching removal there.
void kx_PlayerCameraSwitcher::OnEnable() {
    kx_Behaviour::OnEnable();
    kx_EventHandler::onChangeWeapon.Add(this, [this](int gunID) { OnLocalChangeWeapon(gunID); });
    kx_EventHandler::onLocalAimChanged.Add(this, [this](bool aiming) { OnLocalAimChanged(aiming); });
    kx_EventHandler::onLocalPlayerFire.Add(this, [this](int gunID) { OnLocalFire(gunID); });
    kx_EventHandler::onGameSettingsChange.Add(this, [this] { OnSettingsChanged(); });
    kx_TouchHelper::OnCrouch.Add(this, [this] { ChangePosition(); });
    kx_TouchHelper::OnProne.Add(this, [this] { ChangePosition(); });
    kx_TouchHelper::OnJump.Add(this, [this] { ChangePosition(); });
}

void kx_PlayerCameraSwitcher::OnDisable() {
    kx_Behaviour::OnDisable();
    kx_EventHandler::RemoveAll(this);
    kx_TouchHelper::OnCrouch.RemoveAll(this);
    kx_TouchHelper::OnProne.RemoveAll(this);
    kx_TouchHelper::OnJump.RemoveAll(this);
    transitions_.clear();  // disabling ends the object's routines with it
}

void kx_PlayerCameraSwitcher::Start() { SetDefaultView(); }

// Applies the room's view once, from Start or earlier from TransitionTo. A third-person start is
// placed at once, without a glide; any other view leaves the camera where it is.
void kx_PlayerCameraSwitcher::SetDefaultView() {
    if (initialized) return;
    initialized = true;
    if (kx_CameraViewSettings::CurrentViewMode() != MPlayerViewMode::ThirdPerson) return;
    // Set before ThirdPersonSetup, because OnLocalChangeWeapon, which that calls, returns at once
    // while the mode is first person.
    playerViewMode = MPlayerViewMode::ThirdPerson;
    ThirdPersonSetup();
    if (kx_CameraRayBase* ray = cameraRay.get()) ray->ExtraRayDistance = viewState.DistanceFromPlayer;
    if (engine::Transform* camera = playerCamera.get()) {
        camera->SetLocalPosition(viewState.GetViewPosition());
        camera->SetLocalEulerAngles(viewState.ViewRotation);
    }
    ResetShakerOrigin();
    CurrentViewData = viewState;
}

// Views ---------------------------------------------------------------------------------------

void kx_PlayerCameraSwitcher::ThirdPersonSetup() {
    SetRemoteObjectsActive(true);
    if (engine::Camera* wc = weaponCamera.get()) wc->SetEnabled(false);
    kx_PlayerReferences* hub = playerReferences.get();
    // Runs the weapon change for the gun already in hand, so the body shows it and the muzzle
    // point moves to it without waiting for the next change.
    if (kx_GunManager* guns = hub ? hub->gunManager.get() : nullptr) OnLocalChangeWeapon(guns->GetCurrentGunID());
    kx_HudEvents::onCrosshairAllowFade.Raise(false);
    if (kx_PlayerRagdollBase* ragdoll = hub ? hub->playerRagdoll.get() : nullptr) ragdoll->SetActiveRagdollPhysics(false);
    engine::PostProcessLayer* weaponLayer = weaponCameraEffects.get();
    engine::Camera* camera = hub ? hub->playerCamera.get() : nullptr;
    if (!weaponLayer || !camera) return;
    // The player camera gets its layer on the first third-person setup only, with settings copied
    // from the weapon camera's layer. The weapon camera is off in this view, so its effects have
    // to come from the player camera. Later changes to the weapon layer's settings are not copied
    // again.
    if (!playerCameraEffects) {
        engine::PostProcessLayer* layer = camera->GetComponent<engine::PostProcessLayer>();
        if (!layer) {
            layer = camera->gameObject()->AddComponent<engine::PostProcessLayer>();
            layer->Init(Settings().postProcessResources);
        }
        layer->volumeLayer = weaponLayer->volumeLayer;
        layer->antialiasingMode = weaponLayer->antialiasingMode;
        layer->fastApproximateAntialiasing.fastMode = weaponLayer->fastApproximateAntialiasing.fastMode;
        layer->volumeTrigger = camera->transform();
        playerCameraEffects = layer;
    }
    SetPostProcessOnPlayerCamera(true);
}

// Keeps one of the two layers on and the other off, so that effects are not applied twice.
void kx_PlayerCameraSwitcher::SetPostProcessOnPlayerCamera(bool onPlayer) {
    if (engine::PostProcessLayer* layer = playerCameraEffects.get()) layer->SetEnabled(onPlayer);
    if (engine::PostProcessLayer* layer = weaponCameraEffects.get()) layer->SetEnabled(!onPlayer);
}

void kx_PlayerCameraSwitcher::SetRemoteObjectsActive(bool active) {
    kx_PlayerSettings* settings = playerSettings.get();
    engine::GameObject* remote = settings ? settings->RemoteObjects.get() : nullptr;
    if (!remote) return;
    remote->SetActive(active);
    if (!active) return;
    // The own body, shown in third person, never pushes the player's capsule.
    kx_PlayerReferences* hub = playerReferences.get();
    engine::CharacterController* capsule = hub ? hub->characterController.get() : nullptr;
    if (!capsule) return;
    // Passing true includes inactive children, so parts of the body that are switched on later are
    // covered too. The pairs are set anew each time the body is shown.
    for (engine::Collider* c : remote->GetComponentsInChildren<engine::Collider>(true))
        engine::Physics::IgnoreCollision(capsule, c, true);
}

// Manual switching needs a game that offers both views; the two "only" settings rule it out,
// whatever CanManualySwitchView says.
bool kx_PlayerCameraSwitcher::CanSwitchManually() const {
    const VantorGamePlayerView view = Settings().gamePlayerView;
    return isActiveAndEnabled() && CanManualySwitchView && view != VantorGamePlayerView::FirstPersonOnly &&
           view != VantorGamePlayerView::ThirdPersonOnly;
}

void kx_PlayerCameraSwitcher::OnUpdate() {
    if (CanSwitchManually() && kx_GameInput::ChangeView(GameInputType::Down)) SwitchView();
}

// Any mode other than first person, None included, switches to first person.
void kx_PlayerCameraSwitcher::SwitchView() {
    playerViewMode = playerViewMode == MPlayerViewMode::FirstPerson ? MPlayerViewMode::ThirdPerson
                                                                    : MPlayerViewMode::FirstPerson;
    Settings().SetCurrentViewMode(playerViewMode);
    ViewTransition();
}

void kx_PlayerCameraSwitcher::SetViewMode(MPlayerViewMode newViewMode) {
    // Asking for the view already shown neither saves the choice again nor restarts a glide.
    if (newViewMode == playerViewMode) return;
    playerViewMode = newViewMode;
    Settings().SetCurrentViewMode(playerViewMode);
    ViewTransition();
}

// Hides the first-person gun in third person and shows it otherwise. On the way to first person it
// also undoes the muzzle override set by OnLocalChangeWeapon, so shots leave from the gun's own
// muzzle again.
void kx_PlayerCameraSwitcher::ViewChanged() {
    kx_Gun* gun = CurrentGun(playerReferences.get());
    if (!gun) return;
    gun->SetWeaponRendersActive(playerViewMode != MPlayerViewMode::ThirdPerson);
    if (playerViewMode == MPlayerViewMode::FirstPerson) gun->ResetDefaultMuzzlePoint();
}

// Glides to the pose of the current mode. Third-person setup happens before the glide, so the body
// is visible as the camera leaves the head; first-person setup waits for the end, so the body
// stays visible until the camera is back.
void kx_PlayerCameraSwitcher::ViewTransition() {
    // Stopping a routine also drops its end action. A player who returns to third person halfway
    // through a switch to first person therefore does not have the body hidden by the earlier
    // glide.
    StopTransitions();
    ViewChanged();
    Vector3 position = defaultFPPosition;
    Vector3 euler = defaultFPRotation;
    // Only OverrideDefault and OverrideAll outlast a view switch. With OverrideSingle or None the
    // player's own viewState is used.
    const bool overridden = m_overrideViewState && (m_viewOverrideState == TPViewOverrideState::OverrideDefault ||
                                                    m_viewOverrideState == TPViewOverrideState::OverrideAll);
    const kx_TPViewData toData = overridden ? *m_overrideViewState : viewState;
    CurrentViewData = toData;
    kx_CameraRayBase* ray = cameraRay.get();
    if (playerViewMode == MPlayerViewMode::ThirdPerson) {
        ThirdPersonSetup();
        if (ray) ray->ExtraRayDistance = toData.DistanceFromPlayer;
        position = toData.GetViewPosition();
        euler = toData.ViewRotation;
    } else {
        if (ray) ray->ExtraRayDistance = 0;
        kx_HudEvents::onCrosshairAllowFade.Raise(true);
    }
    // The duration and curve come from the third-person placement in both directions. The end
    // action tests the mode, so it does nothing after a move to third person.
    StartTransition(position, euler, toData.TransitionDuration, toData.transitionCurve, [this] {
        if (playerViewMode == MPlayerViewMode::FirstPerson) FirstPersonEnd();
    });
}

// Completes the move to first person by undoing ThirdPersonSetup: the body goes off, and the
// weapon camera and its effects come back on.
void kx_PlayerCameraSwitcher::FirstPersonEnd() {
    SetRemoteObjectsActive(false);
    if (engine::Camera* wc = weaponCamera.get()) wc->SetEnabled(true);
    if (kx_Gun* gun = CurrentGun(playerReferences.get())) gun->ResetDefaultMuzzlePoint();
    SetPostProcessOnPlayerCamera(false);
}

// Aim and stance ------------------------------------------------------------------------------

void kx_PlayerCameraSwitcher::OnLocalAimChanged(bool aiming) {
    switch (playerViewMode) {
        case MPlayerViewMode::ThirdPerson:
            // In third person an aim change switches the view instead of moving to an aim
            // placement. In a third-person room, the release then arrives in the first-person case
            // below, which switches back.
            SwitchView();
            isAiming = aiming;
            return;
        case MPlayerViewMode::FirstPerson: {
            const std::string roomView = kx_CameraViewSettings::RoomViewText();
            // Outside a third-person room only the flag is kept, and the camera stays put. Both
            // the text in kx_GameTexts and the plain "TPP" count as third person.
            if (roomView != kx_GameTexts::TPP && roomView != "TPP") {
                isAiming = aiming;
                return;
            }
            SwitchView();
            isAiming = aiming;
            break;
        }
        case MPlayerViewMode::None:
            isAiming = aiming;
            break;
    }
    kx_Gun* gun = CurrentGun(playerReferences.get());
    // Lets the crosshair fade only while aiming a sniper; with no gun in hand it is not allowed.
    kx_HudEvents::onCrosshairAllowFade.Raise(aiming && gun && gun->WeaponType() == GunType::Sniper);
    // Replaces the glide SwitchView has just started, so the camera heads for the aim or stance
    // placement with the aim timing. The setup done by SwitchView stays in effect.
    AimTransition(aiming);
}

// A pending jump counts as standing up: with Proning still true and m_Jump set, the standing
// placement is returned, so the camera already rises with the jump.
const kx_TPViewData& kx_PlayerCameraSwitcher::StanceViewData() const {
    return IsProning() && !HasPendingJump() ? proneViewState : viewState;
}

void kx_PlayerCameraSwitcher::AimTransition(bool aiming) {
    StopTransitions();
    ViewChanged();
    const bool overridden = m_overrideViewState && (m_viewOverrideState == TPViewOverrideState::OverrideDefault ||
                                                    m_viewOverrideState == TPViewOverrideState::OverrideAll);
    CurrentViewData = overridden ? *m_overrideViewState : viewState;
    // Four cases: not aiming takes the stance placement, prone or standing; aiming takes
    // proneAimState or viewAimState. The pending jump matters only when not aiming.
    const kx_TPViewData& target = !aiming ? StanceViewData() : IsProning() ? proneAimState : viewAimState;
    Vector3 position = target.GetViewPosition();
    kx_Gun* gun = CurrentGun(playerReferences.get());
    // The fixed offset replaces only the position; the rotation still comes from the chosen
    // placement.
    if (aiming && gun && gun->WeaponType() == GunType::Sniper) position = Vector3(0.1f, 0.1f, 0.5f);
    StartTransition(position, target.ViewRotation, viewAimState.TransitionDuration, Settings().aimTransitionCurve);
}

void kx_PlayerCameraSwitcher::ChangePosition() {
    // The test is on the room's view, not on the view shown at the moment.
    if (!kx_CameraViewSettings::IsThirdPerson()) return;
    StopTransitions();
    const bool overridden = m_overrideViewState && (m_viewOverrideState == TPViewOverrideState::OverrideDefault ||
                                                    m_viewOverrideState == TPViewOverrideState::OverrideAll);
    CurrentViewData = overridden ? *m_overrideViewState : viewState;
    const kx_TPViewData& target = StanceViewData();
    StartTransition(target.GetViewPosition(), target.ViewRotation, viewAimState.TransitionDuration,
                    Settings().aimTransitionCurve);
}

bool kx_PlayerCameraSwitcher::IsProning() const {
    kx_PlayerReferences* hub = playerReferences.get();
    // Any other controller type fails the cast and counts as not prone. HasPendingJump works the
    // same way.
    auto* controller = hub ? dynamic_cast<kx_FirstPersonController*>(hub->firstPersonController.get()) : nullptr;
    return controller && controller->Proning;
}

bool kx_PlayerCameraSwitcher::HasPendingJump() const {
    kx_PlayerReferences* hub = playerReferences.get();
    auto* controller = hub ? dynamic_cast<kx_FirstPersonController*>(hub->firstPersonController.get()) : nullptr;
    return controller && controller->m_Jump;
}

// Placements set from outside ------------------------------------------------------------------

void kx_PlayerCameraSwitcher::TransitionTo(const kx_TPViewData& newViewState, TPViewOverrideState overrideState) {
    // Stored before the early return below, so a placement set during first person or while aiming
    // is kept. A later ViewTransition uses it if the state is OverrideDefault or OverrideAll.
    m_overrideViewState = newViewState;
    m_viewOverrideState = overrideState;
    // If a placement arrives before Start, the default view is set up now. Its flag then keeps
    // Start from putting the camera back to the default pose over this placement.
    if (!initialized) SetDefaultView();
    if (playerViewMode != MPlayerViewMode::ThirdPerson || isAiming) return;
    // Two transitions never fight over the camera.
    StopTransitions();
    if (kx_CameraRayBase* ray = cameraRay.get()) ray->ExtraRayDistance = newViewState.DistanceFromPlayer;
    ViewChanged();
    CurrentViewData = newViewState;
    StartTransition(newViewState.GetViewPosition(), newViewState.ViewRotation, newViewState.TransitionDuration,
                    newViewState.transitionCurve);
}

void kx_PlayerCameraSwitcher::TransitionToCurrent() {
    if (!CurrentViewData) return;
    // Taken as a copy, because TransitionTo overwrites CurrentViewData while it is still reading
    // its argument.
    const kx_TPViewData target = IsProning() ? proneViewState : *CurrentViewData;
    TransitionTo(target, TPViewOverrideState::OverrideSingle);
}

void kx_PlayerCameraSwitcher::TransitionToDefault() {
    // The override is dropped in any view. The camera itself moves only in third person and when
    // not aiming; otherwise the next view change picks up viewState.
    m_overrideViewState.reset();
    m_viewOverrideState = TPViewOverrideState::None;
    if (playerViewMode != MPlayerViewMode::ThirdPerson || isAiming) return;
    StopTransitions();
    CurrentViewData = viewState;
    StartTransition(viewState.GetViewPosition(), viewState.ViewRotation, viewState.TransitionDuration,
                    viewState.transitionCurve);
}

// Transitions ---------------------------------------------------------------------------------

void kx_PlayerCameraSwitcher::StopTransitions() {
    for (const Running& r : transitions_) StopCoroutine(r.handle);
    transitions_.clear();
}

void kx_PlayerCameraSwitcher::StartTransition(const Vector3& position, const Vector3& euler, float duration,
                                              const engine::AnimationCurve& curve, std::function<void()> onEnd) {
    // Without a camera, or while disabled, nothing starts and onEnd is not called.
    if (!playerCamera || !isActiveAndEnabled()) return;
    const std::uint64_t ticket = ++nextTicket_;
    // The entry goes in before the routine starts, and the handle is filled in by ticket
    // afterwards. Should the routine run or even finish inside StartCoroutine, it can still remove
    // its own entry, and the search then simply finds nothing.
    transitions_.push_back({ticket, {}});
    engine::Coroutine handle =
        StartCoroutine(Transition(position, Quaternion::Euler(euler), duration, curve, std::move(onEnd), ticket));
    for (Running& r : transitions_)
        if (r.ticket == ticket) r.handle = handle;
}

// The parameters are taken by value because the routine outlives the call that starts it;
// references to the caller's temporaries would dangle after the first wait.
engine::Routine kx_PlayerCameraSwitcher::Transition(Vector3 position, Quaternion rotation, float duration,
                                                    engine::AnimationCurve curve, std::function<void()> onEnd,
                                                    std::uint64_t ticket) {
    engine::Transform* camera = playerCamera.get();
    // Starts from the camera's present pose, not from a nominal one, so a glide that replaces an
    // unfinished one continues without a jump.
    const Vector3 fromPosition = camera ? camera->localPosition() : Vector3::zero();
    const Quaternion fromRotation = camera ? camera->localRotation() : Quaternion::identity();
    float d = 0;
    while (d < 1) {
        // Progress is a share of the duration: with 0.25 s and frames of 0.1 s, d runs 0.4, 0.8,
        // 1.2, and the third step is the last. A duration of zero or less goes to 1 in a single
        // step instead of dividing by zero.
        d = duration > 0 ? d + engine::Time::deltaTime() / duration : 1;
        const float c = curve.Evaluate(d);
        // Fetched again on every step, since the camera may have gone away during the wait.
        if (engine::Transform* t = playerCamera.get()) {
            t->SetLocalPosition(Vector3::Lerp(fromPosition, position, engine::Mathf::Clamp01(c)));
            t->SetLocalRotation(Quaternion::Slerp(fromRotation, rotation, c));
        }
        ResetShakerOrigin();
        co_await engine::NextFrame();
    }
    ResetShakerOrigin();
    // The entry is removed before onEnd runs, so an end action that stops or starts transitions
    // does not find this finished routine in the list.
    std::erase_if(transitions_, [ticket](const Running& r) { return r.ticket == ticket; });
    if (onEnd) onEnd();
}

// Has the shaker take the camera's present pose as its origin. Each transition step calls it,
// because the origin held before is out of date once the camera has moved.
void kx_PlayerCameraSwitcher::ResetShakerOrigin() {
    if (kx_CameraShakerBase* shaker = cameraShaker.get()) shaker->SetCurrentAsOriginPosition();
}

// Camera collision ----------------------------------------------------------------------------

void kx_PlayerCameraSwitcher::OnFixedUpdate() {
    if (playerViewMode != MPlayerViewMode::ThirdPerson || !Settings().detectCameraCollision || !CurrentViewData) return;
    // At least 1, so the modulo below never divides by zero. A value of 3 lets frames 0, 3, 6 and
    // so on through.
    const int every = std::max(1, collisionUpdateFrequency);
    if (engine::Time::frameCount() % every != 0) return;
    engine::Transform* parent = cameraParent.get();
    engine::Transform* camera = playerCamera.get();
    if (!parent || !camera) return;
    // Both ends are worked out in the parent's space, not from the camera's present position, so
    // the line follows the player and does not shrink when the camera has been pulled in.
    const Vector3 from = parent->TransformPoint(defaultFPPosition);
    const Vector3 to = parent->TransformPoint(CurrentViewData->GetViewPosition());
    tpCameraDirection = to - from;
    const float length = tpCameraDirection.magnitude();
    // When both ends coincide the direction is zero, and the cast below is skipped.
    dirRay = engine::Ray(from, length < 0.00001f ? Vector3::zero() : tpCameraDirection / length);
    // The whole line to the placement: a camera pulled in checks whether it may go back out.
    const bool hit = length >= 0.00001f &&
                     engine::Physics::SphereCast(dirRay, collisionOffset, cameraCollisionRay, length,
                                                 Settings().collisionMask, engine::QueryTriggerInteraction::Ignore);
    if (hit) {
        const float distance = CameraDistance();
        // The hit distance as a share of CameraDistance(): a hit at 1.5 with a distance of 2 gives
        // 0.75, so the camera sits three quarters of the way out. A distance of zero puts it at
        // the first-person point.
        const float t = distance > 0 ? engine::Mathf::Clamp01(cameraCollisionRay.distance / distance) : 0;
        // On first contact the running glide is stopped, since it would otherwise move the camera
        // again each frame and undo the position set here.
        if (!isCollisioning) {
            StopTransitions();
            isCollisioning = true;
        }
        camera->SetPosition(from + (to - from) * t);
        return;
    }
    // Only the first clear check after a contact starts the glide back; without the flag each
    // later check would restart it.
    if (isCollisioning) {
        isCollisioning = false;
        TransitionToCurrent();
    }
}

// Weapons and settings ------------------------------------------------------------------------

void kx_PlayerCameraSwitcher::OnLocalChangeWeapon(int gunID) {
    // In first person the body's gun is left alone; ThirdPersonSetup catches up by calling this
    // with the current gun id.
    if (playerViewMode == MPlayerViewMode::FirstPerson) return;
    kx_PlayerNetwork* sync = playerNetwork.get();
    if (!sync) return;
    // An id of -1 means no gun: the weapon is reported as blocked, and the body's gun and the
    // muzzle point are not touched.
    if (gunID == -1) {
        sync->SetWeaponBlocked(1);
        return;
    }
    sync->networkGunID = gunID;
    // Comes before CurrenGun is read, so that a gun exchanged by this call is the one whose flash
    // becomes the muzzle point.
    sync->CurrentTPVGun(false);
    // Shots leave from the third-person gun.
    kx_NetworkGun* tpGun = sync->CurrenGun.get();
    engine::ParticleSystem* flash = tpGun ? tpGun->MuzzleFlash.get() : nullptr;
    kx_Gun* gun = CurrentGun(playerReferences.get());
    if (flash && gun) gun->OverrideMuzzlePoint(flash->transform());
}

// Plays the flash on the body's gun, because the first-person gun is hidden in third person.
void kx_PlayerCameraSwitcher::OnLocalFire(int) {
    if (playerViewMode == MPlayerViewMode::FirstPerson) return;
    kx_PlayerNetwork* sync = playerNetwork.get();
    if (kx_NetworkGun* tpGun = sync ? sync->CurrenGun.get() : nullptr) tpGun->PlayMuzzleflash();
}

void kx_PlayerCameraSwitcher::OnSettingsChanged() {
    // The chosen view against the one shown (not the room's): choosing first person in a
    // first-person room after third person must bring the first-person view back.
    const MPlayerViewMode selected = SelectedViewMode;
    // SetViewMode ignores the view already shown, so changing an unrelated setting does not move
    // the camera.
    if (selected != MPlayerViewMode::None) SetViewMode(selected);
}

}  // namespace Vantor
