#pragma once
// The settings screen: a set of windows (pages) switched by their tab
// buttons, a localized title, and the apply and revert buttons of every
// selector and slider below it. A scene component found on first use.

#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Vantor::Runtime::Settings {

class kx_RuntimeSettings : public engine::Behaviour {
public:
    struct WindowUI {
        engine::Ref<engine::GameObject> Window;
        engine::Ref<engine::ui::Button> button;
    };

    int defaultWindow = 0;
    std::vector<WindowUI> windows;
    bool autoSaveSettings = false;       // store each change at once
    bool applySettingsOnChange = false;  // apply the profile after each selector change
    engine::Ref<engine::ui::Text> titleText;
    int currentWindow = -1;

    // The settings screen of the loaded scenes (searched once and cached), or null.
    static kx_RuntimeSettings* Instance();

    void Awake() override;

    // Shows one window, makes its tab unclickable and titles the screen with its localized name.
    void ChangeWindow(int index);
    // Stores and applies the profile, applies the controls page, and resumes the match.
    void ApplySettings();
    // Every selector, slider and the controls page below the screen reload what is stored.
    void RevertAll();
};

}  // namespace Vantor::Runtime::Settings
