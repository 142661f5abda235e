/*
 * Turns a hit on this box into whole-number damage, rewrites it in the caller's DamageData and
 * forwards that to the vehicle's health, or drops the hit when no health is found.
 */
#include "vehicles/kx_VehicleHitBox.h"

#include <cmath>
#include <limits>

#include "player/health/DamageData.h"
#include "vehicles/kx_VehicleHealth.h"

namespace Vantor::Runtime::Vehicles {

namespace {
int Whole(float value) {
    if (!std::isfinite(value) || value <= 0) return 0;
    // As a float the limit rounds up to 2147483648, so >= also stops the one value that the cast
    // could not hold.
    if (value >= static_cast<float>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    return static_cast<int>(std::trunc(value));
}
}  // namespace

int kx_VehicleHitBox::Scaled(int damage, bool explosion, float damageMultiplier, float explosionMultiplier) {
    int scaled = Whole(damageMultiplier * static_cast<float>(damage));
    // Truncated twice: 7 at 1.5 gives 10, and an explosion at 5 makes it 50, not 52.
    if (explosion) scaled = Whole(explosionMultiplier * static_cast<float>(scaled));
    return scaled;
}

kx_VehicleHealth* kx_VehicleHitBox::Health() {
    if (!looked_) {
        looked_ = true;
        health_ = GetComponentInParent<kx_VehicleHealth>(true);
    }
    return health_.get();
}

void kx_VehicleHitBox::ReceiveDamage(DamageData& damageData) {
    kx_VehicleHealth* health = Health();
    if (!health) return;
    damageData.Damage = Scaled(damageData.Damage, damageData.Cause == DamageCause::Explosion, damageMultiplier,
                               explosionMultiplier);
    health->ReceiveDamage(damageData);
}

}  // namespace Vantor::Runtime::Vehicles
