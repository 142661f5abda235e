#pragma once
// Which bullet-hole materials each surface gets (configuration asset
// "BulletDecalList"): entries by surface tag, each with its materials and a
// size range, and the entry used for any other tag.

#include <memory>
#include <string>
#include <vector>

#include "platform/data/JsonRecord.h"
#include "platform/math/Vector2.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

namespace Vantor {

class kx_BulletDecalList {
public:
    static constexpr const char* kAssetName = "BulletDecalList";

    struct SurfaceDecal {
        std::string SurfaceTag;
        std::vector<std::shared_ptr<engine::Material>> DecalMaterials;
        engine::Vector2 SizeRange{0.9f, 1.2f};
        // A uniformly random material; none without materials.
        std::shared_ptr<engine::Material> GetMaterial() const;
    };

    int genericSurfaceId = 0;
    std::vector<SurfaceDecal> surfaceDecals;

    // The first entry of the hit object's tag, else the generic one; none for an empty list.
    const SurfaceDecal* GetDecalForTag(const engine::Transform* hit) const;
    const SurfaceDecal* GetDecalForSurface(const std::string& tag) const;

    // A list built from the asset (materials named as the data names them); empty without it.
    static std::shared_ptr<const kx_BulletDecalList> Load();
};

// The asset's file form.
struct BulletDecalListData {
    struct Range {
        float x = 0.9f;
        float y = 1.2f;
        VANTOR_FIELDS(Range, x, y)
    };
    struct Entry {
        std::string SurfaceTag;
        std::vector<std::string> DecalMaterials;
        Range SizeRange;
        VANTOR_FIELDS(Entry, SurfaceTag, DecalMaterials, SizeRange)
    };
    int genericSurfaceId = 0;
    std::vector<Entry> surfaceDecals;
    VANTOR_FIELDS(BulletDecalListData, genericSurfaceId, surfaceDecals)
};

}  // namespace Vantor
