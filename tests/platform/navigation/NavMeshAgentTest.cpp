/*
 * Walks a navigation agent over a mesh built from the fixture's room and checks where it goes,
 * ticking the engine by hand at a fixed frame time. Each test builds the room and installs the
 * mesh before it creates an agent, because the agent takes its place on the mesh when its
 * component is added. Setting a destination only marks a path as pending; a later tick plans it
 * and moves the agent, so tests set, tick, then read path, velocity and position.
 */
#include <cmath>

#include "NavFixture.h"
#include "platform/navigation/NavMeshAgent.h"

using namespace engine;
using engine::testing::NavFixture;

namespace {

class NavMeshAgentTest : public NavFixture {
protected:
    // The position is set before the component is added, because the agent starts on the mesh from
    // where its object stands, with no tick in between.
    NavMeshAgent* Agent(const char* name, const Vector3& at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }
    // Twenty ticks make one second; at 3.5 m/s an agent covers 0.175 m in each.
    static constexpr float kFrame = 0.05f;
};

TEST_F(NavMeshAgentTest, WalksAroundTheWallToItsDestination) {
    Room();
    ASSERT_TRUE(BuildAndUse());
    NavMeshAgent* agent = Agent("Bot", Vector3{-5, 0, 0});
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination(Vector3{5, 0, 0}));
    EXPECT_TRUE(agent->pathPending());
    EXPECT_NEAR(agent->destination().x, 5, 0.1f);

    bool sawPath = false, crossedInside = false;
    // Starts far above any real distance, so the first comparison with it passes.
    float lastRemaining = 1e9f, topSpeed = 0;
    int frames = 0;
    // At most 400 ticks (20 s), so an agent that never arrives fails the checks below and does not
    // hang the test.
    for (; frames < 400; ++frames) {
        engine.Tick(kFrame);
        const Vector3 p = agent->transform()->position();
        // The wall fills x from -0.5 to 0.5 and z from -6 to 6; the strict comparisons let the
        // agent touch a face or an end.
        if (std::fabs(p.x) < 0.5f && std::fabs(p.z) < 6) crossedInside = true;
        topSpeed = std::max(topSpeed, agent->velocity().magnitude());
        if (agent->hasPath()) {
            sawPath = true;
            const float remaining = agent->remainingDistance();
            EXPECT_LE(remaining, lastRemaining + 0.05f);
            lastRemaining = remaining;
        } else if (sawPath) {
            // A path that was seen and is now gone means arrival; before the first path, its
            // absence only means planning is not done.
            break;
        }
    }
    EXPECT_TRUE(sawPath);
    EXPECT_FALSE(crossedInside);
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), Vector3{5, 0, 0}), 0.25f);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0);
    EXPECT_NEAR(topSpeed, agent->speed(), 0.2f);
    // Around a 12 m wall at 3.5 m/s: at least the length of the path.
    EXPECT_GT(frames * kFrame, 2 * std::sqrt(25.0f + 36.0f) / agent->speed());
}

TEST_F(NavMeshAgentTest, StopsShortByTheStoppingDistanceAndWhenStopped) {
    Room();
    ASSERT_TRUE(BuildAndUse());
    // The lane at z = -8 runs clear of the wall's end at z = -6, so the path is straight and the
    // agent should halt near x = 5.
    NavMeshAgent* agent = Agent("Bot", Vector3{-8, 0, -8});
    agent->SetStoppingDistance(3);
    ASSERT_TRUE(agent->SetDestination(Vector3{8, 0, -8}));
    for (int i = 0; i < 200; ++i) engine.Tick(kFrame);
    const float gap = Vector3::Distance(agent->transform()->position(), Vector3{8, 0, -8});
    EXPECT_GT(gap, 2.0f);
    EXPECT_LT(gap, 3.2f);
    EXPECT_TRUE(agent->hasPath());  // still holding its path, within reach
    EXPECT_LT(agent->velocity().magnitude(), 0.05f);

    agent->SetStoppingDistance(0);
    // With the stopping distance now 0, only this flag keeps the agent from walking the last 3 m.
    agent->SetIsStopped(true);
    const Vector3 held = agent->transform()->position();
    for (int i = 0; i < 40; ++i) engine.Tick(kFrame);
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), held), 0.3f);
    // The path was kept while stopped, so no new destination is needed; 40 ticks (2 s) are ample
    // for 3 m.
    agent->SetIsStopped(false);
    for (int i = 0; i < 40; ++i) engine.Tick(kFrame);
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), Vector3{8, 0, -8}), 0.25f);
}

