/*
 * Keeps one number inside a range and mirrors it in the anchors of the fill and handle rectangles.
 * Presses, drags and directional moves are turned into a candidate value that ends in Set, which
 * clamps and stores it, redraws and then notifies. The range and whole-number setters take the
 * same path, so a new rule applies to the stored value at once.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Canvas.h"

namespace engine::ui {

// The bounds are put in order first, so a minimum above the maximum still works, and NaN or
// infinity becomes min_. Rounding comes last: with whole numbers in 0..10, 7.4 gives 7.
float Slider::Clamp(float v) const {
    if (!std::isfinite(v)) v = min_;
    v = Mathf::Clamp(v, std::min(min_, max_), std::max(min_, max_));
    return whole_ ? std::round(v) : v;
}

void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
    // Set skips the redraw when the value itself is unchanged, yet its fraction may have moved: at
    // value 5 with maximum 10, lowering the minimum from 0 to -10 takes the fraction from 0.5 to
    // 0.75.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    whole_ = v;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (std::fabs(max_ - min_) < 1e-12f) return 0;
    return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float v) { SetValue(Mathf::Lerp(min_, max_, v)); }

void Slider::Set(float v, bool notify) {
    const float n = Clamp(v);
    // An unchanged value ends here, so a listener that sets the same value again does not loop.
    if (n == value_) return;
    value_ = n;
    UpdateVisuals();
    // Listeners run last, when value() and the anchors already agree.
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetFillRect(RectTransform* r) {
    fill_ = r;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    handle_ = r;
    UpdateVisuals();
}

// Only the slider's own axis is written; the other keeps its anchors. At a fraction of 0.3 the
// fill spans 0 to 0.3 with the handle at 0.3, or, reversed, 0.7 to 1 with the handle at 0.7.
void Slider::UpdateVisuals() {
    const int a = axis();
    const float n = normalizedValue();
    if (RectTransform* f = fill_.get()) {
        Vector2 mn = f->anchorMin(), mx = f->anchorMax();
        if (reversed()) {
            mn[a] = 1 - n;
            mx[a] = 1;
        } else {
            mn[a] = 0;
            mx[a] = n;
        }
        f->SetAnchors(mn, mx);
    }
    if (RectTransform* h = handle_.get()) {
        Vector2 mn = h->anchorMin(), mx = h->anchorMax();
        mn[a] = mx[a] = reversed() ? 1 - n : n;
        h->SetAnchors(mn, mx);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    // The rectangle the handle (or else the fill) moves in.
    RectTransform* area = nullptr;
    if (RectTransform* h = handle_.get()) area = h->parentRect();
    if (!area)
        if (RectTransform* f = fill_.get()) area = f->parentRect();
    if (!area) area = RectTransform::Of(gameObject());
    const Canvas* c = FindCanvas(gameObject());
    Vector2 local;
    if (!area->ScreenPointToLocalPoint(eventData.position, c ? c->eventCamera() : nullptr, local)) return;
    const Rect r = area->rect();
    const int a = axis();
    if (r.size()[a] <= 0) return;
    // Limited to 0..1, so dragging past an end holds that end. With an area that starts at -50 and
    // is 200 wide, a pointer at 0 gives 0.25, or 0.75 when reversed.
    const float t = Mathf::Clamp01((local[a] - r.position()[a]) / r.size()[a]);
    SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    Selectable::OnPointerDown(eventData);
    UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::OnMove(AxisEventData& eventData) {
    if (!isActiveAndEnabled() || !IsInteractable()) {
        Selectable::OnMove(eventData);
        return;
    }
    const bool horizontal = axis() == 0;
    // Negated when reversed so the handle follows the key: in a right-to-left slider, Right lowers
    // the value, which moves the handle right.
    const float step = reversed() ? -stepSize() : stepSize();
    switch (eventData.moveDir) {
        case MoveDirection::Left:
            if (horizontal && !FindSelectableOnLeft()) SetValue(value_ - step);
            else Selectable::OnMove(eventData);
            break;
        case MoveDirection::Right:
            if (horizontal && !FindSelectableOnRight()) SetValue(value_ + step);
            else Selectable::OnMove(eventData);
            break;
        case MoveDirection::Up:
            if (!horizontal && !FindSelectableOnUp()) SetValue(value_ + step);
            else Selectable::OnMove(eventData);
            break;
        case MoveDirection::Down:
            if (!horizontal && !FindSelectableOnDown()) SetValue(value_ - step);
            else Selectable::OnMove(eventData);
            break;
        case MoveDirection::None:
            break;
    }
}

// With automatic navigation the slider's own axis changes the value instead of moving away.
Selectable* Slider::FindSelectableOnLeft() const {
    if (navigation.mode == Navigation::Mode::Automatic && axis() == 0) return nullptr;
    return Selectable::FindSelectableOnLeft();
}
Selectable* Slider::FindSelectableOnRight() const {
    if (navigation.mode == Navigation::Mode::Automatic && axis() == 0) return nullptr;
    return Selectable::FindSelectableOnRight();
}
Selectable* Slider::FindSelectableOnUp() const {
    if (navigation.mode == Navigation::Mode::Automatic && axis() == 1) return nullptr;
    return Selectable::FindSelectableOnUp();
}
Selectable* Slider::FindSelectableOnDown() const {
    if (navigation.mode == Navigation::Mode::Automatic && axis() == 1) return nullptr;
    return Selectable::FindSelectableOnDown();
}

}  // namespace engine::ui
