// kx_Signwell's sign-in: the backend's own accounts (Login), outside identities (Authenticate),
// the steps after a sign-in, wrong passwords and the lock-out, and the remembered session.
#include <cstdint>

#include "accounts/auth/kx_BanSystem.h"
#include "accounts/auth/kx_SignIn.h"
#include "accounts/auth/kx_Signwell.h"
#include "accounts/auth/kx_SignwellLoadingWindow.h"
#include "accounts/backend/kx_DataBase.h"
#include "foundation/services/SdkServices.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/text/DateTime.h"
#include "platform/text/NumberParse.h"
#include "progression/spinwheel/zt_SpinWheelData.h"

namespace Vantor {

namespace {
// The remembered value's secret for the backend's own accounts: the sign-in token of the last
// reply, never the password.
constexpr const char* kRememberKey = "remember";
}  // namespace

// Refuses while another request runs, without settings, or during a lock-out, which opens window
// 9. Otherwise it claims isRequesting before starting LoginProcess, so a second call made before
// the reply is turned away.
void kx_Signwell::Login(const std::string& user, const std::string& password, int coinBonus) {
    // Whether this sign-in is the remembered session's (its password is the server's token).
    const bool remembered = rememberedSignIn_;
    // Cleared ahead of the early returns, so a refused call cannot leave the mark behind for a
    // later sign-in with a typed password.
    rememberedSignIn_ = false;
    if (isRequesting) return;
    if (!SignwellSettings()) {
        engine::Debug::LogError("The account settings could not be loaded; no sign-in.");
        return;
    }
    if (kx_DataBaseUtils::IsLoginBlocked()) {
        ChangePanel(9);
        return;
    }
    isRequesting = true;
    StartCoroutine(LoginProcess(user, password, coinBonus, remembered), "LoginProcess");
}

// Sends the form and suspends the caller until the callback has filled out. The callback holds its
// own share of out, so the slot outlives whichever side finishes first. Afterwards the optional
// has a value, which is why callers dereference it without a test.
engine::Routine kx_Signwell::Post(std::string url, SignwellForm form,
                                  std::shared_ptr<std::optional<SignwellResult>> out) {
    WebRequest().POST(url, std::move(form), [out](const SignwellResult& result) { *out = result; });
    engine::WaitUntil answered([out] { return out->has_value(); });
    co_await answered;
}

engine::Routine kx_Signwell::FetchSpinWheel() {
    // The wheel shared by every player comes with each sign-in; an unusable reply keeps it.
    auto reply = std::make_shared<std::string>();
    co_await zt_SpinWheelData::AwaitServerData(reply, kRequestTimeout);
    if (kx_DataBase* db = kx_DataBase::Instance()) db->RebuildSpinWheel(*reply);
}

// Applies the same first-line test as ParseLoginData. After a failed parse it tells a broken
// account record, where the server did say success, from a refusal. A text without a line break is
// searched whole.
bool kx_Signwell::ReplyClaimsSuccess(const std::string& text) {
    const std::size_t end = text.find('\n');
    return text.substr(0, end).find("success") != std::string::npos;
}

// Dropping loginUserData keeps later steps from reading fields of a record that was rejected.
void kx_Signwell::SignInFailed(const std::string& status) {
    engine::Debug::LogError(status);
    SetLogText(status);
    loginUserData.clear();
}

// The parameters are taken by value because the coroutine outlives Login's reference arguments. A
// readable reply goes through ParseLoginData, ReadAccount, the clan fetch, TakeAccount and
// OnAuthenticated, in that order. The lines at the end release the loading display and
// isRequesting for success and failure alike.
engine::Routine kx_Signwell::LoginProcess(std::string user, std::string password, int coinBonus, bool remembered) {
    if (LoadingUI) LoadingUI->SetActive(true);
    SetLogText("");
    if (SignwellSettings()->checkInternetConnection) {
        co_await CheckConnection(false);
        if (!connectionOk_) {
            isRequesting = false;
            co_return;
        }
    }
    CustomAuthCredentials credentials;
    credentials.UserName = user;
    credentials.UniqueID = password;
    credentials.authenticationType = AuthenticationType::Signwell;
    // Must be set before ReadAccount, which copies the authentication type from here and not from
    // the reply.
    customAuthCredentials = credentials;

    SignwellForm form = CreateForm(FormHashParm::None, true);
    kx_DataBaseUtils::AddSecureField(form, "name", user);
    kx_DataBaseUtils::AddSecureField(form, "password", password);
    kx_DataBaseUtils::AddSecureField(form, "appAuth", "signwell");
    auto answer = std::make_shared<std::optional<SignwellResult>>();
    co_await Post(GetURL(kx_SignwellDataBase::URLType::Login), std::move(form), answer);
    // A reference into the optional; answer stays in the coroutine's frame and keeps it valid
    // across the later co_awaits.
    const SignwellResult& result = **answer;
    const kx_SignwellDataBase* settings = SignwellSettings();

    if (result.isError()) {
        // A 401 has two meanings here. For a remembered session it concerns the stored token, so
        // the value is deleted and the player's name is put back with an empty password. For a
        // typed password it goes to OnWrongCredentials and uses up an attempt.
        if (result.HTTPCode() == 401 && remembered) {
            // The remembered token is spent or unknown: it goes, and it costs no attempt.
            engine::Debug::LogWarning("The remembered session is no longer valid; please sign in.");
            kx_SignwellDataBase::DeleteRememberCredentials();
            if (SignIn) SignIn->SetCredentials(user, "");
        } else if (result.HTTPCode() == 401) {
            OnWrongCredentials(credentials);
        } else {
            result.PrintError();
            SetLogText(result.HTTPCode() == 429 ? "Too many sign-in attempts, please wait a few minutes."
                                                : "Sign-in failed: the server could not be reached.");
        }
    } else {
        const std::string text = result.RawTextReadable();
        if (!ParseLoginData(text)) {
            if (settings && settings->FullLogs) engine::Debug::Log("Sign-in reply: " + text);
            if (ReplyClaimsSuccess(text)) SignInFailed(kInvalidRecord);
            else if (result.HTTPCode() == 401) OnWrongCredentials(credentials);
            else ErrorType(result.Text());
        } else {
            co_await FetchSpinWheel();
            std::shared_ptr<LoginUserInfo> account = ReadAccount();
            if (!account) {
                SignInFailed(kInvalidRecord);
            } else {
                // The clan is attached and fetched before TakeAccount, so the account client and
                // the sign-in windows receive an account whose clan request has already ended.
                // AuthenticateProcess hands the account over first and attaches the clan
                // afterwards.
                auto clan = std::make_shared<kx_ClanInfo>();
                clan->GetSplitInfo(loginUserData);
                account->Clan = clan;
                co_await clan->GetClanBasicInfo({});
                TakeAccount(account);
                // With a remembered session, password holds the server's token and not the real
                // password, so no access token is derived from it and the cached one is emptied.
                if (kx_DataBase* db = kx_DataBase::Instance())
                    db->CacheAccessToken = remembered ? std::string() : kx_DataBase::AccessTokenOf(password);
                OnAuthenticated(credentials, account, coinBonus);
                engine::Debug::Log("Sign-in as <b>" + account->NickName + "</b>");
                // Setting the services' user id is optional to a sign-in. An exception leaving
                // this block would skip the end of the routine, and isRequesting would stay true
                // and turn away later sign-ins.
                try {
                    SdkServices::CrashReporting().SetUserId(account->NickName);
                    SdkServices::Analytics().SetUserProperty("user_id", account->NickName);
                } catch (const std::exception& e) {
                    engine::Debug::LogWarning(std::string("The services' user id could not be set: ") + e.what());
                }
            }
        }
    }
    HideLoading();
    if (LoadingUI) LoadingUI->SetActive(false);
    // Released before FinishStartSignIn, because a listener of onReady may start a new sign-in
    // straight away and would be refused while this is true.
    isRequesting = false;
    FinishStartSignIn();
}

// Both sign-in routines end here, but it acts only for the remembered session tried at start. A
// set LocalUserInfo means the account was taken, and a lock-out already shows its own window; in
// both cases the guest button and onReady are left alone.
void kx_Signwell::FinishStartSignIn() {
    // A remembered session that did not sign in leaves the sign-in screens to the player.
    if (!startSignIn_) return;
    startSignIn_ = false;
    if (LocalUserInfo) return;
    if (kx_DataBaseUtils::IsLoginBlocked()) return;
    SetPlayAsGuestButtonActive(true);
    onReady.Raise();
}

// Credentials without an id or a user name are dropped silently, and so is a call during another
// request. Unlike Login, it does not consult the lock-out, which counts wrong passwords of the
// backend's own accounts.
void kx_Signwell::Authenticate(const CustomAuthCredentials& credentials, int coinBonus) {
    if (credentials.UniqueID.empty() || credentials.UserName.empty()) return;
    // One sign-in at a time, whatever its kind.
    if (isRequesting) return;
    isRequesting = true;
    StartCoroutine(AuthenticateProcess(credentials, coinBonus), "AuthenticateProcess");
}

// Uses the same login address as LoginProcess, with the provider's name in "appAuth" and the
// identity's proof added. A 401 is read as an identity without an account and leads to
// registration instead of costing an attempt.
engine::Routine kx_Signwell::AuthenticateProcess(CustomAuthCredentials credentials, int coinBonus) {
    if (kx_SignwellLoadingWindow* loading = kx_SignwellLoadingWindow::Instance())
        loading->SetText("Authenticating with " + Signwell::MemberName(credentials.authenticationType) + "...", true);
    customAuthCredentials = credentials;
    SignwellForm form = CreateForm(FormHashParm::None, true);
    kx_DataBaseUtils::AddSecureField(form, "name", credentials.UserName);
    kx_DataBaseUtils::AddSecureField(form, "password", credentials.GetUniquePassword());
    kx_DataBaseUtils::AddSecureField(form, "appAuth", Signwell::ProviderText(credentials.authenticationType));
    kx_DataBaseUtils::AddSecureField(form, "proof", credentials.Proof);
    if (LoadingUI) LoadingUI->SetActive(true);
    auto answer = std::make_shared<std::optional<SignwellResult>>();
    co_await Post(GetURL(kx_SignwellDataBase::URLType::Login), std::move(form), answer);
    const SignwellResult& result = **answer;
    if (result.isError()) {
        if (result.HTTPCode() == 401) {
            engine::Debug::Log("Account doesn't exists");
            // A provider that supplied a nickname lets the registration start directly; otherwise
            // the player is asked for one first.
            if (!credentials.NickName.empty()) CreateAccountWithCredentials(credentials, "");
            else AskNickName(credentials);
        } else if (result.HTTPCode() == 403) {
            // The backend wants a fresh proof of this identity: the form is shown, a remembered
            // value stays for the provider's next sign-in.
            engine::Debug::LogWarning("The " + Signwell::MemberName(credentials.authenticationType) +
                                      " sign-in was refused without a fresh proof of identity; please sign in again.");
            ChangePanel(0);
        } else {
            result.PrintError();
        }
    } else {
        const std::string text = result.RawTextReadable();
        if (ParseLoginData(text)) {
            co_await FetchSpinWheel();
            std::shared_ptr<LoginUserInfo> account = BuildUserData();
            if (!account) {
                SignInFailed(kInvalidRecord);
            } else {
                auto clan = std::make_shared<kx_ClanInfo>();
                clan->GetSplitInfo(loginUserData);
                // BuildUserData has already handed this object over. The pointer is shared, so
                // LocalUserInfo sees the clan set here too.
                account->Clan = clan;
                // Named first: a callback holding a shared_ptr must not be a temporary of the co_await
                // (see the compiler note in Routine.h).
                auto fetched = std::make_shared<bool>(false);
                engine::Routine fetchClan = clan->GetClanBasicInfo([fetched] { *fetched = true; });
                co_await fetchClan;
                OnAuthenticated(credentials, account, coinBonus);
            }
        } else if (ReplyClaimsSuccess(text)) {
            SignInFailed(kInvalidRecord);
        } else {
            engine::Debug::LogWarning("Sign-in reply: " + text);
        }
    }
    HideLoading();
    if (LoadingUI) LoadingUI->SetActive(false);
    isRequesting = false;
    FinishStartSignIn();
}

// Splits the reply into lines, then each line after the first into key and value at the first "|".
// For "success\r\nid|7|x\n" the carriage return is cut, the empty last line is skipped, and the
// result is id = 7; whatever follows a second "|" is ignored. A first line without "success"
// returns false and leaves loginUserData as it was.
bool kx_Signwell::ParseLoginData(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (lines.empty() || lines[0].find("success") == std::string::npos) return false;
    std::map<std::string, std::string> data;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) continue;
        const std::size_t bar = line.find('|');
        if (bar == std::string::npos) {
            engine::Debug::LogError("The sign-in reply's line " + std::to_string(i) + " holds no key and value.");
            loginUserData.clear();
            return false;
        }
        const std::string key = line.substr(0, bar);
        const std::size_t next = line.find('|', bar + 1);
        std::string value = line.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1);
        // emplace does not overwrite, so a repeated key is detected here and the whole reply is
        // refused instead of one of the two values being picked.
        if (!data.emplace(key, std::move(value)).second) {
            engine::Debug::LogError("The sign-in reply gives the key '" + key + "' twice.");
            loginUserData.clear();
            return false;
        }
    }
    // The fields are collected in a local map and moved over only when every line was accepted, so
    // a half-read reply cannot reach ReadAccount.
    loginUserData = std::move(data);
    return true;
}

