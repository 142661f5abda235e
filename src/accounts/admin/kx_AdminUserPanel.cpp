/*
 * Loads one player record and runs the staff operations on it. A search reply is parsed into
 * m_currentUser, which ShowUserInfo turns into labels and visible controls. The operations check
 * the local rules, ask for confirmation and go through Send, which marks the panel busy and posts
 * to the admin address. OnSearchReply or OnReply then clears the busy state, updates the record
 * and redraws it. Since one flag covers all requests, only one is under way at a time.
 */
#include "accounts/admin/kx_AdminUserPanel.h"

#include "accounts/admin/kx_AdminRoleListUI.h"
#include "accounts/admin/kx_AdminWindowManager.h"
#include "accounts/backend/kx_DataBase.h"
#include "accounts/backend/kx_DataBaseUtils.h"
#include "foundation/config/VantorCoin.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/net/kx_Extensions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/text/Format.h"
#include "platform/text/Split.h"
#include "platform/text/TextCase.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace Vantor {

namespace {
// Cached result of the scene search, looked up again whenever the reference is empty.
thread_local engine::Ref<kx_AdminUserPanel> t_panel;

void SetLabel(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
// Fields of the search reply: "success", login name, kills, deaths, score, IP, role, play time,
// nickname, account id.
constexpr std::size_t kSearchParts = 10;
}  // namespace

kx_AdminUserPanel* kx_AdminUserPanel::Instance() {
    if (!t_panel) t_panel = engine::FindObjectOfType<kx_AdminUserPanel>(true);
    return t_panel.get();
}

// Only the role's own key is lowered, so the key argument must be lower case: "Admin" would never
// match. A role that can't be resolved matches nothing.
bool kx_AdminUserPanel::IsRole(const LoginUserInfo& user, const char* key) {
    const SignwellAccountRole* role = user.Role.Role();
    return role && engine::ToLower(role->RoleKey) == key;
}

bool kx_AdminUserPanel::SignedInAsAdmin() {
    std::shared_ptr<LoginUserInfo> me = kx_DataBase::IsUserLogged() ? kx_DataBase::LocalUserInstance() : nullptr;
    return me && IsRole(*me, "admin");
}

// The ban and operator controls stay hidden until ShowUserInfo decides, for a particular player,
// which of them apply.
void kx_AdminUserPanel::Start() {
    for (const auto& object : BanUI) Show(object, false);
    for (const auto& object : opButtons) Show(object, false);
    if (roleList) roleList->Init();
    kx_AdminWindowManager::SetLoading(false);
}

void kx_AdminUserPanel::OnEnable() { Show(infoPanel, HasUserFetched()); }

// Flag and loading indicator change together here. Setting isRequesting_ alone would leave the
// indicator out of step.
void kx_AdminUserPanel::SetBusy(bool busy) {
    isRequesting_ = busy;
    kx_AdminWindowManager::SetLoading(busy);
}

void kx_AdminUserPanel::LoadLevel(const std::string& sceneName) { kx_DataBaseUtils::LoadLevel(sceneName); }

std::shared_ptr<LoginUserInfo> kx_AdminUserPanel::ParseSearchReply(const std::string& text) {
    const std::vector<std::string> parts = engine::Split(text, '|');
    if (parts[0].find("success") == std::string::npos) return nullptr;
    // Parts 0 to 9 are read without further checks below, so a shorter reply has to stop here.
    // Coins (part 10) and the register date (part 11) are optional: a reply of 11 parts has coins
    // but no date.
    if (parts.size() < kSearchParts) {
        engine::Debug::LogWarning(engine::Format("The player search reply has {0} parts of at least {1}; the loaded player is kept.",
                                                 parts.size(), kSearchParts));
        return nullptr;
    }
    auto user = std::make_shared<LoginUserInfo>();
    user->LoginName = parts[1];
    user->Kills = kx_DataBaseUtils::ToInt(parts[2]);
    user->Deaths = kx_DataBaseUtils::ToInt(parts[3]);
    user->Score = kx_DataBaseUtils::ToInt(parts[4]);
    user->IP = parts[5];
    // The reply has a single IP field, which fills both members.
    user->SavedIP = parts[5];
    user->Role = SignwellAccountRoleRef(kx_DataBaseUtils::ToInt(parts[6]));
    user->PlayTime = kx_DataBaseUtils::ToInt(parts[7]);
    user->NickName = parts[8];
    user->ID = kx_DataBaseUtils::ToInt(parts[9]);
    if (parts.size() > 10) user->Coins = LoginUserInfo::ParseCoins(parts[10]);
    if (parts.size() > 11) user->rawData["date"] = parts[11];
    return user;
}

// Passing a user only displays it. m_currentUser is unchanged, and the operations still act on
// that one.
void kx_AdminUserPanel::ShowUserInfo(const LoginUserInfo* user) {
    if (!user) user = m_currentUser.get();
    if (!user) return;
    // Nickname, IP and date come from the backend and are placed in labels with markup, so their
    // text is escaped first.
    const auto rich = [](const std::string& text) { return kx_Extensions::EscapeRichText(text); };
    SetLabel(UserNameText, engine::Format("<b>Name:</b> {0}", rich(user->NickName)));
    SetLabel(KillsText, engine::Format("<b>Kills:</b> {0}", user->Kills));
    SetLabel(DeathsText, engine::Format("<b>Deaths:</b> {0}", user->Deaths));
    SetLabel(ScoreText, engine::Format("<b>Score:</b> {0}", user->Score));
    SetLabel(IPText, engine::Format("<b>IP:</b> {0}", rich(user->IP)));
    SetLabel(StatusText, engine::Format("<b>Role:</b> {0}", user->Role.ToString()));
    SetLabel(PlayTimeText,
             engine::Format("<b>Play Time:</b> {0}", kx_DataBaseUtils::TimeFormat(static_cast<float>(user->PlayTime))));
    std::string coins = "<b>Coins:</b> ";
    for (std::size_t i = 0; i < user->Coins.size(); ++i) {
        // A position in Coins is the coin ID. One with no coin definition is still listed, under
        // "NULL", so its balance stays visible.
        const VantorCoin* coin = kx_Vantor::Coins::GetCoinData(static_cast<int>(i));
        coins += engine::Format("- [{0}: <b>{1}</b>] ", coin ? coin->CoinName : std::string("NULL"), user->Coins[i]);
    }
    SetLabel(coinsText, coins);
    const auto date = user->rawData.find("date");
    SetLabel(dateText, "<b>Register Date:</b> " + (date == user->rawData.end() ? std::string() : rich(date->second)));

    const bool banned = IsRole(*user, "banned");
    for (const auto& object : BanUI) Show(object, true);
    // Both controls were just shown; now the one that doesn't apply is hidden. A banned player
    // loses entry 0 (ban) and keeps entry 1 (restore). With fewer than two entries nothing is
    // hidden.
    if (BanUI.size() > 1) Show(BanUI[banned ? 0 : 1], false);
    // A banned player has to be restored before the role list and operator buttons appear, even
    // for an admin.
    const bool admin = SignedInAsAdmin() && !banned;
    if (roleList) {
        roleList->SetActive(admin);
        if (admin) roleList->SetInteractable(user->Role);
    }
    for (const auto& object : opButtons) Show(object, admin);
    Show(infoPanel, true);
}

// Callers test isRequesting_ first; Send itself doesn't. The subject is the text the hash is made
// from: the login name, or the account ID for a reset. newRole isn't sent from here, only handed
// on to OnReply, and stays -1 for operations other than a role change.
void kx_AdminUserPanel::Send(Operation operation, const std::string& subject,
                             std::vector<std::pair<std::string, std::string>> fields, int newRole) {
    SignwellForm form = kx_DataBaseUtils::CreateWWWForm(false, true);
    for (const auto& [name, value] : fields) kx_DataBaseUtils::AddSecureField(form, name, value);
    kx_DataBaseUtils::AddSecureField(form, "type", static_cast<int>(operation));
    kx_DataBaseUtils::AddSecureField(form, "hash", kx_DataBaseUtils::CreateSecretHash(subject));
    // Set before the post, so that the reply's SetBusy(false) is the last word however soon it
    // arrives.
    SetBusy(true);
    engine::Ref<kx_AdminUserPanel> self(this);
    WebRequest().POST(GetURL(kx_SignwellDataBase::URLType::Admin), std::move(form),
                      [self, operation, newRole](const SignwellResult& result) {
                          kx_AdminUserPanel* panel = self.get();
                          // The panel may be destroyed while the request is out; the reply is then
                          // dropped.
                          if (!panel) return;
                          if (operation == Operation::Search) panel->OnSearchReply(result);
                          else panel->OnReply(operation, newRole, result);
                      });
}

void kx_AdminUserPanel::Search() {
    const std::string name = SearchInput ? SearchInput->text() : std::string();
    if (name.empty() || isRequesting_) return;
    Send(Operation::Search, name, {{"name", name}});
}

void kx_AdminUserPanel::OnSearchReply(const SignwellResult& result) {
    // Every reply ends the request, a transport error too.
    SetBusy(false);
    if (result.isError()) {
        result.PrintError();
        kx_AdminWindowManager::Log("Error: " + result.ErrorText() + (result.Text().empty() ? "" : ": " + result.Text()));
        return;
    }
    const std::string text = result.RawTextReadable();
    std::shared_ptr<LoginUserInfo> user = ParseSearchReply(text);
    if (!user) {
        // ParseSearchReply returns null in two cases. A reply without "success" holds the
        // backend's message and is shown here; one that is merely too short was already logged
        // there. Either way the loaded player stays.
        if (engine::Split(text, '|')[0].find("success") == std::string::npos) kx_AdminWindowManager::Log(text);
        return;
    }
    m_currentUser = std::move(user);
    ShowUserInfo();
    kx_AdminWindowManager::Log("information obtained.");
}

// First of two dialogs: this one collects the reason, then Ban checks it and asks for the final
// confirmation.
void kx_AdminUserPanel::IntentBan() {
    engine::Ref<kx_AdminUserPanel> self(this);
    kx_AdminWindowManager::ShowConfirmationInputWindow("BAN REASON", [self](const std::string& reason) {
        if (self) self->Ban(reason);
    });
}

void kx_AdminUserPanel::Ban(const std::string& reason) {
    if (!HasUserFetched()) return kx_AdminWindowManager::Log("Don't have any user to ban");
    // Admins are refused for everybody, while moderators can be banned by an admin only. These
    // checks come before the one on the reason, so a forbidden ban is reported as such even when
    // the reason is blank.
    if (IsRole(*m_currentUser, "admin")) return kx_AdminWindowManager::Log("Admins can't be banned.");
    if (IsRole(*m_currentUser, "moderator") && !SignedInAsAdmin())
        return kx_AdminWindowManager::Log("You have to be logged as Admin to ban a Moderator.");
    // A reason made only of spaces, tabs or line breaks counts as empty.
    if (reason.find_first_not_of(" \t\r\n") == std::string::npos)
        return kx_AdminWindowManager::Log("Write an reason to ban this user.");
    if (isRequesting_) return;
    std::shared_ptr<LoginUserInfo> me = kx_DataBase::LocalUserInstance();
    if (!kx_DataBase::IsUserLogged() || !me) return kx_AdminWindowManager::Log("Sign in with a staff account first.");
    engine::Ref<kx_AdminUserPanel> self(this);
    // Holding the record itself keeps the request on the player named in the question, even if
    // m_currentUser is replaced before the answer.
    const std::shared_ptr<LoginUserInfo> user = m_currentUser;
    const std::string author = me->NickName;
    kx_AdminWindowManager::ShowConfirmationWindow("Ban " + user->NickName + "?", [self, user, reason, author] {
        // Tested again because another request may have started while the dialog was open.
        if (!self || self->isRequesting_) return;
        self->Send(Operation::Ban, user->LoginName,
                   {{"name", user->LoginName}, {"userId", std::to_string(user->ID)}, {"data", reason}, {"ip", user->IP},
                    {"author", author}});
    });
}

void kx_AdminUserPanel::UnBan() {
    if (!HasUserFetched() || !IsRole(*m_currentUser, "banned") || isRequesting_) return;
    engine::Ref<kx_AdminUserPanel> self(this);
    const std::shared_ptr<LoginUserInfo> user = m_currentUser;
    kx_AdminWindowManager::ShowConfirmationWindow("Restore " + user->NickName + " account?", [self, user] {
        if (!self || self->isRequesting_) return;
        self->Send(Operation::Restore, user->LoginName, {{"name", user->LoginName}});
    });
}

// newstatus is a position in the settings' role list, as passed by the role buttons. Granting
// admin or moderator needs an admin; for other roles nothing about the signed-in account is
// checked here.
void kx_AdminUserPanel::ChangeStatus(int newstatus) {
    if (!HasUserFetched()) return;
    const SignwellAccountRole* role = kx_SignwellDataBase::GetRole(newstatus);
    const std::string key = role ? engine::ToLower(role->RoleKey) : std::string();
    if ((key == "admin" || key == "moderator") && !SignedInAsAdmin())
        return kx_AdminWindowManager::Log("Only Admins can rise other Admins or Moderators.");
    if (isRequesting_) return;
    engine::Ref<kx_AdminUserPanel> self(this);
    const std::shared_ptr<LoginUserInfo> user = m_currentUser;
    kx_AdminWindowManager::ShowConfirmationWindow("Change account role?", [self, user, newstatus] {
        if (!self || self->isRequesting_) return;
        // The number goes out as "data" and also travels with the callback, so OnReply can apply
        // the role without reading it from the answer.
        self->Send(Operation::Role, user->LoginName, {{"name", user->LoginName}, {"data", std::to_string(newstatus)}},
                   newstatus);
    });
}

void kx_AdminUserPanel::ResetStatsOfCurrentUser() {
    if (!HasUserFetched()) {
        engine::Debug::LogWarning("There's not user selected.");
        return;
    }
    engine::Ref<kx_AdminUserPanel> self(this);
    // Unlike the other operations, a reset identifies the player by account ID, so the "name"
    // field and the hash both use the ID. Player 42 is sent as name=42.
    const std::string id = std::to_string(m_currentUser->ID);
    kx_AdminWindowManager::ShowConfirmationWindow("Reset user statistics?", [self, id] {
        if (!self || self->isRequesting_) return;
        self->Send(Operation::Reset, id, {{"name", id}});
    });
}

// Applies a confirmed operation to the loaded record, so the window is right without a new search.
// A case that isn't confirmed breaks out of the switch, leaves the record alone and shows the
// backend's raw text.
void kx_AdminUserPanel::OnReply(Operation operation, int newRole, const SignwellResult& result) {
    SetBusy(false);
    if (result.isError()) {
        result.PrintError();
        kx_AdminWindowManager::Log("Error: " + result.ErrorText() + (result.Text().empty() ? "" : ": " + result.Text()));
        return;
    }
    const bool success = result.resultState == SignwellResult::Status::Success;
    if (!m_currentUser) return;
    LoginUserInfo& user = *m_currentUser;
    switch (operation) {
        case Operation::Ban:
            if (!success) break;
            user.Role = SignwellAccountRole::GetRoleRef("banned");
            kx_AdminWindowManager::Log("Player banned");
            ShowUserInfo();
            return;
        case Operation::Restore:
            if (!success) break;
            user.Role = SignwellAccountRole::GetRoleRef("default");
            kx_AdminWindowManager::Log("Player account restored");
            ShowUserInfo();
            return;
        case Operation::Role:
            if (!success) break;
            user.Role = SignwellAccountRoleRef(newRole);
            ShowUserInfo();
            kx_AdminWindowManager::Log("Player role changed.");
            return;
        case Operation::Reset:
            // A reset is recognised by "done" in the reply text, not by the result state the other
            // operations rely on.
            if (result.RawTextReadable().find("done") == std::string::npos) break;
            user.Kills = user.Deaths = user.Score = user.PlayTime = 0;
            ShowUserInfo();
            kx_AdminWindowManager::Log("Player stats updated.");
            return;
        default:
            break;
    }
    result.Print(true);
    kx_AdminWindowManager::Log(result.RawTextReadable());
}

}  // namespace Vantor
