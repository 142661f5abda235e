/*
 * Edits the selected control directly from the sliders and arrow buttons, so changes show at once
 * but are not stored here. PrepareForLayout must run first: it loads the control's ranges and
 * values into the sliders and makes it the current one. Without a current control the edit
 * handlers do nothing, which is the state Hide leaves behind.
 */
#include "player/input/layout/kx_LayoutPropertiesWindow.h"

#include "player/input/layout/kx_LayoutMark.h"
#include "player/input/layout/kx_ModifiableLayout.h"

namespace Vantor::Addon::LayoutCustomizer {

void kx_LayoutPropertiesWindow::PrepareForLayout(kx_ModifiableLayout* control) {
    if (!control) return;
    // While a flag is up, its handler drops one event and lowers the flag. The previous control is
    // still current at this point, so a slider event during filling would otherwise write the new
    // control's value into it.
    fillingOpacity_ = true;
    fillingSize_ = true;
    if (engine::ui::Slider* slider = opacitySlider.get()) {
        // The range is set before the value, so the value is judged against this control's limits
        // and not those of the last one.
        slider->SetMinValue(control->allowedOpacity.x);
        slider->SetMaxValue(control->allowedOpacity.y);
        slider->SetValueWithoutNotify(control->CanvasAlpha()->alpha);
        slider->gameObject()->SetActive(control->allowModifyOpacity);
    }
    if (engine::ui::Slider* slider = sizeSlider.get()) {
        slider->SetMinValue(control->allowedSizeRange.x);
        slider->SetMaxValue(control->allowedSizeRange.y);
        slider->SetValueWithoutNotify(control->GetSizeFactor());
        slider->gameObject()->SetActive(control->allowModifySize);
    }
    // Filled without raising their events, so the next event is the player's.
    fillingOpacity_ = false;
    fillingSize_ = false;
    // Set last, once the sliders hold this control's values.
    current_ = control;
}

void kx_LayoutPropertiesWindow::OnOpacityChange(float value) {
    if (fillingOpacity_) {
        fillingOpacity_ = false;
        return;
    }
    if (kx_ModifiableLayout* control = current_.get()) control->CanvasAlpha()->alpha = value;
}

void kx_LayoutPropertiesWindow::OnSizeChange(float value) {
    if (fillingSize_) {
        fillingSize_ = false;
        return;
    }
    if (kx_ModifiableLayout* control = current_.get()) control->ModifySizeByFactor(value);
}

void kx_LayoutPropertiesWindow::Move(int direction) {
    kx_ModifiableLayout* control = current_.get();
    kx_LayoutMark* mark = control ? control->LayoutMark() : nullptr;
    if (!mark) return;
    engine::Vector2 unit;
    switch (direction) {
        case 1: unit = {1, 0}; break;
        case -1: unit = {-1, 0}; break;
        case 2: unit = {0, 1}; break;
        case -2: unit = {0, -1}; break;
        // An unknown direction moves nothing.
        default: return;
    }
    // The nudge takes the same path as a drag, so mark and control stay together. With steps of 2,
    // direction -1 passes (-2, 0), in the same units as a pointer delta.
    mark->Move(unit * buttonMoveSteps);
}

void kx_LayoutPropertiesWindow::TogglePropsWindow() {
    engine::GameObject* panel = propsWindow.get();
    if (!panel) return;
    const bool show = !panel->activeSelf();
    panel->SetActive(show);
    // The icon changes only when both sprites exist, since index 1 is read when the panel folds.
    if (engine::ui::Image* icon = visibilityImg.get(); icon && visibleIcons.size() > 1)
        icon->SetSprite(visibleIcons[show ? 0 : 1]);
}

void kx_LayoutPropertiesWindow::ResetLayout() {
    kx_ModifiableLayout* control = current_.get();
    if (!control) return;
    control->ResetToOriginal();
    // The reset changes the control but not the sliders, so they are filled again from it.
    PrepareForLayout(control);
}

void kx_LayoutPropertiesWindow::Show() {
    if (engine::GameObject* go = content.get()) go->SetActive(true);
    else gameObject()->SetActive(true);
}

void kx_LayoutPropertiesWindow::Hide() {
    // Dropping the control makes later slider and arrow events do nothing.
    current_ = nullptr;
    if (engine::ui::Image* icon = visibilityImg.get(); icon && !visibleIcons.empty()) icon->SetSprite(visibleIcons[0]);
    if (engine::GameObject* go = content.get()) go->SetActive(false);
}

}  // namespace Vantor::Addon::LayoutCustomizer
