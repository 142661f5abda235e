#pragma once
// The first-person weapon's sway as the player's hub holds it; the gun in
// hand switches it between its aim and normal settings every frame.

#include "foundation/update/kx_Behaviour.h"

namespace Vantor {

class kx_WeaponSwayBase : public kx_Behaviour {
public:
    virtual void SetMotionMultiplier(float multiplier) = 0;
    virtual void UseAimSettings() = 0;
    virtual void ResetSettings() = 0;
};

}  // namespace Vantor
