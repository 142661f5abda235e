/*
 * Makes a sprite on the first request for a name and keeps it in a per-thread map, so later
 * requests return the same one.
 */
#include "match/hud/HudIcons.h"

#include <unordered_map>

#include "platform/render/Sprite.h"

namespace Vantor::HudIcons {

std::shared_ptr<engine::Sprite> Named(const std::string& name) {
    if (name.empty()) return nullptr;
    thread_local std::unordered_map<std::string, std::shared_ptr<engine::Sprite>> sprites;
    auto& sprite = sprites[name];
    if (!sprite) {
        sprite = engine::Sprite::Create(nullptr);
        sprite->SetName(name);
    }
    return sprite;
}

}  // namespace Vantor::HudIcons
