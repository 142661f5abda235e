// Map objects tied to a game mode, and a map's own player templates.

#include <gtest/gtest.h>

#include "foundation/config/kx_GameData.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "match/flow/kx_GameModeObject.h"
#include "match/flow/kx_OverridePlayerPrefab.h"
#include "platform/core/Engine.h"
#include "platform/net/NetworkService.h"

using namespace Vantor;

namespace {

// Checks two map components against the state they read when asked or woken: kx_GameModeObject
// compares its mode with the room's, and kx_OverridePlayerPrefab falls back to the shared game
// data. Each test owns a one-client engine, but the game data and the offline-mode flag are static
// and outlive it. The constructor and destructor therefore unload the data, and the destructor
// also leaves offline mode.
class ModeObjectsTest : public ::testing::Test {
protected:
    ModeObjectsTest() { kx_GameData::UnloadAsset(); }
    // The body runs before the client member is destroyed, so offline mode ends while the engine
    // still exists.
    ~ModeObjectsTest() override {
        kx_RoomNetwork::SetOfflineMode(false);
        kx_GameData::UnloadAsset();
    }
    // An object of that mode, woken now.
    static engine::GameObject* ModeObject(GameMode mode) {
        engine::GameObject* go = engine::GameObject::Create("Mode Object");
        // Kept inactive until m_GameMode is set, so that the component wakes with the mode under
        // test.
        go->SetActive(false);
        go->AddComponent<kx_GameModeObject>()->m_GameMode = mode;
        go->SetActive(true);
        return go;
    }
    engine::Engine client{engine::EngineOptions{1, "", false}};
};

}  // namespace

TEST_F(ModeObjectsTest, AModeObjectStaysOnlyInARoomOfItsMode) {
    EXPECT_FALSE(ModeObject(GameMode::FFA)->activeSelf()) << "no room: off, even for the default mode";
    EXPECT_FALSE(ModeObject(GameMode::TDM)->activeSelf());

    kx_RoomNetwork::SetOfflineMode(true);
    engine::net::RoomOptions options;
    // The room carries its mode by name, so the property must be in the options before CreateRoom.
    options.customRoomProperties = {{"rGm", std::string(GameModeName(GameMode::FFA))}};
    engine::net::Network().CreateRoom("mode objects", options);
    client.Tick(1.0f / 60);
    ASSERT_TRUE(engine::net::Network().InRoom());
    EXPECT_TRUE(ModeObject(GameMode::FFA)->activeSelf());
    EXPECT_FALSE(ModeObject(GameMode::TDM)->activeSelf()) << "a TDM object in an FFA room";
}

TEST_F(ModeObjectsTest, AnEmptyOverrideSlotTakesTheGameDatasTemplate) {
    auto& prefabs = *engine::GameObject::Create("Override")->AddComponent<kx_OverridePlayerPrefab>();
    prefabs.Team1Player = "Depot Soldier";
    EXPECT_EQ(prefabs.GetPlayerForTeam(Team::Team1), "Depot Soldier");
    EXPECT_EQ(prefabs.GetPlayerForTeam(Team::All), "Depot Soldier") << "every team but Team2 takes the first";
    // Team2Player is still empty here, so the lookup goes to the game data; once it is filled
    // below, it wins.
    EXPECT_EQ(prefabs.GetPlayerForTeam(Team::Team2), kx_GameData::Instance()->Player2);
    EXPECT_EQ(kx_GameData::Instance()->Player2, "Player Team2");
    prefabs.Team2Player = "Depot Raider";
    EXPECT_EQ(prefabs.GetPlayerForTeam(Team::Team2), "Depot Raider");
}
