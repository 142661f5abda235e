#pragma once
// A local gun's shot (a bullet, a melee strike, a thrown or launched
// projectile) and a change of the equipped weapon as the rest of the game
// hears them: the older local events and the facts with the owner's view.

namespace engine {
class Component;
}

namespace Vantor {

void RaiseLocalShot(const engine::Component& gun, int gunID);
// gunID -1: nothing equipped.
void RaiseWeaponChanged(const engine::Component& guns, int gunID);

}  // namespace Vantor
