#pragma once
// The body's inverse kinematics, run in the animator's IK pass: the head
// looks at a target (layer 0), the feet are planted on the ground while the
// body stands still (layer 0), and the hands hold the current third-person
// weapon: the left hand on the weapon's grip point through the hub's
// left-arm constraint, the right hand turned toward the look point and
// raised to the eyes while aiming (layer 1).

#include "platform/physics/PhysicsTypes.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"
#include "player/animation/kx_BodyIKSolver.h"
#include "player/animation/kx_PlayerIKBase.h"

namespace engine {
class Animator;
enum class AvatarIKGoal;
enum class AvatarIKHint;
}  // namespace engine

namespace Vantor {

class kx_PlayerAnimationsBase;
class kx_PlayerNetwork;
class kx_PlayerReferences;

class kx_PlayerIK : public kx_PlayerIKBase, public kx_BodyIKSolver {
    KX_BEHAVIOUR(kx_PlayerIK)
public:
    bool useFootPlacement = true;
    int FootLayers = engine::Layers::DefaultRaycastLayers;
    float FootHeight = 0.43f;
    float TerrainOffset = 0.13f;
    engine::Vector3 leftKneeTarget{-0.1f, 0.5f, 0.4f};
    engine::Vector3 rightKneeTarget{0.1f, 0.5f, 0.4f};
    engine::Vector3 leftFeetRotationOffset;
    engine::Vector3 rightFeetRotationOffset;

    engine::Ref<engine::Transform> RightFeed;
    engine::Ref<engine::Transform> LeftFeed;
    float lFootIKWeight = 0;
    float rFootIKWeight = 0;
    engine::Ref<kx_PlayerAnimationsBase> PlayerAnimation;
    engine::Ref<engine::Transform> m_leftArmRef;
    engine::Ref<engine::Transform> oldLHTarget;
    engine::RaycastHit footRaycast;
    engine::Quaternion footIKRotation = engine::Quaternion::identity();

    void Awake() override;
    void OnAnimatorIK(int layerIndex) override;

    // kx_PlayerIKBase
    engine::Transform* HeadLookTarget() const override;
    void SetHeadLookTarget(engine::Transform* target) override;
    void Init() override;

    // The current weapon's grip point (handed to the left-arm constraint), or none.
    engine::Transform* LeftHandTarget();
    // Neither running nor reloading: the hands point the weapon.
    bool inPointMode();
    kx_PlayerNetwork* PlayerSync();
    void CompareLeftArmTarget(engine::Transform* target);

    kx_PlayerReferences* References();

private:
    void LowerBody();
    void UpperBody();
    void LegIK(engine::Transform* foot, engine::AvatarIKGoal goal, engine::AvatarIKHint hint,
               const engine::Vector3& kneeTarget, const engine::Vector3& rotationOffset, float& weight);
    void ArmsIK();
    void ResetHands();

    engine::Ref<kx_PlayerReferences> m_playerReferences;
};

}  // namespace Vantor
