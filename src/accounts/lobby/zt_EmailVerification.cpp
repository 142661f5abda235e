/*
 * Chooses which window of the panel to show from the signed-in account's record, and sends that
 * account's two mail requests. Start() picks the first window through CheckForStatus(); afterwards
 * the replies to ResendEmail() and AlreadyVerified() can switch it through OpenWindow(). Both
 * requests take their fields from AccountForm() and differ in the type number and in the handler
 * of the reply. The user is looked up again at each step and not kept, because the sign-in state
 * can change between a request and its reply.
 */
#include "accounts/lobby/zt_EmailVerification.h"

#include "accounts/backend/kx_DataBase.h"
#include "accounts/lobby/kx_ConfirmationWindow.h"
#include "foundation/net/kx_Extensions.h"
#include "platform/app/Clipboard.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/text/Format.h"

namespace Vantor {

namespace {
// The text "none" counts as no address, just like an empty one.
bool HasAddress(const std::string& email) { return !email.empty() && email != "none"; }

// Null when nobody is signed in, so callers test one pointer instead of asking for the login state
// as well.
std::shared_ptr<LoginUserInfo> SignedInUser() {
    return kx_DataBase::IsUserLogged() ? kx_DataBase::LocalUserInstance() : nullptr;
}
}  // namespace

void zt_EmailVerification::Start() { CheckForStatus(); }

void zt_EmailVerification::CheckForStatus() {
    std::shared_ptr<LoginUserInfo> user = SignedInUser();
    if (!user || !HasAddress(user->Email)) return;
    OpenWindow(user->Auth == "signwell" && user->Verify != "done" ? kCheckWindow : kShowWindow);
}

// An unknown name is logged before anything is changed, so the window on screen stays.
// currentWindow and previousWindow change together: the first names the shown window, the second
// holds its content.
void zt_EmailVerification::OpenWindow(const std::string& name) {
    if (name == currentWindow) return;
    const EmailWindows* entry = nullptr;
    for (const EmailWindows& window : emailWindowsList)
        if (window.name == name) {
            entry = &window;
            break;
        }
    if (!entry) {
        engine::Debug::LogWarning("Window " + name + " doesn't exist.");
        return;
    }
    // Until this call replaces it, previousWindow is the content still on screen; hiding it first
    // keeps two windows from showing together.
    if (previousWindow) previousWindow->SetActive(false);
    std::shared_ptr<LoginUserInfo> user = SignedInUser();
    // The address is placed in rich text below, so it is escaped first; otherwise tag characters
    // in it would be read as markup.
    const std::string email = kx_Extensions::EscapeRichText(user ? user->Email : std::string());
    if (entry->heading) {
        if (name == kShowWindow) entry->heading->SetText(email);
        else if (name == kCheckWindow)
            entry->heading->SetText("An email has been sent to <color=yellow>" + email +
                                    "</color> with a verification link.\nPlease check your inbox / spam to complete the process.");
    }
    previousWindow = entry->content;
    currentWindow = name;
    if (entry->content) entry->content->SetActive(true);
}

// Both the signed-in user and the settings must be there, or the form is left untouched. The hash
// is made from the same id text that is sent as "id", so the two have to stay in step.
bool zt_EmailVerification::AccountForm(int type, SignwellForm& form) {
    std::shared_ptr<LoginUserInfo> user = SignedInUser();
    if (!user || !SignwellSettings()) {
        engine::Debug::LogWarning("The e-mail panel needs a signed-in account.");
        return false;
    }
    const std::string id = std::to_string(user->ID);
    form = CreateForm(FormHashParm::ID, true);
    kx_DataBaseUtils::AddSecureField(form, "id", id);
    kx_DataBaseUtils::AddSecureField(form, "email", user->Email);
    kx_DataBaseUtils::AddSecureField(form, "type", type);
    kx_DataBaseUtils::AddSecureField(form, "hash", kx_DataBaseUtils::CreateSecretHash(id));
    return true;
}

void zt_EmailVerification::ResendEmail() {
    SignwellForm form;
    if (!AccountForm(5, form)) return;
    Loading(true);
    // The reply can arrive after the panel is gone; the handler tests this reference before it
    // touches the panel.
    engine::Ref<zt_EmailVerification> self(this);
    WebRequest().POST(GetURL(kx_SignwellDataBase::URLType::Account), std::move(form), [self](const SignwellResult& result) {
        if (self) self->OnResent(result);
    });
}

void zt_EmailVerification::OnResent(const SignwellResult& result) {
    Loading(false);
    const int code = result.HTTPCode();
    // A code of 0 or below counts as a failure even when isError() is false. The log shows the
    // error text, or the code when that text is empty, for example "404".
    if (result.isError() || code >= 400 || code <= 0) {
        engine::Debug::LogError("The verification email could not be requested: " +
                                (result.ErrorText().empty() ? std::to_string(code) : result.ErrorText()));
        return;
    }
    // 202 and 204 only report success and leave the window as it is, while 200 moves on to the
    // address window.
    if (code == 202 || code == 204) Message("Verification email sent!");
    else if (code == 206) Message("Email couldn't be sent, Internal Server error");
    else if (code == 200) OpenWindow(kShowWindow);
    else engine::Debug::LogWarning(engine::Format("Unknown response: ({0}) ", code) + result.RawTextReadable());
}

void zt_EmailVerification::AlreadyVerified() {
    SignwellForm form;
    if (!AccountForm(7, form)) return;
    Loading(true);
    engine::Ref<zt_EmailVerification> self(this);
    WebRequest().POST(GetURL(kx_SignwellDataBase::URLType::Account), std::move(form), [self](const SignwellResult& result) {
        if (self) self->OnVerifiedAnswer(result);
    });
}

void zt_EmailVerification::OnVerifiedAnswer(const SignwellResult& result) {
    Loading(false);
    const int code = result.HTTPCode();
    if (result.isError() || code >= 400 || code <= 0) {
        engine::Debug::LogError("The verification state could not be asked: " +
                                (result.ErrorText().empty() ? std::to_string(code) : result.ErrorText()));
        return;
    }
    if (code == 200) {
        // Marking the local record makes a later CheckForStatus() choose the address window
        // without asking the backend again. Nothing is marked if the user signed out while the
        // request ran.
        if (std::shared_ptr<LoginUserInfo> user = SignedInUser()) user->Verify = "done";
        if (emailText) emailText->SetText(kVerifiedText);
        OpenWindow(kShowWindow);
    } else if (code == 201) {
        Message(kNotVerifiedText);
        // An answer of "not verified" makes the resend button usable, so the player can ask for
        // another mail.
        if (resendInvite) resendInvite->SetInteractable(true);
    } else {
        engine::Debug::LogWarning(engine::Format("Unknown response: ({0}) ", code) + result.RawTextReadable());
    }
}

void zt_EmailVerification::Copy() {
    std::shared_ptr<LoginUserInfo> user = SignedInUser();
    if (!user || !HasAddress(user->Email)) return;
    engine::Clipboard::SetText(user->Email);
}

void zt_EmailVerification::Loading(bool show) {
    if (loading) loading->SetActive(show);
}

void zt_EmailVerification::Message(const std::string& text) {
    if (message) message->ShowMessage(text);
    else engine::Debug::LogWarning("No message window for: " + text);
}

}  // namespace Vantor
