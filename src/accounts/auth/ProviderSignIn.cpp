/*
 * Small stateless helpers for the SDK sign-ins: they reach the client's callback queue and pass
 * credentials to the sign-in controller.
 */
#include "accounts/auth/ProviderSignIn.h"

#include "accounts/auth/kx_Signwell.h"
#include "platform/core/Log.h"
#include "platform/web/WebService.h"

namespace Vantor {

std::weak_ptr<engine::CallbackQueue> ClientQueue() { return engine::WebService::Client().queue(); }

// An id of 25 characters or fewer comes back whole, since substr stops at the end of the text.
std::string SdkUserId(const std::string& id) { return id.substr(0, 25); }

void SignInWith(const CustomAuthCredentials& credentials) {
    kx_Signwell* login = kx_Signwell::Instance();
    if (!login) {
        engine::Debug::LogError("No sign-in controller for the " + Signwell::MemberName(credentials.authenticationType) +
                                " sign-in.");
        return;
    }
    login->Authenticate(credentials, 0);
}

}  // namespace Vantor
