#include "match/hud/minimap/kx_MiniMapData.h"

#include "platform/assets/AssetService.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"

namespace Vantor {

std::shared_ptr<engine::Sprite> NamedSprite(const std::string& name) {
    if (name.empty()) return nullptr;
    auto texture = engine::Texture2D::Create(4, 4);
    texture->SetName(name);
    auto sprite = engine::Sprite::Create(texture);
    sprite->SetName(name);
    return sprite;
}

std::shared_ptr<const kx_MiniMapData> kx_MiniMapData::Load() { return engine::Assets::Load<kx_MiniMapData>(kAssetName); }

std::shared_ptr<engine::Sprite> kx_MiniMapData::TeamMateSprite() const {
    if (!teamMate_) teamMate_ = NamedSprite(TeamMateIcon);
    return teamMate_;
}

std::shared_ptr<engine::Sprite> kx_MiniMapData::EnemySprite() const {
    if (!enemy_) enemy_ = NamedSprite(EnemyIcon);
    return enemy_;
}

}  // namespace Vantor
