/*
 * Turns a look point and a weapon state into IK goals and weights on a humanoid animator. The look
 * point and the arm weights live in fields and move by a fraction of deltaTime on each call, so a
 * pose builds up over frames and the caller must refresh deltaTime first. SolveLookAt moves
 * targetPosition and SolveArms turns the right hand toward it, so the arms use whatever look point
 * the last look pass left. TakeBones has to run before the right arm can be aimed or raised.
 */
#include "player/animation/kx_BodyIKSolver.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/core/Transform.h"

namespace Vantor {

using engine::AvatarIKGoal;
using engine::Quaternion;
using engine::Vector3;

// The clamp stops a long frame from overshooting: 6 per second over 0.02 s gives 0.12, while over
// 0.25 s the raw 1.5 becomes 1 and lands on the target.
float kx_BodyIKSolver::Rate(float perSecond, float dt) { return std::clamp(perSecond * dt, 0.0f, 1.0f); }

void kx_BodyIKSolver::ChooseHeadTarget(engine::Transform* target) {
    if (!target) {
        m_headTarget = Target.get();
        IsCustomHeadTarget = false;
    } else {
        m_headTarget = target;
        IsCustomHeadTarget = true;
    }
}

void kx_BodyIKSolver::TakeBones(engine::Animator& a) {
    m_headTransform = a.GetBoneTransform(engine::HumanBodyBones::Head);
    rightUpperArm = a.GetBoneTransform(engine::HumanBodyBones::RightUpperArm);
}

void kx_BodyIKSolver::SolveLookAt(engine::Animator& a, const Vector3& look) {
    a.SetLookAtWeight(Weight, Body, Head, Eyes, Clamp);
    targetPosition = Vector3::Slerp(targetPosition, look, Lerp * deltaTime);
    a.SetLookAtPosition(targetPosition);
}

void kx_BodyIKSolver::SolveArms(engine::Animator& a, PlayerFPState state, const Vector3* gripPosition,
                                const Quaternion* gripRotation) {
    const bool point = state != PlayerFPState::Running && state != PlayerFPState::Reloading;
    rightArmIKRotationWeight = Approach(rightArmIKRotationWeight, point ? 1.0f : 0.0f, Rate(6, deltaTime));
    leftArmIkWight = Approach(leftArmIkWight, point ? 1.0f : 0.0f, Rate(6, deltaTime));
    if (gripPosition && gripRotation) {
        a.SetIKPosition(AvatarIKGoal::LeftHand, *gripPosition);
        a.SetIKRotation(AvatarIKGoal::LeftHand, *gripRotation);
    }
    if (rightArmIKRotationWeight > 0)
        if (engine::Transform* upper = rightUpperArm.get()) {
            const Vector3 toTarget = targetPosition - upper->position();
            // A look point practically on the shoulder gives no usable direction, so no new
            // right-hand rotation is set.
            if (toTarget.sqrMagnitude() > 1e-8f)
                a.SetIKRotation(AvatarIKGoal::RightHand, Quaternion::LookRotation(toTarget) * Quaternion::Euler(HandOffset));
        }
    const bool aiming = state == PlayerFPState::Aiming || state == PlayerFPState::FireAiming;
    // The weight tops out at 0.5, so aiming blends the hand between its animated place and the eye
    // point.
    rightArmIKPositionWeight = Approach(rightArmIKPositionWeight, aiming ? 0.5f : 0.0f, Rate(7, deltaTime));
    if (engine::Transform* headBone = m_headTransform.get())
        a.SetIKPosition(AvatarIKGoal::RightHand, headBone->TransformPoint(AimSightPosition));
    a.SetIKRotationWeight(AvatarIKGoal::RightHand, rightArmIKRotationWeight);
    a.SetIKPositionWeight(AvatarIKGoal::RightHand, rightArmIKPositionWeight);
    a.SetIKPositionWeight(AvatarIKGoal::LeftHand, leftArmIkWight);
    a.SetIKRotationWeight(AvatarIKGoal::LeftHand, leftArmIkWight);
}

void kx_BodyIKSolver::ReleaseHands(engine::Animator& a) {
    for (AvatarIKGoal goal : {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand}) {
        a.SetIKPositionWeight(goal, 0);
        a.SetIKRotationWeight(goal, 0);
    }
}

}  // namespace Vantor
