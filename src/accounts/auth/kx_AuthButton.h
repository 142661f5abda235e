#pragma once
// A provider button of the browser sign-ins: it raises kx_Signwell::onRequestAuth with its type.

#include "accounts/backend/LoginUserInfo.h"
#include "platform/core/Behaviour.h"

namespace Vantor {

class kx_AuthButton : public engine::Behaviour {
public:
    AuthenticationType authenticationType = AuthenticationType::Google;

    // Button: raises the request once, and only when something listens.
    void Auth();
};

}  // namespace Vantor
