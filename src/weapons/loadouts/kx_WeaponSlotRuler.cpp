/*
 * Decides whether a gun type may go in a slot by searching that slot's list. Instance prefers the
 * asset name given by the game data and otherwise uses the built-in one.
 */
#include "weapons/loadouts/kx_WeaponSlotRuler.h"

#include <algorithm>

#include "foundation/config/kx_GameData.h"
#include "platform/assets/AssetService.h"

namespace Vantor {

std::shared_ptr<const kx_WeaponSlotRuler> kx_WeaponSlotRuler::Instance() {
    std::string name = kAssetName;
    if (const kx_GameData* data = kx_GameData::Instance(); data && !data->weaponSlotRuler.empty())
        name = data->weaponSlotRuler;
    return engine::Assets::Load<kx_WeaponSlotRuler>(name);
}

bool kx_WeaponSlotRuler::CanBeOnSlot(GunType type, int slotID) const {
    switch (slotID) {
        case 0: return TypeInList(type, primarySlots);
        case 1: return TypeInList(type, secondarySlots);
        case 2: return TypeInList(type, letalSlots);
        // Slot 3 is the perks slot, but negative numbers and those above 3 end up here as well.
        default: return TypeInList(type, perksSlots);
    }
}

bool kx_WeaponSlotRuler::TypeInList(GunType type, const std::vector<GunType>& list) {
    return std::find(list.begin(), list.end(), type) != list.end();
}

}  // namespace Vantor
