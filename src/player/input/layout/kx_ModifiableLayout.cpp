/*
 * Holds the placement, size and opacity of one control that can be rearranged. The first enable
 * records the designed placement, and a stored one is laid over it once the customizer's setup is
 * loaded. Resizing is computed from the designed size, so repeated edits do not add up. The mark
 * is made by Prepare, starts hidden and may be absent, so each use tests it first.
 */
#include "player/input/layout/kx_ModifiableLayout.h"

#include <algorithm>

#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "player/input/layout/kx_LayoutCustomizer.h"
#include "player/input/layout/kx_LayoutMark.h"

namespace Vantor::Addon::LayoutCustomizer {

void kx_ModifiableLayout::OnEnable() {
    const LayoutRectData now(ThisRectangle());
    SetThisRectData(now);
    // The designed placement is the one of the first enable: a control shown
    // again later (an icon switched on) is already at its stored place.
    if (!hasOriginal_) {
        originalRectData = now;
        hasOriginal_ = true;
    }
    if (!allowModify) return;
    kx_LayoutCustomizer::AddLayoutMarkInstance(this);
    // Init moves the rectangle, so it has to come after originalRectData is recorded; otherwise
    // ResetToOriginal would return to the stored placement.
    if (kx_LayoutCustomizer* customizer = kx_LayoutCustomizer::Instance(); customizer && customizer->IsSetupLoaded) Init();
}

void kx_ModifiableLayout::OnDisable() {
    // Only when this control itself is switched off, not a parent.
    if (!gameObject()->activeSelf()) kx_LayoutCustomizer::RemoveLayoutMarkInstance(this);
}

void kx_ModifiableLayout::Init() {
    LayoutRectData stored;
    if (!kx_LayoutCustomizer::LoadLayoutDataFor(this, stored)) return;
    SetThisRectData(stored);
    stored.Apply(ThisRectangle());
    if (allowModifyOpacity) CanvasAlpha()->alpha = stored.Opacity;
}

void kx_ModifiableLayout::Prepare() {
    if (mark_) return;
    kx_LayoutCustomizer* customizer = kx_LayoutCustomizer::Instance();
    if (!customizer) return;
    engine::Transform* parent = customizer->marksPanel ? customizer->marksPanel->transform() : customizer->transform();
    engine::GameObject* go = engine::Templates::Instantiate(customizer->markUITemplate, parent, false);
    kx_LayoutMark* mark = go ? go->GetComponent<kx_LayoutMark>() : nullptr;
    if (!mark) {
        if (go) engine::Destroy(go);
        return;
    }
    mark->Init(this);
    go->SetActive(false);
    mark_ = mark;
}

void kx_ModifiableLayout::SetActiveMark(bool active) {
    kx_LayoutMark* mark = mark_.get();
    if (!mark) return;
    mark->gameObject()->SetActive(active);
    if (active) mark->CalculateLayoutMark();
}

void kx_ModifiableLayout::FetchPlacement() {
    if (kx_LayoutMark* mark = mark_.get()) mark->FethRect();
    else ThisRectData().Fetch(ThisRectangle());
    if (allowModifyOpacity) ThisRectData().Opacity = CanvasAlpha()->alpha;
}

void kx_ModifiableLayout::ResetToOriginal() {
    originalRectData.Apply(ThisRectangle());
    SetThisRectData(originalRectData);
    // A hidden mark can wait, as SetActiveMark recalculates it when it is next shown.
    if (kx_LayoutMark* mark = mark_.get(); mark && mark->gameObject()->activeSelf()) mark->CalculateLayoutMark();
    if (allowModifyOpacity) CanvasAlpha()->alpha = 1;
}

void kx_ModifiableLayout::ModifySizeByFactor(float f) {
    // With a designed size of 200 by 100 and the default range, f = 2 becomes 1.7 and the new size
    // is 340 by 170.
    f = std::clamp(f, allowedSizeRange.x, allowedSizeRange.y);
    engine::ui::RectTransform* rect = ThisRectangle();
    const engine::Vector2 before = rect->sizeDelta();
    // A rectangle grows away from its pivot, so centring the pivot spreads the growth evenly; the
    // designed pivot is put back at the end.
    kx_LayoutCustomizerUtility::SetRectanglePivot(rect, {0.5f, 0.5f});
    const engine::Vector2 designed = originalRectData.SizeDelta;
    rect->SetSizeDelta({designed.x * f, designed.y * f});
    if (kx_LayoutMark* mark = mark_.get()) {
        // The mark grows by the same amount, converted to its own canvas: a growth of 140 by 70
        // with a control scale of 1 and a mark scale of 2 gives 70 by 35. A mark scale of 0 cannot
        // be divided by, so the factor is then 1.
        const float scale = mark->CanvasScale() > 0 ? CanvasScale() / mark->CanvasScale() : 1.0f;
        engine::ui::RectTransform* markRect = mark->ThisRectangle();
        markRect->SetSizeDelta(markRect->sizeDelta() + (rect->sizeDelta() - before) * scale);
    }
    kx_LayoutCustomizerUtility::SetRectanglePivot(rect, originalRectData.Pivot);
}

// The width alone is enough, since ModifySizeByFactor scales both axes by one factor. A designed
// width of 0 gives 1.
float kx_ModifiableLayout::GetSizeFactor() const {
    const float designed = originalRectData.SizeDelta.x;
    return designed != 0 ? ThisRectangle()->sizeDelta().x / designed : 1.0f;
}

engine::ui::CanvasGroup* kx_ModifiableLayout::CanvasAlpha() {
    if (engine::ui::CanvasGroup* group = alpha_.get()) return group;
    engine::ui::CanvasGroup* group = GetComponent<engine::ui::CanvasGroup>();
    if (!group) {
        group = gameObject()->AddComponent<engine::ui::CanvasGroup>();
        group->alpha = allowedOpacity.y;
    }
    alpha_ = group;
    return group;
}

}  // namespace Vantor::Addon::LayoutCustomizer
