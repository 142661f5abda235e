/*
 * Keeps a scene's network items under their names and applies what other clients report about
 * them. OnItemCreated checks an announcement, creates the copy and pools it; OnItemChanged later
 * finds it by the same name to show, hide or destroy it. Separately, RespawnAfter hides an item
 * and queues a record that OnSlowUpdate works off. The network callbacks exist between OnEnable
 * and OnDisable, provided the room network was connected when the manager was enabled.
 */
#include "match/level/kx_ItemManager.h"

#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "match/level/kx_NetworkItem.h"
#include "platform/core/Engine.h"
#include "platform/core/Templates.h"
#include "platform/text/Format.h"

namespace Vantor {

using engine::net::NetHashtable;

void kx_ItemManager::OnEnable() {
    kx_Behaviour::OnEnable();
    kx_RoomNetwork* net = kx_RoomNetwork::Instance();
    // Without a connection the ids stay 0, which OnDisable takes to mean there is nothing to
    // remove.
    if (!net || !kx_RoomNetwork::IsConnected()) return;
    createdId_ = net->AddCallback(EventCodes::NetworkItemCreated, this,
                                  [this](const NetHashtable& data, std::int32_t sender) { OnItemCreated(data, sender); });
    changedId_ = net->AddCallback(EventCodes::NetworkItemChanged, this,
                                  [this](const NetHashtable& data, std::int32_t sender) { OnItemChanged(data, sender); });
}

void kx_ItemManager::OnDisable() {
    kx_Behaviour::OnDisable();
    if (kx_RoomNetwork* net = kx_RoomNetwork::Instance()) {
        if (createdId_) net->RemoveCallback(createdId_);
        if (changedId_) net->RemoveCallback(changedId_);
    }
    createdId_ = changedId_ = 0;
}

// The first item under a name keeps it: a later one with the same name is ignored, not swapped in.
// A destroy change in OnItemChanged frees the name again.
void kx_ItemManager::PoolItem(const std::string& name, kx_NetworkItem* item) {
    if (!item || networkItemsPool.count(name)) return;
    networkItemsPool.emplace(name, engine::Ref<kx_NetworkItem>(item));
}

// Returns null for an unknown name, and also for a known one whose reference has become empty, so
// callers must test the result.
kx_NetworkItem* kx_ItemManager::Find(const std::string& name) const {
    auto it = networkItemsPool.find(name);
    return it == networkItemsPool.end() ? nullptr : it->second.get();
}

void kx_ItemManager::RespawnAfter(kx_NetworkItem* item, float delay) {
    if (!item) return;
    // A delay of zero or less means the manager's default. With the default of 12, an item queued
    // at time 100 with delay 0 is due at 112.
    respawnItems.push_back({engine::Time::time(), delay > 0 ? delay : respawnItemsAfter, engine::Ref<kx_NetworkItem>(item)});
    item->SetActiveSync(false);
}

void kx_ItemManager::OnSlowUpdate() {
    const float now = engine::Time::time();
    // Walking from the back keeps the indices still to be visited valid when a record is erased.
    // An item comes back on the first slow tick at or after its due time, so it can be a little
    // late.
    for (std::size_t i = respawnItems.size(); i-- > 0;) {
        const RespawnItems& record = respawnItems[i];
        if (now - record.AddedTime < record.RespawnAfter) continue;
        // The item may be gone by now. Its record is erased all the same, so dead entries don't
        // pile up.
        if (kx_NetworkItem* item = record.Item.get()) item->SetActiveSync(true);
        respawnItems.erase(respawnItems.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Checks run from cheap to costly, and nothing is created until they have passed: values present
// and typed, not the local player's own item, sent by the master as owner, template listed and
// existing.
void kx_ItemManager::OnItemCreated(const NetHashtable& data, std::int32_t sender) {
    const auto* prefab = data.Find("prefab") ? data.Find("prefab")->Get<std::string>() : nullptr;
    const auto* name = data.Find("name") ? data.Find("name")->Get<std::string>() : nullptr;
    const auto* actor = data.Find("actorID") ? data.Find("actorID")->Get<std::int32_t>() : nullptr;
    const auto* position = data.Find("position") ? data.Find("position")->Get<engine::Vector3>() : nullptr;
    const auto* rotation = data.Find("rotation") ? data.Find("rotation")->Get<engine::Quaternion>() : nullptr;
    if (!prefab || !name || !actor || !position || !rotation || name->empty()) {
        engine::Debug::LogWarning("Ignored a network item announcement with missing or mistyped values: " +
                                  data.ToString());
        return;
    }
    const auto local = kx_RoomNetwork::LocalPlayer();
    // An announcement naming the local player is skipped without a warning, so one that comes back
    // to its owner makes no second copy here.
    if (local && *actor == local->actorNumber()) return;
    // Items placed at run time are the master's; the announcement names its sender as the owner.
    const auto from = engine::net::Network().FindPlayer(sender);
    // Being master is not enough: if actor 2 is the master and announces an item for actor 5, it
    // is refused as well.
    if (!from || !from->isMasterClient() || *actor != sender) {
        if (warnedSenders_.insert(sender).second)
            engine::Debug::LogWarning(engine::Format(
                "Refused the network item {0} from actor {1}: run-time items come from the master client, "
                "owned by their sender.",
                *name, sender));
        return;
    }
    bool listed = false;
    for (const std::string& t : networkItemsPrefabs) listed = listed || t == *prefab;
    // The list limits what a remote client can have created, and the template must also exist
    // under that name.
    if (!listed || !engine::Templates::Has(*prefab)) {
        engine::Debug::LogWarning("The network prefab " + *name + " is not listed in the kx_ItemManager of this scene.");
        return;
    }
    engine::GameObject* copy = engine::Templates::Instantiate(*prefab, *position, *rotation);
    kx_NetworkItem* item = copy ? copy->GetComponent<kx_NetworkItem>() : nullptr;
    // The component must sit on the template's root, since children are not searched. A copy
    // without it is destroyed, because nothing could address it by name.
    if (!item) {
        if (copy) engine::Destroy(copy);
        engine::Debug::LogWarning("The network prefab " + *name + " is not listed in the kx_ItemManager of this scene.");
        return;
    }
    // The item takes in the announcement before it enters the pool, where changes can reach it.
    item->OnNetworkInstance(data);
    PoolItem(*name, item);
}

// Applies a change to a pooled item: -1 destroys it, 1 shows it and other numbers hide it. It acts
// on the local object directly and doesn't call SetActiveSync, which the respawn code uses.
void kx_ItemManager::OnItemChanged(const NetHashtable& data, std::int32_t sender) {
    const auto* name = data.Find("name") ? data.Find("name")->Get<std::string>() : nullptr;
    const auto* active = data.Find("active") ? data.Find("active")->Get<std::int32_t>() : nullptr;
    if (!name || !active) {
        engine::Debug::LogWarning("Ignored a network item change with missing or mistyped values: " + data.ToString());
        return;
    }
    kx_NetworkItem* item = Find(*name);
    if (!item) {
        engine::Debug::LogWarning("The network item " + *name +
                                  " couldn't be found, maybe was instanced before this player enter in the room.");
        return;
    }
    // The item itself decides who may change it, and it is asked before its state is touched.
    // Refusals here have their own set, so an earlier refused announcement doesn't hide the first
    // warning about a change.
    if (!item->MayChange(sender)) {
        if (warnedChangers_.insert(sender).second)
            engine::Debug::LogWarning(engine::Format("Refused a change of the network item {0} from actor {1}: not "
                                                     "authorized for it.",
                                                     *name, sender));
        return;
    }
    if (*active == -1) {
        // Erasing the entry drops the pool's reference but not the object, so the item pointer
        // still serves for the destroy below.
        networkItemsPool.erase(*name);
        engine::Destroy(item->gameObject());
    } else {
        item->gameObject()->SetActive(*active == 1);
    }
}

}  // namespace Vantor