// The stopping distance is measured along the path: a destination just behind
// the wall, nearer in a straight line than the stopping distance, is walked
// around to.
TEST_F(NavMeshAgentTest, StopsByTheDistanceAlongThePathNotInAStraightLine) {
    Room();
    ASSERT_TRUE(BuildAndUse());
    // The ends are 3.2 m apart in a straight line, under the 3.5 m stopping distance, but over 12
    // m apart around the wall.
    NavMeshAgent* agent = Agent("Bot", Vector3{-1.6f, 0, 0});
    agent->SetStoppingDistance(3.5f);
    ASSERT_TRUE(agent->SetDestination(Vector3{1.6f, 0, 0}));
    for (int i = 0; i < 300; ++i) engine.Tick(kFrame);
    const Vector3 p = agent->transform()->position();
    EXPECT_GT(p.x, 0.5f) << "went round the wall";
    EXPECT_TRUE(agent->hasPath());
    EXPECT_LT(agent->velocity().magnitude(), 0.05f);
    const float left = agent->remainingDistance();
    EXPECT_GT(left, 2.5f);
    EXPECT_LT(left, 3.7f);
}

TEST_F(NavMeshAgentTest, ResetWarpAndManualMoves) {
    Room();
    ASSERT_TRUE(BuildAndUse());
    NavMeshAgent* agent = Agent("Bot", Vector3{-5, 0, 0});
    agent->SetDestination(Vector3{5, 0, 0});
    engine.Tick(kFrame);
    EXPECT_TRUE(agent->hasPath());
    NavMeshPath path = agent->path();
    // Start, end and at least one turn at an end of the wall.
    EXPECT_GE(path.corners.size(), 3u);
    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    const Vector3 before = agent->transform()->position();
    for (int i = 0; i < 10; ++i) engine.Tick(kFrame);
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), before), 0.3f);

    ASSERT_TRUE(agent->Warp(Vector3{-5, 0.5f, 8}));
    EXPECT_NEAR(agent->transform()->position().z, 8, 0.05f);
    EXPECT_NEAR(agent->transform()->position().y, 0, 0.15f);
    LogCapture log;
    // The floor ends at x = 10. A failed warp also takes the agent off the mesh.
    EXPECT_FALSE(agent->Warp(Vector3{60, 0, 0}));
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_EQ(log.Warnings(), 1);

    // A manual move slides along the mesh and cannot pass the wall.
    ASSERT_TRUE(agent->Warp(Vector3{-3, 0, 0}));
    // Unhindered, this would end at x = 3, beyond the wall.
    agent->Move(Vector3{6, 0, 0});
    EXPECT_LT(agent->transform()->position().x, -0.5f);
    EXPECT_NEAR(agent->nextPosition().x, agent->transform()->position().x, 1e-4f);
}

TEST_F(NavMeshAgentTest, AgentsOffTheMeshAreRefused) {
    Room();
    ASSERT_TRUE(BuildAndUse());
    // Capturing starts before the agent exists, since its warning is already logged when the
    // destination is tried.
    LogCapture log;
    NavMeshAgent* lost = Agent("Lost", Vector3{50, 0, 50});
    EXPECT_FALSE(lost->isOnNavMesh());
    EXPECT_EQ(log.Warnings(), 1);
    EXPECT_FALSE(lost->SetDestination(Vector3::zero()));
    EXPECT_FALSE(lost->hasPath());
    // An object moved by other code takes its agent along.
    NavMeshAgent* agent = Agent("Bot", Vector3{-5, 0, 5});
    // A 10 m jump, far more than one tick of walking, so the agent must adopt the object's
    // position.
    agent->transform()->SetPosition(Vector3{5, 0, 5});
    engine.Tick(kFrame);
    EXPECT_NEAR(agent->nextPosition().x, 5, 0.1f);
}

