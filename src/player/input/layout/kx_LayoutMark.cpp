/*
 * Keeps a frame aligned with one control and turns input on the frame into changes of that
 * control. Init ties the two together and records the ratio of their canvas scales, which Move
 * later needs to translate a drag. CalculateLayoutMark copies the control's placement while
 * sharing its parent, then returns to the mark's own parent if the control is on an overlay
 * canvas. A press goes through the customizer, which clears the other marks before lighting this
 * one.
 */
#include "player/input/layout/kx_LayoutMark.h"

#include "platform/core/Transform.h"
#include "platform/ui/EventData.h"
#include "player/input/layout/kx_LayoutCustomizer.h"
#include "player/input/layout/kx_ModifiableLayout.h"

namespace Vantor::Addon::LayoutCustomizer {

void kx_LayoutMark::Init(kx_ModifiableLayout* control) {
    if (!control) return;
    LayoutEntity = control;
    target = control->ThisRectangle();
    gameObject()->SetName(control->gameObject()->name() + " [Mark]");
    const kx_LayoutCustomizer* customizer = kx_LayoutCustomizer::Instance();
    const float customizerScale = customizer ? customizer->CanvasScale() : 1.0f;
    // A control canvas at scale 2 under a customizer at 1.6 gives 1.25. A customizer scale of zero
    // or less gives 1 instead of a division by zero.
    scaleDifference = customizerScale > 0 ? control->CanvasScale() / customizerScale : 1.0f;
}

void kx_LayoutMark::CalculateLayoutMark() {
    kx_ModifiableLayout* control = LayoutEntity.get();
    if (!control) return;
    engine::ui::RectTransform* rect = ThisRectangle();
    engine::ui::RectTransform* controlRect = control->ThisRectangle();
    engine::Transform* previousParent = transform()->parent();
    // Anchors and anchored position are relative to the parent, so the copied values fit only
    // while the mark sits beside the control.
    transform()->SetParent(controlRect->transform()->parent(), false);
    kx_LayoutCustomizerUtility::CopyRectProperties(controlRect, rect);
    transform()->SetLocalScale(controlRect->transform()->localScale());
    // Centring the pivot before growing spreads the margin evenly: a margin of 10 adds 5 on each
    // side.
    kx_LayoutCustomizerUtility::SetRectanglePivot(rect, {0.5f, 0.5f});
    const float margin = kx_LayoutCustomizerSettings::Instance().markSizeMargin;
    rect->SetSizeDelta(rect->sizeDelta() + engine::Vector2{margin, margin});
    if (!control->OnOverlayCanvas()) return;
    // Keeping the world placement leaves the frame over the control, but puts the difference
    // between the parents into the local scale.
    transform()->SetParent(previousParent, true);
    const engine::Vector3 scale = transform()->localScale();
    const engine::Vector3 d = scale - engine::Vector3{1, 1, 1};
    // The scale is folded into the size, so the frame's line is not stretched with it: 110 by 50
    // at scale 1.25 becomes 137.5 by 62.5 at scale 1. The squared threshold ignores differences
    // below about 0.00001.
    if (d.x * d.x + d.y * d.y + d.z * d.z >= 1e-10f) {
        rect->SetSizeDelta(rect->sizeDelta() * scale.x);
        transform()->SetLocalScale({1, 1, 1});
    }
}

void kx_LayoutMark::Move(engine::Vector2 delta) {
    kx_ModifiableLayout* control = LayoutEntity.get();
    if (!control) return;
    engine::ui::RectTransform* rect = ThisRectangle();
    engine::ui::RectTransform* controlRect = control->ThisRectangle();
    if (!control->OnOverlayCanvas()) {
        rect->SetAnchoredPosition(rect->anchoredPosition() + delta);
        controlRect->SetAnchoredPosition(controlRect->anchoredPosition() + delta);
        return;
    }
    const float markScale = CanvasScale() > 0 ? CanvasScale() : 1.0f;
    const engine::Vector2 before = rect->anchoredPosition();
    // The delta is in screen pixels. With a mark canvas scale of 1.6 and a scaleDifference of
    // 1.25, a drag of 20 moves the mark by 12.5 units and the control by 10, which is 20 pixels on
    // its canvas of scale 2.
    rect->SetAnchoredPosition(before + delta / markScale);
    const engine::Vector2 moved = rect->anchoredPosition() - before;
    const float difference = scaleDifference != 0 ? scaleDifference : 1.0f;
    controlRect->SetAnchoredPosition(controlRect->anchoredPosition() + moved / difference);
}

void kx_LayoutMark::Selected() {
    if (kx_LayoutCustomizer* customizer = kx_LayoutCustomizer::Instance()) customizer->OnMarkSelected(this);
}

void kx_LayoutMark::FethRect() {
    ThisRectData().Fetch(ThisRectangle());
    if (kx_ModifiableLayout* control = LayoutEntity.get()) control->ThisRectData().Fetch(control->ThisRectangle());
}

void kx_LayoutMark::SetActiveSectionUI(bool active) {
    for (const auto& go : selectedUI)
        if (engine::GameObject* o = go.get()) o->SetActive(active);
}

void kx_LayoutMark::ChangeColor(const engine::Color& color) {
    for (const auto& g : coloredUI)
        if (engine::ui::Graphic* graphic = g.get()) graphic->CrossFadeColor(color, 0.1f, true, true);
}

void kx_MarkInput::OnPointerDown(engine::ui::PointerEventData&) {
    if (auto* mark = GetComponent<kx_LayoutMark>()) mark->Selected();
}

void kx_MarkInput::OnDrag(engine::ui::PointerEventData& eventData) {
    if (auto* mark = GetComponent<kx_LayoutMark>()) mark->Move(eventData.delta);
}

}  // namespace Vantor::Addon::LayoutCustomizer
