// Map scenes built from their files: Depot's spawn points, navigation and the
// cached navigation mesh, and map files refused without a crash.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "content/Scenes.h"
#include "content/maps/MapBuilder.h"
#include "match/spawn/kx_SpawnPoint.h"
#include "modes/bots/covers/kx_AICoverPoint.h"
#include "modes/bots/covers/kx_AICovertPointManager.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/MapBundles.h"
#include "platform/scene/SceneManager.h"
#include "weapons/pickups/kx_GunPickUp.h"
#include "weapons/pickups/kx_GunPickUpManagerBase.h"

using namespace engine;

namespace {

// Loads map scenes, the game's Depot and small ones held in memory, and checks what comes out:
// spawn points, covers, pickups, paths and the cached mesh. Each test has its own profile
// directory and client, so a mesh cached by one test cannot reach another. Load loads a scene and
// runs one frame; the tests then read the scene's objects, NavMesh and the lines the map loader
// logs. A test with its own map calls LoadBundle before Load, since the scene and map text come
// from that bundle.
class MapSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep this directory apart from those of other tests
        // and of test processes running at the same time.
        profile = std::filesystem::temp_directory_path() /
                  ("vantor-maps-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run with the same id may have left, so that no old mesh cache is
        // read as this test's own.
        std::filesystem::remove_all(profile);
        Application::SetProfileDirectory(profile.string());
        content::RegisterScenes();
    }
    void TearDown() override { std::filesystem::remove_all(profile); }
    void Load(const std::string& scene) {
        // A failed ASSERT returns from this helper only; the calling test records the failure and
        // still runs its next lines.
        ASSERT_TRUE(SceneManager::LoadScene(scene));
        client.Tick(1.0f / 60.0f);
    }
    // A bundle holding one scene and its map file.
    void LoadBundle(const std::string& scene, const std::string& mapText) {
        MapBundle bundle("fixture-" + scene);
        // The raw string is cut in two around the scene's name: "Yard" gives {"map":
        // "maps/Yard.json"}, the same path the next line stores the map under.
        bundle.AddText("scenes/" + scene + ".scene", R"({"map": "maps/)" + scene + R"(.json"})");
        bundle.AddText("maps/" + scene + ".json", mapText);
        // The cache test loads "Yard" twice with different text under one bundle name, so the
        // earlier bundle has to go before the new one comes in. On a first call there is none of
        // that name.
        MapBundles::Unload(bundle.name());
        ASSERT_TRUE(MapBundles::LoadFromMemory(bundle.Serialize()));
    }

    Engine client{EngineOptions{1, "", false}};
    std::filesystem::path profile;
};

TEST_F(MapSceneTest, DepotSpawnsSnapToTheFloorOnTheNavmesh) {
    LogCapture log;
    Load("Depot");
    EXPECT_EQ(log.Count("Map Depot: 32 colliders, spawn points Team1 8, Team2 8, All 8, navmesh"), 1);
    EXPECT_EQ(log.Count("tiles (shipped), 48 cover points"), 1);
    EXPECT_EQ(log.Errors(), 0);

    const auto points = FindObjectsOfType<Vantor::kx_SpawnPoint>();
    // The 8 Team1, 8 Team2 and 8 All points of the log line add up to 24.
    ASSERT_EQ(points.size(), 24u);
    for (Vantor::kx_SpawnPoint* point : points) {
        // Asks each point several times, so that a result which varies from call to call is
        // checked more than once.
        for (int i = 0; i < 8; ++i) {
            Vector3 position;
            Quaternion rotation;
            point->GetSpawnPosition(position, rotation);
            // Accepts heights from 0.005 to 0.015, so a position exactly at 0 fails: a spawn has
            // to sit a little above the floor's level.
            EXPECT_NEAR(position.y, 0.01f, 0.005f) << point->gameObject()->name();
            NavMeshHit hit;
            EXPECT_TRUE(NavMesh::SamplePosition(position, hit, 0.5f)) << point->gameObject()->name();
        }
    }
}

// Every cover stands on the walkable floor beside its box, linked to points within the neighbour distance.
TEST_F(MapSceneTest, DepotCoversStandOnTheNavmeshBesideTheirBoxes) {
    Load("Depot");
    Vantor::kx_AICovertPointManager* manager = Vantor::kx_AICovertPointManager::Instance();
    ASSERT_NE(manager, nullptr);
    const auto& covers = Vantor::kx_AICovertPointManager::AllCovers();
    ASSERT_EQ(covers.size(), 48u);
    for (const auto& ref : covers) {
        Vantor::kx_AICoverPoint* point = ref.get();
        ASSERT_NE(point, nullptr);
        const std::string name = point->gameObject()->name();
        NavMeshHit hit;
        EXPECT_TRUE(NavMesh::SamplePosition(point->Position(), hit, 0.5f)) << name;
        // Comes before the loop because an empty neighbour list would let the checks in it pass
        // without running.
        ASSERT_TRUE(point->HasNeighbords()) << name;
        for (const auto& n : point->NeighbordPoints) {
            ASSERT_TRUE(n) << name;
            EXPECT_NE(n.get(), point) << name;
            EXPECT_LE(Vector3::Distance(point->Position(), n->Position()), manager->maxNeighbordDistance) << name;
        }
    }
    Load("Depot");
    // 48 and not 96: the covers of the first load must have left the list along with their scene.
    EXPECT_EQ(Vantor::kx_AICovertPointManager::AllCovers().size(), 48u) << "a reload registers the new points only";
}

