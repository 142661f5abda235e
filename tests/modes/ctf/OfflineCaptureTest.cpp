// Offline capture the flag on Depot, set up as the runner's --offline-match
// sets it up: captures end the match at the goal, as online.

#include <gtest/gtest.h>

#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "match/flow/kx_GameManager.h"
#include "match/room/kx_RoomSettings.h"
#include "modes/ctf/kx_CaptureOfFlag.h"
#include "modes/ctf/kx_FlagPoint.h"
#include "support/ModeScenario.h"
#include "support/OfflineMatchFixture.h"

using namespace Vantor;
using namespace engine;

namespace {

class OfflineCaptureTest : public vantor_test::OfflineMatchFixture {
protected:
    OfflineCaptureTest() : OfflineMatchFixture(7) {}
};

// Points are fed straight into OnLocalPoint, with no flag carried, so the test covers the counting
// and the match end alone. It stops one short of the goal, checks that nothing has ended, then
// scores the last point.
TEST_F(OfflineCaptureTest, TheGoalOfCapturesEndsAnOfflineMatch) {
    ASSERT_TRUE(StartOfflineMatch(GameMode::CTF, 300));
    Run(5);
    ASSERT_TRUE(kx_RoomNetwork::OfflineMode());
    // Existing finish screens, inactive ones included, go at once rather than at the end of the
    // frame, leaving the recording one created next as the only screen.
    for (auto* screen : FindObjectsOfType<kx_RoundFinishScreenBase>(true)) DestroyImmediate(screen);
    auto* screen = GameObject::Create("Round Finish")->AddComponent<modetest::ShownRoundFinish>();
    kx_CaptureOfFlag* mode = kx_CaptureOfFlag::Instance();
    ASSERT_TRUE(mode && mode->isActive);
    ASSERT_TRUE(mode->Team1Flag && mode->Team2Flag) << "Depot's flags";
    EXPECT_EQ(mode->Team1Flag->gameObject()->name(), "Flag Team1");
    EXPECT_FLOAT_EQ(mode->Team2Flag->ReturnTime, 15);
    const int goal = mode->CapturesToWin;
    ASSERT_GT(goal, 0);
    // With a goal of 3 this scores points 1 and 2, and the call further down the third; with a
    // goal of 1 it scores none.
    for (int i = 1; i < goal; ++i) mode->OnLocalPoint(1, Team::Team2);
    Run(0.5f);
    EXPECT_EQ(Count("Round Finish"), 0);
    mode->OnLocalPoint(1, Team::Team2);
    Run(0.5f);
    EXPECT_EQ(kx_Extensions::GetRoomScore(kx_RoomNetwork::CurrentRoom(), Team::Team2), goal);
    EXPECT_EQ(Count("Round Finish (GameModeLogic)"), 1) << "offline, captures end the match too";
    EXPECT_EQ(screen->shown, std::vector<std::string>{"Team2"});
}

}  // namespace
