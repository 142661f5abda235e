/*
 * Maps achievement keys to platform identifiers, which serve both for reports to the games service
 * and as the preference keys of the local counters. The unlocked identifiers sit in a per-thread
 * set: a refresh replaces it with the service's list, an unlock adds to it, and the query reads it
 * only while the player is signed in.
 */
#include "progression/achievements/zt_GooglePlayAchievement.h"

#include <set>

#include "foundation/services/SdkServices.h"
#include "platform/assets/AssetService.h"
#include "platform/prefs/PlayerPrefs.h"

namespace Vantor {

std::string zt_GooglePlayAchievement::GetAchievementID(AchievementKey key) {
    auto table = engine::Assets::Load<zt_GooglePlayAchievement>("PlayAchievements");
    const int i = static_cast<int>(key);
    // The key number is the index itself, not shifted: key 4 reads identifiers[4], the fifth
    // entry.
    if (!table || i < 0 || i >= static_cast<int>(table->identifiers.size())) return {};
    return table->identifiers[static_cast<std::size_t>(i)];
}

namespace {
int Counter(AchievementKey key) {
    const std::string id = zt_GooglePlayAchievement::GetAchievementID(key);
    return id.empty() ? 0 : engine::PlayerPrefs::GetInt(id, 0);
}
void AddTo(AchievementKey key, int n) {
    const std::string id = zt_GooglePlayAchievement::GetAchievementID(key);
    if (id.empty()) {
        engine::Debug::LogWarning("The achievement has no identifier configured; its counter is not kept.");
        return;
    }
    // Stored under the platform identifier, so changing that identifier in the asset starts the
    // counter again from 0.
    engine::PlayerPrefs::SetInt(id, engine::PlayerPrefs::GetInt(id, 0) + n);
}
}  // namespace

namespace {
thread_local std::set<std::string> t_unlocked;
}

bool zt_GooglePlayAchievement::IsAchievementUnlocked(const std::string& id) {
    if (!SdkServices::PlayGames().isAuthenticated()) return false;
    return t_unlocked.count(id) > 0;
}

bool zt_GooglePlayAchievement::UnlockAchievement(const std::string& id) {
    engine::IPlayGames& games = SdkServices::PlayGames();
    if (!games.isAuthenticated() || id.empty()) return false;
    // Marked before the service answers, so a query right after this call already sees the unlock;
    // a refusal takes the mark back. The true returned below means reported, not accepted.
    t_unlocked.insert(id);
    games.ReportProgress(id, 100.0, [id](bool accepted) {
        if (!accepted) t_unlocked.erase(id);
    });
    return true;
}

void zt_GooglePlayAchievement::RefreshUnlocked() {
    SdkServices::PlayGames().LoadAchievements([](const std::vector<engine::PlayGamesAchievement>& list) {
        // Cleared only when the reply arrives, so the old set stays in use while the request runs.
        t_unlocked.clear();
        for (const auto& achievement : list)
            if (achievement.completed) t_unlocked.insert(achievement.id);
    });
}

int zt_GooglePlayAchievement::GetGame() { return Counter(AchievementKey::AchievementWinMatch); }
void zt_GooglePlayAchievement::SaveGame() { AddTo(AchievementKey::AchievementWinMatch, 1); }
int zt_GooglePlayAchievement::GetGameSniper() { return Counter(AchievementKey::AchievementSharpshooter); }
void zt_GooglePlayAchievement::SaveGameSniper(int n) { AddTo(AchievementKey::AchievementSharpshooter, n); }

}  // namespace Vantor
