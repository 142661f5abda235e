#pragma once
// The HUD's icons by sprite name (weapon icons, level icons): one shared
// sprite per name and client, so every image showing a name shows the same
// sprite. An empty name has no sprite.

#include <memory>
#include <string>

namespace engine {
class Sprite;
}

namespace Vantor::HudIcons {

std::shared_ptr<engine::Sprite> Named(const std::string& name);

}  // namespace Vantor::HudIcons