// Needs loginUserData from a successful ParseLoginData and the customAuthCredentials of the
// running sign-in. The IP comes from the start request, so it is empty if that has not answered.
std::shared_ptr<LoginUserInfo> kx_Signwell::ReadAccount() {
    auto account = std::make_shared<LoginUserInfo>();
    if (!account->ParseFullData(loginUserData)) return nullptr;
    account->IP = currentIP;
    account->authenticationType = customAuthCredentials.authenticationType;
    return account;
}

// Makes the account current in the account client, in this controller and in the sign-in windows.
// A reply without "session" empties SessionToken, so an earlier account's token is not carried on.
void kx_Signwell::TakeAccount(const std::shared_ptr<LoginUserInfo>& account) {
    if (kx_DataBase* db = kx_DataBase::Instance()) {
        db->OnLogin(account);
        auto session = loginUserData.find("session");
        db->SessionToken = session != loginUserData.end() ? session->second : std::string();
    }
    LocalUserInfo = account;
    if (SignIn) SignIn->OnLogin(*account);
}

std::shared_ptr<LoginUserInfo> kx_Signwell::BuildUserData() {
    std::shared_ptr<LoginUserInfo> account = ReadAccount();
    if (account) TakeAccount(account);
    return account;
}

// Nothing that follows a sign-in happens before the ban check has answered: the event, the
// remembered session, the bonus and the next screen all sit in the callback. Without a ban system
// the callback runs at once with true.
void kx_Signwell::OnAuthenticated(const CustomAuthCredentials& credentials, std::shared_ptr<LoginUserInfo> account,
                                  int coinBonus) {
    SetPlayAsGuestButtonActive(false);
    SetLogText("Sign In success!");
    // The callback may run after the scene is gone, so it holds a Ref and tests it instead of
    // using this directly.
    engine::Ref<kx_Signwell> self(this);
    auto clean = [self, credentials, account, coinBonus](bool ok) {
        if (!self) return;
        kx_Signwell& login = *self.get();
        if (!ok) {
            // A banned account goes no further: the account client lets it go again.
            if (kx_DataBase* db = kx_DataBase::Instance()) db->SignOut();
            login.LocalUserInfo.reset();
            login.isLogin = false;
            // When the ban screen is up it explains the refusal itself; the status line is used
            // only if no such screen is showing.
            const bool screen = login.Ban && login.Ban->BannedUI && login.Ban->BannedUI->activeSelf();
            if (!screen) login.SetLogText(kWrongBanReply);
            login.HideLoading();
            login.stopReason_ = screen ? "banned" : kWrongBanReply;
            return;
        }
        login.isLogin = true;
        login.OnLogin.Raise();
        const kx_SignwellDataBase* settings = login.SignwellSettings();
        // With the remember box off, an older remembered value is deleted, so the next start does
        // not sign in an account the player chose not to keep.
        if (settings && settings->rememberMeBehave == RememberMeBehave::RememberSession && login.SignIn) {
            if (login.SignIn->RememberMe()) login.RememberSession(credentials);
            else kx_SignwellDataBase::DeleteRememberCredentials();
        }
        if (settings && settings->afterLoginBehave == kx_SignwellDataBase::AfterLoginBehave::LoadNextScene) {
            // A bonus of 0 is still saved on this path, and a negative one skips the save. The
            // save is started before Continue, which leaves the scene.
            if (coinBonus >= 0)
                if (kx_DataBase* db = kx_DataBase::Instance()) db->SaveNewCoins(coinBonus, 0);
            login.Continue();
        } else {
            // A registration's bonus is the account's whatever screen follows: it is never dropped.
            if (coinBonus > 0)
                if (kx_DataBase* db = kx_DataBase::Instance()) db->SaveNewCoins(coinBonus, 0);
            login.ChangePanel(3);
        }
        (void)account;
    };
    if (Ban) Ban->CheckAccount(*account, clean);
    else clean(true);
}

