#pragma once
// The first-person weapon's bob as the player's hub holds it.

#include <functional>

#include "foundation/types/KitEnums.h"
#include "foundation/update/kx_Behaviour.h"

namespace Vantor {

class kx_WeaponBobBase : public kx_Behaviour {
public:
    // Overall bob strength.
    float Intensitity() const { return m_intensity; }
    void SetIntensitity(float value) { m_intensity = value; }

    // The bob settles: idle values, then back to rest.
    virtual void Stop() = 0;
    // Hands the bob to the weapon's state machine: with useAnimation the bob
    // stops moving the holder and calls back each frame with the body state.
    virtual void AnimatedThis(std::function<void(PlayerState)> callback, bool useAnimation) = 0;

private:
    float m_intensity = 1;
};

}  // namespace Vantor
