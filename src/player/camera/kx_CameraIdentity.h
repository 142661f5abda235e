#pragma once
// Marks a camera of the player rig; tells which camera renders.

#include "platform/core/Engine.h"

namespace engine {
class Camera;
}

namespace Vantor {

class kx_CameraIdentity : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> m_Camera;

    // The game manager's render camera, or the engine's current camera when it has none.
    static engine::Camera* CurrentCamera();
};

}  // namespace Vantor
