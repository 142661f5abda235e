#include "modes/zombies/kx_ZombieAIModel.h"

#include "modes/zombies/kx_ZombieAIAgent.h"
#include "modes/zombies/kx_ZombieAIAttackTrigger.h"
#include "platform/animation/Animator.h"

namespace Vantor {

void kx_ZombieAIModel::Initialize(kx_ZombieAIAgent* agent, int additionalDamage,
                                  const std::vector<ZombieAttackSettings>& attacks) {
    if (!animator) animator = GetComponentInChildren<engine::Animator>(true);
    for (std::size_t i = 0; i < attackTriggers.size(); ++i) {
        kx_ZombieAIAttackTrigger* trigger = attackTriggers[i].get();
        if (!trigger) continue;
        trigger->agent = agent;
        trigger->damage = additionalDamage + (i < attacks.size() ? attacks[i].attackDamage : 0);
        trigger->gameObject()->SetActive(false);
    }
}

void kx_ZombieAIModel::EnableAttackTrigger(int index, bool enable) {
    if (index < 0 || static_cast<std::size_t>(index) >= attackTriggers.size()) return;
    if (kx_ZombieAIAttackTrigger* trigger = attackTriggers[static_cast<std::size_t>(index)].get()) {
        // A volume turned on again while still on (an attack cut short by the next) hurts again.
        if (enable) trigger->damageWasApplied = false;
        trigger->gameObject()->SetActive(enable);
    }
}

void kx_ZombieAIModel::SetTrigger(const std::string& trigger) {
    if (animator && !trigger.empty()) animator->SetTrigger(trigger);
}

void kx_ZombieAIModel::SetMove(bool move) {
    if (animator) animator->SetBool("move", move);
}

void kx_ZombieAIModel::OnHit(float /*direction*/, int /*hitBox*/) {
    SetTrigger("AbortAttack");
    SetTrigger("Hit");
}

void kx_ZombieAIModel::OnDeath(bool headShot, float /*direction*/) {
    if (dead_) return;
    dead_ = true;
    for (auto& trigger : attackTriggers)
        if (trigger) trigger->gameObject()->SetActive(false);
    SetTrigger(headShot ? "HeadShotDeath" : "Death");
    // The body stays where it fell while the zombie's object goes.
    transform()->SetParent(nullptr, true);
    engine::Destroy(gameObject(), kRemoveAfterDeath);
}

}  // namespace Vantor
