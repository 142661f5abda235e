#pragma once
// The in-match menu: a header, body and footer around one open window out of
// a named list ("scoreboard", "team", "settings", ...).

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "match/hud/kx_PauseMenuBase.h"

namespace engine::ui {
class Button;
}

namespace Vantor {

class kx_PauseMenu : public kx_PauseMenuBase {
    KX_BEHAVIOUR(kx_PauseMenu)
public:
    struct MenuWindow {
        std::string Name;
        engine::Ref<engine::GameObject> Window;
        engine::Ref<engine::ui::Button> OpenButton;
        std::function<void()> onOpen;
    };

    std::string firstWindow = "scoreboard";
    std::vector<MenuWindow> windows;
    std::function<void()> onOpen, onClose;
    engine::Ref<engine::GameObject> content;
    std::array<engine::Ref<engine::GameObject>, 3> layoutRoots;  // header, body, footer

    void OpenMenu(const std::string& windowOpen) override;
    void OpenWindow(const std::string& windowName) override;
    void OpenWindow(int windowIndex) override;
    void CloseMenu() override;
    void CloseWindow(const std::string& windowName) override;
    void SetActiveLayouts(LayoutPart parts) override;
    bool IsWindowOpen(const std::string& windowName) const;

    void Start() override;

private:
    void ActivateWindow(MenuWindow& window, bool active);
};

}  // namespace Vantor
