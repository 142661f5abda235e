// A client boots as the game runner does: the start-up step makes the network
// facade before the first scene's objects and caches the real game data.

#include <gtest/gtest.h>

#include "foundation/Foundation.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "platform/scene/SceneManager.h"

using namespace Vantor;

TEST(Boot, FacadeExistsBeforeTheFirstSceneAndGameDataIsCached) {
    kx_GameData::UnloadAsset();
    engine::Engine client{engine::EngineOptions{1, "", false}};
    engine::LogCapture log;
    bool facadeSeenByScene = false;
    engine::SceneManager::AddSceneToBuild("Boot", [&](engine::SceneBuildContext&) {
        facadeSeenByScene = kx_RoomNetwork::Instance() != nullptr;
        engine::GameObject::Create("scene object");
    });
    RegisterFoundation();
    ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
    for (int i = 0; i < 5; ++i) client.Tick(1.0f / 30.0f);

    EXPECT_TRUE(facadeSeenByScene);
    EXPECT_TRUE(kx_GameData::isDataCached());
    ASSERT_NE(kx_GameData::NetworkGameInstance(), nullptr);
    EXPECT_EQ(kx_GameData::NetworkGameInstance()->gameObject()->name(), "Vantor Network");
    EXPECT_EQ(log.Count("Network facade \"Vantor Network\" is ready"), 1);
    EXPECT_EQ(log.Count("GameData cached:"), 1);
    EXPECT_EQ(log.Count("cached synchronous"), 0);
    EXPECT_EQ(log.Errors(), 0);
    kx_GameData::UnloadAsset();
}
