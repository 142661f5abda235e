/*
 * Bakes a navigation mesh from box colliders and checks builder results and NavMesh queries
 * against known geometry. Room lays out the scene, extra boxes and modifiers go in next, and
 * BuildAndUse must follow them, since the static NavMesh calls answer from the mesh put in use.
 * The expected numbers treat the floor edge as x = 10 and the wall as half a unit to each side of
 * x = 0, both pulled back by settings.agentRadius.
 */
#include <cmath>

#include "NavFixture.h"
#include "platform/navigation/NavMeshModifier.h"

using namespace engine;
using engine::testing::NavFixture;

namespace {

class NavMeshQueryTest : public NavFixture {};

TEST_F(NavMeshQueryTest, BuildsFromStaticCollidersOnly) {
    Room();
    GameObject* trigger = Box("Zone", Vector3{5, 1, 5}, Vector3{3, 2, 3});
    trigger->GetComponent<Collider>()->SetIsTrigger(true);
    const auto sources = NavMeshBuilder::CollectSources();
    // The trigger box adds no source, so the two counted here belong to the room.
    EXPECT_EQ(sources.size(), 2u);
    auto data = BuildAndUse();
    ASSERT_TRUE(data);
    EXPECT_GT(data->polygonCount(), 0);
    EXPECT_GE(data->tileCount(), 1);

    // The capture starts only now, so the single error counted below is the one from building
    // without sources.
    LogCapture log;
    EXPECT_EQ(NavMeshBuilder::Build({}, settings), nullptr);
    EXPECT_EQ(log.Errors(), 1);
}

TEST_F(NavMeshQueryTest, SamplePositionFindsTheNearestPointWithinReach) {
    Room();
    ASSERT_TRUE(BuildAndUse());
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition(Vector3{-5, 1, 3}, hit, 2));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.x, -5, 0.1f);
    EXPECT_NEAR(hit.position.y, 0, 0.15f);
    // The query point is at height 1 above a floor at 0, so the distance is purely vertical.
    EXPECT_NEAR(hit.distance, 1, 0.15f);
    EXPECT_EQ(hit.mask, 1 << NavAreas::Walkable);

    // Outside the mesh: nothing within a short reach, the edge within a long one.
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3{30, 0, 0}, hit, 2));
    EXPECT_FALSE(hit.hit);
    EXPECT_TRUE(std::isinf(hit.position.x));
    ASSERT_TRUE(NavMesh::SamplePosition(Vector3{30, 0, 0}, hit, 25));
    EXPECT_NEAR(hit.position.x, 10 - settings.agentRadius, 0.25f);
    // 30 - (10 - agentRadius) gives 20 + agentRadius, which a reach of 25 covers and a reach of 2
    // does not.
    EXPECT_NEAR(hit.distance, 20 + settings.agentRadius, 0.25f);
    // Areas not in the mask are not found.
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3{-5, 0, 3}, hit, 2, 1 << NavAreas::Jump));
    // Inside the wall: the nearest walkable point is beside it.
    ASSERT_TRUE(NavMesh::SamplePosition(Vector3{0.1f, 0, 0}, hit, 3));
    // Either side of the wall is a valid answer, hence the absolute value; 0.2 is tolerance.
    EXPECT_GE(std::fabs(hit.position.x), 0.5f + settings.agentRadius - 0.2f);
}

