#pragma once
// The controls page of the settings: one row per binding of the active
// preset; a tapped slot waits for the next key, gamepad button, trigger or
// d-pad direction, asks before taking an input another action uses, and the
// edits are stored by Apply or dropped by Revert (or by leaving the page).

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/KeyCode.h"
#include "player/input/ButtonData.h"
#include "player/input/kx_InputBindingUI.h"

namespace Vantor::Runtime::UI {
class kx_ConfirmationWindow;
}

namespace Vantor::InputManager {

class kx_InputUI : public engine::Behaviour {
public:
    // The page hides itself on phones unless built with autoHideOnMobile false.
    explicit kx_InputUI(bool autoHide = true) : autoHideOnMobile(autoHide) {}

    bool autoHideOnMobile = true;
    std::string KeyBindingTemplate;  // the row's template
    engine::Ref<engine::GameObject> ListPanel;
    engine::Ref<Runtime::UI::kx_ConfirmationWindow> confirmationWindow;
    engine::Ref<engine::GameObject> RevertButton, ApplyButton;
    bool initialized = false;
    engine::Ref<kx_InputBindingUI> currentFetchInput;
    std::vector<engine::KeyCode> keyCodeList;
    std::vector<engine::Ref<kx_InputBindingUI>> cachedBindings;
    PendingButton pendingButton;
    std::string confirmMessage;
    ButtonData pendingResetButton;

    bool isFetchingKey() const { return m_isFetching; }
    // Also gives the room menu's keyboard focus to the page while it waits.
    void SetIsFetchingKey(bool value);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    void InstanceKeys();
    bool ChangeKeyFor(kx_InputBindingUI* row);
    void WaitForInput();
    bool isKeyUsed(engine::KeyCode key);
    bool isAxisUsed(const std::string& axis);
    void OnDetect();
    void ConfirmChange(bool confirm);
    void ApplyChanges();
    void RevertChanges();
    // The device selector: 0 keyboard, 1 gamepad.
    void ChangeInputDevice(int id);
    // Off: removes the gamepad pointer and its input module; on: creates them when needed.
    void SetActivePointer(bool active);

private:
    engine::Routine StartRoutine();
    void ShowEditButtons(bool show);
    void Ask();
    void StopWaiting(bool restoreRow);

    bool m_isFetching = false;
};

}  // namespace Vantor::InputManager
