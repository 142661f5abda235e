// The navigation meshes shipped beside the game's map files: each still matches its
// map and is what this build bakes from it; a stale or damaged one is skipped with a
// warning and the mesh built instead.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "content/Scenes.h"
#include "content/maps/MapBuilder.h"
#include "content/maps/MapNavMesh.h"
#include "platform/app/Application.h"
#include "platform/assets/AssetService.h"
#include "platform/core/Engine.h"
#include "platform/navigation/NavMesh.h"
#include "platform/scene/SceneManager.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Checks the navigation mesh files kept beside the maps: each map has one that loads, a new bake
// gives the same bytes, and one that does not fit gives way to a mesh built on loading. Which mesh
// a load used is read from the log, as shipped, built or cached. Every test has its own root
// directory for the profile. Tests that write mesh files first switch to a copy of the data there,
// so the real files stay as they are and serve as the reference.
std::vector<char> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates first, because some of the damaged cases are shorter than the file they replace; an
// empty vector leaves a file of length zero. The stream closes on return, so a load that follows
// sees the new content.
void WriteBytes(const fs::path& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class ShippedNavMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("vantor-shipped-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        Application::SetProfileDirectory((root / "profile").string());
        // Read before any test redirects the data directory, so the real files can still be
        // reached after UseDataCopy.
        shippedData = Assets::dataDirectory();
    }
    void TearDown() override {
        // The switch lives outside the fixture, so it is turned off after every test, including
        // one that stopped early at a failed ASSERT; left on, it would carry over into the next
        // test.
        content::maps::SetNavMeshBaking(false);
        fs::remove_all(root);
    }
    // The game's data copied where a test may change it, used from now on.
    fs::path UseDataCopy() {
        const fs::path copy = root / "data";
        // Needs the recursive option to take the maps folder along. The target does not exist yet,
        // as SetUp has just emptied the root.
        fs::copy(shippedData, copy, fs::copy_options::recursive);
        Engine::Current().GetService<AssetService>().SetDataDirectory(copy.string());
        return copy;
    }
    void Load(const std::string& scene) {
        ASSERT_TRUE(SceneManager::LoadScene(scene));
        client.Tick(1.0f / 60.0f);
    }
    // The maps of the game's data (their map files).
    std::vector<std::string> Maps() const {
        std::vector<std::string> names;
        // Keeps the stem of .json files only: Depot.json gives "Depot", and Depot.navmesh beside
        // it is passed over. It reads the real data directory even when a copy is in use.
        for (const auto& entry : fs::directory_iterator(fs::path(shippedData) / "maps"))
            if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
        // A directory iterator promises no order; sorting makes every run go through the maps
        // alike.
        std::sort(names.begin(), names.end());
        return names;
    }

    Engine client{EngineOptions{1, "", false}};
    fs::path root;
    std::string shippedData;
};

constexpr const char* kBakeAgain =
    "; bake the maps' navigation meshes again (cmake --build build/default --target bake-navmeshes) and commit "
    "data/maps/*.navmesh";

TEST_F(ShippedNavMeshTest, EveryMapShipsAMeshBakedFromItsCurrentFile) {
    content::RegisterScenes();
    const std::vector<std::string> maps = Maps();
    // With no maps found the loop would check nothing and the test would pass.
    ASSERT_FALSE(maps.empty());
    for (const std::string& map : maps) {
        SCOPED_TRACE(map);
        const fs::path shipped = fs::path(shippedData) / "maps" / (map + ".navmesh");
        ASSERT_TRUE(fs::is_regular_file(shipped)) << shipped << " is missing" << kBakeAgain;
        // A new capture for each map, so the counts below start from zero.
        LogCapture log;
        Load(map);
        // This text begins the warning for a mesh from other sources as well as the one for an
        // unreadable file, so either of them fails here.
        EXPECT_EQ(log.Count("NavMesh: the shipped"), 0) << shipped << " no longer matches " << map << ".json"
                                                        << kBakeAgain;
        EXPECT_EQ(log.Count("Map " + map + ": "), 1);
        EXPECT_EQ(log.Count("tiles (shipped)"), 1) << shipped << " was not used" << kBakeAgain;
        EXPECT_FALSE(fs::exists(content::maps::NavMeshCachePath(map))) << "a shipped mesh is not cached again";
    }
}

