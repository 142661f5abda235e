#pragma once
// The barricades of the scene, numbered in the order they are created (the
// same on every machine), and their custom event: under the byte key equal to
// the event code, 0 a damage (the new health, from the master client), 1 a
// repair (the health to add, from the repairing player) and 2 the healths of
// all barricades (the master client's answer to a newcomer).

#include <cstdint>
#include <map>

#include "foundation/update/kx_Behaviour.h"
#include "modes/zombies/ZombieMessages.h"
#include "platform/net/NetValue.h"

namespace Vantor {

class kx_ZWSBarricade;

class kx_ZWSBarricadeManager : public kx_Behaviour {
    KX_BEHAVIOUR(kx_ZWSBarricadeManager)
public:
    enum class Command : std::uint8_t { Damage = 0, Repair = 1, Sync = 2 };

    // The scene's manager (searched once and cached), or null.
    static kx_ZWSBarricadeManager* Instance();

    std::map<int, engine::Ref<kx_ZWSBarricade>> allBarricades;

    // The barricade's number: the one it holds when already registered, else the next.
    int RegisterBarricade(kx_ZWSBarricade* barricade);
    void SendDamage(int id, int newHealth);
    void SendRepair(int id, int repairAmount);
    // Command 2 with every registered number and health.
    engine::net::NetHashtable SyncData() const;

    void OnEnable() override;
    void OnDisable() override;

    // A received event 192 from actor `sender`.
    void OnMessage(const engine::net::NetHashtable& data, std::int32_t sender);

private:
    kx_ZWSBarricade* Find(int id) const;
    zombie_messages::SyncedChannel channel_;
};

}  // namespace Vantor
