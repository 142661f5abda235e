/*
 * Sways the weapon holder and the camera from one phase counter that drives two sine waves, pitch
 * at twice the rate of roll. The fixed step turns the motor's speed into candidate phase steps,
 * advances the phase, poses the holder and plays footsteps. The frame update picks the candidate,
 * amplitude and smoothing that suit the body state, and the next fixed step uses them. When a
 * state machine animates the weapon, the frame update eases the holder to rest instead, while the
 * phase and footsteps carry on.
 */
#include "weapons/guns/kx_WeaponBob.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/events/kx_EventHandler.h"
#include "match/room/kx_RoomMenu.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkView.h"
#include "player/camera/kx_CameraMotionBase.h"
#include "player/controller/kx_FirstPersonControllerBase.h"
#include "player/kx_PlayerReferences.h"

namespace Vantor {

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// The wave through the curve: [-1, 1] onto [0, 1], shaped, and back.
float Shape(float w, const engine::AnimationCurve& curve) {
    const float v = curve.Evaluate((w + 1.0f) * 0.5f);
    // Caps the curve at 1 and sends a negative value to -1, so the wave stays in range: 0.8
    // becomes 0.6, and 1.2 becomes 1.
    return v >= 0 ? 2.0f * std::min(v, 1.0f) - 1.0f : -1.0f;
}

bool CursorLocked() {
    // With no room menu the cursor counts as locked, so the bob is not forced to idle.
    const kx_RoomMenu* menu = kx_RoomMenu::Instance();
    return !menu || menu->isCursorLocked;
}
}  // namespace

const kx_WeaponBobSettings& kx_WeaponBob::Settings() {
    if (!settings) settings = kx_WeaponBobSettings::Load();
    // Falls back to default tuning so the returned reference is valid even when loading gives
    // nothing.
    if (!settings) settings = std::make_shared<const kx_WeaponBobSettings>();
    return *settings;
}

kx_FirstPersonControllerBase* kx_WeaponBob::Motor() {
    // Looked up again on later calls while still unset; callers must handle null.
    if (!motor && playerReferences) motor = playerReferences->firstPersonController;
    return motor.get();
}

bool kx_WeaponBob::IsOwner() const {
    const engine::net::NetworkView* view = playerReferences ? playerReferences->networkView.get() : nullptr;
    // Without a network view the player counts as the owner.
    return !view || view->isMine();
}

void kx_WeaponBob::Awake() {
    kx_WeaponBobBase::Awake();
    playerReferences = GetComponentInParent<kx_PlayerReferences>(true);
    Motor();
    // The rest position must be captured before any bob moves the holder, since every later offset
    // is added to it.
    midpoint = transform()->localPosition();
    localRotation = transform()->localEulerAngles();
    SetIntensitity(1);
    rotationIntensity = 1;
}

void kx_WeaponBob::OnEnable() {
    kx_WeaponBobBase::OnEnable();
    kx_EventHandler::onLocalAimChanged.Add(this, [this](bool aiming) { OnAimChange(aiming); });
}

void kx_WeaponBob::OnDisable() {
    // The handler captures this, so it has to go before the object does, and re-enabling would
    // otherwise register it twice.
    kx_EventHandler::onLocalAimChanged.RemoveAll(this);
    kx_WeaponBobBase::OnDisable();
}

void kx_WeaponBob::OnAimChange(bool aiming) {
    const kx_WeaponBobSettings& s = Settings();
    // With the default tuning aiming cuts the shift to 1% but the rotation only to 33%.
    SetIntensitity(aiming ? s.AimIntensity : 1.0f);
    rotationIntensity = aiming ? s.aimRotationIntensity : 1.0f;
}

void kx_WeaponBob::AnimatedThis(std::function<void(PlayerState)> callback, bool use) {
    AnimateCallback = std::move(callback);
    useAnimation = use;
}

void kx_WeaponBob::IdleValues() {
    const kx_WeaponBobSettings& s = Settings();
    bobbingSpeed = tempIdleSpeed;
    // A tenth of the walking sway: 0.04 gives 0.004.
    BobbingAmount = s.WalkOscillationAmount * 0.1f;
    lerp = s.WalkLerpSpeed;
    eulerZ = s.EulerZAmount;
    eulerX = s.EulerXAmount;
}

void kx_WeaponBob::StateValues(kx_FirstPersonControllerBase& m) {
    const PlayerState state = m.State;
    // Jumping and riding keep the values of the last state.
    if (state == PlayerState::Jumping || state == PlayerState::InVehicle) return;
    const kx_WeaponBobSettings& s = Settings();
    const float speed = m.VelocityMagnitude();
    if (state == PlayerState::Running) {
        bobbingSpeed = tempRunSpeed;
        BobbingAmount = s.RunOscillationAmount;
        lerp = s.RunLerpSpeed;
        eulerZ = s.RunEulerZAmount;
        eulerX = s.RunEulerXAmount;
    } else if (speed > 0.1f) {
        bobbingSpeed = tempWalkSpeed;
        BobbingAmount = s.WalkOscillationAmount;
        lerp = s.WalkLerpSpeed;
        eulerZ = s.EulerZAmount;
        eulerX = s.EulerXAmount;
    }
    // Runs last so that standing still, or a free cursor, overrides even the running values.
    if (speed < 0.1f || !CursorLocked()) IdleValues();
}

void kx_WeaponBob::OnUpdate() {
    kx_FirstPersonControllerBase* m = Motor();
    if (!m) return;
    if (useAnimation) {
        if (!AnimateCallback) return;
        AnimateCallback(m->State);
        const float dt = engine::Time::smoothDeltaTime();
        MoveToDefault(dt);
        // Apply leaves the holder alone in this mode, so the move to rest happens here.
        MoveHolder(midpoint, dt);
    }
    StateValues(*m);
}

