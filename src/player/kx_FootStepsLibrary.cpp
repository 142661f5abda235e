/*
 * Loads the footstep asset and finds the sound group for a surface tag.
 */
#include "player/kx_FootStepsLibrary.h"

#include "platform/assets/AssetService.h"

namespace Vantor {

std::shared_ptr<const kx_FootStepsLibrary> kx_FootStepsLibrary::Instance() {
    if (!engine::Assets::Exists(kAssetName)) return nullptr;
    return engine::Assets::Load<kx_FootStepsLibrary>(kAssetName);
}

// The result points into Groups, so it must not outlive the library.
const kx_FootStepsLibrary::AudioGroup* kx_FootStepsLibrary::GetGroupFor(const std::string& tag) const {
    for (const auto& group : Groups)
        if (group.Tag == tag) return &group;
    return Groups.empty() ? nullptr : &Groups.front();
}

}  // namespace Vantor
