#pragma once
// The lobby's profile window: the signed-in account's nickname, score, kills, deaths, play time,
// clan and e-mail state, with the nickname and password changes (checked here, decided by the
// backend's Account script for the session's own account), the e-mail copy, the ranking window
// and sign-out. It refills itself whenever the account client reports a changed record.

#include <string>
#include <vector>

#include "accounts/backend/kx_SignwellBase.h"
#include "foundation/events/kx_Event.h"
#include "foundation/events/kx_EventHandler.h"
#include "platform/core/Engine.h"

namespace engine::ui {
class Button;
class InputField;
class Text;
}  // namespace engine::ui

namespace Vantor {

class SignwellResult;

class kx_UserProfile : public kx_SignwellBase {
public:
    struct MenuWindow {
        std::string Name;
        engine::Ref<engine::GameObject> Window;
        engine::Ref<engine::ui::Button> OpenButton;
        kx_EventHandler::UEvent onOpen{"onOpen"};
        kx_EventHandler::UEvent onBack{"onBack"};

        // Shows or hides the window; its open button can be pressed only while it is hidden.
        // onOpen is raised either way.
        void SetActive(bool active);
        void Back() { onBack.Raise(); }
    };

    // Texts of the window.
    static constexpr const char* kNotVerified = "EMAIL <color=yellow>( not verified )</color>";
    static constexpr const char* kVerified = "EMAIL <color=green>( verified )</color>";
    static constexpr const char* kPasswordMismatch = "Password doesn't match!";
    static constexpr const char* kEmptyNick = "Empty nick name";
    static constexpr const char* kShortNick = "Nick name should have 3 or more characters";
    static constexpr const char* kNickCharacters = "Nick Name contain not allowed characters.";
    static constexpr const char* kNickWords = "Nick Name contain not allowed words";
    static constexpr const char* kLongNick = "Nick name should have {0} or fewer characters";
    static constexpr const char* kNewPasswordMismatch = "New password doesn't match!";
    static constexpr const char* kShortPassword = "Password should have {0} or more character";
    static constexpr const char* kNickChanged = "Changed nick name!";
    static constexpr const char* kPasswordChanged = "Change password!";
    static constexpr float kLogSeconds = 5.0f;

    std::string firstWindow = "list";
    std::vector<MenuWindow> windows;
    int CurrentWindow = -1;
    engine::Ref<engine::GameObject> accountUI;
    engine::Ref<engine::ui::Text> NameText, ProfileNameText, ScoreText, KillsText, DeathsText, PlayTimeText, EmailText,
        ClanText, LogText;
    engine::Ref<engine::GameObject> ProfileWindow, SettingsWindow, ChangeNameWindow, SuccessWindow;
    engine::Ref<engine::ui::Button> ChangeNameButton, ChangePassButton;
    engine::Ref<engine::GameObject> Email;
    engine::Ref<engine::ui::InputField> CurrentPassNick, NewNickInput, CurrentPassInput, NewPassInput, RePassInput;
    bool isSettingOpen = false;
    bool isOpen = false;

    // The scene's profile window, found on first use; null when the scene has none.
    static kx_UserProfile* Instance();

    void OnLogin();
    void OnProfile();
    void OnSettings();
    void ChangeName();
    void ChangePass();
    void DoCopy();
    void OpenRanking();
    void SignOut();
    void OpenWindow(const std::string& name);
    void OpenWindow(int index);
    void OnBackSettingButton();
    void SetLog(const std::string& text);
    void CleanLog();

    // A change request is on its way.
    bool isRequesting() const { return requesting_; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The typed current password's verifier matches the one kept from the sign-in.
    static bool PasswordMatches(const std::string& typed);
    // Why the client refuses a new nickname, or "".
    static std::string NickRefusal(const std::string& nick);
    void SetupButtons();
    void OnNameReply(const std::string& nick, const SignwellResult& result);
    void OnPasswordReply(const std::string& verifier, const SignwellResult& result);
    // A reply that is no success: the error code's message on the status line.
    void Refused(const SignwellResult& result);

    kx_ListenerId updateListener_ = 0;
    bool requesting_ = false;
    int logGeneration_ = 0;
};

}  // namespace Vantor
