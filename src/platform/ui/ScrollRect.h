#pragma once
// A viewport over a larger content rectangle, moved by dragging and the
// scroll wheel. The normalised position is 0..1 per axis: horizontally 0 shows
// the left edge of the content, vertically 0 shows the bottom and 1 the top.

#include "platform/core/Behaviour.h"
#include "platform/math/Rect.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/EventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEvent.h"

namespace engine::ui {

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    UIEvent<Vector2> onValueChanged{"onValueChanged", this};
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept per second
    float scrollSensitivity = 1;

    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* r) { content_ = r; }
    // The visible area; the scroll rect's own rectangle when not set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* r) { viewport_ = r; }

    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 v);
    float horizontalNormalizedPosition() const { return Normalized(0); }
    float verticalNormalizedPosition() const { return Normalized(1); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vector2::zero(); }
    bool isDragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;
    void LateUpdate() override;

private:
    // Content bounds and view bounds in the viewport's space.
    Rect ContentBounds() const;
    Rect ViewBounds() const;
    float Normalized(int axis) const;
    void SetNormalized(float v, int axis);
    // How far the content must move to be back inside the view.
    Vector2 CalculateOffset(Vector2 delta) const;
    void MoveContent(Vector2 position);
    bool LocalPointer(const PointerEventData& e, Vector2& local) const;
    void NotifyIfChanged();

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 prevPosition_;
    Vector2 lastNotified_{-1, -1};
};

}  // namespace engine::ui
