/*
 * Fetches the bob tuning through the asset service under the class's own asset name.
 */
#include "weapons/guns/kx_WeaponBobSettings.h"

#include "platform/assets/AssetService.h"

namespace Vantor {

std::shared_ptr<const kx_WeaponBobSettings> kx_WeaponBobSettings::Load() {
    return engine::Assets::Load<kx_WeaponBobSettings>(kAssetName);
}

}  // namespace Vantor
