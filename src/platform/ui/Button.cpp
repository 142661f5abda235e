#include "platform/ui/Button.h"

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
    const Ref<Button> self(this);  // a listener may destroy the button
    Press();
    if (!self || !isActiveAndEnabled() || !IsInteractable()) return;
    FlashPressed();
}

}  // namespace engine::ui
