// A ten-minute offline team deathmatch on Depot against 16 bots, in game time
// at a fixed 1/60 s: simulated seconds per CPU second, peak resident memory
// and the kills of the match. The room holds 16 players without automatic
// teams, so the local player takes no side and the bots fill both teams.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "accounts/lobby/zt_OfflineModeManager.h"
#include "content/Scenes.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/net/kx_Extensions.h"
#include "modes/bots/kx_AIMananger.h"
#include "platform/app/Application.h"
#include "platform/assets/AssetService.h"
#include "platform/core/Engine.h"
#include "platform/net/NetworkService.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"

using namespace engine;
using Info = Vantor::zt_OfflineModeManager::OfflineModeRoomInfo;

namespace {

constexpr int kMatchSeconds = 600;
constexpr int kPlayers = 16;

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double PeakResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

int MatchKills() {
    int kills = 0;
    if (const auto& room = net::Network().CurrentRoom())
        for (const auto& [actor, player] : room->players()) kills += Vantor::kx_Extensions::GetKills(player);
    if (const Vantor::kx_AIMananger* bots = Vantor::kx_AIMananger::Instance())
        for (const Vantor::VantorBotProperties& bot : bots->BotsStatistics) kills += bot.Kills;
    return kills;
}

void BM_OfflineTeamDeathmatch16Bots(benchmark::State& state) {
    const std::filesystem::path profile =
        std::filesystem::temp_directory_path() / ("vantor-bench-modes-" + std::to_string(::getpid()));
    for (auto _ : state) {
        std::filesystem::create_directories(profile);
        double simulated = 0, cpu = 0;
        int kills = 0, bots = 0;
        {
            Engine client{EngineOptions{11, "", false}};
            Assets::SetDataDirectory(VANTOR_SOURCE_DIR "/data");
            Application::SetProfileDirectory(profile.string());
            PlayerPrefs::SetDirectory(profile.string());
            content::RegisterScenes();
            Vantor::kx_GameData::RuntimeInitialize();
            Info::Reset();
            std::string error;
            const auto scene = Vantor::zt_OfflineModeManager::PrepareOfflineMatch(Vantor::GameMode::TDM,
                                                                                  kMatchSeconds, error);
            if (!scene) {
                state.SkipWithError(error.c_str());
                break;
            }
            Info::MaxPlayers = kPlayers;
            Info::AutoTeamSelection = false;
            SceneManager::LoadScene(*scene);
            const double start = CpuSeconds();
            const int frames = (kMatchSeconds + 10) * 60;  // the match and its start
            for (int f = 0; f < frames && !client.hasQuit(); ++f) client.Tick(1.0f / 60.0f);
            cpu = CpuSeconds() - start;
            simulated = client.time().unscaledTime;
            kills = MatchKills();
            if (const Vantor::kx_AIMananger* manager = Vantor::kx_AIMananger::Instance())
                bots = static_cast<int>(manager->BotsStatistics.size());
            Info::Reset();
        }
        std::filesystem::remove_all(profile);
        state.counters["sim_s_per_cpu_s"] = cpu > 0 ? simulated / cpu : 0;
        state.counters["peak_rss_MiB"] = PeakResidentMiB();
        state.counters["kills"] = kills;
        state.counters["bots"] = bots;
    }
}
BENCHMARK(BM_OfflineTeamDeathmatch16Bots)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
