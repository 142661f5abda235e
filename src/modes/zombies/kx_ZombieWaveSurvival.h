#pragma once
// The zombie-wave mode of a map scene: who is still alive, the running wave's zombies.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/update/kx_Behaviour.h"

namespace Vantor {

class VantorPlayer;

class kx_ZombieWaveSurvival : public kx_Behaviour {
    KX_BEHAVIOUR(kx_ZombieWaveSurvival)
public:
    // The mode of the loaded scenes, or null outside zombie waves.
    static kx_ZombieWaveSurvival* Instance();

    // Answers whether every player is dead (the kill camera waits for it).
    void OnEnable() override;
    void OnDisable() override;

    std::map<std::int32_t, std::shared_ptr<VantorPlayer>> AlivePlayers;  // by actor number
    std::vector<std::shared_ptr<VantorPlayer>> Zombies;                   // of the running wave
};

}  // namespace Vantor
