/*
 * Turns a button press into a sign-in request; without a listener the press does nothing.
 */
#include "accounts/auth/kx_AuthButton.h"

#include "accounts/auth/kx_Signwell.h"

namespace Vantor {

void kx_AuthButton::Auth() {
    auto& event = kx_Signwell::onRequestAuth();
    if (event.HasListeners()) event.Raise(authenticationType);
}

}  // namespace Vantor
