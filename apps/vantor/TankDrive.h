#pragma once
// The runner's scripted tank drive (--drive tank): after the local player's
// spawn it puts the player into the tank's driver trigger and presses
// "Interact", holds the throttle for 5 s, turns the view (and with it the
// turret) toward the middle of the map with look input, fires four shells
// 1 s apart, switches to the interior camera and back, and gets out. It logs
// "Tank: <n> shells fired, <n> explosions, turret yaw <deg>"; the match goes
// on to its end.

#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"

namespace Vantor::Runtime::Vehicles {
class kx_VehicleManager;
}

namespace vantor {

class TankDrive : public engine::Behaviour {
public:
    // The script of the run, kept across scenes.
    static TankDrive* Create();

    void Update() override;
    void OnApplicationQuit() override;

private:
    engine::Routine Script();
    void Press(engine::KeyCode key);
    void Throttle(bool on);
    void Fire(bool down);
    void SwitchView(bool down);
    // One frame of look input to the right (negative: left): the mouse, or a finger on phones.
    void Look(float delta);
    void EndLook();
    void Summary();
    void CountExplosions();

    engine::Ref<Vantor::Runtime::Vehicles::kx_VehicleManager> tank_;
    std::vector<engine::Ref<engine::GameObject>> explosions_;
    int explosionCount_ = 0;
    bool started_ = false, summarised_ = false, touching_ = false;
    engine::Vector2 finger_;
};

}  // namespace vantor
