#pragma once
// Ties the weapons' HUD events to the scene's crosshair, equipped-weapon
// panel, loadout bar and pickup prompt. The panels bind it when made; each
// event goes to the one panel the scene look-up finds (inactive included),
// as calls straight to that panel did.

namespace Vantor {

void BindWeaponHud();

}  // namespace Vantor
