/*
 * Hands out the settings asset when it exists, and otherwise a new default-constructed object on
 * each call.
 */
#include "player/animation/kx_FPLegsSettings.h"

#include "platform/assets/AssetService.h"

namespace Vantor {

std::shared_ptr<const kx_FPLegsSettings> kx_FPLegsSettings::Instance() {
    if (!engine::Assets::Exists(kAssetName)) return std::make_shared<const kx_FPLegsSettings>();
    return engine::Assets::Load<kx_FPLegsSettings>(kAssetName);
}

}  // namespace Vantor
