#pragma once
// One zombie kind's numbers (configuration assets "ZombieAI Base", "ZombieAI
// Fast", "ZombieAI Boss"): reach and attacks, turning, health, navigation,
// stun and the kind that decides its rewards.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "modes/zombies/ZombieTypes.h"
#include "platform/data/JsonRecord.h"

namespace Vantor {

class kx_ZombieAISettings {
public:
    std::string zombieName = "Zombie AI";
    float attackDistance = 2;
    std::vector<ZombieAttackSettings> attackSettings;
    float attackRotateToDistance = 5;
    float attackRotateSpeed = 10;
    int health = 100;
    float navMeshRadius = 0.5f;
    float navMeshSpeed = 4;
    bool setDesiredVelocity = false;
    float animSetSmooth = 5;
    int zombieStunChance = 50;
    float stunDuration = 3;
    ZombieType zombieType = ZombieType::Base;

    // Whether a draw r in [0, 100) stuns.
    bool Stuns(int r) const { return r >= 100 - zombieStunChance; }

    static std::shared_ptr<const kx_ZombieAISettings> Load(std::string_view name);

    VANTOR_FIELDS(kx_ZombieAISettings, zombieName, attackDistance, attackSettings, attackRotateToDistance,
                  attackRotateSpeed, health, navMeshRadius, navMeshSpeed, setDesiredVelocity, animSetSmooth,
                  zombieStunChance, stunDuration, zombieType)
};

}  // namespace Vantor
