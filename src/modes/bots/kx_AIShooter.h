#pragma once
// The component on a bot's root: its team, and whether it plays with the local player.

#include "foundation/update/kx_Behaviour.h"

namespace Vantor {

class kx_AIShooter : public kx_Behaviour {
    KX_BEHAVIOUR(kx_AIShooter)
public:
    Team AITeam = Team::None;
    // The bot's team is the local player's and the mode has teams.
    bool isTeamMate = false;
};

}  // namespace Vantor
