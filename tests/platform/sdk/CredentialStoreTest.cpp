/*
 * Checks that a file-based store keeps secrets across instances, limits the file to its owner, and
 * copes with damaged content or a folder it cannot write to. Each test gets a fresh temporary
 * folder, and new store instances prove that a value reached the disk and not just memory. Mode
 * and WriteRaw inspect and prepare the file without going through the store.
 */
#include "platform/sdk/CredentialStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

class FileCredentialStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X letters, so this has to be a modifiable array.
        char pattern[] = "/tmp/vantor-credentials-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        // The profile folder does not exist yet, so the first Set has to create it.
        path = dir + "/profile/credentials.json";
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir, ec);
    }
    static unsigned Mode(const std::string& file) {
        struct stat info {};
        // A failed stat gives 0, which matches none of the expected modes.
        return ::stat(file.c_str(), &info) == 0 ? (info.st_mode & 0777u) : 0u;
    }
    void WriteRaw(const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << text;
        ::chmod(path.c_str(), 0644);
    }

    std::string dir;
    std::string path;
};

TEST_F(FileCredentialStoreTest, KeepsSecretsAcrossInstancesInAFileOnlyTheUserReads) {
    const mode_t old = ::umask(0);  // a wide-open umask must not widen the file
    {
        FileCredentialStore store(path);
        EXPECT_FALSE(store.Get("a").has_value());
        EXPECT_TRUE(store.Set("a", "first"));
        EXPECT_TRUE(store.Set("b", "p\u00e4ss:w\u00f6rd"));
        EXPECT_TRUE(store.Set("a", "second"));
    }
    ::umask(old);
    EXPECT_EQ(Mode(path), 0600u);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    FileCredentialStore again(path);
    EXPECT_EQ(again.Get("a").value_or(""), "second");
    EXPECT_EQ(again.Get("b").value_or(""), "p\u00e4ss:w\u00f6rd");
    EXPECT_TRUE(again.Delete("a"));
    // Deleting a key that was never stored counts as success.
    EXPECT_TRUE(again.Delete("never-stored"));
    EXPECT_FALSE(FileCredentialStore(path).Get("a").has_value());
    EXPECT_EQ(FileCredentialStore(path).Get("b").value_or(""), "p\u00e4ss:w\u00f6rd");
}

TEST_F(FileCredentialStoreTest, AnUnreadableFileCountsAsEmptyAndIsReplacedWhole) {
    // The first two hold no JSON object at all. In the third, a is a number and is skipped, while
    // the string under b stays usable.
    for (const char* broken : {"not json", "[1,2]", "{\"a\": 5, \"b\": \"kept\"}"}) {
        WriteRaw(broken);
        FileCredentialStore store(path);
        EXPECT_FALSE(store.Get("a").has_value()) << broken;
        EXPECT_TRUE(store.Set("c", "new")) << broken;
        EXPECT_EQ(Mode(path), 0600u) << broken;  // a 0644 file left by someone else is replaced
        EXPECT_EQ(store.Get("c").value_or(""), "new") << broken;
    }
    // Only the last round's text contained b, so it survived the rewrite that added c.
    EXPECT_EQ(FileCredentialStore(path).Get("b").value_or(""), "kept");
}

TEST_F(FileCredentialStoreTest, AFolderThatCannotBeWrittenFailsTheSetAndKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    FileCredentialStore store(path);
    ASSERT_TRUE(store.Set("a", "kept"));
    std::filesystem::permissions(std::filesystem::path(path).parent_path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // The credentials file itself is still writable; the set fails because the folder no longer
    // accepts new files.
    EXPECT_FALSE(store.Set("a", "lost"));
    EXPECT_EQ(store.Get("a").value_or(""), "kept");
    // TearDown could not delete the file inside a folder without write permission.
    std::filesystem::permissions(std::filesystem::path(path).parent_path(), std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace engine
