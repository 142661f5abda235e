/*
 * Drives one zombie body's animator, ragdoll and root motion. Initialize ties the body to its
 * agent and puts it in the living state, kinematic with colliders on; SetDeath later hands the
 * same rigidbodies to physics. In between, the other calls set parameters and states on an
 * animator that is looked up on first use, and OnAnimatorMove turns each animation step into
 * navigation movement. Awake has to run before the parameter setters, because they read the hashes
 * it stores.
 */
#include "modes/zombies/kx_ZombieAIAnimations.h"

#include "foundation/net/kx_RoomNetwork.h"
#include "modes/zombies/kx_ZombieAIAgent.h"
#include "modes/zombies/kx_ZombieAIModel.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace Vantor {

engine::Animator* kx_ZombieAIAnimations::animator() {
    if (!_animator) _animator = GetComponent<engine::Animator>();
    return _animator.get();
}

void kx_ZombieAIAnimations::Awake() {
    m_Transform = transform();
    // The setters read these hashes with operator[], which would insert a hash of 0 for a missing
    // name, so a new parameter must be listed here as well.
    for (const char* name : {"hor", "ver", "move", "hitDirection", "hitType"})
        animHashKeys[name] = engine::Animator::StringToHash(name);
    // The walk's footstep events.
    RegisterMethod("PlayFootstepAudio", [this] { PlayFootstepAudio(); });
}

void kx_ZombieAIAnimations::Initialize(kx_ZombieAIAgent* agent) {
    zombieAgent = agent;
    aiModel = agent ? agent->aiModel() : nullptr;
    SetKinematic(true);
    EnableCollider(true);
}

void kx_ZombieAIAnimations::SetKinematic(bool active) {
    for (const auto& ref : rigidbodies)
        if (engine::Rigidbody* body = ref.get()) {
            body->SetUseGravity(false);
            body->SetIsKinematic(active);
        }
}

void kx_ZombieAIAnimations::EnableCollider(bool active) {
    for (const auto& ref : colliders)
        if (engine::Collider* collider = ref.get()) collider->SetEnabled(active);
}

void kx_ZombieAIAnimations::UpdateMovement(const kx_ZombieAISettings&, const engine::Vector3&, bool rootMotionMove) {
    if (engine::Animator* a = animator()) a->SetBool(animHashKeys["move"], rootMotionMove);
}

void kx_ZombieAIAnimations::SetTrigger(const std::string& name) {
    if (engine::Animator* a = animator(); a && !name.empty()) a->SetTrigger(name);
}

void kx_ZombieAIAnimations::Hit(float direction, int /*hitboxID*/) {
    engine::Animator* a = animator();
    if (!a) return;
    a->CrossFade("Hit", kCrossFade, kReactionLayer);
    a->SetFloat(animHashKeys["hitDirection"], direction);
    a->SetFloat(animHashKeys["hitType"], 0.0f);
}

void kx_ZombieAIAnimations::SetDeath(float direction) {
    // Root motion is forced on so that the death clip can move the body even if it was switched
    // off before.
    useRootMotion = true;
    if (engine::Animator* a = animator()) {
        a->SetBool("Death", true);
        a->CrossFade("Death", kCrossFade, kReactionLayer);
        a->SetFloat(animHashKeys["hitDirection"], direction);
    }
    // Freed only after the death state has been requested; from here physics may move the bodies.
    SetKinematic(false);
}

void kx_ZombieAIAnimations::PlayFootstepAudio() {
    if (kx_ZombieAIAgent* agent = zombieAgent.get(); agent && agent->footstep) agent->PlayFootstep();
}

void kx_ZombieAIAnimations::OnAnimatorMove() {
    engine::Animator* a = animator();
    if (!a || !useRootMotion) return;
    const engine::Vector3 root = transform()->position() + a->deltaPosition();
    kx_ZombieAIAgent* agent = zombieAgent.get();
    // With no agent, as after the zombie's object is gone, the body takes the animation's step
    // directly.
    if (!agent) {
        transform()->SetPosition(root);
        return;
    }
    if (!kx_RoomNetwork::IsMasterClient()) return;
    engine::NavMeshAgent* nav = agent->navMeshAgent();
    // A navigation agent can only be moved while it is enabled and placed on the mesh.
    if (!nav || !nav->isActiveAndEnabled() || !nav->isOnNavMesh()) return;
    const engine::Vector3 here = agent->transform()->position();
    const engine::Vector3 next = nav->nextPosition();
    const float m = rootMotionMoveMultiplier;
    // The step is the gap between the animated position and the agent, scaled by the multiplier:
    // root.x 2.1 against here.x 2.0 gives 0.1, or 0.2 with a multiplier of 2. Height comes from
    // the navigation agent instead, so the clip cannot lift the zombie off the mesh.
    nav->Move(engine::Vector3((root.x - here.x) * m, (next.y - here.y) * m, (root.z - here.z) * m));
}

}  // namespace Vantor
