#pragma once
// The tuning of the vehicle camera (a data asset a camera, a rig or a holder refers to).

#include <memory>
#include <string>

#include "platform/data/JsonRecord.h"

namespace Vantor::Runtime::Vehicles {

class kx_VehicleCameraSettings {
public:
    static constexpr const char* kAssetName = "VehicleCameraSettings";

    float Distance = 5;      // orbit radius
    float YawLimit = 45;     // degrees from the vehicle's heading
    float PitchLimit = 15;   // degrees from the vehicle's pitch
    float Damping = 5;
    float FieldOfView = 60;  // degrees
    float Sensitivity = 1;
    float MobileSensitivity = 0.5f;

    // The phone's sensitivity on phones, else the mouse's.
    float GetSensitivity() const;
    // The named asset (the defaults without a file).
    static std::shared_ptr<const kx_VehicleCameraSettings> Load(const std::string& name = kAssetName);

    VANTOR_FIELDS(kx_VehicleCameraSettings, Distance, YawLimit, PitchLimit, Damping, FieldOfView, Sensitivity,
                  MobileSensitivity)
};

}  // namespace Vantor::Runtime::Vehicles
