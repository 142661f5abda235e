/*
 * Picks the sensitivity by platform at each call, so nothing is cached, and fetches the tuning by
 * asset name through the asset service.
 */
#include "vehicles/camera/kx_VehicleCameraSettings.h"

#include "foundation/net/kx_UtilityHelper.h"
#include "platform/assets/AssetService.h"

namespace Vantor::Runtime::Vehicles {

float kx_VehicleCameraSettings::GetSensitivity() const {
    return kx_UtilityHelper::isMobile ? MobileSensitivity : Sensitivity;
}

std::shared_ptr<const kx_VehicleCameraSettings> kx_VehicleCameraSettings::Load(const std::string& name) {
    return engine::Assets::Load<kx_VehicleCameraSettings>(name);
}

}  // namespace Vantor::Runtime::Vehicles
