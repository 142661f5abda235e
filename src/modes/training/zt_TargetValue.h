#pragma once
// The shooting range's settings (configuration asset "Target Value"): how
// fast targets start and how fast they get, their health, how long a
// taken-down target stays hidden, and whether takedowns score and speed a
// target up.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/data/JsonRecord.h"

namespace Vantor {

class zt_TargetValue {
public:
    static constexpr const char* kAssetName = "Target Value";

    std::int32_t initialSpeed = 2;        // starting speed of a target, units per second
    std::int32_t maxSpeed = 150;          // the speed at which a target is complete
    std::int32_t speedIncreaseRate = 2;   // speed added at each takedown
    float targetHeath = 100;              // health of a target
    std::int32_t targetRespawnSeconds = 2;  // time a taken-down target stays hidden
    bool enableScore = true;              // a takedown scores
    bool increaseSpeedOnHit = true;       // a takedown raises the speed

    // The asset as its file holds it now (read on every call, nothing kept). Values
    // no range can play with (a health of 0 or less, negative speeds or times) give
    // the defaults and a warning.
    static std::shared_ptr<const zt_TargetValue> Instance();

    // Why these values cannot be played with; empty when they can.
    std::string Problem() const;

    VANTOR_FIELDS(zt_TargetValue, initialSpeed, maxSpeed, speedIncreaseRate, targetHeath, targetRespawnSeconds,
                  enableScore, increaseSpeedOnHit)
};

}  // namespace Vantor
