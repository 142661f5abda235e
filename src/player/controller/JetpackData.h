#pragma once
// The jetpack's tuning (configuration asset "Jetpack Data", read again on
// every access): whether jetpacks exist, the height limit offline, lift,
// steering, fuel and the camera shake while flying.

#include <memory>

#include "platform/data/JsonRecord.h"
#include "player/camera/ShakerPresent.h"

namespace Vantor {

// A shake preset as the asset stores it: its tuning, not its run state.
void WriteJsonValue(engine::Json& out, const ShakerPresent& preset);
void ReadJsonValue(const engine::Json& in, ShakerPresent& preset, engine::JsonReadContext& context);

class JetpackData {
public:
    // Lowest (x) and highest (y) vertical speed of a flight.
    struct Range {
        float x = 0;
        float y = 0;
        VANTOR_FIELDS(Range, x, y)
    };

    bool canUseJettPack = true;
    float JettPackMaxYLevel = 100;
    float jetPackUpForce = 1;
    float jetPackMoveForce = 0.6f;
    float jetPackMaxFuel = 100;
    float jetPackMinReqFuel = 20;
    float jetPackStartDelay = 0.3f;
    float jetPackFuelUsePerSec = 20;
    float jetPackFuelResetDelay = 2;
    float jetPackFuelRecoverTime = 10;
    Range jetPackMinMaxUpForce{-4, 6};
    ShakerPresent jetPackShakerPresent;

    static constexpr const char* kAssetName = "Jetpack Data";
    static std::shared_ptr<const JetpackData> Instance();

    VANTOR_FIELDS(JetpackData, canUseJettPack, JettPackMaxYLevel, jetPackUpForce, jetPackMoveForce, jetPackMaxFuel,
                  jetPackMinReqFuel, jetPackStartDelay, jetPackFuelUsePerSec, jetPackFuelResetDelay,
                  jetPackFuelRecoverTime, jetPackMinMaxUpForce, jetPackShakerPresent)
};

}  // namespace Vantor
