#pragma once

namespace Vantor {

class kx_SignwellUtility {
public:
    // Called when the lobby starts: without an account client (and with ForceLoginScene on) loads
    // "Login" and returns true; false otherwise.
    static bool RedirectToLoginIfNeeded();
};

}  // namespace Vantor
