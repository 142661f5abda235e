/*
 * Checks the preferences store through its static interface: typed keys, persistence, deletion,
 * and what opening does with a corrupt, locked or partly unreadable SQLite file. The fixture gives
 * each test its own folder and a running client, and Restart drops that client without saving
 * before it starts another on the same folder, so values read afterwards come from the file. The
 * store opens at the first access and not at Restart, which lets a test plant a bad file or start
 * a LogCapture in between. Tests that edit the database directly end the client first.
 */
#include "PrefsFixture.h"

#include <sqlite3.h>

#include <cmath>
#include <fstream>

#include "platform/app/Application.h"
#include "platform/prefs/PrefsService.h"

using namespace engine;

namespace {

class PlayerPrefsTest : public prefstest::PrefsTest {};

TEST_F(PlayerPrefsTest, KeyHoldsOneTypeAtATime) {
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    EXPECT_EQ(PlayerPrefs::GetInt("k", 7), 7);

    PlayerPrefs::SetInt("k", -42);
    EXPECT_TRUE(PlayerPrefs::HasKey("k"));
    EXPECT_EQ(PlayerPrefs::GetInt("k", 7), -42);
    EXPECT_EQ(PlayerPrefs::GetFloat("k", 1.5f), 1.5f) << "an int key read as float gives the default";
    EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");

    PlayerPrefs::SetString("k", "text");
    EXPECT_EQ(PlayerPrefs::GetInt("k", 7), 7) << "writing another type replaces the value";
    EXPECT_EQ(PlayerPrefs::GetString("k"), "text");

    PlayerPrefs::SetFloat("k", 0.1f);
    EXPECT_EQ(PlayerPrefs::GetFloat("k"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");

    PlayerPrefs::DeleteKey("k");
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    // Deleting an absent key has to be harmless. No expectation follows, so the test fails here
    // only if the call crashes or throws.
    PlayerPrefs::DeleteKey("never there");
}

TEST_F(PlayerPrefsTest, SavedValuesSurviveARestartAndUnsavedOnesDoNot) {
    // Serves as both key and value: the quotes and the SQL fragment would break any statement
    // built by pasting text together instead of binding parameters.
    const std::string odd = "it's \"quoted\"'); DROP TABLE prefs; --";
    PlayerPrefs::SetInt("vantor.settings.language", 3);
    PlayerPrefs::SetFloat("sensitivity", 2.75f);
    // Small enough to become zero if floats were stored as text with a fixed number of decimals.
    PlayerPrefs::SetFloat("tiny", 1e-30f);
    PlayerPrefs::SetString("nick", "Ärger ☃");
    PlayerPrefs::SetString(odd, odd);
    PlayerPrefs::SetInt("limits", INT32_MIN);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Set after the save, so it exists only in the client's memory and has to vanish with it.
    PlayerPrefs::SetInt("unsaved", 1);
    Restart();

    EXPECT_EQ(PlayerPrefs::GetInt("vantor.settings.language"), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("sensitivity"), 2.75f);
    EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), 1e-30f);
    EXPECT_EQ(PlayerPrefs::GetString("nick"), "Ärger ☃");
    EXPECT_EQ(PlayerPrefs::GetString(odd), odd);
    EXPECT_EQ(PlayerPrefs::GetInt("limits"), INT32_MIN);
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
}

TEST_F(PlayerPrefsTest, QuitWritesChangesEvenThoseMadeByQuitHooks) {
    PlayerPrefs::SetInt("before quit", 1);
    // The hook changes a value while quitting is under way, so the final write has to come after
    // the hooks have run. Restart never saves, which leaves Quit as the only possible writer of
    // both values.
    Application::AddQuitting([] { PlayerPrefs::SetInt("in quit hook", 2); });
    Application::Quit();
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("before quit"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("in quit hook"), 2);
}

TEST_F(PlayerPrefsTest, PauseWritesChanges) {
    PlayerPrefs::SetString("paused", "yes");
    // There is no explicit Save here: pausing alone must clear the unsaved state.
    client->SetPaused(true);
    EXPECT_FALSE(client->GetService<PrefsService>().hasUnsavedChanges());
}

TEST_F(PlayerPrefsTest, DeletionsPersist) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::SetInt("c", 3);
    PlayerPrefs::Save();
    PlayerPrefs::DeleteKey("a");
    PlayerPrefs::Save();
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);

    // Four changes go into one save, and their order counts: the clearing must not take "kept"
    // with it, and "after", set and deleted before the save, must leave no row behind.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("after", 9);
    PlayerPrefs::DeleteKey("after");
    PlayerPrefs::SetInt("kept", 4);
    PlayerPrefs::Save();
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    EXPECT_FALSE(PlayerPrefs::HasKey("after"));
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 4);
}

