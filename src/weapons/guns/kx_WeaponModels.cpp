/*
 * Finds weapon model records by name in the loaded asset.
 */
#include "weapons/guns/kx_WeaponModels.h"

#include "platform/assets/AssetService.h"

namespace Vantor {

std::shared_ptr<const kx_WeaponModels> kx_WeaponModels::Instance() {
    return engine::Assets::Load<kx_WeaponModels>(kAssetName);
}

// With duplicate names the first wins; the pointer holds only while Models stays unchanged.
const WeaponModelRecord* kx_WeaponModels::Find(const std::string& name) const {
    for (const auto& m : Models)
        if (m.Name == name) return &m;
    return nullptr;
}

}  // namespace Vantor
