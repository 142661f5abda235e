#pragma once
// The admin panel's player window: looks a player up by login name, shows the record, bans and
// restores the account, changes its role and resets its statistics. The panel checks what it
// can before sending; the backend authorises every operation by the signed-in staff account.

#include <memory>
#include <string>
#include <vector>

#include "accounts/backend/LoginUserInfo.h"
#include "accounts/backend/SignwellResult.h"
#include "accounts/backend/kx_SignwellBase.h"

namespace engine::ui {
class InputField;
class Text;
}  // namespace engine::ui

namespace Vantor::Runtime::UI {
class kx_ConfirmationWindow;
}

namespace Vantor {

class kx_AdminRoleListUI;

class kx_AdminUserPanel : public kx_SignwellBase {
public:
    // Admin script operations.
    enum class Operation : int { Ban = 1, Restore = 2, Role = 3, Search = 4, Reset = 5 };

    engine::Ref<engine::GameObject> infoPanel;
    engine::Ref<engine::ui::InputField> SearchInput;
    engine::Ref<engine::ui::Text> UserNameText, KillsText, ScoreText, DeathsText, PlayTimeText, IPText, StatusText,
        coinsText, dateText;
    engine::Ref<kx_AdminRoleListUI> roleList;
    std::vector<engine::Ref<engine::GameObject>> BanUI;  // 0 the ban control, 1 the restore control
    std::vector<engine::Ref<engine::GameObject>> opButtons;
    engine::Ref<Runtime::UI::kx_ConfirmationWindow> confirmationWindow;

    static kx_AdminUserPanel* Instance();

    std::shared_ptr<LoginUserInfo> CurrentUser() const { return m_currentUser; }
    bool HasUserFetched() const { return m_currentUser && !m_currentUser->LoginName.empty(); }
    bool isRequesting() const { return isRequesting_; }

    void Search();
    void ResetStatsOfCurrentUser();
    void IntentBan();
    void Ban(const std::string& reason);
    void UnBan();
    void ChangeStatus(int newstatus);
    // The given player, or the loaded one when null.
    void ShowUserInfo(const LoginUserInfo* user = nullptr);
    void SetBusy(bool busy);
    void LoadLevel(const std::string& sceneName);

    // The replies, as they arrive (public for the checks of their parsing).
    void OnSearchReply(const SignwellResult& result);
    void OnReply(Operation operation, int newRole, const SignwellResult& result);
    // A search reply's record: nothing (logged) when it is not a success or is too short.
    static std::shared_ptr<LoginUserInfo> ParseSearchReply(const std::string& text);
    // The signed-in account is an admin.
    static bool SignedInAsAdmin();
    static bool IsRole(const LoginUserInfo& user, const char* key);

    void Start() override;
    void OnEnable() override;

private:
    void Send(Operation operation, const std::string& subject, std::vector<std::pair<std::string, std::string>> fields,
              int newRole = -1);

    std::shared_ptr<LoginUserInfo> m_currentUser;
    bool isRequesting_ = false;
};

}  // namespace Vantor
