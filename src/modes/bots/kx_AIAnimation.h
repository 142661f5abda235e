#pragma once
// The animation of a bot body on every machine: the animator's movement
// parameters from the network component's velocity, the head turned toward
// the brain's look point (look-at on the IK pass of layer 1), hit reactions
// on layer 2 and the ragdoll on death. The animator's controller is the
// asset "BotAnimator".

#include <array>
#include <map>
#include <string>
#include <vector>

#include "modes/bots/kx_AIAnimationBase.h"
#include "platform/math/Vector3.h"

namespace engine {
class Rigidbody;
}

namespace Vantor {

class kx_AIShooterReferences;

class kx_AIAnimation : public kx_AIAnimationBase {
    KX_BEHAVIOUR(kx_AIAnimation)
public:
    static constexpr const char* kControllerAsset = "BotAnimator";
    static constexpr float kRagdollForce = 150.0f;
    static constexpr float kExplosionForce = 875.0f;
    static constexpr float kExplosionRadius = 7.0f;

    float Weight = 0.8f;
    float Body = 0.9f;
    float Head = 1.0f;
    std::vector<engine::Ref<engine::Rigidbody>> mRigidBody;
    engine::Vector3 localVelocity;
    float vertical = 0;
    float horizontal = 0;
    float turnSpeed = 0;
    engine::Vector3 velocity;
    float lastYRotation = 0;
    float TurnLerp = 0;
    float movementSpeed = 0;
    engine::Vector3 headTarget;
    std::map<std::string, int> animatorHashes;
    float timeSinceLastMove = 0;
    engine::Vector3 fixedLookAtPosition;
    engine::Ref<engine::Transform> headBone;

    void Awake() override;
    void OnUpdate() override;
    void OnAnimatorIK(int layerIndex) override;

    void Ragdolled(const engine::Vector3& from, bool isExplosion) override;
    void OnGetHit() override;
    // Adds every rigid body below the model that is not listed yet (template set-up).
    void GetRigidBodys();

    kx_AIShooterReferences* References();

private:
    void ControllerInfo();
    void Animate();

    engine::Ref<kx_AIShooterReferences> references;
    // The five movement parameters' hashes, read from animatorHashes once awake.
    std::array<int, 5> m_parameterHashes{};
    // Set once the body falls as a ragdoll: its animator is off for good (the body is
    // replaced at the respawn), so the movement parameters are no longer worked out.
    bool ragdolled_ = false;
};

}  // namespace Vantor
