#pragma once
// A drivable vehicle's health. Hits (through its hit boxes, or handed to it
// directly) travel as the "VehicleRpc" damage call to everyone, and every
// machine applies them in the server's order: the smoke thickens below half
// health, and below 1 the vehicle is wrecked: the local occupants die, an
// explosion goes off (its damage dealt only on the attacker's machine) and,
// with respawning on, the vehicle comes back at its spawn pose after
// `respawnTime` seconds. A wreck ignores later hits; with the settings'
// respawning off the master removes the vehicle from the room.

#include <string>

#include "foundation/events/kx_EventHandler.h"
#include "foundation/update/kx_Behaviour.h"
#include "platform/net/NetValue.h"
#include "player/health/IVantorDamageable.h"

namespace engine {
class ParticleSystem;
}

namespace Vantor::Runtime::Vehicles {

class kx_VehicleManager;

class kx_VehicleHealth : public kx_Behaviour, public IVantorDamageable {
    KX_BEHAVIOUR(kx_VehicleHealth)
public:
    int vehicleHealth = 100;
    // Health lost by a hit of 100 damage.
    int maxBulletDamage = 5;
    int respawnTime = 10;  // seconds
    // Damage of the wreck's explosion.
    int explosionDamage = 100;
    bool showDamageIndicator = false;
    bool respawnOnDamage = false;
    kx_EventHandler::UEvent onDestroyed{"onDestroyed"}, onRespawn{"onRespawn"};
    engine::Ref<engine::GameObject> vehicleModel;
    std::string vehicleWreckedModel;  // template of a wreck
    std::string explosionPoolName = "explosion";
    engine::Ref<engine::ParticleSystem> damageParticle;
    float CurrentHealth = 100;

    void Awake() override;

    // Sends the hit to everyone (nothing for a wreck).
    void ReceiveDamage(DamageData& damageData) override;
    // Applies one hit in its network form; a malformed one is logged and ignored, and so is any hit on a wreck.
    void OnReceiveDamage(const engine::net::NetHashtable& data);
    void OnVehicleDestroyed(const DamageData& record);
    // The local occupant dies (the attacker credited for a player's, bot's or explosion's hit, else as a
    // suicide that does not count toward the limit) and leaves the seat in any case.
    void KillPlayer(const DamageData& record);
    // On the attacker's machine: the occupants' copies take the killing hit from their attacker.
    void KillOccupantsAsAttacker(const DamageData& record);
    void RespawnVehicle();
    // The wreck template at the vehicle's pose, once.
    void SpawnDamageModel();

    // The wreck's look without its explosion or kills: a newcomer told of a wreck.
    void ShowWrecked();
    // RespawnVehicle after that many seconds (a later wreck or respawn cancels it).
    void ScheduleRespawn(float seconds);
    // Seconds until the wreck comes back (0 when it is not wrecked or is not coming back on a timer).
    float RespawnIn() const;
    // Sets the health a newcomer was told (a non-finite value is refused).
    void SetHealth(float health);
    // The smoke's rate multiplier for a health fraction: 0 above half, 1 − h at half and below.
    static float SmokeRate(float healthFraction);
    bool isWrecked() const;

private:
    kx_VehicleManager* Manager();
    void Wreck();

    bool isSpawned = false;
    engine::Ref<kx_VehicleManager> manager_;
    double wreckedAt_ = -1;
    double respawnAt_ = -1;
    // Grows with every wreck and respawn: a timer of an earlier wreck does not apply.
    unsigned wreckGeneration_ = 0;
};

}  // namespace Vantor::Runtime::Vehicles