TEST_F(MapSceneTest, DepotPathsJoinTheBasesAndReachTheDeck) {
    Load("Depot");
    struct Leg {
        Vector3 from, to;
    } legs[] = {
        {{0, 0, -25}, {0, 0, 25}},    // base to base
        {{0, 0, -25}, {0, 3, 0}},     // onto the deck
        {{0, 3, 0}, {30, 0, 30}},     // down the other side
    };
    for (const Leg& leg : legs) {
        NavMeshHit start, end;
        // The ends of a leg are rough positions, so both are first moved onto the mesh, and the
        // path is asked for between the points found.
        ASSERT_TRUE(NavMesh::SamplePosition(leg.from, start, 1.0f));
        ASSERT_TRUE(NavMesh::SamplePosition(leg.to, end, 1.0f));
        // For a leg to the deck the height must come back between 2.7 and 3.3, which shows that
        // the path ends on the deck and not on the floor below it.
        EXPECT_NEAR(end.position.y, leg.to.y, 0.3f);
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath(start.position, end.position, NavMesh::AllAreas, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    }
}

TEST_F(MapSceneTest, TheNavmeshIsCachedAndRebuiltWhenStale) {
    const std::string map = R"({"version": 1, "static": [
        {"name": "Floor", "position": [0, -0.5, 0], "size": [20, 1, 20], "surface": "Concrete"}],
        "spawns": [{"team": "Team1", "position": [0, 0, 0]}]})";
    // Only the floor's width differs, 24 for 20. The collider and spawn counts stay the same, so
    // the rebuild has to come from the changed map text alone.
    const std::string changed = R"({"version": 1, "static": [
        {"name": "Floor", "position": [0, -0.5, 0], "size": [24, 1, 20], "surface": "Concrete"}],
        "spawns": [{"team": "Team1", "position": [0, 0, 0]}]})";
    LogCapture log;
    LoadBundle("Yard", map);
    Load("Yard");
    EXPECT_EQ(log.Count("Map Yard: 1 colliders, spawn points Team1 1, Team2 0, All 0, navmesh"), 1);
    // The log is not cleared in this test, so counts add up over the five loads: built, cached,
    // built, built, cached.
    EXPECT_EQ(log.Count("(built)"), 1);
    Load("Yard");
    EXPECT_EQ(log.Count("(cached)"), 1) << "the second load reads the cache";

    LoadBundle("Yard", changed);
    Load("Yard");
    EXPECT_EQ(log.Count("(built)"), 2) << "a changed map rebuilds";

    // The stream on the next line is a temporary, closed at the end of its statement, so the file
    // holds just the damaged text before the next load reads it.
    const std::string cache = content::maps::NavMeshCachePath("Yard");
    { std::ofstream(cache, std::ios::binary | std::ios::trunc) << "damaged"; }
    Load("Yard");
    EXPECT_EQ(log.Count("(built)"), 3) << "a damaged cache rebuilds";
    Load("Yard");
    // This holds only if the rebuild also replaced the damaged file; otherwise this load would
    // build once more.
    EXPECT_EQ(log.Count("(cached)"), 2);
}

TEST_F(MapSceneTest, ARefusedMapLeavesAnEmptySceneAndTheError) {
    LogCapture log;
    // The floor is well formed and comes first; the spike has a height of -1. The error names it
    // as static[1], counted from 0, and the floor's collider must be missing too, so one bad box
    // refuses the whole map.
    LoadBundle("Hostile", R"({"version": 1, "static": [
        {"name": "Floor", "position": [0, 0, 0], "size": [10, 1, 10]},
        {"name": "Spike", "position": [0, 0, 0], "size": [1, -1, 1]}]})");
    Load("Hostile");
    EXPECT_EQ(log.Count("fixture-Hostile:maps/Hostile.json: static[1] 'Spike'"), 1);
    EXPECT_EQ(log.Count("stays empty"), 1);
    EXPECT_TRUE(FindObjectsOfType<BoxCollider>().empty());
}

}  // namespace

TEST_F(MapSceneTest, DepotCarriesWeaponsForTheTakingByStandingAtThem) {
    LogCapture log;
    Load("Depot");
    ASSERT_NE(Vantor::kx_GunPickUpManagerBase::Instance(), nullptr);
    const auto pickups = FindObjectsOfType<Vantor::kx_GunPickUp>();
    // Fixes the number before the loop, whose checks would all pass on an empty list.
    ASSERT_EQ(pickups.size(), 4u);
    for (Vantor::kx_GunPickUp* pickup : pickups) {
        const std::string& name = pickup->gameObject()->name();
        EXPECT_NE(name.find(" Pickup Level "), std::string::npos) << name;
        EXPECT_EQ(pickup->m_DetectMode, Vantor::kx_GunPickUp::DetectMode::Trigger) << name;
        EXPECT_FALSE(pickup->AutoDestroy) << name;
        EXPECT_GT(pickup->Ammunition.Bullets, 0) << name;
        EXPECT_EQ(pickup->transform()->parent(), Vantor::kx_GunPickUpManagerBase::Instance()->transform()) << name;
    }
    EXPECT_EQ(log.Count("pick up prefab"), 0);
}
