#pragma once
// A weapon lying in the level or dropped by a player: the gun id and the
// ammunition it carries. The concrete pickup decides how the local player
// finds it (looking at it or standing in it) and how the collection travels.

#include <cstdint>
#include <optional>

#include "foundation/config/kx_GunInfo.h"
#include "foundation/update/kx_Behaviour.h"

namespace Vantor {

struct AmmoInformation {
    std::int32_t Bullets = 0;  // in the magazine
    std::int32_t Clips = 0;    // spare magazines or bullets, as the game's ammunition type says
};

class kx_GunPickUpBase : public kx_Behaviour {
public:
    std::int32_t GunID = 0;
    AmmoInformation Ammunition;
    bool AutoDestroy = true;

    // The catalogue entry of GunID, read once; null for an id outside the catalogue.
    const kx_GunInfo* GunInfo();

    // The local player asks to collect this pickup.
    virtual void PickUp() = 0;
    // Destroys the pickup object after `delay` seconds.
    virtual void DestroyAfter(float delay);

private:
    std::optional<kx_GunInfo> _gunInfo;
    std::int32_t cachedFor_ = -1;
};

}  // namespace Vantor
