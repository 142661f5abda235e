/*
 * Checks how versioned bundles move between an HTTP server, a directory on disk and the caller. A
 * fetch looks in the cache first; an intact, accepted copy is served without a request, while a
 * damaged, refused or outdated one leads to a new download that is stored in its place. The
 * server's request counts tell the two routes apart, beside the fromCache flag. A test calls
 * UseCache before it touches the cache, and downloads complete only while their client is polled.
 */
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/web/BundleDownload.h"
#include "platform/web/WebClient.h"
#include "platform/web/testing/FixtureHttpServer.h"
#include "platform/web/testing/PollUntil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::FixtureHttpServer;
using testing::PollUntil;

// Owns a local server, a client and a cache directory for one test.
class BundleDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep parallel runs out of each other's directory; leftovers
        // under the same name are removed before the test starts.
        directory = fs::temp_directory_path() /
                    ("vantor-bundles-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(directory);
        // Each body opens with its version, so a test can tell from the bytes which one it
        // received.
        server.Reply("GET", "/assets/android/1/Emporium", {200, "bundle-v1:" + std::string(4000, 'e'), "application/octet-stream", {}, {}});
        server.Reply("GET", "/assets/android/2/Emporium", {200, "bundle-v2:" + std::string(4000, 'f'), "application/octet-stream", {}, {}});
    }
    void TearDown() override { fs::remove_all(directory); }

    std::string UrlFor(int version) { return server.Url("/assets/android/" + std::to_string(version) + "/Emporium"); }

    // Starts a download through the shared client and polls it to its end. It returns failed
    // downloads as well, so callers check the result themselves.
    BundleDownload::Ptr Fetch(int version, BundleCache::Validator validator = {}) {
        auto download = BundleDownload::Start(client, cache, UrlFor(version), static_cast<std::uint32_t>(version),
                                              std::move(validator));
        // Holds for cached copies too: even when no request is needed, the caller gets the
        // download object before it is done.
        EXPECT_FALSE(download->IsDone()) << "completion must wait for a poll";
        EXPECT_TRUE(PollUntil(client, [&] { return download->IsDone(); }));
        return download;
    }

    FixtureHttpServer server;
    WebClient client;
    fs::path directory;
    // Members are built before SetUp fills in the directory, so the cache begins with a default
    // path and UseCache swaps in the real one.
    BundleCache cache{fs::path()};

    void UseCache() { cache = BundleCache(directory); }
};

TEST_F(BundleDownloadTest, CachedVersionIsUsedWithoutASecondRequest) {
    UseCache();
    auto first = Fetch(1);
    ASSERT_EQ(first->result(), WebResult::Success);
    EXPECT_FALSE(first->fromCache());
    EXPECT_EQ(first->bytes().rfind("bundle-v1:", 0), 0u);
    EXPECT_TRUE(cache.Contains(UrlFor(1), 1));

    WebClient laterRun;  // a later start of the game, same cache directory
    // A separate cache object on the same directory shows that the entry is found on disk and not
    // in the first object's memory.
    auto second = BundleDownload::Start(laterRun, BundleCache(directory), UrlFor(1), 1);
    EXPECT_FALSE(second->IsDone());
    // One poll is enough because nothing has to come over the network.
    laterRun.Poll();
    ASSERT_TRUE(second->IsDone());
    EXPECT_EQ(second->result(), WebResult::Success);
    EXPECT_TRUE(second->fromCache());
    EXPECT_EQ(second->bytes(), first->bytes());
    EXPECT_FLOAT_EQ(second->downloadProgress(), 1.0f);
    EXPECT_EQ(server.RequestCount("/assets/android/1/Emporium"), 1u);
}

