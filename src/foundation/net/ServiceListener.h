#pragma once
// A component's registration as a callback target of the room service,
// started when enabled and stopped when disabled.

#include "platform/net/NetworkService.h"

namespace Vantor {

class ServiceListener {
public:
    void Listen(engine::Component* target) {
        if (on_) return;
        engine::net::Network().AddCallbackTarget(target);
        on_ = true;
    }
    void Stop(engine::Component* target) {
        if (!on_) return;
        if (auto* service = engine::Engine::Current().FindService<engine::net::NetworkService>())
            service->RemoveCallbackTarget(target);
        on_ = false;
    }

private:
    bool on_ = false;
};

}  // namespace Vantor
