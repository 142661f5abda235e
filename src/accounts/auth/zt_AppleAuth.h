#pragma once
// The entries of Sign in with Apple and of the wallet service. Apple's entry only checks that
// the platform supports it; neither signs in in this build.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/sdk/SignIn.h"

namespace Vantor {

class zt_AppleAuth : public engine::Behaviour {
public:
    std::string AuthTypeKey = "AuthType";
    std::string AuthUserKey = "UUID";
    engine::Ref<engine::GameObject> button;  // hidden where Apple sign-in is not supported

    void Awake() override;
    void Start() override;
    void LoginWithApple();
    bool hasManager() const { return manager_ != nullptr; }

private:
    std::shared_ptr<engine::IAppleSignIn> manager_;
};

class zt_MirrorWorldAuth : public engine::Behaviour {
public:
    void LoginWithMirrorWorld() {}
};

}  // namespace Vantor
