#pragma once
// The map scene's bot manager: the bots of the match and their statistics.

#include <memory>
#include <string>
#include <vector>

#include "modes/bots/VantorBotProperties.h"
#include "platform/core/Engine.h"

namespace Vantor {

class VantorPlayer;

class kx_AIMananger : public engine::Behaviour {
public:
    // The scene's bot manager (searched once and cached), or null.
    static kx_AIMananger* Instance();

    bool hasBotsActive = false;
    std::vector<std::shared_ptr<VantorPlayer>> Bots;
    std::vector<VantorBotProperties> BotsStatistics;

    std::vector<std::shared_ptr<VantorPlayer>> GetAllBotsInTeam(Team team) const;
    // The first record with that name, or null.
    VantorBotProperties* GetBotStatistics(const std::string& botName);
    // Credits one kill to the named bot (the victim's machine, when a bot
    // killed the local player). Nothing for a name with no record.
    void SetBotKill(const std::string& botName);
};

}  // namespace Vantor
