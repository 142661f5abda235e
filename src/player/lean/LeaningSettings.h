#pragma once
// How far and how fast the player leans.

#include "platform/data/JsonRecord.h"

namespace Vantor {

class LeaningSettings {
public:
    float leanSpeed = 10;
    float leaningOffset = 0.15f;  // sideways camera shift
    float leaningAngle = 10;      // roll, degrees

    VANTOR_FIELDS(LeaningSettings, leanSpeed, leaningOffset, leaningAngle)
};

}  // namespace Vantor
