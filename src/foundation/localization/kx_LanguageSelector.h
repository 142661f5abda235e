#pragma once
// The language dropdown of the settings screen.

#include "platform/core/Engine.h"
#include "platform/ui/Dropdown.h"

namespace Vantor {

class kx_LanguageSelector : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Dropdown> dropdown;

    void Awake() override;
    void OnDestroy() override;

private:
    int listener_ = 0;
};

}  // namespace Vantor
