#pragma once
// An on-screen joystick: a background with a handle that a finger drags
// within the background's radius (times the handle range). It reports a
// horizontal and a vertical value whose vector has length at most 1 and is
// zero inside the dead zone; movement can be restricted to one axis and each
// axis can snap to -1, 0 or 1. Derived sticks (floating, dynamic) override
// the start and the pointer-down and pointer-up handling.

#include "platform/core/Behaviour.h"
#include "platform/math/Vector2.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

enum class AxisOptions { Both = 0, Horizontal = 1, Vertical = 2 };

class Joystick : public Behaviour, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    float Horizontal() const;
    float Vertical() const;
    Vector2 Direction() const { return {Horizontal(), Vertical()}; }

    float HandleRange() const { return handleRange_; }
    void SetHandleRange(float value) { handleRange_ = value < 0 ? 0 : value; }
    float DeadZone() const { return deadZone_; }
    void SetDeadZone(float value) { deadZone_ = value < 0 ? 0 : (value > 1 ? 1 : value); }
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;

    RectTransform* background() const { return background_.get(); }
    RectTransform* handle() const { return handle_.get(); }
    void SetBackground(RectTransform* rect) { background_ = rect; }
    void SetHandle(RectTransform* rect) { handle_ = rect; }

    // The anchored position (in the joystick's own rectangle, for a child
    // anchored at its centre) of the point under a screen point.
    Vector2 ScreenPointToAnchoredPosition(Vector2 screenPoint) const;

    void Start() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    // Start and the handlers of derived sticks call these to keep the base's behaviour.
    void JoystickStart();
    void JoystickPointerDown(PointerEventData& eventData);
    void JoystickPointerUp(PointerEventData& eventData);

private:
    float Snap(float value, bool horizontal) const;

    Ref<RectTransform> background_;
    Ref<RectTransform> handle_;
    float handleRange_ = 1;
    float deadZone_ = 0;
    Vector2 input_;
};

}  // namespace engine::ui
