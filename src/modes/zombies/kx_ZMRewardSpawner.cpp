/*
 * Creates and removes the zombies' reward pickups, with the master client doing both for the room.
 * A spawn passes through SpawnRPCObject, which sends the name and kind along with the new network
 * object; the pool is filled later, when the pickup reports itself through OnArrival. Removal runs
 * the other way: DeleteObject sends the name, the handler registered in Awake checks it, and
 * DestroyRPCObject finds the object in the pool. Awake must have found a network view before a
 * removal request can be answered.
 */
#include "modes/zombies/kx_ZMRewardSpawner.h"

#include <stdexcept>

#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/types/SceneSingleton.h"
#include "modes/zombies/kx_ZMReward.h"
#include "modes/zombies/kx_ZombieWaveSurvival.h"
#include "platform/core/Log.h"
#include "platform/net/NetworkService.h"
#include "platform/net/NetworkView.h"

namespace Vantor {

using engine::net::MessageInfo;
using engine::net::NetArray;
using engine::net::NetValue;

namespace {
thread_local engine::Ref<kx_ZMRewardSpawner> t_spawner;
}

kx_ZMRewardSpawner* kx_ZMRewardSpawner::Instance() { return FindCachedInScene(t_spawner); }

// Resolved afresh on each call, so a mode that gets its config later is still picked up.
std::shared_ptr<const kx_ZombieWaveSurvivalSettings> kx_ZMRewardSpawner::Settings() const {
    if (zombieWaveSurvivalSettings) return zombieWaveSurvivalSettings;
    if (const kx_ZombieWaveSurvival* mode = kx_ZombieWaveSurvival::Instance(); mode && mode->config) return mode->config;
    return kx_ZombieWaveSurvivalSettings::Load();
}

void kx_ZMRewardSpawner::Awake() {
    kx_Behaviour::Awake();
    engine::net::NetworkView* view = networkView();
    // The flag is set once a view is found, so a repeated Awake adds no second handler.
    if (!view || callRegistered_) return;
    callRegistered_ = true;
    view->RegisterRpc(this, kDestroyRpc, [this](const NetArray& a, const MessageInfo& info) {
        if (!kx_RoomNetwork::IsMasterClient()) return;
        // The arguments come from another machine; the dereference in the last line of the handler
        // relies on this check.
        if (a.size() != 1 || !a[0].Is<std::string>()) {
            engine::Debug::LogWarningFormat("Dropped \"{0}\" from actor {1}: not one text.", kDestroyRpc, info.senderActor);
            return;
        }
        DestroyRPCObject(*a[0].Get<std::string>());
    });
}

void kx_ZMRewardSpawner::SpawnObject(ZombieType type, const engine::Vector3& position,
                                     const engine::Quaternion& rotation) {
    SpawnRPCObject(type, position, rotation);
}

void kx_ZMRewardSpawner::SpawnRPCObject(ZombieType type, const engine::Vector3& position,
                                        const engine::Quaternion& rotation) {
    if (!kx_RoomNetwork::IsMasterClient()) return;
    const auto settings = Settings();
    if (!settings) return;
    // Drawn once here and sent in the data, so that every machine files the pickup under the same
    // key.
    const std::string name = kx_ZombieWaveSurvivalSettings::GenerateRandomString();
    const std::string templateName = settings->GetRandomItem();
    if (templateName.empty()) throw std::runtime_error("the drawn reward has no template");
    const NetArray data{NetValue(name), NetValue(static_cast<std::int32_t>(type))};
    if (!engine::net::Network().Instantiate(templateName, position, rotation, 0, data))
        throw std::runtime_error("the reward template '" + templateName + "' cannot be created");
}

void kx_ZMRewardSpawner::DeleteObject(const std::string& name) {
    engine::net::NetworkView* view = networkView();
    if (!view) return;
    view->RPC(kDestroyRpc, engine::net::RpcTarget::MasterClient, name);
}

void kx_ZMRewardSpawner::DestroyRPCObject(const std::string& name) {
    auto it = spawnedPool.find(name);
    // The entry can outlive its object; a dead reference counts as already removed.
    engine::GameObject* object = it == spawnedPool.end() ? nullptr : it->second.get();
    if (!object) {
        // Two players took it within one round trip: the first request removed it.
        if (it != spawnedPool.end()) spawnedPool.erase(it);
        engine::Debug::LogWarning("Reward " + name + " was already removed; the request is ignored.");
        return;
    }
    // Erased before the object is destroyed, so a further request for this name ends in the branch
    // above.
    spawnedPool.erase(it);
    engine::net::Network().Destroy(object);
    engine::Debug::Log("<color=red>REMOVED " + name + "</color>");
}

void kx_ZMRewardSpawner::OnArrival(kx_ZMReward& reward) {
    const std::string& name = reward.gameObject()->name();
    spawnedPool[name] = reward.gameObject();
    engine::Debug::Log("<color=green>ADDED " + name + "</color>");
}

void kx_ZMRewardSpawner::OnRemoved(const std::string& name, const engine::GameObject* object) {
    auto it = spawnedPool.find(name);
    // The object is compared as well as the name: if a newer pickup has taken over the name in the
    // pool, the older one's removal leaves that entry alone.
    if (it != spawnedPool.end() && (!it->second || it->second.get() == object)) spawnedPool.erase(it);
}

}  // namespace Vantor
