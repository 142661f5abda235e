#include "weapons/guns/kx_GunManager.h"

#include "weapons/guns/kx_Gun.h"

namespace Vantor {

kx_Gun* kx_GunManager::GetCurrentWeapon() const {
    if (currentWeaponIndex < 0 || currentWeaponIndex >= static_cast<int>(PlayerEquip.size())) return nullptr;
    return PlayerEquip[static_cast<std::size_t>(currentWeaponIndex)].get();
}

std::int32_t kx_GunManager::GetCurrentGunID() const {
    const kx_Gun* gun = GetCurrentWeapon();
    return gun ? gun->GunID : -1;
}

void kx_GunManager::ThrowCurrent(bool, const engine::Vector3&) {
    // The weapon drop (a pickup of the gun in hand) comes with the weapon slots;
    // with an empty hand there is nothing to drop either way.
}

}  // namespace Vantor
