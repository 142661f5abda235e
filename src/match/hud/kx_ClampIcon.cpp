/*
 * Keeps an icon on the screen point of a marked transform, held within a margin of the edges. The
 * image is switched on and off with the component, and its position is worked out anew in each
 * late update; without an image or a main camera it stays where it was.
 */
#include "match/hud/kx_ClampIcon.h"

#include <algorithm>

#include "platform/app/Display.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace Vantor {

void kx_ClampIcon::OnEnable() {
    kx_Behaviour::OnEnable();
    if (engine::ui::RectTransform* image = icon.get()) image->gameObject()->SetActive(true);
}

void kx_ClampIcon::OnDisable() {
    if (engine::ui::RectTransform* image = icon.get()) image->gameObject()->SetActive(false);
    kx_Behaviour::OnDisable();
}

void kx_ClampIcon::OnLateUpdate() {
    engine::ui::RectTransform* image = icon.get();
    engine::Camera* camera = engine::Camera::main();
    if (!image || !camera) return;
    const engine::Transform* marked = target ? target.get() : transform();
    engine::Vector3 point = camera->WorldToScreenPoint(marked->position());
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    if (point.z < 0) {
        // Behind the camera the projection mirrors: turn it back and push it to an edge.
        point.x = w - point.x;
        point.y = point.y < h * 0.5f ? edgeMargin : h - edgeMargin;
    }
    // The upper bound is never allowed below the lower one, which std::clamp requires. On a screen
    // 50 wide with a margin of 30, it would be 20 and is raised to 30.
    const float x = std::clamp(point.x, edgeMargin, std::max(edgeMargin, w - edgeMargin));
    const float y = std::clamp(point.y, edgeMargin, std::max(edgeMargin, h - edgeMargin));
    // With both anchors in the lower left corner, the anchored position counts from the same
    // origin as the screen point.
    image->SetAnchorMin(engine::Vector2(0, 0));
    image->SetAnchorMax(engine::Vector2(0, 0));
    image->SetAnchoredPosition(engine::Vector2(x, y));
}

}  // namespace Vantor