TEST_F(NavMeshAgentTest, TurnsTowardsItsTravelAndCanLeaveTheObjectAlone) {
    Room();
    ASSERT_TRUE(BuildAndUse());
    NavMeshAgent* agent = Agent("Bot", Vector3{-8, 0, -8});
    agent->SetAngularSpeed(720);
    agent->SetDestination(Vector3{8, 0, -8});
    for (int i = 0; i < 20; ++i) engine.Tick(kFrame);
    EXPECT_GT(agent->transform()->forward().x, 0.95f);

    NavMeshAgent* ghost = Agent("Ghost", Vector3{-8, 0, 8});
    ghost->SetUpdatePosition(false);
    ghost->SetUpdateRotation(false);
    ghost->SetDestination(Vector3{8, 0, 8});
    for (int i = 0; i < 20; ++i) engine.Tick(kFrame);
    // Exact, because the simulated position advances without being written to the transform.
    EXPECT_EQ(ghost->transform()->position().x, -8);
    EXPECT_GT(ghost->nextPosition().x, -6);
    EXPECT_GT(ghost->desiredVelocity().magnitude(), 1);
}

// A destination moved a little while the agent follows a complete path moves
// that path's end (the agent keeps its path, nothing pending); moved far, or
// given after the agent arrived, it is planned anew. Either way it gets there.
TEST_F(NavMeshAgentTest, PlansAgainOnlyWhenTheDestinationMovesFar) {
    struct Case {
        const char* name;
        Vector3 first;
        int framesBefore;  // walked towards `first` before the change
        Vector3 second;
        bool plansAgain;
    };
    // Shifts of about 0.85 m and 0.7 m keep the path; 4 m and 6 m do not. The last is only 0.6 m,
    // but by then the agent has arrived and has no path to adjust.
    const Case cases[] = {
        {"a little, on the way", {8, 0, -8}, 10, {8.6f, 0, -8.6f}, false},
        {"a little, back towards the agent", {8, 0, -8}, 10, {7.3f, 0, -8}, false},
        {"far", {8, 0, -8}, 10, {8, 0, -4}, true},
        {"far, behind the wall", {-3, 0, 0}, 10, {3, 0, 0}, true},
        {"a little, after arriving", {-4, 0, -8}, 200, {-4, 0, -8.6f}, true},
    };
    Room();
    ASSERT_TRUE(BuildAndUse());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshAgent* agent = Agent("Bot", Vector3{-8, 0, -8});
        ASSERT_TRUE(agent->SetDestination(c.first));
        for (int i = 0; i < c.framesBefore; ++i) engine.Tick(kFrame);
        // The first path must be settled, or the pending check below could not tell a new plan
        // from the old one.
        ASSERT_FALSE(agent->pathPending());
        ASSERT_TRUE(agent->SetDestination(c.second));
        EXPECT_EQ(agent->pathPending(), c.plansAgain);
        EXPECT_TRUE(c.plansAgain || agent->hasPath());
        EXPECT_LT(Vector3::Distance(agent->destination(), c.second), 0.1f);
        // Pending is tested too, since an agent being planned anew may have no path yet.
        for (int i = 0; i < 400 && (agent->pathPending() || agent->hasPath()); ++i) engine.Tick(kFrame);
        EXPECT_LT(Vector3::Distance(agent->transform()->position(), c.second), 0.25f);
        // Each case starts at the same spot, so this agent is removed before the next appears.
        DestroyImmediate(agent->gameObject());
    }
}

}  // namespace
