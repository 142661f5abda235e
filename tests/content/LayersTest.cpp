// The game's layers as the built templates and cameras use them: the player
// camera leaves out the minimap's icons, the minimap camera the players'
// bodies, and the game data's layer masks name the same layers.

#include <gtest/gtest.h>

#include "content/Layers.h"
#include "content/bots/BotTemplates.h"
#include "content/hud/MapDisplays.h"
#include "content/player/PlayerTemplates.h"
#include "foundation/Foundation.h"
#include "foundation/config/kx_GameData.h"
#include "match/hud/minimap/kx_MiniMap.h"
#include "modes/bots/kx_AIShooterAgent.h"
#include "platform/core/Engine.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "player/kx_PlayerReferences.h"

using namespace engine;

namespace {

// Builds the HUD's minimap and a player from the real templates, so the tests read the layers and
// camera masks the game itself would use, not copies written down here.
class LayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vantor::RegisterFoundation();
        Vantor::kx_GameData::RuntimeInitialize();
        content::player::RegisterTemplates();
        content::bots::RegisterTemplates();
        GameObject* hud = GameObject::Create("HUD");
        hud->AddComponent<ui::Canvas>();
        content::hud::BuildMapDisplays(*hud);
        player = Templates::Instantiate(content::player::kPlayerTeam1, {0, 0, 0}, Quaternion::identity());
        // A fatal failure in SetUp makes the test framework skip the test's body, so the tests use
        // player and map without checking them again.
        ASSERT_NE(player, nullptr);
        // One frame runs before the map is looked up and any camera is read, so the checks see the
        // state after start-up and not the bare templates.
        client.Tick(1.0f / 60.0f);
        map = FindObjectOfType<Vantor::kx_MiniMap>(true);
        ASSERT_NE(map, nullptr);
    }
    Engine client{EngineOptions{1, "", false}};
    GameObject* player = nullptr;
    Vantor::kx_MiniMap* map = nullptr;
};

TEST_F(LayersTest, PlayerAndMiniMapCamerasKeepOutOfEachOthersLayers) {
    const auto* tags = Vantor::kx_GameData::TagsAndLayerSettings();
    ASSERT_NE(tags, nullptr);
    // The settings hold masks while the minimap holds a layer number. A mask can be turned into
    // one number only if a single bit is set, as 256 gives 8, so that is asserted before the
    // conversion.
    ASSERT_TRUE(LayerMask::IsSingleLayer(tags->RemotePlayerRootLayer));
    const int remoteBodies = Vantor::Internal::Scriptables::TagsAndLayersSettings::GetLayerMaskIndex(tags->RemotePlayerRootLayer);
    const int icons = map->MiniMapLayer;
    EXPECT_NE(icons, remoteBodies);
    EXPECT_EQ(LayerMask::LayerToName(icons), "MiniMap");
    EXPECT_EQ(LayerMask::LayerToName(remoteBodies), "RemotePlayer");
    ASSERT_TRUE(map->IconsParent);
    // Having the right number in the map's field is not enough; the object that holds the icons
    // has to be on that layer for a camera's mask to act on them.
    EXPECT_EQ(map->IconsParent.get()->gameObject()->layer(), icons);

    auto* hub = player->GetComponent<Vantor::kx_PlayerReferences>();
    ASSERT_NE(hub, nullptr);
    Camera* playerCamera = hub->playerCamera.get();
    Camera* mapCamera = map->MinimapCamera.get();
    ASSERT_NE(playerCamera, nullptr);
    ASSERT_NE(mapCamera, nullptr);
    // Here true means that the camera's mask includes the layer and it is drawn, not that it is
    // left out. The player camera thus shows other players' bodies and the surroundings but no
    // icons.
    EXPECT_TRUE(playerCamera->CullsLayer(remoteBodies));
    EXPECT_TRUE(playerCamera->CullsLayer(content::layers::kEnvironment));
    EXPECT_FALSE(playerCamera->CullsLayer(icons));
    EXPECT_FALSE(mapCamera->CullsLayer(remoteBodies));
    EXPECT_FALSE(mapCamera->CullsLayer(content::layers::kHitBox));
    // The surroundings are the layer both cameras share; without them the minimap would show icons
    // over nothing.
    EXPECT_TRUE(mapCamera->CullsLayer(content::layers::kEnvironment));
}

TEST_F(LayersTest, GameDataMasksAndRayMasksNameTheListedLayers) {
    using namespace content::layers;
    const auto* tags = Vantor::kx_GameData::TagsAndLayerSettings();
    ASSERT_NE(tags, nullptr);
    EXPECT_EQ(tags->LocalPlayerRootLayer, Bit(kLocalPlayer));
    EXPECT_EQ(tags->RemotePlayerRootLayer, Bit(kRemotePlayer));
    EXPECT_EQ(tags->EnvironmentOnly, Bit(kEnvironment));
    // Whole masks are compared, so a layer too many fails as surely as one too few. Bit turns a
    // number into a mask: layers 0 and 3 together would be 1 | 8 = 9. The local player's own layer
    // is not among those he can hit.
    EXPECT_EQ(tags->LocalPlayerHitableLayers, Bit(kDefault) | Bit(kEnvironment) | Bit(kRemotePlayer) | Bit(kHitBox));
    // Masks store bare numbers, so the registered names have to resolve to the same numbers as the
    // constants.
    for (const Layer& layer : kAll) EXPECT_EQ(LayerMask::NameToLayer(layer.name), layer.number) << layer.name;

    // A bot's obstacle rays (its view of its target) stop at the map's walls.
    GameObject* bot = Templates::Instantiate(content::bots::kBotTeam1, {5, 0, 0}, Quaternion::identity());
    ASSERT_NE(bot, nullptr);
    auto* brain = bot->GetComponent<Vantor::kx_AIShooterAgent>();
    ASSERT_NE(brain, nullptr);
    // Only the wall layer is required; the mask may hold others too.
    EXPECT_TRUE(Layers::InMask(brain->ObstaclesLayer, kEnvironment));
}

}  // namespace
