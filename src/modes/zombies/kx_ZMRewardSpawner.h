#pragma once
// Drops a reward where a zombie died (master client): one of the settings'
// reward templates, drawn by the entries' chances in percent.

#include <memory>

#include "modes/zombies/ZombieTypes.h"
#include "modes/zombies/kx_ZombieWaveSurvivalSettings.h"
#include "platform/core/Engine.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Vantor {

class kx_ZMRewardSpawner : public engine::Behaviour {
public:
    // The scene's spawner (searched once and cached), or null.
    static kx_ZMRewardSpawner* Instance();

    std::shared_ptr<const kx_ZombieWaveSurvivalSettings> config;

    // Throws when the drawn entry's template cannot be created.
    void SpawnObject(ZombieType type, const engine::Vector3& position, const engine::Quaternion& rotation);
};

}  // namespace Vantor
