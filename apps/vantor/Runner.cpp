#include "Runner.h"

#include "MatchReport.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <csignal>
#include <limits>
#include <thread>

#include "accounts/lobby/zt_OfflineModeManager.h"
#include "content/Scenes.h"
#include "foundation/Foundation.h"
#include "foundation/services/zt_AssetDownloaderData.h"
#include "platform/app/Application.h"
#include "platform/app/Display.h"
#include "platform/assets/AssetService.h"
#include "platform/core/Engine.h"
#include "platform/net/NetworkService.h"
#include "platform/netenet/EnetClientTransport.h"
#include "platform/scene/SceneManager.h"
#include "platform/window/GameWindow.h"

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

void RunFrames(Engine& client, double seconds, bool realtime, engine::window::GameWindow* window) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    // Game time is the unscaled clock, so a paused game still ends its run.
    while (!client.hasQuit() && !tStopRequested && client.time().unscaledTime < seconds - 1e-6) {
        const auto frameStart = Clock::now();
        if (window) window->PumpEvents();
        if (realtime) {
            client.Tick(std::chrono::duration<float>(frameStart - last).count());
            if (window) window->Present();
            last = frameStart;
            std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(1.0 / FrameRate()));
        } else {
            client.Tick(1.0f / static_cast<float>(FrameRate()));
            if (window) window->Present();
        }
    }
}

// What each camera drew in the last frame, one line per camera and per object around it.
void LogDrawReport(const engine::gpu::GpuRenderer& renderer) {
    for (const engine::gpu::CameraReport& c : renderer.cameraReports()) {
        char mask[16];
        std::snprintf(mask, sizeof mask, "%08X", static_cast<unsigned>(c.cullingMask));
        Debug::LogFormat("draw: camera '{0}' depth {1} to {2} at {3},{4} {5}x{6}, clear {7}, mask {8}, {9} meshes",
                         c.camera, c.depth, c.target, c.x, c.y, c.width, c.height, c.clearFlags, std::string(mask),
                         c.meshesDrawn);
        for (const std::string& around : c.around) Debug::LogFormat("draw:   around the camera: {0}", around);
        for (const std::string& effect : c.effects) Debug::LogFormat("draw:   effect: {0}", effect);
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

    // A window (or an offscreen target for a screenshot) draws the frames; without one nothing is drawn.
    std::unique_ptr<engine::window::GameWindow> window;
    if (options.window || !options.screenshot.empty()) {
        engine::window::WindowOptions wo;
        wo.mode = options.window ? engine::window::WindowOptions::Mode::Window : engine::window::WindowOptions::Mode::Offscreen;
        wo.width = options.width;
        wo.height = options.height;
        wo.fullscreen = options.fullscreen;
        std::string error;
        window = engine::window::GameWindow::Open(client, wo, error);
        if (!window) {
            std::fprintf(stderr, "vantor: cannot draw: %s\n", error.c_str());
            return 3;
        }
        Debug::LogFormat("vantor: drawing to {0}, {1}x{2}", window->description(), Screen::width(), Screen::height());
        if (options.drawReport && window->backend().renderer()) window->backend().renderer()->SetReporting(true);
    }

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
        // The match reports its kills and its end, and ends the run once it is back on the offline screen.
        MatchReport::Create(start, "OfflineMode");
    }
    if (!SceneManager::LoadScene(start)) return 1;

    const double seconds =
        options.seconds.value_or(options.realtime ? std::numeric_limits<double>::infinity() : kDefaultFastSeconds);
    Debug::LogFormat("vantor: scene {0}, {1} mode, data '{2}', profile '{3}'", start,
                     options.realtime || options.window ? "real-time" : "fast", Assets::dataDirectory(),
                     Application::persistentDataPath());

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    RunFrames(client, seconds, options.realtime || options.window, window.get());
    if (tStopRequested) Debug::Log("vantor: stop requested");

    if (window && options.drawReport && window->backend().renderer()) LogDrawReport(*window->backend().renderer());
    int exitCode = 0;
    if (window && !options.screenshot.empty()) {
        std::string error;
        if (window->SaveScreenshot(options.screenshot, error)) {
            Debug::LogFormat("vantor: screenshot saved to '{0}'", options.screenshot);
        } else {
            std::fprintf(stderr, "vantor: screenshot not saved: %s\n", error.c_str());
            exitCode = 4;
        }
    }
    if (!Application::isQuitting()) Application::Quit(0);
    Debug::LogFormat("vantor: {0} frames, {1:F2} s of game time", client.time().frameCount, client.time().unscaledTime);
    window.reset();
    return exitCode != 0 ? exitCode : Application::exitCode();
}

}  // namespace vantor
