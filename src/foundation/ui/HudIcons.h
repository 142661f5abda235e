#pragma once
// The HUD's icons by sprite name (weapon icons, level badges, scopes, map
// cards, emblems): one shared sprite per name and client, drawn in code when
// first asked for (`HudIconArt`), so every image showing a name shows the same
// picture. An empty name has no sprite.

#include <memory>
#include <string>

namespace engine {
class Sprite;
}

namespace Vantor::HudIcons {

std::shared_ptr<engine::Sprite> Named(const std::string& name);

}  // namespace Vantor::HudIcons
