#pragma once
// The map scene's bot manager: the bots of the match and their statistics.

#include <memory>
#include <string>
#include <vector>

#include "modes/bots/VantorBotProperties.h"
#include "platform/core/Engine.h"

namespace Vantor {

class VantorPlayer;
class kx_AIShooter;
class kx_PlayerReferencesCommon;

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

    // Frames between look-point refreshes of every bot.
    int updateBotsLookAtEach = 50;
    // The bodies bots may shoot at (reference hubs of players and bots).
    std::vector<engine::Ref<kx_PlayerReferencesCommon>> targetsLists;
    // Fills `targets` with the aim points of the bot's enemies among targetsLists.
    void GetTargetsFor(kx_AIShooter* bot, std::vector<engine::Ref<engine::Transform>>& targets) const;
    // Sets the state of the bot's record, when the record exists.
    static void SetBotGameState(const std::string& bot, BotGameState state);
    // Records a bot's death (every machine).
    void SetBotDeath(const std::string& botName);
    // Retires a dead bot (master).
    void OnBotDeath(kx_AIShooter* agent, const std::string& killer);
};

}  // namespace Vantor
