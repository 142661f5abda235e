/*
 * Keeps two target rotations, one for the body's yaw and one for the camera's pitch, and turns
 * player input into small steps on them. Init seeds the targets from the transforms, and Update
 * then UpdateLook run each frame: the first eases the tilt into extraRotation, the second moves,
 * clamps and writes the targets. extraRotation is multiplied in when the camera is written, so
 * tilt and offset do not pile up in the target from frame to frame. Code that turns the transforms
 * directly must also set the targets, or the next UpdateLook pulls the view back.
 */
#include "player/controller/MouseLook.h"

#include <numeric>

#include "foundation/config/kx_RuntimeSettingsProfile.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "foundation/pool/kx_MathUtility.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/QuaternionYaw.h"
#include "platform/render/Camera.h"
#include "player/input/kx_GameInput.h"
#include "player/input/kx_TouchPad.h"
#include "player/kx_PlayerReferences.h"

namespace Vantor::PlayerController {

using engine::Quaternion;
using Internal::Scriptables::MouseLookSettings;

// Loads on first use. The reference points into lookSettings, so it should not be held across
// Init, which assigns that pointer anew.
const MouseLookSettings& MouseLook::Settings() {
    if (!lookSettings) lookSettings = MouseLookSettings::Load();
    return *lookSettings;
}

void MouseLook::Init(engine::Transform* character, engine::Transform* camera) {
    m_CameraTransform = camera;
    m_CharacterBody = character;
    // Starting from the present rotations keeps the first UpdateLook from snapping the view to
    // identity.
    if (character) m_CharacterTargetRot = character->localRotation();
    if (camera) m_CameraTargetRot = camera->localRotation();
    FetchSettings();
    m_currentSensitivity = sensitivity;
    if (character) playerReferences = character->gameObject()->GetComponent<kx_PlayerReferences>();
    lookSettings = MouseLookSettings::Load();
}

void MouseLook::FetchSettings() {
    if (const kx_RuntimeSettingsProfile* profile = kx_Vantor::Settings()) {
        sensitivity = profile->GetFloat("Sensitivity", sensitivity);
        aimSensitivity = profile->GetFloat("Aim Sensitivity", aimSensitivity);
        InvertHorizontal = profile->GetBool("MouseH Invert", InvertHorizontal);
        InvertVertical = profile->GetBool("MouseV Invert", InvertVertical);
        // Without a gyroscope gyroInput stays null, which GyroEnabled tests before any reading is
        // taken.
        if (engine::Input::isGyroAvailable()) {
            if (!gyroInput) gyroInput = &engine::Input::gyro();
            gyroInput->SetEnabled(profile->GetBool("Gyroscope", gyroInput->enabled()));
            gyroSensitivity = profile->GetFloat("Gyro Sensitivity", gyroSensitivity);
            scopeGyroSensitivity = profile->GetFloat("Gyro Scope Sensitivity", scopeGyroSensitivity);
            invertGyroHorizontal = profile->GetBool("GyroH Invert", invertGyroHorizontal);
            invertGyroVertical = profile->GetBool("GyroV Invert", invertGyroVertical);
            _gyroScopeType =
                static_cast<GyroScopeType>(profile->GetInt("Gyroscope Type", static_cast<int>(_gyroScopeType)));
        }
    }
    // Runs with or without a profile. Fetching while aiming therefore drops back to the hip
    // sensitivity until OnAimChange(true) is called again.
    isAiming = false;
    m_currentSensitivity = sensitivity;
}

void MouseLook::OnAimChange(bool newAiming) {
    isAiming = newAiming;
    if (!isAiming) {
        m_currentSensitivity = sensitivity;
        return;
    }
    // Starts again from the base sensitivity, so repeated aim changes do not compound: 3 with an
    // aim factor of 0.5 gives 1.5 each time.
    m_currentSensitivity = sensitivity * aimSensitivity;
    if (Settings().aimSensitivityAdjust == MouseLookSettings::AimSensitivityAdjust::Relative)
        AdjustSensitivityBasedOnFOV();
}

// Scales the current value in place by the zoom at this moment: a field of view of 30 against a
// default of 60 halves it. A second call without a reset would halve it again.
void MouseLook::AdjustSensitivityBasedOnFOV() {
    kx_PlayerReferences* hub = playerReferences.get();
    if (!hub) return;
    const engine::Camera* camera = hub->playerCamera.get();
    const float defaultFov = hub->DefaultCameraFOV();
    if (!camera || defaultFov <= 0) return;
    m_currentSensitivity *= camera->fieldOfView / defaultFov;
}

bool MouseLook::GyroEnabled() const {
    if (!engine::Input::isGyroAvailable() || !gyroInput || !gyroInput->enabled()) return false;
    return _gyroScopeType == GyroScopeType::AlwaysOn || isAiming;
}

// The choice follows the gyroscope mode, not isAiming: in AlwaysOn mode the plain sensitivity also
// applies while aiming.
float MouseLook::GyroSensitivity() const {
    return _gyroScopeType == GyroScopeType::ScopeIn ? scopeGyroSensitivity : gyroSensitivity;
}

float MouseLook::VerticalAngle() const {
    const engine::Transform* camera = m_CameraTransform.get();
    return camera ? camera->localEulerAngles().x : 0.0f;
}

void MouseLook::Update() {
    // Covers a share of the remaining tilt each frame, 8% at 0.02 s. The clamp stops a long frame
    // from overshooting.
    const float t = engine::Mathf::Clamp01(4 * engine::Time::deltaTime());
    tiltValue = engine::Mathf::Lerp(tiltValue, tiltTarget, t);
    extraRotation = Quaternion::Euler(verticalOffset, 0, tiltValue);
}

float MouseLook::Smooth(std::vector<float>& window, float& mean, float value) const {
    // Being const, this cannot load the settings itself; UpdateLook calls Settings() first.
    const MouseLookSettings& s = *lookSettings;
    if (!s.useSmoothing) return mean = value;
    window.push_back(value);
    // With framesOfSmoothing at 5, the fifth value pushes out the oldest and four remain. At 1 or
    // less the window empties, and the next check returns the raw value instead of dividing by
    // zero.
    if (static_cast<float>(window.size()) >= s.framesOfSmoothing) window.erase(window.begin());
    if (window.empty()) return mean = value;
    const float sum = std::accumulate(window.begin(), window.end(), 0.0f);
    return mean = (mean + sum) / static_cast<float>(window.size());
}

void MouseLook::UpdateLook(engine::Transform* character, engine::Transform* camera, engine::Transform* ladder) {
    const MouseLookSettings& s = Settings();
    const float dt = engine::Time::deltaTime();
    engine::Vector2 pad;
    if (!kx_UtilityHelper::isMobile) pad = {kx_GameInput::MouseX(), kx_GameInput::MouseY()};
    else if (const kx_TouchPad* touchPad = kx_TouchPad::Instance()) pad = touchPad->GetInput(m_currentSensitivity);

    // Yaw.
    if (!ladder) {
        horizontalRotation = pad.x * m_currentSensitivity;
        if (InvertHorizontal) horizontalRotation = -horizontalRotation;
        if (GyroEnabled()) {
            const float g = GyroSensitivity() * gyroInput->rotationRateUnbiased().y;
            gyroRotation.x = invertGyroHorizontal ? g : -g;
            // The gyroscope is added after the pad's inversion and sensitivity, so its own invert
            // flag and scale act independently.
            horizontalRotation += gyroRotation.x;
        }
        Smooth(rotArrayX, rotAverageX, horizontalRotation);
        m_CharacterTargetRot = m_CharacterTargetRot * Quaternion::Euler(0, rotAverageX, 0);
    } else {
        // On a ladder the pad's yaw is ignored and the body eases toward the ladder's level
        // heading. A ladder facing straight up or down has none, so the target is left alone.
        const engine::Vector3 forward = ladder->forward();
        const engine::Vector3 flat{forward.x, 0, forward.z};
        if (flat.sqrMagnitude() > 0)
            m_CharacterTargetRot =
                Quaternion::Slerp(m_CharacterTargetRot, Quaternion::LookRotation(flat), 5 * dt);
    }

    // Pitch.
    verticalRotation = pad.y * m_currentSensitivity;
    if (InvertVertical) verticalRotation = -verticalRotation;
    if (GyroEnabled()) {
        float g = GyroSensitivity() * gyroInput->rotationRateUnbiased().x;
        if (invertGyroVertical) g = -g;
        gyroRotation.y = g;
        verticalRotation += g;
    }
    Smooth(rotArrayY, rotAverageY, verticalRotation);

    // Positive input lowers the pitch angle, which looks up. In camera-only mode the camera takes
    // the yaw too, unsmoothed.
    m_CameraTargetRot =
        m_CameraTargetRot * Quaternion::Euler(-rotAverageY, m_onlyCameraTransform ? horizontalRotation : 0.0f, 0);
    // Clamping the target itself means input past the limit is not stored, so reversing direction
    // responds at once.
    if (clampVerticalRotation) m_CameraTargetRot = ClampRotationAroundXAxis(m_CameraTargetRot);
    if (ClampHorizontal) {
        engine::Vector3 euler = m_CharacterTargetRot.eulerAngles();
        euler.y = kx_MathUtility::Clamp360Angle(euler.y, horizontalClamp.x, horizontalClamp.y);
        m_CharacterTargetRot = Quaternion::Euler(euler);
    }

    if (!s.lerpMovement) {
        if (character && !m_onlyCameraTransform) character->SetLocalRotation(m_CharacterTargetRot);
        if (camera) camera->SetLocalRotation(m_CameraTargetRot * extraRotation);
    } else {
        // With smoothTime at 5 and a 0.02 s frame, each write covers a tenth of the way to the
        // target.
        const float t = s.smoothTime * dt;
        if (character && !m_onlyCameraTransform)
            character->SetLocalRotation(Quaternion::Slerp(character->localRotation(), m_CharacterTargetRot, t));
        if (camera)
            camera->SetLocalRotation(Quaternion::Slerp(camera->localRotation(), m_CameraTargetRot * extraRotation, t));
    }
}

void MouseLook::ClampHorizontalRotation(float min, float max) {
    horizontalClamp = {min, max};
    ClampHorizontal = true;
}

void MouseLook::SetVerticalOffset(float amount) {
    verticalOffset = amount;
    // Rebuilt here so that the offset counts even before the next Update.
    extraRotation = Quaternion::Euler(amount, 0, tiltValue);
}

void MouseLook::CombineVerticalOffset() {
    // Moves the offset into the target, then zeroes it so it is not applied twice. The clamp comes
    // last because the sum can pass the limit: -85 with an offset of -10 is cut to -90 by default.
    m_CameraTargetRot = m_CameraTargetRot * extraRotation;
    verticalOffset = 0;
    extraRotation = Quaternion::Euler(0, 0, tiltValue);
    if (clampVerticalRotation) m_CameraTargetRot = ClampRotationAroundXAxis(m_CameraTargetRot);
}

Quaternion MouseLook::ClampRotationAroundXAxis(const Quaternion& q) const {
    return kx_MathUtility::ClampRotationAroundAxis(q, MinimumX, MaximumX, kx_MathUtility::Axis::X);
}

void MouseLook::PortBodyOrientationToCamera() {
    // Cleared before the null check, so camera-only mode ends even when a transform is gone.
    m_onlyCameraTransform = false;
    engine::Transform* body = m_CharacterBody.get();
    engine::Transform* camera = m_CameraTransform.get();
    if (!body || !camera) return;
    // The camera's world yaw is read before the body turns; the body then takes that yaw and the
    // camera keeps only its pitch.
    const float yaw = engine::EulerYaw(camera->rotation());
    body->SetRotation(Quaternion::Euler(0, yaw, 0));
    camera->SetLocalRotation(Quaternion::Euler(camera->localEulerAngles().x, 0, 0));
    // Targets are captured before extraRotation is put back on the camera, so that this last step
    // does not enter them.
    m_CharacterTargetRot = body->localRotation();
    m_CameraTargetRot = camera->localRotation();
    camera->SetLocalRotation(camera->localRotation() * extraRotation);
}

// An influence of 0 keeps the camera's present direction and 1 faces the given one. Yaw goes to
// the body target, pitch to the camera target, and roll is dropped. Without extrapolate only the
// targets change, and UpdateLook applies them later.
void MouseLook::LookAt(const engine::Vector3& direction, bool extrapolate, float influence) {
    engine::Transform* camera = m_CameraTransform.get();
    if (!camera || direction.sqrMagnitude() <= 0) return;
    const Quaternion r = Quaternion::Slerp(camera->rotation(), Quaternion::LookRotation(direction), influence);
    const engine::Vector3 euler = r.eulerAngles();
    m_CharacterTargetRot = Quaternion::Euler(0, euler.y, 0);
    m_CameraTargetRot = Quaternion::Euler(euler.x, 0, 0);
    if (extrapolate) {
        if (engine::Transform* body = m_CharacterBody.get()) body->SetLocalRotation(m_CharacterTargetRot);
        camera->SetLocalRotation(m_CameraTargetRot);
    }
}

}  // namespace Vantor::PlayerController
