#pragma once
// One table of the scoreboard (a team's, the one of team-less modes, the spectators').

#include <string>

#include "foundation/update/kx_Behaviour.h"
#include "platform/net/Player.h"

namespace Vantor {

class VantorBotProperties;
class kx_PlayerScoreboardUIBase;

class kx_PlayerScoreboardTableBase : public kx_Behaviour {
public:
    // A new row from the row template (a template name) inside the table.
    virtual kx_PlayerScoreboardUIBase* Instance(const engine::net::PlayerPtr& player, const std::string& rowTemplate) = 0;
    virtual kx_PlayerScoreboardUIBase* InstanceBot(const VantorBotProperties& bot, const std::string& rowTemplate) = 0;
    virtual void SetActive(bool active) = 0;
    virtual void SetActiveJoinButton(bool active) = 0;
    virtual void ResetJoinButton() = 0;
};

}  // namespace Vantor
