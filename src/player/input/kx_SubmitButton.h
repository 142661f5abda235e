#pragma once
// Presses the button on its object when its key (Return by default) goes down.

#include "platform/core/Engine.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/Button.h"

namespace Vantor::Signwell {

class kx_SubmitButton : public engine::Behaviour {
public:
    engine::KeyCode submitKey = engine::KeyCode::Return;
    engine::Ref<engine::ui::Button> button;

    void Awake() override;
    void Update() override;
};

// Pins the selection to one field while enabled: Tab and the axes stop
// navigating for every navigator until it is disabled.
class kx_UINavigationBlocker : public engine::Behaviour {
public:
    bool unblockOnDisable = true;
    engine::Ref<engine::ui::Selectable> singleSelectable;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::GameObject> previousSelection_;
};

}  // namespace Vantor::Signwell
