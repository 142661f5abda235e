#pragma once
// A bot's body numbers (configuration asset, "AISoldierSettings" by default):
// speeds in units per second and the ranges that drive its decisions.

#include <memory>
#include <string_view>

#include "platform/data/JsonRecord.h"

namespace Vantor {

class kx_AISoldierSettings {
public:
    static constexpr const char* kAssetName = "AISoldierSettings";

    float walkSpeed = 4;
    float runSpeed = 8;
    float crounchSpeed = 2;  // kept for the asset; a crouching bot always moves at 2
    float rotationSmoothing = 6;
    float closeRange = 10;
    float mediumRange = 25;
    float farRange = 20;
    float limitRange = 50;

    static std::shared_ptr<const kx_AISoldierSettings> Load(std::string_view name = kAssetName);

    VANTOR_FIELDS(kx_AISoldierSettings, walkSpeed, runSpeed, crounchSpeed, rotationSmoothing, closeRange, mediumRange,
                  farRange, limitRange)
};

}  // namespace Vantor
