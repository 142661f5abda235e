/*
 * Fetches one zombie kind's settings by asset name, as shared read-only data.
 */
#include "modes/zombies/kx_ZombieAISettings.h"

#include "platform/assets/AssetService.h"

namespace Vantor {

std::shared_ptr<const kx_ZombieAISettings> kx_ZombieAISettings::Load(std::string_view name) {
    return engine::Assets::Load<kx_ZombieAISettings>(name);
}

}  // namespace Vantor
