#include "accounts/lobby/kx_UserProfile.h"

#include "accounts/auth/kx_Signwell.h"
#include "accounts/backend/kx_DataBase.h"
#include "accounts/backend/kx_DataBaseUtils.h"
#include "accounts/backend/kx_SignwellDataBase.h"
#include "accounts/lobby/kx_Lobby.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/ui/kx_RankingWindowBase.h"
#include "platform/app/Clipboard.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/text/Regex.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace Vantor {

namespace {

thread_local engine::Ref<kx_UserProfile> t_instance;

void SetLabel(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (engine::ui::Text* live = label.get()) live->SetText(text);
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* live = object.get()) live->SetActive(shown);
}

void ShowButton(const engine::Ref<engine::ui::Button>& button, bool shown) {
    if (engine::ui::Button* live = button.get()) live->gameObject()->SetActive(shown);
}

std::string Typed(const engine::Ref<engine::ui::InputField>& input) {
    engine::ui::InputField* live = input.get();
    return live ? live->text() : std::string();
}

}  // namespace

void kx_UserProfile::MenuWindow::SetActive(bool active) {
    Show(Window, active);
    if (OpenButton) OpenButton->SetInteractable(!active);
    onOpen.Raise();
}

kx_UserProfile* kx_UserProfile::Instance() {
    if (!t_instance) t_instance = engine::FindObjectOfType<kx_UserProfile>(true);
    return t_instance.get();
}

void kx_UserProfile::Awake() { t_instance = this; }

void kx_UserProfile::Start() {
    // The scene has set the window's parts by now.
    for (MenuWindow& window : windows) Show(window.Window, false);
    if (kx_DataBase::IsUserLogged()) OnLogin();
    else Show(accountUI, false);
    const kx_SignwellDataBase* settings = SignwellSettings();
    ShowButton(ChangeNameButton, settings && settings->PlayerCanChangeNick);
    SetupButtons();
}

void kx_UserProfile::OnEnable() {
    engine::Ref<kx_UserProfile> self(this);
    updateListener_ = kx_DataBase::OnUpdateData().Add(this, [self](const LoginUserInfo&) {
        if (self) self->OnLogin();
    });
    SetupButtons();
}

void kx_UserProfile::OnDisable() {
    kx_DataBase::OnUpdateData().Remove(updateListener_);
    updateListener_ = 0;
}

void kx_UserProfile::OnLogin() {
    kx_DataBase* db = DataBase();
    if (!db || !db->LocalUser) return;
    const LoginUserInfo& user = *db->LocalUser;
    const std::string nick = kx_Extensions::EscapeRichText(user.NickName);
    SetLabel(ProfileNameText, nick);
    SetLabel(NameText, nick);
    Show(accountUI, true);
    SetLabel(ScoreText, std::to_string(user.Score));
    SetLabel(KillsText, std::to_string(user.Kills));
    SetLabel(DeathsText, std::to_string(user.Deaths));

    const bool noEmail = user.Email.empty() || user.Email == "none";
    if (!noEmail && user.Auth == "signwell" && user.Verify != "done") {
        Show(Email, true);
        SetLabel(EmailText, kNotVerified);
    } else if (noEmail) {
        Show(Email, false);
    } else {
        Show(Email, true);
        SetLabel(EmailText, kVerified);
    }

    if (user.HaveAClan()) {
        if (ClanText && ClanText->transform()->parent()) ClanText->transform()->parent()->gameObject()->SetActive(true);
        SetLabel(ClanText, kx_Extensions::EscapeRichText(user.Clan->ClanName));
    } else if (ClanText && ClanText->transform()->parent()) {
        ClanText->transform()->parent()->gameObject()->SetActive(false);
    }
    SetLabel(PlayTimeText, kx_DataBaseUtils::TimeFormat(static_cast<float>(user.PlayTime)));
    gameObject()->SetActive(true);
    SetupButtons();
}

void kx_UserProfile::SetupButtons() {
    // Only the backend's own accounts have a password to change.
    kx_DataBase* db = DataBase();
    const bool ownAccount = kx_DataBase::IsUserLogged() && db && db->LocalUser &&
                            db->LocalUser->authenticationType == AuthenticationType::Signwell &&
                            (db->LocalUser->Auth.empty() || db->LocalUser->Auth == "signwell");
    ShowButton(ChangePassButton, ownAccount);
}

