#pragma once
// The operator selector's data asset "PlayerSelector": the operators, which
// of them each team may use, the bot models per team, the mode of the
// selector (chosen in the lobby or inside the match) and the in-match panel's
// template. Loaded once per client and kept; an absent asset gives none.
// The per-team choice and the favourite team live in the preferences.

#include <string>
#include <vector>

#include "foundation/config/VantorItemUnlockability.h"
#include "foundation/types/KitEnums.h"
#include "platform/data/JsonRecord.h"

namespace Vantor::Addon::PlayerSelector {

class kx_PlayerSelector;

// One operator. `ID` and `team` are not part of the asset: GetPlayerList
// fills them on the copies it hands out.
struct kx_PlayerSelectorInfo {
    std::string Name;
    std::string Preview;        // sprite name of the portrait
    std::string ModelTemplate;  // player template spawned for this operator
    VantorItemUnlockability Unlockability;
    int ID = 0;
    Team team = Team::None;

    bool IsHidden() const { return Unlockability.UnlockMethod == kHiddenUnlockMethod; }
    static constexpr int kHiddenUnlockMethod = 4;

    VANTOR_FIELDS(kx_PlayerSelectorInfo, Name, Preview, ModelTemplate, Unlockability)
};

class kx_PlayerSelectorData {
public:
    static constexpr const char* kAssetName = "PlayerSelector";
    static constexpr const char* kOperatorKey = "vantor.operators";
    static constexpr const char* kFavoriteTeamKey = "vantor.operators.favteam";
    enum class PSType : int { InMatch = 0, InLobby = 1 };

    std::vector<kx_PlayerSelectorInfo> AllPlayers;
    std::vector<int> Team1Players;
    std::vector<int> Team2Players;
    std::vector<int> FFAPlayers;
    // Bot templates by name; an empty entry is a slot left unset.
    std::vector<std::string> Team1Bots;
    std::vector<std::string> Team2Bots;
    bool RandomizeBots = true;
    PSType PlayerSelectorMode = PSType::InLobby;
    // The in-match panel's template, made on demand (none: no panel).
    std::string inMatchUITemplate;

    // The asset of this client, or null when it is missing or unreadable.
    static kx_PlayerSelectorData* Instance();
    // Drops the loaded asset (the next Instance reads it again).
    static void ResetForTesting();

    // The entry of AllPlayers at `id`; an id outside the list logs a warning
    // and gives entry 0 (an empty record when the list is empty).
    const kx_PlayerSelectorInfo& GetPlayerByIndex(int id) const;
    // The operator at `index` of the team's list (Team1Players, Team2Players,
    // FFAPlayers for every other team); outside it, a warning and entry 0.
    const kx_PlayerSelectorInfo& GetPlayer(Team team, int index) const;
    // The team's operators (Team1Players for Team1, Team2Players for every
    // other team) as copies with `ID` and `team` set; the asset is untouched.
    std::vector<kx_PlayerSelectorInfo> GetPlayerList(Team team) const;
    // The team's offered operator IDs (Team1Players, Team2Players, FFAPlayers otherwise).
    const std::vector<int>& TeamList(Team team) const;
    // The team's bot list (Team2Bots for Team2, Team1Bots otherwise): as many
    // uniform draws as the list has entries; the first non-empty one drawn,
    // or empty when none was.
    std::string GetRandomBotForTeam(Team team) const;
    // Index of the first operator with exactly that name, -1 when none.
    int GetPlayerID(const std::string& name) const;
    std::vector<std::string> AllPlayerStringList() const;
    // The stored operator of the favourite team for None and All, else of the team.
    const kx_PlayerSelectorInfo& GetSelectedPlayerFromTeam(Team team) const;
    // Whether the operator of that entry may be used (its unlock rule, asked with its ID in AllPlayers).
    bool IsUnlocked(const kx_PlayerSelectorInfo& info) const;

    // The stored choices (preferences). A team without a stored choice reads its first listed
    // operator that is not hidden (0 for other teams or when there is none).
    static int GetTeamOperatorID(Team team);
    static void SetTeamOperator(int operatorID, Team team);
    static Team GetFavoriteTeam();
    static void SetFavoriteTeam(Team team);

    // The selector of the scene, else a new copy of inMatchUITemplate and the
    // selector among its active children (null without either).
    static kx_PlayerSelector* InitInMatchUI();
};

}  // namespace Vantor::Addon::PlayerSelector
