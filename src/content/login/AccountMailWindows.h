#pragma once
// The sign-in scene's windows of e-mail verification and passwords.

namespace engine {
class GameObject;
}
namespace Vantor {
class kx_Signwell;
class kx_SignwellUI;
}

namespace content::login {

// Window 2 (the account is not verified), 5 (password change), 6 and 7 (the reset's request and
// key entry) and the sign-in form's "forgot password" button.
void BuildAccountMailWindows(Vantor::kx_Signwell* controller, Vantor::kx_SignwellUI* windows);

}  // namespace content::login
