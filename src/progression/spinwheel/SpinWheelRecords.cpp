/*
 * Converts the server's wheel sectors into the display list the wheel uses, with GetName supplying
 * each sector's label.
 */
#include "progression/spinwheel/SpinWheelRecords.h"

#include "foundation/config/kx_GameData.h"

namespace Vantor {

std::string WheelData::GetName() const {
    constexpr int kWeapon = 0;
    if (itemType == kWeapon) {
        const kx_GameData* data = kx_GameData::Instance();
        // An itemID outside the weapon list, or missing game data, falls through to "default".
        if (data && itemID >= 0 && itemID < static_cast<int>(data->AllWeapons.size()))
            return data->AllWeapons[static_cast<std::size_t>(itemID)].Name;
    }
    // Camo, operator, emblem and card catalogues join as their features arrive.
    return "default";
}

void SpinWheelCommonData::Rebuild(const SpinWheelInternalData& data) {
    // Clearing first makes a repeated Rebuild replace the sectors, which keep the order of the
    // data.
    metadata.clear();
    for (const WheelData& sector : data.metadata) {
        Wheel wheel;
        wheel.nftName = sector.GetName();
        wheel.shopItemType = sector.itemType;
        wheel.quantity = sector.quantity;
        metadata.push_back(std::move(wheel));
    }
    version = data.version;
}

}  // namespace Vantor
