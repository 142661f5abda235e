/*
 * Activates each listed part on every enable, skipping references that are empty.
 */
#include "weapons/guns/zt_InvisibileWeapon.h"

namespace Vantor {

void zt_InvisibileWeapon::OnEnable() {
    for (const auto& part : weaponParts)
        if (engine::GameObject* go = part.get()) go->SetActive(true);
}

}  // namespace Vantor
