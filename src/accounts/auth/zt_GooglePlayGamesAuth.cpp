/*
 * Signs in with Play Games in four steps, each started by the reply to the one before:
 * authenticate, request a server code, hand the code to the authentication bridge, and pass the
 * bridge's user to SignInWith. The providers are looked up anew at each step that calls one, so a
 * provider that has gone ends the chain. Every reply is tested against an engine::Ref and ignored
 * once the component is destroyed.
 */
#include "accounts/auth/zt_GooglePlayGamesAuth.h"

#include "accounts/auth/ProviderSignIn.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/sdk/IdentityProviders.h"

namespace Vantor {

void zt_GooglePlayGamesAuth::Start() {
    const auto& providers = engine::IdentityProviders::Current();
    // Both providers are needed, since Play Games yields only the code and the bridge turns it
    // into a user; with either one absent the button is hidden.
    if (button && (!providers.playGames || !providers.authBridge)) button->SetActive(false);
}

void zt_GooglePlayGamesAuth::LoginInWithPlayGames() {
    std::shared_ptr<engine::IPlayGames> games = engine::IdentityProviders::Current().playGames;
    if (!games || !engine::IdentityProviders::Current().authBridge) {
        engine::Debug::LogWarning("Play Games is not available on this device.");
        return;
    }
    // Activate comes before Authenticate, which relies on Play Games being the active platform.
    games->Activate();
    engine::Ref<zt_GooglePlayGamesAuth> self(this);
    games->Authenticate(OnClientThread<engine::SignInStatus>([self](const engine::SignInStatus& status) {
        if (self) self->OnAuthenticated(status);
    }));
}

void zt_GooglePlayGamesAuth::OnAuthenticated(engine::SignInStatus status) {
    // Any status but Success stops here, so a player's cancel is logged as a failure too; OnBridge
    // tells the two apart.
    if (status != engine::SignInStatus::Success) {
        engine::Debug::LogError("Status is Failed");
        return;
    }
    std::shared_ptr<engine::IPlayGames> games = engine::IdentityProviders::Current().playGames;
    if (!games) return;
    engine::Ref<zt_GooglePlayGamesAuth> self(this);
    games->RequestServerSideAccess(true, OnClientThread<std::string>([self](const std::string& code) {
        if (self) self->OnServerCode(code);
    }));
}

void zt_GooglePlayGamesAuth::OnServerCode(const std::string& code) {
    std::shared_ptr<engine::IAuthBridge> bridge = engine::IdentityProviders::Current().authBridge;
    if (!bridge) return;
    engine::Ref<zt_GooglePlayGamesAuth> self(this);
    bridge->SignInWithPlayGamesCode(
        code, OnClientThread<engine::BridgeSignInResult>([self, code](const engine::BridgeSignInResult& result) {
            if (self) self->OnBridge(result, code);
        }));
}

void zt_GooglePlayGamesAuth::OnBridge(const engine::BridgeSignInResult& result, const std::string& code) {
    if (result.status == engine::SignInStatus::Canceled) {
        engine::Debug::LogError("Task is Cancel");
        return;
    }
    if (result.status == engine::SignInStatus::Failed) {
        engine::Debug::LogError("Task has Fault");
        return;
    }
    CustomAuthCredentials credentials;
    credentials.UserName = credentials.UniqueID = SdkUserId(result.user.userId);
    credentials.Email = result.user.email;
    credentials.authenticationType = AuthenticationType::GooglePlay;
    credentials.RequireNickName = true;
    // The server authorization code, as the bridge accepted it.
    credentials.Proof = code;
    SignInWith(credentials);
}

}  // namespace Vantor