TEST_F(PlayerPrefsTest, DefaultFolderIsThePersistentDataPath) {
    // Placed inside the test folder so that TearDown also removes whatever the default location
    // creates.
    Application::SetProfileDirectory((dir / "profile").string());
    PlayerPrefs::SetDirectory("");
    EXPECT_EQ(PlayerPrefs::filePath(), (dir / "profile" / "prefs.sqlite").string());
    PlayerPrefs::SetInt("x", 1);
    PlayerPrefs::Save();
    EXPECT_TRUE(std::filesystem::exists(dir / "profile" / "prefs.sqlite"));
}

TEST_F(PlayerPrefsTest, CorruptStoreIsSetAsideAndReplacedByAnEmptyOne) {
    {
        // The inner scope closes the stream, so the bytes are on disk before the first read opens
        // the store.
        std::ofstream garbage(StoreFile(), std::ios::binary);
        // A run of 'x' lacks the header that every SQLite database starts with, so the file is
        // recognised as no database at all.
        garbage << std::string(4096, 'x');
    }
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("anything", 5), 5);
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains("moved aside"));
    EXPECT_TRUE(std::filesystem::exists(StoreFile() + ".corrupt"));

    PlayerPrefs::SetInt("fresh", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
}

TEST_F(PlayerPrefsTest, StoreLockedByAnotherWriterIsNotSetAside) {
    PlayerPrefs::SetInt("kept", 7);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Closes the client's own connection, which could otherwise stand in the way of the exclusive
    // lock taken below.
    client.reset();

    // Another process holds the store (an exclusive lock and an open write).
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder,
                           "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                           "INSERT INTO prefs VALUES ('other', 0, 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    Restart();
    {
        LogCapture log;
        // The default of -1 differs from the saved 7, so this shows that nothing was loaded.
        EXPECT_EQ(PlayerPrefs::GetInt("kept", -1), -1);  // not readable now
        EXPECT_EQ(log.Errors(), 1);
        // A locked file is healthy. Treating it like a corrupt one would move the player's data
        // away while another process is using it.
        EXPECT_FALSE(log.Contains("moved aside"));
    }
    EXPECT_FALSE(std::filesystem::exists(StoreFile() + ".corrupt"));
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    // In exclusive locking mode SQLite keeps its file lock after the transaction ends, so the
    // rollback alone is not enough: closing the connection releases it.
    sqlite3_close(holder);

    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 7);
}

TEST_F(PlayerPrefsTest, UnreadableRowIsSkippedWithAWarning) {
    PlayerPrefs::SetInt("good", 1);
    PlayerPrefs::Save();
    client.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &db), SQLITE_OK);
    // Three rows fail in different ways: a type code that is not accepted, text under the integer
    // type 0, and an integer above the 32-bit maximum of 2147483647. Each costs one warning, hence
    // the 3 expected below, and the good row still loads.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs VALUES ('bad type', 9, 1);"
                           "INSERT INTO prefs VALUES ('int as text', 0, 'abc');"
                           "INSERT INTO prefs VALUES ('too big', 0, 9999999999);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    Restart();
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("good"), 1);
    EXPECT_EQ(log.Warnings(), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("bad type"));
    EXPECT_FALSE(PlayerPrefs::HasKey("too big"));
}

TEST_F(PlayerPrefsTest, UnwritableFolderKeepsValuesInMemoryWithAnError) {
    {
        // A regular file takes the place of a parent folder, so the directory below it cannot be
        // created, whatever rights the test runs with.
        std::ofstream blocker(dir / "not-a-folder");
        blocker << "x";
    }
    PlayerPrefs::SetDirectory((dir / "not-a-folder" / "inside").string());
    LogCapture log;
    PlayerPrefs::SetInt("x", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 3);
    EXPECT_FALSE(PlayerPrefs::Save());
    // One error covers the whole sequence of set, read and failed save; the failure is not
    // reported again by each call.
    EXPECT_EQ(log.Errors(), 1);
}

}  // namespace
