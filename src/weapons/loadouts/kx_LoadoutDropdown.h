#pragma once
// The match screen's class choice: a dropdown of the four classes in
// enumeration order. A change saves the class for the next spawn, reports
// it to analytics and tells the match.

#include "platform/core/Engine.h"

namespace engine::ui {
class Dropdown;
}

namespace Vantor::Runtime::UI {

class kx_LoadoutDropdown : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Dropdown> dropdown;

    void Awake() override;
    void OnDestroy() override;
    void OnChange(int value);

private:
    int listener_ = -1;
};

}  // namespace Vantor::Runtime::UI
