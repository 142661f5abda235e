#pragma once
// One row of the rebinding page: the action's description and its primary
// and alternative inputs, each slot a button that waits for a new input.

#include <map>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/Text.h"

namespace Vantor::InputManager {

class ButtonData;
class kx_InputUI;

// The input just detected on the rebinding page.
struct PendingButton {
    std::string Axis;
    engine::KeyCode Key = engine::KeyCode::None;
    bool isPrimary = true;
    bool isAKey = true;  // false for an axis
};

class kx_InputBindingUI : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> KeyNameText, PrimaryKeyText, AltKeyText;
    engine::Ref<engine::GameObject> PrimaryOverlay, AltOverlay;  // shown while that slot waits
    engine::Ref<kx_InputUI> UIManager;
    int waitingFor = 0;  // 0 nothing, 1 the primary slot, 2 the alternative slot
    std::map<engine::KeyCode, std::string> overrideKeyNames{
        {engine::KeyCode::Mouse0, "Left Mouse"}, {engine::KeyCode::Mouse1, "Right Mouse"},
        {engine::KeyCode::Mouse2, "Middle Mouse"}};

    // The row's record of the working list, found by its action name (none once
    // the working list no longer holds that action).
    ButtonData* CachedData() const;
    const std::string& KeyName() const { return keyName_; }

    void Set(const ButtonData& data, kx_InputUI* manager);
    void ApplyUI();
    // The slot buttons.
    void OnEdit(bool primary);
    void OnChanged(const PendingButton& button);
    void CancelChange() { ApplyUI(); }
    void ResetKey(engine::KeyCode key);
    void ResetAxis(const std::string& axis);

    // "LeftShift" gives "Left Shift".
    static std::string SpacedName(engine::KeyCode key);

private:
    std::string SlotName(bool isAxis, const std::string& axis, engine::KeyCode key) const;
    std::string keyName_;
};

}  // namespace Vantor::InputManager
