// Elimination with three clients of one room playing Depot: p0 and p1 in
// Team1, p2 alone in Team2. Deaths and round changes travel by event 115.

#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "modes/elimination/kx_Elimination.h"
#include "modes/elimination/kx_EliminationUI.h"
#include "support/ModeScenario.h"

using namespace Vantor;
using engine::net::NetHashtable;
using engine::net::NetValue;

namespace {

// Play hosts the room, joins two more clients, spawns the teams and waits for the first round. The
// tests then end rounds by a death, by time or by hand-built messages, and compare the alive
// lists, rounds left, state text and score on the clients. With p2 alone in Team2, a single death
// there is enough to end a round. The round counter starts one above the room's goal and falls by
// one when a round ends with more to come; at zero, the next win ends the match.
class EliminationTest : public modetest::ModeScenario {
protected:
    // Call it inside Do or Get, which choose the client whose mode is meant.
    static kx_Elimination* Mode() { return kx_Elimination::Instance(); }
    // Straight into the map (no waiting room): the mode waits for both teams, then starts.
    static void Direct(int, kx_GameData& data) {
        data.lobbyJoinMethod = LobbyJoinMethod::DirectToMap;
    }

    // The room, the teams, and the first round started on every client.
    void Play(int seconds, int rounds, int finishWait = 6) {
        Start(3, Direct);
        Host(Room("ELIM", seconds, rounds));
        Join(1);
        Join(2);
        // Set on the three clients before anyone spawns, so that no round can end with another
        // wait. The value is also the number the countdown text starts from.
        for (int i = 0; i < 3; ++i) Do(i, [finishWait] { Mode()->FinishRoundWait = finishWait; });
        Spawn(0, Team::Team1);
        Spawn(1, Team::Team1);
        Spawn(2, Team::Team2);
        ASSERT_TRUE(harness->StepUntil([&] { return RoundStarted(0) && RoundStarted(1) && RoundStarted(2); }, 60 * 5))
            << ::testing::PrintToString(Lines(0, ""));
        RecordRoundFinish();
    }
    // The null check comes first because the map may not have loaded yet. A running countdown
    // means the old round is over and the new one has not begun, so it counts as not started.
    bool RoundStarted(int i) {
        return Get<bool>(i, [] { return Mode() && Mode()->InitializatedRound && !Mode()->CountingDown(); });
    }
    // Returns the keys of the alive list, which are player names, in the list's own order. Any
    // team other than Team1 reads Team2's list.
    std::vector<std::string> Alive(int i, Team team) {
        return Get<std::vector<std::string>>(i, [team] {
            std::vector<std::string> names;
            for (const auto& e : team == Team::Team1 ? Mode()->Team1AlivePlayers : Mode()->Team2AlivePlayers)
                names.push_back(e.first);
            return names;
        });
    }
    int Rounds(int i) { return Get<int>(i, [] { return Mode()->NumberOfRounds; }); }
    // An inactive label may still hold the text of an earlier countdown, so it is reported as
    // "<hidden>" whatever its text.
    std::string RoundState(int i) {
        return Get<std::string>(i, [] {
            auto* text = Mode()->UI->RoundStateText.get();
            return text->gameObject()->activeSelf() ? text->text() : std::string("<hidden>");
        });
    }
    // Calls the mode's death handler directly on the dying player's client; no damage is dealt.
    void Die(int i) {
        Do(i, [] { Mode()->OnLocalPlayerDeath(); });
    }
    // Sends a table as it stands, past the mode's own sending code, so a test can choose both the
    // content and the sender. The lambda keeps its own copy of the table.
    void Send(int i, const NetHashtable& data) {
        Do(i, [data] { kx_RoomNetwork::Instance()->SendDataOverNetwork(EventCodes::Elimination, data); });
    }
};

TEST_F(EliminationTest, AGoalOfZeroPlaysTwoRounds) {
    // A goal of 0 starts the counter at 1. The first round's end takes it to 0, the second is
    // played at 0, and its end finishes the match.
    Play(600, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Alive(i, Team::Team1), (std::vector<std::string>{"p0", "p1"})) << i;
        EXPECT_EQ(Alive(i, Team::Team2), std::vector<std::string>{"p2"}) << i;
        EXPECT_EQ(Rounds(i), 1) << i;
    }
    Die(2);
    harness->StepFrames(5);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Alive(i, Team::Team2).empty()) << "a death without a name removes its sender";
        EXPECT_EQ(Rounds(i), 0) << i;
        EXPECT_EQ(RoundState(i), "NEXT ROUND IN: 6") << i;
        EXPECT_EQ(RoomScore(i, Team::Team1), 1) << i;
        EXPECT_EQ(Get<std::string>(i, [] { return Mode()->UI->Team1ScoreText->text(); }), "1") << i;
    }
    EXPECT_FALSE(Get<bool>(0, [] { return Net().CurrentRoom()->isOpen(); })) << "the last round closes the room";
    // The default of -1 marks a missing property, so it cannot be mistaken for zero rounds left.
    EXPECT_EQ(Get<int>(0, [] { return Net().CurrentRoom()->customProperties().ValueOr<std::int32_t>("rG", -1); }), 0);

    // 480 frames outlast the six-second wait between the rounds.
    ASSERT_TRUE(harness->StepUntil([&] { return RoundStarted(0) && RoundStarted(1) && RoundStarted(2); }, 60 * 8));
    EXPECT_EQ(Alive(1, Team::Team2), std::vector<std::string>{"p2"}) << "everybody is back for the second round";
    EXPECT_EQ(RoundState(1), "<hidden>");
    EXPECT_EQ(Count(0, "Round Finish"), 0);

    // The same death as before, but with the counter at 0 it ends the match instead of starting a
    // countdown.
    Die(2);
    harness->StepFrames(5);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Count(i, "Round Finish (GameFinish)"), 1) << i;
        EXPECT_EQ(Shown(i), std::vector<std::string>{"Team1"}) << i;
        EXPECT_TRUE(Get<bool>(i, [] { return Mode()->finalized; })) << i;
        EXPECT_EQ(RoomScore(i, Team::Team1), 1) << "the round that ends the match scores nothing";
        // p0 and p1 are Team1, so only client 2 has lost.
        EXPECT_EQ(Get<bool>(i, [] { return Mode()->isLocalPlayerWinner(); }), i != 2) << i;
    }
}

