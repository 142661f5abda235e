#pragma once
// The properties of the selected control: opacity and size sliders, arrow
// buttons that nudge it, reset, and a toggle that folds the panel away.

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace Vantor::Addon::LayoutCustomizer {

class kx_ModifiableLayout;

class kx_LayoutPropertiesWindow : public engine::Behaviour {
public:
    float buttonMoveSteps = 2;
    engine::Ref<engine::GameObject> content, propsWindow;
    engine::Ref<engine::ui::Slider> opacitySlider, sizeSlider;
    engine::Ref<engine::ui::Image> visibilityImg;
    std::vector<std::shared_ptr<engine::Sprite>> visibleIcons;  // 0 panel shown, 1 panel hidden

    void PrepareForLayout(kx_ModifiableLayout* control);
    void OnOpacityChange(float value);
    void OnSizeChange(float value);
    // 1 right, -1 left, 2 up, -2 down.
    void Move(int direction);
    void TogglePropsWindow();
    void ResetLayout();
    void Show();
    void Hide();
    kx_ModifiableLayout* currentControl() const { return current_.get(); }

private:
    engine::Ref<kx_ModifiableLayout> current_;
    bool fillingOpacity_ = false;
    bool fillingSize_ = false;
};

}  // namespace Vantor::Addon::LayoutCustomizer
