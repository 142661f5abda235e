#pragma once
// The look and arm IK the body (kx_PlayerIK) and the first-person shadow (kx_PlayerShadowIK)
// share, on whichever animator they drive: the head's look-at weights and its look point eased
// toward the target (layer 0); the left hand on the weapon's grip, the right hand turned toward
// the look point and raised to the eyes while aiming, each weight eased toward pointing or not
// (layer 1).

#include "foundation/types/PlayerFPState.h"
#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace Vantor {

class kx_BodyIKSolver {
public:
    engine::Ref<engine::Transform> Target;
    float Weight = 1;
    float Body = 0.3f;
    float Head = 1;
    float Eyes = 0;
    float Clamp = 0.5f;
    float Lerp = 8;  // how fast the look point follows the target, per second
    engine::Vector3 HandOffset;
    engine::Vector3 AimSightPosition{0.02f, 0.19f, 0.02f};

    engine::Ref<engine::Animator> animator;
    engine::Vector3 targetPosition;
    float rightArmIKRotationWeight = 1;
    float leftArmIkWight = 1;
    float rightArmIKPositionWeight = 0;
    engine::Ref<engine::Transform> m_headTransform;
    engine::Ref<engine::Transform> rightUpperArm;
    float deltaTime = 0.02f;
    // The head's look target: the custom one given, else Target.
    mutable bool IsCustomHeadTarget = false;
    mutable engine::Ref<engine::Transform> m_headTarget;

protected:
    // A custom head target, or back to Target with none.
    void ChooseHeadTarget(engine::Transform* target);
    // `from` moved the fraction `b` of the way to `to`; a per-second rate as this frame's fraction.
    static float Approach(float from, float to, float b) { return from + (to - from) * b; }
    static float Rate(float perSecond, float dt);
    // The head and right upper arm bones of the animator.
    void TakeBones(engine::Animator& a);
    // Layer 0: the look-at weights, and the look point eased toward `look`.
    void SolveLookAt(engine::Animator& a, const engine::Vector3& look);
    // Layer 1 with the weapon held: the left hand on the grip when one is given, the right hand
    // pointing unless running or reloading, raised to the eyes while aiming.
    void SolveArms(engine::Animator& a, PlayerFPState state, const engine::Vector3* gripPosition,
                   const engine::Quaternion* gripRotation);
    // Layer 1 without a weapon to hold: the hands follow the animation.
    static void ReleaseHands(engine::Animator& a);
};

}  // namespace Vantor