TEST_F(EliminationTest, TimeUpWithBothTeamsAliveScoresNothingAndStartsTheNextRound) {
    // Ten-second rounds with a goal of 2: the counter starts at 3 and one timed-out round leaves
    // 2.
    Play(10, 2);
    // The label turning visible on client 0 is the sign that the round timed out; the two frames
    // after it let the news reach the others.
    ASSERT_TRUE(harness->StepUntil([&] { return RoundState(0) != "<hidden>"; }, 60 * 15));
    harness->StepFrames(2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(RoundState(i), "NEXT ROUND IN: 6") << i;
        EXPECT_EQ(RoomScore(i, Team::Team1), 0) << i;
        EXPECT_EQ(RoomScore(i, Team::Team2), 0) << i;
        EXPECT_EQ(Rounds(i), 2) << i;
    }
    ASSERT_TRUE(harness->StepUntil([&] { return RoundStarted(0) && RoundStarted(1) && RoundStarted(2); }, 60 * 8));
    // Gives a late match finish time to appear, yet stays within the ten seconds of the new round.
    Seconds(6);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Count(i, "FinishGame"), 0) << "a round's time-up never ends the match";
        EXPECT_TRUE(Shown(i).empty()) << i;
    }
}

TEST_F(EliminationTest, BothListsEmptyIsATeam2Win) {
    Play(600, 3);
    // The lists are edited and judged within one Do, so no frame runs in between that could act on
    // them. Team2 wins whenever Team1's list is empty. The last case stores a null value: having
    // the name in the list is what counts, not what it points to.
    Do(0, [] {
        Mode()->Team1AlivePlayers.clear();
        EXPECT_EQ(Mode()->GetWinner(), Team::Team2);
        Mode()->Team2AlivePlayers.clear();
        EXPECT_EQ(Mode()->GetWinner(), Team::Team2);
        Mode()->Team1AlivePlayers["p0"] = nullptr;
        EXPECT_EQ(Mode()->GetWinner(), Team::Team1);
    });
}

