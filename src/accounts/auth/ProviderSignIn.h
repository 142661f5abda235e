#pragma once
// What the SDK sign-in components share: their completions may arrive on an SDK thread, so each
// one is first handed to the client's thread through its callback queue (held weakly: a client
// that is gone drops it), and only there touches a component or the sign-in.

#include <functional>
#include <memory>
#include <string>

#include "accounts/backend/LoginUserInfo.h"
#include "platform/web/CallbackQueue.h"

namespace Vantor {

// The callback queue of the current client's web layer.
std::weak_ptr<engine::CallbackQueue> ClientQueue();

// A callback that any thread may call: it runs `body` with the argument on the client's thread.
template <class Arg>
std::function<void(const Arg&)> OnClientThread(std::function<void(const Arg&)> body) {
    std::weak_ptr<engine::CallbackQueue> queue = ClientQueue();
    return [queue, body = std::move(body)](const Arg& arg) {
        engine::CallbackQueue::PostTo(queue, [body, arg] { body(arg); });
    };
}

// The SDK providers' user ids are cut to their first 25 characters.
std::string SdkUserId(const std::string& id);

// Hands the credentials to the sign-in (coin bonus 0); logged when there is no sign-in.
void SignInWith(const CustomAuthCredentials& credentials);

}  // namespace Vantor
