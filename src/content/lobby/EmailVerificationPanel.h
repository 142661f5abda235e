#pragma once
// The e-mail panel of "MainMenu": whether the signed-in account's address awaits verification,
// with the resend and the "already verified" check, or the address with its copy button.

namespace engine {
class GameObject;
}
namespace Vantor::Runtime::UI {
class kx_ConfirmationWindow;
}

namespace content::lobby {

void BuildEmailVerificationPanel(engine::GameObject* home, Vantor::Runtime::UI::kx_ConfirmationWindow* message);

}  // namespace content::lobby
