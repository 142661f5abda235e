#pragma once
// What a vehicle in use does on contact: a hard impact costs the driver and
// the vehicle health (impacts on level geometry count once within 0.5 s, and
// the vehicle's damage is reported by the machine that simulates it only), and
// a vehicle faster than 6 m/s runs over the players and bots it touches.

#include "foundation/net/kx_NetworkHelper.h"
#include "platform/math/Vector3.h"

namespace engine {
class AudioClip;
class Rigidbody;
struct Collision;
}  // namespace engine

namespace Vantor {
class DamageData;
}

namespace Vantor::Runtime::Vehicles {

class kx_VehicleManager;
class kx_VehicleHealth;

class kx_VehicleCollision : public kx_NetworkHelper {
public:
    // Impact force (per unit of mass) that counts as a full impact.
    float criticalImpact = 60;
    // A run-over does not slow the vehicle.
    bool keepVelocityAfterCollision = true;
    float playerThreshold = 0.4f;
    float maxSelfDamage = 60;
    float vehicleThreshold = 0.4f;
    float maxVehicleDamage = 30;
    float audioThreshold = 0.1f;
    std::shared_ptr<engine::AudioClip> CollisionAudio;
    bool StopDetect = false;
    float LastCollisionForce = 0;
    float LastTime = 0;
    // The vehicle damage this machine last reported for an impact, and how many it reported.
    int LastImpactDamage = 0;
    int ImpactsReported = 0;
    // Damage of a run-over, and the speed above which the vehicle runs bodies over.
    static constexpr int kRunOverDamage = 110;
    static constexpr float kRunOverSpeed = 6;

    void Awake() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void ImpactCalculation(const engine::Collision& collision);
    void PlayerCollision(const engine::Collision& collision);
    // A hit by the local player's vehicle: cause FallDamage, no gun, the damage's whole part.
    static DamageData GetDamageData(float damage, const engine::Vector3& point);
    // The normalised impact of a contact: clamp(|impulse| / step / mass / critical, 0, 1).
    static float NormalisedImpact(const engine::Vector3& impulse, float step, float mass, float critical);

private:
    engine::Ref<engine::Rigidbody> rigidbody_;
    engine::Ref<kx_VehicleManager> manager_;
    engine::Ref<kx_VehicleHealth> health_;
    bool canKill = false;
};

}  // namespace Vantor::Runtime::Vehicles
