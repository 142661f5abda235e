/*
 * Moves the camera used while the local player is in a vehicle. SetCarTarget finds the vehicle's
 * rig, switches the camera on and may start a flight toward it; Hold keeps the per-frame steps off
 * the pose until that flight ends. After that OnUpdate runs the orbit or look mode and
 * OnFixedUpdate the follow mode, all sharing the rig, the settings and the pose. Disable undoes
 * this and returns the view to the player's camera, also when the local player dies.
 */
#include "vehicles/camera/kx_VehicleCamera.h"

#include <algorithm>
#include <cmath>

#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "player/input/kx_GameInput.h"
#include "player/input/kx_TouchPad.h"
#include "player/kx_PlayerReferences.h"
#include "vehicles/camera/kx_VehicleCameraRig.h"

namespace Vantor::Runtime::Vehicles {

using engine::Quaternion;
using engine::Vector3;

namespace {
// The reference is cached per thread and searched for again whenever it is empty, for instance
// after the camera was destroyed.
thread_local engine::Ref<kx_VehicleCamera> t_instance;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The angle of a rotation about one axis, 0..360 degrees.
float AngleAbout(const Quaternion& q, const Vector3& axis) {
    const Vector3 e = q.eulerAngles();
    // Any axis with a y part reads the yaw; everything else reads the pitch.
    return axis.y != 0 ? e.y : e.x;
}
}  // namespace

kx_VehicleCamera* kx_VehicleCamera::Instance() {
    if (!t_instance) t_instance = engine::FindObjectOfType<kx_VehicleCamera>(true);
    return t_instance.get();
}

const kx_VehicleCameraSettings& kx_VehicleCamera::Settings() const {
    // The vehicle's own settings win over this camera's defaults, and built-in values serve when
    // neither is set, so callers always get a valid reference.
    if (overrideCameraSettings) return *overrideCameraSettings;
    static const kx_VehicleCameraSettings kDefaults;
    return defaultCameraSettings ? *defaultCameraSettings : kDefaults;
}

engine::Camera* kx_VehicleCamera::CurrentVehicleCamera() const { return m_currentCamera.get(); }
// Null means going back to this component's own camera, which is how the other methods reset it.
void kx_VehicleCamera::SetCurrentVehicleCamera(engine::Camera* camera) { m_currentCamera = camera ? camera : cameraRef.get(); }

float kx_VehicleCamera::Yaw() const { return AngleAbout(_yaw, Vector3::up()); }
float kx_VehicleCamera::Pitch() const { return AngleAbout(_pitch, Vector3::right()); }
void kx_VehicleCamera::SetYaw(float degrees) { _yaw = Quaternion::AngleAxis(degrees, Vector3::up()); }
void kx_VehicleCamera::SetPitch(float degrees) { _pitch = Quaternion::AngleAxis(degrees, Vector3::right()); }

bool kx_VehicleCamera::InUse() const {
    const engine::GameObject* object = cameraTransform.get();
    return object && object->activeSelf();
}

engine::Transform* kx_VehicleCamera::CameraPose() const {
    engine::GameObject* object = cameraTransform.get();
    return object ? object->transform() : nullptr;
}

void kx_VehicleCamera::Awake() {
    kx_Behaviour::Awake();
    CameraFollowType = kx_VehicleSettings::Instance().cameraFollowType;
    // Remembers the scene's field of view, so a zoom reset has a target before any vehicle is
    // entered.
    if (engine::Camera* camera = cameraRef.get()) defaultFov = camera->fieldOfView;
    if (engine::GameObject* object = cameraTransform.get()) object->SetActive(false);
    Hold = false;
    SetCurrentVehicleCamera(nullptr);
}

void kx_VehicleCamera::OnEnable() {
    kx_Behaviour::OnEnable();
    // Registered under this object as owner, which lets OnDisable remove it with RemoveAll and
    // keeps the captured pointer from being called later.
    kx_EventHandler::onLocalPlayerDeath.Add(this, [this] { Disable(); });
}

void kx_VehicleCamera::OnDisable() {
    kx_EventHandler::onLocalPlayerDeath.RemoveAll(this);
    kx_Behaviour::OnDisable();
}

kx_VehicleCameraRig* kx_VehicleCamera::FindRig(engine::Transform* car) {
    kx_VehicleCameraRig* rig = car ? car->gameObject()->GetComponentInChildren<kx_VehicleCameraRig>(true) : nullptr;
    if (!rig) {
        engine::Debug::LogWarning("Can't found camera rig references on child's.");
        rig_ = nullptr;
        return nullptr;
    }
    rig_ = rig;
    // Settings() reads this override, so callers look up the rig before they ask for the field of
    // view; Disable clears it again.
    if (rig->customCameraSettings) overrideCameraSettings = rig->customCameraSettings;
    return rig;
}

void kx_VehicleCamera::SetCarTarget(engine::Transform* car, engine::Transform* from) {
    // Blocks the update steps from here on, so they cannot fight the flight over the pose.
    Hold = true;
    kx_VehicleCameraRig* rig = FindRig(car);
    engine::Transform* pose = CameraPose();
    // Yaw and pitch start from the rig's camera point, or from the present pose without one, so
    // orbiting begins at the angle the flight ends on instead of jumping.
    const Vector3 angles = rig && rig->CameraPosition ? rig->CameraPosition->eulerAngles()
                                                      : (pose ? pose->eulerAngles() : Vector3::zero());
    if (rig) CameraTargetDistance = rig->GetDistanceBetweenCameraAndTarget();
    _pitch = Quaternion::AngleAxis(angles.x, Vector3::right());
    _yaw = Quaternion::AngleAxis(angles.y, Vector3::up());
    defaultFov = Settings().FieldOfView;
    if (engine::Camera* camera = cameraRef.get()) camera->fieldOfView = defaultFov;
    SetCurrentVehicleCamera(nullptr);
    SetActive(true);
    // A flight from an earlier entry would otherwise keep writing the pose alongside the new one.
    StopCoroutine("Flight");
    if (rig && pose) {
        // The start pose is copied by value, so it stays fixed even if the source transform moves
        // or disappears during the flight.
        const Vector3 fromPosition = from ? from->position() : pose->position();
        const Quaternion fromRotation = from ? from->rotation() : pose->rotation();
        StartCoroutine(Flight(fromPosition, fromRotation), "Flight");
    } else {
        // With no flight to clear Hold, it has to be released here or the camera would stay
        // frozen.
        Hold = false;
    }
}

// Switches to the vehicle at once, without a flight: the camera keeps its pose, and the orbit
// angles are taken from it.
void kx_VehicleCamera::SetCarTarget(engine::Transform* car) {
    FindRig(car);
    engine::Transform* pose = CameraPose();
    SetActive(true);
    if (pose) {
        const Vector3 angles = pose->eulerAngles();
        _pitch = Quaternion::AngleAxis(angles.x, Vector3::right());
        _yaw = Quaternion::AngleAxis(angles.y, Vector3::up());
    }
    defaultFov = Settings().FieldOfView;
    if (engine::Camera* camera = cameraRef.get()) camera->fieldOfView = defaultFov;
}

engine::Routine kx_VehicleCamera::Flight(Vector3 fromPosition, Quaternion fromRotation) {
    engine::Transform* pose = CameraPose();
    if (pose) pose->SetPositionAndRotation(fromPosition, fromRotation);
    float t = 0;
    while (true) {
        co_await engine::NextFrame();
        // Looked up again after each frame, because the vehicle or camera may vanish while the
        // routine sleeps; the loop then ends and still releases Hold.
        kx_VehicleCameraRig* rig = rig_.get();
        pose = CameraPose();
        if (!rig || !pose) break;
        // The lower bound avoids a division by zero. With a duration of 0.5 s, a frame of 0.02 s
        // advances t by 0.04.
        t += engine::Time::deltaTime() / std::max(TransitionDuration, 0.0001f);
        const float a = Clamp01(TransitionCurve.Evaluate(t));
        // The start is fixed but the goal is read anew each frame, so the flight lands on the
        // vehicle even while it is driving.
        pose->SetPosition(fromPosition + (rig->TargetPosition() - fromPosition) * a);
        pose->SetRotation(Quaternion::Slerp(fromRotation, rig->TargetRotation(), a));
        if (t >= 1) break;
    }
    Hold = false;
}

void kx_VehicleCamera::GiveViewBack() {
    kx_PlayerReferences* hub = kx_PlayerReferences::LocalPlayer();
    engine::Camera* camera = hub ? hub->playerCamera.get() : nullptr;
    if (camera && camera->isActiveAndEnabled()) {
        // The player's camera and ears were enabled before this one: they take the view back.
        camera->SetEnabled(false);
        camera->SetEnabled(true);
        engine::Camera::SetupCurrent(camera);
        if (auto* ears = camera->GetComponent<engine::AudioListener>(); ears && ears->enabled()) {
            ears->SetEnabled(false);
            ears->SetEnabled(true);
        }
    }
}

void kx_VehicleCamera::Disable() {
    StopCoroutine("Flight");
    StopCoroutine("Zoom");
    kx_VehicleCameraRig* rig = rig_.get();
    engine::Transform* pose = CameraPose();
    // Leaves the rig's camera point where the camera last was; this needs the rig, so it comes
    // before the reference is dropped.
    if (rig && pose)
        if (engine::Transform* rest = rig->CameraPosition.get()) rest->SetPositionAndRotation(pose->position(), pose->rotation());
    // Read before SetActive(false), which would make InUse false and skip the handover.
    const bool wasInUse = InUse();
    rig_ = nullptr;
    overrideCameraSettings = nullptr;
    SetActive(false);
    // StopCoroutine cuts a flight off before its last line, so Hold is cleared here.
    Hold = false;
    // A camera that was not showing has no view to return, so an extra Disable leaves the player's
    // camera alone.
    if (wasInUse) GiveViewBack();
}

void kx_VehicleCamera::SetActive(bool active) {
    engine::GameObject* object = cameraTransform.get();
    if (!object) return;
    object->SetActive(active);
    // The camera is made current only after its object is active, since the enabled test depends
    // on that.
    if (active)
        if (engine::Camera* camera = cameraRef.get(); camera && camera->isActiveAndEnabled())
            engine::Camera::SetupCurrent(camera);
}

void kx_VehicleCamera::SetZoom(const ZoomTransition& zoom) {
    // Only one zoom runs at a time; the new one starts from whatever field of view the old one had
    // reached.
    StopCoroutine("Zoom");
    StartCoroutine(Zoom(zoom), "Zoom");
}

void kx_VehicleCamera::ResetZoom(float duration) {
    ZoomTransition zoom;
    // defaultFov holds the value set when the vehicle was entered, so this undoes earlier zooms.
    zoom.TargetZoom = defaultFov;
    zoom.TransitionDuration = duration;
    zoom.Curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    SetZoom(zoom);
}

engine::Routine kx_VehicleCamera::Zoom(ZoomTransition zoom) {
    engine::Camera* camera = CurrentVehicleCamera();
    const float origin = camera ? camera->fieldOfView : defaultFov;
    float t = 0;
    while (t <= 1) {
        // t grows before the curve is read, so the last pass is beyond 1 and Clamp01 holds the
        // blend at or below the target. With 0.2 s and frames of 0.05 s the first step is at 0.25.
        t += engine::Time::deltaTime() / std::max(zoom.TransitionDuration, 0.0001f);
        // Fetched on each pass, so a camera switched in midway carries on the zoom.
        if (engine::Camera* c = CurrentVehicleCamera())
            c->fieldOfView = origin + Clamp01(zoom.Curve.Evaluate(t)) * (zoom.TargetZoom - origin);
        co_await engine::NextFrame();
    }
}

// A null argument leaves that half of the pose unchanged. The rig's camera point gets the same
// values, which keeps it level with the camera.
void kx_VehicleCamera::WritePose(const Vector3* position, const Quaternion* rotation) {
    engine::Transform* pose = CameraPose();
    if (!pose) return;
    if (position) pose->SetPosition(*position);
    if (rotation) pose->SetRotation(*rotation);
    if (kx_VehicleCameraRig* rig = rig_.get())
        if (engine::Transform* rest = rig->CameraPosition.get()) {
            if (position) rest->SetPosition(*position);
            if (rotation) rest->SetRotation(*rotation);
        }
}

void kx_VehicleCamera::OrbitStep(float yawDelta, float pitchDelta, float deltaTime) {
    kx_VehicleCameraRig* rig = rig_.get();
    engine::Transform* target = rig ? rig->LookAtTarget.get() : nullptr;
    engine::Transform* pose = CameraPose();
    if (!target || !pose) return;
    const kx_VehicleCameraSettings& s = Settings();
    const float sensitivity = s.GetSensitivity();
    // Input is added to the stored angles, not to the smoothed pose, so damping does not swallow
    // small movements.
    _yaw = _yaw * Quaternion::AngleAxis(sensitivity * yawDelta, Vector3::up());
    _pitch = _pitch * Quaternion::AngleAxis(sensitivity * pitchDelta, Vector3::right());
    const Vector3 heading = target->eulerAngles();
    const Quaternion Y = Quaternion::AngleAxis(heading.y, Vector3::up());
    const Quaternion P = Quaternion::AngleAxis(heading.x, Vector3::right());
    // Pulls the angle back to the limit measured from the vehicle's heading. With a limit of 60
    // and an angle of 80, the fraction is 20 / 80 = 0.25, which takes off 20 degrees and leaves
    // 60. As the heading turns, the view is dragged along with it.
    if (const float a = Quaternion::Angle(_yaw, Y); a > s.YawLimit) _yaw = Quaternion::Slerp(_yaw, Y, (a - s.YawLimit) / a);
    if (const float a = Quaternion::Angle(_pitch, P); a > s.PitchLimit)
        _pitch = Quaternion::Slerp(_pitch, P, (a - s.PitchLimit) / a);
    // Yaw comes first, so pitch tilts about the already turned sideways axis and the horizon stays
    // level.
    _targetRotation = _yaw * _pitch;
    const Quaternion rotation = Quaternion::Lerp(pose->rotation(), _targetRotation, Clamp01(deltaTime * s.Damping));
    // Placed from the smoothed rotation, so the camera swings around the target at exactly
    // Distance instead of cutting the corner.
    const Vector3 position = target->position() + rotation * Vector3{0, 0, -s.Distance};
    WritePose(&position, &rotation);
}

void kx_VehicleCamera::LookStep(float /*deltaTime*/) {
    engine::Transform* pose = CameraPose();
    if (!pose) return;
    const kx_VehicleCameraSettings& s = Settings();
    const float sensitivity = s.GetSensitivity();
    lookYaw_ = std::clamp(lookYaw_ + kx_GameInput::MouseX() * sensitivity, -s.YawLimit, s.YawLimit);
    // Subtracted because a positive pitch looks down, so moving the mouse up raises the view; both
    // angles are kept within plus or minus their limits.
    lookPitch_ = std::clamp(lookPitch_ - kx_GameInput::MouseY() * sensitivity, -s.PitchLimit, s.PitchLimit);
    const Quaternion rotation = Quaternion::Euler(lookPitch_ * smoothing, lookYaw_, 0);
    // Only the rotation is written; this mode leaves the position untouched.
    WritePose(nullptr, &rotation);
}

void kx_VehicleCamera::FollowStep(float deltaTime) {
    kx_VehicleCameraRig* rig = rig_.get();
    engine::Transform* target = rig ? rig->LookAtTarget.get() : nullptr;
    engine::Transform* pose = CameraPose();
    if (!target || !pose || !rig->CameraPosition) return;
    // Interrup comes from the previous step: while it is set the camera stops following and only
    // turns toward the target.
    if (!Interrup) {
        // Moves a fraction of the remaining gap each step, and the clamp prevents overshooting: at
        // 0.02 s and a smoothing of 5 it covers a tenth.
        const Vector3 position = pose->position() + (rig->TargetPosition() - pose->position()) * Clamp01(deltaTime * smoothing);
        WritePose(&position, nullptr);
        pose->LookAt(target->position());
    }
    Interrup = engine::Physics::CheckSphere(pose->position(), 0.5f, collisionMask, engine::QueryTriggerInteraction::Ignore);
    if (Interrup) {
        pose->LookAt(target->position());
        // Once the vehicle is at least the recorded distance away, following resumes in spite of
        // the contact, so the camera is not left behind.
        if (Vector3::Distance(pose->position(), target->position()) >= CameraTargetDistance) Interrup = false;
    }
}

void kx_VehicleCamera::OnFixedUpdate() {
    // Following runs on the physics step; the other two modes are handled in OnUpdate, so just one
    // of them writes the pose.
    if (CameraFollowType != VehicleCameraFollowType::Follow || Hold || !rig_) return;
    FollowStep(engine::Time::fixedDeltaTime());
}

void kx_VehicleCamera::OnUpdate() {
    kx_VehicleCameraRig* rig = rig_.get();
    // Nothing moves during a flight or without a target to look at.
    if (Hold || !rig || !rig->LookAtTarget) return;
    if (CameraFollowType == VehicleCameraFollowType::Orbit) {
        float horizontal = 0, vertical = 0;
        // Touch devices read the pad; without one both inputs stay 0 and the orbit merely keeps
        // trailing the vehicle.
        if (kx_UtilityHelper::isMobile) {
            if (const kx_TouchPad* pad = kx_TouchPad::Instance()) {
                horizontal = pad->Horizontal;
                vertical = pad->Vertical;
            }
        } else {
            horizontal = kx_GameInput::MouseX();
            vertical = kx_GameInput::MouseY();
        }
        // Vertical input is negated for the same reason as in LookStep: upward movement has to
        // lower the pitch angle.
        OrbitStep(horizontal, -vertical, engine::Time::smoothDeltaTime());
    } else if (CameraFollowType == VehicleCameraFollowType::Look) {
        LookStep(engine::Time::deltaTime());
    }
}

}  // namespace Vantor::Runtime::Vehicles
