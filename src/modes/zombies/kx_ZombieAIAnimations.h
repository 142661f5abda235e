#pragma once
// The zombie body's animation driver: the animator's parameters and states
// (walking, attacks, hit reactions, death), the ragdoll bodies (kinematic
// while alive, driven by physics after death, never by gravity) and the root
// motion, which on the master client moves the zombie's navigation agent by
// the animation's step.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

namespace engine {
class Animator;
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

namespace Vantor {

class kx_ZombieAIAgent;
class kx_ZombieAIModel;
class kx_ZombieAISettings;

class kx_ZombieAIAnimations : public engine::Behaviour {
public:
    static constexpr const char* kControllerAsset = "ZombieAnimator";
    static constexpr int kReactionLayer = 2;
    static constexpr float kCrossFade = 0.1f;

    bool useRootMotion = true;
    float rootMotionMoveMultiplier = 1;
    std::vector<engine::Ref<engine::Collider>> colliders;
    std::vector<engine::Ref<engine::Rigidbody>> rigidbodies;
    engine::Ref<engine::Transform> m_Transform;
    std::map<std::string, int> animHashKeys;
    engine::Ref<kx_ZombieAIAgent> zombieAgent;
    engine::Ref<kx_ZombieAIModel> aiModel;

    engine::Animator* animator();

    void Awake() override;
    void Initialize(kx_ZombieAIAgent* agent);
    void SetKinematic(bool active);
    void EnableCollider(bool active);
    void UpdateMovement(const kx_ZombieAISettings& settings, const engine::Vector3& localVelocity, bool rootMotionMove);
    void SetTrigger(const std::string& name);
    void AbortAttack() { SetTrigger("AbortAttack"); }
    void Hit(float direction, int hitboxID);
    void SetDeath(float direction);
    void PlayFootstepAudio();
    void OnAnimatorMove() override;

private:
    engine::Ref<engine::Animator> _animator;
};

}  // namespace Vantor
