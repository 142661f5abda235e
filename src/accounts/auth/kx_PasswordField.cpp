/*
 * Flips a password field between masked and plain characters, reading the current state from the
 * field's own content type instead of keeping a flag.
 */
#include "accounts/auth/kx_PasswordField.h"

namespace Vantor {

void kx_PasswordField::Switch() {
    if (!inputField) return;
    using ContentType = engine::ui::InputField::ContentType;
    // This is the state before the switch, so both choices below pick the opposite.
    const bool hidden = inputField->contentType() == ContentType::Password;
    inputField->SetContentType(hidden ? ContentType::Standard : ContentType::Password);
    if (iconImg) iconImg->SetSprite(hidden ? VisibleIcon : HideIcon);
    // The label shows the characters the new way.
    inputField->SetTextWithoutNotify(std::string(inputField->text()));
}

}  // namespace Vantor
