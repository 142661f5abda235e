/*
 * Checks the path of a map bundle from packed bytes to a running scene: writing, loading, listing,
 * building through a builder callback, and unloading. Most fixture tests pack the same small
 * bundle, hand it to MapBundles as a file or as memory, and let SceneManager build from it; a load
 * request takes effect in the Frame call that follows. Damaged copies of the packed bytes check
 * how the parser refuses them. The last two tests need no client and check the path rules and the
 * checksum alone.
 */
#include "SceneFixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/scene/MapBundles.h"

using namespace engine;

namespace {

// A map file of this test: one object name a line, "name tag".
constexpr std::string_view kForestMap = "Crate Cover\nTower Untagged\nSpawn Respawn\n";

// The order of the AddText calls matters: the damage cases below count on maps/readme.txt being
// last in the packed bytes. The scene file holds nothing but the path of its map, so building
// takes two reads.
MapBundle ForestBundle() {
    MapBundle bundle("forest");
    bundle.AddText("scenes/forest.scene", "maps/forest.map");
    bundle.AddText("maps/forest.map", kForestMap);
    bundle.AddText("maps/readme.txt", "not a scene");
    return bundle;
}

// Builds a bundle scene: the scene file names the map file to read.
void BuildFromBundle(SceneBuildContext& ctx) {
    // A failed ASSERT leaves just this function, not the test that asked for the scene, but the
    // test still counts as failed.
    ASSERT_TRUE(ctx.bundle);
    auto mapPath = ctx.bundle->ReadText(ctx.scenePath);
    ASSERT_TRUE(mapPath);
    auto map = ctx.bundle->ReadText(*mapPath);
    ASSERT_TRUE(map);
    // Extraction splits on whitespace, so names and tags cannot contain spaces, and reading stops
    // at a name without a tag.
    std::istringstream lines(*map);
    std::string name, tag;
    while (lines >> name >> tag) GameObject::Create(name)->SetTag(tag);
}

class MapBundleTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        // Process id and test name together keep test processes that run side by side out of each
        // other's folders.
        dir = std::filesystem::temp_directory_path() / ("vantor-bundle-" + std::to_string(::getpid()) + "-" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(MapBundleTest, WrittenBundleLoadsFromFileListsItsScenesAndBuildsOne) {
    const std::string file = (dir / "forest.bundle").string();
    ASSERT_TRUE(MapBundles::WriteToFile(ForestBundle(), file));

    MapBundlePtr bundle = MapBundles::LoadFromFile(file);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->name(), "forest");
    EXPECT_EQ(bundle->GetSceneNames(), std::vector<std::string>{"forest"});
    EXPECT_EQ(bundle->GetAllScenePaths(), std::vector<std::string>{"scenes/forest.scene"});
    // The scene file is left out here; it shows up in the two scene lists above.
    EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"maps/forest.map", "maps/readme.txt"}));
    // Loading also registers the bundle: Find returns the very same object, and the count of one
    // holds only if no bundle from an earlier test is still registered.
    EXPECT_EQ(MapBundles::Find("forest"), bundle);
    EXPECT_EQ(MapBundles::GetAllLoaded().size(), 1u);

    SceneManager::SetBundleSceneBuilder(BuildFromBundle);
    ASSERT_TRUE(SceneManager::CanLoad("forest"));
    ASSERT_TRUE(SceneManager::LoadScene("forest"));
    Frame();
    Scene& scene = SceneManager::GetActiveScene();
    EXPECT_EQ(scene.name(), "forest");
    EXPECT_EQ(scene.path(), "scenes/forest.scene");
    // One root object for each line of the map: Crate, Tower and Spawn.
    EXPECT_EQ(scene.rootCount(), 3);
    ASSERT_NE(GameObject::FindWithTag("Respawn"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Respawn")->name(), "Spawn");

    // Objects built from a bundle stay when it is unloaded; its scenes cannot load any more.
    EXPECT_TRUE(MapBundles::Unload("forest"));
    EXPECT_NE(GameObject::Find("Crate"), nullptr);
    EXPECT_FALSE(SceneManager::CanLoad("forest"));
}

TEST_F(MapBundleTest, RegisteredBuilderOfABundleSceneGetsTheBundle) {
    const auto bytes = ForestBundle().Serialize();
    ASSERT_TRUE(MapBundles::LoadFromMemory(bytes));
    // No general bundle builder is set in this test. The builder registered under the scene's own
    // name has to receive the bundle, or the first ASSERT in BuildFromBundle fails.
    SceneManager::RegisterScene("forest", BuildFromBundle);
    EXPECT_EQ(SceneManager::GetBuildIndexByName("forest"), -1);
    SceneManager::LoadScene("forest");
    Frame();
    EXPECT_NE(GameObject::Find("Tower"), nullptr);
}

TEST_F(MapBundleTest, BundleSceneWithoutAnyBuilderIsRefused) {
    ASSERT_TRUE(MapBundles::LoadFromMemory(ForestBundle().Serialize()));
    LogCapture log;
    // The refusal comes from the call itself, before a frame runs. It also needs the builder set
    // in the first test not to carry over into this one.
    EXPECT_FALSE(SceneManager::LoadScene("forest"));
    EXPECT_TRUE(log.Contains("no builder for bundle scenes"));
}

TEST_F(MapBundleTest, AsyncLoadCompletesOnTheNextFrame) {
    const std::string file = (dir / "forest.bundle").string();
    ASSERT_TRUE(MapBundles::WriteToFile(ForestBundle(), file));
    auto op = MapBundles::LoadFromFileAsync(file);
    EXPECT_FALSE(op->isDone());
    Frame();
    ASSERT_TRUE(op->isDone());
    ASSERT_TRUE(op->bundle());
    EXPECT_EQ(op->bundle()->name(), "forest");

    LogCapture log;
    // The first forest bundle is still registered, so this load ends as done but without a bundle:
    // isDone means finished, not succeeded.
    auto again = MapBundles::LoadFromMemoryAsync(ForestBundle().Serialize());
    Frame();
    EXPECT_TRUE(again->isDone());
    EXPECT_FALSE(again->bundle()) << "a second bundle of the same name is refused";
    EXPECT_TRUE(log.Contains("already loaded"));
}

TEST_F(MapBundleTest, UnnamedBundleFileTakesItsFileName) {
    // With no name stored in it, the bundle is named after its file without the extension, so
    // dunes.bundle becomes dunes.
    MapBundle unnamed;
    unnamed.AddText("scenes/dunes.scene", "x");
    const std::string file = (dir / "dunes.bundle").string();
    ASSERT_TRUE(MapBundles::WriteToFile(unnamed, file));
    MapBundlePtr bundle = MapBundles::LoadFromFile(file);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->name(), "dunes");
}

