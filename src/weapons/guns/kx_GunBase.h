#pragma once
// What every first-person weapon has: its gun id and catalogue entry, the
// magazine (every write is announced on the event bus) and the aiming and
// firing flags.

#include <cstdint>

#include "foundation/config/kx_GunInfo.h"
#include "foundation/update/kx_Behaviour.h"

namespace Vantor {

class kx_GunBase : public kx_Behaviour {
public:
    enum class FireType : int { Undefined = 0, Auto = 1, Single = 2, Semi = 3 };

    std::int32_t GunID = 0;
    bool isAiming = false;
    bool isFiring = false;

    // The catalogue entry of GunID (entry 0 for an id outside the catalogue).
    // Live data: a fire-mode switch writes its Type for every gun of the id.
    const kx_GunInfo& Info() const;
    kx_GunInfo& MutableInfo();

    int bulletsLeft() const { return m_bulletsLeft; }
    // Raises the local player's ammunition event with the new value.
    void SetBulletsLeft(int value);

    virtual FireType GetFireType() = 0;

private:
    int m_bulletsLeft = 0;
};

}  // namespace Vantor
