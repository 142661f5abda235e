/*
 * Defines the storage for the HUD events, each constructed with its own member name as text;
 * because they are thread_local, the same member names a different event object on each thread, so
 * raising and listening have to happen on one thread to meet.
 */
#include "weapons/kx_WeaponHudEvents.h"

namespace Vantor {

thread_local kx_Event<bool> kx_WeaponHudEvents::onCrosshairShow("onCrosshairShow");
thread_local kx_Event<bool> kx_WeaponHudEvents::onCrosshairBlock("onCrosshairBlock");
thread_local kx_Event<bool> kx_WeaponHudEvents::onCrosshairAim("onCrosshairAim");
thread_local kx_Event<> kx_WeaponHudEvents::onCrosshairFire("onCrosshairFire");
thread_local kx_Event<kx_Gun*> kx_WeaponHudEvents::onCrosshairWeapon("onCrosshairWeapon");
thread_local kx_Event<kx_Gun*> kx_WeaponHudEvents::onAmmoChanged("onAmmoChanged");
thread_local kx_Event<kx_GunBase::FireType> kx_WeaponHudEvents::onFireTypeChanged("onFireTypeChanged");
// Passes the list by const reference, so a listener that needs it after the call must take its own
// copy.
thread_local kx_Event<const std::vector<engine::Ref<kx_Gun>>&> kx_WeaponHudEvents::onLoadoutSet("onLoadoutSet");
thread_local kx_Event<int> kx_WeaponHudEvents::onLoadoutSlotEquipped("onLoadoutSlotEquipped");
thread_local kx_Event<int, kx_Gun*> kx_WeaponHudEvents::onLoadoutSlotReplaced("onLoadoutSlotReplaced");
thread_local kx_Event<> kx_WeaponHudEvents::onLoadoutCleared("onLoadoutCleared");
// A plain pointer, which by itself does not keep the pickup alive for a listener that stores it.
thread_local kx_Event<kx_GunPickUpBase*> kx_WeaponHudEvents::onPickUpOver("onPickUpOver");
thread_local kx_Event<> kx_WeaponHudEvents::onPickUpHide("onPickUpHide");

}  // namespace Vantor
