#pragma once
// What the automatic layout asks of components. Elements report minimum,
// preferred and flexible sizes (negative: no opinion); controllers place
// children (layout groups) or size their own rectangle (size fitters).
// A layout pass computes horizontal inputs bottom-up, sets horizontal layout
// top-down, then does the same vertically.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <type_traits>
#include <vector>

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

// The plain settings fields of a layout source, each value as its bits in a
// word, in a fixed order: two lists are equal exactly when no field changed
// (a digest could let a change through; equal words cannot hide one).
class LayoutInputWords {
public:
    template <class T>
    void Add(T value) {
        if constexpr (std::is_same_v<T, float>) {
            words_.push_back(std::bit_cast<std::uint32_t>(value));
        } else if constexpr (std::is_pointer_v<T>) {
            words_.push_back(reinterpret_cast<std::uintptr_t>(value));
        } else {
            static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "plain fields only");
            words_.push_back(static_cast<std::uint64_t>(value));
        }
    }
    // Its length, then its characters eight to a word.
    void AddText(std::string_view text) {
        words_.push_back(text.size());
        for (std::size_t i = 0; i < text.size(); i += 8) {
            std::uint64_t w = 0;
            std::memcpy(&w, text.data() + i, std::min<std::size_t>(8, text.size() - i));
            words_.push_back(w);
        }
    }

    void clear() { words_.clear(); }
    bool operator==(const LayoutInputWords& other) const { return words_ == other.words_; }

private:
    std::vector<std::uint64_t> words_;
};

// A component whose settings feed the layout. Layout is rebuilt only where
// something changed: changes through setters mark the layout at once, and
// the UI compares the plain settings fields (sizes, spacing, fit modes, the
// children taking part) with those it saw last, once a frame, to find the rest.
struct ILayoutSource {
    virtual ~ILayoutSource() = default;
    virtual void LayoutInputs(LayoutInputWords& out) const = 0;

    // Kept by the UI's list of sources.
    bool layoutListed = false;
    LayoutInputWords layoutSeen;
};

}  // namespace engine::ui