void kx_WeaponBob::OnFixedUpdate() {
    kx_FirstPersonControllerBase* m = Motor();
    if (!m || !IsOwner()) return;
    const kx_WeaponBobSettings& s = Settings();
    // All three stay zero when the idle speed is zero, which stops the phase for walking and
    // running too.
    tempWalkSpeed = tempRunSpeed = tempIdleSpeed = 0;
    if (s.idleBobbingSpeed != 0) {
        const float current = m->GetCurrentSpeed();
        // Radians per fixed step: at speed 4 and multiplier 1 the phase advances 0.24.
        tempWalkSpeed = current * 0.06f * s.WalkSpeedMultiplier;
        tempRunSpeed = current * 0.03f * s.RunSpeedMultiplier;
        tempIdleSpeed = s.idleBobbingSpeed;
    }
    waveslice = std::sin(2.0f * timer);
    waveslice2 = std::sin(timer);
    timer += bobbingSpeed;
    // A full turn is one period of the roll wave and two of the pitch wave, so wrapping causes no
    // jump in either.
    if (timer > kTwoPi) timer -= kTwoPi;
    waveslice = Shape(waveslice, s.pitchCurve);
    waveslice2 = Shape(waveslice2, s.rollCurve);
    Apply(*m);
    Footsteps(*m);
}

void kx_WeaponBob::Apply(kx_FirstPersonControllerBase& m) {
    if (useAnimation) return;
    const kx_WeaponBobSettings& s = Settings();
    const float dt = engine::Time::smoothDeltaTime();
    engine::Transform* holder = transform();
    const PlayerState state = m.State;
    // In the air, in a vehicle or at the pitch wave's zero crossing, the target is the rest pose.
    if (waveslice == 0 || !m.isGrounded() || state == PlayerState::InVehicle) {
        MoveToDefault(dt);
    } else {
        float lift = waveslice * BobbingAmount * Intensitity();
        if (!s.pitchTowardUp) lift = -lift;
        if (m.VelocityMagnitude() > 0.1f && state != PlayerState::Idle) {
            // Moving adds the sideways roll wave to the lift; standing still below keeps the lift
            // alone.
            currentPosition = midpoint + engine::Vector3{Intensitity() * BobbingAmount * waveslice2, lift, 0};
            currentRotation = localRotation + engine::Vector3{waveslice * eulerX * rotationIntensity, 0,
                                                              waveslice2 * eulerZ * rotationIntensity};
            // The camera gets a third of the holder's pitch and the full roll, each scaled by the
            // motor's head bob magnitude.
            bobEuler = engine::Vector3{waveslice * eulerX * rotationIntensity * 0.33f * m.GetHeadBobMagnitudes(true),
                                       0, waveslice2 * eulerZ * rotationIntensity * m.GetHeadBobMagnitudes(false)};
            holder->SetLocalRotation(engine::Quaternion::Slerp(holder->localRotation(),
                                                               engine::Quaternion::Euler(currentRotation), dt * lerp));
            bobRotation = engine::Quaternion::Slerp(bobRotation, engine::Quaternion::Euler(bobEuler), dt * lerp);
        } else {
            currentPosition = midpoint + engine::Vector3{0, lift, 0};
            holder->SetLocalRotation(
                engine::Quaternion::Slerp(holder->localRotation(), engine::Quaternion::identity(), dt * 10));
            bobRotation = engine::Quaternion::Slerp(bobRotation, engine::Quaternion::identity(), dt * lerp);
        }
    }
    MoveHolder(currentPosition, dt);
    if (playerReferences)
        if (kx_CameraMotionBase* camera = playerReferences->cameraMotion.get()) camera->AddCameraRotation(bobRotation);
}

void kx_WeaponBob::Footsteps(kx_FirstPersonControllerBase& m) {
    if (!m.isGrounded() || m.State == PlayerState::InVehicle || m.VelocityMagnitude() <= 0.1f) return;
    // The flag lets each extreme of the roll wave sound once, so one cycle gives two steps. An
    // unshaped wave stays above 0.97 for about 0.49 radians, so a 0.24 phase step lands there at
    // least twice, and the second hit is silent.
    if (waveslice2 >= 0.97f && !rightFoot) {
        m.PlayFootStepSound();
        rightFoot = true;
    } else if (waveslice2 <= -0.97f && rightFoot) {
        m.PlayFootStepSound();
        rightFoot = false;
    }
}

void kx_WeaponBob::MoveToDefault(float dt) {
    // Only retargets the position; MoveHolder does the moving.
    currentPosition = midpoint;
    engine::Transform* holder = transform();
    holder->SetLocalRotation(engine::Quaternion::Slerp(holder->localRotation(), engine::Quaternion::identity(), dt * 12));
    bobRotation = engine::Quaternion::Slerp(bobRotation, engine::Quaternion::identity(), dt * lerp);
}

void kx_WeaponBob::MoveHolder(const engine::Vector3& target, float dt) {
    engine::Transform* holder = transform();
    // The clamp prevents overshoot on long frames: a lerp of 4 over 0.5 seconds gives 2, cut to 1.
    holder->SetLocalPosition(engine::Vector3::Lerp(holder->localPosition(), target, std::clamp(dt * lerp, 0.0f, 1.0f)));
}

void kx_WeaponBob::Stop() {
    IdleValues();
    MoveToDefault(engine::Time::smoothDeltaTime());
}

}  // namespace Vantor
