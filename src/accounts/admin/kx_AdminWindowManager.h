#pragma once
// The admin panel's window switcher: named windows (the player window first), the admin log,
// the loading overlay and the two confirmation dialogs the staff tools share.

#include <functional>
#include <string>
#include <vector>

#include "foundation/events/kx_Event.h"
#include "foundation/events/kx_EventHandler.h"
#include "platform/core/Engine.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace Vantor::Runtime::UI {
class kx_ConfirmationWindow;
}

namespace Vantor {

class kx_ConfirmationWindowWithInput;

class kx_AdminWindowManager : public engine::Behaviour {
public:
    struct MenuWindow {
        std::string Name;
        engine::Ref<engine::GameObject> Window;
        engine::Ref<engine::ui::Button> OpenButton;
        bool Active = true;  // the window is offered
        kx_EventHandler::UEvent onOpen{"onOpen"};

        // Shows or hides the window; its open button can be pressed only while it is hidden.
        void SetVisible(bool visible);
    };

    std::string firstWindow = "profile";
    std::vector<MenuWindow> windows;
    int CurrentWindow = -1;
    engine::Ref<engine::ui::Text> logText;
    engine::Ref<engine::GameObject> LoadingUI;
    engine::Ref<Runtime::UI::kx_ConfirmationWindow> confirmationWindow;
    engine::Ref<kx_ConfirmationWindowWithInput> confirmationWindowWithInput;

    // The scene's manager, found on first use; null outside the admin panel.
    static kx_AdminWindowManager* Instance();
    // Raised with every line of the admin log.
    static kx_Event<const std::string&>& onLog();

    static void SetLoading(bool loading);
    // To the console and the admin log.
    static void Log(const std::string& text);
    void SetLog(const std::string& text);
    static void ShowConfirmationWindow(const std::string& text, std::function<void()> onConfirm);
    static void ShowConfirmationInputWindow(const std::string& text, std::function<void(const std::string&)> onConfirm);

    void OpenWindow(const std::string& name);
    void OpenWindow(int index);

    void Start() override;
};

}  // namespace Vantor
