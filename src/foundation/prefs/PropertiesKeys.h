/*
 * Gives code that writes a property and code that reads it one shared spelling. The constants are
 * plain strings without type information, so both sides must also agree on the value's type. The
 * static functions serve local preferences instead, and none of them uses the property constants.
 */
#pragma once
// The key strings of room and player properties, and the builders of the
// kit's unique preference keys.

#include <string>

namespace Vantor {

// Values must stay distinct within a property table, since two constants with the same string
// would overwrite each other's entry.
class PropertiesKeys {
public:
    // Room properties.
    static constexpr const char* MapName = "rCsn";
    // The short strings do not always resemble their constant's name, so refer to the constant
    // instead of typing the string.
    static constexpr const char* SceneName = "rLn";
    static constexpr const char* RoomPassword = "rPsw";
    static constexpr const char* GameMode = "rGm";
    static constexpr const char* RoomTime = "rTr";
    static constexpr const char* RoomGoal = "rG";
    static constexpr const char* MaxPing = "rMp";
    static constexpr const char* RoomFriendlyFire = "rFf";
    static constexpr const char* WithBots = "rWb";
    static constexpr const char* AutoTeamSelection = "rAt";
    static constexpr const char* WithSpectators = "rSp";
    static constexpr const char* RoundStyle = "rGpr";
    static constexpr const char* WithVehicles = "rWv";
    static constexpr const char* CameraViewMode = "cVm";
    static constexpr const char* CompetitiveBand = "C0";
    static constexpr const char* Competitive = "Competitive";
    // Easily confused with RoomTime above: this constant's value is "RoomTime", while the constant
    // RoomTime holds "rTr".
    static constexpr const char* TimeRoomMax = "RoomTime";
    static constexpr const char* TimeState = "rTs";
    // The two score keys extend TimeState's "rTs" by a digit, so a lookup must compare whole keys,
    // not prefixes.
    static constexpr const char* Team1Score = "rTs1";
    static constexpr const char* Team2Score = "rTs2";
    static constexpr const char* WaitingState = "WaitingState";
    // Player properties.
    static constexpr const char* TeamKey = "Team";
    // kx_UtilityHelper::GetSortPlayerByKills spells "Kills" out itself. If this value changes
    // alone, that sort no longer finds the property and treats the players as equal.
    static constexpr const char* KillsKey = "Kills";
    static constexpr const char* DeathsKey = "Deaths";
    static constexpr const char* ScoreKey = "Score";
    static constexpr const char* UserRole = "UserRole";
    static constexpr const char* TotalScore = "TotalScore";
    static constexpr const char* CallingCard = "cardID";
    static constexpr const char* MMR = "MMR";
    static constexpr const char* PlayerID = "playerID";

    // "{0}.{1}.{2}": company name, product name, key.
    static std::string GetUniqueKey(const std::string& key);
    // "{0}.{1}.{2}.{3}": company name, product name, player, key.
    static std::string GetUniqueKeyForPlayer(const std::string& key, const std::string& player);
    // The default goes through the same 1 or 0 encoding as a stored value, so both are decoded by
    // one comparison.
    static bool GetBoolPrefs(const std::string& key, bool defaultValue);
    static void SetBoolPrefs(const std::string& key, bool value);
};

}  // namespace Vantor
