#pragma once
// The match crosshair as guns, the gun manager and the player's health drive
// it. Without one in the scene, the calls through Instance() do nothing.

#include "foundation/types/KitEnums.h"
#include "foundation/update/kx_Behaviour.h"
#include "match/hud/WeaponHudBinding.h"

namespace Vantor {

class kx_Gun;

class kx_CrosshairBase : public kx_Behaviour {
public:
    kx_CrosshairBase() { BindWeaponHud(); }

    // The crosshair of the loaded scenes (searched once and cached), or null.
    static kx_CrosshairBase* Instance();

    // A blocked crosshair ignores Show.
    bool Block = false;

    virtual void Show(bool show) = 0;
    virtual void OnAim(bool aiming) = 0;
    virtual void OnHit() = 0;
    virtual void OnFire() = 0;
    virtual void SetupCrosshairForWeapon(kx_Gun* gun) = 0;
    virtual void SetupCrosshairForWeapon(GunType type) = 0;
    virtual void AllowFade(bool allow) = 0;
};

}  // namespace Vantor
