#pragma once
// A map's own player templates for the two teams, in place of the game data's.

#include <string>

#include "foundation/types/KitEnums.h"
#include "platform/core/Engine.h"

namespace Vantor {

class kx_OverridePlayerPrefab : public engine::Behaviour {
public:
    std::string Team1Player;  // template names; empty: the game data's
    std::string Team2Player;

    void Awake() override;
    // Team2 takes Team2Player, every other team Team1Player; an empty slot the game data's Player2 / Player1.
    std::string GetPlayerForTeam(Team team) const;
};

}  // namespace Vantor
