/*
 * Turns an animated body with hit boxes into loose bodies under physics. SetUpHitBoxes fills the
 * body and collider lists and the hand bone that the other methods rely on. SetLocalRagdoll moves
 * the held item to the hand and continues in Ragdolled, which detaches the body, loosens its bones
 * and lets them fall. That step is one-way, as it destroys the animation component and leaves the
 * player object.
 */
#include "player/animation/kx_PlayerRagdoll.h"

#include "foundation/config/kx_GameData.h"
#include "match/flow/kx_GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "player/animation/RagdollBones.h"
#include "player/animation/kx_PlayerAnimationsBase.h"
#include "player/kx_PlayerReferences.h"

namespace Vantor {

kx_PlayerReferences* kx_PlayerRagdoll::References() {
    if (!playerReferences) playerReferences = GetComponentInParent<kx_PlayerReferences>(true);
    return playerReferences.get();
}

void kx_PlayerRagdoll::Awake() {
    if (!rigidBodys.empty()) SetKinematic(true);
}

void kx_PlayerRagdoll::SetKinematic(bool value) {
    for (auto& body : rigidBodys)
        if (engine::Rigidbody* rb = body.get()) rb->SetIsKinematic(value);
}

// Passing false disables the hit-box colliders as well as making the bodies kinematic.
void kx_PlayerRagdoll::SetActiveRagdollPhysics(bool active) {
    for (auto& collider : playerColliders)
        if (engine::Collider* c = collider.get()) c->SetEnabled(active);
    SetKinematic(!active);
}

void kx_PlayerRagdoll::SetLocalRagdoll(const RagdollInfo& info) {
    // The child keeps its local offset, now measured from the hand. If either transform is
    // missing, the ragdoll goes ahead without this move.
    engine::Transform* hand = RightHand.get();
    if (engine::Transform* child = info.RightHandChild.get(); hand && child) {
        // The weapon falls with the hand.
        const engine::Vector3 local = child->localPosition();
        child->SetParent(hand, false);
        child->SetLocalPosition(local);
    }
    Ragdolled(info);
}

void kx_PlayerRagdoll::Ragdolled(const RagdollInfo& info) {
    gameObject()->SetActive(true);
    // Fetched while the body still hangs under the player: References searches the parents, and
    // detaching below cuts that path.
    kx_PlayerReferences* hub = References();
    kx_PlayerAnimationsBase* animation = hub ? hub->playerAnimations.get() : nullptr;
    engine::Animator* animator = hub ? hub->PlayerAnimator() : nullptr;
    if (!info.AutoDestroy && animator) {
        // Let the pose settle into the current state.
        animator->speed = 5;
        // Refreshed first, so the forced updates settle into the present state and not the one
        // from the last frame.
        if (animation) animation->UpdateAnimatorParameters();
        for (int i = 0; i < 4; ++i) animator->Update(1.0f);
    }
    // Read before the animator is disabled; without an animator it is zero.
    const engine::Vector3 animatorVelocity = animator ? animator->velocity() : engine::Vector3{};
    if (animation) engine::Destroy(animation);
    transform()->SetParent(nullptr, true);
    // An enabled animator would go on posing the bones against the physics.
    if (animator) animator->SetEnabled(false);
    // Without joints each bone falls on its own.
    std::vector<engine::Collider*> boxes;
    for (auto& collider : playerColliders) boxes.push_back(collider.get());
    ragdoll_bones::Loosen(*transform(), rigidBodys, boxes);
    SetActiveRagdollPhysics(true);
    // A velocity given by the caller (the player's own movement on its
    // machine) carries the bodies; the animation's only when none is given.
    const bool given = info.Velocity.sqrMagnitude() > 0;
    // A zero vector counts as not given: (0, 0, 3) has a squared length of 9 and is used, while
    // (0, 0, 0) falls back to the animator's velocity.
    const engine::Vector3 velocity = given ? info.Velocity : animatorVelocity;
    for (auto& body : rigidBodys) {
        engine::Rigidbody* rb = body.get();
        if (!rb) continue;
        rb->SetIsKinematic(false);
        rb->SetUseGravity(true);
        // Set before the explosion force, so the push adds to this velocity instead of being
        // overwritten by it.
        if (ApplyVelocityToRagdoll) rb->SetVelocity(velocity);
        if (info.IsFromExplosion) rb->AddExplosionForce(kExplosionForce, info.ForcePosition, kExplosionRadius);
    }
    if (info.AutoDestroy) {
        const kx_GameData* data = kx_GameData::Instance();
        engine::Destroy(gameObject(), data ? data->PlayerRespawnTime : 5.0f);
    }
}

// The body's own colliders are gathered on the first call and reused, so ones added later are not
// covered. Passing false for ignore restores the collisions.
void kx_PlayerRagdoll::IgnoreColliders(const std::vector<engine::Collider*>& colliders, bool ignore) {
    if (allPlayerCollider.empty())
        for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true)) allPlayerCollider.emplace_back(c);
    for (engine::Collider* given : colliders) {
        if (!given) continue;
        for (auto& own : allPlayerCollider)
            if (engine::Collider* c = own.get()) engine::Physics::IgnoreCollision(given, c, ignore);
    }
}

// Works from playerColliders, so the lists must have been filled beforehand. Without a local
// player or its collider nothing changes.
void kx_PlayerRagdoll::IgnorePlayerCollider() {
    kx_GameManager* gm = kx_GameManager::Instance();
    engine::GameObject* local = gm ? gm->LocalPlayer.get() : nullptr;
    engine::Collider* collider = local ? local->GetComponent<engine::Collider>() : nullptr;
    if (!collider) return;
    for (auto& own : playerColliders)
        if (engine::Collider* c = own.get()) engine::Physics::IgnoreCollision(c, collider, true);
}

void kx_PlayerRagdoll::SetUpHitBoxes() {
    GetRigidBodys();
    GetRequireBones();
}

// Both lists are cleared first, so running the set-up again leaves no duplicates.
void kx_PlayerRagdoll::GetRigidBodys() {
    rigidBodys.clear();
    for (engine::Rigidbody* rb : GetComponentsInChildren<engine::Rigidbody>(true)) rigidBodys.emplace_back(rb);
    playerColliders.clear();
    for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true)) playerColliders.emplace_back(c);
}

void kx_PlayerRagdoll::GetRequireBones() {
    kx_PlayerReferences* hub = References();
    engine::Animator* animator = hub ? hub->PlayerAnimator() : nullptr;
    // Without an animator the bones keep their earlier values, and an empty RightHand makes
    // SetLocalRagdoll skip the weapon.
    if (!animator) return;
    RightHand = animator->GetBoneTransform(engine::HumanBodyBones::RightHand);
    PelvisBone = animator->GetBoneTransform(engine::HumanBodyBones::Hips);
}

}  // namespace Vantor
