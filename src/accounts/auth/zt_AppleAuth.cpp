/*
 * Awake keeps the platform's Apple sign-in only when it reports support, so Start, which runs
 * after it, can hide the button by testing that one pointer.
 */
#include "accounts/auth/zt_AppleAuth.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/sdk/IdentityProviders.h"

namespace Vantor {

void zt_AppleAuth::Awake() {
    std::shared_ptr<engine::IAppleSignIn> apple = engine::IdentityProviders::Current().apple;
    if (apple && apple->isSupported()) manager_ = apple;
}

void zt_AppleAuth::Start() {
    if (button && !manager_) button->SetActive(false);
}

void zt_AppleAuth::LoginWithApple() {
    if (!manager_) engine::Debug::LogError("Platform doesn't support Apple login.");
}

}  // namespace Vantor
