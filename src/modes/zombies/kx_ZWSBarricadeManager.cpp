/*
 * Numbers the barricades, sends their damage and repairs, and applies received messages to them.
 * Damage and Sync carry resulting healths and are taken from the master client alone, while Repair
 * carries an amount to add. The send methods change no barricade themselves; the health changes
 * through the barricade methods that OnMessage calls. The keys and value types written here have
 * to match those OnMessage reads.
 */
#include "modes/zombies/kx_ZWSBarricadeManager.h"

#include <algorithm>

#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/types/SceneSingleton.h"
#include "modes/zombies/ZombieMessages.h"
#include "modes/zombies/kx_ZWSBarricade.h"
#include "platform/core/Log.h"

namespace Vantor {

using engine::net::NetArray;
using engine::net::NetHashtable;
using engine::net::NetKey;
using engine::net::NetValue;
using namespace zombie_messages;

namespace {

thread_local engine::Ref<kx_ZWSBarricadeManager> t_manager;

const NetKey kCommandKey{EventCodes::Barricades};
// Damage and Repair store a single int under this key, Sync an array of them; the same holds for
// the health key. The command byte tells which form to read.
constexpr const char* kId = "id";
constexpr const char* kHealth = "health";
constexpr const char* kAmount = "amount";

void Drop(std::int32_t sender, const char* why) {
    engine::Debug::LogWarningFormat("Barricade message from player {0} dropped: {1}.", sender, why);
}

NetHashtable Message(kx_ZWSBarricadeManager::Command command) {
    NetHashtable data;
    data.Set(kCommandKey, NetValue(static_cast<std::uint8_t>(command)));
    return data;
}

// Without a room network the message is silently not sent.
void SendToAll(const NetHashtable& data) {
    if (kx_RoomNetwork* network = kx_RoomNetwork::Instance())
        network->SendDataOverNetwork(EventCodes::Barricades, data);
}

}  // namespace

kx_ZWSBarricadeManager* kx_ZWSBarricadeManager::Instance() { return FindCachedInScene(t_manager); }

// The caller has to keep the returned number in the barricade's ID, because this method does not
// set it and a second call recognises the barricade by it.
int kx_ZWSBarricadeManager::RegisterBarricade(kx_ZWSBarricade* barricade) {
    if (!barricade) return -1;
    if (allBarricades.count(barricade->ID)) return barricade->ID;
    // Numbers run 0, 1, 2 by the map's size, so entries must not be erased: a smaller size would
    // hand out a number still in use.
    const int id = static_cast<int>(allBarricades.size());
    allBarricades[id] = barricade;
    return id;
}

// Null stands both for an unknown number and for a barricade that is gone; OnMessage ignores
// either without logging.
kx_ZWSBarricade* kx_ZWSBarricadeManager::Find(int id) const {
    auto it = allBarricades.find(id);
    return it == allBarricades.end() ? nullptr : it->second.get();
}

// Takes the health left after the hit, not the damage: a barricade at 100 hit for 25 is sent as
// 75.
void kx_ZWSBarricadeManager::SendDamage(int id, int newHealth) {
    NetHashtable data = Message(Command::Damage);
    data.Set(kId, NetValue(static_cast<std::int32_t>(id)));
    data.Set(kHealth, NetValue(static_cast<std::int32_t>(newHealth)));
    SendToAll(data);
}

// Takes the amount to add, so every delivery counts: two repairs of 25 announce 50 in total.
void kx_ZWSBarricadeManager::SendRepair(int id, int repairAmount) {
    NetHashtable data = Message(Command::Repair);
    data.Set(kId, NetValue(static_cast<std::int32_t>(id)));
    data.Set(kAmount, NetValue(static_cast<std::int32_t>(repairAmount)));
    SendToAll(data);
}

NetHashtable kx_ZWSBarricadeManager::SyncData() const {
    NetArray ids, healths;
    for (const auto& [id, ref] : allBarricades) {
        const kx_ZWSBarricade* barricade = ref.get();
        // Skipped before either push, which keeps the two arrays the same length and their
        // positions paired.
        if (!barricade) continue;
        ids.Push(NetValue(static_cast<std::int32_t>(id)));
        healths.Push(NetValue(static_cast<std::int32_t>(barricade->GetHealth())));
    }
    NetHashtable data = Message(Command::Sync);
    data.Set(kId, NetValue(std::move(ids)));
    data.Set(kHealth, NetValue(std::move(healths)));
    return data;
}

void kx_ZWSBarricadeManager::OnEnable() {
    kx_Behaviour::OnEnable();
    channel_.Open(this, EventCodes::Barricades);
}

// Closes the channel before the base class is disabled, the reverse of the order in OnEnable.
void kx_ZWSBarricadeManager::OnDisable() {
    channel_.Close();
    kx_Behaviour::OnDisable();
}

void kx_ZWSBarricadeManager::OnMessage(const NetHashtable& data, std::int32_t sender) {
    const std::uint8_t* command = Read<std::uint8_t>(data, kCommandKey);
    if (!command) return Drop(sender, "no command byte");
    switch (static_cast<Command>(*command)) {
        case Command::Damage: {
            if (!SenderIsMaster(sender)) return Drop(sender, "a damage not from the master client");
            const std::int32_t* id = Read<std::int32_t>(data, kId);
            const std::int32_t* health = Read<std::int32_t>(data, kHealth);
            if (!id || !health) return Drop(sender, "a damage without its id and health");
            if (kx_ZWSBarricade* barricade = Find(*id)) barricade->OnDamaged(*health);
            return;
        }
        case Command::Repair: {
            const std::int32_t* id = Read<std::int32_t>(data, kId);
            const std::int32_t* amount = Read<std::int32_t>(data, kAmount);
            if (!id || !amount) return Drop(sender, "a repair without its id and amount");
            // Keeps a repair from lowering the health or from running the repair reaction with
            // nothing added.
            if (*amount <= 0) return Drop(sender, "a repair of nothing");
            if (kx_ZWSBarricade* barricade = Find(*id)) barricade->OnRepaired(*amount);
            return;
        }
        case Command::Sync: {
            if (!SenderIsMaster(sender)) return Drop(sender, "a sync not from the master client");
            const auto ids = ReadArray<std::int32_t>(data, kId);
            const auto healths = ReadArray<std::int32_t>(data, kHealth);
            if (!ids || !healths) return Drop(sender, "a sync without its arrays");
            if (ids->size() != healths->size()) Drop(sender, "a sync with arrays of unequal length (the common part applies)");
            const std::size_t n = std::min(ids->size(), healths->size());
            for (std::size_t i = 0; i < n; ++i) {
                // One malformed pair is logged and skipped; the pairs after it still apply.
                if (!(*ids)[i] || !(*healths)[i]) {
                    Drop(sender, "a sync entry that is not two ints");
                    continue;
                }
                if (kx_ZWSBarricade* barricade = Find(*(*ids)[i])) barricade->SetHealth(*(*healths)[i]);
            }
            return;
        }
    }
    // Reached only by a byte that matches no case, such as 3, since every case above returns.
    Drop(sender, "an unknown command");
}

}  // namespace Vantor
