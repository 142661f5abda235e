/*
 * Drives the sign-in scene from its first frame until another scene is loaded. Start launches one
 * coroutine sequence: fade in, optional connection check, the server's start reply, maintenance
 * and version checks, the optional key exchange and ban check, then OnFinishInitialConnection
 * opens the form or resumes a session. A failing step shows its screen through StopAt and ends the
 * sequence; InitProccess runs it again from the beginning. The remaining methods serve the buttons
 * and forms: scene changes, sign-out, status texts and the region selector.
 */
#include "accounts/auth/kx_Signwell.h"
#include "foundation/config/RegionNames.h"

#include "accounts/auth/kx_BanSystem.h"
#include "accounts/auth/kx_SignIn.h"
#include "accounts/auth/kx_SignwellLoadingWindow.h"
#include "accounts/auth/kx_SignwellUI.h"
#include "accounts/backend/kx_DataBase.h"
#include "accounts/backend/kx_SignwellSecurity.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "foundation/services/zt_AssetDownloaderData.h"
#include "platform/app/Application.h"
#include "platform/app/Display.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkService.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/text/NumberParse.h"
#include "platform/text/Split.h"
#include "platform/web/WebService.h"
#include "player/input/kx_Input.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_Signwell> t_signwell;
constexpr const char* kRegionKey = "preferredregion";
constexpr float kLogSeconds = 3.0f;

using engine::Split;

// The region codes of the selector's entries (entry 4 is "za").
const char* const kRegionEntries[] = {"asia", "eu", "us", "sa", "za"};

}  // namespace

// Created on first use, so a listener can register before a controller exists. Each thread has its
// own event: raising it on one thread does not reach listeners added on another.
kx_Event<AuthenticationType>& kx_Signwell::onRequestAuth() {
    thread_local kx_Event<AuthenticationType> event("onRequestAuth");
    return event;
}

// Searches the scene only while the cached reference is empty, which lets callers ask before Awake
// has run or after the previous controller was destroyed.
kx_Signwell* kx_Signwell::Instance() {
    if (!t_signwell) t_signwell = engine::FindObjectOfType<kx_Signwell>(true);
    return t_signwell.get();
}

std::string kx_Signwell::CurrentIp() {
    kx_Signwell* signwell = Instance();
    return signwell ? signwell->currentIP : std::string();
}

void kx_Signwell::Awake() { t_signwell = this; }

void kx_Signwell::OnDestroy() {
    // Cleared only when it still points here: a newly loaded scene's controller may already have
    // registered itself in Awake.
    if (t_signwell.get() == this) t_signwell.reset();
}

void kx_Signwell::Start() {
    // The account client lives for the whole run: made here when the run has none yet.
    if (!kx_DataBase::Instance()) {
        engine::GameObject* made = engine::Templates::Has(accountClientTemplate)
                                       ? engine::Templates::Instantiate(accountClientTemplate)
                                       : nullptr;
        // Covers both a template that could not be made and one that lacks the component, so a
        // client exists either way.
        if (!made || !made->GetComponent<kx_DataBase>())
            engine::GameObject::Create("Database")->AddComponent<kx_DataBase>();
    }
    engine::Screen::SetSleepTimeout(-1);
    if (!Ban) Ban = engine::FindObjectOfType<Signwell::kx_BanSystem>(true);
    if (!SignIn) SignIn = gameObject()->GetComponentInChildren<kx_SignIn>(true);
    // Guest play stays hidden until OnFinishInitialConnection has passed the server's checks.
    if (GuestButton) GuestButton->SetActive(false);
    if (kx_SignwellUI* ui = kx_SignwellUI::Instance()) ui->SetActiveAuthUI(false);

    const kx_SignwellDataBase* settings = SignwellSettings();
    remaingAttempts = settings ? settings->maxLoginAttempts : 5;
    if (LoadingUI) LoadingUI->SetActive(false);
    StartCoroutine(DoStartSequence(), "DoStartSequence");
    SetRegionDropdown();
    kx_Input::Initialize();
    kx_Input::CheckGamePadRequired();
}

