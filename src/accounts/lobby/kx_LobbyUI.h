#pragma once
// The lobby's screen manager: its windows, the room password window, the
// full-screen black fader, the message window and the shared yes / no
// question.

#include <functional>
#include <string>
#include <vector>

#include "accounts/lobby/kx_CanvasGroupFader.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace Vantor {

namespace Runtime::UI {
class kx_ConfirmationWindow;
}

class kx_LobbyUI : public engine::Behaviour {
public:
    // The lobby screen of the loaded scenes (searched once and cached), or null.
    static kx_LobbyUI* Instance();

    // Every lobby window that HideAll hides.
    std::vector<engine::Ref<engine::GameObject>> windows;
    // The room password window.
    engine::Ref<engine::GameObject> EnterPasswordUI;
    // The full-screen black layer.
    engine::Ref<kx_CanvasGroupFader> blackScreenFader;
    // The dialog ShowConfirmationWindow asks through; the scene's dialog when not set.
    engine::Ref<Runtime::UI::kx_ConfirmationWindow> confirmationWindow;
    // The lobby's message window and its text.
    engine::Ref<engine::GameObject> messageWindow;
    engine::Ref<engine::ui::Text> messageText;

    // Hides every lobby window (the password window too).
    void HideAll();
    // Asks a yes or no question; onAccept runs on yes, onCancel (may be empty) on no. Without a lobby
    // screen or dialog the question is logged and nothing runs.
    static void ShowConfirmationWindow(const std::string& text, std::function<void()> onAccept,
                                       std::function<void()> onCancel = {});

    // Tells the player something in the message window (and the log).
    static void ShowMessage(const std::string& text);
    // The message window's OK button.
    void CloseMessage();
    // What happened in the last match: a kick, a ping or idle removal, too many suicides, told once each.
    void LoadSettings();
    // Applies the stored settings profile, the target frame rate of "Frame Rate" and the music volume of
    // "Music Volume" (when the lobby starts).
    void ApplyRuntimeSettings();

    void Start() override;

private:
    Runtime::UI::kx_ConfirmationWindow* Dialog();
};

}  // namespace Vantor
