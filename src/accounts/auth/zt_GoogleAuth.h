#pragma once
// Google sign-in through the Google sign-in SDK (account type GooglePlay, as Play Games).

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/sdk/SignIn.h"

namespace Vantor {

class zt_GoogleAuth : public engine::Behaviour {
public:
    std::string webClientId;  // a setting of the game's Google project
    engine::GoogleSignInConfig configuration;
    // Hidden when the device has no Google sign-in.
    engine::Ref<engine::GameObject> button;

    void SignInWithGoogle();
    void Awake() override;
    void Start() override;

private:
    void OnSignIn(const engine::GoogleSignInResult& result);
};

}  // namespace Vantor
