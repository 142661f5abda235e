#pragma once
// The request runner of the account web client: each request is a routine of
// the bound component, and a disabled or destroyed component drops the
// callback. While the account client holds a session, requests to the
// backend's host path carry it as "Authorization: Bearer ...".

#include <functional>
#include <map>
#include <string>

#include "accounts/backend/SignwellForm.h"
#include "accounts/backend/SignwellResult.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

namespace Vantor {

class kx_SignwellWebRequest {
public:
    using Callback = std::function<void(const SignwellResult&)>;
    using Headers = std::map<std::string, std::string>;

    // Why a form with a refused secure field is not posted.
    static constexpr const char* kNoKeyError = "No server key: secure fields not sent";

    explicit kx_SignwellWebRequest(engine::Behaviour* component) : instanceReference(component) {}

    engine::Ref<engine::Behaviour> instanceReference;

    void POST(const std::string& uri, SignwellForm postData, Callback callBack, const Headers* headers = nullptr);
    void GET(const std::string& uri, Callback callBack, const Headers* headers = nullptr);

private:
    static engine::Routine Run(engine::Ref<engine::Behaviour> owner, std::string uri, std::optional<SignwellForm> form,
                               Callback callBack, Headers headers);
};

}  // namespace Vantor
