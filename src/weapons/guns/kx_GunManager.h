#pragma once
// The local player's weapon holder: the guns the player template carries,
// the equipped slots and the one gun in hand.

#include <cstdint>
#include <vector>

#include "foundation/update/kx_Behaviour.h"
#include "platform/math/Vector3.h"

namespace Vantor {

class kx_Gun;

class kx_GunManager : public kx_Behaviour {
    KX_BEHAVIOUR(kx_GunManager)
public:
    std::vector<engine::Ref<kx_Gun>> AllGuns;
    std::vector<engine::Ref<kx_Gun>> PlayerEquip;  // 0 Primary, 1 Secondary, 2 Letal, 3 Perks
    int currentWeaponIndex = 0;
    engine::Ref<kx_Gun> CurrentGun;
    bool isGunRace = false;

    // The gun of the slot in hand, or null (an empty hand).
    kx_Gun* GetCurrentWeapon() const;
    // The gun id in hand, -1 with none.
    std::int32_t GetCurrentGunID() const;
    // Drops the gun in hand at the position; nothing with an empty hand.
    void ThrowCurrent(bool AutoDestroy, const engine::Vector3& throwPosition);
};

}  // namespace Vantor
