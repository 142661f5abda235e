/*
 * Drives one browser sign-in from the button to the credentials. RequestOauth opens the provider's
 * page under a fresh state; each time the application regains the focus, FetchCode asks the
 * account server for the code stored under that state. The three routines then run as a chain,
 * each awaiting the next: code, token, profile. isWaiting says that a flow is open and
 * checkingCode that a code request is under way; together they decide whether a focus change
 * starts a fetch. Every failure hides the loading window, while success leaves it to the sign-in.
 */
#include "accounts/auth/kx_BrowserOauth.h"

#include <memory>
#include <optional>

#include "accounts/auth/kx_Signwell.h"
#include "accounts/auth/kx_SignwellLoadingWindow.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/text/Split.h"

namespace Vantor {

namespace {

// A code reply for the log: the code itself never goes there.
std::string CodeReplyForLog(const std::string& reply) {
    // "success|x|abc" is logged as "success|x|***", and fields after the third are dropped with
    // the code. Replies of another form are returned whole.
    std::vector<std::string> fields = engine::Split(reply, '|');
    if (fields.size() >= 3 && fields[0] == "success") return fields[0] + "|" + fields[1] + "|***";
    return reply;
}

}  // namespace

void kx_BrowserOauth::Awake() {
    providers = OAuthProviders::Load();
    // Must follow the load, because ConfiguredClientId reads the providers. An id already set on
    // the component wins over the asset.
    if (clientID.empty()) clientID = ConfiguredClientId();
    engine::Ref<kx_BrowserOauth> self(this);
    focusListener_ = engine::Application::AddOnApplicationFocus([self](bool focus) {
        // A disabled component still checks a waiting flow; an inactive object does not.
        if (self && self->gameObject()->activeInHierarchy()) self->OnApplicationFocus(focus);
    });
}

void kx_BrowserOauth::OnDestroy() {
    // Zero stands for no registration, so a component that never woke removes nothing.
    if (focusListener_) engine::Application::RemoveOnApplicationFocus(focusListener_);
    focusListener_ = 0;
}

void kx_BrowserOauth::OnEnable() {
    // The flag keeps enable and disable paired: a repeated enable would add a second listener and
    // lose the id of the first.
    if (listening_) return;
    engine::Ref<kx_BrowserOauth> self(this);
    listener_ = kx_Signwell::onRequestAuth().Add(this, [self](AuthenticationType type) {
        if (self) self->RequestOauth(type);
    });
    listening_ = true;
}

void kx_BrowserOauth::OnDisable() {
    if (!listening_) return;
    kx_Signwell::onRequestAuth().Remove(listener_);
    listening_ = false;
}

bool kx_BrowserOauth::FullLogs() const {
    const kx_SignwellDataBase* settings = SignwellSettings();
    return settings && settings->FullLogs;
}

void kx_BrowserOauth::HideLoading() {
    if (kx_SignwellLoadingWindow* loading = kx_SignwellLoadingWindow::Instance()) loading->SetActive(false);
}

void kx_BrowserOauth::RequestOauth(AuthenticationType type) {
    // The request event is shared by the providers' components, so each answers only to its own
    // type.
    if (type != Type()) return;
    if (clientID.empty()) {
        engine::Debug::LogWarning(MissingClientWarning());
        return;
    }
    // A new state replaces the old one: an older state's code is never fetched again.
    oauthPass = kx_DataBaseUtils::GenerateKey(kStateLength);
    engine::Application::OpenURL(AuthorizationUrl());
    // From here the next return of the focus looks for the code; the browser itself reports
    // nothing to this component.
    isWaiting = true;
}

void kx_BrowserOauth::OnApplicationFocus(bool focus) {
    if (Type() == AuthenticationType::Google)
        engine::Debug::Log(std::string("OnApplicationFocus ") + (focus ? "True" : "False"));
    // Losing the focus, having no open flow and a request still running each stop here. Without
    // the last test, switching windows quickly would run two fetches for one state.
    if (!focus || !isWaiting || checkingCode) return;
    StartCoroutine(FetchCode(), "FetchCode");
}

engine::Routine kx_BrowserOauth::FetchCode() {
    if (kx_SignwellLoadingWindow* loading = kx_SignwellLoadingWindow::Instance())
        loading->SetText("Checking authentication...", true);
    checkingCode = true;
    // The reply callback shares ownership of this slot with the routine, so a reply that comes
    // after the routine is gone still writes to live memory.
    auto answer = std::make_shared<std::optional<SignwellResult>>();
    WebRequest().POST(GetURL(kx_SignwellDataBase::URLType::OAuth), CodeForm(),
                      [answer](const SignwellResult& result) { *answer = result; });
    engine::WaitUntil answered([answer] { return answer->has_value(); });
    co_await answered;
    const SignwellResult& result = **answer;
    if (result.isError()) {
        result.PrintError();
        HideLoading();
        // isWaiting stays true after a failed request, so the next return to the application tries
        // the same state again.
        checkingCode = false;
        co_return;
    }
    const std::string reply = result.RawText();
    if (FullLogs()) engine::Debug::Log(CodeReplyForLog(reply));
    // The player came back before finishing in the browser. The flow stays open and the text
    // returns to the waiting message; the next focus asks again.
    if (reply.find("not found") != std::string::npos) {
        engine::Debug::Log(reply);
        if (kx_SignwellLoadingWindow* loading = kx_SignwellLoadingWindow::Instance())
            loading->SetText(std::string("Authenticating with ") + ProviderName() + "...");
        checkingCode = false;
        co_return;
    }
    const std::vector<std::string> fields = engine::Split(reply, '|');
    if (!fields.empty() && fields[0] == "success") {
        // Closed before the exchange starts, so focus changes during the token and profile
        // requests do not fetch the code again.
        isWaiting = false;
        checkingCode = false;
        // Split at "|", the reply must give at least three fields with the code in the third;
        // "success|x" ends the flow here.
        if (fields.size() < 3 || fields[2].empty()) {
            engine::Debug::LogError("The code reply holds no authorization code.");
            HideLoading();
            co_return;
        }
        accessCode = fields[2];
        co_await Exchange();
        co_return;
    }
    // Any other reply ends the flow: the player starts again.
    if (kx_Signwell* login = kx_Signwell::Instance()) login->SetLogText(reply);
    engine::Debug::LogWarning(reply);
    HideLoading();
    checkingCode = false;
    isWaiting = false;
}

// Trades accessCode for a token through the account server. The form is the subclass's, and the
// token is kept in tokenResult because AuthorizationHeader reads it in the next step.
engine::Routine kx_BrowserOauth::Exchange() {
    if (kx_SignwellLoadingWindow* loading = kx_SignwellLoadingWindow::Instance())
        loading->SetText("Obtaining permission...");
    auto answer = std::make_shared<std::optional<SignwellResult>>();
    WebRequest().POST(GetURL(kx_SignwellDataBase::URLType::OAuth), ExchangeForm(),
                      [answer](const SignwellResult& result) { *answer = result; });
    engine::WaitUntil answered([answer] { return answer->has_value(); });
    co_await answered;
    const SignwellResult& result = **answer;
    const std::string reply = result.RawText();
    if (result.isError()) {
        result.PrintError();
        HideLoading();
        co_return;
    }
    if (FullLogs()) engine::Debug::Log(RedactTokens(reply));
    std::optional<TokenResult> token = TokenResult::Read(reply);
    if (!token) {
        engine::Debug::LogError("The token reply is not a JSON object.");
        HideLoading();
        co_return;
    }
    tokenResult = *token;
    // A JSON object without a token is treated as a refusal: its redacted text goes to the
    // sign-in's log line.
    if (tokenResult.access_token.empty()) {
        if (kx_Signwell* login = kx_Signwell::Instance()) login->SetLogText(RedactTokens(reply));
        // With full logs on, the reply was already written above.
        if (!FullLogs()) engine::Debug::LogWarning(RedactTokens(reply));
        HideLoading();
        co_return;
    }
    co_await ReadProfileRoutine();
}

// The last step: the subclass turns the profile reply into an id, a name and an email, and the
// fields common to the providers are added afterwards.
engine::Routine kx_BrowserOauth::ReadProfileRoutine() {
    if (kx_SignwellLoadingWindow* loading = kx_SignwellLoadingWindow::Instance())
        loading->SetText("Obtaining data...");
    // The token travels in the header only: never in an address, never in a log.
    const kx_SignwellWebRequest::Headers headers = {{"Authorization", AuthorizationHeader()},
                                                    {"Content-Type", "application/json"}};
    auto answer = std::make_shared<std::optional<SignwellResult>>();
    WebRequest().GET(ProfileUrl(), [answer](const SignwellResult& result) { *answer = result; }, &headers);
    engine::WaitUntil answered([answer] { return answer->has_value(); });
    co_await answered;
    const SignwellResult& result = **answer;
    if (result.isError()) {
        result.PrintError();
        HideLoading();
        co_return;
    }
    accountProfile = result.RawText();
    CustomAuthCredentials credentials;
    if (!ReadProfile(accountProfile, credentials)) {
        UnreadableProfile(accountProfile);
        HideLoading();
        co_return;
    }
    credentials.authenticationType = Type();
    credentials.RequireNickName = true;
    // The access token goes along with the credentials as their proof.
    credentials.Proof = tokenResult.access_token;
    kx_Signwell* login = kx_Signwell::Instance();
    if (!login) {
        engine::Debug::LogError("No sign-in controller for the " + std::string(ProviderName()) + " sign-in.");
        HideLoading();
        co_return;
    }
    // The loading window stays for the sign-in, which hides it.
    login->Authenticate(credentials, 0);
}

}  // namespace Vantor
