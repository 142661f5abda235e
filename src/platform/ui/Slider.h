/*
 * Holds the range, the value and the two rectangles that display it, and takes pointer and
 * navigation events on top of the selectable base. Both value setters go through Set, and layout
 * decisions go through axis() and reversed(), which keeps the four directions out of the remaining
 * code.
 */
#pragma once
// A value between a minimum and a maximum, shown by a fill rectangle and a
// handle; dragged by the pointer, stepped by left / right (or up / down).

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace engine::ui {

class Slider : public Selectable,
               public IDragHandler,
               public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    UIEvent<float> onValueChanged{"onValueChanged", this};
    // Not cached: axis() and reversed() read it afresh at each use.
    Direction direction = Direction::LeftToRight;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool v);

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    // Still clamps and redraws; only onValueChanged is left out.
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float v);

    RectTransform* fillRect() const { return fill_.get(); }
    void SetFillRect(RectTransform* r);
    RectTransform* handleRect() const { return handle_.get(); }
    void SetHandleRect(RectTransform* r);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnMove(AxisEventData& eventData) override;
    Selectable* FindSelectableOnLeft() const override;
    Selectable* FindSelectableOnRight() const override;
    Selectable* FindSelectableOnUp() const override;
    Selectable* FindSelectableOnDown() const override;

private:
    int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
    bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
    float Clamp(float v) const;
    // A tenth of the range, or exactly 1 for whole numbers, where a tenth of 0..3 would round back
    // to the old value.
    float stepSize() const { return whole_ ? 1.0f : (max_ - min_) * 0.1f; }
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);

    // The value is in the units of the range, not a fraction.
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
    // Either may be null, so each use tests get() first.
    Ref<RectTransform> fill_;
    Ref<RectTransform> handle_;
};

}  // namespace engine::ui
