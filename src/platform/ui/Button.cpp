#include "platform/ui/Button.h"

#include "platform/core/CallGame.h"

namespace engine::ui {

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData&) {
    GamePass pass;  // a listener may destroy the button: then it is no longer active
    Press();
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    FlashPressed();
}

}  // namespace engine::ui
