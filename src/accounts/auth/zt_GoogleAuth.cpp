/*
 * Signs in through the Google SDK in one round trip: the configuration is handed over, the SDK is
 * asked to sign in, and its result comes back through OnClientThread to OnSignIn. Cancelled and
 * failed results end there with a log line; otherwise the user's data becomes the credentials for
 * SignInWith.
 */
#include "accounts/auth/zt_GoogleAuth.h"

#include "accounts/auth/ProviderSignIn.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/sdk/IdentityProviders.h"

namespace Vantor {

void zt_GoogleAuth::Awake() {
    configuration.webClientId = webClientId;
    configuration.requestEmail = true;
    configuration.requestIdToken = true;
}

void zt_GoogleAuth::Start() {
    if (button && !engine::IdentityProviders::Current().google) button->SetActive(false);
}

void zt_GoogleAuth::SignInWithGoogle() {
    std::shared_ptr<engine::IGoogleSignIn> sdk = engine::IdentityProviders::Current().google;
    if (!sdk) {
        engine::Debug::LogWarning("Google sign-in is not available on this device.");
        return;
    }
    // These are set again although Awake set them, because both members are public and may have
    // changed since; Configure has to get the current values before SignIn starts.
    configuration.webClientId = webClientId;
    configuration.useGameSignIn = false;
    configuration.requestIdToken = true;
    sdk->Configure(configuration);
    engine::Debug::Log("Calling SignIn");
    engine::Ref<zt_GoogleAuth> self(this);
    sdk->SignIn(OnClientThread<engine::GoogleSignInResult>([self](const engine::GoogleSignInResult& result) {
        if (self) self->OnSignIn(result);
    }));
}

void zt_GoogleAuth::OnSignIn(const engine::GoogleSignInResult& result) {
    if (result.status == engine::SignInStatus::Canceled) {
        engine::Debug::Log("Canceled");
        return;
    }
    if (result.status == engine::SignInStatus::Failed) {
        // An empty message only changes the wording of the log; both forms end the attempt without
        // credentials.
        if (result.errorMessage.empty())
            engine::Debug::LogError("Got Unexpected Exception?!? " + result.errorStatus);
        else
            engine::Debug::LogError("Got Error: " + result.errorStatus + " " + result.errorMessage);
        return;
    }
    CustomAuthCredentials credentials;
    credentials.UserName = credentials.UniqueID = SdkUserId(result.user.userId);
    credentials.Email = result.user.email;
    credentials.authenticationType = AuthenticationType::GooglePlay;
    credentials.RequireNickName = true;
    // The id token asked for by requestIdToken travels as the proof that belongs to this user id.
    credentials.Proof = result.user.idToken;
    SignInWith(credentials);
}

}  // namespace Vantor
