// A writer killed in the middle of a save never leaves a half-written store:
// the next run reads the previous save, whole.

#include "PrefsFixture.h"

#include <signal.h>
#include <sys/wait.h>

#include "platform/prefs/PrefsService.h"

using namespace engine;

namespace {

constexpr int kKeys = 200;

std::string Key(int i) { return "key." + std::to_string(i); }

// Runs in the forked child: one complete save, then a second save of every key
// changed plus as many new keys, killed after `killAfterRow` rows.
[[noreturn]] void WriteAndDie(std::size_t killAfterRow) {
    for (int i = 0; i < kKeys; ++i) PlayerPrefs::SetInt(Key(i), 1);
    PlayerPrefs::SetString("generation", "first");
    if (!PlayerPrefs::Save()) ::_exit(3);

    for (int i = 0; i < kKeys; ++i) {
        PlayerPrefs::SetInt(Key(i), 2);
        PlayerPrefs::SetFloat("new." + std::to_string(i), 0.5f);
    }
    PlayerPrefs::SetString("generation", "second");
    PlayerPrefs::DeleteKey(Key(0));
    Engine::Current().GetService<PrefsService>().store().SetRowObserver([killAfterRow](std::size_t rows) {
        if (rows == killAfterRow) ::raise(SIGKILL);
    });
    PlayerPrefs::Save();
    ::_exit(4);  // not reached: the kill comes first
}

class KilledWriterTest : public prefstest::PrefsTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(KilledWriterTest, NextRunReadsThePreviousSaveWhole) {
    // The parent has not opened the store: the child makes its own connection.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) WriteAndDie(GetParam());

    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    Restart();
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetString("generation"), "first");
    int ones = 0;
    for (int i = 0; i < kKeys; ++i) ones += PlayerPrefs::GetInt(Key(i)) == 1;
    EXPECT_EQ(ones, kKeys);
    EXPECT_FALSE(PlayerPrefs::HasKey("new.0"));
    EXPECT_FALSE(PlayerPrefs::HasKey("new." + std::to_string(kKeys - 1)));
    EXPECT_EQ(log.Errors() + log.Warnings(), 0);

    // The store takes the next save normally.
    PlayerPrefs::SetString("generation", "third");
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetString("generation"), "third");
}

// After the first row, in the middle, and after the last row just before the commit.
INSTANTIATE_TEST_SUITE_P(KillPoints, KilledWriterTest, ::testing::Values(1u, 150u, 2u * kKeys + 1u));

}  // namespace
