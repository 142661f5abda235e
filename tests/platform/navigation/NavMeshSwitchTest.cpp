// Closing the polygons of a box on the navigation mesh and opening them
// again: paths go around what is closed, and nothing crosses it.

#include "NavFixture.h"
#include "platform/navigation/NavMeshAgent.h"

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

}  // namespace