// Stops the running coroutines first, so that two start sequences never work on the same state,
// then clears the result of the last attempt and hides its screens.
void kx_Signwell::InitProccess() {
    StopAllCoroutines();
    stopReason_.clear();
    connectionOk_ = true;
    for (engine::GameObject* screen : {noConnectionUI.get(), MaintainanceUI.get(), OutdatedUI.get()})
        if (screen) screen->SetActive(false);
    StartCoroutine(DoStartSequence(), "DoStartSequence");
}

engine::Routine kx_Signwell::DoStartSequence() {
    if (FadeAlpha) {
        FadeAlpha->alpha = 1;
        // Alpha falls by the frame time, so the fade takes about one second. The reference is
        // tested again after each wait because the object can be destroyed in between.
        while (FadeAlpha && FadeAlpha->alpha > 0) {
            co_await engine::NextFrame();
            if (FadeAlpha) FadeAlpha->alpha -= engine::Time::deltaTime();
        }
        if (FadeAlpha) FadeAlpha->alpha = 0;
    }
    const kx_SignwellDataBase* settings = SignwellSettings();
    if (!settings) {
        ShowNoConnection("The account settings could not be loaded.");
        co_return;
    }
    if (settings->checkInternetConnection) {
        co_await CheckConnection(true);
        // CheckConnection returns no value; it reports failure through this flag, which
        // ShowNoConnection clears.
        if (!connectionOk_) co_return;
    }
    co_await InitRequest();
}

engine::Routine kx_Signwell::CheckConnection(bool showLoading) {
    connectionOk_ = true;
    kx_SignwellLoadingWindow* loading = kx_SignwellLoadingWindow::Instance();
    if (showLoading && loading) loading->SetText(kCheckingConnection, true);
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        // Nothing else can reach the server either: the sequence stops here.
        engine::Debug::LogWarning("No Internet: the device has no network.");
        ShowNoConnection("This device has no network connection.");
        co_return;
    }
    const kx_SignwellDataBase* settings = SignwellSettings();
    // The dedicated check address wins, then the backend's own base address; without settings the
    // address stays empty.
    const std::string url = settings && !settings->ConnectionCheckUrl.empty() ? settings->ConnectionCheckUrl
                            : settings                                     ? settings->PhpHostPath
                                                                           : std::string();
    auto request = engine::WebRequest::Get(url);
    request->SetTimeout(kRequestTimeout);
    engine::WebService::Send(request);
    engine::WaitUntil finished([request] { return request->IsDone(); });
    co_await finished;
    // A failure with a status below 400 means no HTTP error reply came back, so the transport's
    // error is logged. A 503 is left to the next test, which can show the status to the player.
    if (engine::IsFailure(request->result()) && request->responseCode() < 400) {
        engine::Debug::LogWarning("No Internet: " + request->error());
        ShowNoConnection("Could not reach the server.");
        StopAllCoroutines();
        co_return;
    }
    // Only 200 passes; another success code such as 204 is refused too.
    if (request->responseCode() != 200) {
        engine::Debug::LogWarning("No Internet: " + std::to_string(request->responseCode()));
        ShowNoConnection("The server did not answer (status " + std::to_string(request->responseCode()) + ").");
        StopAllCoroutines();
        co_return;
    }
}

