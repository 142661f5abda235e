// A ten-minute offline team deathmatch on Depot against 16 bots, in game time
// at a fixed 1/60 s: simulated seconds per CPU second, peak resident memory
// and the kills of the match; its first 20 s drawn offscreen; and half a
// minute of it at real time, as the share of one core it takes. The room holds 16 players without automatic
// teams, so the local player takes no side and the bots fill both teams.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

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
#include "platform/window/GameWindow.h"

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

struct MatchFigures {
    double simulated = 0, cpu = 0, wall = 0;
    int kills = 0, bots = 0;
    std::string error;
};

enum class RunKind { Headless, Offscreen, Realtime };

double WallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// An offline TDM of `matchSeconds` on Depot with 16 bots, stepped at a fixed
// 1/60 s: as fast as it goes (headless or drawn offscreen at 1280x720), or at
// real time (sleeping to each frame's due time); `limitSeconds` (game or wall
// time) cuts it short.
MatchFigures PlayMatch(RunKind run, int matchSeconds, double limitSeconds = 0) {
    const std::filesystem::path profile =
        std::filesystem::temp_directory_path() / ("vantor-bench-modes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(profile);
    MatchFigures out;
    {
        Engine client{EngineOptions{11, "", false}};
        Assets::SetDataDirectory(VANTOR_SOURCE_DIR "/data");
        Application::SetProfileDirectory(profile.string());
        PlayerPrefs::SetDirectory(profile.string());
        std::unique_ptr<window::GameWindow> window;
        if (run == RunKind::Offscreen) {
            window::WindowOptions o;
            o.mode = window::WindowOptions::Mode::Offscreen;
            window = window::GameWindow::Open(client, o, out.error);
            if (!window) return out;
        }
        content::RegisterScenes();
        Vantor::kx_GameData::RuntimeInitialize();
        Info::Reset();
        const auto scene = Vantor::zt_OfflineModeManager::PrepareOfflineMatch(Vantor::GameMode::TDM, matchSeconds,
                                                                              out.error);
        if (!scene) return out;
        Info::MaxPlayers = kPlayers;
        Info::AutoTeamSelection = false;
        SceneManager::LoadScene(*scene);
        const double cpuStart = CpuSeconds();
        const double wallStart = WallSeconds();
        const int frames = (matchSeconds + 10) * 60;  // the match and its start
        const double frame = 1.0 / 60.0;
        for (int f = 0; f < frames && !client.hasQuit(); ++f) {
            if (limitSeconds > 0 && f * frame >= limitSeconds) break;
            if (run == RunKind::Realtime) {
                const double due = wallStart + f * frame;
                const double wait = due - WallSeconds();
                if (wait > 0) ::usleep(static_cast<useconds_t>(wait * 1e6));
            }
            client.Tick(1.0f / 60.0f);
        }
        out.cpu = CpuSeconds() - cpuStart;
        out.wall = WallSeconds() - wallStart;
        out.simulated = client.time().unscaledTime;
        out.kills = MatchKills();
        if (const Vantor::kx_AIMananger* manager = Vantor::kx_AIMananger::Instance())
            out.bots = static_cast<int>(manager->BotsStatistics.size());
        Info::Reset();
        window.reset();
    }
    std::filesystem::remove_all(profile);
    return out;
}

void Report(benchmark::State& state, const MatchFigures& m) {
    state.counters["sim_s_per_cpu_s"] = m.cpu > 0 ? m.simulated / m.cpu : 0;
    state.counters["peak_rss_MiB"] = PeakResidentMiB();
    state.counters["kills"] = m.kills;
    state.counters["bots"] = m.bots;
    double load[3] = {0, 0, 0};
    if (::getloadavg(load, 3) > 0) state.counters["load_avg_1min"] = load[0];
}

void BM_OfflineTeamDeathmatch16Bots(benchmark::State& state) {
    for (auto _ : state) {
        const MatchFigures m = PlayMatch(RunKind::Headless, kMatchSeconds);
        if (!m.error.empty()) state.SkipWithError(m.error.c_str());
        Report(state, m);
    }
}
BENCHMARK(BM_OfflineTeamDeathmatch16Bots)->Iterations(1)->Unit(benchmark::kSecond);

// The first 20 seconds of the same match drawn offscreen at 1280x720 on the
// software renderer: frames per wall second and CPU per frame.
void BM_OfflineTeamDeathmatch16BotsOffscreen(benchmark::State& state) {
    for (auto _ : state) {
        const MatchFigures m = PlayMatch(RunKind::Offscreen, kMatchSeconds, 20);
        if (!m.error.empty()) state.SkipWithError(m.error.c_str());
        Report(state, m);
        const double frames = m.simulated * 60;
        state.counters["fps_wall"] = m.wall > 0 ? frames / m.wall : 0;
        state.counters["cpu_ms_per_frame"] = frames > 0 ? m.cpu * 1000 / frames : 0;
    }
}
BENCHMARK(BM_OfflineTeamDeathmatch16BotsOffscreen)->Iterations(1)->Unit(benchmark::kSecond);

// Thirty wall seconds of the match at real time (60 frames a second): the
// share of one core it takes.
void BM_OfflineTeamDeathmatch16BotsRealtime(benchmark::State& state) {
    for (auto _ : state) {
        const MatchFigures m = PlayMatch(RunKind::Realtime, kMatchSeconds, 30);
        if (!m.error.empty()) state.SkipWithError(m.error.c_str());
        Report(state, m);
        state.counters["cpu_share_of_one_core"] = m.wall > 0 ? m.cpu / m.wall : 0;
    }
}
BENCHMARK(BM_OfflineTeamDeathmatch16BotsRealtime)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
