#pragma once
// The operator selector's data asset "PlayerSelector": the operators, which
// of them each team may use, and the bot models per team. Loaded once per
// client and kept; an absent asset gives none.

#include <memory>
#include <string>
#include <vector>

#include "foundation/types/KitEnums.h"

namespace Vantor {

class kx_PlayerSelectorData {
public:
    static constexpr const char* kAssetName = "PlayerSelector";
    enum class PSType : int { InMatch = 0, InLobby = 1 };

    // One operator: its name and the player template it spawns.
    struct Operator {
        std::string Name;
        std::string ModelTemplate;
    };

    std::vector<Operator> AllPlayers;
    std::vector<int> Team1Players;
    std::vector<int> Team2Players;
    std::vector<int> FFAPlayers;
    // Bot templates by name; an empty entry is a slot left unset.
    std::vector<std::string> Team1Bots;
    std::vector<std::string> Team2Bots;
    bool RandomizeBots = true;
    PSType PlayerSelectorMode = PSType::InLobby;

    // The asset of this client, or null when it is missing or unreadable.
    static kx_PlayerSelectorData* Instance();
    // Drops the loaded asset (the next Instance reads it again).
    static void ResetForTesting();

    // The team's bot list (Team2Bots for Team2, Team1Bots otherwise): as many
    // uniform draws as the list has entries; the first non-empty one drawn,
    // or empty when none was.
    std::string GetRandomBotForTeam(Team team) const;
    // The operator of that index, or null outside the list.
    const Operator* GetPlayerByIndex(int index) const;
};

}  // namespace Vantor
