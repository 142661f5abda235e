// One offline client plays a whole match on Depot, set up as the runner's
// --offline-match sets it up.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "accounts/lobby/zt_OfflineModeManager.h"
#include "content/Scenes.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "match/flow/kx_GameManager.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/net/NetworkService.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"

using namespace Vantor;
using namespace engine;

namespace {

class OfflineMatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        profile = std::filesystem::temp_directory_path() / ("vantor-offline-match-" + std::to_string(::getpid()));
        std::filesystem::create_directories(profile);
        Application::SetProfileDirectory(profile.string());
        PlayerPrefs::SetDirectory(profile.string());
        zt_OfflineModeManager::OfflineModeRoomInfo::Reset();
        client.log().AddSink([this](const LogEntry& e) { lines.push_back(e.message); });
        content::RegisterScenes();
        kx_GameData::RuntimeInitialize();
    }
    void TearDown() override {
        zt_OfflineModeManager::OfflineModeRoomInfo::Reset();
        std::filesystem::remove_all(profile);
    }
    void Run(float seconds) {
        for (int f = 0; f < static_cast<int>(seconds * 60 + 0.5f); ++f) client.Tick(1.0f / 60.0f);
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }

    Engine client{EngineOptions{3, "", false}};
    std::filesystem::path profile;
    std::vector<std::string> lines;
};

TEST_F(OfflineMatchTest, AWholeMatchOnDepot) {
    std::string error;
    const auto scene = zt_OfflineModeManager::PrepareOfflineMatch(GameMode::TDM, 60, error);
    ASSERT_TRUE(scene) << error;
    EXPECT_EQ(*scene, "Depot");
    std::vector<int> counts;
    kx_RoomNetwork::AddNetworkCallback(EventCodes::StartCountdown, nullptr, [&](const net::NetHashtable& d) {
        counts.push_back(d.ValueOr<std::int32_t>("c", -1));
    });
    ASSERT_TRUE(SceneManager::LoadScene(*scene));
    Run(0.5f);
    auto& net = net::Network();
    ASSERT_TRUE(net.InRoom());
    EXPECT_EQ(net.CurrentRoom()->name(), "Offline Room");
    EXPECT_EQ(net.CurrentRoom()->customProperties().ValueOr<std::int32_t>("rGpr", -1), 2);
    EXPECT_EQ(net.CurrentRoom()->customProperties().ValueOr<std::int32_t>("rTr", -1), 60);
    EXPECT_FALSE(net.CurrentRoom()->customProperties().Contains("rSp"));
    EXPECT_EQ(Count("Game Started, Online: False Master: True"), 1);

    Run(4.5f);  // the first spawn at 2 s, the automatic team at 3 s
    kx_GameManager* manager = kx_GameManager::Instance();
    ASSERT_TRUE(manager);
    ASSERT_TRUE(manager->LocalPlayer);
    EXPECT_EQ(manager->LastInstancedPlayerPrefabName, "Player Team1");
    EXPECT_EQ(manager->LocalActor->Team, Team::Team1);
    const Vector3 at = manager->LocalPlayer->transform()->position();
    EXPECT_NEAR(at.z, -25.0f, 3.5f) << "a Team1 point of the southern base";
    EXPECT_NEAR(at.x, 0.0f, 7.5f);
    EXPECT_EQ(Count("Spawned with the player prefab: Player Team1"), 1);

    Run(3);
    EXPECT_EQ(counts, (std::vector<int>{6, 5, 4, 3, 2, 1, 0}));
    Run(60);
    EXPECT_EQ(Count("Round Finish (TimeUp), mode: RoundsOneMatch"), 1);
    EXPECT_TRUE(manager->GameFinish);
    Run(11);
    EXPECT_EQ(Count("FinalCountdown"), 10);
    EXPECT_EQ(Count("FinishGame"), 1);
}

}  // namespace
