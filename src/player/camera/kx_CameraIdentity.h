#pragma once
// Marks a camera of the player rig: half a second after it is enabled it
// offers its camera to the game manager as the rendering camera (the manager
// keeps the deeper one).

#include "platform/core/Engine.h"

namespace engine {
class Camera;
}

namespace Vantor {

class kx_CameraIdentity : public engine::Behaviour {
public:
    static constexpr float kOfferDelay = 0.5f;

    engine::Ref<engine::Camera> m_Camera;

    void OnEnable() override;
    void OnDisable() override;

    // The game manager's render camera, or the engine's current camera when it has none.
    static engine::Camera* CurrentCamera();

private:
    engine::Routine OfferCamera();
    engine::Coroutine pending_;
};

}  // namespace Vantor
