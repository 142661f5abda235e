#pragma once
// Runs the layout of a tree of rectangles: layout inputs bottom-up and
// controllers top-down, horizontally then vertically.

namespace engine {
class Behaviour;
}

namespace engine::ui {

class RectTransform;
struct ILayoutSource;

struct LayoutRebuilder {
    static void Rebuild(RectTransform* root);
    static void ForceRebuildLayoutImmediate(RectTransform* root) { Rebuild(root); }
    // Marks the layout that `rect` takes part in for a rebuild at the next
    // canvas update: the topmost of the layout groups directly above it, or
    // the rectangle itself when it controls a layout. Nothing when it takes
    // part in none.
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Whether a mark of `rect` reaches any layout: a layout group above it
    // places it, or it controls a layout itself.
    static bool TakesPartInLayout(const RectTransform* rect);
    // The rectangle's shape changed: its own subtree and the layout it takes
    // part in are rebuilt.
    static void MarkRectChanged(RectTransform* rect);
    // A component feeding the layout was enabled (listed with the UI and its
    // layout marked) or disabled (its layout marked).
    static void SourceEnabled(Behaviour* owner, ILayoutSource* source);
    static void SourceDisabled(Behaviour* owner);
};

}  // namespace engine::ui
