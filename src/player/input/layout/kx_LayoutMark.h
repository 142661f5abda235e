#pragma once
// The frame over a control while the customizer is open: selecting it opens
// the control's properties, dragging it moves the control.

#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"
#include "player/input/layout/kx_LayoutBase.h"

namespace Vantor::Addon::LayoutCustomizer {

class kx_ModifiableLayout;

class kx_LayoutMark : public kx_LayoutBase {
public:
    engine::Ref<engine::ui::RectTransform> target;
    std::vector<engine::Ref<engine::GameObject>> selectedUI;  // shown while selected
    std::vector<engine::Ref<engine::ui::Graphic>> coloredUI;  // tinted while selected
    engine::Ref<kx_ModifiableLayout> LayoutEntity;
    float scaleDifference = 1;  // the control's canvas scale / the customizer's canvas scale

    void Init(kx_ModifiableLayout* control);
    // Frames the control: its placement, centred pivot, grown by the margin.
    void CalculateLayoutMark();
    void Move(engine::Vector2 delta);
    void Selected();
    void FethRect();
    void SetActiveSectionUI(bool active);
    void ChangeColor(const engine::Color& color);
};

// On a mark: a press selects it, a drag moves it.
class kx_MarkInput : public engine::Behaviour,
                     public engine::ui::IPointerDownHandler,
                     public engine::ui::IDragHandler {
public:
    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
};

}  // namespace Vantor::Addon::LayoutCustomizer
