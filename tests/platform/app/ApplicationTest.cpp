/*
 * Drives the static calls of Application, SystemInfo, Screen, QualitySettings and Cursor, which
 * take no engine argument and act on the engine that is current. Each test gets its own engine and
 * temp folder: the fixture's engine is built first, then SetUp points its profile into that
 * folder. The tests set state, read it back and, for the profile and device id, look at the files
 * on disk too. A test that starts a second engine has to make the first one current again
 * afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/app/Application.h"
#include "platform/app/DeviceIdentifier.h"
#include "platform/app/Display.h"
#include "platform/core/Engine.h"

using namespace engine;

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    // The process id and the test's name together keep test processes that run side by side out of
    // each other's folders.
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("vantor-app-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that never reached TearDown may have left a folder of
        // the same name.
        std::filesystem::remove_all(dir);
        Application::SetProfileDirectory((dir / "profile").string());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Declared before dir, so it is built first and destroyed last, after TearDown has removed the
    // folder.
    Engine client{EngineOptions{1, "", false}};
    std::filesystem::path dir;
};

TEST_F(ApplicationTest, FoldersComeFromTheProfileAndAreCreated) {
    EXPECT_EQ(Application::persistentDataPath(), (dir / "profile").string());
    EXPECT_EQ(Application::temporaryCachePath(), (dir / "profile" / "cache").string());
    // Nothing in the test creates the cache folder; asking for its path has to be enough.
    EXPECT_TRUE(std::filesystem::is_directory(Application::temporaryCachePath()));

    ApplicationSettings s;
    // The company name is left alone here, so the check below sees its default.
    s.productName = "Other";
    s.profileDirectory = (dir / "second").string();
    Application::Configure(s);
    EXPECT_EQ(Application::productName(), "Other");
    EXPECT_EQ(Application::companyName(), "Brentwick");
    EXPECT_EQ(Application::persistentDataPath(), (dir / "second").string());
    EXPECT_TRUE(Application::isMobilePlatform());
}

TEST_F(ApplicationTest, EnvironmentNamesTheProfileWhenNoneIsSet) {
    const std::string chosen = (dir / "from-env").string();
    ::setenv("VANTOR_PROFILE_DIR", chosen.c_str(), 1);
    // The folder given in SetUp would win over the variable, so it has to be replaced first.
    Application::SetProfileDirectory("");
    EXPECT_EQ(Application::persistentDataPath(), chosen);
    ::unsetenv("VANTOR_PROFILE_DIR");

    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer from getenv. From here on xdg only tells
    // whether the variable existed.
    const std::string savedXdg = xdg ? xdg : "";
    ::setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    Application::SetProfileDirectory("");
    // Without the profile variable, the folder is built from XDG_DATA_HOME, then company, then
    // product.
    EXPECT_EQ(Application::persistentDataPath(), (dir / "xdg" / "Brentwick" / "Korvane").string());
    // A variable that did not exist is removed again, not left behind with an empty value.
    if (xdg) {
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

TEST_F(ApplicationTest, DeviceIdentifierIsStablePerProfileFolder) {
    const std::string first = SystemInfo::deviceUniqueIdentifier();
    EXPECT_TRUE(IsValidDeviceIdentifier(first)) << first;

    std::string again;
    {
        // Plays the part of a restart: a new engine on the same folder can only know the id from
        // what the first one stored there.
        Engine restarted{EngineOptions{1, "", false}};
        Application::SetProfileDirectory((dir / "profile").string());
        again = SystemInfo::deviceUniqueIdentifier();
        // The id belongs to the folder, so moving the same engine to another one must give a
        // different id.
        Application::SetProfileDirectory((dir / "elsewhere").string());
        EXPECT_NE(SystemInfo::deviceUniqueIdentifier(), first);
    }
    // The second engine took over as current and is gone now; static calls need a live engine
    // again.
    client.MakeCurrent();
    EXPECT_EQ(again, first);
}

TEST_F(ApplicationTest, DamagedDeviceIdentifierFileIsReplacedWithAWarning) {
    // An ofstream does not create missing folders.
    std::filesystem::create_directories(dir / "profile");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // id is read.
    std::ofstream(dir / "profile" / "device-id") << "not-an-id";
    LogCapture log;
    const std::string id = SystemInfo::deviceUniqueIdentifier();
    EXPECT_TRUE(IsValidDeviceIdentifier(id));
    EXPECT_EQ(log.Warnings(), 1);
    std::string kept;
    // Reads the file itself, to prove the new id was saved and not just returned.
    std::getline(std::ifstream(dir / "profile" / "device-id"), kept);
    EXPECT_EQ(kept, id);
}

TEST_F(ApplicationTest, OpenURLIsRecordedLoggedWithoutItsQueryAndHandled) {
    std::vector<std::string> handled;
    Application::SetOpenURLHandler([&](const std::string& url) { handled.push_back(url); });
    LogCapture log;
    Application::OpenURL("https://example.test/oauth?code=SECRET#frag");
    Application::OpenURL("https://example.test/store");
    EXPECT_EQ(Application::openedUrls(),
              (std::vector<std::string>{"https://example.test/oauth?code=SECRET#frag", "https://example.test/store"}));
    // The handler and the record get the full address; only the log line is cut before the query,
    // which can carry a login code.
    EXPECT_EQ(handled, Application::openedUrls());
    EXPECT_TRUE(log.Contains("https://example.test/oauth"));
    EXPECT_FALSE(log.Contains("SECRET"));
}

TEST_F(ApplicationTest, QuitRunsComponentServiceAndQuitHooksOnce) {
    struct QuitWatcher : Behaviour {
        // Points at a counter in the test, so the count can be read whatever happens to the
        // component.
        int* calls = nullptr;
        void OnApplicationQuit() override { ++*calls; }
    };
    int componentCalls = 0, hookCalls = 0;
    GameObject::Create("watcher")->AddComponent<QuitWatcher>()->calls = &componentCalls;
    Application::AddQuitting([&] { ++hookCalls; });
    EXPECT_FALSE(Application::isQuitting());
    Application::Quit(3);
    // The second call changes nothing: the code stays 3 and both counters stay at 1.
    Application::Quit(5);
    EXPECT_TRUE(Application::isQuitting());
    EXPECT_EQ(Application::exitCode(), 3);
    EXPECT_EQ(componentCalls, 1);
    EXPECT_EQ(hookCalls, 1);
}

TEST_F(ApplicationTest, SettableRunStateIsKept) {
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(Application::targetFrameRate(), -1);
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    // Zero is not stored as given; it reads back as -1, the same as the initial value.
    Application::SetTargetFrameRate(0);
    EXPECT_EQ(Application::targetFrameRate(), -1);
}

TEST_F(ApplicationTest, ScreenQualityAndCursorStateIsKeptAsWritten) {
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_GT(Screen::width(), Screen::height());
    Screen::SetOrientation(ScreenOrientation::Portrait);
    EXPECT_LT(Screen::width(), Screen::height()) << "a portrait screen is taller than wide";
    Screen::SetOrientation(ScreenOrientation::LandscapeRight);
    // Turning back to landscape restores the full width, so the swap for portrait loses nothing.
    EXPECT_EQ(Screen::width(), 1920);

    ASSERT_FALSE(Screen::resolutions().empty());
    Screen::SetResolution(1280, 720, FullScreenMode::Windowed, 30);
    EXPECT_EQ(Screen::currentResolution(), (Resolution{1280, 720, 30}));
    EXPECT_FALSE(Screen::fullScreen());
    LogCapture log;
    // A width of zero refuses the whole call with one warning, and the 1280 set before stays.
    Screen::SetResolution(0, 720, true);
    EXPECT_EQ(log.Warnings(), 1);
    EXPECT_EQ(Screen::width(), 1280);

    const int levels = static_cast<int>(QualitySettings::names().size());
    QualitySettings::SetQualityLevel(1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    // Levels are clamped to the list: 99 becomes the last index and -3 becomes 0.
    QualitySettings::SetQualityLevel(99);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), levels - 1);
    QualitySettings::SetQualityLevel(-3);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);

    Cursor::SetLockState(CursorLockMode::Locked);
    Cursor::SetVisible(false);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
    EXPECT_FALSE(Cursor::visible());
}

}  // namespace
