#pragma once
// The reward pickups of the zombie waves. Where a zombie dies the master
// client drops one (ammunition or health, drawn by the settings' chances) as
// its own network object, named by ten random characters; every machine keeps
// the pickups by name. A player who takes one asks the master client (remote
// call "DestroyRPCObject") to remove it for everybody; a second request for a
// name already removed is logged and ignored.

#include <map>
#include <memory>
#include <string>

#include "foundation/update/kx_Behaviour.h"
#include "modes/zombies/ZombieTypes.h"
#include "modes/zombies/kx_ZombieWaveSurvivalSettings.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Vantor {

class kx_ZMReward;

class kx_ZMRewardSpawner : public kx_Behaviour {
    KX_BEHAVIOUR(kx_ZMRewardSpawner)
public:
    static constexpr const char* kDestroyRpc = "DestroyRPCObject";

    // The scene's spawner (searched once and cached), or null.
    static kx_ZMRewardSpawner* Instance();

    // Its own settings; without them the mode's, else the asset.
    std::shared_ptr<const kx_ZombieWaveSurvivalSettings> zombieWaveSurvivalSettings;
    std::map<std::string, engine::Ref<engine::GameObject>> spawnedPool;
    int rewardsTaken = 0;  // by the local player

    std::shared_ptr<const kx_ZombieWaveSurvivalSettings> Settings() const;

    // Throws when no template can be drawn or created (the dying zombie logs it).
    void SpawnObject(ZombieType type, const engine::Vector3& position, const engine::Quaternion& rotation);
    void SpawnRPCObject(ZombieType type, const engine::Vector3& position, const engine::Quaternion& rotation);
    // Asks the master client to remove the pickup of that name.
    void DeleteObject(const std::string& name);
    // On the master client: removes the pickup for everybody.
    void DestroyRPCObject(const std::string& name);

    // A pickup arrived on this machine (its name and kind set), or is going.
    void OnArrival(kx_ZMReward& reward);
    void OnRemoved(const std::string& name, const engine::GameObject* object);

    void Awake() override;

private:
    bool callRegistered_ = false;
};

}  // namespace Vantor
