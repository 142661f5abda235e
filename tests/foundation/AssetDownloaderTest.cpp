// Map bundles from the content server (a fixture server on loopback) and
// from the versioned bundle cache, with the download scene's display.

#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "foundation/services/zt_AssetDownloader.h"
#include "foundation/services/zt_DownloadProgressUI.h"
#include "platform/scene/SceneManager.h"
#include "platform/web/testing/FixtureHttpServer.h"

using namespace Vantor;

namespace {

// Runs zt_AssetDownloader against a fixture server that hands out small map bundles, and follows a
// bundle from request to cache to registration with the engine. BundleBytes builds a valid bundle,
// Serve publishes it at an address containing its version, and UseMaps writes the list the
// downloader works through. RunDownloader then steps frames until the component has finished or
// failed. Request counts tell a download from a cache hit, and the active scene and the progress
// text show what the player sees.
std::string BundleBytes(const std::string& name) {
    engine::MapBundle bundle(name);
    bundle.AddText("scenes/" + name + ".scene", R"({"map": "maps/)" + name + R"(.json"})");
    bundle.AddText("maps/" + name + ".json", "{}");
    const auto bytes = bundle.Serialize();
    return std::string(bytes.begin(), bytes.end());
}

class AssetDownloaderTest : public vantor_test::ClientFixture {
protected:
    void UseMaps(const std::string& entries) {
        UseData({{"Asset Downloader Data",
                  R"({"isEnable": true, "contentServerURL": ")" + Server().baseUrl() + R"(/", "mapDetailsList": [)" +
                      entries + "]}"}});
    }
    void Serve(const std::string& name, int version) {
        Server().Reply("GET", "/assets/android/" + std::to_string(version) + "/" + name,
                     vantor_test::Reply(200, BundleBytes(name), "application/octet-stream"));
    }
    zt_DownloadProgressUI* MakeDisplay() {
        engine::GameObject* go = engine::GameObject::Create("Progress");
        auto* display = go->AddComponent<zt_DownloadProgressUI>();
        engine::GameObject* text = engine::GameObject::Create("Text");
        // The text sits on a child object of its own, whose active state the failure test checks
        // separately from the display.
        text->transform()->SetParent(go->transform());
        display->progressText = text->AddComponent<engine::ui::Text>();
        return display;
    }
    zt_AssetDownloader* RunDownloader() {
        auto* downloader = engine::GameObject::Create("Downloader")->AddComponent<zt_AssetDownloader>();
        // Either outcome ends the wait, so callers must check finished or failed themselves.
        EXPECT_TRUE(FramesUntil([&] { return downloader->finished() || downloader->failed(); }));
        return downloader;
    }
};

TEST_F(AssetDownloaderTest, DownloadsOnceThenServesFromTheCache) {
    Serve("forest", 1);
    UseMaps(R"({"prefabName": "forest", "androidBundleVersion": 1})");
    zt_AssetDownloader* first = RunDownloader();
    ASSERT_TRUE(first->finished());
    EXPECT_EQ(Server().RequestCount("/assets/android/1/forest"), 1u);
    EXPECT_TRUE(zt_AssetDownloader::IsAssetBundleLoadedProperly("forest"));
    EXPECT_FALSE(zt_AssetDownloader::IsAssetBundleLoadedProperly("Forest"));  // names compare exactly
    ASSERT_NE(engine::MapBundles::Find("forest"), nullptr);

    // A later start: the engine forgets the bundle, the cache still holds it.
    engine::DestroyImmediate(first->gameObject());
    // Destroying the downloader also removes its bundle from the engine, so the second run cannot
    // simply find it still loaded.
    EXPECT_EQ(engine::MapBundles::Find("forest"), nullptr);
    engine::LogCapture log;
    zt_AssetDownloader* second = RunDownloader();
    ASSERT_TRUE(second->finished());
    // The count stays at 1 because the second run read the cache and did not ask the server.
    EXPECT_EQ(Server().RequestCount("/assets/android/1/forest"), 1u);
    EXPECT_EQ(log.Count("Successfully loaded map from cache: forest"), 1);

    // A new version is a new address and a new cache entry.
    engine::DestroyImmediate(second->gameObject());
    Serve("forest", 2);
    UseMaps(R"({"prefabName": "forest", "androidBundleVersion": 2})");
    ASSERT_TRUE(RunDownloader()->finished());
    EXPECT_EQ(Server().RequestCount("/assets/android/2/forest"), 1u);
}

TEST_F(AssetDownloaderTest, ADamagedCachedBundleIsFetchedAgain) {
    Serve("forest", 1);
    UseMaps(R"({"prefabName": "forest", "androidBundleVersion": 1})");
    const std::string url = Server().baseUrl() + "/assets/android/1/forest";
    // Address and version must match what the downloader works out for this map. Otherwise the
    // damaged entry would not be read, and the request count of 1 below would hold without testing
    // the recovery.
    ASSERT_TRUE(engine::WebService::Current().bundleCache().Store(url, 1, "not a bundle"));
    zt_AssetDownloader* downloader = RunDownloader();
    ASSERT_TRUE(downloader->finished());
    EXPECT_EQ(Server().RequestCount("/assets/android/1/forest"), 1u);
    EXPECT_TRUE(zt_AssetDownloader::IsAssetBundleLoadedProperly("forest"));
}

TEST_F(AssetDownloaderTest, AFailedDownloadStopsTheChainAndTellsThePlayer) {
    engine::SceneManager::AddSceneToBuild("MainMenu", [](engine::SceneBuildContext&) {});
    Serve("first", 1);
    Serve("third", 1);
    // Only second has no reply on the server. The entries give no version, and first loads from
    // the version 1 address, so 1 is the default.
    UseMaps(R"({"prefabName": "first"}, {"prefabName": "second"}, {"prefabName": "third"})");
    zt_DownloadProgressUI* display = MakeDisplay();
    engine::LogCapture log;
    zt_AssetDownloader* downloader = RunDownloader();
    ASSERT_TRUE(downloader->failed());
    // These frames give a wrongly requested scene change time to happen before the scene name is
    // checked.
    Frames(3);
    EXPECT_EQ(log.Count("Failed to download second: ", 2), 1);
    // The third bundle is available on the server, so a count of 0 means that the chain stopped,
    // not that the file was absent.
    EXPECT_EQ(Server().RequestCount("/assets/android/1/third"), 0u);
    EXPECT_TRUE(zt_AssetDownloader::IsAssetBundleLoadedProperly("first"));
    EXPECT_NE(engine::SceneManager::GetActiveScene().name(), "MainMenu");
    ASSERT_TRUE(display->progressText->gameObject()->activeSelf());
    EXPECT_NE(display->progressText->text().find("Could not download the map second"), std::string::npos);
}

TEST_F(AssetDownloaderTest, AnEmptyListCompletesAtOnceAndLoadsTheLobby) {
    // The lobby scene has to be in the build list before the downloader asks for it by name.
    engine::SceneManager::AddSceneToBuild("MainMenu", [](engine::SceneBuildContext&) {});
    UseMaps("");
    MakeDisplay();
    ASSERT_TRUE(RunDownloader()->finished());
    Frames(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "MainMenu");
}

TEST_F(AssetDownloaderTest, TheRunnersContentServerWinsOverTheAssets) {
    Serve("forest", 1);
    UseData({{"Asset Downloader Data", R"({"contentServerURL": "http://127.0.0.1:9",
              "mapDetailsList": [{"prefabName": "forest"}]})"}});
    // The override is static, so it is cleared straight after the run and before the assertions,
    // one of which could leave the test early and pass the override on to later tests.
    zt_AssetDownloaderData::SetContentServerOverride(Server().baseUrl());
    zt_AssetDownloader* downloader = RunDownloader();
    zt_AssetDownloaderData::SetContentServerOverride("");
    ASSERT_TRUE(downloader->finished());
    EXPECT_EQ(Server().RequestCount("/assets/android/1/forest"), 1u);
}

TEST(DownloadProgressTest, PercentHalvesGoToEven) {
    // Both fractions are exact in binary, so 37.5 and 62.5 are true ties: they go to the even
    // neighbours 38 and 62, where rounding halves up would give 63.
    EXPECT_EQ(zt_DownloadProgressUI::ProgressText(0.375f, 2, 3), "Downloading Files 2 / 3\n<color=green>38%</color>");
    EXPECT_EQ(zt_DownloadProgressUI::ProgressText(0.625f, 2, 3), "Downloading Files 2 / 3\n<color=green>62%</color>");
}

}  // namespace
