#pragma once
// The small types the zombie mode and its zombies share: the wave states, the
// commands of the wave event, the zombie kinds and the records of the
// settings assets.

#include <cstdint>
#include <string>

#include "platform/data/JsonRecord.h"

namespace Vantor {

// Waiting until the first preparation, Preparation (the countdown), Wave
// (also the short pause after a wave until the next preparation). Finish is
// never set by the mode.
enum class ZombieGameState : std::int32_t { Waiting = 0, Preparation = 1, Wave = 2, Finish = 3 };

// The "cmd" byte of the wave event.
enum class ZombieEventType : std::uint8_t {
    Preparation = 0,
    WaveStart = 1,
    WaveFinish = 2,
    PlayerDeath = 3,
    ZombieDeath = 4,
    SyncData = 5,
    GameOver = 6,
};

// The kind of a zombie: decides the reward amounts of its death.
enum class ZombieType : std::int32_t { Base = 0, Fast = 1, Normal = 2, Boss = 3 };

// A range of reward amounts.
struct ZombieRange {
    float min = 0;
    float max = 0;
    VANTOR_FIELDS(ZombieRange, min, max)
};

// A regular zombie template and the waves (by index) that may use it.
struct ZombieSpawnTemplate {
    std::string zombieTemplate;  // the template's name
    int spawnAfterWave = 0;      // the first wave index that may use it
    int spawnUntilWave = 0;      // the wave index from which it is no longer used; 0 or less: no limit

    // Whether wave index `round` may use the template.
    bool AllowedIn(int round) const { return spawnAfterWave <= round && (spawnUntilWave <= 0 || spawnUntilWave > round); }

    static constexpr auto JsonFields() {
        return std::make_tuple(engine::JsonField("template", &ZombieSpawnTemplate::zombieTemplate),
                               engine::JsonField("spawnAfterWave", &ZombieSpawnTemplate::spawnAfterWave),
                               engine::JsonField("spawnUntilWave", &ZombieSpawnTemplate::spawnUntilWave));
    }
};

// One attack of a zombie.
struct ZombieAttackSettings {
    float time = 0.3f;                // seconds the attack's hit volume stays active
    std::string triggerName = "Attack";
    int attackDamage = 25;
    bool freezesZombieForAttackDuration = false;
    VANTOR_FIELDS(ZombieAttackSettings, time, triggerName, attackDamage, freezesZombieForAttackDuration)
};

// A reward template and its chance in percent.
struct ZombieReward {
    std::string name;
    std::string rewardTemplate;
    float probability = 0;
    VANTOR_FIELDS(ZombieReward, name, rewardTemplate, probability)
};

}  // namespace Vantor
