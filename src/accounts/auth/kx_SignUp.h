#pragma once
// The registration form: login name, e-mail, password twice and a referral code, with the
// password rule labels. It checks what was typed and hands it to the controller's SinUp.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace Vantor {

class kx_Signwell;

class kx_SignUp : public engine::Behaviour {
public:
    bool usePasswordCondition = true;
    engine::Ref<engine::GameObject> container;
    engine::Ref<engine::ui::Text> lowercase;
    engine::Ref<engine::ui::Text> uppercase;
    engine::Ref<engine::ui::Text> number;
    engine::Ref<engine::ui::Text> minCharacter;
    engine::Color invalid{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    engine::Color valid{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Ref<engine::ui::InputField> UserNameInput;
    engine::Ref<engine::ui::InputField> EmailInput;
    engine::Ref<engine::ui::InputField> PasswordInput;
    engine::Ref<engine::ui::InputField> RePasswordInput;
    engine::Ref<engine::ui::InputField> ReferralInput;
    engine::Ref<engine::ui::Text> registerText;
    engine::Ref<kx_Signwell> Login;

    struct Form {
        std::string user, email, password, rePassword;
    };
    // The message of the first check the form fails, or "" when every check passes.
    static std::string Refusal(const Form& form, bool emailVerification, int minPassword, bool passwordCondition);
    static bool IsValidEmailAddress(const std::string& email);
    // The login name without the characters a name may not hold.
    static std::string FilterName(const std::string& typed);

    // Button: checks the form, then registers.
    void SignUp();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OnPasswordChanged(const std::string& password);
    int MinPassword() const;
};

}  // namespace Vantor
