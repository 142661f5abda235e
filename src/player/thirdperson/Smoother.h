#pragma once
// On the player camera: keeps the weapon camera on the player camera's pose
// each frame, and both cameras rendering depth for the effects.

#include "platform/core/Engine.h"

namespace engine {
class Camera;
}

namespace Vantor {

class Smoother : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> weaponCamera;

    void Start() override;
    void Update() override;
};

}  // namespace Vantor
