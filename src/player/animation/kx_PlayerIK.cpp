/*
 * Applies the body's IK each time the animator runs its IK pass. Init collects the bones and hub
 * references that the passes rely on. Layer 0 eases the look point and plants the feet; layer 1
 * then poses the arms from that look point, the weapon's grip and the synced weapon state. The
 * grip reaches the left hand indirectly: the gun's transform feeds a constraint on the hub's
 * left-arm object, and the arm step reads that object's pose.
 */
#include "player/animation/kx_PlayerIK.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/animation/ParentConstraint.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "player/animation/kx_BodyIKHandler.h"
#include "player/animation/kx_PlayerAnimationsBase.h"
#include "player/kx_PlayerReferences.h"
#include "player/sync/kx_PlayerNetwork.h"
#include "weapons/guns/kx_NetworkGun.h"

namespace Vantor {

using engine::AvatarIKGoal;
using engine::AvatarIKHint;
using engine::Quaternion;
using engine::Vector3;

kx_PlayerReferences* kx_PlayerIK::References() {
    if (!m_playerReferences) m_playerReferences = GetComponentInParent<kx_PlayerReferences>(true);
    return m_playerReferences.get();
}

void kx_PlayerIK::Awake() {
    kx_Behaviour::Awake();
    Init();
}

void kx_PlayerIK::Init() {
    kx_PlayerReferences* hub = References();
    if (!hub) return;
    PlayerAnimation = hub->playerAnimations.get();
    animator = hub->PlayerAnimator();
    m_leftArmRef = hub->leftArmTarget.get();
    // A head target chosen before Init ran is kept.
    if (!m_headTarget) SetHeadLookTarget(nullptr);
    if (engine::Animator* a = animator.get()) {
        TakeBones(*a);
        if (useFootPlacement) {
            LeftFeed = a->GetBoneTransform(engine::HumanBodyBones::LeftFoot);
            RightFeed = a->GetBoneTransform(engine::HumanBodyBones::RightFoot);
        }
    }
}

engine::Transform* kx_PlayerIK::HeadLookTarget() const {
    // Falls back to Target whenever no head target is held, which is why this const getter writes
    // mutable fields.
    if (!m_headTarget) {
        m_headTarget = Target.get();
        IsCustomHeadTarget = false;
    }
    return m_headTarget.get();
}

void kx_PlayerIK::SetHeadLookTarget(engine::Transform* target) { ChooseHeadTarget(target); }

kx_PlayerNetwork* kx_PlayerIK::PlayerSync() {
    kx_PlayerReferences* hub = References();
    return hub ? hub->playerNetwork.get() : nullptr;
}

// More than a getter: each call also passes the gun's grip to the left-arm constraint, so a weapon
// swap is picked up here.
engine::Transform* kx_PlayerIK::LeftHandTarget() {
    kx_PlayerNetwork* sync = PlayerSync();
    kx_NetworkGun* gun = sync ? sync->CurrenGun.get() : nullptr;
    if (!gun) return nullptr;
    engine::Transform* grip = gun->LeftHandPosition.get();
    CompareLeftArmTarget(grip);
    return grip;
}

bool kx_PlayerIK::inPointMode() {
    kx_PlayerNetwork* sync = PlayerSync();
    if (!sync) return true;
    return sync->FPState != PlayerFPState::Running && sync->FPState != PlayerFPState::Reloading;
}

void kx_PlayerIK::CompareLeftArmTarget(engine::Transform* target) {
    // This runs on each arm pass, so the constraint is rebuilt only when the grip really changes.
    if (target == oldLHTarget.get()) return;
    oldLHTarget = target;
    engine::Transform* arm = m_leftArmRef.get();
    auto* constraint = arm ? arm->gameObject()->GetComponent<engine::ParentConstraint>() : nullptr;
    if (!constraint) return;
    constraint->ClearSources();
    if (!target) return;
    // The arm object is moved at once because ArmsIK reads its pose later in the same pass.
    arm->SetPositionAndRotation(target->position(), target->rotation());
    constraint->AddSource(engine::ConstraintSource{target, 1.0f});
}

void kx_PlayerIK::OnAnimatorIK(int layerIndex) {
    engine::Animator* a = animator.get();
    // Without a head target the arms and feet are not solved either, since the right hand also
    // needs a look point.
    if (!HeadLookTarget() || !a) return;
    // The shared solver steps and LegIK take their easing rates from this field, so it must be set
    // before they run.
    deltaTime = engine::Time::deltaTime();
    if (layerIndex == 0)
        LowerBody();
    else if (layerIndex == 1)
        UpperBody();
}

void kx_PlayerIK::LowerBody() {
    engine::Animator* a = animator.get();
    SolveLookAt(*a, HeadLookTarget()->position());

    kx_PlayerAnimationsBase* body = PlayerAnimation.get();
    // Feet are planted only while grounded and at a speed of 0.1 or less; in motion, pinned feet
    // would fight the walk animation.
    if (useFootPlacement && body && body->IsGrounded && body->LocalVelocity.magnitude() <= 0.1f) {
        LegIK(LeftFeed.get(), AvatarIKGoal::LeftFoot, AvatarIKHint::LeftKnee, leftKneeTarget, leftFeetRotationOffset,
              lFootIKWeight);
        LegIK(RightFeed.get(), AvatarIKGoal::RightFoot, AvatarIKHint::RightKnee, rightKneeTarget,
              rightFeetRotationOffset, rFootIKWeight);
        return;
    }
    // Moving (or in the air): the feet follow the animation; the weights keep their values.
    for (AvatarIKGoal goal : {AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot}) {
        a->SetIKPositionWeight(goal, 0);
        a->SetIKRotationWeight(goal, 0);
    }
}

void kx_PlayerIK::LegIK(engine::Transform* foot, AvatarIKGoal goal, AvatarIKHint hint, const Vector3& kneeTarget,
                        const Vector3& rotationOffset, float& weight) {
    engine::Animator* a = animator.get();
    if (!foot) return;
    const Vector3 footPosition = foot->position();
    // The ray starts FootHeight above the foot and is twice that long, so it reaches equally far
    // below. With 0.43 and a foot at height 1, it covers 1.43 down to 0.57.
    const Vector3 origin = footPosition + Vector3::up() * FootHeight;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(origin, Vector3::down(), hit, 2 * FootHeight, FootLayers,
                                 engine::QueryTriggerInteraction::Ignore)) {
        footRaycast = hit;
        // Flattening the body's forward onto the ground tilts the foot with the slope while it
        // still points where the body faces.
        const Vector3 forward = Vector3::ProjectOnPlane(transform()->forward(), hit.normal);
        // When forward runs along the ground normal, its projection is almost zero and gives no
        // direction, so the plain forward is used.
        const Vector3 look = forward.sqrMagnitude() > 1e-8f ? forward : transform()->forward();
        footIKRotation = Quaternion::LookRotation(look, hit.normal) * Quaternion::Euler(rotationOffset);
        // Only the height comes from the ground; the foot keeps its animated horizontal place,
        // raised by TerrainOffset above the hit.
        a->SetIKPosition(goal, Vector3(footPosition.x, hit.point.y + TerrainOffset, footPosition.z));
        a->SetIKRotation(goal, footIKRotation);
        a->SetIKHintPosition(hint, transform()->TransformPoint(kneeTarget));
        // Planting is faster than letting go: a 0.02 s frame closes 20% of the gap here, against
        // 8% when no ground is found.
        weight = Approach(weight, 1, Rate(10, deltaTime));
    } else {
        weight = Approach(weight, 0, Rate(4, deltaTime));
    }
    a->SetIKPositionWeight(goal, weight);
    a->SetIKRotationWeight(goal, weight);
    a->SetIKHintPositionWeight(hint, weight);
}

