#include "modes/zombies/kx_ZombieWaveSurvivalSettings.h"

#include <algorithm>

#include "platform/assets/AssetService.h"

namespace Vantor {

int kx_ZombieWaveSurvivalSettings::GetAmountOfZombies(int round) const {
    if (round <= 0) return zombieOnFirstWave;
    return zombieOnFirstWave + round * zombiesSpawnPerWave;
}

int kx_ZombieWaveSurvivalSettings::GetAmountOfBosses(int round) const {
    if (bossSpawnPerWave <= 0 || round <= 0) return 0;
    return round / bossSpawnPerWave;
}

std::vector<ZombieSpawnTemplate> kx_ZombieWaveSurvivalSettings::TemplatesFor(int round) const {
    std::vector<ZombieSpawnTemplate> out;
    for (const ZombieSpawnTemplate& t : zombieTemplates)
        if (t.AllowedIn(round)) out.push_back(t);
    return out;
}

int kx_ZombieWaveSurvivalSettings::BatchSize(int leftToSpawn, int alive) const {
    return std::max(0, std::min({leftToSpawn, maxAmountOfZombieSpawnsAtOnce, maxAmountOfZombiesAliveAtOnce - alive}));
}

std::shared_ptr<const kx_ZombieWaveSurvivalSettings> kx_ZombieWaveSurvivalSettings::Load(std::string_view name) {
    return engine::Assets::Load<kx_ZombieWaveSurvivalSettings>(name);
}

}  // namespace Vantor
