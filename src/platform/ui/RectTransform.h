#pragma once
// The rectangle of a UI element, placed in its parent's rectangle by anchors
// (fractions of the parent rectangle), a pivot (fraction of its own), an
// anchored position (pivot relative to the anchors' reference point) and a
// size delta (size beyond the anchors' span). It lives next to the object's
// Transform and keeps the Transform's local position in step, so world
// positions, scale, rotation and hierarchy work as for any object. On an
// overlay canvas world space is screen pixels.

#include <array>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {
class Camera;
}

namespace engine::ui {

enum class RectAxis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

class RectTransform final : public Component {
public:
    // The object's rectangle, added when missing.
    static RectTransform* Of(GameObject* go);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const;
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    // SetAnchors, SetPivot and SetSizeDelta in that order, in one call.
    void SetAnchorsPivotAndSize(Vector2 min, Vector2 max, Vector2 pivot, Vector2 size);

    // Corners of the rectangle relative to the anchor corners.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // The rectangle in local space: its origin is the pivot.
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Anchors to one edge of the parent, at `inset` from it, with `size`.
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    // Bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;
    // The rectangle's bounds in world space projected on the screen plane
    // (screen pixels on an overlay canvas).
    Rect WorldRect() const;

    RectTransform* parentRect() const;

    // Places this rectangle and those below it in their parents now.
    void ForceUpdateRectTransforms();

    // Screen point conversions; `camera` null means screen space is world space.
    bool ContainsScreenPoint(Vector2 screenPoint, const Camera* camera = nullptr) const;
    bool ScreenPointToLocalPoint(Vector2 screenPoint, const Camera* camera, Vector2& localPoint) const;

private:
    Vector2 Reference() const;   // the anchors' reference point in the parent
    Vector2 ParentSize() const;
    void SyncFromTransform() const;
    // Captures direct Transform moves below here before sizes change.
    void SyncTree() const;
    void Apply();
    // Sets every placement value; applies only what changed.
    void Assign(Vector2 aMin, Vector2 aMax, Vector2 piv, Vector2 pos, Vector2 size);
    void ApplyTree();

    friend class UIService;
    bool layoutMarked_ = false;  // waiting in the UI's list of layout roots to rebuild

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 anchoredPosition_;
    mutable Vector2 appliedLocal_;   // the local position last written
    mutable bool applied_ = false;
};

// Creates an active UI object (with its rectangle) under `parent`, keeping its
// local placement.
GameObject* CreateUIObject(std::string name, GameObject* parent = nullptr);

}  // namespace engine::ui
