#pragma once
// The runner's scripted drive (--drive car): after the local player's spawn it
// puts the player into the nearest car's driver trigger, presses "Interact"
// through the input layer, holds the throttle for 6 s, steers right for 3 s,
// lets go and presses "Interact" again. Every entry and exit of the local
// player is logged with the distance the car went, and the run's end with the
// top speed, the highest gear and the car's health. With `crash` the script
// instead drives at full throttle into the map's outer wall ahead, logs the
// impact's damage and ends the run.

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
    static VehicleDrive* Create(bool crash = false);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationQuit() override;

private:
    engine::Routine Script();
    engine::Routine Crash(engine::Ref<Vantor::Runtime::Vehicles::kx_VehicleManager> target);
    void Summary();
    void PressInteract(bool down);
    void Throttle(float value);
    void Steer(float value);

    engine::Ref<Vantor::Runtime::Vehicles::kx_VehicleManager> car_;
    engine::Vector3 last_;
    float driven_ = 0;
    bool inside_ = false, started_ = false, crash_ = false, summarised_ = false;
    float topSpeed_ = 0;  // km/h
    int topGear_ = 0;
    float health_ = -1;  // the car's health when last seen; -1 before the first
};

}  // namespace vantor
