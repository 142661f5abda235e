/*
 * Loads the list anew per call, so a caller that indexes it keeps one pointer.
 */
#include "accounts/lobby/zt_BackgroundList.h"

#include "platform/assets/AssetService.h"

namespace Vantor {

std::shared_ptr<const zt_BackgroundList> zt_BackgroundList::Instance() {
    return engine::Assets::LoadFresh<zt_BackgroundList>(kAssetName);
}

}  // namespace Vantor
