#include "player/kx_FPArmsMaterial.h"

namespace Vantor {

kx_FPArmsMaterial::MaterialColor::MaterialColor(std::shared_ptr<engine::Material> material) {
    if (!material) return;
    Color = material->color();
    Material = std::move(material);
}

void kx_FPArmsMaterial::SelectTeamMaterial(Team team) const {
    for (const auto& entry : ArmsMaterials)
        if (entry.Material) entry.Material->SetMainTexture(team == Team::Team1 ? entry.Team1Texture : entry.Team2Texture);
}

}  // namespace Vantor
