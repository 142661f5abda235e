#pragma once
// What the guns, the gun manager and the pickups show on the match HUD
// without knowing it: the crosshair, the equipped-weapon panel, the loadout
// bar and the pickup prompt listen (through the HUD's one binding, which
// hands each call to the scene's panel), and without a HUD nothing happens.

#include <vector>

#include "foundation/events/kx_Event.h"
#include "platform/core/Object.h"
#include "weapons/guns/kx_GunBase.h"

namespace Vantor {

class kx_Gun;
class kx_GunPickUpBase;

struct kx_WeaponHudEvents {
    // The crosshair: shown or hidden (a blocked crosshair ignores it), blocked or released,
    // aiming, a shot, and the look of the weapon in hand.
    static thread_local kx_Event<bool> onCrosshairShow;
    static thread_local kx_Event<bool> onCrosshairBlock;
    static thread_local kx_Event<bool> onCrosshairAim;
    static thread_local kx_Event<> onCrosshairFire;
    static thread_local kx_Event<kx_Gun*> onCrosshairWeapon;

    // The equipped-weapon panel: the gun's ammunition and its fire mode.
    static thread_local kx_Event<kx_Gun*> onAmmoChanged;
    static thread_local kx_Event<kx_GunBase::FireType> onFireTypeChanged;

    // The loadout bar: the whole loadout, the slot in hand, one slot's new gun, all slots cleared.
    static thread_local kx_Event<const std::vector<engine::Ref<kx_Gun>>&> onLoadoutSet;
    static thread_local kx_Event<int> onLoadoutSlotEquipped;
    static thread_local kx_Event<int, kx_Gun*> onLoadoutSlotReplaced;
    static thread_local kx_Event<> onLoadoutCleared;

    // The pickup prompt: the local player is over a pickup, or the prompt goes.
    static thread_local kx_Event<kx_GunPickUpBase*> onPickUpOver;
    static thread_local kx_Event<> onPickUpHide;
};

}  // namespace Vantor
