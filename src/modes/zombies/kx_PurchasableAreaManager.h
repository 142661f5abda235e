#pragma once
// The purchasable areas of the scene, numbered in the order they are created
// (the same on every machine), and their custom event: under the byte key
// equal to the event code, 0 an unlock ("areaID", from the unlocking player)
// and 1 the unlock state of all areas (the master client's answer to a
// newcomer).

#include <cstdint>
#include <map>

#include "foundation/update/kx_Behaviour.h"
#include "modes/zombies/ZombieMessages.h"
#include "platform/net/NetValue.h"

namespace Vantor {

class kx_PurchasableArea;

class kx_PurchasableAreaManager : public kx_Behaviour {
    KX_BEHAVIOUR(kx_PurchasableAreaManager)
public:
    enum class Command : std::uint8_t { Unlock = 0, Sync = 1 };

    static kx_PurchasableAreaManager* Instance();

    std::map<int, engine::Ref<kx_PurchasableArea>> allAreas;

    int RegisterArea(kx_PurchasableArea* area);
    void SendUnlock(int id);
    engine::net::NetHashtable SyncData() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnMessage(const engine::net::NetHashtable& data, std::int32_t sender);

private:
    kx_PurchasableArea* Find(int id) const;
    zombie_messages::SyncedChannel channel_;
};

}  // namespace Vantor
