#pragma once
// The first-person weapon's weaponbob as the player's hub holds it.

#include "foundation/update/kx_Behaviour.h"

namespace Vantor {

class kx_WeaponBobBase : public kx_Behaviour {};

}  // namespace Vantor
