/*
 * Runs a Facebook login as a chain of callbacks: the button's call opens the SDK's login, a
 * granted access token leads to a profile request, and the profile's reply ends in SignInWith.
 * Each step of that chain goes through OnClientThread and tests its engine::Ref before use, so a
 * reply that outlives the component is dropped. Start prepares the SDK beforehand, or hides the
 * button when there is none.
 */
#include "accounts/auth/zt_FacebookAuth.h"

#include "accounts/auth/ProviderSignIn.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/Json.h"
#include "platform/sdk/IdentityProviders.h"

namespace Vantor {

void zt_FacebookAuth::onHideApp(bool isGameShown) { engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

void zt_FacebookAuth::Start() {
    std::shared_ptr<engine::IFacebookLogin> sdk = engine::IdentityProviders::Current().facebook;
    if (!sdk) {
        if (button) button->SetActive(false);
        return;
    }
    if (sdk->isInitialized()) {
        sdk->ActivateApp();
        return;
    }
    // Weak pointers keep the init callback from holding the SDK or the queue alive; an SDK that
    // stored a strong pointer to itself would never be released.
    std::weak_ptr<engine::IFacebookLogin> weak = sdk;
    std::weak_ptr<engine::CallbackQueue> queue = ClientQueue();
    sdk->Init(
        [queue, weak] {
            // Activation is posted to the client's queue, not run inside the SDK's callback. If
            // the SDK is gone by then, lock() gives null and the error is logged.
            engine::CallbackQueue::PostTo(queue, [weak] {
                std::shared_ptr<engine::IFacebookLogin> live = weak.lock();
                if (live && live->isInitialized()) live->ActivateApp();
                else engine::Debug::LogError("Failed to Initialize the Facebook SDK");
            });
        },
        OnClientThread<bool>([](const bool& shown) { onHideApp(shown); }));
}

void zt_FacebookAuth::LoginWithFaceBook() {
    std::shared_ptr<engine::IFacebookLogin> sdk = engine::IdentityProviders::Current().facebook;
    if (!sdk) {
        engine::Debug::LogWarning("Facebook login is not available on this device.");
        return;
    }
    engine::Ref<zt_FacebookAuth> self(this);
    sdk->LogInWithReadPermissions(
        {"email"}, OnClientThread<engine::FacebookLoginResult>([self](const engine::FacebookLoginResult& result) {
            if (self) self->OnLogin(result);
        }));
}

void zt_FacebookAuth::OnLogin(const engine::FacebookLoginResult& result) {
    std::shared_ptr<engine::IFacebookLogin> sdk = engine::IdentityProviders::Current().facebook;
    if (!result.accessToken || !sdk) {
        engine::Debug::Log("User cancelled login");
        return;
    }
    engine::Ref<zt_FacebookAuth> self(this);
    // Copied because result is only a reference, while the profile reply may come after this
    // method has returned.
    const engine::FacebookAccessToken token = *result.accessToken;
    sdk->GraphGet("/me?fields=first_name,last_name,email",
                  OnClientThread<engine::FacebookGraphResult>([self, token](const engine::FacebookGraphResult& profile) {
                      if (self) self->OnProfile(profile, token);
                  }));
}

void zt_FacebookAuth::OnProfile(const engine::FacebookGraphResult& profile, const engine::FacebookAccessToken& token) {
    // The e-mail is optional: a failed request, unreadable JSON or a missing field leaves it
    // empty, and the sign-in goes on with the token's user id.
    std::string email;
    if (profile.ok) {
        engine::JsonParseResult parsed = engine::JsonParse(profile.rawResult);
        if (parsed && parsed.value.is_object()) {
            auto it = parsed.value.find("email");
            if (it != parsed.value.end()) engine::JsonToString(*it, email);
        }
    }
    CustomAuthCredentials credentials;
    credentials.UserName = credentials.UniqueID = SdkUserId(token.userId);
    credentials.Email = email;
    credentials.authenticationType = AuthenticationType::Facebook;
    credentials.RequireNickName = true;
    credentials.Proof = token.tokenString;
    SignInWith(credentials);
}

}  // namespace Vantor
