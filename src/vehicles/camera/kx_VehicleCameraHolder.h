#pragma once
// While its object is enabled, the scene's vehicle camera takes this holder's
// settings and follow type (and, when asked, its position); disabled, the
// camera goes back to its own settings and the vehicles' follow type.

#include <memory>

#include "foundation/update/kx_Behaviour.h"
#include "vehicles/camera/kx_VehicleCameraSettings.h"
#include "vehicles/seats/kx_VehicleSettings.h"

namespace Vantor::Runtime::Vehicles {

class kx_VehicleCameraHolder : public kx_Behaviour {
    KX_BEHAVIOUR(kx_VehicleCameraHolder)
public:
    std::shared_ptr<const kx_VehicleCameraSettings> cameraSettings;
    VehicleCameraFollowType cameraFollowType = VehicleCameraFollowType::Orbit;
    bool moveToPosition = false;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Vantor::Runtime::Vehicles
