#pragma once
// The screen both UI benchmarks draw on: a 1920x1080 screen, an event system
// with the standalone input module, and a raycast canvas they fill.
#include "platform/app/Display.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/StandaloneInputModule.h"

namespace bench_ui {

inline engine::GameObject* CreateBenchCanvas() {
    using namespace engine;
    using namespace engine::ui;
    Screen::SetResolution(1920, 1080, true);
    GameObject* es = GameObject::Create("EventSystem");
    es->AddComponent<EventSystem>();
    es->AddComponent<StandaloneInputModule>();
    GameObject* canvas = CreateUIObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<GraphicRaycaster>();
    return canvas;
}

}  // namespace bench_ui
