/*
 * Fetches the glint settings from the asset service under their fixed name.
 */
#include "weapons/fx/kx_SniperGlintSettings.h"

#include "platform/assets/AssetService.h"

namespace Vantor {

std::shared_ptr<const kx_SniperGlintSettings> kx_SniperGlintSettings::Load() {
    return engine::Assets::Load<kx_SniperGlintSettings>(kAssetName);
}

}  // namespace Vantor
