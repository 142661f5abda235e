#pragma once
// Window 2 of the sign-in screens, shown when a sign-in was refused because the account's e-mail
// is not verified yet: the verification mail is sent again to an address typed in, at most once
// every `allowResendEach` seconds (the time of the last one kept in the preferences).

#include <string>

#include "accounts/backend/kx_SignwellBase.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

namespace Vantor {

class SignwellResult;

class kx_NoVerifiedAccountWindow : public kx_SignwellBase {
public:
    // The preference with the UTC time of the last resend (en-US general form).
    static constexpr const char* kResentTimeKey = "com.login.resenttime";
    static constexpr const char* kSent = "Verification email sent!";
    static constexpr const char* kNotSent = "Email couldn't be sent, Server error";

    int allowResendEach = 60;
    engine::Ref<engine::ui::Button> reSendButton;
    engine::Ref<engine::GameObject> resentUI;
    engine::Ref<engine::GameObject> waitResentUI;
    engine::Ref<engine::ui::InputField> emailInput;

    // Button: the first press shows the e-mail input; later ones send the mail again.
    void ResendEmail();
    // More than allowResendEach seconds since the last resend (true with none, or an unreadable one).
    bool CanReSent() const;
    // resentUI while a resend is allowed, else waitResentUI (and a call when the wait ends).
    void SetupResent();

    void Awake() override;
    void OnEnable() override;

private:
    void OnResent(const SignwellResult& result);
    void StoreResendTime();
};

}  // namespace Vantor
