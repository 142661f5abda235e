// Frame time of the first map's offline match at 1280x720 drawn through EGL on
// Mesa's software renderer, with draw calls per frame; and the same frames
// headless, so the difference is the cost of drawing.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "accounts/lobby/zt_OfflineModeManager.h"
#include "content/Scenes.h"
#include "foundation/Foundation.h"
#include "platform/app/Application.h"
#include "platform/app/Display.h"
#include "platform/core/Engine.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/window/GameWindow.h"

using namespace engine;

namespace {

struct Match {
    Engine client{EngineOptions{1, "", false}};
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
        if (!scene || !SceneManager::LoadScene(*scene)) throw std::runtime_error("no offline match: " + error);
        for (int i = 0; i < 5; ++i) client.Tick(1.0f / 60.0f);  // the load completes at a frame's end
        if (client.activeScene().name() != *scene) throw std::runtime_error("the map scene did not load");
        // Sixteen players' bodies (capsules on their colliders) spread over the map.
        auto body = Material::Create("Standard");
        body->SetColor(Color(0.8f, 0.2f, 0.2f, 1));
        for (int i = 0; i < 16; ++i) {
            GameObject* p = GameObject::Create("Player " + std::to_string(i));
            p->transform()->SetPosition({-24.0f + 3.2f * static_cast<float>(i), 1.0f, static_cast<float>((i % 4) * 6 - 9)});
            p->AddComponent<CapsuleCollider>()->SetHeight(1.8f);
            p->AddComponent<MeshRenderer>()->SetSharedMaterial(body);
        }
        for (int i = 0; i < 30; ++i) client.Tick(1.0f / 60.0f);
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
}
BENCHMARK(BM_DepotFrameDrawnOffscreen1280x720)->Unit(benchmark::kMillisecond);

void BM_DepotFrameHeadless(benchmark::State& state) {
    Match m(false);
    for (auto _ : state) m.client.Tick(1.0f / 60.0f);
}
BENCHMARK(BM_DepotFrameHeadless)->Unit(benchmark::kMillisecond);

}  // namespace
