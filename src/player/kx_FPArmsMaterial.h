#pragma once
// The first-person arms' team textures, and the record of a material with
// the colour it had when recorded.

#include <memory>
#include <string>
#include <vector>

#include "foundation/types/KitEnums.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"

namespace Vantor {

class kx_FPArmsMaterial {
public:
    class TeamMaterial {
    public:
        std::shared_ptr<engine::Material> Material;
        std::shared_ptr<engine::Texture> Team1Texture;
        std::shared_ptr<engine::Texture> Team2Texture;
    };

    class MaterialColor {
    public:
        std::shared_ptr<engine::Material> Material;
        engine::Color Color = engine::Color::white();
        MaterialColor() = default;
        // Records the material and its current colour (nothing for an empty material).
        explicit MaterialColor(std::shared_ptr<engine::Material> material);
    };

    std::string materialColorPropertyName = "_Color";
    std::vector<TeamMaterial> ArmsMaterials;

    // The asset of that name: one material per entry and its two team
    // textures, each named as the data names them. None when the asset is missing.
    static std::shared_ptr<kx_FPArmsMaterial> Load(const std::string& assetName = "FPArmsMaterial");

    // Each entry with a material takes Team1Texture for Team1, else Team2Texture.
    void SelectTeamMaterial(Team team) const;
};

}  // namespace Vantor
