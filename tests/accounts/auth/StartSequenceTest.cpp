// The start of the sign-in scene against a scripted backend: the connection check, the start
// request's rules (version, maintenance, unreadable replies), the version comparison, the error
// table, the status line's timing and the region selector.
#include <gtest/gtest.h>

#include "SignInSceneSupport.h"
#include "accounts/backend/kx_DataBase.h"
#include "accounts/lobby/zt_OfflineModeManager.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/net/NetworkService.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/web/testing/FixtureHttpServer.h"

using namespace Vantor;

namespace {

// Replies come from scripted text instead of an account server, so a test can send broken or
// failing ones. SetUp does not load the scene: a test scripts its replies first and then calls
// Outcome, which may be repeated.
class StartSequenceTest : public vantor_test::SignInScene {
protected:
    void SetUp() override {
        SignInScene::SetUp();
        engine::testing::CannedReply ok;
        ok.body = "ok";
        // The connection check asks for "/", so by default it passes and the start request decides
        // the outcome.
        fixture.Reply("GET", "/", ok);
        Settings({{"PhpHostPath", fixture.baseUrl() + "/"}, {"DetectBan", false}, {"CheckGameVersion", true}});
    }
    // Scripts the reply to the start request, and must be called before Outcome. The body's fields
    // are parted by bars: an address, the server's game version, how versions are checked, and
    // whether maintenance is on. A later call replaces the earlier reply.
    void Init(const std::string& body, int status = 200) {
        engine::testing::CannedReply reply;
        reply.status = status;
        reply.body = body;
        fixture.Reply("GET", "/kx_Init.php", reply);
    }
    void GameVersion(const std::string& version) {
        // Works on a copy of the current settings so that only the version changes.
        engine::ApplicationSettings app = engine::Application::settings();
        app.version = version;
        engine::Application::Configure(app);
    }
    // Where the start sequence ended: "ready", "outdated", "maintenance", "no connection", or "running".
    std::string Outcome() {
        // Loads the scene afresh, so each call runs the whole start sequence again with the
        // replies scripted at that moment.
        LoadLogin();
        kx_Signwell* login = Login();
        // The result is not looked at: if the frames run out, none of the checks below match and
        // "running" is returned.
        RunUntil([&] {
            return ready || Shown(login->OutdatedUI) || Shown(login->MaintainanceUI) || Shown(login->noConnectionUI);
        });
        Frames(30);  // the loading window's hide animation
        EXPECT_FALSE(LoadingShown()) << "no end state leaves the loading window up";
        if (ready) return "ready";
        if (Shown(login->OutdatedUI)) return "outdated";
        if (Shown(login->MaintainanceUI)) return "maintenance";
        if (Shown(login->noConnectionUI)) return "no connection";
        return "running";
    }

