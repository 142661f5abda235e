/*
 * Checks the typed password change and passes it to the sign-in controller only when no check
 * refuses it. A refusal goes to the log and the status text instead, and the controller is not
 * called.
 */
#include "accounts/auth/kx_ChangePassword.h"

#include "accounts/auth/kx_Signwell.h"
#include "platform/core/Log.h"

namespace Vantor {

namespace {
std::string Typed(const engine::Ref<engine::ui::InputField>& input) { return input ? input->text() : std::string(); }
}  // namespace

// The order decides which message shows: empty fields come before comparisons. With current "a",
// new "b" and confirmation "c", the mismatch is reported; with "a" in all three, the last check
// refuses.
std::string kx_ChangePassword::Refusal(const std::string& current, const std::string& newPassword,
                                       const std::string& rePassword) {
    if (current.empty()) return "Password is empty";
    if (newPassword.empty()) return "New Password is empty";
    if (rePassword.empty()) return "Confirm password is empty";
    if (rePassword != newPassword) return "New Passwords do not match.";
    if (newPassword == current) return "New password can't be the same as the current.";
    return {};
}

void kx_ChangePassword::ResetPassword() {
    if (!Login) return;
    const std::string current = Typed(CurrentPassInput), next = Typed(NewPassInput);
    if (const std::string refusal = Refusal(current, next, Typed(ReNewPassInput)); !refusal.empty()) {
        engine::Debug::Log(refusal);
        Login->SetLogText(refusal);
        return;
    }
    Login->ChangePassword(current, next);
}

void kx_ChangePassword::Open() {
    if (Login) Login->ChangePanel(5);
}

}  // namespace Vantor
