#pragma once
// One vertex of a graphic's mesh: position in the rectangle's local space
// (pixels from its pivot), colour and texture coordinate.

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine::ui {

struct UIVertex {
    Vector3 position;
    Color color = Color::white();
    Vector2 uv0;
};

}  // namespace engine::ui
