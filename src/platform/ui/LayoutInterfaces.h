#pragma once
// What the automatic layout asks of components. Elements report minimum,
// preferred and flexible sizes (negative: no opinion); controllers place
// children (layout groups) or size their own rectangle (size fitters).
// A layout pass computes horizontal inputs bottom-up, sets horizontal layout
// top-down, then does the same vertically.

#include <cstddef>
#include <functional>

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

// A component whose settings feed the layout. Layout is rebuilt only where
// something changed: changes through setters mark the layout at once, and
// the UI compares a digest of the plain settings fields (sizes, spacing,
// fit modes, the children taking part) once a frame to find the rest.
struct ILayoutSource {
    virtual ~ILayoutSource() = default;
    virtual std::size_t LayoutInputs() const = 0;

    // Kept by the UI's list of sources.
    bool layoutListed = false;
    std::size_t layoutDigest = 0;
};

// Folds a value into a digest.
template <class T>
void MixLayoutInput(std::size_t& digest, const T& value) {
    digest ^= std::hash<T>{}(value) + 0x9e3779b97f4a7c15ull + (digest << 6) + (digest >> 2);
}

}  // namespace engine::ui
