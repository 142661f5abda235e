#pragma once
// One row of the scoreboard: a room player or a bot.

#include <string>

#include "foundation/types/KitEnums.h"
#include "foundation/update/kx_Behaviour.h"
#include "platform/net/Player.h"

namespace Vantor {

class VantorBotProperties;

class kx_PlayerScoreboardUIBase : public kx_Behaviour {
public:
    // The bot's name for a bot row (its record is looked up by name in the bot manager).
    std::string Bot;
    bool isBotBinding = false;
    engine::net::PlayerPtr RealPlayer;

    virtual void Init(const engine::net::PlayerPtr& player, const VantorBotProperties* bot) = 0;
    // False when the row was removed (its player changed team).
    virtual bool Refresh() = 0;
    // False when the bot is gone and the row with it.
    virtual bool UpdateBot() = 0;
    virtual int GetScore() = 0;
    virtual Team GetTeam() = 0;
};

}  // namespace Vantor
