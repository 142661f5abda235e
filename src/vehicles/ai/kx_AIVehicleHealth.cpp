/*
 * Keeps the health of a driverless vehicle in step on every machine. ReceiveDamage only broadcasts
 * a hit; the health changes in OnReceiveDamage, when the call comes back through the vehicle's
 * manager. That method also drives the hit marker and the smoke, and hands over to
 * OnVehicleDestroyed once health falls below 1.
 */
#include "vehicles/ai/kx_AIVehicleHealth.h"

#include <algorithm>

#include "foundation/config/kx_Vantor.h"
#include "foundation/types/VehicleCall.h"
#include "match/hud/kx_CrosshairBase.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "player/health/DamageData.h"
#include "vehicles/ai/kx_AIVehicleManager.h"
#include "vehicles/kx_VehicleHealth.h"

namespace Vantor::Runtime::Vehicles {

void kx_AIVehicleHealth::Awake() {
    kx_Behaviour::Awake();
    // The configured health overrides the field's initial value, and both effects stay hidden
    // until damage calls for them.
    CurrentHealth = static_cast<float>(vehicleHealth);
    if (engine::ParticleSystem* smoke = damageParticle.get()) smoke->gameObject()->SetActive(false);
    if (engine::ParticleSystem* burst = destroyParticle.get()) burst->gameObject()->SetActive(false);
}

void kx_AIVehicleHealth::ReceiveDamage(DamageData& damageData) {
    auto* view = GetComponent<engine::net::NetworkView>();
    if (!view) {
        engine::Debug::LogWarning(gameObject()->name() + " has no network view: the hit is not sent");
        return;
    }
    // Health is left alone here: the machine that fired applies the hit through the same call as
    // the others, so it is not counted twice.
    view->RPC(kx_AIVehicleManager::VEHICLE_RPC_NAME, engine::net::RpcTarget::All,
              static_cast<std::int32_t>(Internal::Vehicles::VehicleCall::VehicleDamage), damageData.GetAsHashtable());
}

void kx_AIVehicleHealth::OnReceiveDamage(const engine::net::NetHashtable& data) {
    std::string error;
    const std::optional<DamageData> record = DamageData::FromHashtable(data, &error);
    if (!record) {
        engine::Debug::LogWarning("Ignored a hit on " + gameObject()->name() + ": " + error);
        return;
    }
    // A falling wreck takes no more hits (it would fall and burst again).
    if (destroyed_) return;
    // Damage is a percentage of maxBulletDamage with a minimum of 1 point: with the default 5, a
    // hit of 60 costs 3 and a hit of 10 costs 1 rather than 0.5.
    CurrentHealth -= std::max(static_cast<float>(record->Damage) / 100.0f * static_cast<float>(maxBulletDamage), 1.0f);
    // Every machine runs this, but the marker shows only where the attacker is the local player.
    if (kx_Vantor::Utility::IsLocalPlayer(record->ActorViewID))
        if (kx_CrosshairBase* crosshair = kx_CrosshairBase::Instance()) crosshair->OnHit();
    // The threshold is 50 points, not a share of vehicleHealth; from then on each hit updates the
    // smoke rate from the remaining fraction.
    if (engine::ParticleSystem* smoke = damageParticle.get(); smoke && CurrentHealth <= 50) {
        smoke->gameObject()->SetActive(true);
        const float h = vehicleHealth > 0 ? CurrentHealth / static_cast<float>(vehicleHealth) : 0.0f;
        smoke->emission().rateOverTimeMultiplier = kx_VehicleHealth::SmokeRate(h);
        if (!smoke->isPlaying()) smoke->Play();
    }
    if (CurrentHealth < 1) OnVehicleDestroyed();
}

void kx_AIVehicleHealth::OnVehicleDestroyed() {
    if (destroyed_) return;
    // Set before the effects start, so further hits and repeated calls return early.
    destroyed_ = true;
    // An existing body is reused; otherwise the added one lets physics take over the wreck.
    if (!GetComponent<engine::Rigidbody>()) gameObject()->AddComponent<engine::Rigidbody>();
    // The removal is delayed, which leaves the burst started below time to be seen.
    engine::Destroy(gameObject(), kRemoveAfter);
    if (engine::ParticleSystem* burst = destroyParticle.get()) {
        burst->gameObject()->SetActive(true);
        burst->Play();
    }
}

}  // namespace Vantor::Runtime::Vehicles
