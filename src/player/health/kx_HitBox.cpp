/*
 * Turns a hit on one collider into a hit on the whole body, in the same damage record.
 */
#include "player/health/kx_HitBox.h"

#include <cmath>
#include <limits>

#include "player/health/DamageData.h"
#include "player/health/kx_HitBoxManager.h"

namespace Vantor {

void kx_HitBox::ReceiveDamage(DamageData& damageData) {
    if (!hitBoxInfo) return;
    // Clamped while still a double, because casting a value outside the int range is undefined; 20
    // damage at multiplier 5 gives 100.
    const double scaled = std::floor(static_cast<double>(hitBoxInfo->DamageMultiplier) * damageData.Damage);
    constexpr double lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
    damageData.Damage = static_cast<std::int32_t>(scaled < lo ? lo : (scaled > hi ? hi : scaled));
    damageData.isHeadShot = hitBoxInfo->Bone == engine::HumanBodyBones::Head;
    if (kx_HitBoxManager* manager = hitBoxManager.get()) manager->OnHit(damageData, this);
}

}  // namespace Vantor
