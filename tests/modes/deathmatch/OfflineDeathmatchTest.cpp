// Offline matches on Depot, set up as the runner's --offline-match sets them
// up: the goal never ends an offline team deathmatch, and in free for all only
// a bot reaching it does.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "accounts/lobby/zt_OfflineModeManager.h"
#include "content/Scenes.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "match/flow/kx_GameManager.h"
#include "modes/bots/kx_AIMananger.h"
#include "modes/deathmatch/kx_TeamDeathMatchUI.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/net/NetworkService.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"
#include "support/ModeScenario.h"
#include "support/OfflineMatchFixture.h"

using namespace Vantor;
using namespace engine;

namespace {

// Play starts an offline match and swaps the finish screens for one that records what it was
// shown. The tests then post points or kills, let time pass with Run, and count "Round Finish"
// messages, whose suffix tells the cause: TimeUp or GameModeLogic. Play has to come first, because
// it fills screen and goal, which the test bodies rely on.
class OfflineDeathmatchTest : public vantor_test::OfflineMatchFixture {
protected:
    OfflineDeathmatchTest() : OfflineMatchFixture(5) {}
    void Play(GameMode mode, int seconds) {
        ASSERT_TRUE(StartOfflineMatch(mode, seconds));
        Run(5);
        ASSERT_TRUE(kx_RoomNetwork::OfflineMode());
        // The search takes in inactive screens too, so the recording screen made next is the only
        // one left. The loop variable hides the member of the same name; the member is set after
        // the loop.
        for (auto* screen : FindObjectsOfType<kx_RoundFinishScreenBase>(true)) DestroyImmediate(screen);
        screen = GameObject::Create("Round Finish")->AddComponent<modetest::ShownRoundFinish>();
        goal = kx_RoomSettings::Instance()->CurrentRoomInfo.goal;
        // The tests count up to the goal, so zero would leave them no score to pass.
        ASSERT_GT(goal, 0);
    }
    modetest::ShownRoundFinish* screen = nullptr;
    int goal = 0;
};

TEST_F(OfflineDeathmatchTest, ATeamPastTheGoalPlaysOnUntilTimeUp) {
    Play(GameMode::TDM, 12);
    // The loop includes goal itself: a goal of 3 gives four calls of one point and a score of 4.
    for (int i = 0; i <= goal; ++i) kx_GameManager::Instance()->SetPoint(1, GameMode::TDM, Team::Team1);
    Run(1);
    EXPECT_EQ(kx_Extensions::GetRoomScore(kx_RoomNetwork::CurrentRoom(), Team::Team1), goal + 1);
    EXPECT_EQ(GameModes::TeamDeathMatch::kx_TeamDeathMatchUI::Instance()->Team1ScoreText->text(),
              std::to_string(goal + 1));
    EXPECT_EQ(Count("Round Finish"), 0) << "the goal does not end an offline match";
    // Stops at the first time-up message; the limit of 30 passes leaves room beyond the 12-second
    // match.
    for (int s = 0; s < 30 && !Count("Round Finish (TimeUp)"); ++s) Run(1);
    EXPECT_EQ(Count("Round Finish (TimeUp)"), 1);
    EXPECT_EQ(screen->shown, std::vector<std::string>{"No One"}) << "offline nobody wins the time-up";
}

TEST_F(OfflineDeathmatchTest, TheLocalPlayerAtTheGoalPlaysOnABotEndsIt) {
    Play(GameMode::FFA, 120);
    kx_Extensions::PostKill(net::Network().LocalPlayer(), goal);
    Run(0.5f);
    EXPECT_EQ(Count("Round Finish"), 0) << "the local player alone at the goal";

    kx_AIMananger* bots = kx_AIMananger::Instance();
    // The scene may have no bot manager, so one is created; the bot itself exists only as a record
    // in its statistics.
    if (!bots) bots = GameObject::Create("Bots")->AddComponent<kx_AIMananger>();
    bots->BotsActive = true;
    VantorBotProperties record;
    record.Name = "BOT Zed";
    record.Kills = goal;
    bots->BotsStatistics.push_back(record);
    // The record was written straight into the list, so one more kill is posted afterwards, when
    // the bot already stands at the goal.
    kx_Extensions::PostKill(net::Network().LocalPlayer(), 1);
    Run(0.5f);
    EXPECT_EQ(Count("Round Finish (GameModeLogic)"), 1) << "a bot at the goal ends it";
}

// Once the round has finished the bots make no more kills (their decisions, and so their shots, stop).
TEST_F(OfflineDeathmatchTest, BotsStopKillingOnceTheRoundHasFinished) {
    Play(GameMode::TDM, 12);
    // Deaths are added to kills so that a change in either shows up; without a bot manager the sum
    // is 0.
    auto kills = [] {
        int total = 0;
        if (kx_AIMananger* bots = kx_AIMananger::Instance())
            for (const VantorBotProperties& record : bots->BotsStatistics) total += record.Kills + record.Deaths;
        return total;
    };
    for (int s = 0; s < 30 && !Count("Round Finish (TimeUp)"); ++s) Run(1);
    ASSERT_EQ(Count("Round Finish (TimeUp)"), 1);
    Run(0.5f);  // shots already flying may still land
    const int atTheEnd = kills();
    // Six seconds is ample time for a bot still fighting to change the sum.
    Run(6);
    EXPECT_EQ(kills(), atTheEnd);
}

}  // namespace
