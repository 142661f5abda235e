#pragma once
// Google Play Games sign-in through the hosted authentication bridge (account type GooglePlay).

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/sdk/SignIn.h"

namespace Vantor {

class zt_GooglePlayGamesAuth : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> button;  // hidden without Play Games

    void LoginInWithPlayGames();
    void Start() override;

private:
    void OnAuthenticated(engine::SignInStatus status);
    void OnServerCode(const std::string& code);
    void OnBridge(const engine::BridgeSignInResult& result, const std::string& code);
};

}  // namespace Vantor
