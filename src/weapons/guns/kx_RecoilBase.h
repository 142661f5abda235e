#pragma once
// The first-person weapon's recoil as the player's hub holds it: each shot
// hands it an amount and a speed.

#include "foundation/update/kx_Behaviour.h"

namespace Vantor {

class kx_RecoilBase : public kx_Behaviour {
public:
    struct RecoilData {
        float Amount = 0;  // degrees
        float Speed = 0;
    };
    virtual void SetRecoil(RecoilData data) = 0;
};

}  // namespace Vantor