// Damaged archives give a clear error and no bundle, never a crash.
TEST_F(MapBundleTest, DamagedArchivesAreRefusedWithTheReason) {
    const std::vector<std::uint8_t> good = ForestBundle().Serialize();
    // Applies one kind of damage to a fresh copy, so no case carries over into the next.
    auto with = [&](auto change) {
        std::vector<std::uint8_t> b = good;
        change(b);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    // Byte 4 belongs to the version and byte 11 is the last one of the name length. The name
    // starts at 12 and forest has 6 letters, so the entry count begins at 12 + 6. Cutting 3 bytes
    // leaves 8 of the 11 bytes of the readme text, and the flip turns its final e (0x65) into E
    // (0x45).
    const std::vector<Case> cases = {
        {"empty", {}, "bad magic"},
        {"wrong magic", with([](auto& b) { b[0] = 'X'; }), "bad magic"},
        {"future version", with([](auto& b) { b[4] = 9; }), "unsupported format version 9"},
        {"truncated", with([](auto& b) { b.resize(b.size() - 3); }), "truncated data of 'maps/readme.txt'"},
        {"flipped data byte", with([](auto& b) { b[b.size() - 1] ^= 0x20; }), "checksum mismatch of 'maps/readme.txt'"},
        {"trailing bytes", with([](auto& b) { b.push_back(0); }), "unexpected bytes after the last entry"},
        {"huge entry count", with([](auto& b) { b[12 + 6] = 0xFF; b[12 + 7] = 0xFF; }), "truncated entry"},
        {"huge name length", with([](auto& b) { b[11] = 0x7F; }), "bad bundle name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        // Parse hands the reason back as text, while LoadFromMemory logs it, with exactly one
        // error for each archive.
        EXPECT_FALSE(MapBundle::Parse(c.bytes, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        LogCapture log;
        EXPECT_FALSE(MapBundles::LoadFromMemory(c.bytes));
        EXPECT_EQ(log.Errors(), 1);
    }
    EXPECT_TRUE(MapBundles::GetAllLoaded().empty());
}

TEST(MapBundlePaths, OnlyPlainRelativePathsAreAccepted) {
    for (const char* ok : {"maps/forest.json", "a", "scenes/x.scene"}) EXPECT_TRUE(MapBundle::IsValidPath(ok)) << ok;
    for (const char* bad : {"", "/etc/passwd", "../up", "maps/../x", "maps//x", "maps/./x", "maps\\x", "maps/"})
        EXPECT_FALSE(MapBundle::IsValidPath(bad)) << bad;
    MapBundle b("b");
    // A refused path leaves the bundle unchanged, with no half-added entry.
    EXPECT_FALSE(b.AddText("../escape", "x"));
    EXPECT_TRUE(b.entries().empty());
    EXPECT_EQ(MapBundle::SceneNameOf("scenes/forest.scene"), "forest");
    EXPECT_EQ(MapBundle::SceneNameOf("top.scene"), "top");
    // Nothing is left in front of the extension here, and the next path has a different extension,
    // so neither gives a scene name.
    EXPECT_EQ(MapBundle::SceneNameOf(".scene"), "");
    EXPECT_EQ(MapBundle::SceneNameOf("maps/forest.json"), "");
}

// 0xCBF43926 is the well-known CRC-32 result for these nine digits, so a changed polynomial, start
// value or final inversion shows up here.
TEST(MapBundleCrc, MatchesTheStandardCheckValue) {
    const std::string text = "123456789";
    EXPECT_EQ(Crc32({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}), 0xCBF43926u);
}

}  // namespace