engine::Routine kx_Signwell::InitRequest() {
    kx_SignwellLoadingWindow* loading = kx_SignwellLoadingWindow::Instance();
    if (loading) loading->SetText(kRetrievingData, true);
    co_await engine::WaitForSeconds(0.5f);
    // Loaded before the version check below asks kx_GameData for the game's version.
    if (!kx_GameData::isDataCached()) co_await kx_GameData::AsyncLoadData();

    auto request = engine::WebRequest::Get(GetURL(kx_SignwellDataBase::URLType::Init));
    request->SetTimeout(kRequestTimeout);
    engine::WebService::Send(request);
    engine::WaitUntil finished([request] { return request->IsDone(); });
    co_await finished;
    if (engine::IsFailure(request->result()) || request->responseCode() >= 400) {
        engine::Debug::LogError("HTTP Error: " + request->error() + " Echo: " + request->text());
        ShowNoConnection("The server could not be reached.");
        co_return;
    }
    const kx_SignwellDataBase* settings = SignwellSettings();
    const std::string body = request->text();
    if (settings && settings->FullLogs) engine::Debug::Log("Initial Server Response: " + body);

    const std::vector<std::string> fields = Split(body, '|');
    // The reply needs at least four parts separated by "|"; further parts are ignored. Checking
    // the count here makes the fixed indexes 0 to 3 below valid.
    if (fields.size() < 4) {
        engine::Debug::LogError("The server's start reply is not 'ip|version|rule|maintenance': " + body);
        ShowNoConnection("The server sent an unreadable reply.");
        co_return;
    }
    InitReply = body;
    currentIP = fields[0];
    if (kx_DataBase* db = kx_DataBase::Instance()) db->SessionIP = fields[0];

    // Tested before the version, so during maintenance an outdated client sees the maintenance
    // screen and is not told to update. Only the exact text "true" counts.
    if (fields[3] == "true") {
        HideLoading();
        engine::Debug::LogWarning("Maintenance Break");
        StopAt(MaintainanceUI.get(), "maintenance");
        co_return;
    }
    if (settings && settings->CheckGameVersion) {
        const std::string version = kx_GameData::GameVersion();
        bool refused = false;
        // The rule "false" demands the same version text, while "true" refuses only a lower
        // version. With 1.4.2 on the server, a client at 1.5.0 is refused under "false" and let in
        // under "true". Another rule text refuses nothing.
        if (fields[2] == "false") {
            refused = version != fields[1];
        } else if (fields[2] == "true") {
            bool readable = true;
            refused = CompareVersions(version, fields[1], &readable);
            if (!readable) {
                engine::Debug::LogError("The game version '" + version + "' or the server version '" + fields[1] +
                                        "' is not made of whole numbers.");
                ShowNoConnection("The server's version could not be read.");
                co_return;
            }
        }
        if (refused) {
            HideLoading();
            engine::Debug::LogWarningFormat("Outdated version: {0} - {1}", version, fields[1]);
            if (outdatedText)
                outdatedText->SetText("Outdated version: " + kx_Extensions::EscapeRichText(version) + " - " +
                                      kx_Extensions::EscapeRichText(fields[1]));
            StopAt(OutdatedUI.get(), "outdated version " + version + " - " + fields[1]);
            co_return;
        }
    }
    if (settings && settings->PeerToPeerEncryption) {
        if (loading) loading->SetText(kSecuringConnection);
        co_await RequestKey();
        // An empty key stands for both a timeout and a key request that delivered nothing.
        if (serverKey_.empty()) {
            // Never on without the key: the secure fields would go in clear.
            engine::Debug::LogError("No usable server key arrived; the sign-in does not go on unencrypted.");
            ShowNoConnection("A secure connection to the server could not be made.");
            co_return;
        }
    }
    engine::Ref<kx_Signwell> self(this);
    if (settings && settings->DetectBan && Ban) {
        // VerifyIP calls back only for a client that may go on, so for a banned one the sequence
        // ends here with the form unopened. The callback can come after the scene is gone, hence
        // the test of `self`.
        Ban->VerifyIP([self] {
            if (self) self->OnFinishInitialConnection();
        });
    } else {
        OnFinishInitialConnection();
    }
}

engine::Routine kx_Signwell::RequestKey() {
    // Both are reset because InitProccess can run the sequence again, and an old key must not end
    // the new wait.
    keyArrived_ = false;
    serverKey_.clear();
    kx_SignwellSecurity* security = kx_SignwellSecurity::Instance();
    if (!security) security = gameObject()->AddComponent<kx_SignwellSecurity>();
    engine::Ref<kx_Signwell> self(this);
    security->RequestRSAPublicKey([self](const std::string& key) {
        if (!self) return;
        self->serverKey_ = key;
        self->keyArrived_ = true;
    });
    // Unscaled time keeps the limit running even when the game's time scale is zero.
    const float until = engine::Time::unscaledTime() + kRequestTimeout;
    co_await engine::WaitUntil([this, until] { return keyArrived_ || engine::Time::unscaledTime() >= until; });
    if (!keyArrived_) engine::Debug::LogError("The server's key did not arrive within 10 s.");
}

