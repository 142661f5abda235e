#pragma once
// The pictures behind the HUD's named icons, drawn in code as flat shapes:
// a white silhouette per weapon type (tinted by the image that shows it), a
// coloured badge per level, a scope reticle, map cards and emblems. Every name
// gets a picture; a name of no known kind gets an emblem of its own colours.

#include <memory>
#include <optional>
#include <string>

#include "foundation/types/KitEnums.h"

namespace engine {
class Texture2D;
}

namespace Vantor::HudIconArt {

// The weapon type an icon name stands for: the catalogue's weapon whose icon it is,
// else a type named in it ("Sniper Icon"); none for other names.
std::optional<GunType> WeaponTypeOf(const std::string& iconName);
// The level of a "level_N" name; 0 for other names.
int LevelOf(const std::string& iconName);

std::shared_ptr<engine::Texture2D> WeaponSilhouette(GunType type);
std::shared_ptr<engine::Texture2D> LevelBadge(int level);
std::shared_ptr<engine::Texture2D> ScopeReticle();
// A card of sky, ground and buildings in colours picked from the name.
std::shared_ptr<engine::Texture2D> MapCard(const std::string& name);
// A round badge with a star, in colours picked from the name.
std::shared_ptr<engine::Texture2D> Emblem(const std::string& name);

// The picture for any icon name (never null for a non-empty name).
std::shared_ptr<engine::Texture2D> Draw(const std::string& iconName);

}  // namespace Vantor::HudIconArt