TEST_F(NavMeshQueryTest, PathsGoAroundTheWall) {
    Room();
    ASSERT_TRUE(BuildAndUse());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3{-5, 0, 0}, Vector3{5, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, -5, 0.1f);
    EXPECT_NEAR(path.corners.back().x, 5, 0.1f);
    bool aroundEnd = false;
    for (const Vector3& c : path.corners) aroundEnd = aroundEnd || std::fabs(c.z) >= 6;
    EXPECT_TRUE(aroundEnd);
    // Two straight legs by way of (0, 6) measure 2 * 7.81 = 15.62. The real path is longer,
    // because the mesh keeps its distance from the wall's end.
    EXPECT_GT(path.Length(), 2 * std::sqrt(25.0f + 36.0f));
    // Beside the wall: straight.
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3{-5, 0, -8}, Vector3{5, 0, -8}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.corners.size(), 2u);
    // From off the mesh: no path.
    EXPECT_FALSE(NavMesh::CalculatePath(Vector3{-40, 0, 0}, Vector3{5, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavMeshQueryTest, UnreachableTargetsGiveAPartialPath) {
    Room();
    // The island covers x from 27 to 33 with its top level with the floor, so only the gap after x
    // = 10 makes it unreachable.
    Box("Island", Vector3{30, -0.5f, 0}, Vector3{6, 1, 6});
    ASSERT_TRUE(BuildAndUse());
    NavMeshPath path;
    // A partial path still returns true; callers have to read the status to tell it from a
    // complete one.
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3{-5, 0, 8}, Vector3{30, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_NEAR(path.corners.back().x, 10 - settings.agentRadius, 0.3f);
}

TEST_F(NavMeshQueryTest, RaycastStopsAtTheWall) {
    Room();
    ASSERT_TRUE(BuildAndUse());
    NavMeshHit hit;
    // True means the ray was blocked. When it gets through, as at z = -8 below, the result is
    // false and hit.position is the target.
    ASSERT_TRUE(NavMesh::Raycast(Vector3{-5, 0, 0}, Vector3{5, 0, 0}, hit));
    EXPECT_NEAR(hit.position.x, -0.5f - settings.agentRadius, 0.2f);
    EXPECT_NEAR(hit.normal.x, -1, 0.05f);
    EXPECT_NEAR(hit.distance, 5 - 0.5f - settings.agentRadius, 0.2f);
    EXPECT_FALSE(NavMesh::Raycast(Vector3{-5, 0, -8}, Vector3{5, 0, -8}, hit));
    EXPECT_NEAR(hit.position.x, 5, 1e-3f);

    // The wall's edge is 2.5 - agentRadius away, nearer than the floor's outer edge at 7 -
    // agentRadius.
    ASSERT_TRUE(NavMesh::FindClosestEdge(Vector3{-3, 0, 0}, hit));
    EXPECT_NEAR(hit.position.x, -0.5f - settings.agentRadius, 0.2f);
}

TEST_F(NavMeshQueryTest, ModifiersLeaveObjectsOutOrMarkTheirArea) {
    Room();
    GameObject::Find("Wall")->AddComponent<NavMeshModifier>()->ignoreFromBuild = true;
    GameObject* pad = Box("Pad", Vector3{-5, 0.05f, -5}, Vector3{4, 0.1f, 4});
    auto* mod = pad->AddComponent<NavMeshModifier>();
    mod->overrideArea = true;
    mod->area = NavAreas::Jump;
    ASSERT_TRUE(BuildAndUse());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3{-5, 0, 0}, Vector3{5, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.corners.size(), 2u);  // no wall any more
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition(Vector3{-5, 0.2f, -5}, hit, 1));
    EXPECT_EQ(hit.mask, 1 << NavAreas::Jump);
    // The pad reaches 2 units from its centre to each side, so a reach of 0.5 finds no other area
    // once Jump is masked out.
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3{-5, 0.2f, -5}, hit, 0.5f, ~(1 << NavAreas::Jump)));
}

TEST_F(NavMeshQueryTest, QueriesWithoutAMeshFindNothing) {
    NavMeshHit hit;
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3::zero(), hit, 10));
    EXPECT_FALSE(NavMesh::CalculatePath(Vector3::zero(), Vector3::one(), NavMesh::AllAreas, path));
    EXPECT_FALSE(NavMesh::Raycast(Vector3::zero(), Vector3::one(), hit));
}

}  // namespace
