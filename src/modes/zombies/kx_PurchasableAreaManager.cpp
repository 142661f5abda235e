/*
 * Numbers the purchasable areas, broadcasts unlocks and turns received messages back into calls on
 * the areas. SendUnlock and SyncData fill tables under the same keys and value types that
 * OnMessage reads, so a change to either has to be made on both sides. The number is the link
 * between a message and its area, so an area has to be registered before a message can reach it.
 */
#include "modes/zombies/kx_PurchasableAreaManager.h"

#include <algorithm>

#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/types/SceneSingleton.h"
#include "modes/zombies/ZombieMessages.h"
#include "modes/zombies/kx_PurchasableArea.h"
#include "platform/core/Log.h"

namespace Vantor {

using engine::net::NetArray;
using engine::net::NetHashtable;
using engine::net::NetKey;
using engine::net::NetValue;
using namespace zombie_messages;

namespace {

thread_local engine::Ref<kx_PurchasableAreaManager> t_manager;

const NetKey kCommandKey{EventCodes::PurchasableAreas};
constexpr const char* kAreaId = "areaID";
constexpr const char* kIds = "idCount";
constexpr const char* kUnlocked = "unlocked";

// Logs and nothing more: a caller that gives up on the message has to return itself, as the
// unequal-length case in OnMessage does not.
void Drop(std::int32_t sender, const char* why) {
    engine::Debug::LogWarningFormat("Area message from player {0} dropped: {1}.", sender, why);
}

NetHashtable Message(kx_PurchasableAreaManager::Command command) {
    NetHashtable data;
    data.Set(kCommandKey, NetValue(static_cast<std::uint8_t>(command)));
    return data;
}

}  // namespace

kx_PurchasableAreaManager* kx_PurchasableAreaManager::Instance() { return FindCachedInScene(t_manager); }

// Returns the number without writing it to the area. An area still holding the default ID of -1
// passes the lookup, since numbers start at 0.
int kx_PurchasableAreaManager::RegisterArea(kx_PurchasableArea* area) {
    if (!area) return -1;
    if (allAreas.count(area->ID)) return area->ID;
    // The map's size is the next number: the first area gets 0, the third 2. This relies on
    // entries staying in the map; with 0 erased from 0, 1, 2 the next would be 2 again and replace
    // that area.
    const int id = static_cast<int>(allAreas.size());
    allAreas[id] = area;
    return id;
}

kx_PurchasableArea* kx_PurchasableAreaManager::Find(int id) const {
    auto it = allAreas.find(id);
    return it == allAreas.end() ? nullptr : it->second.get();
}

void kx_PurchasableAreaManager::SendUnlock(int id) {
    NetHashtable data = Message(Command::Unlock);
    data.Set(kAreaId, NetValue(static_cast<std::int32_t>(id)));
    if (kx_RoomNetwork* network = kx_RoomNetwork::Instance())
        network->SendDataOverNetwork(EventCodes::PurchasableAreas, data);
}

// Areas that no longer exist are left out, so a position in the arrays is not an area's number:
// with area 1 gone, the ids are 0 and 2.
NetHashtable kx_PurchasableAreaManager::SyncData() const {
    NetArray ids, unlocked;
    for (const auto& [id, ref] : allAreas) {
        const kx_PurchasableArea* area = ref.get();
        if (!area) continue;
        ids.Push(NetValue(static_cast<std::int32_t>(id)));
        unlocked.Push(NetValue(area->IsUnlocked));
    }
    NetHashtable data = Message(Command::Sync);
    data.Set(kIds, NetValue(std::move(ids)));
    data.Set(kUnlocked, NetValue(std::move(unlocked)));
    return data;
}

void kx_PurchasableAreaManager::OnEnable() {
    kx_Behaviour::OnEnable();
    channel_.Open(this, EventCodes::PurchasableAreas);
}

void kx_PurchasableAreaManager::OnDisable() {
    channel_.Close();
    kx_Behaviour::OnDisable();
}

void kx_PurchasableAreaManager::OnMessage(const NetHashtable& data, std::int32_t sender) {
    const std::uint8_t* command = Read<std::uint8_t>(data, kCommandKey);
    if (!command) return Drop(sender, "no command byte");
    switch (static_cast<Command>(*command)) {
        case Command::Unlock: {
            const std::int32_t* id = Read<std::int32_t>(data, kAreaId);
            if (!id) return Drop(sender, "an unlock without its area");
            if (kx_PurchasableArea* area = Find(*id)) area->SetUnlock();
            return;
        }
        case Command::Sync: {
            if (!SenderIsMaster(sender)) return Drop(sender, "a sync not from the master client");
            const auto ids = ReadArray<std::int32_t>(data, kIds);
            const auto unlocked = ReadArray<bool>(data, kUnlocked);
            if (!ids || !unlocked) return Drop(sender, "a sync without its arrays");
            if (ids->size() != unlocked->size())
                Drop(sender, "a sync with arrays of unequal length (the common part applies)");
            // With three ids and two flags, the first two pairs are applied.
            const std::size_t n = std::min(ids->size(), unlocked->size());
            for (std::size_t i = 0; i < n; ++i) {
                if (!(*ids)[i] || !(*unlocked)[i]) {
                    Drop(sender, "a sync entry that is not an int and a bool");
                    continue;
                }
                kx_PurchasableArea* area = Find(*(*ids)[i]);
                // A false flag is passed over, so a sync can open areas but never closes one.
                if (!area || !*(*unlocked)[i]) continue;
                area->SetUnlock();
            }
            return;
        }
    }
    Drop(sender, "an unknown command");
}

}  // namespace Vantor
