/*
 * Draws a named icon on first request and returns the stored sprite afterwards; the cache is per
 * thread and needs no lock.
 */
#include "foundation/ui/HudIcons.h"

#include <unordered_map>

#include "foundation/ui/HudIconArt.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"

namespace Vantor::HudIcons {

std::shared_ptr<engine::Sprite> Named(const std::string& name) {
    if (name.empty()) return nullptr;
    thread_local std::unordered_map<std::string, std::shared_ptr<engine::Sprite>> sprites;
    // A new name gets an empty entry, which the reference below fills in place.
    auto& sprite = sprites[name];
    if (!sprite) {
        std::shared_ptr<engine::Texture2D> art = HudIconArt::Draw(name);
        sprite = engine::Sprite::Create(std::move(art));
        sprite->SetName(name);
    }
    return sprite;
}

}  // namespace Vantor::HudIcons
