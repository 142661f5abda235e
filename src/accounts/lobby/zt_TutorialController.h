#pragma once
// The lobby's tutorial button: it leaves the room service first when
// connected (the tutorial plays offline) and loads the scene "Tutorial" once
// the disconnect has arrived, or at once when not connected.

#include "foundation/net/ServiceListener.h"
#include "platform/core/Engine.h"
#include "platform/net/NetworkService.h"

namespace Vantor {

class zt_TutorialController : public engine::Behaviour, public engine::net::IConnectionCallbacks {
public:
    static constexpr const char* kTutorialScene = "Tutorial";

    bool isFromTutorial = false;

    void OnEnable() override;
    void OnDisable() override;

    void OnStartTutorial();
    void OnDisconnected(engine::net::DisconnectCause cause) override;

private:
    void LoadTutorial();

    ServiceListener listener_;
};

}  // namespace Vantor
