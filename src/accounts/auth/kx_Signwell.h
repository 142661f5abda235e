#pragma once
// The sign-in scene's controller. So far it keeps what the start request told about this
// client: its IP address as the backend sees it.

#include <string>

#include "accounts/backend/kx_SignwellBase.h"

namespace Vantor {

class kx_Signwell : public kx_SignwellBase {
public:
    // The client's IP from the start request; "" until it answered.
    std::string currentIP;

    static kx_Signwell* Instance();
    // The running controller's currentIP, or "".
    static std::string CurrentIp();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Vantor
