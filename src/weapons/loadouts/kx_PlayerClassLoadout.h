#pragma once
// One class's loadout: four gun ids of the game data's weapon list. Its text
// form is "Primary&Secondary&Perks&Letal".

#include <string>

#include "foundation/config/kx_GunInfo.h"
#include "platform/data/JsonRecord.h"

namespace Vantor {

class kx_PlayerClassLoadout {
public:
    int Primary = 0;
    int Secondary = 1;
    int Perks = 2;
    int Letal = 3;

    // Reads the ids in order; a shorter text leaves the remaining ones
    // unchanged. A part that is not a decimal integer changes nothing at all
    // (logged) and answers false.
    bool FromString(const std::string& text);
    // The part at index slot of the ","-joined texts of all classes; nothing
    // changes (false) when there is no such part or it is malformed.
    bool FromString(const std::string& all, int slot);
    std::string ToString() const;

    const kx_GunInfo& GetPrimaryGunInfo() const;
    const kx_GunInfo& GetSecondaryGunInfo() const;
    const kx_GunInfo& GetPerksGunInfo() const;
    const kx_GunInfo& GetLetalGunInfo() const;

    VANTOR_FIELDS(kx_PlayerClassLoadout, Primary, Secondary, Perks, Letal)
};

}  // namespace Vantor
