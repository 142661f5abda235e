#include "Runner.h"

#include <chrono>
#include <csignal>
#include <limits>
#include <thread>

#include "accounts/lobby/zt_OfflineModeManager.h"
#include "content/Scenes.h"
#include "foundation/Foundation.h"
#include "foundation/services/zt_AssetDownloaderData.h"
#include "platform/app/Application.h"
#include "platform/assets/AssetService.h"
#include "platform/core/Engine.h"
#include "platform/net/NetworkService.h"
#include "platform/netenet/EnetClientTransport.h"
#include "platform/scene/SceneManager.h"

using namespace engine;

namespace vantor {

namespace {

constexpr int kDefaultFrameRate = 60;
constexpr double kDefaultFastSeconds = 10.0;

// Set by Ctrl-C or a termination request; the run then quits cleanly.
thread_local volatile std::sig_atomic_t tStopRequested = 0;
extern "C" void OnStopSignal(int) { tStopRequested = 1; }

int FrameRate() {
    const int target = Application::targetFrameRate();
    return target > 0 ? target : kDefaultFrameRate;
}

void RunFrames(Engine& client, double seconds, bool realtime) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    // Game time is the unscaled clock, so a paused game still ends its run.
    while (!client.hasQuit() && !tStopRequested && client.time().unscaledTime < seconds - 1e-6) {
        const auto frameStart = Clock::now();
        if (realtime) {
            client.Tick(std::chrono::duration<float>(frameStart - last).count());
            last = frameStart;
            std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(1.0 / FrameRate()));
        } else {
            client.Tick(1.0f / static_cast<float>(FrameRate()));
        }
    }
}

}  // namespace

int Run(const RunnerOptions& options) {
    Engine client(EngineOptions{1, "", true});
    if (!options.dataDir.empty()) Assets::SetDataDirectory(options.dataDir);
    if (!options.profileDir.empty()) Application::SetProfileDirectory(options.profileDir);
    if (!options.server.empty()) {
        net::EnetClientOptions link;
        link.server = *net::ParseEndpoint(options.server);
        client.GetService<net::NetworkService>().UseTransportFactory(net::EnetTransportFactory(link));
    }
    if (!options.contentServer.empty()) Vantor::zt_AssetDownloaderData::SetContentServerOverride(options.contentServer);
    content::RegisterScenes();
    Vantor::RegisterFoundation();

    std::string start = options.scene.empty() ? content::kStartScene : options.scene;
    if (options.offlineMatch) {
        Vantor::GameMode mode = Vantor::GameMode::TDM;
        if (!options.mode.empty()) {
            const auto parsed = Vantor::ParseGameMode(options.mode);
            if (!parsed) {
                Debug::LogError("vantor: unknown mode '" + options.mode + "'");
                return 2;
            }
            mode = *parsed;
        }
        std::string error;
        const auto scene = Vantor::zt_OfflineModeManager::PrepareOfflineMatch(mode, options.matchTime, error);
        if (!scene) {
            Debug::LogError("vantor: no offline match: " + error);
            return 1;
        }
        start = *scene;
    }
    if (!SceneManager::LoadScene(start)) return 1;

    const double seconds =
        options.seconds.value_or(options.realtime ? std::numeric_limits<double>::infinity() : kDefaultFastSeconds);
    Debug::LogFormat("vantor: scene {0}, {1} mode, data '{2}', profile '{3}'", start,
                     options.realtime ? "real-time" : "fast", Assets::dataDirectory(),
                     Application::persistentDataPath());

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    RunFrames(client, seconds, options.realtime);
    if (tStopRequested) Debug::Log("vantor: stop requested");

    Application::Quit(0);
    Debug::LogFormat("vantor: {0} frames, {1:F2} s of game time", client.time().frameCount, client.time().unscaledTime);
    return Application::exitCode();
}

}  // namespace vantor
