#pragma once
// Keyboard and stick navigation of a form's fields: Tab and Shift+Tab walk
// the fields, submit keys press the selected one, and the vertical (and in
// Mixed mode the horizontal) axis moves the selection at most once per
// axisMovementRate. A blocker can pin the selection to one field.

#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/Selectable.h"

namespace Vantor::Signwell {

class kx_AxisUINavigation : public engine::Behaviour {
public:
    enum class SelectableType : int { Automatic = 0, Explicit = 1, Mixed = 2 };
    // Directions: 0 previous (up), 1 next (down), 2 left, 3 right.

    SelectableType selectableType = SelectableType::Automatic;
    bool detectInput = true;
    bool autoSelectFirst = true;
    std::string VerticalAxis = "Vertical";
    std::string HorizontalAxis = "Horizontal";
    float axisMovementRate = 0.5f;
    std::vector<engine::KeyCode> submitButtons{engine::JoystickButton(0), engine::JoystickButton(1)};
    std::vector<engine::Ref<engine::ui::Selectable>> selectables;
    float lastAxisMove = -1e9f;
    engine::Ref<kx_AxisUINavigation> fallbackUINavigation;

    // The object that pins navigation (none when free) and the navigator that last took input.
    static engine::GameObject* blockedObject();
    static void SetBlockedObject(engine::GameObject* go);
    static kx_AxisUINavigation* activeUINavigation();

    void OnEnable() override;
    void Update() override;

    void SelectFirstSelectable();
    void ForceEnable();
    void Disable(bool backToFallback);
    void ToogleActivation();
    void SetAsActiveUINavigation();
    bool DetectInput() const { return detectInput; }
    void SetDetectInput(bool value);
    // Every field below the navigator, inactive ones too, in hierarchy order.
    void FetchSelectablesOnChildrens();
    void HandleHotkeySelect(int direction, bool isWrapAround);
    // The next active field from currentIndex in the direction; none when
    // there is none (a walk that meets only inactive fields selects nothing).
    engine::ui::Selectable* FindNextSelectable(int currentIndex, int direction, bool isWrapAround,
                                               engine::ui::Selectable* current, bool isFallback);
    static bool isDisabledSelectable(const engine::ui::Selectable* field);
    static bool isVertical(int direction) { return direction == 0 || direction == 1; }
    // W, A, S or D is held (typing): the axes do not navigate.
    static bool isALetterKey();
};

}  // namespace Vantor::Signwell
