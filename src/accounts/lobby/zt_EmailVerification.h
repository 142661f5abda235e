#pragma once
// The lobby's e-mail panel of the signed-in account: "email-check" while the address of an
// account of the game's own kind awaits verification (with the resend and the "already verified"
// check), "show-email" with the address otherwise; the address can be copied.

#include <string>
#include <vector>

#include "accounts/backend/kx_SignwellBase.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Vantor {

class SignwellResult;
namespace Runtime::UI {
class kx_ConfirmationWindow;
}

class zt_EmailVerification : public kx_SignwellBase {
public:
    struct EmailWindows {
        std::string name;
        engine::Ref<engine::ui::Text> heading;
        engine::Ref<engine::GameObject> content;
    };
    static constexpr const char* kCheckWindow = "email-check";
    static constexpr const char* kShowWindow = "show-email";
    static constexpr const char* kVerifiedText = "EMAIL <color=green>( verified )</color>";
    static constexpr const char* kNotVerifiedText =
        "Your email is not verified.\nPlease check your inbox or resend the verification email.";

    engine::Ref<engine::ui::Button> resendInvite;
    engine::Ref<engine::ui::Text> emailText;
    engine::Ref<Runtime::UI::kx_ConfirmationWindow> message;
    std::vector<EmailWindows> emailWindowsList;
    engine::Ref<engine::GameObject> loading;
    std::string currentWindow;
    engine::Ref<engine::GameObject> previousWindow;

    // The window for the signed-in account: none without an address.
    void CheckForStatus();
    // Shows that window (nothing when it is the current one).
    void OpenWindow(const std::string& name);
    // Buttons: the mail again, the backend asked whether the address is verified, the copy.
    void ResendEmail();
    void AlreadyVerified();
    void Copy();
    void Loading(bool show);

    void Start() override;

private:
    // The account form of the panel's requests; false without a signed-in account.
    bool AccountForm(int type, SignwellForm& form);
    void OnResent(const SignwellResult& result);
    void OnVerifiedAnswer(const SignwellResult& result);
    void Message(const std::string& text);
};

}  // namespace Vantor
