/*
 * Scrolls by changing the content's anchored position, while bounds and overshoot are measured in
 * the viewport's space. A drag stores its start points in OnBeginDrag and OnDrag places the
 * content relative to them; the wheel moves it directly. LateUpdate measures velocity during a
 * drag, and afterwards uses it to coast or springs the content back. These paths end in
 * NotifyIfChanged, which reports a position only when it differs from the last one reported.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Canvas.h"

namespace engine::ui {

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    return RectTransform::Of(gameObject());
}

Rect ScrollRect::ViewBounds() const { return viewport()->rect(); }

// Takes the smallest and largest corner coordinates, so rotated content is measured by its
// enclosing upright box.
Rect ScrollRect::ContentBounds() const {
    RectTransform* c = content_.get();
    if (!c) return {};
    const Transform* view = viewport()->transform();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vector3& w : c->GetWorldCorners()) {
        const Vector3 p = view->InverseTransformPoint(w);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

float ScrollRect::Normalized(int axis) const {
    if (!content_) return 0;
    const Rect cb = ContentBounds(), vb = ViewBounds();
    const float contentSize = cb.size()[axis], viewSize = vb.size()[axis];
    const float contentMin = cb.min()[axis], viewMin = vb.min()[axis];
    // Content that fits would make the divisor below zero or negative, so the result is just 0 or
    // 1.
    if (contentSize <= viewSize || std::fabs(contentSize - viewSize) < 1e-4f) return viewMin > contentMin ? 1.0f : 0.0f;
    // With a view from 0 to 100 and content from -50 to 250, this gives 50 / 200 = 0.25. Overshoot
    // gives values outside 0..1.
    return (viewMin - contentMin) / (contentSize - viewSize);
}

void ScrollRect::SetNormalized(float v, int axis) {
    RectTransform* c = content_.get();
    if (!c) return;
    const Rect cb = ContentBounds(), vb = ViewBounds();
    const float hidden = cb.size()[axis] - vb.size()[axis];
    // The inverse of Normalized: for a view starting at 0 and 200 units hidden, v = 0.25 puts the
    // content's minimum at -50. v is not clamped.
    const float wantedMin = vb.min()[axis] - v * hidden;
    const float offset = wantedMin - cb.min()[axis];
    if (std::fabs(offset) < 1e-5f) return;
    // Move in the viewport's space, then into the content's parent space.
    const Transform* view = viewport()->transform();
    Vector3 d{0, 0, 0};
    d[axis] = offset;
    Vector3 worldDelta = view->TransformVector(d);
    Transform* parent = c->transform()->parent();
    // The viewport and the content's parent may differ in scale or rotation, so the step goes
    // through world space.
    const Vector3 local = parent ? parent->InverseTransformVector(worldDelta) : worldDelta;
    Vector2 pos = c->anchoredPosition();
    pos.x += local.x;
    pos.y += local.y;
    c->SetAnchoredPosition(pos);
    NotifyIfChanged();
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
    SetNormalized(v.x, 0);
    SetNormalized(v.y, 1);
}

// delta shifts the bounds only for this calculation; the content itself does not move.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted || !content_) return offset;
    Rect cb = ContentBounds();
    const Rect vb = ViewBounds();
    cb.x += delta.x;
    cb.y += delta.y;
    for (int a = 0; a < 2; ++a) {
        if (a == 0 ? !horizontal : !vertical) continue;
        const float minDiff = vb.min()[a] - cb.min()[a];
        const float maxDiff = vb.max()[a] - cb.max()[a];
        if (cb.size()[a] <= vb.size()[a]) {
            // Smaller content sticks to the start edge (left, top).
            offset[a] = a == 0 ? minDiff : maxDiff;
        } else if (minDiff < -0.001f) {
            // A gap before the content: view 0..100 and content 20..320 give -20, which closes it.
            // The branch below handles a gap at the far end.
            offset[a] = minDiff;
        } else if (maxDiff > 0.001f) {
            offset[a] = maxDiff;
        }
    }
    return offset;
}

void ScrollRect::MoveContent(Vector2 position) {
    RectTransform* c = content_.get();
    if (!c) return;
    Vector2 p = c->anchoredPosition();
    if (horizontal) p.x = position.x;
    if (vertical) p.y = position.y;
    c->SetAnchoredPosition(p);
    if (movementType == MovementType::Clamped) {
        // Measured after the move, so the overshoot comes from the content's real bounds.
        const Vector2 off = CalculateOffset(Vector2::zero());
        c->SetAnchoredPosition(c->anchoredPosition() + off);
    }
    NotifyIfChanged();
}

bool ScrollRect::LocalPointer(const PointerEventData& e, Vector2& local) const {
    const Canvas* canvas = FindCanvas(gameObject());
    return viewport()->ScreenPointToLocalPoint(e.position, canvas ? canvas->eventCamera() : nullptr, local);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button == InputButton::Left) velocity_ = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != InputButton::Left || !isActiveAndEnabled() || !content_) return;
    // From where the finger went down, so the content follows it exactly.
    PointerEventData start = e;
    start.position = e.pressPosition;
    if (!LocalPointer(start, pointerStart_)) return;
    contentStart_ = content_->anchoredPosition();
    // Keeps movement from before the drag out of the first velocity sample.
    prevPosition_ = contentStart_;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != InputButton::Left || !isActiveAndEnabled() || !content_) return;
    Vector2 local;
    if (!LocalPointer(e, local)) return;
    // Working from the drag's start rather than the last event keeps rounding errors from adding
    // up.
    MoveContent(contentStart_ + (local - pointerStart_));
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button == InputButton::Left) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content_) return;
    Vector2 delta = e.scrollDelta;
    delta.y *= -1;  // wheel up moves the content down
    // With one scrolling axis, the stronger wheel component drives it: (3, 1) is (3, -1) after the
    // flip and becomes (0, 3).
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    MoveContent(content_->anchoredPosition() + delta * scrollSensitivity);
    // Elastic content is put back inside at once, so a wheel step leaves no overshoot to spring
    // back from. For Unrestricted the offset is zero.
    if (movementType != MovementType::Clamped) MoveContent(content_->anchoredPosition() + CalculateOffset(Vector2::zero()));
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    // Also protects the division by dt below.
    if (dt <= 0) return;
    Vector2 pos = c->anchoredPosition();
    if (!dragging_) {
        const Vector2 offset = CalculateOffset(Vector2::zero());
        bool moved = false;
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && std::fabs(offset[a]) > 0.001f) {
                // Spring back: close the gap over `elasticity` seconds.
                const float k = elasticity > 0 ? Mathf::Clamp01(dt / elasticity) : 1.0f;
                // Takes a share of the gap that remains: with dt 0.02 and elasticity 0.1, 20% each
                // frame.
                pos[a] += offset[a] * k;
                velocity_[a] = 0;
                moved = true;
            } else if (inertia && std::fabs(velocity_[a]) > 0) {
                // The power makes the decay independent of frame rate: at 0.135, a speed of 1000
                // falls to 135 after one second.
                velocity_[a] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity_[a]) < 1) velocity_[a] = 0;
                pos[a] += velocity_[a] * dt;
                moved = true;
            } else {
                velocity_[a] = 0;
            }
        }
        if (moved) MoveContent(pos);
    } else if (inertia) {
        // Blends towards the latest speed, by 20% at dt 0.02. Holding the pointer still lets the
        // velocity fade, so a release after a pause does not fling the content.
        velocity_ = Vector2::Lerp(velocity_, (pos - prevPosition_) / dt, dt * 10);
    }
    // Read again because MoveContent may have adjusted the position.
    prevPosition_ = c->anchoredPosition();
    // Also reports changes made elsewhere, such as a resized content.
    NotifyIfChanged();
}

void ScrollRect::NotifyIfChanged() {
    const Vector2 now = normalizedPosition();
    if (now == lastNotified_) return;
    // Stored before the listeners run, so one that moves the content does not get the same value
    // again.
    lastNotified_ = now;
    onValueChanged.Invoke(now);
}

}  // namespace engine::ui
