#include "modes/zombies/kx_ZMRewardSpawner.h"

#include <stdexcept>

#include "foundation/types/SceneSingleton.h"
#include "platform/math/Random.h"
#include "platform/net/NetworkService.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_ZMRewardSpawner> t_spawner;
}

kx_ZMRewardSpawner* kx_ZMRewardSpawner::Instance() { return FindCachedInScene(t_spawner); }

void kx_ZMRewardSpawner::SpawnObject(ZombieType /*type*/, const engine::Vector3& position,
                                     const engine::Quaternion& rotation) {
    if (!config) config = kx_ZombieWaveSurvivalSettings::Load();
    if (!config || config->rewardsList.empty()) return;
    const float r = engine::Random::Range(0.0f, 100.0f);
    float sum = 0;
    for (const ZombieReward& reward : config->rewardsList) {
        sum += reward.probability;
        if (r >= sum) continue;
        if (reward.rewardTemplate.empty() ||
            !engine::net::Network().InstantiateRoomObject(reward.rewardTemplate, position, rotation))
            throw std::runtime_error("no reward template found for '" + reward.name + "'");
        return;
    }
}

}  // namespace Vantor
