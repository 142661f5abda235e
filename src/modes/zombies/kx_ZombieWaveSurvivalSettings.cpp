/*
 * Turns one set of wave settings into numbers for a round: how many zombies and bosses, which
 * templates, how large a spawn batch, and what a zombie carries or drops. Load hands the settings
 * out as a shared const object and the queries only read it, so results vary only with the
 * arguments and the random draws. The ammunition and health getters all draw through one helper.
 */
#include "modes/zombies/kx_ZombieWaveSurvivalSettings.h"

#include <algorithm>

#include <stdexcept>

#include "platform/assets/AssetService.h"
#include "platform/math/Random.h"

namespace Vantor {

int kx_ZombieWaveSurvivalSettings::GetAmountOfZombies(int round) const {
    if (round <= 0) return zombieOnFirstWave;
    return zombieOnFirstWave + round * zombiesSpawnPerWave;
}

// bossSpawnPerWave is an interval in rounds, not a count: at 5, rounds 1 to 4 give 0, round 5
// gives 1 and round 10 gives 2. The guard also keeps zero out of the division.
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

// With 20 left, 5 at once, a cap of 24 and 22 alive, the batch is 2. With 30 alive the room is -6,
// which the outer max turns into 0.
int kx_ZombieWaveSurvivalSettings::BatchSize(int leftToSpawn, int alive) const {
    return std::max(0, std::min({leftToSpawn, maxAmountOfZombieSpawnsAtOnce, maxAmountOfZombiesAliveAtOnce - alive}));
}

namespace {

// Bounds are truncated to int first; an equal or reversed range yields its low end without a draw.
int Draw(const ZombieRange& range) {
    const int low = static_cast<int>(range.min), high = static_cast<int>(range.max);
    return high > low ? engine::Random::Range(low, high) : low;
}

}  // namespace

std::string kx_ZombieWaveSurvivalSettings::GetRandomItem() const {
    return GetRandomItem(engine::Random::Range(0.0f, 100.0f));
}

// Probabilities add up in list order: with entries of 20 and 30, a roll of 20 takes the first, 35
// the second, and 80 falls through to "ammo".
std::string kx_ZombieWaveSurvivalSettings::GetRandomItem(float roll) const {
    float sum = 0;
    for (const ZombieReward& reward : rewardsList) {
        sum += reward.probability;
        if (roll <= sum) return reward.rewardTemplate;
    }
    const ZombieReward* ammo = nullptr;
    int count = 0;
    for (const ZombieReward& reward : rewardsList)
        if (reward.name == "ammo") {
            ammo = &reward;
            ++count;
        }
    // Checked only once a roll has passed the whole sum, so a list without a single "ammo" entry
    // can still serve lower rolls.
    if (count != 1)
        throw std::runtime_error("the reward list needs exactly one \"ammo\" entry to fall back on, it has " +
                                 std::to_string(count));
    return ammo->rewardTemplate;
}

// Any type other than Boss or Fast uses the base range.
int kx_ZombieWaveSurvivalSettings::GetBullet(ZombieType type) const {
    return Draw(type == ZombieType::Boss ? bossBullets : type == ZombieType::Fast ? fastBullets : baseBullets);
}

int kx_ZombieWaveSurvivalSettings::GetProjectile(ZombieType type) const {
    return Draw(type == ZombieType::Boss ? bossProjectiles : type == ZombieType::Fast ? fastProjectiles : baseProjectiles);
}

int kx_ZombieWaveSurvivalSettings::GetHealth(ZombieType type) const {
    return Draw(type == ZombieType::Boss ? bossHealth : type == ZombieType::Fast ? fastHealth : baseHealth);
}

std::string kx_ZombieWaveSurvivalSettings::GenerateRandomString() {
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string out(10, 'A');
    // 62 counts the characters before the terminating null, so this relies on an exclusive upper
    // bound.
    for (char& c : out) c = kChars[engine::Random::Range(0, 62)];
    return out;
}

std::shared_ptr<const kx_ZombieWaveSurvivalSettings> kx_ZombieWaveSurvivalSettings::Load(std::string_view name) {
    return engine::Assets::Load<kx_ZombieWaveSurvivalSettings>(name);
}

}  // namespace Vantor
