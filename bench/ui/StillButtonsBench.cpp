// A headless frame of a touch HUD's buttons with the mouse resting on one of
// them: `buttons` buttons below three nested canvas groups, one of which
// fades (its alpha written every frame), and a marker whose own open group
// is turned on and off every other frame, as compass marks come and go.
#include <benchmark/benchmark.h>

#include "BenchCanvas.h"

#include "platform/app/Display.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/StandaloneInputModule.h"

using namespace engine;
using namespace engine::ui;

namespace {

void BM_StillButtonsUnderGroups(benchmark::State& state) {
    const int buttons = static_cast<int>(state.range(0));
    Engine engine{EngineOptions{1, "", false}};
    GameObject* canvas = bench_ui::CreateBenchCanvas();
    GameObject* parent = canvas;
    CanvasGroup* fading = nullptr;
    for (int i = 0; i < 3; ++i) {
        parent = CreateUIObject("Group", parent);
        fading = parent->AddComponent<CanvasGroup>();
    }
    for (int i = 0; i < buttons; ++i) {
        GameObject* b = CreateUIObject("Button", parent);
        RectTransform::Of(b)->SetAnchoredPosition({-900.0f + 80.0f * static_cast<float>(i % 20), 60.0f * (i / 20)});
        RectTransform::Of(b)->SetSizeDelta({70, 50});
        b->AddComponent<Image>();
        b->AddComponent<Button>();
    }
    GameObject* marker = CreateUIObject("Marker", canvas);
    CanvasGroup* markerGroup = marker->AddComponent<CanvasGroup>();
    engine.GetService<InputSystem>().MoveMouseTo({960.0f - 900.0f, 540.0f});
    for (int i = 0; i < 3; ++i) engine.Tick(1.0f / 60.0f);
    int frame = 0;
    for (auto _ : state) {
        fading->alpha = 0.5f + 0.5f * static_cast<float>(frame % 30) / 30.0f;
        markerGroup->SetEnabled(frame % 2 == 0);
        engine.Tick(1.0f / 60.0f);
        ++frame;
    }
}
BENCHMARK(BM_StillButtonsUnderGroups)->ArgName("buttons")->Arg(20)->Arg(60);

}  // namespace
