#pragma once
// The sign-in form: login name (or e-mail), password and the remember toggle.

#include <string>
#include <vector>

#include "accounts/backend/LoginUserInfo.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"

namespace Vantor {

class kx_Signwell;
class kx_SuccedLoginWindow;

class kx_SignIn : public engine::Behaviour {
public:
    engine::Ref<engine::ui::InputField> UserNameInput;
    engine::Ref<engine::ui::InputField> PasswordInput;
    engine::Ref<engine::ui::Toggle> RememberToggle;
    engine::Ref<kx_SuccedLoginWindow> succedWindow;
    std::vector<engine::Ref<engine::GameObject>> android;
    std::vector<engine::Ref<engine::GameObject>> ios;
    engine::Ref<kx_Signwell> Login;

    // Validates the form and signs in; false (with the status text) for an empty field.
    bool SignIn();
    // Button: SignIn unless the loading window is up.
    void DoSignIn();
    void SetCredentials(const std::string& user, const std::string& password);
    void ResetFields();
    bool RememberMe() const;
    void OnLogin(const LoginUserInfo& info);
    // Loads the scene "Login" again: a fresh start after a failed connection check.
    void NoConnection();

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    // Once: the remembered value pre-fills the name (RememberUserName) and sets the toggle.
    void ReadRemembered();

private:
    bool read_ = false;
};

}  // namespace Vantor
