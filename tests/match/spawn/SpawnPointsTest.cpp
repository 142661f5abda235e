// Spawn points and the manager's choice of a point, on real colliders.

#include <gtest/gtest.h>

#include <cmath>

#include "content/maps/MapFile.h"
#include "match/spawn/kx_SpawnPoint.h"
#include "match/spawn/kx_SpawnPointManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"

using namespace engine;
using Vantor::kx_SpawnPoint;
using Vantor::kx_SpawnPointManager;
using Vantor::Team;

namespace {

// Asks a spawn point manager for points and positions in an otherwise empty scene. Points register
// themselves with the manager when they become active, so SetUp creates the manager first, and
// each test then adds the points and, where needed, a floor. The manager chooses a point by team,
// while the point itself picks the position inside its radius and looks for ground beneath it.
class SpawnPointsTest : public ::testing::Test {
protected:
    void SetUp() override { manager = GameObject::Create("Spawn Points")->AddComponent<kx_SpawnPointManager>(); }
    kx_SpawnPoint* Point(Team team, const Vector3& position, float radius = 3) {
        GameObject* object = GameObject::Create("Point");
        // The object stays inactive until team and radius are set, so the point registers with its
        // final values instead of its defaults.
        object->SetActive(false);
        object->transform()->SetPosition(position);
        auto* point = object->AddComponent<kx_SpawnPoint>();
        point->team = team;
        point->SpawnSpace = radius;
        object->SetActive(true);
        return point;
    }
    void Ground(float top) {
        GameObject* floor = GameObject::Create("Floor");
        floor->SetLayer(content::maps::kEnvironmentLayer);
        // The box is 1 high and positioned by its centre, so the centre lies 0.5 below the wanted
        // top: a top of 0.2 puts it at -0.3.
        floor->transform()->SetPosition(Vector3{0, top - 0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize(Vector3{40, 1, 40});
        client.Tick(1.0f / 60.0f);
    }
    int IndexOf(kx_SpawnPoint* point) const {
        for (std::size_t i = 0; i < manager->spawnPoints.size(); ++i)
            if (manager->spawnPoints[i].get() == point) return static_cast<int>(i);
        return -1;
    }

    Engine client{EngineOptions{7, "", false}};
    kx_SpawnPointManager* manager = nullptr;
};

TEST_F(SpawnPointsTest, SequentialTurnsAreSharedByEveryTeam) {
    manager->spawnMode = kx_SpawnPointManager::SpawnMode::Sequential;
    kx_SpawnPoint* a = Point(Team::Team1, {0, 0, 0});
    kx_SpawnPoint* b = Point(Team::Team1, {5, 0, 0});
    kx_SpawnPoint* c = Point(Team::Team1, {10, 0, 0});
    kx_SpawnPoint* red = Point(Team::Team2, {0, 0, 20});
    EXPECT_EQ(manager->GetSpawnPointForTeam(Team::Team1), a);
    EXPECT_EQ(manager->GetSpawnPointForTeam(Team::Team1), b);
    EXPECT_EQ(manager->GetSpawnPointForTeam(Team::Team1), c);
    EXPECT_EQ(manager->GetSpawnPointForTeam(Team::Team1), a);
    EXPECT_EQ(manager->GetSpawnPointForTeam(Team::Team2), red);
    // The index holds the point last given out and moves on before each choice. After the fourth
    // call it is 0; Team2 gets (0 + 1) % 1 = 0, and Team1 then (0 + 1) % 3 = 1, which is b.
    EXPECT_EQ(manager->currentSpawnpoint, 0) << "the shared index moved on, modulo Team2's one point";
    EXPECT_EQ(manager->GetSpawnPointForTeam(Team::Team1), b);
    EXPECT_EQ(IndexOf(c), 2);
}

TEST_F(SpawnPointsTest, TeamsTakeOnlyTheirOwnPoints) {
    kx_SpawnPoint* all = Point(Team::All, {0, 0, 0});
    Point(Team::Team1, {5, 0, 0});
    // Repeated, so that a choice that varies between calls can't pass by one lucky pick.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(manager->GetSpawnPointForTeam(Team::None), all) << "None is asked as All";
        EXPECT_NE(manager->GetSpawnPointForTeam(Team::Team1), all);
    }
    LogCapture log;
    // Points for All are no fallback: a team without its own points gets null and a log line.
    EXPECT_EQ(manager->GetSpawnPointForTeam(Team::Team2), nullptr);
    EXPECT_EQ(log.Count("There's not spawnpoints for the team: "), 1);
}

TEST_F(SpawnPointsTest, ADomeSnapsToTheGroundOrStaysJustAboveThePoint) {
    kx_SpawnPoint* point = Point(Team::Team1, {2, 1, 3}, 3);
    for (int i = 0; i < 20; ++i) {  // no ground within 1.5
        Vector3 p;
        Quaternion r;
        point->GetSpawnPosition(p, r);
        // Without ground the height is the point's own 1 plus 0.01.
        EXPECT_FLOAT_EQ(p.y, 1.01f);
        EXPECT_LE(std::hypot(p.x - 2, p.z - 3), 3.0f + 1e-4f);
    }
    Ground(0.2f);
    for (int i = 0; i < 20; ++i) {
        Vector3 p;
        Quaternion r;
        point->GetSpawnPosition(p, r);
        // The floor at 0.2 is 0.8 below the point, within the reach of 1.5, so the height becomes
        // 0.2 plus 0.01.
        EXPECT_NEAR(p.y, 0.21f, 1e-3f);
        EXPECT_LE(std::hypot(p.x - 2, p.z - 3), 3.0f + 1e-4f);
    }
    kx_SpawnPoint* high = Point(Team::Team1, {0, 3, 0}, 1);  // ground 2.8 below: out of reach
    Vector3 p;
    Quaternion r;
    high->GetSpawnPosition(p, r);
    EXPECT_FLOAT_EQ(p.y, 3.01f);
}

TEST_F(SpawnPointsTest, NoPointsGiveTheOriginAndBothWarnings) {
    LogCapture log;
    // Both outputs start with other values, so the origin and the identity rotation must really be
    // written.
    Vector3 p{9, 9, 9};
    Quaternion r = Quaternion::Euler(0, 90, 0);
    manager->GetPlayerSpawnPosition(Team::Team1, p, r);
    EXPECT_EQ(p, Vector3::zero());
    EXPECT_EQ(r, Quaternion::identity());
    EXPECT_EQ(log.Count("There's not spawnpoints in this scene."), 1);
    EXPECT_EQ(log.Count("Couldn't found spawnpoint for team Team1 in this scene."), 1);
}

TEST_F(SpawnPointsTest, PointsFoundByTheSceneSearchWhenNoneRegistered) {
    kx_SpawnPoint* point = Point(Team::Team2, {1, 0, 1});
    // Empties the list while the point is still in the scene, so only a search of the scene can
    // find it.
    manager->spawnPoints.clear();
    EXPECT_EQ(manager->GetSpawnPointForTeam(Team::Team2), point);
    kx_SpawnPointManager::AddSpawnPoint(point);
    // Holds whether or not the search had already put the point back in the list.
    EXPECT_EQ(manager->spawnPoints.size(), 1u) << "a point registers once";
}

}  // namespace
