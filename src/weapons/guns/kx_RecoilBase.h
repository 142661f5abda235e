#pragma once
// The first-person weapon's recoil as the player's hub holds it.

#include "foundation/update/kx_Behaviour.h"

namespace Vantor {

class kx_RecoilBase : public kx_Behaviour {};

}  // namespace Vantor