// Writes "type:name:secret", the form CheckSessionCredentials reads back. The type is stored as
// the enum's number, so renumbering AuthenticationType would make stored sessions name another
// provider. It must run while loginUserData still holds this sign-in's reply, because the token is
// taken from there.
void kx_Signwell::RememberSession(const CustomAuthCredentials& credentials) {
    const int type = static_cast<int>(credentials.authenticationType);
    if (credentials.authenticationType != AuthenticationType::Signwell) {
        kx_SignwellDataBase::SetRememberCredentials(std::to_string(type) + ":" + credentials.UserName + ":" +
                                                    credentials.GetUniquePassword());
        return;
    }
    auto token = loginUserData.find(kRememberKey);
    if (token == loginUserData.end() || token->second.empty()) {
        // Without the server's sign-in token nothing is kept: the password never is.
        engine::Debug::LogWarning("The server gave no sign-in token; the session is not remembered.");
        kx_SignwellDataBase::DeleteRememberCredentials();
        return;
    }
    kx_SignwellDataBase::SetRememberCredentials("0:" + credentials.UserName + ":" + token->second);
}

// Counts down only for the backend's own accounts. Starting from 5 attempts, the first failure
// leaves 4 and shows the plain message, the second leaves 3 and shows the count, and the fifth
// leaves 0 and blocks signing in for the configured seconds, or 300 without settings.
void kx_Signwell::OnWrongCredentials(const CustomAuthCredentials& credentials) {
    if (credentials.authenticationType != AuthenticationType::Signwell) return;
    const kx_SignwellDataBase* settings = SignwellSettings();
    const int maxAttempts = settings ? settings->maxLoginAttempts : 5;
    remaingAttempts -= 1;
    if (remaingAttempts < 1) {
        const int wait = settings ? settings->waitTimeAfterFailAttempts : 300;
        // The end of the block is stored as a UTC time, so changing the device's time zone does
        // not shift it.
        kx_DataBaseUtils::SetLoginBlockedUntil(engine::DateTime::UtcNow().AddSeconds(wait));
        SetPlayAsGuestButtonActive(false);
        ChangePanel(9);
        // Refilled now, so the player has the full number of attempts once the block has run out.
        remaingAttempts = maxAttempts;
        stopReason_ = "locked out";
        return;
    }
    if (remaingAttempts >= 4) SetLogText("username/email or password is incorrect!");
    else SetLogText("username/email or password is incorrect! attempts left: " + std::to_string(remaingAttempts));
}

