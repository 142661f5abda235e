/*
 * Fetches the two kinds of bot settings by name from the asset service as shared read-only
 * objects; the brain uses built-in defaults when it holds none.
 */
#include "modes/bots/kx_AIBehaviorSettings.h"
#include "modes/bots/kx_AISoldierSettings.h"
#include "platform/assets/AssetService.h"

namespace Vantor {

std::shared_ptr<const kx_AIBehaviorSettings> kx_AIBehaviorSettings::Load(std::string_view name) {
    return engine::Assets::Load<kx_AIBehaviorSettings>(name);
}

std::shared_ptr<const kx_AISoldierSettings> kx_AISoldierSettings::Load(std::string_view name) {
    return engine::Assets::Load<kx_AISoldierSettings>(name);
}

}  // namespace Vantor
