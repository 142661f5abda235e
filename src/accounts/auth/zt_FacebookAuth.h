#pragma once
// Facebook login (account type Facebook): the user id of the access token, the profile's e-mail.

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/sdk/SignIn.h"

namespace Vantor {

class zt_FacebookAuth : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> button;  // hidden without the Facebook SDK

    void LoginWithFaceBook();
    // The game is shown again (time runs) or covered by the SDK's screen (time stops).
    static void onHideApp(bool isGameShown);
    void Start() override;

private:
    void OnLogin(const engine::FacebookLoginResult& result);
    void OnProfile(const engine::FacebookGraphResult& profile, const engine::FacebookAccessToken& token);
};

}  // namespace Vantor
