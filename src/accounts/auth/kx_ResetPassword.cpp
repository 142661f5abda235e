/*
 * Runs the two steps of a password reset: asking for a key by mail, then setting a new password
 * with that key. SendEmail keeps the login name in `user`, and ChangePassword reads it from there,
 * so the first step must have run on this same component.
 */
#include "accounts/auth/kx_ResetPassword.h"

#include "accounts/auth/kx_Signwell.h"
#include "platform/core/Log.h"

namespace Vantor {

namespace {
std::string Typed(const engine::Ref<engine::ui::InputField>& input) { return input ? input->text() : std::string(); }
}  // namespace

std::string kx_ResetPassword::RequestRefusal(const std::string& user, const std::string& email) {
    if (email.empty()) return "Email can't be empty.";
    if (user.empty()) return "Username can't be empty.";
    return {};
}

// Empty fields are named first. A missing login name comes before the mismatch, because the player
// must then start over and correcting the passwords would not help.
std::string kx_ResetPassword::KeyEntryRefusal(const KeyEntry& entry) {
    if (entry.newPassword.empty()) return "New Password is empty";
    if (entry.rePassword.empty()) return "Confirm password is empty";
    if (entry.key.empty()) return "Key can't be empty";
    if (entry.user.empty()) return kNoRequest;
    if (entry.rePassword != entry.newPassword) return "New Passwords do not match.";
    return {};
}

void kx_ResetPassword::SendEmail() {
    if (!Login) return;
    user = Typed(UsernameInput);
    const std::string email = Typed(EmailInput);
    if (const std::string refusal = RequestRefusal(user, email); !refusal.empty()) {
        Login->SetLogText(refusal);
        return;
    }
    Login->RequestNewPassword(user, email);
}

void kx_ResetPassword::ChangePassword() {
    if (!Login) return;
    const KeyEntry entry{Typed(NewPassInput), Typed(ReNewPassInput), Typed(KeyInput), user};
    const std::string refusal = KeyEntryRefusal(entry);
    // Compares the text, not the pointer, since `refusal` is a std::string.
    if (refusal == kNoRequest) {
        // The scene was loaded again since the request: it has to be made again.
        Login->SetLogText(refusal);
        Login->ChangePanel(6);
        return;
    }
    if (!refusal.empty()) {
        engine::Debug::Log(refusal);
        Login->SetLogText(refusal);
        return;
    }
    // Clears a refusal left from an earlier try before the controller reports on this one.
    Login->SetLogText("");
    Login->ResetPassword(user, entry.newPassword, entry.key);
}

}  // namespace Vantor
