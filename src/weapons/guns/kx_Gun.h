#pragma once
// One first-person weapon of the local player: a component on the weapon
// model inside the player object. Its gun id is the index of its entry in the
// game data's weapon catalogue.

#include <cstdint>

#include "foundation/config/kx_GunInfo.h"
#include "foundation/update/kx_Behaviour.h"

namespace Vantor {

class kx_Gun : public kx_Behaviour {
    KX_BEHAVIOUR(kx_Gun)
public:
    std::int32_t GunID = 0;

    // The catalogue entry of GunID (entry 0 for an id outside the catalogue).
    const kx_GunInfo& Info() const;
    GunType Type() const { return Info().Type; }
    float Weight() const { return Info().Weight; }
};

}  // namespace Vantor
