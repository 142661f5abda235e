#pragma once
// A barricade's numbers (configuration asset "ZWSBarricadeSettings"): its
// full health, what one repair adds and how often a player may send one, and
// where a zombie stands to hit it (both offsets in the barricade's own space,
// the attack spot outside the window).

#include <memory>
#include <string_view>

#include "platform/data/JsonRecord.h"
#include "platform/math/Vector3.h"

namespace Vantor {

class kx_ZWSBarricadeSettings {
public:
    static constexpr const char* kAssetName = "ZWSBarricadeSettings";

    int maxHealth = 100;
    int repairAmount = 25;
    int repairMoneyGain = 100;  // no points economy reads it
    float repairInterval = 1;   // seconds between two repairs of one player
    // A vector as the file writes it.
    struct Offset {
        float x = 0, y = 0, z = 0;
        engine::Vector3 vector() const { return {x, y, z}; }
        VANTOR_FIELDS(Offset, x, y, z)
    };
    Offset attackPositionOffset;
    Offset attackLookAtPositionOffset;

    static std::shared_ptr<const kx_ZWSBarricadeSettings> Load(std::string_view name = kAssetName);

    VANTOR_FIELDS(kx_ZWSBarricadeSettings, maxHealth, repairAmount, repairMoneyGain, repairInterval,
                  attackPositionOffset, attackLookAtPositionOffset)
};

}  // namespace Vantor
