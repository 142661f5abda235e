// What every map scene carries for the connection and scene changes, on two
// clients playing Depot: the ping watch that warns and removes a player whose
// ping stays at the room's limit, the traffic overlay that is there only when
// the game data asks for it, and the loading screen between scenes.

#include "foundation/config/kx_GameData.h"
#include "foundation/net/kx_PingTracker.h"
#include "foundation/net/kx_RoomNetworkStats.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "foundation/scenes/kx_SceneLoader.h"
#include "support/MatchScenario.h"

using namespace Vantor;
using engine::net::NetHashtable;
using engine::net::NetValue;
using Vantor::Runtime::Network::kx_PingTracker;

namespace {

// Checks objects that live in the map scene by finding them on a client and reading their state,
// together with the lines that client logged. Rooms are hosted and joined first, since the objects
// are looked up once the map is running. Where two clients take part, client 1 gets the special
// condition and client 0 serves as the comparison, which shows that the effect stays with one
// client.
class SceneServicesTest : public matchtest::MatchScenario {
protected:
    static NetHashtable Room() {
        // The 300 under "rMp" is what the ping watch later reports as maxPingAllowed.
        return {{"rTr", NetValue(static_cast<std::int32_t>(600))},
                {"rGm", NetValue("TDM")},
                {"rMp", NetValue(static_cast<std::int32_t>(300))}};
    }
    std::string Scene(int i) {
        return Get<std::string>(i, [] { return engine::SceneManager::GetActiveScene().name(); });
    }
};

TEST_F(SceneServicesTest, APlayerWhosePingStaysAtTheRoomsLimitIsWarnedAndRemoved) {
    Start(2);
    Host(Room());
    Join(1);
    Seconds(1);
    // With exactly one watch per client, the single-object lookups below cannot pick the wrong
    // one.
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(Get<int>(i, [] { return static_cast<int>(engine::FindObjectsOfType<kx_PingTracker>().size()); }), 1)
            << "one ping watch in the map scene of client " << i;
    EXPECT_EQ(Get<int>(1, [] { return engine::FindObjectOfType<kx_PingTracker>()->maxPingAllowed; }), 300);
    // Client 1's ping sits at the limit from now on.
    Do(1, [] { engine::FindObjectOfType<kx_PingTracker>()->pingSource = [] { return 300; }; });
    // Long enough for the warning but short of the 10 s the ping must stay high before removal. A
    // ping of 300 equals the limit, which already counts as too high.
    Seconds(6);
    EXPECT_EQ(Count(1, "Ping 300 ms is at or above the room's limit of 300 ms"), 1);
    EXPECT_TRUE(Get<bool>(1, [] { return engine::FindObjectOfType<kx_PingTracker>()->highPingIndicator->activeSelf(); }));
    EXPECT_TRUE(Get<bool>(1, [] { return Net().InRoom(); })) << "warned, not yet removed";
    // Brings the total to 16 s, which leaves room for the 10 s period even though it does not
    // start at once.
    Seconds(10);
    EXPECT_EQ(Count(1, "Leaving the room: the ping stayed at or above 300 ms for 10 s."), 1);
    EXPECT_FALSE(Get<bool>(1, [] { return Net().InRoom(); }));
    EXPECT_TRUE(Get<bool>(0, [] { return Net().InRoom(); }));
    EXPECT_EQ(Count(0, "at or above the room's limit"), 0) << "client 0's ping is low";
}

TEST_F(SceneServicesTest, TheTrafficOverlayStaysOnlyWhenTheGameDataAsksAndLogsItsFigures) {
    // The flag is true for client 1 alone, so the same room shows both outcomes.
    Start(2, [](int i, kx_GameData& data) { data.ShowNetworkStats = i == 1; });
    Host(Room());
    Join(1);
    Do(1, [] {
        auto* stats = engine::FindObjectOfType<kx_RoomNetworkStats>();
        // A failed assertion returns from this lambda, so the null pointer is not used on the next
        // line.
        ASSERT_NE(stats, nullptr);
        stats->LogTrafficStats = true;
    });
    Seconds(6);  // a turn every UpdateRate (5) seconds
    // The object itself is not found on client 0, which is more than its display being switched
    // off.
    EXPECT_EQ(Get<int>(0, [] { return static_cast<int>(engine::FindObjectsOfType<kx_RoomNetworkStats>().size()); }), 0);
    EXPECT_EQ(Get<bool>(1, [] { return engine::FindObjectOfType<kx_RoomNetworkStats>()->isInitialized; }), true);
    const auto lines = Lines(1, "Network stats:");
    ASSERT_GE(lines.size(), 1u);
    EXPECT_NE(lines.back().find(" In Calls "), std::string::npos) << lines.back();
    EXPECT_NE(lines.back().find(" Out Bytes "), std::string::npos) << lines.back();
    // The names are copied into strings on the client, so the result does not refer to its live
    // list.
    const auto figures = Get<std::vector<std::string>>(1, [] {
        std::vector<std::string> names;
        for (const auto& stat : engine::FindObjectOfType<kx_RoomNetworkStats>()->ValuesList) names.push_back(stat.Variable);
        return names;
    });
    EXPECT_EQ(figures.front(), "In Calls");
    EXPECT_GT(Get<int>(1, [] { return engine::FindObjectOfType<kx_RoomNetworkStats>()->DownCommandsStimated; }), 0);
}

TEST_F(SceneServicesTest, LeavingTheMapShowsTheLoadingScreenUntilTheNextSceneIsUp) {
    Start(1);
    Host(Room());
    Seconds(1);
    ASSERT_EQ(Scene(0), "Depot");
    Do(0, [] { kx_UtilityHelper::LoadLevel("OfflineMode"); });
    // One frame is enough for the screen to be up, and checking this early catches it before the
    // next scene replaces the map.
    harness->StepFrames(1);
    EXPECT_EQ(Count(0, "Loading screen: Offline Play (scene OfflineMode)"), 1);
    EXPECT_TRUE(Get<bool>(0, [] {
        // Without an active loader the pointer is null and the check gives false instead of
        // reading through it.
        auto* loader = Merrow::SceneLoader::kx_SceneLoader::FindActive();
        return loader && loader->isLoading() && loader->ScreenUI.RootUI->activeSelf();
    }));
    // The limit of 600 makes a load that never finishes fail the test instead of hanging it.
    ASSERT_TRUE(harness->StepUntil([&] { return Scene(0) == "OfflineMode"; }, 600));
    // The fallback message must be absent, so the scene has to arrive by the loader's normal path.
    EXPECT_EQ(Count(0, "synchronous load method will be used instead"), 0);
}

}  // namespace
