/*
 * Carries a supply drop from the local event bus to the network and back into the scene. A bus
 * event goes through SendDevilery to the room, and OnDropEvent handles what arrives: it checks the
 * values, asks SenderMayDrop about the sender, then creates a delivery object and hands it the
 * drop's data. No delivery is started while sending, so the thrower's own client also waits for
 * the network event. Both registrations live from OnEnable to OnDisable.
 */
#include "match/level/kx_DropDispacher.h"

#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/net/VantorPlayer.h"
#include "match/flow/kx_GameManager.h"
#include "match/level/kx_DropDelivery.h"
#include "platform/core/Engine.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/text/Format.h"

namespace Vantor {

void kx_DropDispacher::OnEnable() {
    busId_ = kx_EventHandler::onAirKit.Add(this, [this](const engine::Vector3& at, int kit) { SendDevilery(at, kit); });
    netId_ = kx_RoomNetwork::AddNetworkCallback(EventCodes::SupplyDrop, this,
                                                [this](const engine::net::NetHashtable& data, std::int32_t sender) { OnDropEvent(data, sender); });
}

// Both callbacks capture this object, so they must be gone before it is. Clearing the ids marks
// that nothing is registered.
void kx_DropDispacher::OnDisable() {
    kx_EventHandler::onAirKit.Remove(busId_);
    if (netId_) kx_RoomNetwork::RemoveNetworkCallback(netId_);
    busId_ = netId_ = 0;
}

void kx_DropDispacher::SendDevilery(const engine::Vector3& position, int kitID) {
    engine::net::NetHashtable data;
    data.Set("pos", position);
    data.Set("kit", static_cast<std::int32_t>(kitID));
    // Without a room network the request is dropped silently, and no local delivery takes its
    // place.
    if (kx_RoomNetwork* net = kx_RoomNetwork::Instance()) net->SendDataOverNetwork(EventCodes::SupplyDrop, data);
}

// Decides whether a sender's drop is obeyed and, for a player who is not the master, records the
// time of an accepted one. Call it once per event: a second call for the same drop would run into
// the cool-down that the first one started.
bool kx_DropDispacher::SenderMayDrop(std::int32_t sender) {
    const auto player = engine::net::Network().FindPlayer(sender);
    // The master returns before the cool-down is looked at and leaves no time behind.
    if (player && player->isMasterClient()) return true;
    std::string refused;
    if (!player) {
        refused = "the sender is not in the room";
    } else {
        // The actor is looked up by nickname, and without a game manager nobody counts as alive,
        // so the drop is refused. With a cool-down of 1.4 s and a drop accepted at 10.0, one at
        // 11.0 is refused and one at 11.5 passes. A refusal leaves the stored time alone, so
        // repeated attempts don't prolong the wait.
        kx_GameManager* gm = kx_GameManager::Instance();
        const auto actor = gm ? gm->GetVantorPlayer(player->nickName()) : nullptr;
        const float now = engine::Time::time();
        const auto last = lastDrop_.find(sender);
        if (!actor || !actor->isAlive)
            refused = "only a player alive in the match throws a kit";
        else if (last != lastDrop_.end() && now - last->second < SenderCoolDown)
            refused = "a kit comes sooner than its cool-down allows";
        else
            lastDrop_[sender] = now;
    }
    if (refused.empty()) return true;
    // The insert succeeds just for the first refusal of a sender, which keeps repeated events from
    // flooding the log.
    if (warned_.insert(sender).second)
        engine::Debug::LogWarning(engine::Format("Refused a supply drop from actor {0}: {1}.", sender, refused));
    return false;
}

void kx_DropDispacher::OnDropEvent(const engine::net::NetHashtable& data, std::int32_t sender) {
    const engine::net::NetValue* pos = data.Find("pos");
    const engine::net::NetValue* kit = data.Find("kit");
    const engine::Vector3* position = pos ? pos->Get<engine::Vector3>() : nullptr;
    const std::int32_t* index = kit ? kit->Get<std::int32_t>() : nullptr;
    // A value of another type gives a null pointer just as a missing key does, so this one test
    // covers both before anything is dereferenced.
    if (!position || !index) {
        engine::Debug::LogWarning("Ignored a supply drop with missing or mistyped values: " + data.ToString());
        return;
    }
    // The sign is tested first because a negative index cast to size_t would become a huge number.
    // An index equal to the size is refused too.
    if (*index < 0 || static_cast<std::size_t>(*index) >= AvailableDrops.size()) {
        engine::Debug::LogWarning(engine::Format("Ignored a supply drop of kit {0}: there are {1} kits.", *index,
                                                 static_cast<int>(AvailableDrops.size())));
        return;
    }
    // Asked after the value checks, so a malformed event doesn't start the sender's cool-down, and
    // before anything is created.
    if (!SenderMayDrop(sender)) return;
    engine::GameObject* delivery =
        engine::Templates::Instantiate(DropDeliveryPrefab, transform()->position(), engine::Quaternion::identity());
    kx_DropBase* drop = delivery ? delivery->GetComponentInChildren<kx_DropBase>(true) : nullptr;
    if (!drop) {
        // A template without a delivery component would otherwise leave an idle object in the
        // scene for each event.
        if (delivery) engine::Destroy(delivery);
        engine::Debug::LogWarning("The supply delivery template " + DropDeliveryPrefab + " has no delivery.");
        return;
    }
    const DropInfo& info = AvailableDrops[static_cast<std::size_t>(*index)];
    // The item name joins the kit's name, the sender and the position to two decimals: "Medkit"
    // from actor 3 at (1.5, 0, -2.25) becomes "Medkit [3 1.50 0.00 -2.25]". It uses event data and
    // the configured kit name, never local state such as time, because clients must arrive at the
    // same text.
    kx_DropBase::DropData drop_data;
    drop_data.KitID = *index;
    drop_data.DropPosition = *position;
    drop_data.DeliveryDuration = DeliveryTime;
    drop_data.DropPrefab = info.Prefab;
    // The same on every client that receives this event.
    drop_data.ItemName = engine::Format("{0} [{1} {2:F2} {3:F2} {4:F2}]", info.Name,
                                        static_cast<int>(sender), position->x,
                                        position->y, position->z);
    drop->Dispatch(drop_data);
}

}  // namespace Vantor
