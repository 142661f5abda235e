#include "modes/bots/kx_AIMananger.h"
#include "foundation/types/SceneSingleton.h"

#include "foundation/net/VantorPlayer.h"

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

}  // namespace Vantor
