#pragma once
// The root of a tree of UI elements. A screen-space canvas fills the screen:
// its rectangle is the screen size divided by the scale factor, and its world
// space is screen pixels (origin bottom-left). A world-space canvas is placed
// like any object and hit-tested through its event camera.

#include "platform/core/Behaviour.h"
#include "platform/math/Rect.h"
#include "platform/ui/RectTransform.h"

namespace engine {
class Camera;
}

namespace engine::ui {

// Screen-space camera canvases are laid out and hit-tested like overlays.
enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas final : public Behaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100;
    // Canvases with a higher order draw over (and are hit before) lower ones.
    int sortingOrder = 0;
    // A nested canvas sorts on its own order instead of its root's.
    bool overrideSorting = false;
    float referencePixelsPerUnit = 100;

    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float value) { scaleFactor_ = value > 0 ? value : scaleFactor_; }

    RectTransform* rectTransform() const { return RectTransform::Of(gameObject()); }
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The sorting order that decides drawing and hit order.
    int effectiveSortingOrder() const;
    bool isScreenSpace() const { return rootCanvas()->renderMode != RenderMode::WorldSpace; }
    // The camera that turns screen points into this canvas' space (none on screen space).
    Camera* eventCamera() const;
    // The canvas rectangle in screen pixels.
    Rect pixelRect() const;

    // Fits a screen-space root canvas to the screen.
    void UpdateRootPlacement();
    // The same for a screen of that size in pixels (read once by a caller that fits many).
    void UpdateRootPlacement(Vector2 screen);
    // Updates every canvas of the current client now: scalers, placement, layout.
    static void ForceUpdateCanvases();

    void OnEnable() override;
    void OnDisable() override;

private:
    float scaleFactor_ = 1;
};

// The nearest enabled canvas at or above the object.
Canvas* FindCanvas(const GameObject* go);

}  // namespace engine::ui
