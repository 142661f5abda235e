#pragma once
// Runs the layout of a tree of rectangles: layout inputs bottom-up and
// controllers top-down, horizontally then vertically.

namespace engine::ui {

class RectTransform;

struct LayoutRebuilder {
    static void Rebuild(RectTransform* root);
    static void ForceRebuildLayoutImmediate(RectTransform* root) { Rebuild(root); }
};

}  // namespace engine::ui
