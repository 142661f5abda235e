#pragma once
// The runner's scripted drive (--drive car): after the local player's spawn it
// puts the player into the nearest car's driver trigger, presses "Interact"
// through the input layer, holds the throttle for 6 s, steers right for 3 s,
// lets go and presses "Interact" again. Every entry and exit of the local
// player is logged with the distance the car went.

#include <string>

#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"

namespace Vantor::Runtime::Vehicles {
class kx_VehicleManager;
}

namespace vantor {

class VehicleDrive : public engine::Behaviour {
public:
    // The script of the run, kept across scenes.
    static VehicleDrive* Create();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine Script();
    void PressInteract(bool down);
    void Throttle(float value);
    void Steer(float value);

    engine::Ref<Vantor::Runtime::Vehicles::kx_VehicleManager> car_;
    engine::Vector3 last_;
    float driven_ = 0;
    bool inside_ = false, started_ = false;
};

}  // namespace vantor
