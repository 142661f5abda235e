// Frame time of the first map's offline match against 16 bots at 1280x720
// drawn through EGL on Mesa's software renderer, with draw calls per frame;
// and the same frames headless, so the difference is the cost of drawing.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "accounts/lobby/zt_OfflineModeManager.h"
#include "content/Scenes.h"
#include "foundation/Foundation.h"
#include "modes/bots/kx_AIMananger.h"
#include "platform/app/Application.h"
#include "platform/app/Display.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/window/GameWindow.h"

using namespace engine;

namespace {

constexpr int kBots = 16;

struct Match {
    Engine client{EngineOptions{1, "", false}};
    int bots = 0;
    std::unique_ptr<window::GameWindow> window;

    explicit Match(bool draw) {
        Application::SetProfileDirectory("/tmp/vantor-bench-window");
        content::RegisterScenes();
        Vantor::RegisterFoundation();
        if (draw) {
            window::WindowOptions o;
            o.mode = window::WindowOptions::Mode::Offscreen;
            std::string error;
            window = window::GameWindow::Open(client, o, error);
            if (!window) throw std::runtime_error(error);
        } else {
            Screen::SetResolution(1280, 720, false);
        }
        std::string error;
        const std::optional<std::string> scene =
            Vantor::zt_OfflineModeManager::PrepareOfflineMatch(Vantor::GameMode::TDM, std::nullopt, error);
        if (!scene) throw std::runtime_error("no offline match: " + error);
        // A room of 16 without automatic teams: the bots take every slot.
        Vantor::zt_OfflineModeManager::OfflineModeRoomInfo::MaxPlayers = kBots;
        Vantor::zt_OfflineModeManager::OfflineModeRoomInfo::AutoTeamSelection = false;
        if (!SceneManager::LoadScene(*scene)) throw std::runtime_error("the map scene did not load");
        for (int i = 0; i < 5; ++i) client.Tick(1.0f / 60.0f);  // the load completes at a frame's end
        if (client.activeScene().name() != *scene) throw std::runtime_error("the map scene did not load");
        // The match starts and the bots spawn and spread out.
        for (int i = 0; i < 12 * 60; ++i) client.Tick(1.0f / 60.0f);
        if (const Vantor::kx_AIMananger* manager = Vantor::kx_AIMananger::Instance())
            bots = static_cast<int>(manager->BotsStatistics.size());
    }
    ~Match() { window.reset(); }
};

void BM_DepotFrameDrawnOffscreen1280x720(benchmark::State& state) {
    Match m(true);
    int calls = 0;
    for (auto _ : state) {
        m.client.Tick(1.0f / 60.0f);
        m.window->backend().Finish();  // the frame's drawing done, not only submitted
        calls = m.window->backend().drawCalls();
    }
    state.counters["draw_calls"] = calls;
    state.counters["meshes"] = m.window->backend().renderer()->stats().meshesDrawn;
    state.counters["cameras"] = m.window->backend().renderer()->stats().camerasDrawn;
    state.counters["bots"] = m.bots;
}
BENCHMARK(BM_DepotFrameDrawnOffscreen1280x720)->Unit(benchmark::kMillisecond);

void BM_DepotFrameHeadless(benchmark::State& state) {
    Match m(false);
    for (auto _ : state) m.client.Tick(1.0f / 60.0f);
    state.counters["bots"] = m.bots;
}
BENCHMARK(BM_DepotFrameHeadless)->Unit(benchmark::kMillisecond);

}  // namespace