void kx_UserProfile::OnSettings() {
    isSettingOpen = !isSettingOpen;
    Show(SettingsWindow, isSettingOpen);
}

void kx_UserProfile::OnProfile() {
    isOpen = !isOpen;
    Show(ProfileWindow, isOpen);
    if (isOpen) {
        OnLogin();
        return;
    }
    isSettingOpen = false;
    Show(SettingsWindow, false);
    Show(ChangeNameWindow, false);
}

bool kx_UserProfile::PasswordMatches(const std::string& typed) {
    kx_DataBase* db = kx_DataBase::Instance();
    return db && !db->CacheAccessToken.empty() && kx_DataBase::AccessTokenOf(typed) == db->CacheAccessToken;
}

std::string kx_UserProfile::NickRefusal(const std::string& nick) {
    if (nick.empty()) return kEmptyNick;
    const std::size_t length = engine::Utf8Length(nick);
    if (length <= 2) return kShortNick;
    if (!engine::Regex::IsMatch(nick, "^[a-zA-Z0-9_ ]+$")) return kNickCharacters;
    const kx_SignwellDataBase* settings = kx_SignwellDataBase::Instance();
    if (settings && settings->FilterName(nick)) return kNickWords;
    if (settings && static_cast<int>(length) > settings->maxNickNameLenght)
        return engine::Format(kLongNick, settings->maxNickNameLenght);
    return {};
}

void kx_UserProfile::ChangeName() {
    kx_DataBase* db = DataBase();
    if (!db) return;
    if (!db->LocalUser || !kx_DataBase::IsUserLogged()) return SetLog("Sign in to change the nickname.");
    if (!PasswordMatches(Typed(CurrentPassNick))) {
        engine::Debug::Log(kPasswordMismatch);
        return SetLog(kPasswordMismatch);
    }
    const std::string nick = Typed(NewNickInput);
    if (const std::string refusal = NickRefusal(nick); !refusal.empty()) return SetLog(refusal);
    if (requesting_) return;
    const std::string loginName = db->LocalUser->LoginName;
    SignwellForm form = CreateForm(false, true);
    kx_DataBaseUtils::AddSecureField(form, "id", loginName);
    kx_DataBaseUtils::AddSecureField(form, "data", nick);
    kx_DataBaseUtils::AddSecureField(form, "type", 4);
    kx_DataBaseUtils::AddSecureField(form, "hash", kx_DataBaseUtils::CreateSecretHash(loginName));
    requesting_ = true;
    engine::Ref<kx_UserProfile> self(this);
    WebRequest().POST(GetURL(kx_SignwellDataBase::URLType::Account), std::move(form),
                      [self, nick](const SignwellResult& result) {
                          if (kx_UserProfile* profile = self.get()) profile->OnNameReply(nick, result);
                      });
}

void kx_UserProfile::OnNameReply(const std::string& nick, const SignwellResult& result) {
    requesting_ = false;
    if (result.isError()) {
        engine::Debug::LogError(result.ErrorText());
        SetLog("Error: " + result.ErrorText());
        return;
    }
    if (result.RawTextReadable().find("success") == std::string::npos) {
        engine::Debug::Log(result.RawTextReadable());
        return Refused(result);
    }
    kx_DataBase* db = DataBase();
    if (db && db->LocalUser) db->LocalUser->NickName = nick;
    const std::string shown = kx_Extensions::EscapeRichText(nick);
    SetLabel(NameText, shown);
    SetLabel(ProfileNameText, shown);
    // The lobby's players and its own name line see the new nickname at once (not while a session
    // check still waits to give the first one).
    if (!kx_RoomNetwork::NickName().empty()) kx_RoomNetwork::SetNickName(nick);
    engine::Debug::Log(kNickChanged);
    Show(SuccessWindow, true);
}

