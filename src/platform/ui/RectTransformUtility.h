#pragma once
// Conversions between screen points and UI rectangles. `camera` is the
// canvas' event camera (none for screen-space canvases).

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

struct RectTransformUtility {
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                             const Camera* camera = nullptr) {
        return rect && rect->ContainsScreenPoint(screenPoint, camera);
    }
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector2& localPoint) {
        return rect && rect->ScreenPointToLocalPoint(screenPoint, camera, localPoint);
    }
    // The point in the rectangle's plane under the screen point, in world space.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector3& worldPoint);
    static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& world);
};

}  // namespace engine::ui
