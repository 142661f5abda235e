#pragma once
// A finger on the touch screen, as seen in one frame.

#include "platform/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };
enum class TouchType { Direct = 0, Indirect = 1, Stylus = 2 };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 rawPosition;    // where the finger went down
    Vector2 deltaPosition;  // change since the previous frame
    float deltaTime = 0;    // seconds since the previous change of this touch
    int tapCount = 0;       // 1 for a single tap, 2 for a double tap ...
    TouchPhase phase = TouchPhase::Began;
    TouchType type = TouchType::Direct;
    float pressure = 1;
    float radius = 0;
};

}  // namespace engine
