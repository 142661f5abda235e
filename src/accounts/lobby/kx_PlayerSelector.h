#pragma once
// The operator selector as the match reaches it. Without its data asset the
// operator is never chosen inside the match, and a spawn takes the default
// player template of the team.

#include <string>

#include "foundation/types/KitEnums.h"
#include "platform/core/Engine.h"

namespace Vantor {

class kx_PlayerSelector : public engine::Behaviour {
public:
    static constexpr const char* kAssetName = "PlayerSelector";

    static kx_PlayerSelector* Instance();
    // The operator is chosen inside the match (false without the selector's asset).
    static bool InMatch();
    // Spawns the operator selected for the team; the spawn counts as done.
    static void SpawnPreSelectedPlayer(Team team);
    // True when it spawned the operator chosen for the team.
    bool TrySpawnSelectedPlayer(Team team);

    // The template a bot of the team spawns with: with the selector data's
    // RandomizeBots a random bot of the team's list, otherwise (and when the
    // draw finds none) the game data's bot template of the team.
    static std::string GetBotForTeam(Team team);

    bool isChangeOfTeam = false;
};

}  // namespace Vantor
