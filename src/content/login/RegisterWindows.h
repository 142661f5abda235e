#pragma once
// The registration windows of the sign-in scene "Login".

namespace engine {
class GameObject;
}
namespace Vantor {
class kx_Signwell;
class kx_SignwellUI;
}

namespace content::login {

// The provider buttons on the sign-in form and the provider components on the controller's object.
void BuildProviderButtons(engine::GameObject* signInWindow, engine::GameObject* controllerObject);
void BuildRegisterWindows(engine::GameObject* canvas, Vantor::kx_Signwell* controller, Vantor::kx_SignwellUI* windows);

}  // namespace content::login