void kx_Signwell::OnFinishInitialConnection() {
    kx_SignwellUI* ui = kx_SignwellUI::Instance();
    if (ui) {
        ui->SetActiveAuthUI(true);
        // Opens the sign-in form only when no window is open or about to open, so a window
        // requested earlier is not replaced.
        if (ui->CurrentWindow < 0 && ui->PendingWindow() < 0) ui->OpenWindow("signin");
    }
    // With a stored session the loading window stays up and the method ends here: the guest button
    // is not shown and onReady is not raised.
    if (CheckSessionCredentials()) {
        if (kx_SignwellLoadingWindow* loading = kx_SignwellLoadingWindow::Instance())
            loading->SetText(kPreviousSession, true);
        return;
    }
    HideLoading();
    // A locked-out player gets window 9 instead of the form's ready state; the guest button stays
    // hidden as well.
    if (kx_DataBaseUtils::IsLoginBlocked()) {
        ChangePanel(9);
        return;
    }
    SetPlayAsGuestButtonActive(true);
    onReady.Raise();
}

void kx_Signwell::HideLoading() {
    if (kx_SignwellLoadingWindow* loading = kx_SignwellLoadingWindow::Instance()) loading->SetActive(false);
}

void kx_Signwell::StopAt(engine::GameObject* screen, const std::string& reason) {
    stopReason_ = reason;
    if (screen) screen->SetActive(true);
}

// The common end of the failed network steps. It resets the request state and the loading windows,
// so the screen is not covered and a retry starts fresh. Message and address are escaped because
// the label reads rich text markup.
void kx_Signwell::ShowNoConnection(const std::string& message) {
    connectionOk_ = false;
    isRequesting = false;
    HideLoading();
    if (LoadingUI) LoadingUI->SetActive(false);
    const kx_SignwellDataBase* settings = SignwellSettings();
    const std::string address = settings ? settings->PhpHostPath : std::string();
    if (noConnectionText)
        noConnectionText->SetText(kx_Extensions::EscapeRichText(message) + "\n" + kx_Extensions::EscapeRichText(address));
    engine::Debug::LogWarning("No connection: " + message + " (" + address + ")");
    StopAt(noConnectionUI.get(), "no connection: " + message + " " + address);
}

// Tells whether version `a` is lower than `b`, comparing part by part as numbers. "1.9" is lower
// than "1.10" because 9 < 10, although plain text order would say the opposite. Missing parts
// count as 0, so "1.2" and "1.2.0" are equal and the result is false.
bool kx_Signwell::CompareVersions(const std::string& a, const std::string& b, bool* readable) {
    const std::vector<std::string> left = Split(a, '.');
    const std::vector<std::string> right = Split(b, '.');
    const std::size_t parts = std::max(left.size(), right.size());
    if (readable) *readable = true;
    auto part = [](const std::vector<std::string>& list, std::size_t i, bool& ok) {
        if (i >= list.size()) return 0;
        int value = 0;
        if (!engine::TryParseInt(list[i], value)) ok = false;
        return value;
    };
    bool ok = true;
    std::optional<bool> lower;
    for (std::size_t i = 0; i < parts; ++i) {
        const int x = part(left, i, ok);
        const int y = part(right, i, ok);
        // The first differing part decides, but the loop goes on so that a later part that is not
        // a number still makes the versions unreadable: "1.x" against "2.0" gives no verdict.
        if (!lower && x != y) lower = x < y;
    }
    if (!ok) {
        if (readable) *readable = false;
        return false;
    }
    return lower.value_or(false);
}

// The configured scene is used only when the asset downloader is enabled; otherwise, or with
// either settings object missing, the main menu follows.
std::string kx_Signwell::NextScene() {
    const kx_SignwellDataBase* settings = kx_SignwellDataBase::Instance();
    const auto downloader = zt_AssetDownloaderData::Instance();
    if (settings && downloader && downloader->isEnable) return settings->OnLoginLoadLevel;
    return "MainMenu";
}

void kx_Signwell::PlayAsGuest() {
    // Set before the scene change, so the next scene already finds the guest mark on the account
    // client.
    if (kx_DataBase* db = kx_DataBase::Instance()) db->isGuest = true;
    Continue();
}

