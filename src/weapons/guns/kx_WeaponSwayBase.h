#pragma once
// The first-person weapon's weaponsway as the player's hub holds it.

#include "foundation/update/kx_Behaviour.h"

namespace Vantor {

class kx_WeaponSwayBase : public kx_Behaviour {};

}  // namespace Vantor
