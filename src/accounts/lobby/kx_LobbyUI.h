#pragma once
// The lobby's screen manager: its named windows and pop-ups, the room password and player-name prompts,
// the full-screen black fader, the message window, the shared yes / no question, the connection dialog,
// the quick-match overlay, the region choice, the header (name, version, wallet line) and the buttons that
// forward to the lobby controller.

#include <functional>
#include <string>
#include <vector>

#include "accounts/lobby/kx_CanvasGroupFader.h"
#include "platform/core/Engine.h"
#include "platform/net/Room.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace Vantor {

namespace Runtime::UI {
class kx_ConfirmationWindow;
}

class kx_LobbyUI : public engine::Behaviour {
public:
    struct WindowUI {
        std::string Name;
        engine::Ref<engine::GameObject> UIRoot;
        engine::Ref<engine::ui::Button> MenuButton;
        bool isPersistent = false;
        bool hidePersistents = false;
        bool playFadeInOut = false;
        bool showTopMenu = true;
    };
    struct PopUpWindows {
        std::string Name;
        engine::Ref<engine::GameObject> Window;
    };

    // The lobby screen of the loaded scenes (searched once and cached), or null.
    static kx_LobbyUI* Instance();

    std::string MainWindowName = "room list";
    std::vector<WindowUI> windows;
    std::vector<PopUpWindows> popUpWindows;
    // The lobby canvas faded in on window changes that ask for it.
    engine::Ref<engine::ui::CanvasGroup> FadeAlpha;
    engine::Ref<engine::GameObject> NetworkStaticticsUI;
    // The room password window and the quick-match overlay.
    engine::Ref<engine::GameObject> EnterPasswordUI;
    engine::Ref<engine::GameObject> SeekingMatchUI;
    engine::Ref<engine::GameObject> overAllEmptyLoading;
    engine::Ref<engine::ui::Text> PlayerNameText, PasswordLogText, WalletInfo, gameVersionText;
    engine::Ref<engine::ui::InputField> PlayerNameField;
    engine::Ref<engine::ui::InputField> RoomPasswordField;
    // The three copies of the region choice and their labels.
    std::vector<engine::Ref<engine::ui::Dropdown>> ServersDropdowns;
    std::vector<engine::Ref<engine::ui::Text>> ServerDropNames;
    // The full-screen black layer.
    engine::Ref<kx_CanvasGroupFader> blackScreenFader;
    // The dialog ShowConfirmationWindow asks through; the scene's dialog when not set.
    engine::Ref<Runtime::UI::kx_ConfirmationWindow> confirmationWindow;
    // The connection dialog (session conflict, lost connection, refused authentication).
    engine::Ref<Runtime::UI::kx_ConfirmationWindow> connectionPopupMessage;
    // The lobby's message window and its text.
    engine::Ref<engine::GameObject> messageWindow;
    engine::Ref<engine::ui::Text> messageText;
    // The shown window's name ("" until the first change).
    std::string currentWindow;
    // Add-on buttons by index (an empty entry is a slot left unset); 10 opens the operator window,
    // 13 sits beside matchmaking's second play button (the first child of its parent).
    std::vector<engine::Ref<engine::GameObject>> AddonsButtons;
    static constexpr int kOperatorsAddon = 10;
    static constexpr int kMatchmakingAddon = 13;
    // Sets add-on entry `index`, growing the array as needed.
    void SetAddonButton(int index, engine::GameObject* button);

    void Start() override;
    void Update() override;

    // Set-up -----------------------------------------------------------------------------------
    // When the controller is created: every window hidden, the black screen opaque.
    void InitialSetup();
    // The controller's initial load: the stored settings, then the region choice.
    void Setup();
    void ResetSettings() { Setup(); }
    // What happened in the last match: a kick, a ping or idle removal, too many suicides, told once each.
    void LoadSettings();
    // Applies the stored settings profile, the target frame rate of "Frame Rate" and the music volume of
    // "Music Volume" (when the lobby starts).
    void ApplyRuntimeSettings();

    // Windows ------------------------------------------------------------------------------------
    // Shows the named window (persistent ones stay unless it hides them); nothing for the shown one or
    // an unknown name. Each change is sent to analytics.
    void ChangeWindow(const std::string& name);
    void SetEnableWindow(const std::string& name, bool on);
    void Home();
    // Every window hidden (the password window and the message too); no window is current.
    void HideAll();
    void ShowPopUpWindow(const std::string& name);
    // Shows or hides an add-on button; indices outside the list and empty entries are ignored.
    void SetActiveAddonObject(int index, bool active);
    void ShowSeekingMatch(bool shown);
    // The analytics event of a window change ("" for windows without one).
    static std::string WindowEvent(const std::string& window);
    // The analytics event of a lobby button key ("" for unknown keys).
    static std::string ButtonEvent(const std::string& key);
    void RegisterEvent(const std::string& key);
    void TrackEvent(const std::string& name);
    void OpenLink(const std::string& url);

    // Regions ---------------------------------------------------------------------------------------
    void SetRegionDropdown();
    // Asks first; yes switches the controller to the region of that index.
    void ChangeServerCloud(int id);

    // Prompts ------------------------------------------------------------------------------------------
    void EnterName(const std::string& text);
    void EnterPassword(const std::string& text);
    void CheckRoomPassword(const engine::net::RoomInfo& room);
    void OnEnterPassworld(const std::string& text);
    void Quit();

    // Shared by other screens --------------------------------------------------------------------------
    // Asks a yes or no question; onAccept runs on yes, onCancel (may be empty) on no. Without a lobby
    // screen or dialog the question is logged and nothing runs.
    static void ShowConfirmationWindow(const std::string& text, std::function<void()> onAccept,
                                       std::function<void()> onCancel = {});
    // Tells the player something in the message window (and the log).
    static void ShowMessage(const std::string& text);
    static void ShowOverAllMessage(const std::string& text) { ShowMessage(text); }
    static void ShowEmptyLoading(bool show);
    // The password prompt's feedback line ("Wrong room password").
    static void ShowPasswordFeedback(const std::string& text);
    // The message window's OK button.
    void CloseMessage();

    // Lobby buttons, forwarded to the controller.
    void AutoMatch();
    void CreateRoom();
    void SignOut();
    void LoadLocalLevel(const std::string& scene);

private:
    Runtime::UI::kx_ConfirmationWindow* Dialog();
    WindowUI* FindWindow(const std::string& name);
    engine::Routine FadeWindowIn();
};

// A button's way to the window manager.
class ChangeWindow : public engine::Behaviour {
public:
    void Change(const std::string& name);
};

// Shown at start only when it is the only child of its parent (an empty panel's note).
class kx_EmptyPanelText : public engine::Behaviour {
public:
    void Start() override;
};

}  // namespace Vantor
