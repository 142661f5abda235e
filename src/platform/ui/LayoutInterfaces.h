#pragma once
// What the automatic layout asks of components. Elements report minimum,
// preferred and flexible sizes (negative: no opinion); controllers place
// children (layout groups) or size their own rectangle (size fitters).
// A layout pass computes horizontal inputs bottom-up, sets horizontal layout
// top-down, then does the same vertically.

namespace engine::ui {

struct ILayoutElement {
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return 0; }
    virtual float preferredWidth() const { return 0; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return 0; }
    virtual float preferredHeight() const { return 0; }
    virtual float flexibleHeight() const { return -1; }
    // The element with the highest priority wins; equal ones give the largest value.
    virtual int layoutPriority() const { return 0; }
};

struct ILayoutController {
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// A controller of its own rectangle (runs before the controllers of children).
struct ILayoutSelfController : ILayoutController {};

}  // namespace engine::ui
