// The HUD's named icons are pictures drawn in code: each weapon type its own
// silhouette (found from the catalogue's icon names or the words of a name),
// a badge per level, and art for any other name; one shared sprite per name.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/config/kx_GameData.h"
#include "foundation/ui/HudIconArt.h"
#include "foundation/ui/HudIcons.h"
#include "platform/core/Engine.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"

using namespace Vantor;

namespace {

class HudIconsTest : public ::testing::Test {
protected:
    engine::Engine client{engine::EngineOptions{3, "", false}};
};

// The share of pixels a picture covers (alpha above a half), and its pixels as a key.
float Coverage(const engine::Texture2D& t) {
    int covered = 0;
    for (const engine::Color& c : t.GetPixels()) covered += c.a > 0.5f;
    return static_cast<float>(covered) / static_cast<float>(t.width() * t.height());
}
std::vector<bool> Shape(const engine::Texture2D& t) {
    std::vector<bool> shape;
    for (const engine::Color& c : t.GetPixels()) shape.push_back(c.a > 0.5f);
    return shape;
}

TEST_F(HudIconsTest, EveryWeaponTypeHasASilhouetteOfItsOwn) {
    std::set<std::vector<bool>> shapes;
    for (int type = 0; type <= static_cast<int>(GunType::Aid); ++type) {
        SCOPED_TRACE(type);
        const auto art = HudIconArt::WeaponSilhouette(static_cast<GunType>(type));
        ASSERT_TRUE(art);
        EXPECT_EQ(art->GetPixel(0, art->height() - 1).a, 0.0f) << "clear around the silhouette";
        EXPECT_GT(Coverage(*art), 0.08f) << "a silhouette, not an empty picture";
        EXPECT_LT(Coverage(*art), 0.6f) << "a silhouette, not a box";
        // White, so the image showing it tints it.
        for (const engine::Color& c : art->GetPixels()) {
            if (c.a > 0.5f) {
                ASSERT_GT(c.r, 0.99f);
            }
        }
        EXPECT_EQ(art->uploadedPixels().size(), art->GetPixels().size()) << "handed to the renderer";
        shapes.insert(Shape(*art));
    }
    EXPECT_EQ(shapes.size(), static_cast<std::size_t>(GunType::Aid) + 1);
}

TEST_F(HudIconsTest, NamesFindTheirKindOfPicture) {
    const struct {
        const char* name;
        std::optional<GunType> weapon;
        int level;
    } cases[] = {
        {"Sniper Icon", GunType::Sniper, 0},
        {"Grenade Launcher Icon", GunType::Launcher, 0},  // a launcher, though it names grenades
        {"Burst Rifle Icon", GunType::Burst, 0},
        {"Assault Rifle Icon", GunType::Machinegun, 0},
        {"Molotov Icon", GunType::Grenade, 0},
        {"Adrenaline Icon", GunType::Aid, 0},
        {"Sniper Scope", std::nullopt, 0},  // not an icon
        {"level_1", std::nullopt, 1},
        {"level_12", std::nullopt, 12},
        {"level_", std::nullopt, 0},
        {"level_x1", std::nullopt, 0},
        {"level_99999999999999", std::nullopt, 0},
        {"Depot Preview", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HudIconArt::WeaponTypeOf(c.name), c.weapon);
        EXPECT_EQ(HudIconArt::LevelOf(c.name), c.level);
        const auto sprite = HudIcons::Named(c.name);
        ASSERT_TRUE(sprite && sprite->texture()) << "every name has a picture";
        EXPECT_EQ(sprite->name(), c.name);
        EXPECT_EQ(HudIcons::Named(c.name), sprite) << "one sprite per name";
        EXPECT_GT(Coverage(*sprite->texture()), 0.05f);
    }
    EXPECT_EQ(HudIcons::Named(""), nullptr);
}

TEST_F(HudIconsTest, TheCatalogueNamesTheWeaponOfAnIcon) {
    kx_GameData::RuntimeInitialize();
    const kx_GameData* data = kx_GameData::Instance();
    ASSERT_TRUE(data && !data->AllWeapons.empty());
    for (const kx_GunInfo& gun : data->AllWeapons) {
        SCOPED_TRACE(gun.Name);
        EXPECT_EQ(HudIconArt::WeaponTypeOf(gun.GunIcon), gun.Type);
        EXPECT_EQ(Shape(*HudIcons::Named(gun.GunIcon)->texture()), Shape(*HudIconArt::WeaponSilhouette(gun.Type)));
    }
}

TEST_F(HudIconsTest, LevelBadgesChangeWithTheLevel) {
    // Within a tier the chevrons grow, across tiers the metal changes: no two of the first ten alike.
    std::set<std::vector<float>> badges;
    for (int level = 1; level <= 10; ++level) {
        const auto badge = HudIconArt::LevelBadge(level);
        std::vector<float> key;
        for (const engine::Color& c : badge->GetPixels()) key.insert(key.end(), {c.r, c.g, c.b, c.a});
        badges.insert(key);
    }
    EXPECT_EQ(badges.size(), 10u);
}

}  // namespace
