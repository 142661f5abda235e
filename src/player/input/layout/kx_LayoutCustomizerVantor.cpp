/*
 * Switches the surroundings when the customizer opens or closes. Start subscribes to the scene
 * customizer's open and close events, and the handlers then move input focus, HUD and touch canvas
 * in opposite directions. The button only starts the customizer; the switching follows from the
 * event it raises.
 */
#include "player/input/layout/kx_LayoutCustomizerVantor.h"

#include "foundation/events/kx_HudEvents.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "player/input/kx_GameInput.h"
#include "player/input/kx_TouchHelper.h"
#include "player/input/layout/kx_LayoutCustomizer.h"

namespace Vantor::Addon::LayoutCustomizer {

void kx_CustomizeLayoutButton::OnClick() {
    if (kx_LayoutCustomizer* customizer = kx_LayoutCustomizer::Instance()) customizer->ActiveCustomizer();
}

void kx_LayoutCustomizerVantor::Start() {
    kx_LayoutCustomizer* customizer = kx_LayoutCustomizer::Instance();
    if (!customizer) return;
    // The listeners belong to the customizer and may outlive this component, so they hold a
    // reference they can test instead of a bare this.
    engine::Ref<kx_LayoutCustomizerVantor> self(this);
    openId_ = customizer->onOpenEvent.AddListener([self] {
        if (self) self->OnOpen();
    });
    closeId_ = customizer->onCloseEvent.AddListener([self] {
        if (self) self->OnClose();
    });
}

void kx_LayoutCustomizerVantor::SetHud(bool visible) {
    // A true result means the request was taken up, and the canvas is left alone. MainCanvas is
    // switched directly only as the fallback.
    if (kx_HudEvents::askShowHud.Raise(visible)) return;
    if (engine::GameObject* go = MainCanvas.get()) go->SetActive(visible);
}

void kx_LayoutCustomizerVantor::SetTouchCanvas(bool enabled) {
    if (kx_TouchHelper* touch = kx_TouchHelper::Instance()) {
        if (enabled) touch->EnableControlCanvas();
        else touch->DisableControlCanvas();
    }
}

void kx_LayoutCustomizerVantor::OnOpen() {
    kx_UtilityHelper::LockCursor(false);
    if (!kx_LayoutCustomizer::Instance()) return;
    kx_GameInput::InputFocus = VantorInputFocus::Interface;
    SetHud(false);
    SetTouchCanvas(true);
}

void kx_LayoutCustomizerVantor::OnClose() {
    if (!kx_LayoutCustomizer::Instance()) return;
    kx_GameInput::InputFocus = VantorInputFocus::Player;
    SetHud(true);
    SetTouchCanvas(false);
}

}  // namespace Vantor::Addon::LayoutCustomizer
