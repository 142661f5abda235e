#pragma once
// The body's ragdoll: every bone carries a rigid body (kinematic while the
// player lives) and its hit-box collider. At death the body leaves the
// player object, its animation stops and the bodies fall under physics,
// taking the player's velocity and an explosion's push; after the respawn
// time the body is removed.
//
// The bones are unlinked bodies: the physics layer has no joints, so at death
// each bone with a body is moved straight under the ragdoll and falls on its own.

#include <vector>

#include "player/animation/kx_PlayerRagdollBase.h"

namespace engine {
class Rigidbody;
}

namespace Vantor {

class kx_PlayerReferences;

class kx_PlayerRagdoll : public kx_PlayerRagdollBase {
public:
    static constexpr float kExplosionForce = 875.0f;
    static constexpr float kExplosionRadius = 7.0f;

    bool ApplyVelocityToRagdoll = true;
    engine::Ref<kx_PlayerReferences> playerReferences;
    engine::Ref<engine::Transform> RightHand;
    engine::Ref<engine::Transform> PelvisBone;
    std::vector<engine::Ref<engine::Collider>> playerColliders;
    std::vector<engine::Ref<engine::Rigidbody>> rigidBodys;
    std::vector<engine::Ref<engine::Collider>> allPlayerCollider;

    void Awake() override;

    // kx_PlayerRagdollBase
    void Ragdolled(const RagdollInfo& info) override;
    void SetLocalRagdoll(const RagdollInfo& info) override;
    void SetActiveRagdollPhysics(bool active) override;
    void IgnoreColliders(const std::vector<engine::Collider*>& colliders, bool ignore) override;
    void IgnorePlayerCollider() override;

    void SetKinematic(bool value);
    // Template set-up: gathers the bodies and colliders under the ragdoll and its bones.
    void SetUpHitBoxes();
    void GetRigidBodys();
    void GetRequireBones();

    kx_PlayerReferences* References();
};

}  // namespace Vantor
