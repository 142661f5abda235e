/*
 * Fetches a barricade's settings by asset name and hands them out shared and read-only.
 */
#include "modes/zombies/kx_ZWSBarricadeSettings.h"

#include "platform/assets/AssetService.h"

namespace Vantor {

std::shared_ptr<const kx_ZWSBarricadeSettings> kx_ZWSBarricadeSettings::Load(std::string_view name) {
    return engine::Assets::Load<kx_ZWSBarricadeSettings>(name);
}

}  // namespace Vantor
