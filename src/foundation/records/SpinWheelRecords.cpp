/*
 * Turns the wheel script's JSON reply into sectors held by item number, and those into the sectors
 * held by name that the client keeps. Parse reads the text in two stages, because the sector list
 * arrives as JSON text inside a JSON string. Rebuild then takes the parsed data and resolves each
 * prize through GetName.
 */
#include "foundation/records/SpinWheelRecords.h"

#include "foundation/config/kx_GameData.h"
#include "platform/core/Log.h"

namespace Vantor {

std::string WheelData::GetName() const {
    constexpr int kWeapon = 0;
    if (itemType == kWeapon) {
        const kx_GameData* data = kx_GameData::Instance();
        // The item id is a position in the weapon list, so a negative or too large one falls
        // through to "default" instead of reading out of range.
        if (data && itemID >= 0 && itemID < static_cast<int>(data->AllWeapons.size()))
            return data->AllWeapons[static_cast<std::size_t>(itemID)].Name;
    }
    // Camo, operator, emblem and card catalogues join as their features arrive.
    return "default";
}

void SpinWheelCommonData::Rebuild(const SpinWheelInternalData& data) {
    metadata.clear();
    for (const WheelData& sector : data.metadata) {
        SpinWheel::Wheel wheel;
        wheel.nftName = sector.GetName();
        wheel.shopItemType = sector.itemType;
        wheel.quantity = sector.quantity;
        metadata.push_back(std::move(wheel));
    }
    version = data.version;
}

std::optional<SpinWheelInternalData> SpinWheelInternalData::Parse(const std::string& text) {
    engine::JsonParseResult parsed = engine::JsonParse(text);
    if (!parsed || !parsed.value.is_object() || !parsed.value.contains("metadata") ||
        !parsed.value["metadata"].is_string()) {
        engine::Debug::LogWarning("Spin wheel reply is not the wheel's JSON; the wheel is kept.");
        return std::nullopt;
    }
    SpinWheelInternalData data;
    // A version that is missing or cannot be read as an integer stays 0 and does not reject the
    // reply.
    std::int64_t version = 0;
    if (parsed.value.contains("version") && engine::JsonToInt64(parsed.value["version"], version))
        data.version = static_cast<int>(version);
    const std::string sectors = parsed.value["metadata"].get<std::string>();
    // Empty sector text is accepted and gives a wheel without sectors, while a single read error
    // in the list rejects the whole reply.
    if (!sectors.empty()) {
        engine::JsonReadResult read = engine::FromJsonText(sectors, data.metadata);
        if (!read.parsed || !read.errors.empty()) {
            engine::Debug::LogWarning("Spin wheel sectors are not a list of sectors; the wheel is kept.");
            return std::nullopt;
        }
    }
    return data;
}

}  // namespace Vantor