void kx_Signwell::Continue() { StartCoroutine(LoadSceneSecuence(NextScene())); }

void kx_Signwell::LoadAdminPanel() {
    // Staff tools open only for a signed-in account with moderation rights.
    std::shared_ptr<LoginUserInfo> user = kx_DataBase::IsUserLogged() ? kx_DataBase::LocalUserInstance() : nullptr;
    if (!user || !user->HaveModerationRights()) {
        engine::Debug::LogWarning("The admin panel needs a signed-in staff account.");
        kx_DataBaseUtils::LoadLevel(0);
        return;
    }
    StartCoroutine(LoadSceneSecuence("AdminPanel"));
}

// The name is taken by value because the coroutine outlives the call, and Continue passes a
// temporary that a reference would leave dangling.
engine::Routine kx_Signwell::LoadSceneSecuence(std::string scene) {
    while (FadeAlpha && FadeAlpha->alpha < 1) {
        co_await engine::EndOfFrame();
        // Twice the frame time makes this fade last about half a second. Without a fade object the
        // loop is skipped and the scene loads at once.
        if (FadeAlpha) FadeAlpha->alpha += engine::Time::deltaTime() * 2;
    }
    engine::Debug::Log("Loading scene " + scene);
    if (!engine::SceneManager::LoadScene(scene)) engine::Debug::LogError("The scene '" + scene + "' couldn't be loaded");
}

// Signs out the account client, then forgets the remembered credentials and the typed fields, so
// the form does not offer the old account again. OnLogOut comes last: its listeners find the local
// state already cleared and window 0 requested.
void kx_Signwell::SignOut() {
    if (kx_DataBase* db = kx_DataBase::Instance()) db->SignOut();
    kx_SignwellDataBase::DeleteRememberCredentials();
    if (SignIn) SignIn->ResetFields();
    isLogin = false;
    LocalUserInfo.reset();
    ChangePanel(0);
    OnLogOut.Raise();
}

void kx_Signwell::OpenOfflineMode() {
    auto& network = engine::Engine::Current().GetService<engine::net::NetworkService>();
    // Leaves the network session before the offline scene loads, so that scene does not start with
    // a live connection.
    if (network.IsConnected()) network.Disconnect();
    LoadScene("OfflineMode");
}

void kx_Signwell::LoadScene(const std::string& scene) { kx_UtilityHelper::LoadLevel(scene); }

void kx_Signwell::OpenPlayStoreLink() {
    // Without a configured page, the store address is built from the application's identifier:
    // "com.example.game" becomes the value of the id parameter.
    const std::string url =
        PlayStoreUrl.empty() ? "https://play.google.com/store/apps/details?id=" + engine::Application::identifier() : PlayStoreUrl;
    engine::Application::OpenURL(url);
}

void kx_Signwell::OpenDiscordSupport() {
    if (DiscordInviteUrl.empty()) {
        engine::Debug::LogWarning("No Discord invite page is set.");
        return;
    }
    engine::Application::OpenURL(DiscordInviteUrl);
}

void kx_Signwell::QuitGame() { engine::Application::Quit(); }

void kx_Signwell::ChangePanel(int windowIndex) {
    if (kx_SignwellUI* ui = kx_SignwellUI::Instance()) ui->OpenWindow(windowIndex);
}

void kx_Signwell::SetLogText(const std::string& text) {
    if (LogText) LogText->SetText(text);
    const kx_SignwellDataBase* settings = SignwellSettings();
    if (settings && settings->FullLogs && !text.empty()) engine::Debug::Log(text);
    // Restarts the clearing timer for each text. With a text at second 0 and another at second 2,
    // the first timer would wipe the second text at 3; stopping it lets the text stay until 5.
    if (statusRoutine_) StopCoroutine(statusRoutine_);
    statusRoutine_ = StartCoroutine(ClearLogAfter(kLogSeconds));
}

engine::Routine kx_Signwell::ClearLogAfter(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    if (LogText) LogText->SetText("");
}

