/*
 * Builds the arms materials from a stored record and switches their main texture by team. Load
 * makes a fresh material and up to two textures per entry, taking only their names from the data.
 * SelectTeamMaterial later changes those same materials in place, so everything that holds one of
 * them sees the new texture.
 */
#include "player/kx_FPArmsMaterial.h"

#include "platform/assets/AssetService.h"
#include "platform/data/JsonRecord.h"
#include "platform/render/Texture2D.h"

namespace Vantor {

kx_FPArmsMaterial::MaterialColor::MaterialColor(std::shared_ptr<engine::Material> material) {
    if (!material) return;
    // The colour is read before the move, which leaves the parameter null.
    Color = material->color();
    Material = std::move(material);
}

namespace {
// The asset as stored: names of the material and its textures.
struct ArmsRecord {
    struct Entry {
        std::string Material;
        std::string Team1Texture;
        std::string Team2Texture;
        VANTOR_FIELDS(Entry, Material, Team1Texture, Team2Texture)
    };
    std::string materialColorPropertyName = "_Color";
    std::vector<Entry> ArmsMaterials;
    VANTOR_FIELDS(ArmsRecord, materialColorPropertyName, ArmsMaterials)
};

std::shared_ptr<engine::Texture> NamedTexture(const std::string& name) {
    // An empty name gives null and not a nameless texture, so an entry can lack the texture of one
    // team.
    if (name.empty()) return nullptr;
    auto texture = engine::Texture2D::Create(1, 1);
    texture->SetName(name);
    return texture;
}
}  // namespace

std::shared_ptr<kx_FPArmsMaterial> kx_FPArmsMaterial::Load(const std::string& assetName) {
    if (!engine::Assets::Exists(assetName)) return nullptr;
    auto record = engine::Assets::Load<ArmsRecord>(assetName);
    if (!record) return nullptr;
    auto asset = std::make_shared<kx_FPArmsMaterial>();
    asset->materialColorPropertyName = record->materialColorPropertyName;
    for (const auto& entry : record->ArmsMaterials) {
        TeamMaterial team;
        // An entry without a material name is still added, which keeps the indexes of
        // ArmsMaterials in step with the record.
        if (!entry.Material.empty()) {
            team.Material = engine::Material::Create();
            team.Material->SetName(entry.Material);
        }
        team.Team1Texture = NamedTexture(entry.Team1Texture);
        team.Team2Texture = NamedTexture(entry.Team2Texture);
        asset->ArmsMaterials.push_back(std::move(team));
    }
    return asset;
}

void kx_FPArmsMaterial::SelectTeamMaterial(Team team) const {
    for (const auto& entry : ArmsMaterials)
        if (entry.Material) entry.Material->SetMainTexture(team == Team::Team1 ? entry.Team1Texture : entry.Team2Texture);
}

}  // namespace Vantor
