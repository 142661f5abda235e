#pragma once

namespace engine::ui {

// Pixels inside (padding) or outside the edges of a rectangle.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

}  // namespace engine::ui
