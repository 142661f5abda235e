#pragma once
// The locomotion parameters the body animator (kx_PlayerAnimations) and the first-person legs and
// shadow (kx_PlayerLegs) share: the velocity in the player root's space, smoothed into "Vertical",
// "Horizontal" and "Speed", the turn since the root's last sampled yaw as "Turn" (held at 0 for a
// second after the last move), and the body state's cross-fades when it changes.

#include "foundation/types/KitEnums.h"
#include "platform/math/Vector3.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace Vantor {

class kx_LocomotionParameters {
public:
    float vertical = 0;
    float horizontal = 0;
    float turnSpeed = 0;
    float TurnLerp = 0;
    float lastYRotation = 0;
    float movementSpeed = 0;
    float timeSinceLastMove = -1000;

    // This frame's motion: `blend` is the frame's smoothing factor (0..1). The velocity in the
    // root's space goes to localVelocity (kept without a root), its length to velocityMagnitude.
    void Read(const engine::Transform* root, const engine::Vector3& velocity, float blend,
              engine::Vector3& localVelocity, float& velocityMagnitude);
    // "BodyState", "Vertical", "Horizontal", "Speed", "Turn" and "isGround".
    void Write(engine::Animator& animator, PlayerState bodyState, bool grounded) const;
    // The cross-fades and upper-body plays of a body state change from `last` to `now`.
    static void PlayStateChange(engine::Animator& animator, PlayerState last, PlayerState now);
};

}  // namespace Vantor
