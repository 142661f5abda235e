/*
 * Turns total scores into levels, progress fractions and unlock lists, using a per-thread copy of
 * the level table. Most lookups pass through GetLevelID, which searches thresholds in ascending
 * order and returns a list index. The score comes from the signed-in account, or from a player's
 * network properties during a match.
 */
#include "progression/levels/kx_LevelManager.h"

#include <algorithm>

#include "accounts/backend/kx_DataBase.h"
#include "foundation/config/kx_GameData.h"
#include "platform/assets/AssetService.h"
#include "platform/net/NetworkService.h"

namespace Vantor {

namespace {
thread_local std::shared_ptr<const kx_LevelManager> t_instance;
}

int LevelInfo::GetRelativeScoreNeeded() const {
    const kx_LevelManager* table = kx_LevelManager::Instance();
    // The first level has no predecessor, and an id beyond the table cannot be looked up. With
    // thresholds 0, 100 and 300, level 3 gives 300 - 100 = 200.
    if (LevelID < 2 || !table || LevelID > static_cast<int>(table->Levels.size())) return ScoreNeeded;
    return table->Levels[static_cast<std::size_t>(LevelID - 1)].ScoreNeeded -
           table->Levels[static_cast<std::size_t>(LevelID - 2)].ScoreNeeded;
}

const kx_LevelManager* kx_LevelManager::Instance() {
    if (!t_instance) {
        // A copy is made because the level numbers are rewritten below, whatever the asset holds
        // in that field.
        auto copy = std::make_shared<kx_LevelManager>(*engine::Assets::Load<kx_LevelManager>("LevelManager"));
        for (std::size_t i = 0; i < copy->Levels.size(); ++i) copy->Levels[i].LevelID = static_cast<int>(i) + 1;
        t_instance = copy;
    }
    return t_instance.get();
}

// Level pointers handed out earlier on this thread become invalid here; the next Instance() call
// builds a new copy.
void kx_LevelManager::Unload() { t_instance.reset(); }

int kx_LevelManager::GetLevelID(int score) const {
    if (Levels.empty()) {
        engine::Debug::LogWarning("There is not levels setup yet!");
        return 0;
    }
    const int last = static_cast<int>(Levels.size()) - 1;
    if (score >= Levels.back().ScoreNeeded) return last;
    // The first threshold above the score marks the level after the current one. With 0, 100 and
    // 300, a score of 150 stops at index 2 and returns 1, one less than that level's LevelID. The
    // max keeps a score below the first threshold at index 0.
    for (int i = 0; i <= last; ++i)
        if (Levels[static_cast<std::size_t>(i)].ScoreNeeded > score) return std::max(0, i - 1);
    return last;
}

const LevelInfo* kx_LevelManager::GetLevel(int score) const {
    if (Levels.empty()) return nullptr;
    return &Levels[static_cast<std::size_t>(GetLevelID(score))];
}

const LevelInfo* kx_LevelManager::GetLevelByID(int index) const {
    if (Levels.empty()) return nullptr;
    return &Levels[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(Levels.size()) - 1))];
}

int kx_LevelManager::GetSavedScore() {
    auto user = kx_DataBase::LocalUserInstance();
    return user ? user->Score : 0;
}

int kx_LevelManager::GetRuntimeLocalScore() {
    int score = GetSavedScore();
    auto& net = engine::net::Network();
    // The room score is added only inside a room; elsewhere the saved score stands alone.
    if (net.InRoom() && net.LocalPlayer())
        score += net.LocalPlayer()->customProperties().ValueOr<std::int32_t>("Score", 0);
    return score;
}

float kx_LevelManager::GetRelaviteScorePercentage(int score) const {
    if (Levels.empty()) return 0;
    const int id = GetLevelID(score);
    // The last level has no next threshold to measure against, so it counts as full once reached.
    // A lone level needing 100 gives 0 at score 50.
    if (id >= static_cast<int>(Levels.size()) - 1) return score >= Levels.back().ScoreNeeded ? 1 : 0;
    const int from = Levels[static_cast<std::size_t>(id)].ScoreNeeded;
    const int to = Levels[static_cast<std::size_t>(id) + 1].ScoreNeeded;
    // Equal neighbouring thresholds would divide by zero below.
    if (to - from <= 0) return 0;
    // Between thresholds 100 and 300, a score of 150 gives 50 / 200 = 0.25. A score below the
    // first threshold is negative here and clamps to 0.
    return std::clamp(static_cast<float>(score - from) / static_cast<float>(to - from), 0.0f, 1.0f);
}

const LevelInfo* kx_LevelManager::GetPlayerLevelInfo(const engine::net::PlayerPtr& player) const {
    if (Levels.empty() || !player) return nullptr;
    int score = player->customProperties().ValueOr<std::int32_t>("TotalScore", 0);
    if (UpdateLevelsInMatch) score += player->customProperties().ValueOr<std::int32_t>("Score", 0);
    return GetLevel(score);
}

std::vector<LevelUnlockItem> kx_LevelManager::GetUnlocksList(int fromScore, int count) const {
    std::vector<LevelUnlockItem> items;
    const kx_GameData* data = kx_GameData::Instance();
    if (!data) return items;
    const int from = GetLevelID(fromScore);
    for (const kx_GunInfo& gun : data->AllWeapons) {
        const int level = gun.Unlockability.UnlockAtLevel;
        if (level > 0 && level >= from) items.push_back(LevelUnlockItem{gun.Name, gun.GunIcon, level});
    }
    // Stable, so weapons of the same level keep their catalogue order, also when the list is cut
    // to count.
    std::stable_sort(items.begin(), items.end(),
                     [](const LevelUnlockItem& a, const LevelUnlockItem& b) { return a.UnlockLevel < b.UnlockLevel; });
    if (count > 0 && static_cast<std::size_t>(count) < items.size()) items.resize(static_cast<std::size_t>(count));
    return items;
}

}  // namespace Vantor
