/*
 * Smooths a body's motion into values an animator can use. Read blends the new velocity and yaw
 * change into the fields, and Write copies them out unchanged, so Read has to come first in a
 * frame. PlayStateChange stores nothing; its caller remembers the previous state.
 */
#include "player/animation/kx_LocomotionParameters.h"

#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/QuaternionYaw.h"

namespace Vantor {

namespace {
float Approach(float from, float to, float b) { return from + (to - from) * b; }

// Degrees turned from `last` to `now`, wrapped into (-180, 180].
float TurnDelta(float now, float last) {
    // From 350 to 10 the difference is -340, which becomes 20; from 10 to 350 it is 340, which
    // becomes -20.
    float d = std::fmod(now - last, 360.0f);
    if (d < 0) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

struct Hashes {
    int bodyState = engine::Animator::StringToHash("BodyState");
    int vertical = engine::Animator::StringToHash("Vertical");
    int horizontal = engine::Animator::StringToHash("Horizontal");
    int speed = engine::Animator::StringToHash("Speed");
    int turn = engine::Animator::StringToHash("Turn");
    int grounded = engine::Animator::StringToHash("isGround");
};
}  // namespace

void kx_LocomotionParameters::Read(const engine::Transform* root, const engine::Vector3& velocity, float blend,
                                   engine::Vector3& localVelocity, float& velocityMagnitude) {
    if (root) localVelocity = root->InverseTransformDirection(velocity);
    // With blend 0.2 and a steady target of 4, the value goes 0, 0.8, 1.44 and so on.
    vertical = Approach(vertical, localVelocity.z, blend);
    horizontal = Approach(horizontal, localVelocity.x, blend);
    velocityMagnitude = velocity.magnitude();
    movementSpeed = Approach(movementSpeed, velocityMagnitude, blend);
    const float now = engine::Time::time();
    if (velocityMagnitude > 0.1f) timeSinceLastMove = now;
    const float yaw = root ? engine::EulerYaw(root->rotation()) : lastYRotation;
    const float d = TurnDelta(yaw, lastYRotation);
    turnSpeed = d;
    TurnLerp = Approach(TurnLerp, d, blend);
    // This must follow the blend to override it. While moving, the stamp above equals now, so the
    // turn is 0 then too.
    if (now - timeSinceLastMove < 1.0f) TurnLerp = 0;
    // The reference yaw is sampled every seventh frame, so a steady 2 degrees per frame builds d
    // up from 2 to 14 before it restarts.
    if (engine::Time::frameCount() % 7 == 0) lastYRotation = yaw;
}

void kx_LocomotionParameters::Write(engine::Animator& animator, PlayerState bodyState, bool grounded) const {
    static const Hashes hash;  // the names' hashes never change
    animator.SetInteger(hash.bodyState, static_cast<int>(bodyState));
    animator.SetFloat(hash.vertical, vertical);
    animator.SetFloat(hash.horizontal, horizontal);
    animator.SetFloat(hash.speed, movementSpeed);
    animator.SetFloat(hash.turn, TurnLerp);
    animator.SetBool(hash.grounded, grounded);
}

void kx_LocomotionParameters::PlayStateChange(engine::Animator& animator, PlayerState last, PlayerState now) {
    if (last == now) return;
    // When a slide ends in gliding, the gliding fade below is requested after this one on the same
    // layer.
    if (last == PlayerState::Sliding) animator.CrossFadeInFixedTime("Move", 0.2f, 0);
    if (now == PlayerState::Gliding) {
        animator.Play("EmptyUpper", 1);
        animator.CrossFadeInFixedTime("gliding-1", 0.33f, 0);
    }
    if (now == PlayerState::Dropping) animator.Play("EmptyUpper", 1);
    if (now == PlayerState::Sliding) animator.Play("Slide", 0);
}

}  // namespace Vantor
