#pragma once
// Clipping of children to a rectangle: pointer hits outside the mask's
// rectangle miss everything below it. Mask uses the graphic on its object
// (shown or not); RectMask2D needs no graphic.

#include "platform/core/Behaviour.h"
#include "platform/math/Vector2.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class Mask : public Behaviour {
public:
    bool showMaskGraphic = true;
};

class RectMask2D : public Behaviour {};

// True when no enabled mask at or above `go` excludes the point.
bool PassesMasks(const GameObject* go, Vector2 screenPoint, const Camera* camera);

}  // namespace engine::ui
