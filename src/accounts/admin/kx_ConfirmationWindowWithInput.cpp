/*
 * Runs a dialog that asks for one typed answer. AskConfirmation stores the callback and shows the
 * content; Confirm or Cancel ends the question, and both clear the callback, empty the input and
 * hide the content. A widget that is not set is skipped.
 */
#include "accounts/admin/kx_ConfirmationWindowWithInput.h"

#include "platform/core/GameObject.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace Vantor {

void kx_ConfirmationWindowWithInput::AskConfirmation(const std::string& description,
                                                     std::function<void(const std::string&)> onAccept,
                                                     const std::string& inputPlaceholder) {
    callback = std::move(onAccept);
    if (descriptionText) descriptionText->SetText(description);
    if (placeholderText) placeholderText->SetText(inputPlaceholder);
    if (content) content->SetActive(true);
}

void kx_ConfirmationWindowWithInput::Confirm() {
    const std::string text = inputField ? inputField->text() : std::string();
    // The callback may ask again: it is taken before it runs.
    std::function<void(const std::string&)> chosen = std::move(callback);
    // A moved-from std::function has an unspecified value, so the member is emptied explicitly.
    callback = nullptr;
    if (inputField) inputField->SetText("");
    if (content) content->SetActive(false);
    // Runs last, so that a dialog reopened by the callback is not hidden again by the line above.
    if (chosen) chosen(text);
}

void kx_ConfirmationWindowWithInput::Cancel() {
    callback = nullptr;
    if (inputField) inputField->SetText("");
    if (content) content->SetActive(false);
}

}  // namespace Vantor