// Returns true when a remembered sign-in was handed on, not when it succeeded; the outcome arrives
// later through the sign-in routine and FinishStartSignIn. False leaves the caller to show the
// sign-in screens. A value that cannot be read is deleted, so it does not fail again at the next
// start.
bool kx_Signwell::CheckSessionCredentials() {
    const kx_SignwellDataBase* settings = SignwellSettings();
    if (!settings || settings->rememberMeBehave != RememberMeBehave::RememberSession) return false;
    if (SignIn) SignIn->ReadRemembered();
    const std::string value = kx_SignwellDataBase::RememberCredentials();
    if (value.empty()) return false;
    if (value.find(':') == std::string::npos) {
        kx_SignwellDataBase::DeleteRememberCredentials();
        return false;
    }
    std::vector<std::string> parts;
    const std::size_t first = value.find(':');
    parts.push_back(value.substr(0, first));
    const std::size_t second = value.find(':', first + 1);
    parts.push_back(value.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
    // The third part takes the rest of the value, so a secret may contain ":" itself:
    // "0:anna:ab:cd" gives "0", "anna" and "ab:cd".
    if (second != std::string::npos) parts.push_back(value.substr(second + 1));
    int type = 0;
    // The size test comes first, so a value such as "3:anna" is refused before its type is parsed.
    // The range test is needed because the number is cast to AuthenticationType below.
    if (parts.size() < 3 || !engine::TryParseInt(parts[0], type) || type < 0 ||
        type > static_cast<int>(AuthenticationType::Twitter)) {
        engine::Debug::LogError("The remembered session cannot be read; it is deleted.");
        kx_SignwellDataBase::DeleteRememberCredentials();
        return false;
    }
    // Relies on AuthenticationType::Signwell being 0, as does the "0:" that RememberSession
    // writes.
    if (type != 0) {
        CustomAuthCredentials credentials;
        credentials.UserName = parts[1];
        // RememberSession stored the result of GetUniquePassword; its characters are reversed here
        // to give UniqueID again.
        credentials.UniqueID = kx_DataBaseUtils::ReverseChars(parts[2]);
        credentials.authenticationType = static_cast<AuthenticationType>(type);
        startSignIn_ = true;
        Authenticate(credentials, 0);
        return true;
    }
    if (!SignIn) return false;
    SignIn->SetCredentials(parts[1], parts[2]);
    // Both marks must be set before SignIn is asked to sign in, since Login reads and clears
    // rememberedSignIn_ on entry. If SignIn refuses, they are withdrawn, or the player's next
    // typed sign-in would be treated as the remembered one.
    rememberedSignIn_ = true;
    startSignIn_ = true;
    if (!SignIn->SignIn()) {
        rememberedSignIn_ = false;
        startSignIn_ = false;
        return false;
    }
    return true;
}

}  // namespace Vantor
