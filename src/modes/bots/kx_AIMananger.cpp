#include "modes/bots/kx_AIMananger.h"
#include "foundation/types/SceneSingleton.h"

#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/VantorPlayer.h"
#include "foundation/net/kx_NetworkHelper.h"
#include "modes/bots/kx_AIShooter.h"
#include "player/kx_PlayerReferencesCommon.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_AIMananger> t_instance;
}

kx_AIMananger* kx_AIMananger::Instance() {
    return FindCachedInScene(t_instance);
}

std::vector<std::shared_ptr<VantorPlayer>> kx_AIMananger::GetAllBotsInTeam(Team team) const {
    std::vector<std::shared_ptr<VantorPlayer>> out;
    for (const auto& bot : Bots)
        if (bot && bot->Team == team) out.push_back(bot);
    return out;
}

VantorBotProperties* kx_AIMananger::GetBotStatistics(const std::string& botName) {
    for (auto& stats : BotsStatistics)
        if (stats.Name == botName) return &stats;
    return nullptr;
}

void kx_AIMananger::SetBotKill(const std::string& botName) {
    VantorBotProperties* stats = GetBotStatistics(botName);
    if (!stats) {
        engine::Debug::LogWarning("No bot statistics for: " + botName);
        return;
    }
    stats->Kills += 1;
}

void kx_AIMananger::GetTargetsFor(kx_AIShooter* bot, std::vector<engine::Ref<engine::Transform>>& targets) const {
    targets.clear();
    if (!bot) return;
    const bool oneTeam = kx_NetworkHelper::IsOneTeam(bot->GetGameModeUpdated());
    for (const auto& ref : targetsLists) {
        kx_PlayerReferencesCommon* hub = ref.get();
        if (!hub || hub->gameObject()->name() == bot->gameObject()->name()) continue;
        const Team team = hub->PlayerTeam();
        if (oneTeam || team == Team::None || team != bot->AITeam) targets.emplace_back(hub->BotAimTarget());
    }
}

void kx_AIMananger::SetBotGameState(const std::string& bot, BotGameState state) {
    kx_AIMananger* manager = Instance();
    if (!manager) return;
    if (VantorBotProperties* stats = manager->GetBotStatistics(bot)) stats->GameState = state;
}

void kx_AIMananger::SetBotDeath(const std::string& botName) {
    VantorBotProperties* stats = GetBotStatistics(botName);
    if (!stats) return;
    stats->Deaths += 1;
    kx_EventHandler::EventBotDeath(botName);
}

void kx_AIMananger::OnBotDeath(kx_AIShooter* agent, const std::string&) {
    if (agent) SetBotGameState(agent->AIName(), BotGameState::Death);
}

}  // namespace Vantor
