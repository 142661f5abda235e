#pragma once
// A weapon lying in the level: the local player collects it by looking at it
// (Raycast: the camera ray reports it) or by standing in its volume
// (Trigger) and pressing "Interact" or the on-screen prompt.

#include <cstdint>
#include <functional>

#include "player/camera/IRayDetectable.h"
#include "weapons/pickups/kx_GunPickUpBase.h"

namespace engine {
class Collider;
}

namespace Vantor {

class kx_PlayerReferences;

class kx_GunPickUp : public kx_GunPickUpBase, public IRayDetectable {
    KX_BEHAVIOUR(kx_GunPickUp)
public:
    enum class DetectMode : int { Raycast = 0, Trigger = 1 };

    DetectMode m_DetectMode = DetectMode::Raycast;
    bool PickupOnCollide = true;
    float DestroyIn = 15;
    std::function<void()> onPickUp;
    bool isFocus = false;
    engine::Ref<kx_PlayerReferences> localPlayerIn;
    bool localInsideTrigger = false;
    // This pickup's id in the camera ray's list of activers: 1-255, never two live pickups alike.
    std::uint8_t uniqueLocal = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void PickUp() override;
    // The local player's camera ray starts and stops pointing at it.
    void OnRayDetectedByPlayer() override;
    void OnUnDetectedByPlayer() override;

    // Whether the current mode lets players collect weapons.
    bool ModeAllowsPickups() const;

private:
    engine::Routine StartRoutine();
    void SetRayActiver(bool add);
    bool started_ = false;
    std::uint8_t rayId_ = 0;  // the id the camera ray gave this pickup's registration
};

}  // namespace Vantor
