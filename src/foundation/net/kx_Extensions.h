#pragma once
// Static operations on the room service's player and room records (team,
// kills, deaths, score, team scores, role, game mode), game-mode info, team
// names and colours, and a few small helpers.

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/config/GameModeSettings.h"
#include "foundation/config/KitColor.h"
#include "foundation/net/VantorRoomInfo.h"
#include "foundation/types/KitEnums.h"
#include "platform/net/NetworkService.h"

namespace engine {
class Collider;
}

namespace Vantor {

class kx_Extensions {
public:
    using PlayerPtr = engine::net::PlayerPtr;

    // Player properties.
    static Team GetPlayerTeam(const PlayerPtr& player);
    static void SetPlayerTeam(const PlayerPtr& player, Team team);
    static int GetKills(const PlayerPtr& player);
    static int GetDeaths(const PlayerPtr& player);
    static int GetPlayerScore(const PlayerPtr& player);
    // Add to the counter; increments posted before the service reports back are combined.
    static void PostKill(const PlayerPtr& player, int kills);
    static void PostDeaths(const PlayerPtr& player, int deaths);
    static void PostScore(const PlayerPtr& player, int score);
    // "<b>{role}</b> {nickname}" with the nickname's markup neutralised; the nickname alone without a role.
    static std::string NickNameAndRole(const PlayerPtr& player);
    static bool isTeamMate(const PlayerPtr& player);
    static std::vector<PlayerPtr> GetPlayersInTeam(Team team);

    // Room properties.
    static int GetRoomScore(const engine::net::RoomPtr& room, Team team);
    // Team1 adds to "rTs1", Team2 and All to "rTs2", None and Spectator nothing;
    // compare-and-set, retried when another client wrote first.
    static void SetTeamScore(const engine::net::RoomPtr& room, Team team, int scoreToAdd);
    static GameMode GetGameMode(const engine::net::RoomInfo& roomInfo);
    static VantorRoomInfo GetRoomInfo(const engine::net::RoomPtr& room);

    // Preferences.
    static void SavePlayerClass(PlayerClass playerClass);
    static PlayerClass GetSavePlayerClass();

    // Game modes and teams.
    static const GameModeSettings* GetModeInfo(GameMode mode);
    static const GameModeSettings* GetGameModeInfo(GameMode mode) { return GetModeInfo(mode); }
    static std::string GetName(GameMode mode);
    static std::string GetAudioClip(GameMode mode);
    static std::string GetTeamName(Team team);
    static KitColor GetTeamColor(Team team, float alpha = 0);

    // Helpers.
    static bool isLocalPlayerCollider(const engine::Component* collider);
    // Calls back after `time` seconds unless the component is stopped first.
    static void InvokeAfter(engine::Behaviour* component, float time, std::function<void()> callback);
    static std::vector<std::string> AsStringArray(const std::vector<int>& numbers, const std::string& suffix);
    template <class E>
    static bool IsEnumFlagPresent(E value, E flag) {
        using U = std::underlying_type_t<E>;
        return (static_cast<U>(value) & static_cast<U>(flag)) == static_cast<U>(flag);
    }
    // A text that cannot open rich-text tags ("<" is replaced by a look-alike).
    static std::string EscapeRichText(const std::string& text);

    // The localized text of a key or id (plural form when asked). The receiver
    // text is the English wording at the call site, kept for readability only.
    static std::string Localized(std::string_view text, std::string_view key, bool plural = false);
    static std::string Localized(std::string_view text, int id, bool plural = false);
};

}  // namespace Vantor
