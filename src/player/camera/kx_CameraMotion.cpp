/*
 * Builds the camera's local rotation each update from breathing, turning and strafing, and lays
 * the weapon bob and the landing dip over it. BreathingStep leaves pitch and yaw in
 * breathRotation, and WiggleStep adds the roll and eases rotationMotion toward the result, so
 * breathing must run first. The bob and the dip are multiplied on at the write and never stored in
 * rotationMotion.
 */
#include "player/camera/kx_CameraMotion.h"

#include <cmath>

#include "foundation/config/kx_GameData.h"
#include "foundation/events/kx_EventHandler.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "player/input/kx_GameInput.h"

namespace Vantor {

using engine::Mathf;
using engine::Quaternion;

void kx_CameraMotion::Awake() {
    kx_CameraMotionBase::Awake();
    // A private copy: changing it at run time leaves the loaded settings alone.
    motionSettings = *kx_CameraMotionSettings::Instance();
    m_breatingAmplitude = motionSettings.breatheAmplitude;
    rotationMotion = CachedTransform()->localRotation();
}

void kx_CameraMotion::OnEnable() {
    kx_CameraMotionBase::OnEnable();
    landListener_ = kx_EventHandler::onPlayerLand.Add(this, [this](float impact) { OnSmallImpact(impact); });
    if (const kx_GameData* data = kx_GameData::Instance()) wiggleMotion = data->playerCameraWiggle;
}

void kx_CameraMotion::OnDisable() {
    kx_CameraMotionBase::OnDisable();
    kx_EventHandler::onPlayerLand.Remove(landListener_);
    landListener_ = 0;
}

void kx_CameraMotion::OnUpdate() {
    if (!kx_GameInput::isCursorLocked()) return;
    BreathingStep();
    WiggleStep();
    CachedTransform()->SetLocalRotation(rotationMotion * extraRotation);
}

void kx_CameraMotion::BreathingStep() {
    if (!breathingMotion) return;
    // A period of 0 would divide by zero, so it counts as 1.
    const float period = motionSettings.breathePeriod != 0 ? motionSettings.breathePeriod : 1;
    const float t = (engine::Time::time() - m_startBreathingTime) / period;
    // Pitch runs at half the rate of yaw: with a period of 1, yaw repeats after about 6.28 seconds
    // and pitch after 12.57.
    breathRotation = engine::Vector3(m_breatingAmplitude * std::cos(t / 2), m_breatingAmplitude * std::sin(t), 0);
}

void kx_CameraMotion::WiggleStep() {
    if (!wiggleMotion) return;
    const kx_CameraMotionSettings& s = motionSettings;
    // With a tiltAngle of 6, a mouse step of 0.5 rolls -3 degrees, while a step of 2 stops at -6.
    float roll = Mathf::Clamp(-kx_GameInput::MouseX() * s.tiltAngle, -s.tiltAngle, s.tiltAngle);
    if (s.sideMoveEffector > 0) {
        const float target = -kx_GameInput::Horizontal() * s.sideMoveEffector;
        // The factor stays within 0..1 so a long frame cannot overshoot. With the defaults, full
        // strafe and a 0.02 s frame it is 0.16, taking sideTilt from 0 to -0.48 of -3.
        sideTilt = Mathf::Lerp(sideTilt, target, Mathf::Clamp(engine::Time::deltaTime() * 2 * s.smooth, 0, 1));
        roll += sideTilt;
    }
    if (kx_GameInput::Aim(GameInputType::Hold)) roll *= s.aimMultiplier;
    breathRotation.z = roll;
    rotationMotion = Quaternion::Slerp(rotationMotion, Quaternion::Euler(breathRotation.x, breathRotation.y, roll),
                                       engine::Time::smoothDeltaTime() * s.smooth);
}

// Turning it on restarts the phase at zero; turning it off ignores the given amplitude and clears
// the angles, which WiggleStep then eases out.
void kx_CameraMotion::SetActiveBreathing(bool active, float amplitude) {
    breathingMotion = active;
    if (active) {
        m_breatingAmplitude = amplitude;
        m_startBreathingTime = engine::Time::time();
    } else {
        m_breatingAmplitude = motionSettings.breatheAmplitude;
        breathRotation = engine::Vector3::zero();
    }
}

void kx_CameraMotion::OnSmallImpact(float) {
    if (isActiveAndEnabled()) StartCoroutine(DownMotion());
}

engine::Routine kx_CameraMotion::DownMotion() {
    const float duration = motionSettings.downMotionDuration > 0 ? motionSettings.downMotionDuration : 1;
    float d = 0;
    while (d <= 1) {
        d += engine::Time::deltaTime() / duration;
        // With the default curve and DownAmount, half-way through the dip gives 8 degrees.
        const float pitch = motionSettings.downPitchMovement.Evaluate(d) * motionSettings.DownAmount;
        CachedTransform()->SetLocalRotation(rotationMotion * extraRotation * Quaternion::Euler(pitch, 0, 0));
        co_await engine::NextFrame();
    }
}

}  // namespace Vantor