void kx_PlayerIK::UpperBody() {
    // A custom handler takes over the arms completely, so neither the grip constraint nor the hand
    // weights are updated here while it is set.
    if (CustomArmsIKHandler) {
        CustomArmsIKHandler->OnUpdate();
        return;
    }
    // LeftHandTarget stands first in the test so that the constraint follows weapon swaps even
    // while ControlArmsWithIK is false.
    if (LeftHandTarget() && ControlArmsWithIK)
        ArmsIK();
    else
        ResetHands();
}

void kx_PlayerIK::ResetHands() {
    // Zeroing these weights lets the left hand and the right hand's rotation ease in from the
    // animation when arm IK resumes, instead of snapping.
    leftArmIkWight = rightArmIKRotationWeight = 0;
    ReleaseHands(*animator.get());
}

void kx_PlayerIK::ArmsIK() {
    kx_PlayerNetwork* sync = PlayerSync();
    const PlayerFPState state = sync ? sync->FPState : PlayerFPState::Idle;
    engine::Transform* leftRef = m_leftArmRef.get();
    const Vector3 gripPosition = leftRef ? leftRef->position() : Vector3{};
    const Quaternion gripRotation = leftRef ? leftRef->rotation() : Quaternion::identity();
    // Null pointers tell the solver that there is no grip pose, so it sets no left-hand goal. The
    // pointers refer to locals and are valid only during this call.
    SolveArms(*animator.get(), state, leftRef ? &gripPosition : nullptr, leftRef ? &gripRotation : nullptr);
}

}  // namespace Vantor
