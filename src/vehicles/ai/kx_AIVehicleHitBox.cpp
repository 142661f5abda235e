/*
 * Passes a hit on one collider to the vehicle's health after scaling it for the part that was
 * struck.
 */
#include "vehicles/ai/kx_AIVehicleHitBox.h"

#include "player/health/DamageData.h"
#include "vehicles/ai/kx_AIVehicleHealth.h"
#include "vehicles/kx_VehicleHitBox.h"

namespace Vantor::Runtime::Vehicles {

void kx_AIVehicleHitBox::ReceiveDamage(DamageData& damageData) {
    // The parents are searched once, on the first hit, and a failed search is remembered too, so
    // health added later is not found.
    if (!looked_) {
        looked_ = true;
        health_ = GetComponentInParent<kx_AIVehicleHealth>(true);
    }
    kx_AIVehicleHealth* health = health_.get();
    if (!health) return;
    // The scaled value overwrites the caller's record, so the caller sees the changed damage
    // afterwards.
    damageData.Damage = kx_VehicleHitBox::Scaled(damageData.Damage, damageData.Cause == DamageCause::Explosion,
                                                 damageMultiplier, explosionMultiplier);
    health->ReceiveDamage(damageData);
}

}  // namespace Vantor::Runtime::Vehicles
