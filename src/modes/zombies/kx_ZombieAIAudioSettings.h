#pragma once
// A zombie's sounds (configuration asset "ZombieAIAudioSettings"): clip names
// for its spawn, damage, death, idle and attack sounds, each with its chance
// in percent, and the pause between two idle sounds.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "modes/zombies/ZombieTypes.h"
#include "platform/data/JsonRecord.h"

namespace Vantor {

class kx_ZombieAIAudioSettings {
public:
    static constexpr const char* kAssetName = "ZombieAIAudioSettings";

    std::vector<std::string> soundSpawn;
    int soundSpawnChance = 50;
    std::vector<std::string> soundDamage;
    int soundDamageChance = 50;
    std::vector<std::string> soundDeath;
    int soundDeathChance = 50;
    std::vector<std::string> soundRandom;
    int soundRandomChance = 50;
    ZombieRange soundRandomInterval{5, 10};
    std::vector<std::string> soundAttack;
    int soundAttackChance = 50;

    static std::shared_ptr<const kx_ZombieAIAudioSettings> Load(std::string_view name = kAssetName);

    VANTOR_FIELDS(kx_ZombieAIAudioSettings, soundSpawn, soundSpawnChance, soundDamage, soundDamageChance, soundDeath,
                  soundDeathChance, soundRandom, soundRandomChance, soundRandomInterval, soundAttack, soundAttackChance)
};

}  // namespace Vantor
