#pragma once
// The level table (configuration asset "LevelManager"): levels by total
// score, ascending.

#include <memory>
#include <string>
#include <vector>

#include "platform/data/JsonRecord.h"
#include "platform/net/Player.h"

namespace Vantor {

class LevelInfo {
public:
    std::string Name;
    int ScoreNeeded = 0;  // total score to reach the level
    std::string Icon;     // sprite name
    int LevelID = 1;      // 1-based: list index + 1

    // The score between the previous level and this one (ScoreNeeded for the first).
    int GetRelativeScoreNeeded() const;

    VANTOR_FIELDS(LevelInfo, Name, ScoreNeeded, Icon, LevelID)
};

// An item that a level unlocks.
struct LevelUnlockItem {
    std::string Name;
    std::string Preview;  // sprite name
    int UnlockLevel = 0;  // level number (LevelID)
};

class kx_LevelManager {
public:
    std::vector<LevelInfo> Levels;
    // The room "Score" counts towards a player's level during a match.
    bool UpdateLevelsInMatch = false;

    // The asset, loaded on first use and cached (LevelIDs renumbered from the list order).
    static const kx_LevelManager* Instance();
    static void Unload();

    int GetLevelID(int score) const;
    int GetLevelID() const { return GetLevelID(GetSavedScore()); }
    const LevelInfo* GetLevel(int score) const;
    const LevelInfo* GetLevel() const { return GetLevel(GetSavedScore()); }
    const LevelInfo* GetLevelByID(int index) const;
    static int GetSavedScore();
    static int GetRuntimeLocalScore();
    int GetRuntimeLevelID() const { return GetLevelID(GetRuntimeLocalScore()); }
    float GetRelaviteScorePercentage(int score) const;
    const LevelInfo* GetPlayerLevelInfo(const engine::net::PlayerPtr& player) const;
    // The items that unlock by level (the catalogue's weapons with an unlock level), by unlock level
    // ascending, from GetLevelID(fromScore) on; only the first `count` when 0 < count < the number found.
    std::vector<LevelUnlockItem> GetUnlocksList(int fromScore, int count) const;

    VANTOR_FIELDS(kx_LevelManager, Levels, UpdateLevelsInMatch)
};

}  // namespace Vantor
