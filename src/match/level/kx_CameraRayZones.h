#pragma once
// Camera-ray pieces of a level: a volume that switches the local player's
// camera ray on while the player is inside, and an object that runs its
// actions when the ray starts and stops resting on it.

#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "player/camera/IRayDetectable.h"

namespace Vantor {

class kx_CameraRayActiveTrigger : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    static void SetDetecting(engine::Collider& other, bool detecting);
};

class kx_CameraRayDetectableEvent : public engine::Behaviour, public IRayDetectable {
public:
    std::vector<std::function<void()>> onDetected;
    std::vector<std::function<void()>> onUndetected;

    void OnRayDetectedByPlayer() override;
    void OnUnDetectedByPlayer() override;
};

}  // namespace Vantor
