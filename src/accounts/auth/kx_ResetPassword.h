#pragma once
// The password reset's two windows: the request (login name and e-mail, window 6) and the key
// entry (the mailed key and the new password twice, window 7). The login name of the request is
// kept here for the key entry.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/InputField.h"

namespace Vantor {

class kx_Signwell;

class kx_ResetPassword : public engine::Behaviour {
public:
    engine::Ref<engine::ui::InputField> UsernameInput;
    engine::Ref<engine::ui::InputField> EmailInput;
    engine::Ref<engine::ui::InputField> KeyInput;
    engine::Ref<engine::ui::InputField> NewPassInput;
    engine::Ref<engine::ui::InputField> ReNewPassInput;
    engine::Ref<kx_Signwell> Login;
    // The login name of the last reset request of this scene.
    std::string user;

    struct KeyEntry {
        std::string newPassword, rePassword, key, user;
    };
    // The refusal of the request window ("" when it may be sent).
    static std::string RequestRefusal(const std::string& user, const std::string& email);
    // The refusal of the key-entry window ("" when it may be sent); kNoRequest for a missing name.
    static std::string KeyEntryRefusal(const KeyEntry& entry);
    static constexpr const char* kNoRequest = "Has logged out, please try again";

    // Buttons: the request window's send, the key-entry window's change.
    void SendEmail();
    void ChangePassword();
};

}  // namespace Vantor
