// The match timer and the start countdown on three clients of one room.

#include <cmath>

#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_Extensions.h"
#include "match/flow/kx_CountDown.h"
#include "match/flow/kx_GameManager.h"
#include "match/flow/kx_MatchTimeManager.h"
#include "match/hud/kx_UIReferences.h"
#include "platform/ui/Text.h"
#include "support/MatchScenario.h"

using namespace Vantor;
using engine::net::NetHashtable;
using engine::net::NetValue;

namespace {

// Runs one to three clients of a room in one process and checks the round clock, the start
// countdown and the round end on each. A test first calls Start, which can alter each client's
// game data, then Host on client 0, which becomes the master, then Join for the others. Do and Get
// run a lambda as the client with that index, so Timer() and the other Instance() calls inside it
// find that client's objects. Seconds moves the clients on, and whatever goes over the network
// needs such a step before another client is read.
class MatchTimerTest : public matchtest::MatchScenario {
protected:
    // The cast gives null when there is no instance or it is of another type. Clock checks for
    // that; the other lambdas dereference the result directly, so they may only run on a client
    // whose match scene is up.
    static kx_MatchTimeManager* Timer() { return dynamic_cast<kx_MatchTimeManager*>(kx_MatchTimeManagerBase::Instance()); }
    std::string Clock(int i) {
        return Get<std::string>(i, [] {
            kx_MatchTimeManager* timer = Timer();
            return timer && timer->TimeText ? timer->TimeText->text() : std::string("<none>");
        });
    }
    // The round length is in seconds: 600 gives a clock that starts at 10:00. The casts fix the
    // stored type as a 32-bit integer, because a value of another type under rTr is one the timer
    // refuses.
    static NetHashtable Room(int roundLength, RoundStyle style = RoundStyle::OneMacht) {
        return {{"rTr", NetValue(static_cast<std::int32_t>(roundLength))},
                {"rGm", NetValue("TDM")},
                {"rGpr", NetValue(static_cast<std::int32_t>(style))}};
    }
    // Without the start countdown the round clock runs as soon as the room is hosted, so a test
    // can count its seconds from there.
    static void NoCountdown(int, kx_GameData& data) { data.useCountDownOnStart = false; }
};

TEST_F(MatchTimerTest, EveryClockRunsFromTheMastersStamp) {
    Start(3, NoCountdown);
    Host(Room(600));
    Join(1);
    const float stamp = Get<float>(0, [] { return Timer()->m_serverTimeReference; });
    EXPECT_NEAR(Get<float>(1, [] { return Timer()->m_serverTimeReference; }), stamp, 1e-3f);
    // The half second keeps the reading away from a whole-second edge: 600 - 29.5 = 570.5 seconds
    // left, shown as 570, which is 09:30. With a round 30 a single frame more or less could change
    // the text.
    Seconds(29.5f);
    EXPECT_EQ(Clock(0), "09:30");
    EXPECT_EQ(Clock(1), "09:30");
    Join(2);  // a late joiner reads the stamp from the room
    EXPECT_NEAR(Get<float>(2, [] { return Timer()->m_serverTimeReference; }), stamp, 1e-3f);
    // Compared with client 0 at the same moment and not with a fixed text, so time spent in the
    // join does not matter.
    EXPECT_EQ(Clock(2), Clock(0));
}

// The clock writes its text when the second it shows changes, and again when
// something else wrote over it in between.
TEST_F(MatchTimerTest, TheClockTextFollowsTheSecondsAndComesBackWhenWrittenOver) {
    Start(1, NoCountdown);
    Host(Room(600));
    Seconds(29.5f);
    EXPECT_EQ(Clock(0), "09:30");
    Do(0, [] { Timer()->TimeText->SetText("written over"); });
    // One frame is far too short for the shown second to change here, so the text can only come
    // back because the clock notices that its label holds something else.
    harness->StepFrames(1);
    EXPECT_EQ(Clock(0), "09:30");
    Seconds(1);
    EXPECT_EQ(Clock(0), "09:29");
    // 569 seconds were showing; 60 fewer leave 509, which is 8 minutes and 29 seconds.
    Seconds(60);
    EXPECT_EQ(Clock(0), "08:29");
}

TEST_F(MatchTimerTest, BadTimerValuesKeepThePreviousOnes) {
    Start(2, NoCountdown);
    Host(Room(600));
    Join(1);
    // The good stamp is kept from before the first write; each case below must still read this
    // value.
    const float stamp = Get<float>(1, [] { return Timer()->m_serverTimeReference; });
    // Another client writes nonsense into the timer keys.
    const NetHashtable bad[] = {
        {{"RoomTime", NetValue("soon")}},
        {{"RoomTime", NetValue(std::nanf(""))}},
        {{"RoomTime", NetValue(INFINITY)}},
        {{"rTr", NetValue("long")}},
        {{"rTr", NetValue(static_cast<std::int32_t>(-5))}},
        {{"rTs", NetValue(static_cast<std::int32_t>(9))}},
    };
    // The cases run in one room without a reset, so each write lands on top of the earlier ones.
    // They cover a wrong type, a stamp that is not finite, a negative length and a time state of
    // 9.
    for (const NetHashtable& write : bad) {
        Do(1, [&] { Net().CurrentRoom()->SetCustomProperties(write); });
        Seconds(0.5f);
        // Reads the room's values again on demand, so the checks do not depend on when the client
        // would do so by itself.
        Do(1, [] { Timer()->RemoteInit(); });
        EXPECT_NEAR(Get<float>(1, [] { return Timer()->m_serverTimeReference; }), stamp, 1e-3f) << write.ToString();
        EXPECT_EQ(Get<int>(1, [] { return Timer()->RoundDuration(); }), 600) << write.ToString();
        EXPECT_EQ(Get<int>(1, [] { return static_cast<int>(Timer()->TimeState()); }), 1) << write.ToString();
    }
    // After all the writes the clock must still be running: its label exists and no time-up was
    // reached through a bad value.
    Seconds(2);
    EXPECT_NE(Clock(1), "<none>");
    EXPECT_FALSE(Get<bool>(1, [] { return Timer()->IsTimeUp(); }));
}

TEST_F(MatchTimerTest, NoRoundEndsInTheFirstSevenSeconds) {
    Start(1, NoCountdown);
    // A two-second round runs out several times inside the protected seven seconds. If each early
    // time-up restamps the round, at about 2, 4 and 6 s, the next falls near 8 s, inside the ten
    // seconds stepped in total, and is the one that counts.
    Host(Room(2));
    Seconds(6);
    EXPECT_EQ(Count(0, "Round Finish"), 0) << "a time-up this early only restamps the round";
    Seconds(4);
    EXPECT_EQ(Count(0, "Round Finish (TimeUp), mode: OneMacht"), 1);
}

TEST_F(MatchTimerTest, TheCountdownCountsFromTheMasterToEveryClient) {
    Start(3, [](int, kx_GameData& data) { data.CountDownTime = 5; });
    // One list for each client, filled by the callbacks below: the count received and the client's
    // own time at that moment.
    std::vector<std::vector<int>> counts(3);
    std::vector<std::vector<float>> when(3);
    Host(Room(600));
    Join(1);
    Join(2);
    for (int i = 0; i < 3; ++i)
        Do(i, [&, i] {
            // The index is captured by value because the loop variable is gone when the events
            // arrive; the lists are captured by reference and have to outlive the steps below. An
            // event without "c" is recorded as -1 and breaks the expected sequence.
            kx_RoomNetwork::AddNetworkCallback(EventCodes::StartCountdown, nullptr, [&, i](const NetHashtable& d, std::int32_t) {
                counts[static_cast<std::size_t>(i)].push_back(d.ValueOr<std::int32_t>("c", -1));
                when[static_cast<std::size_t>(i)].push_back(engine::Time::time());
            });
        });
    // The count that runs now started when the master loaded the map; a new one starts it again.
    Do(0, [] { kx_CountDownBase::Instance()->StartCountDown(true); });
    Seconds(6);
    for (int i = 0; i < 3; ++i) {
        // A CountDownTime of 5 reaches the clients as five events, 4 down to 0; the 5 itself is
        // not sent.
        EXPECT_EQ(counts[static_cast<std::size_t>(i)], (std::vector<int>{4, 3, 2, 1, 0})) << "client " << i;
        // Starts at 1 because each gap needs the event before it. Missing events are caught by the
        // comparison above, as this loop does nothing for an empty list.
        for (std::size_t k = 1; k < when[static_cast<std::size_t>(i)].size(); ++k)
            EXPECT_NEAR(when[static_cast<std::size_t>(i)][k] - when[static_cast<std::size_t>(i)][k - 1], 1.0f, 0.05f);
    }
    // Read only after the count has reached 0, since a restarted count also gives the round a new
    // start. The further second lets the stamp travel to the others.
    const float stamp = Get<float>(0, [] { return Timer()->m_serverTimeReference; });
    Seconds(1);
    for (int i = 1; i < 3; ++i) {
        EXPECT_TRUE(Get<bool>(i, [] { return Timer()->IsInitialized(); }));
        EXPECT_NEAR(Get<float>(i, [] { return Timer()->m_serverTimeReference; }), stamp, 1e-3f) << "client " << i;
    }
}

TEST_F(MatchTimerTest, ANewMasterRestartsARunningCount) {
    Start(2, [](int, kx_GameData& data) { data.CountDownTime = 5; });
    Host(Room(600));
    Join(1);
    Do(0, [] { kx_CountDownBase::Instance()->StartCountDown(true); });
    // Stops in the middle of the five-second count, so the master leaves while it is still
    // running.
    Seconds(2.5f);
    Do(0, [] { Net().LeaveRoom(); });
    ASSERT_TRUE(harness->StepUntil([&] { return Get<bool>(1, [] { return Net().IsMasterClient(); }); }));
    Seconds(0.1f);
    EXPECT_TRUE(Get<bool>(1, [] { return kx_CountDownBase::Instance()->IsCounting(); }));
    // A count carried on from the old master would be well below 5 after 2.5 s; reading 5 shows
    // that the new master began again.
    EXPECT_EQ(Get<int>(1, [] { return dynamic_cast<kx_CountDown*>(kx_CountDownBase::Instance())->countDown; }), 5);
    Seconds(6);
    EXPECT_TRUE(Get<bool>(1, [] { return Timer()->IsInitialized(); }));
}

TEST_F(MatchTimerTest, ACountFromAnotherThanTheMasterChangesNothing) {
    Start(2, NoCountdown);
    Host(Room(600));
    Join(1);
    Do(1, [] {
        kx_RoomNetwork::Instance()->SendDataOverNetwork(EventCodes::StartCountdown,
                                                        {{"c", NetValue(static_cast<std::int32_t>(0))}});
    });
    // Cleared by hand so that a true value afterwards could only come from the forged count of 0,
    // which would otherwise start the clock.
    Do(0, [] { Timer()->IsInitialized(false); });
    Seconds(0.5f);
    EXPECT_FALSE(Get<bool>(0, [] { return Timer()->IsInitialized(); })) << "the count of 0 did not start the clock";
    // The log line shows that the event did arrive and was refused, so the check above does not
    // pass merely because nothing was delivered.
    EXPECT_EQ(Count(0, "who is not the master client, was ignored"), 1);
}

TEST_F(MatchTimerTest, APlayerWithoutATeamIgnoresTheStartCall) {
    Start(2, NoCountdown);
    Host(Room(600));
    Join(1);
    Do(1, [] { kx_Vantor::LocalPlayer::Team = Team::None; });
    Do(0, [] { kx_Vantor::LocalPlayer::Team = Team::Team1; });
    // Called on the master alone; client 1 hears of it over the network and decides by its own
    // team.
    Do(0, [] { Timer()->InitAfterWaiting(); });
    // Has to stay shorter than the delay of StartTime, or the call would no longer be pending on
    // client 0 either.
    Seconds(0.5f);
    EXPECT_TRUE(Get<bool>(0, [] { return Timer()->IsInvoking("StartTime"); }));
    EXPECT_FALSE(Get<bool>(1, [] { return Timer()->IsInvoking("StartTime"); }));
}

// Every client with a team shows the start text for the wait, through the match-state change that follows the
// master's start; a client without a team shows nothing.
TEST_F(MatchTimerTest, EveryClientWithATeamShowsTheStartUntilItSpawns) {
    Start(3, NoCountdown);
    Host(Room(600));
    Join(1);
    Join(2);
    const Team teams[] = {Team::Team1, Team::Team2, Team::None};
    for (int i = 0; i < 3; ++i)
        Do(i, [team = teams[i]] {
            // The team is set twice: on the network player, where the other clients can see it,
            // and in the client's own local state.
            kx_Extensions::SetPlayerTeam(Net().LocalPlayer(), team);
            kx_Vantor::LocalPlayer::Team = team;
        });
    Seconds(0.3f);
    auto text = [&](int i) {
        return Get<std::string>(i, [] {
            kx_UIReferences* hud = kx_UIReferences::Instance();
            engine::ui::Text* label = hud ? hud->WaitingPlayersText.get() : nullptr;
            if (!label) return std::string("<none>");
            engine::Transform* shown = label->transform()->parent() ? label->transform()->parent() : label->transform();
            return shown->gameObject()->activeInHierarchy() ? label->text() : std::string("<hidden>");
        });
    };
    Do(0, [] {
        Timer()->InitAfterWaiting();
        kx_GameManager::Instance()->SetGameState(MatchState::Starting);
    });
    Seconds(1);
    EXPECT_EQ(text(0), "STARTING MATCH...");
    EXPECT_EQ(text(1), "STARTING MATCH...");
    EXPECT_NE(text(2), "STARTING MATCH...");
    // Together with the second before, 3.5 s have passed since the master's start, and the wait is
    // over.
    Seconds(2.5f);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(text(i), "<hidden>") << "the start came: " << i;
}

TEST_F(MatchTimerTest, TheRoundEndCountsDownAndEndsTheMatch) {
    Start(1, NoCountdown);
    Host(Room(600, RoundStyle::RoundsOneMatch));
    // Past the first seven seconds, in which a time-up would not finish the round.
    Seconds(8);
    Do(0, [] { Timer()->FinishRound(kx_MatchTimeManagerBase::RoundFinishCause::TimeUp); });
    EXPECT_EQ(Count(0, "Round Finish (TimeUp), mode: RoundsOneMatch"), 1);
    EXPECT_TRUE(Get<bool>(0, [] { return kx_GameManager::Instance()->GameFinish; }));
    std::vector<int> shown;
    for (int s = 0; s < 11; ++s) {
        // Read before each step, so the first entry is the value right after the finish. Ten reads
        // go from 10 to 1; the eleventh finds the counter set back to 10 after the last step.
        shown.push_back(Get<int>(0, [] { return Timer()->finalCountDown; }));
        Seconds(1);
    }
    EXPECT_EQ(shown, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 10}));
    EXPECT_EQ(Count(0, "FinalCountdown"), 10);
    EXPECT_EQ(Count(0, "FinishGame"), 1);
    Do(0, [] { Timer()->FinishRound(kx_MatchTimeManagerBase::RoundFinishCause::TimeUp); });
    EXPECT_EQ(Count(0, "Round Finish"), 2) << "a second finish only logs again";
    // A second final countdown would log twice more in these two seconds; the total staying at 10
    // shows that none was started.
    Seconds(2);
    EXPECT_EQ(Count(0, "FinalCountdown"), 10);
}

TEST_F(MatchTimerTest, AModesRoundHandlerTakesTheRoundEnd) {
    Start(1, NoCountdown);
    Host(Room(600));
    std::vector<int> causes;
    Do(0, [&] { Timer()->SetFinishRoundHandler([&](auto cause) { causes.push_back(static_cast<int>(cause)); }); });
    Do(0, [] { Timer()->FinishRound(kx_MatchTimeManagerBase::RoundFinishCause::GameModeLogic); });
    // The handler gets the cause GameModeLogic, whose value is 1, and replaces the normal finish:
    // nothing is logged and the time is not up.
    EXPECT_EQ(causes, std::vector<int>{1});
    EXPECT_EQ(Count(0, "Round Finish"), 0);
    EXPECT_FALSE(Get<bool>(0, [] { return Timer()->IsTimeUp(); }));
    Do(0, [] { Timer()->FinishRound(kx_MatchTimeManagerBase::RoundFinishCause::GameFinish); });
    EXPECT_EQ(causes.size(), 1u) << "a game finish passes the handler";
    EXPECT_TRUE(Get<bool>(0, [] { return Timer()->IsTimeUp(); }));
}

}  // namespace
