#pragma once
// The customizer in a match and in the lobby: the customize button, and while
// the customizer is open the interface has the input focus, the match HUD is
// hidden and the touch controls are shown.

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"

namespace Vantor::Addon::LayoutCustomizer {

// Opens the scene's customizer.
class kx_CustomizeLayoutButton : public engine::Behaviour {
public:
    void OnClick();
};

class kx_LayoutCustomizerVantor : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> MainCanvas;

    void Start() override;
    void OnOpen();
    void OnClose();

private:
    void SetHud(bool visible);
    static void SetTouchCanvas(bool enabled);
    int openId_ = -1, closeId_ = -1;
};

}  // namespace Vantor::Addon::LayoutCustomizer
