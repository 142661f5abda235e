#pragma once
// The per-client state of the UI toolkit: the enabled canvases, raycasters,
// selectables and event systems, colour fades, and the per-frame canvas
// update (scalers, screen fitting, layout) at frame begin and before
// rendering.

#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Color.h"

namespace engine::ui {

class BaseRaycaster;
class Canvas;
class EventSystem;
class Graphic;
class Selectable;

class UIService final : public EngineService {
public:
    explicit UIService(Engine& engine) : EngineService(engine) {}
    static UIService& Get() { return Engine::Current().GetService<UIService>(); }
    // The current client's service when it exists (never creates it).
    static UIService* Find();

    int order() const override { return -500; }  // after input
    void OnFrameBegin() override;
    void OnRender() override;

    // Scalers, screen fitting and layout of every root canvas.
    void UpdateCanvases();

    // Registries, in enabling order (components add themselves when enabled).
    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);
    std::vector<Canvas*> canvases() const;
    void AddRaycaster(BaseRaycaster* r);
    void RemoveRaycaster(BaseRaycaster* r);
    std::vector<BaseRaycaster*> raycasters() const;
    void AddSelectable(Selectable* s);
    void RemoveSelectable(Selectable* s);
    std::vector<Selectable*> selectables() const;
    void AddEventSystem(EventSystem* e);
    void RemoveEventSystem(EventSystem* e);
    // The most recently enabled event system still enabled.
    EventSystem* currentEventSystem() const;

    // Colour fades of graphics, advanced at frame begin by the frame time.
    void StartFade(Graphic* g, Color target, float duration, bool ignoreTimeScale, bool useRGB, bool useAlpha);
    void StopFade(const Graphic* g);
    std::size_t runningFades() const { return fades_.size(); }

private:
    struct Fade {
        Ref<Graphic> graphic;
        Color from, to;
        float duration;
        float elapsed;
        bool ignoreTimeScale, useRGB, useAlpha;
    };

    void AdvanceFades();
    void RefreshSelectables();

    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<BaseRaycaster>> raycasters_;
    std::vector<Ref<Selectable>> selectables_;
    std::vector<Ref<EventSystem>> eventSystems_;
    std::vector<Fade> fades_;
};

}  // namespace engine::ui
