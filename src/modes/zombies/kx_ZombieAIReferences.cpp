/*
 * Answers the common hub's questions about a zombie by finding each component on first use and
 * caching it. A value set through the hub beforehand takes precedence over the search.
 */
#include "modes/zombies/kx_ZombieAIReferences.h"

#include "platform/animation/Animator.h"
#include "platform/physics/Physics.h"

namespace Vantor {

const std::vector<engine::Ref<engine::Collider>>& kx_ZombieAIReferences::AllColliders() {
    // Filled once, inactive children included; colliders added later are not picked up once the
    // list has entries.
    if (m_allColliders.empty())
        for (engine::Collider* c : gameObject()->GetComponentsInChildren<engine::Collider>(true)) m_allColliders.emplace_back(c);
    return m_allColliders;
}

engine::Animator* kx_ZombieAIReferences::PlayerAnimator() {
    if (!m_playerAnimator) m_playerAnimator = gameObject()->GetComponentInChildren<engine::Animator>(true);
    return m_playerAnimator.get();
}

engine::Transform* kx_ZombieAIReferences::BotAimTarget() {
    if (!m_botAimTarget) m_botAimTarget = transform();
    return m_botAimTarget.get();
}

void kx_ZombieAIReferences::IgnoreColliders(const std::vector<engine::Collider*>& list, bool ignore) {
    // Covers each pair: 2 foreign colliders against 10 own ones make 20 calls. Empty entries on
    // either side are skipped.
    for (engine::Collider* other : list)
        for (const auto& own : AllColliders())
            if (other && own) engine::Physics::IgnoreCollision(other, own.get(), ignore);
}

engine::net::NetworkView* kx_ZombieAIReferences::View() {
    if (!view_) view_ = GetComponent<engine::net::NetworkView>();
    return view_.get();
}

}  // namespace Vantor
