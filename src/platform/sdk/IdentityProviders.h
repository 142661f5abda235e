#pragma once
// The identity-provider SDKs of one client: Google sign-in, Play Games with its authentication
// bridge, Facebook login, Sign in with Apple. A provider that is not set is not available on
// this device (its sign-in entry hides). Tests set the scriptable fakes.

#include <memory>

#include "platform/core/Engine.h"
#include "platform/sdk/SignIn.h"

namespace engine {

class IdentityProviders : public EngineService {
public:
    explicit IdentityProviders(Engine& engine) : EngineService(engine) {}

    static IdentityProviders& Current() { return Engine::Current().GetService<IdentityProviders>(); }

    std::shared_ptr<IGoogleSignIn> google;
    std::shared_ptr<IPlayGames> playGames;
    std::shared_ptr<IAuthBridge> authBridge;
    std::shared_ptr<IFacebookLogin> facebook;
    std::shared_ptr<IAppleSignIn> apple;
};

}  // namespace engine
