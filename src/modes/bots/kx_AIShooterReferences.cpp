/*
 * Answers questions about a bot body from the links to its parts, with a fallback where a link is
 * empty.
 */
#include "modes/bots/kx_AIShooterReferences.h"

#include "modes/bots/kx_AIShooter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "player/health/kx_PlayerHealthManagerBase.h"

namespace Vantor {

// The flag marks the search as done even when it found nothing, so colliders added later are not
// picked up.
const std::vector<engine::Ref<engine::Collider>>& kx_AIShooterReferences::AllColliders() {
    if (!collidersGathered_) {
        collidersGathered_ = true;
        for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true)) allColliders_.emplace_back(c);
    }
    return allColliders_;
}

engine::Transform* kx_AIShooterReferences::BotAimTarget() {
    if (engine::Transform* t = botAimTarget.get()) return t;
    return transform();
}

Team kx_AIShooterReferences::PlayerTeam() const {
    const kx_AIShooter* bot = aiShooter.get();
    return bot ? bot->AITeam : Team::None;
}

// Pairs each given collider with each of the body's own: 2 given and 10 own make up to 20 calls.
// Null entries are skipped.
void kx_AIShooterReferences::IgnoreColliders(const std::vector<engine::Collider*>& list, bool ignore) {
    const auto& own = AllColliders();
    for (engine::Collider* other : list) {
        if (!other) continue;
        for (const auto& mine : own)
            if (engine::Collider* c = mine.get()) engine::Physics::IgnoreCollision(other, c, ignore);
    }
}

// A body without a health link counts as not dead.
bool kx_AIShooterReferences::IsDeath() {
    kx_PlayerHealthManagerBase* health = shooterHealth.get();
    return health && health->IsDeath();
}

}  // namespace Vantor
