/*
 * Turns the decal configuration into a list of surface entries and picks one by the tag of the hit
 * object. The lookup falls from a matching tag to the generic entry and then to the first one, so
 * it gives null only for an empty list. The returned pointers lead into surfaceDecals and hold
 * only while the list lives unchanged.
 */
#include "weapons/fx/kx_BulletDecalList.h"

#include "platform/assets/AssetService.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/math/Random.h"
#include "platform/render/Material.h"

namespace Vantor {

std::shared_ptr<engine::Material> kx_BulletDecalList::SurfaceDecal::GetMaterial() const {
    if (DecalMaterials.empty()) return nullptr;
    // This relies on the integer Range leaving out its upper bound: three materials must give the
    // index 0, 1 or 2.
    return DecalMaterials[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(DecalMaterials.size())))];
}

const kx_BulletDecalList::SurfaceDecal* kx_BulletDecalList::GetDecalForSurface(const std::string& tag) const {
    for (const SurfaceDecal& entry : surfaceDecals)
        if (entry.SurfaceTag == tag) return &entry;
    if (genericSurfaceId >= 0 && genericSurfaceId < static_cast<int>(surfaceDecals.size()))
        return &surfaceDecals[static_cast<std::size_t>(genericSurfaceId)];
    return surfaceDecals.empty() ? nullptr : &surfaceDecals.front();
}

const kx_BulletDecalList::SurfaceDecal* kx_BulletDecalList::GetDecalForTag(const engine::Transform* hit) const {
    return GetDecalForSurface(hit ? hit->tag() : std::string());
}

std::shared_ptr<const kx_BulletDecalList> kx_BulletDecalList::Load() {
    auto list = std::make_shared<kx_BulletDecalList>();
    if (auto data = engine::Assets::Load<BulletDecalListData>(kAssetName)) {
        list->genericSurfaceId = data->genericSurfaceId;
        for (const auto& e : data->surfaceDecals) {
            SurfaceDecal entry;
            entry.SurfaceTag = e.SurfaceTag;
            entry.SizeRange = engine::Vector2{e.SizeRange.x, e.SizeRange.y};
            for (const std::string& name : e.DecalMaterials) {
                auto material = engine::Material::Create("Standard");
                material->SetName(name);
                entry.DecalMaterials.push_back(std::move(material));
            }
            list->surfaceDecals.push_back(std::move(entry));
        }
        // The index is kept as it is, because GetDecalForSurface checks the range again: index 5
        // in a list of 3 falls through to entry 0.
        if (list->genericSurfaceId < 0 || list->genericSurfaceId >= static_cast<int>(list->surfaceDecals.size()))
            engine::Debug::LogWarning("BulletDecalList: the generic entry is not in the list; the first one is used.");
    }
    return list;
}

}  // namespace Vantor
