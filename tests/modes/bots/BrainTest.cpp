// The bot brain on Depot: how often it decides by the distance to its target,
// patrols over the real navigation mesh, line of sight against the map,
// covers, holds, and the target message between machines.

#include <gtest/gtest.h>

#include <algorithm>

#include "BotBodyScenario.h"
#include "platform/navigation/NavMesh.h"

using namespace Vantor;
using engine::Vector3;
using engine::net::NetHashtable;

namespace {

class BrainTest : public bottest::BotScenario {
protected:
    // How many target checks (decision id 1) the bot's trace holds.
    static int Checks() {
        const std::string& line = Bot("Ann")->DebugLine;
        int n = 0;
        std::size_t from = 0;
        while (from <= line.size()) {
            const std::size_t comma = std::min(line.find(',', from), line.size());
            if (line.compare(from, comma - from, "1") == 0) ++n;
            from = comma + 1;
        }
        return n;
    }
    // Frames (of the next `frames`) on which the bot checked its target.
    std::vector<std::int64_t> DecisionFrames(int frames) {
        std::vector<std::int64_t> out;
        for (int f = 0; f < frames; ++f) {
            const int before = Get<int>(0, [] { return Checks(); });
            harness->StepFrames(1);
            if (Get<int>(0, [] { return Checks(); }) > before)
                out.push_back(Get<std::int64_t>(0, [] { return engine::Time::frameCount(); }));
        }
        return out;
    }
};

TEST_F(BrainTest, TheTargetIsCheckedMoreOftenTheCloserItIsUpToMediumRange) {
    StartRoom(1);
    ASSERT_NO_FATAL_FAILURE(AddBot("Ann", Team::Team1, {20, 0, -25}));
    Seconds(1);
    struct Case {
        float distance;
        int every;
    };
    for (const Case c : {Case{30, 1}, Case{15, 4}, Case{5, 2}, Case{60, 8}}) {
        Do(0, [&] {
            auto* bot = Bot("Ann");
            bot->Target = Marker("target", bot->transform()->position() + Vector3{0, 0, c.distance});
            bot->AgentState = AIAgentState::Following;
            bot->precisionRate = 1;
            bot->DebugLine.clear();
        });
        const auto first = DecisionFrames(1);
        ASSERT_EQ(first.size(), 1u) << c.distance;
        // The check just made sets when the next one comes: on the next multiple of its rate.
        const auto next = DecisionFrames(c.every);
        ASSERT_FALSE(next.empty()) << c.distance;
        EXPECT_EQ(next.front() % c.every, 0) << c.distance;
        EXPECT_LE(next.front() - first.front(), c.every) << c.distance;
        Do(0, [] { engine::Destroy(Bot("Ann")->Target.get()->gameObject()); });
        harness->StepFrames(1);
    }
}

TEST_F(BrainTest, AnAgressiveBotWithItsTargetAt21NeverCovers) {
    StartRoom(1);
    ASSERT_NO_FATAL_FAILURE(AddBot("Ann", Team::Team1, {20, 0, -25}));
    Seconds(1);
    Do(0, [] {
        auto* bot = Bot("Ann");
        bot->Target = Marker("target", bot->transform()->position() + Vector3{0, 0, 21});
        bot->AgentState = AIAgentState::Following;
    });
    for (int f = 0; f < 600; ++f) {
        harness->StepFrames(1);
        Do(0, [] {
            auto* bot = Bot("Ann");
            // Keep the target 21 away while the bot walks towards it.
            bot->Target.get()->SetPosition(bot->transform()->position() + Vector3{0, 0, 21});
            EXPECT_NE(bot->AgentState, AIAgentState::Covering);
        });
        if (HasFailure()) break;
    }
}

TEST_F(BrainTest, MoreThanThreeCoverSwitchesMakeItCharge) {
    StartRoom(1);
    ASSERT_NO_FATAL_FAILURE(AddBot("Ann", Team::Team1, {20, 0, -25}));
    Seconds(1);
    const Vector3 target{20, 0, -12};
    Do(0, [&] {
        auto* bot = Bot("Ann");
        bot->isGameStarted = false;  // decisions by hand only
        bot->Target = Marker("target", target);
        bot->lastDestinationTime = -100;
        bot->SetDestination(Vector3{24, 0, -25}, 0.1f);
    });
    harness->StepFrames(2);
    Do(0, [&] {
        auto* bot = Bot("Ann");
        ASSERT_EQ(bot->Agent()->pathStatus(), engine::NavMeshPathStatus::PathComplete);
        bot->SwitchCoverTimes = 3;
        bot->SwitchCover();  // the fourth switch still looks for a cover
        EXPECT_EQ(bot->SwitchCoverTimes, 4);
        EXPECT_FALSE(bot->AllOrNothing);
        bot->SwitchCover();
        EXPECT_EQ(bot->AgentState, AIAgentState::Following);
        EXPECT_EQ(bot->SwitchCoverTimes, 0);
        EXPECT_TRUE(bot->AllOrNothing);
        EXPECT_LT(Vector3::Distance(bot->Agent()->destination(), target), 1.0f);
        EXPECT_FLOAT_EQ(bot->Agent()->stoppingDistance(), 3);
    });
}

TEST_F(BrainTest, WithoutATargetItPatrolsOverTheNavigationMesh) {
    StartRoom(1, "FFA");
    ASSERT_NO_FATAL_FAILURE(AddBot("Ann", Team::None, {20, 0, -25}));
    const Vector3 start = Get<Vector3>(0, [] { return Bot("Ann")->transform()->position(); });
    Seconds(8);
    Do(0, [&] {
        auto* bot = Bot("Ann");
        EXPECT_EQ(bot->AgentState, AIAgentState::Patroling);
        EXPECT_GT(Vector3::Distance(bot->transform()->position(), start), 2.0f);
        engine::NavMeshHit hit;
        // Every destination is a point of the mesh.
        ASSERT_TRUE(engine::NavMesh::SamplePosition(bot->finalPosition, hit, 0.5f));
        EXPECT_LT(Vector3::Distance(hit.position, bot->finalPosition), 0.3f);
        EXPECT_FALSE(bot->Agent()->updateRotation());
    });
}

TEST_F(BrainTest, TheMapBlocksTheLineOfSightAndItsOwnBodyDoesNot) {
    StartRoom(1);
    ASSERT_NO_FATAL_FAILURE(AddBot("Ann", Team::Team1, {0, 0, -10}));
    Seconds(1);
    struct Case {
        Vector3 target;
        bool blocked;
    };
    // The central block (10 x 3 x 10 at the origin) stands between (0, 0, -10) and (0, 1, 10).
    for (const Case c : {Case{{0, 1, 10}, true}, Case{{4, 1, -14}, false}, Case{{-12, 1, -10}, false}}) {
        Do(0, [&] {
            auto* bot = Bot("Ann");
            bot->Target = Marker("target", c.target);
            bot->CheckVision();
            EXPECT_EQ(bot->ObstacleBetweenTarget, c.blocked) << c.target.x << "," << c.target.z;
            engine::DestroyImmediate(bot->Target.get()->gameObject());
        });
    }
}

TEST_F(BrainTest, ADirectConfrontationHoldsThePositionForTenSeconds) {
    StartRoom(1);
    ASSERT_NO_FATAL_FAILURE(AddBot("Ann", Team::Team1, {20, 0, -25}));
    Seconds(1);
    float firstHold = 0;
    Do(0, [&] {
        auto* bot = Bot("Ann");
        bot->Target = Marker("target", bot->transform()->position() + Vector3{0, 0, 12});
        bot->isGameStarted = false;  // decisions by hand only
        bot->time = engine::Time::time();
        bot->OnDirectConfrontation();
        firstHold = bot->lastHoldPositionTime;
        EXPECT_NEAR(firstHold, bot->time + 10, 1e-3);
        // Destination orders that respect the rate limit wait for the hold.
        EXPECT_NEAR(bot->lastDestinationTime, bot->time + 10, 1e-3);
    });
    Seconds(5);
    Do(0, [&] {
        auto* bot = Bot("Ann");
        bot->time = engine::Time::time();
        bot->OnDirectConfrontation();
        EXPECT_FLOAT_EQ(bot->lastHoldPositionTime, firstHold);  // still holding: no new hold
        bot->AgentState = AIAgentState::HoldingPosition;
        bot->OnHoldingPosition();
        EXPECT_EQ(bot->AgentState, AIAgentState::HoldingPosition);
    });
    Seconds(5.5f);
    Do(0, [&] {
        auto* bot = Bot("Ann");
        bot->time = engine::Time::time();
        bot->OnHoldingPosition();
        EXPECT_EQ(bot->AgentState, AIAgentState::Following);
    });
}

TEST_F(BrainTest, SyncTargetNamesTheTargetOnTheOthersAndAnUnknownViewKeepsIt) {
    StartRoom(2);
    ASSERT_NO_FATAL_FAILURE(AddBot("Ann", Team::Team1, {20, 0, -25}));
    ASSERT_NO_FATAL_FAILURE(AddBot("Bob", Team::Team2, {20, 0, -15}));
    // No fighting here: the master's brains stand still.
    Do(0, [] {
        Bot("Ann")->isGameStarted = false;
        Bot("Bob")->isGameStarted = false;
    });
    // The master's target change reaches the other machine by view id.
    Do(0, [] { Bot("Ann")->SetTarget(Bot("Bob")->AimTarget()); });
    Seconds(0.5f);
    EXPECT_TRUE(Get<bool>(1, [] { return Bot("Ann")->Target.get() == Bot("Bob")->AimTarget(); }));
    // A view id nobody has: logged, and the target stays.
    Do(0, [] {
        NetHashtable data{{"type", std::uint8_t{1}}, {"viewID", std::int32_t{777}}};
        Bot("Ann")->networkView()->RPC("RPCShooterBot", engine::net::RpcTarget::Others, data);
    });
    Seconds(0.5f);
    EXPECT_EQ(Count(1, "Couldn't find the network view: 777"), 1);
    EXPECT_TRUE(Get<bool>(1, [] { return Bot("Ann")->Target.get() == Bot("Bob")->AimTarget(); }));
    // A machine that is not the master cannot clear it.
    Do(1, [] {
        NetHashtable data{{"type", std::uint8_t{1}}, {"viewID", std::int32_t{-1}}};
        Bot("Ann")->networkView()->RPC("RPCShooterBot", engine::net::RpcTarget::All, data);
    });
    Seconds(0.5f);
    EXPECT_TRUE(Get<bool>(1, [] { return Bot("Ann")->Target.get() == Bot("Bob")->AimTarget(); }));
    EXPECT_GE(Count(0, "Refused \"RPCShooterBot\""), 1);
    // Clearing from the master clears everywhere.
    Do(0, [] { Bot("Ann")->KillTheTarget(); });
    Seconds(0.5f);
    EXPECT_TRUE(Get<bool>(1, [] { return Bot("Ann")->Target.get() == nullptr; }));
}

}  // namespace
