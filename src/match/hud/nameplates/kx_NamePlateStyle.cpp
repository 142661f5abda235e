/*
 * Turns the plate settings into things the GUI can draw: a text style built anew on each call, and
 * two textures created on first request and then kept in mutable members, so a const shared style
 * can still fill them. Later changes to the texture names do not replace a texture already cached.
 */
#include "match/hud/nameplates/kx_NamePlateStyle.h"

#include "platform/assets/AssetService.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/BuiltinSprites.h"

namespace Vantor {

namespace {
// A plain white texture standing for the named image (tinted when drawn).
std::shared_ptr<engine::Texture2D> NamedTexture(std::shared_ptr<engine::Texture2D>& cache, const std::string& name) {
    // A filled cache is returned whatever the name; an empty name with an empty cache gives null.
    if (!cache && !name.empty()) {
        cache = engine::Texture2D::Create(4, 4);
        cache->SetName(name);
    }
    return cache;
}
}  // namespace

std::shared_ptr<const kx_NamePlateStyle> kx_NamePlateStyle::Load() { return engine::Assets::Load<kx_NamePlateStyle>(kAssetName); }

engine::GUIStyle kx_NamePlateStyle::style() const {
    engine::GUIStyle s("NamePlate");
    s.fontSize = FontSize;
    s.normal.textColor = TextColor;
    s.fontStyle = Bold ? engine::ui::FontStyle::Bold : engine::ui::FontStyle::Normal;
    s.alignment = engine::ui::TextAnchor::MiddleCenter;
    // The drawer's label box is only 10 by 11 pixels, so a name must be allowed to spill over it,
    // evenly on both sides through the centring.
    s.clipping = engine::TextClipping::Overflow;
    s.wordWrap = false;
    return s;
}

std::shared_ptr<engine::Texture2D> kx_NamePlateStyle::IndicatorIconTexture() const {
    // The game ships no icon files: a far player's marker is the engine's dot.
    if (!indicator_ && !IndicatorIcon.empty())
        if (const std::shared_ptr<engine::Sprite> dot = engine::ui::BuiltinSprites::Get(engine::ui::BuiltinSprites::kCircle))
            indicator_ = dot->texture();
    // Returns the dot untouched if it was found; otherwise this makes the plain texture.
    return NamedTexture(indicator_, IndicatorIcon);
}

std::shared_ptr<engine::Texture2D> kx_NamePlateStyle::HealthBarTextureAsset() const {
    return NamedTexture(bar_, HealthBarTexture);
}

}  // namespace Vantor
