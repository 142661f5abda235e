// Team deathmatch on clients of one room playing Depot: the claim, one point a
// call, the goal ending the round everywhere, and the winner at time-up.

#include "foundation/config/kx_Vantor.h"
#include "match/flow/kx_GameManager.h"
#include "modes/deathmatch/kx_FreeForAll.h"
#include "modes/deathmatch/kx_FreeForAllUI.h"
#include "modes/deathmatch/kx_TeamDeathMatch.h"
#include "modes/deathmatch/kx_TeamDeathMatchUI.h"
#include "modes/elimination/kx_Elimination.h"
#include "support/ModeScenario.h"

using namespace Vantor;
using Vantor::GameModes::FreeForAll::kx_FreeForAllUI;
using Vantor::GameModes::TeamDeathMatch::kx_TeamDeathMatchUI;

namespace {

// Two harness clients share a room: client 0 hosts, client 1 joins, and points asked for on one
// are checked on both. Do runs code on a chosen client and Get brings a value back, so singletons
// such as the game manager are reached through them. Frames are stepped after a request, before
// the other client's score is read. RecordRoundFinish has to run before the round ends, or Shown
// would have no result to compare.
class TeamDeathMatchTest : public modetest::ModeScenario {
protected:
    // Passed to Start to adjust the game data of a client; without the starting countdown the
    // tests can score right after joining.
    static void Clock(int, kx_GameData& data) { data.useCountDownOnStart = false; }
    std::string Labels(int i) {
        return Get<std::string>(i, [] {
            kx_TeamDeathMatchUI* ui = kx_TeamDeathMatchUI::Instance();
            return ui ? ui->Team1ScoreText->text() + ":" + ui->Team2ScoreText->text() : std::string("<none>");
        });
    }
    // Sets the team in two places: through SetTeam and in the client's own local player state. The
    // second write goes through Do so that it lands on client i.
    void LocalTeam(int i, Team team) {
        SetTeam(i, team);
        Do(i, [team] { kx_Vantor::LocalPlayer::Team = team; });
    }
};

TEST_F(TeamDeathMatchTest, OnlyTheRoomsModeClaimsTheMatch) {
    Start(2, Clock);
    Host(Room("TDM", 600, 10));
    Join(1);
    harness->StepFrames(10);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Count(i, "Team Death Match"), 1) << i;
        EXPECT_EQ(Count(i, "Free For All"), 0) << "only the room's mode names itself";
        EXPECT_EQ(Count(i, "Gun Race is not integrated"), 0) << "the gun race is not the room's mode";
        EXPECT_EQ(Count(i, "Game Mode: "), 1) << i;
        EXPECT_EQ(Count(i, "A GameMode has been assigned before"), 0) << i;
        EXPECT_EQ(Count(i, "No Game Mode has been assigned yet!"), 0) << i;
        Do(i, [i] {
            auto* tdm = engine::FindObjectOfType<kx_TeamDeathMatch>();
            auto* ffa = engine::FindObjectOfType<kx_FreeForAll>();
            // Inactive objects are searched too, since elimination is expected to be switched off
            // in this room.
            auto* elim = engine::FindObjectOfType<kx_Elimination>(true);
            ASSERT_TRUE(tdm && ffa && elim) << i;
            EXPECT_TRUE(tdm->claimed());
            EXPECT_FALSE(ffa->claimed());
            EXPECT_FALSE(ffa->isSub) << "an idle free for all does not listen";
            EXPECT_FALSE(elim->isActive);
            EXPECT_FALSE(elim->enabled());
            EXPECT_FALSE(elim->ModeContent->activeSelf());
            EXPECT_TRUE(kx_TeamDeathMatchUI::Instance()->Content->activeSelf());
            EXPECT_FALSE(kx_FreeForAllUI::Instance()->Content->activeSelf());
        });
    }
}

