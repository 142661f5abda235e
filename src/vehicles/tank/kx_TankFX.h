#pragma once
// A tank's dust: the move particles play while the tank moves faster than
// 0.05 m/s and stop once it stands, their rate following the speed. Checked
// every sixth frame on every machine.

#include <vector>

#include "platform/core/Engine.h"

class kx_ParticlePlayer;

namespace Vantor::Runtime::Vehicles {

class kx_TankController;

class kx_TankFX : public engine::Behaviour {
public:
    engine::Ref<kx_TankController> tank;
    std::vector<engine::Ref<kx_ParticlePlayer>> onMoveParticles;
    bool wasMoving = false;
    float normalizeMovementSpeed = 0;

    void Update() override;
    // One check (the frame's gate aside).
    void UpdateParticles();
};

}  // namespace Vantor::Runtime::Vehicles