    engine::testing::FixtureHttpServer fixture;
};

TEST_F(StartSequenceTest, TheStartReplyDecidesWhetherTheGameMayRun) {
    struct Case {
        std::string game, reply, outcome;
    };
    // With "true" versions are compared part by part, so 1.10 passes against 1.9 although it sorts
    // lower as text. With "no" even 1.9 against 7.0 runs. Maintenance comes before the version:
    // 1.0 against 9.0 reports maintenance, not outdated. Too few fields, or a game version such as
    // 1.x, end on the no-connection screen.
    const Case cases[] = {
        {"1.0.3", "10.0.0.9|1.0.3|false|false", "ready"},
        {"1.0.3", "10.0.0.9|1.0.4|false|false", "outdated"},
        {"1.10", "10.0.0.9|1.9|true|false", "ready"},
        {"1.9", "10.0.0.9|1.10|true|false", "outdated"},
        {"1.9", "10.0.0.9|7.0|no|false", "ready"},
        {"1.0", "10.0.0.9|9.0|true|true", "maintenance"},
        {"1.0", "10.0.0.9|9.0|false|true", "maintenance"},
        {"1.0", "a|b", "no connection"},
        {"1.x", "10.0.0.9|1.2|true|false", "no connection"},
    };
    for (const Case& c : cases) {
        GameVersion(c.game);
        Init(c.reply);
        // A new capture for each case, so errors logged by an earlier case are not counted in this
        // one.
        engine::LogCapture log;
        EXPECT_EQ(Outcome(), c.outcome) << c.game << " against " << c.reply;
        if (c.outcome == "ready") {
            // The reply's first field becomes the client's address.
            EXPECT_EQ(Login()->currentIP, "10.0.0.9");
        }
        if (c.outcome == "outdated" && c.game == "1.0.3") {
            EXPECT_TRUE(log.Contains("Outdated version: 1.0.3 - 1.0.4"));
        }
        if (c.outcome == "no connection") {
            EXPECT_GE(log.Errors(), 1) << "the unreadable reply is logged";
        }
    }
}

TEST_F(StartSequenceTest, EveryFailureOfTheStartEndsOnTheNoConnectionScreenWithItsAddress) {
    Init("", 500);
    EXPECT_EQ(Outcome(), "no connection");
    const std::string text = Login()->noConnectionText->text();
    EXPECT_NE(text.find(fixture.baseUrl()), std::string::npos) << text;

    // An unreachable connection check stops there; no start request is sent.
    Init("10.0.0.9|1.0.0|off|false");
    // The start reply is good again at this point, which leaves the failing check as the sole
    // cause of the outcome.
    engine::testing::CannedReply down;
    down.status = 503;
    fixture.Reply("GET", "/", down);
    // The first run above has already sent start requests, so the test compares against this count
    // rather than zero.
    const std::size_t before = fixture.RequestCount("/kx_Init.php");
    EXPECT_EQ(Outcome(), "no connection");
    EXPECT_EQ(fixture.RequestCount("/kx_Init.php"), before);

    // No network at all.
    fixture.Reply("GET", "/", vantor_test::Canned(200, "ok"));
    // The check's reply is back to 200, so the missing network alone has to stop the start.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    EXPECT_EQ(Outcome(), "no connection");
    // Reachability is set through a static call, not on this fixture, so it is put back for
    // whatever runs next.
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(StartSequenceTest, WithEncryptionAnUnusableKeyNeverLetsTheSignInGoOnInClear) {
    // The version check is off here, so a version mismatch cannot be what stops the start.
    Settings({{"PhpHostPath", fixture.baseUrl() + "/"}, {"DetectBan", false}, {"CheckGameVersion", false},
              {"PeerToPeerEncryption", true}});
    Init("10.0.0.9|1.0.0|off|false");
    // The reply begins with "success" but no usable key follows, so the prefix alone must not be
    // accepted.
    fixture.Reply("POST", "/kx_Security.php", vantor_test::Canned(200, "successnot a key"));
    EXPECT_EQ(Outcome(), "no connection");
    EXPECT_FALSE(UI()->authUI->activeSelf()) << "the sign-in form never shows";
}

TEST_F(StartSequenceTest, VersionsCompareByWholeNumberParts) {
    struct Case {
        const char* a;
        const char* b;
        bool lower, readable;
    };
    // The result tells whether the first version is lower. In 1.2 against 1.10 the second part
    // decides, as 2 is less than 10; in 2 against 1.9.9 the first part settles it despite the
    // missing ones. An unreadable or empty side gives false for both the result and the flag, so a
    // false result means "not lower" only when the flag is true.
    const Case cases[] = {
        {"1.2", "1.10", true, true},  {"1.2.0", "1.2", false, true}, {"2", "1.9.9", false, true},
        {"1.9", "1.10", true, true},  {"1.10", "1.9", false, true},  {"1.0.3", "1.0.3", false, true},
        {"1.x", "1.2", false, false}, {"1.2", "", false, false},
    };
    for (const Case& c : cases) {
        // Starts as true in each case, so a false can only come from the call.
        bool readable = true;
        EXPECT_EQ(kx_Signwell::CompareVersions(c.a, c.b, &readable), c.lower) << c.a << " vs " << c.b;
        EXPECT_EQ(readable, c.readable) << c.a << " vs " << c.b;
    }
}

TEST_F(StartSequenceTest, ErrorCodesBecomeMessagesAndTheStatusLineKeepsTheLastOneThreeSeconds) {
    // A number without an entry, such as 10 or 99, and a text that is no number, such as "oops",
    // get different fallback messages.
    const std::pair<const char*, const char*> table[] = {
        {"1", "User with this name does not exist"},
        {"2", "Password is incorrect!"},
        {"7", "Your account is not active yet, verify your email to active."},
        {"11", "This nickname is already taken."},
        {"12", "Invalid Referral Code"},
        {"10", "Error code not define: 10"},
        {"99", "Error code not define: 99"},
        {"oops", "Unknown error: oops"},
    };
    for (const auto& [code, message] : table) EXPECT_EQ(kx_Signwell::ErrorMessage(code), message) << code;

    Init("10.0.0.9|1.0.0|off|false");
    ASSERT_EQ(Outcome(), "ready");
    // Besides showing its message, code 7 also changes the window, which is checked after the text
    // because the change takes some frames.
    Login()->ErrorType("7");
    EXPECT_EQ(Status(), "Your account is not active yet, verify your email to active.");
    ASSERT_TRUE(RunUntil([this] { return UI()->CurrentWindow == 2; }, 120)) << "code 7 opens window 2";

    Login()->SetLogText("first");
    // Two seconds pass, so the first message still has one second to go when the second replaces
    // it.
    Frames(120);
    Login()->SetLogText("second");
    // Now 3 s after the first message but 1 s after the second: the first one's timer must not
    // clear the newer text.
    Frames(60);
    EXPECT_EQ(Status(), "second") << "at 3 s the second message still shows";
    // That makes 185 frames, about 3.08 s, since the second message, just past its limit.
    Frames(125);
    EXPECT_EQ(Status(), "") << "3 s after the last message the line is empty";
}

TEST_F(StartSequenceTest, TheRegionSelectorShowsOnlyWithTheNameServerAndKeepsTheChoice) {
    Init("10.0.0.9|1.0.0|off|false");
    ASSERT_EQ(Outcome(), "ready");
    EXPECT_FALSE(Login()->ServersDropdown->gameObject()->activeSelf()) << "no name server: no selector";

    // Set before the scene is loaded again, because the selector is shown or hidden during the
    // start.
    client.GetService<engine::net::NetworkService>().useNameServer = true;
    const std::string key = PropertiesKeys::GetUniqueKey("preferredregion");
    // Stored ahead of the reload so that the selector has a saved choice to restore.
    engine::PlayerPrefs::SetString(key, "za");
    ASSERT_EQ(Outcome(), "ready");
    engine::ui::Dropdown* regions = Login()->ServersDropdown.get();
    EXPECT_TRUE(regions->gameObject()->activeSelf());
    EXPECT_EQ(regions->value(), 4) << "za is entry 4";
    // A change stores the region's code under the key, not its position: entry 1 is "eu", entry 4
    // "za" and entry 0 "asia".
    regions->SetValue(1);
    EXPECT_EQ(engine::PlayerPrefs::GetString(key), "eu");
    regions->SetValue(4);
    EXPECT_EQ(engine::PlayerPrefs::GetString(key), "za");
    // Sets the selector up a second time on the same scene, to show that a later change still
    // stores the right code.
    Login()->SetRegionDropdown();
    regions->SetValue(0);
    EXPECT_EQ(engine::PlayerPrefs::GetString(key), "asia") << "the handler is attached once";
}

}  // namespace

namespace {

// The no-connection screen's way out: the offline match screen, which plays without the account client.
TEST_F(StartSequenceTest, PlayOfflineOnTheNoConnectionScreenOpensTheOfflineMatchScreen) {
    // A failing start request is the way to the screen that holds the button.
    Init("", 500);
    ASSERT_EQ(Outcome(), "no connection");
    engine::Transform* button = Login()->noConnectionUI->transform()->Find("Play Offline");
    ASSERT_TRUE(button);
    // Presses the button directly, without going through the mouse and the event system.
    button->gameObject()->GetComponent<engine::ui::Button>()->Press();
    ASSERT_TRUE(RunUntil([this] { return Scene() == "OfflineMode"; }));
    // A few frames in the new scene before its instances are checked.
    Frames(5);
    EXPECT_TRUE(Vantor::zt_OfflineModeManager::Instance());
    // The account client must not exist here, as offline play has no use for it.
    EXPECT_FALSE(Vantor::kx_DataBase::Instance());
}

}  // namespace
