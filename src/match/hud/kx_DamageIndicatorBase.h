#pragma once
// The damage-direction indicator: turns toward where a hit came from.

#include "foundation/update/kx_Behaviour.h"
#include "platform/math/Vector3.h"

namespace Vantor {

class kx_DamageIndicatorBase : public kx_Behaviour {
public:
    // The indicator of the loaded scenes (searched once and cached), or null.
    static kx_DamageIndicatorBase* Instance();

    virtual void SetHit(const engine::Vector3& direction) = 0;
};

}  // namespace Vantor
