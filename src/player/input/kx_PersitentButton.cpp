/*
 * Lets a button follow the finger and return on release. FetchOrigin records the rest place twice:
 * the anchored position, which OnPointerUp restores, and the world position, from which OnDrag
 * measures the clamp distance.
 */
#include "player/input/kx_PersitentButton.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/EventData.h"
#include "platform/ui/RectTransform.h"

namespace Vantor::Mobile {

void kx_PersitentButton::Start() {
    rect_ = engine::ui::RectTransform::Of(gameObject());
    initialized_ = true;
    FetchOrigin();
}

// Call it again after moving the button's rest place; otherwise release and clamping keep using
// the old one.
void kx_PersitentButton::FetchOrigin() {
    if (!rect_) rect_ = engine::ui::RectTransform::Of(gameObject());
    engine::ui::RectTransform* rect = rect_.get();
    if (!rect) return;
    originAnchored_ = rect->anchoredPosition();
    originWorld_ = transform()->position();
    // Half the size of the rect, despite the name.
    sizeDelta_ = rect->rect().size() * 0.5f;
}

void kx_PersitentButton::OnPointerDown(engine::ui::PointerEventData& eventData) { fingerId_ = eventData.pointerId; }

void kx_PersitentButton::OnPointerUp(engine::ui::PointerEventData&) {
    if (engine::ui::RectTransform* rect = rect_.get()) rect->SetAnchoredPosition(originAnchored_);
}

void kx_PersitentButton::OnDrag(engine::ui::PointerEventData& eventData) {
    engine::ui::RectTransform* rect = rect_.get();
    if (!initialized_ || !rect) return;
    const engine::Vector2 pivot = rect->pivot();
    engine::Vector2 target{eventData.position.x + sizeDelta_.x * pivot.x,
                           eventData.position.y - (sizeDelta_.y + sizeDelta_.y * pivot.y)};
    if (Clamped) {
        const engine::Vector2 origin{originWorld_.x, originWorld_.y};
        const engine::Vector2 offset = target - origin;
        const float distance = offset.magnitude();
        // Shortens the offset but keeps its direction: with ClampArea 100, an offset of (150, 200)
        // has length 250 and becomes (60, 80).
        if (distance > ClampArea) target = origin + offset * (ClampArea / distance);
    }
    transform()->SetPosition({target.x, target.y, 0});
}

}  // namespace Vantor::Mobile