void kx_UserProfile::ChangePass() {
    kx_DataBase* db = DataBase();
    if (!db) return;
    if (!db->LocalUser || !kx_DataBase::IsUserLogged()) return SetLog("Sign in to change the password.");
    auto refuse = [this](const std::string& text) {
        engine::Debug::Log(text);
        SetLog(text);
    };
    const std::string current = Typed(CurrentPassInput);
    const std::string password = Typed(NewPassInput);
    if (!PasswordMatches(current)) return refuse(kPasswordMismatch);
    if (password != Typed(RePassInput)) return refuse(kNewPasswordMismatch);
    const kx_SignwellDataBase* settings = SignwellSettings();
    const int least = settings ? settings->MinPasswordLenght : 5;
    if (static_cast<int>(engine::Utf8Length(password)) < least) return refuse(engine::Format(kShortPassword, least));
    if (requesting_) return;
    SignwellForm form = CreateForm(FormHashParm::ID, true);
    kx_DataBaseUtils::AddSecureField(form, "id", db->LocalUser->ID);
    kx_DataBaseUtils::AddSecureField(form, "type", 1);
    kx_DataBaseUtils::AddSecureField(form, "password", current);
    kx_DataBaseUtils::AddSecureField(form, "data", password);
    requesting_ = true;
    // Only the new password's verifier waits for the reply; the password itself is dropped here.
    const std::string verifier = kx_DataBase::AccessTokenOf(password);
    engine::Ref<kx_UserProfile> self(this);
    WebRequest().POST(GetURL(kx_SignwellDataBase::URLType::Account), std::move(form),
                      [self, verifier](const SignwellResult& result) {
                          if (kx_UserProfile* profile = self.get()) profile->OnPasswordReply(verifier, result);
                      });
}

void kx_UserProfile::OnPasswordReply(const std::string& verifier, const SignwellResult& result) {
    requesting_ = false;
    if (result.isError()) {
        engine::Debug::LogError("Error: " + result.ErrorText());
        SetLog(result.ErrorText());
        return;
    }
    if (result.RawTextReadable().find("success") == std::string::npos) return Refused(result);
    engine::Debug::Log(kPasswordChanged);
    if (kx_DataBase* db = DataBase()) db->CacheAccessToken = verifier;
    // The backend revoked the remembered sessions with the old password: a remembered value would
    // only fail at the next start.
    kx_SignwellDataBase::DeleteRememberCredentials();
    Show(SuccessWindow, true);
}

void kx_UserProfile::Refused(const SignwellResult& result) { SetLog(kx_Signwell::ErrorMessage(result.Text())); }

void kx_UserProfile::DoCopy() {
    kx_DataBase* db = DataBase();
    if (!db || !db->LocalUser) return;
    engine::Clipboard::SetText(db->LocalUser->Email);
}

void kx_UserProfile::OpenRanking() {
    if (kx_RankingWindowBase* ranking = engine::FindObjectOfType<kx_RankingWindowBase>(true)) ranking->Open();
}

void kx_UserProfile::SignOut() {
    if (kx_DataBase* db = DataBase()) db->SignOut();
    if (kx_Lobby* lobby = kx_Lobby::Instance()) lobby->SignOut();
    if (kx_RoomNetwork::Instance()) kx_RoomNetwork::SetNickName("");
    kx_DataBaseUtils::LoadLevel(0);
}

void kx_UserProfile::OpenWindow(const std::string& name) {
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (windows[i].Name != name) continue;
        OpenWindow(static_cast<int>(i));
        return;
    }
    engine::Debug::LogWarning("Window " + name + " doesn't exist.");
}

void kx_UserProfile::OpenWindow(int index) {
    if (index == CurrentWindow || index < 0 || index >= static_cast<int>(windows.size())) return;
    CurrentWindow = index;
    for (MenuWindow& window : windows) window.SetActive(false);
    windows[static_cast<std::size_t>(index)].SetActive(true);
}

void kx_UserProfile::OnBackSettingButton() {
    if (CurrentWindow >= 0 && CurrentWindow < static_cast<int>(windows.size()))
        windows[static_cast<std::size_t>(CurrentWindow)].Back();
}

void kx_UserProfile::SetLog(const std::string& text) {
    SetLabel(LogText, text);
    // The line keeps a message 5 s after the last one was set.
    const int generation = ++logGeneration_;
    engine::Ref<kx_UserProfile> self(this);
    kx_Extensions::InvokeAfter(this, kLogSeconds, [self, generation] {
        if (self && self->logGeneration_ == generation) self->CleanLog();
    });
}

void kx_UserProfile::CleanLog() { SetLabel(LogText, ""); }

}  // namespace Vantor
