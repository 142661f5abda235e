#pragma once
// The panel of the equipped weapon (ammunition, spare, fire mode) as the
// guns drive it. Without one in the scene, the calls through Instance() do
// nothing.

#include "foundation/update/kx_Behaviour.h"
#include "match/hud/WeaponHudBinding.h"
#include "weapons/guns/kx_GunBase.h"

namespace Vantor {

class kx_Gun;

class kx_EquippedWeaponUIBase : public kx_Behaviour {
public:
    kx_EquippedWeaponUIBase() { BindWeaponHud(); }

    // The panel of the loaded scenes (searched once and cached), or null.
    static kx_EquippedWeaponUIBase* Instance();
    virtual void SetAmmoOf(kx_Gun* gun) = 0;
    virtual void SetFireType(kx_GunBase::FireType fireType) = 0;
};

}  // namespace Vantor