// Points reach both clients; a point asked for another mode is ignored; the goal ends the round on every client.
TEST_F(TeamDeathMatchTest, EveryCallAddsOnePointAndTheGoalEndsTheRoundEverywhere) {
    Start(2, Clock);
    // The goal of 3 is reached below by the scores 0:1, 1:1, 1:2 and 1:3.
    Host(Room("TDM", 600, 3));
    Join(1);
    LocalTeam(0, Team::Team1);
    LocalTeam(1, Team::Team2);
    harness->StepFrames(10);
    RecordRoundFinish();

    CreditKill(1);  // a player's point follows a kill every machine saw
    Do(1, [] { kx_GameManager::Instance()->SetPoint(5, GameMode::TDM, Team::Team2); });
    harness->StepFrames(5);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(RoomScore(i, Team::Team2), 1) << "5 points asked, one given";
        EXPECT_EQ(Labels(i), "0:1") << i;
    }
    Do(1, [] {
        // Three requests that must add nothing: a mode the room is not playing, then two team
        // values that hold no score.
        kx_GameManager::Instance()->SetPoint(1, GameMode::FFA, Team::Team2);
        kx_GameManager::Instance()->SetPoint(1, GameMode::TDM, Team::None);
        kx_GameManager::Instance()->SetPoint(1, GameMode::TDM, Team::Spectator);
    });
    // Client 0 is in Team1, so this valid kill brings the score to 1:1. It also shows that the
    // ignored requests did not stop later points.
    Do(0, [] { kx_GameManager::Instance()->OnLocalPlayerKill(); });
    harness->StepFrames(5);
    EXPECT_EQ(RoomScore(1, Team::Team1), 1);
    EXPECT_EQ(RoomScore(1, Team::Team2), 1) << "another mode's point and teams without a score add nothing";
    EXPECT_EQ(Count(0, "Round Finish"), 0);

    // The credit before client 1's first point is used up, so its second point gets a kill of its
    // own.
    CreditKill(1);
    Do(1, [] { kx_GameManager::Instance()->OnLocalPlayerKill(); });
    harness->StepFrames(5);
    // The deciding point is asked for by the host, although it plays for Team1: the team argument
    // decides who scores. Team2 goes from 2 to 3 and meets the goal.
    Do(0, [] { kx_GameManager::Instance()->SetPoint(1, GameMode::TDM, Team::Team2); });
    harness->StepFrames(5);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Labels(i), "1:3") << i;
        EXPECT_EQ(Count(i, "Round Finish (GameModeLogic)"), 1) << i;
        EXPECT_EQ(Shown(i), std::vector<std::string>{"Team2"}) << i;
        // Only client 1 is in Team2, so only there is the local player a winner.
        EXPECT_EQ(Get<bool>(i, [] { return kx_GameManager::Instance()->isLocalPlayerWinner(); }), i == 1) << i;
    }
}

TEST_F(TeamDeathMatchTest, ATieAtTimeUpIsWonByNoOne) {
    Start(2, Clock);
    // Eight seconds and a goal of 50: with one kill a side, only the clock can end this match.
    Host(Room("TDM", 8, 50));
    Join(1);
    LocalTeam(0, Team::Team1);
    LocalTeam(1, Team::Team2);
    harness->StepFrames(10);
    RecordRoundFinish();
    CreditKill(1);
    Do(0, [] { kx_GameManager::Instance()->OnLocalPlayerKill(); });
    Do(1, [] { kx_GameManager::Instance()->OnLocalPlayerKill(); });
    // Waits for both clients, as one may report the time-up some frames before the other. The
    // limit is 900 frames, well over the match length.
    ASSERT_TRUE(harness->StepUntil([&] { return Count(0, "Round Finish (TimeUp)") && Count(1, "Round Finish (TimeUp)"); },
                                   60 * 15));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(RoomScore(i, Team::Team1), 1);
        EXPECT_EQ(RoomScore(i, Team::Team2), 1);
        EXPECT_EQ(Shown(i), std::vector<std::string>{"No One"}) << i;
        EXPECT_FALSE(Get<bool>(i, [] { return kx_GameManager::Instance()->isLocalPlayerWinner(); })) << i;
    }
}

}  // namespace
