/*
 * Sends the verification mail again and limits how often that can be asked. A reply of 202 or 204
 * stores the current UTC time in the preferences, and SetupResent reads that time to show either
 * the resend controls or the waiting notice. While waiting, it schedules itself by name, so the
 * window changes back without input. Because the time is in the preferences, the wait outlasts
 * closing the window.
 */
#include "accounts/auth/kx_NoVerifiedAccountWindow.h"

#include <algorithm>
#include <cmath>

#include "accounts/auth/kx_Signwell.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/DateTime.h"
#include "platform/text/Format.h"

namespace Vantor {

namespace {
constexpr const char* kSetupMethod = "SetupResent";

void Status(const std::string& text) {
    if (kx_Signwell* login = kx_Signwell::Instance()) login->SetLogText(text);
}
}  // namespace

void kx_NoVerifiedAccountWindow::Awake() {
    // Invoke and CancelInvoke find the method by this name, so it is registered before OnEnable
    // can schedule it. The reference is tested on each call because the window may be gone by
    // then.
    engine::Ref<kx_NoVerifiedAccountWindow> self(this);
    RegisterMethod(kSetupMethod, [self] {
        if (self) self->SetupResent();
    });
}

void kx_NoVerifiedAccountWindow::OnEnable() {
    // A reply dropped while the window was hidden leaves no button disabled.
    if (reSendButton) reSendButton->SetInteractable(true);
    SetupResent();
}

bool kx_NoVerifiedAccountWindow::CanReSent() const {
    const std::string stored = engine::PlayerPrefs::GetString(kResentTimeKey);
    engine::DateTime last;
    // A missing or unreadable time counts as no earlier resend, so a damaged preference cannot
    // lock the button.
    if (stored.empty() || !engine::DateTime::TryParse(stored, last, engine::DateCulture::EnUs)) return true;
    return (engine::DateTime::UtcNow() - last).TotalSeconds() > allowResendEach;
}

void kx_NoVerifiedAccountWindow::SetupResent() {
    const bool allowed = CanReSent();
    if (resentUI) resentUI->SetActive(allowed);
    if (waitResentUI) waitResentUI->SetActive(!allowed);
    // Drops a call still pending from an earlier run, since OnEnable and OnResent both come here
    // and would otherwise stack them.
    CancelInvoke(kSetupMethod);
    if (allowed) return;
    // Once more when the wait is over, so the window offers the resend again by itself.
    engine::DateTime last;
    // The result needs no test: CanReSent returned false, which happens only when this same text
    // could be parsed.
    engine::DateTime::TryParse(engine::PlayerPrefs::GetString(kResentTimeKey), last, engine::DateCulture::EnUs);
    const double left = allowResendEach - (engine::DateTime::UtcNow() - last).TotalSeconds();
    // The extra second is there because CanReSent asks for strictly more than the wait. With 60
    // allowed and 12.4 seconds gone, 47.6 are left, rounded up to 48, and the call comes after 49.
    Invoke(kSetupMethod, static_cast<float>(std::max(0.0, std::ceil(left)) + 1.0));
}

void kx_NoVerifiedAccountWindow::StoreResendTime() {
    engine::PlayerPrefs::SetString(kResentTimeKey, engine::DateTime::UtcNow().ToString("G", engine::DateCulture::EnUs));
    engine::PlayerPrefs::Save();
}

void kx_NoVerifiedAccountWindow::ResendEmail() {
    if (!emailInput) return;
    // The first press only reveals an emptied input and sends nothing; the mail goes out on a
    // press that finds it visible and filled.
    if (!emailInput->gameObject()->activeSelf()) {
        emailInput->SetText("");
        emailInput->gameObject()->SetActive(true);
        return;
    }
    const std::string email = emailInput->text();
    if (email.empty()) return;
    if (!SignwellSettings()) {
        engine::Debug::LogError("The account settings could not be loaded; no mail is sent.");
        return;
    }
    engine::Debug::Log("Resending the verification email to " + email);
    // Disabled until OnResent enables it again, so a second press cannot send a second request
    // meanwhile.
    if (reSendButton) reSendButton->SetInteractable(false);
    SignwellForm form = CreateForm(FormHashParm::ID, true);
    kx_DataBaseUtils::AddSecureField(form, "id", "0");
    kx_DataBaseUtils::AddSecureField(form, "email", email);
    kx_DataBaseUtils::AddSecureField(form, "type", 5);
    engine::Ref<kx_NoVerifiedAccountWindow> self(this);
    WebRequest().POST(GetURL(kx_SignwellDataBase::URLType::Account), std::move(form), [self](const SignwellResult& result) {
        if (self) self->OnResent(result);
    });
}

void kx_NoVerifiedAccountWindow::OnResent(const SignwellResult& result) {
    if (reSendButton) reSendButton->SetInteractable(true);
    const int code = result.HTTPCode();
    // A code of zero or less is treated as no HTTP answer. Returning here stores no time, so the
    // player can try again at once.
    if (result.isError() || code >= 400 || code <= 0) {
        engine::Debug::LogError("The verification email could not be requested: " +
                                (result.ErrorText().empty() ? std::to_string(code) : result.ErrorText()));
        return;
    }
    const std::string text = result.RawTextReadable();
    const kx_SignwellDataBase* settings = SignwellSettings();
    if (code == 202 || code == 204) {
        // The same words either way: the screen never tells whether the address has an account.
        Status(kSent);
        if (code == 204) engine::Debug::Log("No account with this email has been found, no confirmation email has been sent.");
        else if (settings && settings->FullLogs) engine::Debug::Log(engine::Format("Resent result: ({0}) ", code) + text);
        // The wait starts for 204 as well; otherwise the still active button would reveal that the
        // address has no account.
        StoreResendTime();
        SetupResent();
    } else if (code == 206) {
        Status(kNotSent);
        engine::Debug::LogWarning("Email couldn't be sent, Server errors");
    } else {
        engine::Debug::LogWarning(engine::Format("Unknown response: ({0}) ", code) + text);
    }
}

}  // namespace Vantor
