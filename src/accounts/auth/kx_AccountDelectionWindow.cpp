/*
 * Runs the typed confirmation of an account deletion. Enabling the window derives the key and
 * shows it; the button compares the typed text with that key. A match sends the delete request,
 * whose reply frees the button and, on success, raises the event.
 */
#include "accounts/auth/kx_AccountDelectionWindow.h"

#include <algorithm>
#include <cctype>

#include "accounts/backend/kx_DataBase.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"

namespace Vantor {

namespace {
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
}  // namespace

std::string kx_AccountDelectionWindow::KeyOf(const std::string& productName) {
    std::string key;
    // "Sky Port" becomes "SKYPORT". The unsigned char keeps isspace and toupper defined for bytes
    // above 127.
    for (unsigned char c : productName)
        if (!std::isspace(c)) key.push_back(static_cast<char>(std::toupper(c)));
    return key;
}

void kx_AccountDelectionWindow::OnEnable() {
    if (!verificationText) return;
    verificationKey = KeyOf(engine::Application::productName());
    verificationText->SetText(verificationKey);
}

void kx_AccountDelectionWindow::ConfirmDeletion() {
    if (!kx_DataBase::IsUserLogged()) return;
    const std::string typed = verificationInput ? verificationInput->text() : std::string();
    // The text is copied first, so the field is blank for the next attempt whether or not this one
    // matches.
    if (verificationInput) verificationInput->SetText("");
    if (Lower(typed) != Lower(verificationKey)) {
        engine::Debug::Log("Wrong confirmation text");
        return;
    }
    // Blocked until the reply, so a second press cannot send a second request.
    if (deleteButton) deleteButton->SetInteractable(false);
    const std::shared_ptr<LoginUserInfo> user = kx_DataBase::LocalUserInstance();
    engine::Ref<kx_AccountDelectionWindow> self(this);
    kx_DataBase::DeleteAccount(user->ID, user->LoginName, [self](bool deleted) {
        if (!self) return;
        if (self->deleteButton) self->deleteButton->SetInteractable(true);
        if (deleted) self->onAccountDelete.Raise();
    });
}

}  // namespace Vantor
