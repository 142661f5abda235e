#pragma once
// A tabbed window: one open button per tab, one tab shown at a time, the window's title from the shown
// tab's button.

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include <functional>

namespace Vantor {

class kx_BarracksWindow : public engine::Behaviour {
public:
    struct MenuWindow {
        std::string Name;
        engine::Ref<engine::GameObject> Window;
        engine::Ref<engine::ui::Button> OpenButton;
        bool Active = true;
        // Raised with the tab's new state each time it is set.
        std::vector<std::function<void(bool)>> onOpen;
    };

    std::string firstWindow = "profile";
    std::vector<MenuWindow> windows;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::ui::Text> windowTitleText;
    int CurrentWindow = -1;

    void Awake() override;
    // An unknown name logs a warning and changes nothing.
    void OpenWindow(const std::string& name);
    // Nothing for the shown tab or an index out of range.
    void OpenWindow(int index);

private:
    void SetTab(MenuWindow& tab, bool active);
};

}  // namespace Vantor
