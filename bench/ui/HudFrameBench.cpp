// The UI's share of a headless frame with a HUD-like overlay on screen and no
// pointer moving: `labels` texts and as many images placed by hand (outside
// every layout group), and one list of ten rows laid out by a vertical group.
// Each frame one loose image changes size, as a minimap icon does.
#include <benchmark/benchmark.h>

#include "BenchCanvas.h"

#include <vector>

#include "platform/app/Display.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/StandaloneInputModule.h"
#include "platform/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {

void BM_HudFrameStillPointer(benchmark::State& state) {
    const int loose = static_cast<int>(state.range(0));
    Engine engine{EngineOptions{1, "", false}};
    GameObject* canvas = bench_ui::CreateBenchCanvas();
    std::vector<RectTransform*> icons;
    for (int i = 0; i < loose; ++i) {
        GameObject* label = CreateUIObject("Label", canvas);
        RectTransform::Of(label)->SetAnchoredPosition({-800.0f + 15.0f * static_cast<float>(i), 400});
        label->AddComponent<Text>()->SetText("label");
        GameObject* icon = CreateUIObject("Icon", canvas);
        RectTransform::Of(icon)->SetAnchoredPosition({-800.0f + 15.0f * static_cast<float>(i), -400});
        icon->AddComponent<Image>();
        icons.push_back(RectTransform::Of(icon));
    }
    GameObject* list = CreateUIObject("List", canvas);
    RectTransform::Of(list)->SetSizeDelta({400, 300});
    list->AddComponent<VerticalLayoutGroup>();
    for (int i = 0; i < 10; ++i) CreateUIObject("Row", list)->AddComponent<Text>()->SetText("row");
    for (int i = 0; i < 3; ++i) engine.Tick(1.0f / 60.0f);
    int frame = 0;
    for (auto _ : state) {
        RectTransform* icon = icons.empty() ? nullptr : icons[static_cast<std::size_t>(frame) % icons.size()];
        const float size = 20.0f + static_cast<float>(frame % 7);
        if (icon) icon->SetSizeDelta({size, size});
        engine.Tick(1.0f / 60.0f);
        ++frame;
    }
}
BENCHMARK(BM_HudFrameStillPointer)->ArgName("looseLabelsAndImages")->Arg(0)->Arg(50)->Arg(100);

}  // namespace