TEST_F(BundleDownloadTest, CorruptCachedFileIsDiscardedAndFetchedAgain) {
    UseCache();
    ASSERT_EQ(Fetch(1)->result(), WebResult::Success);
    const auto path = cache.PathFor(UrlFor(1), 1);

    {  // same size, one byte flipped
        // Opening for reading as well as writing keeps the contents; writing alone would truncate
        // the file.
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(100);
        file.put('Z');
    }
    auto afterFlip = Fetch(1);
    EXPECT_EQ(afterFlip->result(), WebResult::Success);
    EXPECT_FALSE(afterFlip->fromCache());
    EXPECT_EQ(server.RequestCount("/assets/android/1/Emporium"), 2u);

    fs::resize_file(path, 10);  // truncated
    // Each kind of damage costs exactly one request, 1 to 2 and then 2 to 3, and the copy stored
    // by this one serves the next fetch.
    auto afterTruncate = Fetch(1);
    EXPECT_FALSE(afterTruncate->fromCache());
    EXPECT_EQ(server.RequestCount("/assets/android/1/Emporium"), 3u);

    auto healed = Fetch(1);
    EXPECT_TRUE(healed->fromCache());
    EXPECT_EQ(healed->bytes(), afterFlip->bytes());
    EXPECT_EQ(server.RequestCount("/assets/android/1/Emporium"), 3u);
}

// Signed addresses carry their credentials in the query: the cache's log lines name the address
// without it.
TEST_F(BundleDownloadTest, CacheLogLinesLeaveOutTheQuery) {
    Engine engine{EngineOptions{1, "", false}};
    UseCache();
    const std::string url = UrlFor(1) + "?X-Signature=s3cret&expires=1#part";
    ASSERT_TRUE(cache.Store(url, 1, "bundle-v1:" + std::string(200, 'e')));
    // Captures from here on, so the lines counted below come from Load and not from Store.
    LogCapture log;
    // A validator that refuses everything makes Load drop an otherwise intact entry, which is what
    // writes the log line.
    EXPECT_FALSE(cache.Load(url, 1, [](std::string_view) { return false; }).has_value());
    EXPECT_EQ(log.Count("Discarding cached bundle " + UrlFor(1) + " version 1"), 1);
    EXPECT_EQ(log.Count("s3cret"), 0);
    EXPECT_EQ(log.Count("#part"), 0);
}

TEST_F(BundleDownloadTest, ValidatorRejectsCachedAndDownloadedBundles) {
    UseCache();
    ASSERT_EQ(Fetch(1)->result(), WebResult::Success);
    // The validator wants version 2 while the address serves version 1. The cached copy is refused
    // first, then the downloaded one, hence two requests in total and no entry left.
    auto refetched = Fetch(1, [](std::string_view bytes) { return bytes.rfind("bundle-v2:", 0) == 0; });
    EXPECT_EQ(refetched->result(), WebResult::DataProcessingError);
    EXPECT_TRUE(refetched->bytes().empty());
    EXPECT_EQ(server.RequestCount("/assets/android/1/Emporium"), 2u);
    EXPECT_FALSE(cache.Contains(UrlFor(1), 1));
}

TEST_F(BundleDownloadTest, NewVersionDownloadsAgainAndReplacesTheOldOne) {
    UseCache();
    ASSERT_EQ(Fetch(1)->result(), WebResult::Success);
    // Same URL, raised version: the cached copy is not used and is replaced.
    auto raised = BundleDownload::Start(client, cache, UrlFor(1), 7);
    // The path is the same as before and just the version number differs, so the second request
    // shows that the number alone decides whether a copy is current.
    ASSERT_TRUE(PollUntil(client, [&] { return raised->IsDone(); }));
    EXPECT_FALSE(raised->fromCache());
    EXPECT_EQ(server.RequestCount("/assets/android/1/Emporium"), 2u);
    EXPECT_TRUE(cache.Contains(UrlFor(1), 7));
    EXPECT_FALSE(cache.Contains(UrlFor(1), 1));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(directory)) ++files;
    EXPECT_EQ(files, 2u);  // one bundle and its record, no temporary files left

    // The version is part of the bundle's path as well: a new path is a new entry.
    auto second = Fetch(2);
    EXPECT_FALSE(second->fromCache());
    EXPECT_EQ(second->bytes().rfind("bundle-v2:", 0), 0u);
}

TEST_F(BundleDownloadTest, FailedDownloadCachesNothing) {
    UseCache();
    server.Reply("GET", "/assets/android/3/Emporium", {404, "missing", "text/plain", {}, {}});
    auto failed = Fetch(3);
    EXPECT_EQ(failed->result(), WebResult::ProtocolError);
    // The server did answer, so this is a protocol error carrying the status line, and the
    // "missing" body must not be stored as a bundle.
    EXPECT_EQ(failed->error(), "HTTP/1.1 404 Not Found");
    EXPECT_FALSE(cache.Contains(UrlFor(3), 3));
}

}  // namespace
}  // namespace engine
