/*
 * Animates a bot's body from the velocity its network component reports. Each update
 * ControllerInfo smooths the movement values and Animate then writes them to the animator, while
 * the IK pass turns the head toward the brain's look point. Awake must run first, since it fills
 * the parameter hashes and finds the head bone. Ragdolled ends the updates and hands the bones
 * over to physics.
 */
#include "modes/bots/kx_AIAnimation.h"

#include <algorithm>
#include <cmath>

#include "modes/bots/kx_AIShooter.h"
#include "modes/bots/kx_AIShooterNetwork.h"
#include "modes/bots/kx_AIShooterReferences.h"
#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "platform/math/QuaternionYaw.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/animation/RagdollBones.h"

namespace Vantor {

using engine::Vector3;

namespace {
// The movement parameters, in the order of m_parameterHashes.
constexpr std::array<const char*, 5> kParameters{"Vertical", "Horizontal", "Speed", "Turn", "isGround"};

// The signed smallest angle from `from` to `to`, degrees in (-180, 180].
float DeltaYaw(float from, float to) {
    // From 10 to 350 the remainder is 340, which becomes -20; from 350 to 10 it is -340, which
    // becomes 20. Crossing north therefore never reads as a near full turn.
    float d = std::fmod(to - from, 360.0f);
    if (d < 0) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}
}  // namespace

kx_AIShooterReferences* kx_AIAnimation::References() {
    // A failed lookup is not remembered, so it is tried again on the next call.
    if (!references) {
        engine::Transform* root = transform()->root();
        references = root ? root->gameObject()->GetComponent<kx_AIShooterReferences>() : nullptr;
    }
    return references.get();
}

void kx_AIAnimation::Awake() {
    kx_Behaviour::Awake();
    References();
    engine::Animator* animator = m_Animator();
    if (animator) headBone = animator->GetBoneTransform(engine::HumanBodyBones::Head);
    // While the bot lives the animator poses the bones; kinematic bodies keep physics from moving
    // them until Ragdolled releases them.
    for (auto& body : mRigidBody)
        if (engine::Rigidbody* rb = body.get()) rb->SetIsKinematic(true);
    if (animatorHashes.empty())
        for (const char* name : kParameters) animatorHashes[name] = engine::Animator::StringToHash(name);
    // A map that was already filled must hold all five names, because indexing a missing one
    // inserts a hash of 0.
    for (std::size_t i = 0; i < kParameters.size(); ++i) m_parameterHashes[i] = animatorHashes[kParameters[i]];
    // Starting from the current yaw keeps the first update from seeing a turn that never happened.
    lastYRotation = engine::EulerYaw(transform()->rotation());
}

void kx_AIAnimation::OnUpdate() {
    if (ragdolled_) return;
    ControllerInfo();
    Animate();
}

void kx_AIAnimation::ControllerInfo() {
    kx_AIShooterReferences* hub = References();
    kx_AIShooterNetwork* network = hub ? hub->shooterNetwork.get() : nullptr;
    // Without a network component the velocity is zero, so the movement values ease back to
    // standing.
    velocity = network ? network->Velocity : Vector3{};
    localVelocity = transform()->InverseTransformDirection(velocity);
    localVelocity.y = 0;
    const float dt = engine::Time::deltaTime();
    // The clamp matters on slow frames: from 0.125 s upward the factor is 1 and the value lands on
    // its target instead of overshooting.
    const float t = std::clamp(dt * 8.0f, 0.0f, 1.0f);
    vertical = vertical + (localVelocity.z - vertical) * t;
    horizontal = horizontal + (localVelocity.x - horizontal) * t;
    // Uses the full velocity, so rising or falling counts as speed although localVelocity has its
    // y removed.
    movementSpeed = velocity.magnitude();
    const float now = engine::Time::time();
    // Holds the clock time of the last movement, not a duration.
    if (movementSpeed > 0.1f) timeSinceLastMove = now;
    const float yaw = engine::EulerYaw(transform()->rotation());
    turnSpeed = DeltaYaw(lastYRotation, yaw);
    TurnLerp = TurnLerp + (turnSpeed - TurnLerp) * std::clamp(dt * 7.0f, 0.0f, 1.0f);
    // Turning in place animates only after a second of standing still.
    if (now - timeSinceLastMove < 1.0f) TurnLerp = 0;
    // The reference yaw moves only on every seventh frame, so turnSpeed is the angle since then,
    // not a rate. A steady 2 degrees a frame reads 2, 4 and so on up to 14, then starts over. This
    // must stay below the DeltaYaw call, which needs the old value.
    if (engine::Time::frameCount() % 7 == 0) lastYRotation = yaw;
}

void kx_AIAnimation::Animate() {
    engine::Animator* animator = m_Animator();
    if (!animator || !animator->runtimeAnimatorController()) return;
    animator->SetFloat(m_parameterHashes[0], vertical);
    animator->SetFloat(m_parameterHashes[1], horizontal);
    animator->SetFloat(m_parameterHashes[2], movementSpeed);
    animator->SetFloat(m_parameterHashes[3], TurnLerp);
    animator->SetBool(m_parameterHashes[4], true);
}

void kx_AIAnimation::OnAnimatorIK(int layerIndex) {
    // Answering for a single layer also keeps the head smoothing below to one step per IK round.
    if (layerIndex != 1) return;
    engine::Animator* animator = m_Animator();
    kx_AIShooterReferences* hub = References();
    kx_AIShooter* brain = hub ? hub->aiShooter.get() : nullptr;
    if (!animator || !brain) return;
    Vector3 goal = brain->LookAtPosition();
    const engine::Transform* head = headBone.get();
    const Vector3 headPosition = head ? head->position() : transform()->position();
    // A look point about 3 units or less from the head would twist it sharply, so the head looks
    // 10 units ahead at its own height instead. A target is exempt and is faced however close it
    // is.
    if (brain->LookingAt != AILookAt::Target && Vector3::Distance(goal, headPosition) < 3.1415927f) {
        goal = transform()->position() + transform()->forward() * 10.0f;
        goal.y = headPosition.y;
    }
    fixedLookAtPosition = goal;
    animator->SetLookAtWeight(Weight, Body, Head, 1.0f, 0.4f);
    // The animator gets this eased point, while fixedLookAtPosition keeps the raw goal. At 60
    // frames a second each step covers about 5 percent of the way.
    headTarget = Vector3::Slerp(headTarget, goal, engine::Time::deltaTime() * 3.0f);
    animator->SetLookAtPosition(headTarget);
}

void kx_AIAnimation::OnGetHit() {
    engine::Animator* animator = m_Animator();
    if (!animator || !animator->runtimeAnimatorController()) return;
    // The draw is 0 or 1, the upper bound being excluded. Starting at time 0 replays the reaction
    // from its beginning on each hit.
    const int side = engine::Random::Range(0, 2);
    animator->Play(side == 1 ? "Right Hit" : "Left Hit", 2, 0.0f);
}

void kx_AIAnimation::Ragdolled(const Vector3& from, bool isExplosion) {
    ragdolled_ = true;
    // Must be off before the bodies are released, or it would keep writing poses over the falling
    // bones.
    if (engine::Animator* animator = m_Animator()) animator->SetEnabled(false);
    const Vector3 at = transform()->position();
    const Vector3 offset = at - from;
    // When the source lies on the body itself there is no direction to normalise, so the push is
    // zero; an explosion still adds its own force.
    const Vector3 direction = offset.magnitude() > 0.00001f ? offset.normalized() : Vector3{};
    // No joints hold the bones together: like a player's ragdoll, each falls on its own.
    std::vector<engine::Collider*> boxes;
    for (auto& ref : mRigidBody)
        if (engine::Rigidbody* body = ref.get())
            if (auto* box = body->GetComponent<engine::Collider>()) boxes.push_back(box);
    ragdoll_bones::Loosen(*transform(), mRigidBody, boxes);
    for (auto& ref : mRigidBody) {
        engine::Rigidbody* body = ref.get();
        if (!body) continue;
        // Has to come before the forces, which do not move a kinematic body.
        body->SetIsKinematic(false);
        body->SetDetectCollisions(true);
        body->AddForceAtPosition(direction * kRagdollForce, at);
        if (isExplosion) body->AddExplosionForce(kExplosionForce, from, kExplosionRadius);
    }
}

void kx_AIAnimation::GetRigidBodys() {
    for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>(true)) {
        // The check makes repeated calls harmless. Bodies added after Awake are not made kinematic
        // here.
        const bool listed = std::any_of(mRigidBody.begin(), mRigidBody.end(),
                                        [body](const engine::Ref<engine::Rigidbody>& r) { return r.get() == body; });
        if (!listed) mRigidBody.emplace_back(body);
    }
}

}  // namespace Vantor
