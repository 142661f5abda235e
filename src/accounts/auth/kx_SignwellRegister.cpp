// kx_Signwell's registration: the backend's own accounts (SinUp), outside identities without an
// account (CreateAccountWithCredentials, after the nickname prompt), the reasons of a refused
// registration and the automatic sign-in that follows a created account.
#include "accounts/auth/EmailRegisterResponse.h"
#include "accounts/auth/kx_NickNamePanel.h"
#include "accounts/auth/kx_Signwell.h"
#include "accounts/auth/kx_SignIn.h"
#include "accounts/auth/kx_SignwellLoadingWindow.h"
#include "accounts/auth/kx_SignwellUI.h"
#include "accounts/backend/kx_SignwellVantor.h"
#include "accounts/lobby/kx_ConfirmationWindow.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/services/CustomAnalyticsEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/Json.h"

namespace Vantor {

namespace {

// Seconds the bonus text stays up before the sign-in begins; without the wait AutoSignIn would
// replace it at once with its own line.
constexpr float kReferralDelay = 2.0f;

// Passes each pair to AddSecureField in list order. The keys are plain pointers, so callers hand
// in string literals.
void AddRegisterFields(SignwellForm& form, const std::vector<std::pair<const char*, std::string>>& fields) {
    for (const auto& field : fields) kx_DataBaseUtils::AddSecureField(form, field.first, field.second);
}

// A standard exception from the analytics call ends here as a warning. RegisterProcess calls this
// just before it starts the automatic sign-in, which would otherwise be lost along with the event.
void SendCreateAccountEvent() {
    const std::string name(CustomAnalyticsEvents::CREATE_ACCOUNT);
    try {
        CustomAnalyticsEvents::SendEvent(name);
    } catch (const std::exception&) {
        engine::Debug::LogWarning("FAILED TO SEND " + name + " EVENT");
    }
}

}  // namespace

void kx_Signwell::SinUp(const std::string& user, const std::string& nick, const std::string& password,
                        const std::string& email, const std::string& referral) {
    // One registration at a time: the flag is raised before the coroutine starts, and
    // RegisterProcess has to lower it on every way out, or later calls would end here.
    if (isRequesting) return;
    if (!SignwellSettings()) {
        engine::Debug::LogError("The account settings could not be loaded; no registration.");
        return;
    }
    isRequesting = true;
    StartCoroutine(RegisterProcess(user, nick, password, email, referral), "RegisterProcess");
}

// Takes its strings by value because the coroutine lives on across its waits, after SinUp's
// reference parameters are gone. SinUp has already checked that the settings exist, which the
// first read relies on.
engine::Routine kx_Signwell::RegisterProcess(std::string user, std::string nick, std::string password,
                                             std::string email, std::string referral) {
    const kx_SignwellDataBase* settings = SignwellSettings();
    if (settings->checkInternetConnection) {
        // CheckConnection leaves its outcome in connectionOk_, so the member is read only after
        // the wait.
        co_await CheckConnection(false);
        if (!connectionOk_) {
            isRequesting = false;
            co_return;
        }
    }
    SetLogText("");
    const std::string hash = kx_DataBaseUtils::CreateSecretHash(user + password);
    if (LoadingUI) LoadingUI->SetActive(true);
    engine::Debug::Log("Email " + email);

    // Looked up again because the connection check may have suspended the routine. From here on a
    // null is accepted and counts as no verification and no shared e-mail addresses.
    settings = SignwellSettings();
    const bool verification = settings && settings->RequiredEmailVerification;
    SignwellForm form = CreateForm(FormHashParm::None, true);
    // Two values depend on the verification setting. With it off, even a typed address goes out as
    // "none" and emailVerification is "1"; with it on, the address is sent and emailVerification
    // is "0". An empty address is "none" in both cases.
    AddRegisterFields(form, {{"name", user},
                             {"nick", nick},
                             {"password", password},
                             {"coins", kx_SignwellVantor::GetLocalUserInitialCoins()},
                             {"email", !verification || email.empty() ? std::string("none") : email},
                             {"multiemail", settings && settings->CanRegisterSameEmail ? "1" : "0"},
                             {"emailVerification", verification ? "0" : "1"},
                             {"uIP", currentIP},
                             {"hash", hash},
                             {"referral", referral},
                             {"auth", "signwell"}});
    // Post writes its result into this shared optional. Holding the pointer in the routine keeps
    // the reference taken below valid, and the double dereference needs the optional to be filled
    // by the time the wait ends.
    auto answer = std::make_shared<std::optional<SignwellResult>>();
    co_await Post(GetURL(kx_SignwellDataBase::URLType::Register), std::move(form), answer);
    const SignwellResult& result = **answer;
    settings = SignwellSettings();
    // Missing game data counts as instant sign-in, so the player then goes on to AutoSignIn
    // instead of panel 4.
    const kx_GameData* game = kx_GameData::Instance();
    const bool instantly = !game || game->loginInstantly;
    bool created = false;
    if (result.isError()) {
        engine::Debug::LogError("Error:" + result.ErrorText());
    } else {
        // The reply is read in clear: an encrypted reply never holds "success" as it comes.
        const std::string text = result.RawTextReadable();
        if (settings && settings->FullLogs) engine::Debug::Log("Register Result: " + text);
        // The word may stand anywhere in the reply; a reply without it is handed on as a refusal,
        // whose reason CheckForEmailDuplicate works out.
        if (text.find("success") != std::string::npos) {
            created = true;
            registeredUser = user;
            engine::Debug::Log("Register Success : response from server : " + text);
            // Only for players who are not signed in at once; the others are taken to panel 0 by
            // AutoSignIn.
            if (!instantly) ChangePanel(4);
            SetLogText("Register success!");
        } else {
            CheckForEmailDuplicate(text);
        }
    }
    // Success, refusal and request error all meet here, so the loading display and the request
    // flag are released in each case.
    if (LoadingUI) LoadingUI->SetActive(false);
    isRequesting = false;
    if (!created || !instantly) co_return;

    SendCreateAccountEvent();
    if (!referral.empty()) {
        SetLogText(kReferralBonusText);
        StartCoroutine(AutoSignIn(user, password, kReferralBonus, kReferralDelay), "AutoSignIn");
    } else {
        StartCoroutine(AutoSignIn(user, password, 0, 0), "AutoSignIn");
    }
}

// Shared by both endings of RegisterProcess: with a referral it waits and carries the bonus,
// without one both numbers are 0 and it goes on without suspending. The bonus is not added here
// but passed on to Login. User and password are copies because the routine can outlive its caller.
engine::Routine kx_Signwell::AutoSignIn(std::string user, std::string password, int coinBonus, float delay) {
    if (delay > 0) co_await engine::WaitForSeconds(delay);
    ChangePanel(0);
    SetLogText("Auto Login Started..!");
    if (SignIn) SignIn->SetCredentials(user, "");
    // The user name is stored before Login runs, and only under the RememberUserName behaviour;
    // other behaviours and missing settings leave the stored value alone.
    const kx_SignwellDataBase* settings = SignwellSettings();
    if (settings && settings->rememberMeBehave == RememberMeBehave::RememberUserName)
        kx_SignwellDataBase::SetRememberCredentials(user);
    Login(user, password, coinBonus);
}

// Holds an outside identity until the player has chosen a nickname. Nothing is sent from here: the
// prompt's callback completes the credentials and passes them to CreateAccountWithCredentials. If
// the UI, the window or the panel is missing, the attempt ends with a logged error.
void kx_Signwell::AskNickName(const CustomAuthCredentials& credentials) {
    ChangePanel(8);
    kx_SignwellUI* ui = kx_SignwellUI::Instance();
    engine::GameObject* window = ui ? ui->GetWindowObject("nick-input") : nullptr;
    kx_NickNamePanel* panel = window ? window->GetComponentInChildren<kx_NickNamePanel>(true) : nullptr;
    if (!panel) {
        engine::Debug::LogError("The sign-in scene has no nickname prompt; the account cannot be made.");
        return;
    }
    // The callback may run long after this call. It therefore keeps its own copy of the
    // credentials and a Ref that is tested before use, in case this object has been destroyed
    // meanwhile.
    engine::Ref<kx_Signwell> self(this);
    panel->SetCallback(
        [self, credentials](const std::string& nick, const std::string& referral) {
            if (!self) return;
            // Each confirmation starts again from the captured credentials, so a nickname from an
            // earlier try does not linger. The registration coroutine copies the member, and a
            // later change to it cannot alter a request under way.
            self->customAuthCredentials = credentials;
            self->customAuthCredentials.NickName = nick;
            self->CreateAccountWithCredentials(self->customAuthCredentials, referral);
        },
        "");
}

void kx_Signwell::CreateAccountWithCredentials(const CustomAuthCredentials& credentials, const std::string& referral) {
    // Both the identity and the user name are required; without either the call ends with no
    // message.
    if (credentials.UniqueID.empty() || credentials.UserName.empty()) return;
    // One at a time: a second press of the prompt's button sends nothing.
    if (registeringIdentity_) return;
    // Separate from isRequesting, which guards SinUp only. RegisterWithCredentials lowers it once
    // the reply has been handled.
    registeringIdentity_ = true;
    StartCoroutine(RegisterWithCredentials(credentials, referral), "CreateAccountWithCredentials");
}

// The counterpart of RegisterProcess for outside identities: the password comes from the
// credentials instead of the player, and success is judged by the result's state instead of a word
// in the text. The credentials are a copy, since the caller's reference may not last through the
// wait.
engine::Routine kx_Signwell::RegisterWithCredentials(CustomAuthCredentials credentials, std::string referral) {
    kx_SignwellLoadingWindow* loading = kx_SignwellLoadingWindow::Instance();
    if (loading)
        loading->SetText("Creating account with " + Signwell::MemberName(credentials.authenticationType) + "...", true);
    const std::string password = credentials.GetUniquePassword();
    const std::string hash = kx_DataBaseUtils::CreateSecretHash(credentials.UserName + password);
    SignwellForm form = CreateForm(FormHashParm::None, true);
    // Unlike RegisterProcess, this sends the e-mail as the credentials hold it and
    // emailVerification as "1" whatever the settings say. The provider's text goes into "auth",
    // and "proof" is an extra field of this path.
    AddRegisterFields(form, {{"name", credentials.UserName},
                             {"nick", credentials.NickName},
                             {"password", password},
                             {"coins", kx_SignwellVantor::GetLocalUserInitialCoins()},
                             {"multiemail", SignwellSettings() && SignwellSettings()->CanRegisterSameEmail ? "1" : "0"},
                             {"emailVerification", "1"},
                             {"email", credentials.Email},
                             {"uIP", currentIP},
                             {"hash", hash},
                             {"referral", referral},
                             {"auth", Signwell::ProviderText(credentials.authenticationType)},
                             {"proof", credentials.Proof}});
    if (LoadingUI) LoadingUI->SetActive(true);
    auto answer = std::make_shared<std::optional<SignwellResult>>();
    co_await Post(GetURL(kx_SignwellDataBase::URLType::Register), std::move(form), answer);
    const SignwellResult& result = **answer;
    const kx_SignwellDataBase* settings = SignwellSettings();
    bool created = false;
    if (result.isError()) {
        result.PrintError();
    } else {
        if (settings && settings->FullLogs) engine::Debug::Log("Register Result: " + result.RawText());
        if (result.resultState != SignwellResult::Status::Success) {
            // "008" must be the whole text to count as a taken nickname. Any other refusal may be
            // a JSON object naming the e-mail's owner or a plain code, and CheckForEmailDuplicate
            // tells them apart.
            if (result.Text() == "008") SetLogText("This Nickname is already taken.");
            else CheckForEmailDuplicate(result.RawTextReadable());
        } else {
            created = true;
            registeredUser = credentials.UserName;
            SetLogText("Register success!");
        }
    }
    if (loading) loading->SetActive(false);
    if (LoadingUI) LoadingUI->SetActive(false);
    // Lowered after errors and refusals too; otherwise the prompt could not be used for another
    // try.
    registeringIdentity_ = false;
    if (!created) co_return;
    // With a referral, the sign-in waits so the bonus text can be read; without one, Authenticate
    // is called directly with a bonus of 0.
    if (!referral.empty()) {
        SetLogText(kReferralBonusText);
        StartCoroutine(AuthenticateAfter(credentials, kReferralBonus, kReferralDelay), "AuthenticateAfter");
    } else {
        Authenticate(credentials, 0);
    }
}

// Keeps its own copy of the credentials, because RegisterWithCredentials finishes while this
// routine is still waiting.
engine::Routine kx_Signwell::AuthenticateAfter(CustomAuthCredentials credentials, int coinBonus, float delay) {
    co_await engine::WaitForSeconds(delay);
    Authenticate(credentials, coinBonus);
}

// Turns the owner named in a refusal into a message for the player. The texts compared are those
// of ProviderText, which RegisterWithCredentials also sends as "auth". A provider without an entry
// in the table gets the general message at the end.
std::string kx_Signwell::EmailOwnerMessage(const std::string& auth) {
    struct Owner {
        AuthenticationType type;
        const char* message;
    };
    static const Owner kOwners[] = {
        {AuthenticationType::Signwell,
         "This email is already linked with your Korvane account.\n\nPlease try a different email or sign in with "
         "your Korvane account."},
        {AuthenticationType::GooglePlay,
         "This email is already linked with your Google Play Game account.\n\nPlease try a different email or sign in "
         "with Google Play Game."},
        {AuthenticationType::Google,
         "This email is already linked with your Google account.\n\nPlease try a different email or sign in with "
         "Google."},
        {AuthenticationType::Facebook,
         "This email is already linked with your Facebook account.\n\nPlease try a different email or sign in with "
         "Facebook."},
        {AuthenticationType::Apple,
         "This email is already linked with your Apple account.\n\nPlease try a different email or sign in with "
         "Apple."},
        {AuthenticationType::GameCenter,
         "This email is already linked with your Game Center account.\n\nPlease try a different email or sign in "
         "with Game Center."},
        {AuthenticationType::Twitter,
         "This email is already linked with your Twitter account.\n\nPlease try a different email or sign in with "
         "Twitter."},
        {AuthenticationType::Discord,
         "This email is already linked with your Discord account.\n\nPlease try a different email or sign in with "
         "Discord."},
    };
    // The comparison is exact, so different letter case also leads to the general message.
    for (const Owner& owner : kOwners)
        if (auth == Signwell::ProviderText(owner.type)) return owner.message;
    return "This email is already linked with your other account.\n\nPlease try a different email";
}

// Sorts a refusal by its shape: a JSON object that fits EmailRegisterResponse means the e-mail has
// an owner, and everything else goes to ErrorType. Both registration paths end here when the
// server says no.
void kx_Signwell::CheckForEmailDuplicate(const std::string& reply) {
    engine::Debug::Log(reply);
    engine::JsonParseResult parsed = engine::JsonParse(reply);
    // Parsing alone is not enough: a bare 5 is valid JSON but no object, so it is treated as an
    // error code.
    if (!parsed || !parsed.value.is_object()) {
        ErrorType(reply);
        return;
    }
    EmailRegisterResponse response;
    if (!engine::FromJson(parsed.value, response).parsed) {
        ErrorType(reply);
        return;
    }
    const std::string message = EmailOwnerMessage(response.auth);
    Runtime::UI::kx_ConfirmationWindow* dialog = dialogWindow ? dialogWindow.get() : nullptr;
    // Without a dialog the message still reaches the player through the log text.
    if (!dialog) {
        engine::Debug::LogWarning("No dialog for: " + message);
        SetLogText(message);
        return;
    }
    dialog->AskConfirmation(message, {}, {});
}

}  // namespace Vantor
