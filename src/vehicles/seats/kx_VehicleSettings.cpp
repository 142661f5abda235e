/*
 * Keeps one settings object per thread, copied from the asset on first use and held until it is
 * replaced or dropped.
 */
#include "vehicles/seats/kx_VehicleSettings.h"

#include <memory>

#include "platform/assets/AssetService.h"
#include "player/thirdperson/kx_CameraViewSettings.h"

namespace Vantor::Runtime::Vehicles {

namespace {
thread_local std::shared_ptr<kx_VehicleSettings> t_settings;
}

const kx_VehicleSettings& kx_VehicleSettings::Instance() {
    // After Unload the next call loads the asset again, without any earlier override. Fetch the
    // reference anew after Override or Unload.
    if (!t_settings)
        t_settings = std::make_shared<kx_VehicleSettings>(*engine::Assets::Load<kx_VehicleSettings>(kAssetName));
    return *t_settings;
}

void kx_VehicleSettings::Override(const kx_VehicleSettings& settings) {
    t_settings = std::make_shared<kx_VehicleSettings>(settings);
}

void kx_VehicleSettings::Unload() { t_settings.reset(); }

bool kx_VehicleSettings::IsThirdPerson() { return kx_CameraViewSettings::IsThirdPerson(); }

}  // namespace Vantor::Runtime::Vehicles
