#pragma once
// The window switcher of the sign-in screens: one window shown at a time, opened by index or by
// name behind the panel's "change" animation; the last opening asked for wins.

#include <string>
#include <vector>

#include "foundation/events/kx_EventHandler.h"
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace Vantor {

class kx_SignwellUI : public engine::Behaviour {
public:
    struct MenuWindow {
        std::string Name;
        engine::Ref<engine::GameObject> Window;
        kx_EventHandler::UEvent onOpen{"onOpen"};
    };

    // The panel animator's asset and its states.
    static constexpr const char* kPanelAnimator = "SignwellPanel";
    static constexpr const char* kChangeState = "change";

    std::vector<MenuWindow> windows;
    engine::Ref<engine::GameObject> authUI;
    engine::Ref<engine::Animator> PanelAnim;
    std::vector<engine::Ref<engine::GameObject>> addonObjects;
    engine::Ref<engine::GameObject> language;
    int CurrentWindow = -1;

    // The scene's switcher, found on first use.
    static kx_SignwellUI* Instance();

    // Shows the language selector exactly for "signin", then opens the window of that name; an
    // unknown name is a warning and nothing else.
    void OpenWindow(const std::string& name);
    // Opens that window after the panel's "change" animation; nothing when it is the current one,
    // a warning for an index outside the list.
    void OpenWindow(int index);
    // The window object of that name; null (with the warning) for an unknown name.
    engine::GameObject* GetWindowObject(const std::string& name) const;
    // The index of the window of that name, or -1.
    int IndexOf(const std::string& name) const;
    void SetActiveAuthUI(bool active);
    // The index an opening is on its way to, or -1.
    int PendingWindow() const { return pending_; }

    void OnDestroy() override;

private:
    engine::Routine OpenRoutine(int index);
    void Show(int index);
    float ChangeLength() const;
    static void WarnUnknown(const std::string& name);

    int pending_ = -1;
};

}  // namespace Vantor
