#pragma once
// Fetches the server's RSA public key for request encryption.

#include <functional>
#include <string>

#include "accounts/backend/kx_SignwellBase.h"

namespace Vantor {

class kx_SignwellSecurity : public kx_SignwellBase {
public:
    // The scene's component, found on first use.
    static kx_SignwellSecurity* Instance();

    // Asks the Security script for the key. The account client keeps it only from a success
    // reply that reads as a key; the callback runs in every case, with the key or "".
    void RequestRSAPublicKey(std::function<void(const std::string&)> callback);
    void RequestRSAPublicKey() { RequestRSAPublicKey({}); }

    void OnDestroy() override;
};

}  // namespace Vantor
