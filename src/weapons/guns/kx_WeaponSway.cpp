/*
 * Drives the weapon's local position and rotation from look, movement and strafe input, blending
 * from the current pose each frame instead of setting it outright. Awake records the rest position
 * to which the offsets are added. OnEnable and OnDisable pair the event subscriptions that track
 * aiming and start the landing dip, a coroutine that writes the same local rotation as OnUpdate.
 * amplitudeMultiplier scales the input-driven offsets but not the dip.
 */
#include "weapons/guns/kx_WeaponSway.h"

#include <algorithm>

#include "foundation/events/kx_EventHandler.h"
#include "match/room/kx_RoomMenu.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "player/input/kx_GameInput.h"

namespace Vantor {

namespace {
// Without a room menu the cursor counts as locked, so the sway still runs.
bool CursorLocked() {
    const kx_RoomMenu* menu = kx_RoomMenu::Instance();
    return !menu || menu->isCursorLocked;
}
}  // namespace

void kx_WeaponSway::Awake() {
    kx_WeaponSwayBase::Awake();
    m_Transform = transform();
    defaultPosition = transform()->localPosition();
    defaultRotation = transform()->localRotation();
    amount_ = delayAmplitude;
    defaultEuler = transform()->localEulerAngles();
}

void kx_WeaponSway::OnEnable() {
    kx_WeaponSwayBase::OnEnable();
    kx_EventHandler::onPlayerLand.Add(this, [this](float value) { OnLand(value); });
    kx_EventHandler::onLocalAimChanged.Add(this, [this](bool aiming) { isAiming = aiming; });
    // A weapon change clears the aim flag, so the full push returns without waiting for an aim
    // event.
    kx_EventHandler::onChangeWeapon.Add(this, [this](int) { isAiming = false; });
    kx_EventHandler::onLocalPlayerStateChanged.Add(this, [](PlayerState, PlayerState) {});
}

void kx_WeaponSway::OnDisable() {
    kx_EventHandler::onPlayerLand.RemoveAll(this);
    kx_EventHandler::onLocalAimChanged.RemoveAll(this);
    kx_EventHandler::onChangeWeapon.RemoveAll(this);
    kx_EventHandler::onLocalPlayerStateChanged.RemoveAll(this);
    kx_WeaponSwayBase::OnDisable();
}

void kx_WeaponSway::ResetSettings() {
    amount_ = delayAmplitude;
    amplitudeMultiplier = 1;
}

void kx_WeaponSway::OnUpdate() {
    if (!CursorLocked()) return;
    engine::Transform* t = transform();
    const float dt = engine::Time::smoothDeltaTime();
    deltaTime = dt;
    // Delay behind the look, push with forward movement.
    factorX = std::clamp(-kx_GameInput::MouseX() * dt * amount_ * amplitudeMultiplier, -maxAmount, maxAmount);
    // With amount_ 2, multiplier 1 and a 0.02 s frame, an input of 1 gives -0.04, inside maxAmount
    // 0.05; an input of 2 gives -0.08 and is held at -0.05.
    factorY = std::clamp(-kx_GameInput::MouseY() * dt * amount_ * amplitudeMultiplier, -maxAmount, maxAmount);
    // Aiming cuts the push to a tenth, 0.2 to 0.02, before amplitudeMultiplier scales it further.
    const float push = pushAmplutide * (isAiming ? 0.1f : 1.0f);
    factorZ = -kx_GameInput::Vertical() * push * amplitudeMultiplier;
    targetVector = defaultPosition + engine::Vector3{factorX, factorY, factorZ};
    // The clamped offsets double as tilt: an offset of 0.05 becomes an Euler angle of 5.
    delayRotation = engine::Quaternion::Euler(factorY * 100, factorX * -100, 0);
    t->SetLocalPosition(engine::Vector3::Lerp(t->localPosition(), targetVector, dt * Smoothness));
    // Roll with strafing.
    defaultEuler.z = -kx_GameInput::Horizontal() * sideAngleAmplitude * amplitudeMultiplier;
    defaultRotation =
        engine::Quaternion::Slerp(engine::Quaternion::Euler(defaultEuler), engine::Quaternion::identity(), dt * Smoothness);
    // Back towards the rest pose.
    t->SetLocalRotation(engine::Quaternion::Slerp(t->localRotation(), defaultRotation * delayRotation, dt * m_ReturnSpeed));
}

void kx_WeaponSway::OnLand(float value) {
    if (!gameObject()->activeInHierarchy()) return;
    StartCoroutine(LandingDip(value), "LandingDip");
}

engine::Routine kx_WeaponSway::LandingDip(float value) {
    // A value of 1.65 gives f = 0.5: half of DownAmount, 6.5, and a random sideways turn between
    // -6 and 6.
    const float f = std::clamp(value / 3.3f, 0.0f, 1.0f);
    const engine::Quaternion start = transform()->localRotation();
    const engine::Quaternion target =
        start * engine::Quaternion::Euler(f * DownAmount, engine::Random::Range(-f * SliderAmount, f * SliderAmount), start.z);
    float t = 0;
    while (t < 1) {
        // At m_time 0.2 and 0.02 s frames the dip takes about ten steps. A zero or negative m_time
        // finishes it in one step and avoids the division. The loop ends in the dipped pose;
        // OnUpdate's blend brings the weapon back.
        t += m_time > 0 ? engine::Time::deltaTime() / m_time : 1.0f;
        transform()->SetLocalRotation(engine::Quaternion::Slerp(start, target, downCurve.Evaluate(std::min(t, 1.0f))));
        co_await engine::NextFrame();
    }
}

}  // namespace Vantor