// Loading the shipped file gives the match that building gives: the mesh is the same, byte for byte.
TEST_F(ShippedNavMeshTest, TheShippedMeshesAreWhatThisBuildBakes) {
    const fs::path copy = UseDataCopy();
    content::RegisterScenes();
    content::maps::SetNavMeshBaking(true);
    for (const std::string& map : Maps()) {
        SCOPED_TRACE(map);
        Load(map);
        const std::vector<content::maps::NavMeshBake> bakes = content::maps::TakeNavMeshBakes();
        // The list is taken after every load, so it must hold this map's bake alone; if taking it
        // left the entries in place, the second map would find two.
        ASSERT_EQ(bakes.size(), 1u);
        ASSERT_TRUE(bakes.front().written);
        // The bake writes to the data directory in use, over the mesh in the copy, which leaves
        // the real file untouched for the comparison below.
        EXPECT_EQ(fs::path(bakes.front().path), copy / "maps" / (map + ".navmesh"));
        EXPECT_EQ(bakes.front().bytes, fs::file_size(bakes.front().path));
        // Compared inside EXPECT_TRUE, so a failure prints the message and not the contents of two
        // long byte vectors.
        EXPECT_TRUE(ReadBytes(bakes.front().path) == ReadBytes(fs::path(shippedData) / "maps" / (map + ".navmesh")))
            << "the shipped mesh differs from the one this build bakes" << kBakeAgain;
    }
}

// A shipped file that does not fit its map is left alone: the mesh is built and cached in the profile.
TEST_F(ShippedNavMeshTest, AStaleOrDamagedShippedMeshIsSkippedAndTheMeshBuilt) {
    const fs::path copy = UseDataCopy();
    const fs::path depot = copy / "maps" / "Depot.navmesh";
    const std::vector<char> good = ReadBytes(depot);
    // A file that cannot be opened reads as an empty vector, and the flip at size / 2 below would
    // then index past its end.
    ASSERT_GT(good.size(), 200u);
    struct Case {
        const char* name;
        std::vector<char> bytes;
        const char* why;
    };
    std::vector<char> flipped = good;
    // Changes a single bit and keeps the length, so the damage can be noticed only from the
    // content.
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x40);
    // The first case is a well-formed file of the wrong map, so it is refused for its sources; the
    // other four are refused as unreadable.
    const std::vector<Case> cases = {
        {"another map's mesh", ReadBytes(copy / "maps" / "Range.navmesh"), "was baked from other sources"},
        {"a flipped byte", flipped, "cannot be read"},
        {"cut short", std::vector<char>(good.begin(), good.begin() + static_cast<long>(good.size() / 3)),
         "cannot be read"},
        {"empty", {}, "cannot be read"},
        {"text", {'n', 'o', 'p', 'e'}, "cannot be read"},
    };
    content::RegisterScenes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(depot, c.bytes);
        // Each case ends with a cached mesh in the profile. Without this the next case would find
        // it and log "cached" where "built" is expected. In the first case there is nothing to
        // remove, which is no error.
        fs::remove(content::maps::NavMeshCachePath("Depot"));
        LogCapture log;
        Load("Depot");
        EXPECT_EQ(log.Count("NavMesh: the shipped '" + depot.string() + "' " + c.why, static_cast<int>(LogType::Warning)), 1);
        EXPECT_EQ(log.Count("tiles (built)"), 1);
        NavMeshHit hit;
        EXPECT_TRUE(NavMesh::SamplePosition({0, 0, -25}, hit, 1.0f)) << "the built mesh is in use";
        EXPECT_TRUE(ReadBytes(depot) == c.bytes) << "the shipped file is not touched";
        EXPECT_TRUE(fs::is_regular_file(content::maps::NavMeshCachePath("Depot")));
        // Starts the counts again, so the check below sees the second load only.
        log.Clear();
        Load("Depot");
        EXPECT_EQ(log.Count("tiles (cached)"), 1) << "the next start reads the profile's cache";
    }
    // The last case's cache is still in the profile, so this load also shows that a fitting
    // shipped mesh goes before the cache.
    WriteBytes(depot, good);
    LogCapture log;
    Load("Depot");
    EXPECT_EQ(log.Count("tiles (shipped)"), 1) << "a mended file is used again";
}

}  // namespace
