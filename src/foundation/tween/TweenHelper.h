#pragma once

#include "platform/core/Engine.h"

namespace Vantor {

struct TweenHelper {
    // Shows or hides an object through its tween when it has one.
    static void SetActiveTween(engine::GameObject* object, bool active);
};

}  // namespace Vantor
