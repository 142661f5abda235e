/*
 * Turns pointer positions over the background into one stored vector, input_, and moves the handle
 * to match. A press takes the same path as a drag, while start and release reset both to the
 * centre. Snapping is applied when an axis is read, so input_ keeps the analogue value and a
 * changed snap flag takes effect without a new pointer event.
 */
#include "platform/ui/Joystick.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/EventData.h"

namespace engine::ui {

float Joystick::Horizontal() const { return snapX ? Snap(input_.x, true) : input_.x; }
float Joystick::Vertical() const { return snapY ? Snap(input_.y, false) : input_.y; }

float Joystick::Snap(float value, bool horizontal) const {
    if (value == 0) return 0;
    // With both axes in use, input close to one axis loses the weaker component. For input (0.3,
    // 0.9) the angle from up is about 18 degrees, so horizontal snaps to 0 and vertical to 1; near
    // 45 degrees both survive.
    if (axisOptions == AxisOptions::Both) {
        // Angle between the input and straight up, in degrees.
        const float length = input_.magnitude();
        const float cosine = length > 0 ? input_.y / length : 1;
        // Rounding can push the cosine just past 1 or -1, where acos gives NaN, hence the clamp.
        const float angle = std::acos(cosine < -1 ? -1 : (cosine > 1 ? 1 : cosine)) * 57.29578f;
        if (horizontal) return (angle < 22.5f || angle > 157.5f) ? 0.0f : (value > 0 ? 1.0f : -1.0f);
        return (angle > 67.5f && angle < 112.5f) ? 0.0f : (value > 0 ? 1.0f : -1.0f);
    }
    return value > 0 ? 1.0f : -1.0f;
}

void Joystick::Start() { JoystickStart(); }
void Joystick::OnPointerDown(PointerEventData& eventData) { JoystickPointerDown(eventData); }
void Joystick::OnPointerUp(PointerEventData& eventData) { JoystickPointerUp(eventData); }

void Joystick::JoystickStart() {
    input_ = Vector2::zero();
    if (RectTransform* h = handle_.get()) h->SetAnchoredPosition(Vector2::zero());
}

void Joystick::JoystickPointerDown(PointerEventData& eventData) { OnDrag(eventData); }

void Joystick::OnDrag(PointerEventData& eventData) {
    RectTransform* bg = background_.get();
    if (!bg) return;
    Vector2 local;
    // On failure the previous input_ and handle position stay in force.
    if (!bg->ScreenPointToLocalPoint(eventData.position, nullptr, local)) return;
    const Rect r = bg->rect();
    const Vector2 radius{r.width / 2, r.height / 2};
    if (radius.x <= 0 || radius.y <= 0) return;
    // From the background's centre, in radii.
    const Vector2 centre = r.center();
    Vector2 input{(local.x - centre.x) / radius.x, (local.y - centre.y) / radius.y};
    // The blocked axis is cleared before the length is measured, so sideways travel neither passes
    // the dead zone nor shortens the allowed axis.
    if (axisOptions == AxisOptions::Horizontal) input.y = 0;
    if (axisOptions == AxisOptions::Vertical) input.x = 0;
    const float magnitude = input.magnitude();
    // Lengths beyond the dead zone are not rescaled: with a dead zone of 0.2, 0.2 gives zero but
    // 0.3 stays 0.3.
    if (magnitude <= deadZone_) input = Vector2::zero();
    else if (magnitude > 1) input = input / magnitude;
    input_ = input;
    if (RectTransform* h = handle_.get())
        h->SetAnchoredPosition({input_.x * radius.x * handleRange_, input_.y * radius.y * handleRange_});
}

void Joystick::JoystickPointerUp(PointerEventData&) {
    input_ = Vector2::zero();
    if (RectTransform* h = handle_.get()) h->SetAnchoredPosition(Vector2::zero());
}

Vector2 Joystick::ScreenPointToAnchoredPosition(Vector2 screenPoint) const {
    const RectTransform* own = RectTransform::Of(gameObject());
    Vector2 local;
    if (!own || !own->ScreenPointToLocalPoint(screenPoint, nullptr, local)) return Vector2::zero();
    // Relative to the rectangle's centre, where the background is anchored.
    return local - own->rect().center();
}

}  // namespace engine::ui
