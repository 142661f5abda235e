// Closing the polygons of a box on the navigation mesh and opening them
// again: paths go around what is closed, and nothing crosses it.

#include "NavFixture.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationService.h"

using namespace engine;
using engine::testing::NavFixture;

namespace {

class NavMeshSwitchTest : public NavFixture {
protected:
    NavMeshPath Path() {
        NavMeshPath path;
        NavMesh::CalculatePath(Vector3{-5, 0, 0}, Vector3{5, 0, 0}, NavMesh::AllAreas, path);
        return path;
    }
};

TEST_F(NavMeshSwitchTest, ClosedPolygonsTurnPathsAwayUntilOpenedAgain) {
    Room();
    ASSERT_TRUE(BuildAndUse());
    const Bounds north(Vector3{0, 0, 8}, Vector3{2, 2, 4.5f}), south(Vector3{0, 0, -8}, Vector3{2, 2, 4.5f});
    // The north way round closed: the path goes south.
    EXPECT_GT(NavMesh::SetPolygonsEnabled(north, false), 0);
    EXPECT_EQ(NavMesh::SetPolygonsEnabled(north, false), 0) << "closed already";
    NavMeshPath path = Path();
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    for (const Vector3& corner : path.corners) EXPECT_LT(corner.z, 1.0f);
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3{0, 0, 8}, hit, 0.5f)) << "no query finds a closed polygon";
    // Both ways closed: only a part of the way.
    EXPECT_GT(NavMesh::SetPolygonsEnabled(south, false), 0);
    path = Path();
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_LT(path.corners.back().x, 0.0f);
    // Opened again: the way is there once more; a new mesh starts open.
    EXPECT_GT(NavMesh::SetPolygonsEnabled(south, true), 0);
    EXPECT_EQ(NavMesh::SetPolygonsEnabled(south, true), 0);
    path = Path();
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_TRUE(BuildAndUse());
    EXPECT_EQ(NavMesh::SetPolygonsEnabled(north, true), 0) << "nothing closed on the new mesh";
    EXPECT_TRUE(NavMesh::SamplePosition(Vector3{0, 0, 8}, hit, 0.5f));
}

// A destination asked for again after its polygons were closed is not taken
// onto them (nor kept off them once they are open again).
TEST_F(NavMeshSwitchTest, ADestinationAskedForAgainFollowsClosedAndOpenedPolygons) {
    Room();
    ASSERT_TRUE(BuildAndUse());
    GameObject* go = GameObject::Create("Bot");
    go->transform()->SetPosition(Vector3{-5, 0, -8});
    NavMeshAgent* agent = go->AddComponent<NavMeshAgent>();
    const Vector3 point{0, 0, 8};
    const Bounds north(point, Vector3{2, 2, 4.5f});
    ASSERT_TRUE(agent->SetDestination(point));
    EXPECT_LT(Vector3::Distance(agent->destination(), point), 0.1f);
    ASSERT_GT(NavMesh::SetPolygonsEnabled(north, false), 0);
    if (agent->SetDestination(point)) {
        EXPECT_GT(Vector3::Distance(agent->destination(), point), 0.5f);
        NavMeshHit hit;
        EXPECT_TRUE(NavMesh::SamplePosition(agent->destination(), hit, 0.2f)) << "an open point";
    }
    ASSERT_GT(NavMesh::SetPolygonsEnabled(north, true), 0);
    ASSERT_TRUE(agent->SetDestination(point));
    EXPECT_LT(Vector3::Distance(agent->destination(), point), 0.1f);
}

// Agents heading for one point in one step share its snap onto the mesh, but never across a
// change of the mesh or another set of areas.
TEST_F(NavMeshSwitchTest, AgentsHeadingForOnePointShareItsSnapOnlyWhileTheMeshStaysTheSame) {
    Room();
    ASSERT_TRUE(BuildAndUse());
    NavigationService& navigation = Engine::Current().GetService<NavigationService>();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 5; ++i) {
        GameObject* go = GameObject::Create("Bot");
        go->transform()->SetPosition(Vector3{-5, 0, -8 + static_cast<float>(i)});
        agents.push_back(go->AddComponent<NavMeshAgent>());
    }
    const Vector3 point{0, 0, 8};
    const Bounds north(point, Vector3{2, 2, 4.5f});
    ASSERT_TRUE(agents[0]->SetDestination(point));
    const Vector3 open = agents[0]->destination();
    EXPECT_LT(Vector3::Distance(open, point), 0.1f);
    const std::uint64_t reused = navigation.snapsReused();
    ASSERT_TRUE(agents[1]->SetDestination(point));
    EXPECT_EQ(navigation.snapsReused(), reused + 1) << "the second agent's ask is answered from the first's";
    EXPECT_EQ(agents[1]->destination(), open);

    // Only walkable ground for this one: its own search (the same answer here).
    agents[2]->SetAreaMask(1 << NavAreas::Walkable);
    ASSERT_TRUE(agents[2]->SetDestination(point));
    EXPECT_EQ(navigation.snapsReused(), reused + 1);
    EXPECT_EQ(agents[2]->destination(), open);

    // Closed within the same step: the next ask does not land on a closed polygon.
    ASSERT_GT(NavMesh::SetPolygonsEnabled(north, false), 0);
    if (agents[3]->SetDestination(point)) {
        EXPECT_GT(Vector3::Distance(agents[3]->destination(), point), 0.5f);
    }
    EXPECT_EQ(navigation.snapsReused(), reused + 1);

    // Opened again: a new search, then shared again.
    ASSERT_GT(NavMesh::SetPolygonsEnabled(north, true), 0);
    ASSERT_TRUE(agents[4]->SetDestination(point));
    EXPECT_EQ(navigation.snapsReused(), reused + 1);
    EXPECT_EQ(agents[4]->destination(), open);
    ASSERT_TRUE(agents[3]->SetDestination(point));
    EXPECT_EQ(navigation.snapsReused(), reused + 2);
    EXPECT_EQ(agents[3]->destination(), open);
}

}  // namespace
