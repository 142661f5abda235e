#pragma once
// One first-person weapon of the local player: a component on the weapon
// model inside the player object. Its gun id is the index of its entry in the
// game data's weapon catalogue.

#include "weapons/guns/kx_GunBase.h"

namespace Vantor {

class kx_Gun : public kx_GunBase {
    KX_BEHAVIOUR(kx_Gun)
public:
    GunType Type() const { return Info().Type; }
    float Weight() const { return Info().Weight; }

    // Fire modes come with the gun's input handling; until then no mode is chosen.
    FireType GetFireType() override { return FireType::Undefined; }
};

}  // namespace Vantor
