/*
 * Chooses the message anew whenever the window is enabled, from the current settings; without
 * settings it shows allSetMessage.
 */
#include "accounts/auth/kx_SucceedRegisterWindow.h"

#include "accounts/backend/kx_SignwellDataBase.h"

namespace Vantor {

void kx_SucceedRegisterWindow::OnEnable() {
    if (!indicationText) return;
    const kx_SignwellDataBase* settings = kx_SignwellDataBase::Instance();
    indicationText->SetText(settings && settings->RequiredEmailVerification ? emailVerificationMessage : allSetMessage);
}

}  // namespace Vantor
