#pragma once
// Which gun types may sit in which loadout slot (configuration asset
// "WeaponSlotRuler", named by the game data's weaponSlotRuler). A slot list
// that was never filled allows nothing.

#include <memory>
#include <vector>

#include "foundation/types/KitEnums.h"
#include "platform/data/JsonRecord.h"

namespace Vantor {

class kx_WeaponSlotRuler {
public:
    static constexpr const char* kAssetName = "WeaponSlotRuler";

    std::vector<GunType> primarySlots;
    std::vector<GunType> secondarySlots;
    std::vector<GunType> perksSlots;
    std::vector<GunType> letalSlots;

    // The asset the game data names (this asset's own name when the game data
    // names none); the defaults, which allow nothing, when it is missing.
    static std::shared_ptr<const kx_WeaponSlotRuler> Instance();

    // Slot 0 primary, 1 secondary, 2 lethal, any other perks.
    bool CanBeOnSlot(GunType type, int slotID) const;
    static bool TypeInList(GunType type, const std::vector<GunType>& list);

    VANTOR_FIELDS(kx_WeaponSlotRuler, primarySlots, secondarySlots, perksSlots, letalSlots)
};

}  // namespace Vantor
