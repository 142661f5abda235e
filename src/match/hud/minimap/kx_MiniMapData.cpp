/*
 * Supplies the minimap configuration and builds its icons from built-in shapes instead of image
 * files. Load fetches the asset by its fixed name, and the two sprite getters call NamedSprite on
 * first use and keep the result for later calls.
 */
#include "match/hud/minimap/kx_MiniMapData.h"

#include "platform/assets/AssetService.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/BuiltinSprites.h"

namespace Vantor {

std::shared_ptr<engine::Sprite> NamedSprite(const std::string& name) {
    if (name.empty()) return nullptr;
    // The game ships no icon files: a marker is the engine's dot, an arrow its arrow.
    namespace Shapes = engine::ui::BuiltinSprites;
    // The match is case-sensitive and works anywhere in the name: "Arrow Up" gives the arrow,
    // "arrow" the circle.
    const std::shared_ptr<engine::Sprite> shape =
        Shapes::Get(name.find("Arrow") != std::string::npos ? Shapes::kArrow : Shapes::kCircle);
    // A new sprite is made around the shape's texture so that SetName labels this copy and not the
    // shared built-in one.
    auto sprite = engine::Sprite::Create(shape ? shape->texture() : nullptr);
    sprite->SetName(name);
    return sprite;
}

std::shared_ptr<const kx_MiniMapData> kx_MiniMapData::Load() { return engine::Assets::Load<kx_MiniMapData>(kAssetName); }

std::shared_ptr<engine::Sprite> kx_MiniMapData::TeamMateSprite() const {
    // The cache is mutable so a const, shared record can fill it. Once built, a later change of
    // the icon name has no effect; an empty name yields null and is tried again on each call.
    if (!teamMate_) teamMate_ = NamedSprite(TeamMateIcon);
    return teamMate_;
}

std::shared_ptr<engine::Sprite> kx_MiniMapData::EnemySprite() const {
    if (!enemy_) enemy_ = NamedSprite(EnemyIcon);
    return enemy_;
}

}  // namespace Vantor
