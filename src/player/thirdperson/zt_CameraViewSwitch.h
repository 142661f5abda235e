#pragma once
// The in-match view button: each press asks the local player's camera
// switcher for the view opposite to the one it shows, and the label names
// the view the next press gives ("TPP" in first person, "FPP" in third).

#include "platform/core/Engine.h"
#include "player/thirdperson/ViewModes.h"

namespace engine::ui {
class Text;
}

namespace Vantor {

class kx_PlayerCameraSwitcher;

class zt_CameraViewSwitch : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> label;

    void Start() override;
    // The button's press.
    void OnClick();
    void Relabel();

private:
    // The local player's switcher (looked up through the local player's hub), or null.
    kx_PlayerCameraSwitcher* Switcher();
    MPlayerViewMode ShownView();

    engine::Ref<kx_PlayerCameraSwitcher> switcher_;
};

}  // namespace Vantor