// Round starts and finishes, syncs and bots' deaths come from the master only; a player's death
// only from that player; a message with a wrong-typed value is dropped whole.
TEST_F(EliminationTest, ForgedAndMalformedMessagesChangeNothing) {
    Play(600, 3);
    // The same number is a different message as a byte or as a 32-bit integer. Here cmd and state
    // travel as bytes, team and steam as integers.
    const auto byte = [](int v) { return NetValue(static_cast<std::uint8_t>(v)); };
    const auto num = [](int v) { return NetValue(static_cast<std::int32_t>(v)); };
    // Well-typed messages, sent by client 1, which is not the master, so the sender is the reason
    // to refuse them. An empty name means that the player in sname died; a filled name reports
    // somebody else's death, which is for the master to send. The third entry has p1 claim p2's
    // death, and the fourth names p2 as the victim.
    const NetHashtable forged[] = {
        {{"cmd", byte(2)}},                                                                     // finish, not master
        {{"cmd", byte(0)}, {"state", byte(0)}},                                                 // start, not master
        {{"cmd", byte(1)}, {"name", NetValue("")}, {"team", num(0)}, {"sname", NetValue("p2")}, {"steam", num(2)}},
        {{"cmd", byte(1)}, {"name", NetValue("p2")}, {"team", num(2)}, {"sname", NetValue("p1")}, {"steam", num(1)}},
        {{"cmd", byte(3)}, {"state", num(1)}, {"alives", NetValue(engine::net::NetArray{})}, {"rounds", num(0)}},
    };
    for (const NetHashtable& data : forged) Send(1, data);
    // Sent by the master, so the content is the reason for refusal: wrong types, a missing steam,
    // a team number 9 that does not exist, and an unknown command 7.
    const NetHashtable malformed[] = {
        {{"cmd", num(2)}},                                                                       // cmd not a byte
        {{"cmd", byte(1)}, {"name", NetValue("")}, {"team", NetValue("None")}, {"sname", NetValue("p0")},
         {"steam", num(1)}},                                                                     // team as text
        {{"cmd", byte(1)}, {"name", NetValue("")}, {"team", num(0)}, {"sname", NetValue("p0")}}, // no steam
        {{"cmd", byte(1)}, {"name", NetValue("")}, {"team", num(9)}, {"sname", NetValue("p0")}, {"steam", num(1)}},
        {{"cmd", byte(0)}, {"state", num(0)}},                                                   // state not a byte
        {{"cmd", byte(7)}},
    };
    for (const NetHashtable& data : malformed) Send(0, data);
    // The master names another player as dead: refused too.
    Send(0, {{"cmd", byte(1)}, {"name", NetValue("")}, {"team", num(0)}, {"sname", NetValue("p2")}, {"steam", num(2)}});
    harness->StepFrames(10);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Alive(i, Team::Team1), (std::vector<std::string>{"p0", "p1"})) << i;
        EXPECT_EQ(Alive(i, Team::Team2), std::vector<std::string>{"p2"}) << i;
        // Still the goal of 3 plus one: the forged finish and the sync with zero rounds have
        // changed nothing.
        EXPECT_EQ(Rounds(i), 4) << i;
        EXPECT_EQ(RoundState(i), "<hidden>") << i;
        // 5 forged, 6 malformed and 1 from the master make 12 refusals, logged on every client,
        // the sender included.
        EXPECT_EQ(Count(i, "Elimination message from player"), 12) << ::testing::PrintToString(Lines(i, "Elimination"));
    }
    // The player's own death and a bot's death from the master are taken.
    Send(0, {{"cmd", byte(1)}, {"name", NetValue("p1")}, {"team", num(1)}, {"sname", NetValue("p0")}, {"steam", num(1)}});
    // p1 has just been removed by the master's message, but p0 still stands for Team1. p2's death
    // therefore empties Team2 alone, and the counter goes from 4 to 3.
    Die(2);
    harness->StepFrames(10);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Alive(i, Team::Team1), std::vector<std::string>{"p0"}) << i;
        EXPECT_EQ(Rounds(i), 3) << "Team2 is out: the round ends";
    }
}

TEST_F(EliminationTest, ANextRoundWaitOfZeroStartsTheRoundAtOnce) {
    Play(600, 3, 0);
    Die(2);
    harness->StepFrames(4);
    for (int i = 0; i < 3; ++i) {
        // p2 is alive both before the death and after the restart, so the list alone would prove
        // nothing. The counter's step from 4 to 3 shows that a round did end within these four
        // frames.
        EXPECT_EQ(Rounds(i), 3) << i;
        EXPECT_FALSE(Get<bool>(i, [] { return Mode()->CountingDown(); })) << i;
        EXPECT_EQ(Alive(i, Team::Team2), std::vector<std::string>{"p2"}) << "the next round began" << i;
    }
}

}  // namespace
