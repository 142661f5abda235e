/*
 * Deals the damage of one zombie attack at most once per activation. Contacts arrive by two paths,
 * the physics enter callback and an overlap query each fixed step, and both end in Touch, which
 * picks the target and applies the damage. The damageWasApplied flag is what keeps the two paths
 * from hurting twice; enabling the volume clears it.
 */
#include "modes/zombies/kx_ZombieAIAttackTrigger.h"

#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "modes/zombies/IZombieDamageable.h"
#include "modes/zombies/kx_ZombieAIAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "player/health/DamageData.h"
#include "player/kx_PlayerReferences.h"

namespace Vantor {

// Each activation is a new attack, so the volume is armed again.
void kx_ZombieAIAttackTrigger::OnEnable() { damageWasApplied = false; }

void kx_ZombieAIAttackTrigger::OnTriggerEnter(engine::Collider& other) { Touch(other); }

void kx_ZombieAIAttackTrigger::FixedUpdate() {
    if (damageWasApplied || !agent) return;
    const auto* box = GetComponent<engine::BoxCollider>();
    if (!box) return;
    const engine::Transform* t = transform();
    const engine::Vector3 centre = t->TransformPoint(box->center());
    // OverlapBox takes half extents: a box 2 wide is passed as 1.
    const engine::Vector3 half = box->size() * 0.5f;
    for (engine::Collider* other : engine::Physics::OverlapBox(centre, half, t->rotation(), engine::Physics::AllLayers,
                                                              engine::QueryTriggerInteraction::Collide)) {
        // Touch may have landed the hit on an earlier collider of this same list.
        if (damageWasApplied) return;
        if (other && other != box) Touch(*other);
    }
}

void kx_ZombieAIAttackTrigger::Touch(engine::Collider& other) {
    if (damageWasApplied || !agent) return;
    kx_ZombieAIAgent* zombie = agent.get();
    // Its own body is never a target.
    if (other.transform()->root() == zombie->transform()->root()) return;
    // Asked before the player checks; a damageable that is no longer alive does not use up the
    // hit, and the search goes on below.
    if (auto* damageable = other.GetComponentInParent<IZombieDamageable>(); damageable && damageable->IsAlive()) {
        damageable->ApplyDamage(damage);
        damageWasApplied = true;
        return;
    }
    if (!other.CompareTag("BodyPart") && !kx_Extensions::isLocalPlayerCollider(&other)) return;
    auto* hub = other.transform()->root()->gameObject()->GetComponentInChildren<kx_PlayerReferences>(true);
    // The search includes inactive children. Other clients leave without setting the flag, since
    // only the master client applies player damage.
    if (!hub || !kx_RoomNetwork::IsMasterClient()) return;
    kx_PlayerHealthManagerBase* health = hub->playerHealthManager.get();
    if (!health) return;
    DamageData record;
    record.Damage = damage;
    // Holds the zombie's world position, not a unit vector.
    record.Direction = zombie->transform()->position();
    record.From = zombie->Settings() ? zombie->Settings()->zombieName : std::string();
    record.isHeadShot = false;
    record.Cause = DamageCause::Bot;
    record.GunID = -1;
    health->DoDamage(record);
    damageWasApplied = true;
}

}  // namespace Vantor
