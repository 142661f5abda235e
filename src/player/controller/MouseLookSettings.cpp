/*
 * Supplies the look's smoothing settings: without game data, or with an empty asset name there, it
 * returns a default-constructed record, otherwise the loaded asset.
 */
#include "player/controller/MouseLookSettings.h"

#include "foundation/config/kx_GameData.h"
#include "platform/assets/AssetService.h"

namespace Vantor::Internal::Scriptables {

std::shared_ptr<const MouseLookSettings> MouseLookSettings::Load() {
    const kx_GameData* data = kx_GameData::Instance();
    if (!data || data->mouseLookSettings.empty()) return std::make_shared<const MouseLookSettings>();
    return engine::Assets::Load<MouseLookSettings>(data->mouseLookSettings);
}

}  // namespace Vantor::Internal::Scriptables
