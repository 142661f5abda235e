#include "vehicles/kx_VehicleHealth.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "player/health/DamageData.h"

namespace Vantor::Runtime::Vehicles {

void kx_VehicleHealth::Awake() {
    kx_Behaviour::Awake();
    CurrentHealth = static_cast<float>(vehicleHealth);
}

void kx_VehicleHealth::OnReceiveDamage(const engine::net::NetHashtable& data) {
    std::string error;
    const std::optional<DamageData> damage = DamageData::FromHashtable(data, &error);
    if (!damage) {
        engine::Debug::LogWarning("Ignored a hit on " + gameObject()->name() + ": " + error);
        return;
    }
    CurrentHealth = std::max(0.0f, CurrentHealth - static_cast<float>(std::max(0, damage->Damage)));
}

void kx_VehicleHealth::SetHealth(float health) {
    if (!std::isfinite(health)) {
        engine::Debug::LogWarning("Ignored a non-finite health for " + gameObject()->name());
        return;
    }
    CurrentHealth = std::clamp(health, 0.0f, static_cast<float>(vehicleHealth));
}

}  // namespace Vantor::Runtime::Vehicles
