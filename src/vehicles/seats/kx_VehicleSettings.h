#pragma once
// The vehicles' configuration asset ("VehicleSettings"): respawn of wrecks,
// passengers forced into first person, and how the vehicle camera follows.

#include <cstdint>

#include "platform/data/JsonRecord.h"

namespace Vantor::Runtime::Vehicles {

enum class VehicleCameraFollowType : std::int32_t { Follow = 0, Orbit = 1, Look = 2, Custom = 3 };

class kx_VehicleSettings {
public:
    static constexpr const char* kAssetName = "VehicleSettings";

    bool vehicleRespawn = true;
    bool forceFPModeForPassengers = false;
    VehicleCameraFollowType cameraFollowType = VehicleCameraFollowType::Orbit;

    // Loaded on first use and kept for the client's run.
    static const kx_VehicleSettings& Instance();
    // Replaces the cached settings (tests, runner options).
    static void Override(const kx_VehicleSettings& settings);
    static void Unload();
    static bool IsThirdPerson();

    VANTOR_FIELDS(kx_VehicleSettings, vehicleRespawn, forceFPModeForPassengers, cameraFollowType)
};

}  // namespace Vantor::Runtime::Vehicles
