#pragma once
// The gun race: every kill moves the local player on to the next gun of the
// order; after the last gun the order starts again.

#include <vector>

#include "foundation/update/kx_Behaviour.h"

namespace Vantor {

class kx_Gun;

class kx_GunRace : public kx_Behaviour {
    KX_BEHAVIOUR(kx_GunRace)
public:
    // The gun race of the loaded scenes (searched once and cached), or null.
    static kx_GunRace* Instance();

    // Every kill of the local player's moves it on (in a gun race).
    void OnEnable() override;
    void OnDisable() override;

    std::vector<int> GunOrder;  // gun ids
    int CurrentPosition = 0;

    // The gun id at the local player's position, -1 without an order.
    int CurrentGunID() const;
    // Advances to (position + 1) modulo the order's length; true unless it wrapped to 0.
    bool GetNextGun();
    // Gives every gun of the list infinite ammunition and answers the list's
    // gun for the local player's step, or null when the list lacks it.
    kx_Gun* GetGunInfo(const std::vector<kx_Gun*>& guns);
};

}  // namespace Vantor
