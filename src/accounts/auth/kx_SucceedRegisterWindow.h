#pragma once
// The window after a registration that does not sign in at once: whether the e-mail still
// needs its verification or all is set.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

namespace Vantor {

class kx_SucceedRegisterWindow : public engine::Behaviour {
public:
    std::string emailVerificationMessage;
    std::string allSetMessage;
    engine::Ref<engine::ui::Text> indicationText;

    void OnEnable() override;
};

}  // namespace Vantor