// Turns the backend's numeric error reply into a text for the player. A reply that is not a
// number, or a number without a case such as 10, is included in the message as it came.
std::string kx_Signwell::ErrorMessage(const std::string& reply) {
    int code = 0;
    if (!engine::TryParseInt(reply, code)) return "Unknown error: " + reply;
    switch (code) {
        case 1: return "User with this name does not exist";
        case 2: return "Password is incorrect!";
        case 3: return "User with this name already exists";
        case 4: return "Invalid email address please type a valid email.";
        case 5: return "The email is already taken, please try new.";
        case 6: return "Email can't be send.";
        case 7: return "Your account is not active yet, verify your email to active.";
        case 8: return "User not found, have you sign out?";
        case 9: return "User or email is not found, or they are not of the same account.";
        case 11: return "This nickname is already taken.";
        case 12: return "Invalid Referral Code";
        case 13: return "Wrong Reset Key.";
        case 14: return "The new password is too short.";
        default: return "Error code not define: " + reply;
    }
}

void kx_Signwell::ErrorType(const std::string& reply) {
    // Escaped because the message can contain the raw server reply, whose markup the label would
    // otherwise interpret.
    SetLogText(kx_Extensions::EscapeRichText(ErrorMessage(reply)));
    int code = 0;
    // Code 7 is the unverified e-mail, so the player is taken to window 2, where the mail can be
    // requested again.
    if (engine::TryParseInt(reply, code) && code == 7) ChangePanel(2);
}

void kx_Signwell::SetPlayAsGuestButtonActive(bool active) {
    if (!GuestButton) return;
    const kx_SignwellDataBase* settings = SignwellSettings();
    // Hiding works in every case, but showing also needs the setting; with no settings loaded the
    // button stays hidden.
    GuestButton->SetActive(active && settings && settings->allowPlayAsGuest);
}

int kx_Signwell::RegionEntry(const std::string& regionName) {
    for (int i = 0; i < 5; ++i)
        if (regionName == kRegionEntries[i]) return i;
    return -1;
}

// The reverse of RegionEntry: 1 gives "eu". An entry outside 0 to 4 gives "none", which
// RegionEntry in turn maps to -1.
std::string kx_Signwell::RegionOfEntry(int entry) { return entry >= 0 && entry < 5 ? kRegionEntries[entry] : "none"; }

void kx_Signwell::SetRegionDropdown() {
    if (!ServersDropdown) return;
    const auto& network = engine::Engine::Current().GetService<engine::net::NetworkService>();
    // Without the name server the region choice has no use here, so the selector is hidden and no
    // listener is added.
    if (!network.useNameServer) {
        ServersDropdown->gameObject()->SetActive(false);
        return;
    }
    ServersDropdown->gameObject()->SetActive(true);
    std::string stored = engine::PlayerPrefs::GetString(PropertiesKeys::GetUniqueKey(kRegionKey));
    // With no stored choice the game data's default region is shown, but it is not written to the
    // preferences.
    if (stored.empty()) {
        const kx_GameData* data = kx_GameData::Instance();
        stored = RegionName(data ? data->DefaultServer : SeverRegionCode::usw);
    }
    const int entry = RegionEntry(stored);
    // Set without notifying, so that filling in the selector does not run ChangeServerCloud and
    // store the value as the player's choice. A region outside the list leaves the selector as it
    // is.
    if (entry >= 0) ServersDropdown->SetValueWithoutNotify(entry);
    // Removes the listener of an earlier call, so repeated setup does not handle one change twice.
    if (regionListener_ >= 0) ServersDropdown->onValueChanged.RemoveListener(regionListener_);
    engine::Ref<kx_Signwell> self(this);
    regionListener_ = ServersDropdown->onValueChanged.AddListener([self](int chosen) {
        if (self) self->ChangeServerCloud(chosen);
    });
}

void kx_Signwell::ChangeServerCloud(int entry) {
    const std::string region = RegionOfEntry(entry);
    engine::Debug::Log("Region: " + region);
    engine::PlayerPrefs::SetString(PropertiesKeys::GetUniqueKey(kRegionKey), region);
    // Brings the selector in line when the call did not come from it. No notification is raised,
    // as that would call this method again.
    if (ServersDropdown && ServersDropdown->value() != entry) ServersDropdown->SetValueWithoutNotify(entry);
}

}  // namespace Vantor
