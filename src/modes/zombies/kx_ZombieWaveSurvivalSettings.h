#pragma once
// The zombie mode's numbers (configuration asset "ZombieWaveSurvivalSettings"):
// the waves' sizes and pace, the caps, the per-wave growth of the zombies and
// the templates; the reward amounts per zombie kind. The wave arithmetic is
// here so that the mode and the tests read one version of it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "modes/zombies/ZombieTypes.h"
#include "platform/data/JsonRecord.h"

namespace Vantor {

class kx_ZombieWaveSurvivalSettings {
public:
    static constexpr const char* kAssetName = "ZombieWaveSurvivalSettings";

    ZombieRange baseBullets{10, 20}, baseProjectiles{1, 2}, baseHealth{10, 20};
    ZombieRange fastBullets{30, 40}, fastProjectiles{1, 2}, fastHealth{30, 40};
    ZombieRange bossBullets{50, 80}, bossProjectiles{2, 5}, bossHealth{60, 90};
    std::string pickSound;
    std::vector<ZombieReward> rewardsList;
    int preparationTime = 60;
    float nextPreparationDelay = 3;
    float timeBetweenZombieSpawns = 1;
    int zombieOnFirstWave = 20;
    int zombiesSpawnPerWave = 5;
    int maxAmountOfZombieSpawnsAtOnce = 1;
    int maxAmountOfZombiesAliveAtOnce = 30;
    int amountOfDamagePerWave = 5;
    int amountOfHealthPerWave = 5;
    std::vector<ZombieSpawnTemplate> zombieTemplates;
    int bossSpawnPerWave = 5;
    std::vector<std::string> bossTemplates;
    std::string waveStartSound, waveFinishSound;

    // The zombies of wave index `round` (bosses included).
    int GetAmountOfZombies(int round) const;
    // The bosses of wave index `round`; none when bossSpawnPerWave is 0 or less.
    int GetAmountOfBosses(int round) const;
    // The regular templates wave index `round` may use, in the asset's order.
    std::vector<ZombieSpawnTemplate> TemplatesFor(int round) const;
    // How many zombies one spawner tick creates (0 or more).
    int BatchSize(int leftToSpawn, int alive) const;

    // The reward template of a roll within [0, 100]: the first entry whose running sum of chances
    // reaches it, else the one "ammo" entry. Throws without exactly one "ammo" entry.
    std::string GetRandomItem() const;
    std::string GetRandomItem(float roll) const;
    // Reward amounts of a zombie kind: drawn from the range's whole low end up to (not including) its high end.
    int GetBullet(ZombieType type) const;
    int GetProjectile(ZombieType type) const;
    int GetHealth(ZombieType type) const;
    // Ten characters of A-Z, a-z and 0-9.
    static std::string GenerateRandomString();

    static std::shared_ptr<const kx_ZombieWaveSurvivalSettings> Load(std::string_view name = kAssetName);

    VANTOR_FIELDS(kx_ZombieWaveSurvivalSettings, baseBullets, baseProjectiles, baseHealth, fastBullets, fastProjectiles,
                  fastHealth, bossBullets, bossProjectiles, bossHealth, pickSound, rewardsList, preparationTime,
                  nextPreparationDelay, timeBetweenZombieSpawns, zombieOnFirstWave, zombiesSpawnPerWave,
                  maxAmountOfZombieSpawnsAtOnce, maxAmountOfZombiesAliveAtOnce, amountOfDamagePerWave,
                  amountOfHealthPerWave, zombieTemplates, bossSpawnPerWave, bossTemplates, waveStartSound,
                  waveFinishSound)
};

}  // namespace Vantor
