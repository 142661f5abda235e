#pragma once
// The signed-in account's password change (window 5): the current password and the new one
// twice, checked here before the controller sends them.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/InputField.h"

namespace Vantor {

class kx_Signwell;

class kx_ChangePassword : public engine::Behaviour {
public:
    engine::Ref<engine::ui::InputField> CurrentPassInput;
    engine::Ref<engine::ui::InputField> NewPassInput;
    engine::Ref<engine::ui::InputField> ReNewPassInput;
    engine::Ref<kx_Signwell> Login;

    // The first check the form fails, or "" when it may be sent.
    static std::string Refusal(const std::string& current, const std::string& newPassword, const std::string& rePassword);

    // Button: checks the form, then the controller's change.
    void ResetPassword();
    // Button: opens this form's window (5).
    void Open();
};

}  // namespace Vantor
