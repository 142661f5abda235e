// The ban checks of the sign-in scene "Login" against a recording loopback server and the
// account backend stand-in (in process, and as the vantor-accountd process banning with its
// commands): the forms, the banned screen and who hears back.

#include <gtest/gtest.h>

#include "../backend/AccountClientSupport.h"
#include "accounts/auth/kx_BanSystem.h"
#include "accounts/auth/kx_Signwell.h"
#include "accounts/auth/kx_SignwellLoadingWindow.h"
#include "content/Scenes.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/web/testing/FixtureHttpServer.h"
#include "server/accounts/AccountServer.h"
#include "server/accounts/SqlConnection.h"
#include "support/AccountdProcess.h"

using namespace Vantor;

namespace {

class BanSystemTest : public vantor_test::AccountClient {
protected:
    void SetUp() override {
        AccountClient::SetUp();
        Settings({{"PhpHostPath", server.baseUrl() + "/"}, {"DetectBan", true}, {"banMethod", 0}});
        // The sign-in scene reads the input bindings and, for its event system, the input settings.
        for (const char* file : {"InputManager.json", "InputSettings.json"})
            std::filesystem::copy_file(std::filesystem::path(VANTOR_SOURCE_DIR) / "data" / file, dir / "data" / file);
        // The scene is loaded by name on the next line, so the names have to be registered first.
        content::RegisterScenes();
        ASSERT_TRUE(engine::SceneManager::LoadScene("Login"));
        // One frame lets the loaded scene start up before its running sequence is stopped and its
        // ban system is looked up.
        client.Tick(1.0f / 60.0f);
        // These tests run the checks by hand, not through the scene's start sequence.
        kx_Signwell::Instance()->StopAllCoroutines();
        bans = engine::FindObjectOfType<kx_BanSystem>();
        ASSERT_NE(bans, nullptr);
        // The address would come from the start request, which was stopped above. With it empty,
        // VerifyIP goes on without asking the server, and the tests would check nothing.
        kx_Signwell::Instance()->currentIP = "10.9.8.7";
        account.LoginName = "alice";
        account.IP = "10.9.8.7";
    }
    // Replaces the reply planted before for the ban list, so one test can go through several
    // answers.
    void Answer(int status, const std::string& body) {
        engine::testing::CannedReply reply;
        reply.status = status;
        reply.body = body;
        server.Reply("POST", "/kx_BanList.php", reply);
    }
    // Three outcomes: true, false, or empty when no callback came within 300 frames. A comparison
    // with false therefore fails on silence instead of taking it for a refusal.
    std::optional<bool> Check() {
        std::optional<bool> outcome;
        bans->CheckAccount(account, [&](bool ok) { outcome = ok; });
        FramesUntil([&] { return outcome.has_value(); }, 300);
        return outcome;
    }
    // Whether VerifyIP called back once its reply was in.
    bool Verify() {
        const std::size_t before = server.requests().size();
        bool called = false;
        bans->VerifyIP([&] { called = true; });
        FramesUntil([&] { return called || server.requests().size() > before; }, 300);
        FramesUntil([&] { return called; }, 30);
        return called;
    }
    bool Shown() const { return bans->BannedUI && bans->BannedUI->activeSelf(); }

    engine::testing::FixtureHttpServer server;
    kx_BanSystem* bans = nullptr;
    LoginUserInfo account;
};

TEST_F(BanSystemTest, TheLoginSceneCoversItsWindowsWithTheHiddenBannedScreen) {
    ASSERT_TRUE(bans->BannedUI);
    EXPECT_FALSE(Shown());
    engine::Transform* canvas = bans->BannedUI->transform()->parent();
    ASSERT_NE(canvas, nullptr);
    // The last child is drawn last, so the banned screen covers its siblings.
    EXPECT_EQ(canvas->GetChild(canvas->childCount() - 1), bans->BannedUI->transform()) << "drawn above the others";
    ASSERT_TRUE(bans->BannedText);
    ASSERT_TRUE(bans->authorText);
    ASSERT_NE(kx_SignwellLoadingWindow::Instance(), nullptr);
    EXPECT_NE(bans->BannedUI->transform()->Find("Quit"), nullptr);
    EXPECT_FALSE(kx_SignwellLoadingWindow::Instance()->isShowing());
}

TEST_F(BanSystemTest, ABanRecordShowsTheScreenAndStopsBothChecks) {
    ASSERT_NE(kx_SignwellLoadingWindow::Instance(), nullptr);
    // The loading window is put up first; only then does its absence after the ban show that the
    // ban screen took it down.
    kx_SignwellLoadingWindow::Instance()->SetText("Signing in...", true);
    ASSERT_TRUE(kx_SignwellLoadingWindow::Instance()->isShowing());
    Answer(202, R"({"id":"1","name":"x","reason":"cheating","by":"Mod1"})");
    EXPECT_FALSE(Verify()) << "a banned client never hears back";
    EXPECT_TRUE(Shown());
    EXPECT_EQ(bans->BannedText->text(), "<b>Reason:</b> cheating");
    EXPECT_EQ(bans->authorText->text(), "<b>Author:</b> Mod1");
    EXPECT_FALSE(kx_SignwellLoadingWindow::Instance()->isShowing());
    ASSERT_TRUE(bans->banUserInfo);
    EXPECT_EQ(bans->banUserInfo->by, "Mod1");
    // The same record gives a different sign here: CheckAccount does call back, with false.
    EXPECT_EQ(Check(), false);

    // The backend's texts cannot open tags of the labels.
    Answer(202, R"({"reason":"<color=red>x</color>","by":"<b>boss"})");
    EXPECT_EQ(Check(), false);
    // The labels have bold tags of their own, so the search is for the backend's tags only:
    // "<color" and "<b>boss". The last check makes sure that the label's own "<b>Reason:</b> " is
    // still in front.
    EXPECT_EQ(bans->BannedText->text().find("<color"), std::string::npos);
    EXPECT_EQ(bans->authorText->text().find("<b>boss"), std::string::npos);
    EXPECT_EQ(bans->BannedText->text().rfind("<b>Reason:</b> ", 0), 0u);
}

TEST_F(BanSystemTest, RepliesWithoutABanLetTheClientOn) {
    // The status decides about the account and the body about the screen. On 202 without a
    // readable record the account is refused, yet the address check goes on, and neither shows the
    // screen. "[1,2]" is valid JSON but no object, so it counts as unreadable too. A 500 lets both
    // pass.
    struct Case {
        int status;
        const char* body;
        bool accountOk;    // CheckAccount's answer
        bool ipGoesOn;     // VerifyIP calls back
        bool warns;        // "Detected ban but receive wrong response from server: "
    };
    const Case cases[] = {
        {200, "", true, true, false},
        {200, "not banned", true, true, false},
        {500, "down", true, true, false},           // a failed check never blocks
        {202, "banned, no record", false, true, true},
        {202, "[1,2]", false, true, true},
    };
    for (const Case& c : cases) {
        Answer(c.status, c.body);
        // Covers both checks of the row, which is why a warning is expected twice: once from each.
        engine::LogCapture log;
        EXPECT_EQ(Check(), c.accountOk) << c.body;
        EXPECT_EQ(Verify(), c.ipGoesOn) << c.body;
        EXPECT_FALSE(Shown()) << c.body;
        EXPECT_EQ(log.Count("Detected ban but receive wrong response from server: " + std::string(c.body)), c.warns ? 2 : 0)
            << c.body;
        // Only an empty 200 must leave the log without a single entry.
        if (c.status == 200 && std::string(c.body).empty()) {
            EXPECT_TRUE(log.entries().empty()) << "nothing printed: " << (log.entries().empty() ? std::string() : log.entries().front().message);
        }
    }
}

TEST_F(BanSystemTest, TheFormsNameTheDeviceOnlyWhenTheBanMethodAsks) {
    Answer(200, "");
    for (int method : {0, 1}) {
        Settings({{"PhpHostPath", server.baseUrl() + "/"}, {"DetectBan", true}, {"banMethod", method}});
        ASSERT_TRUE(Verify());
        ASSERT_EQ(Check(), true);
        const auto requests = server.requests();
        ASSERT_GE(requests.size(), 2u);
        // Verify ran before Check, so the second newest request is the address form and the newest
        // is the account form. Swapping the two calls above would mix them up.
        const auto& ip = requests[requests.size() - 2];
        const auto& acc = requests.back();
        EXPECT_EQ(ip.Param("typ"), "2");
        EXPECT_EQ(ip.Param("ip"), "10.9.8.7");
        EXPECT_EQ(acc.Param("typ"), "4");
        EXPECT_EQ(acc.Param("name"), "alice");
        EXPECT_EQ(acc.Param("ip"), "10.9.8.7");
        for (const auto* r : {&ip, &acc}) {
            // Method 0 must send "none" as the device and method 1 anything else; comparing the
            // two truth values covers both passes of the loop.
            EXPECT_EQ(r->Param("deviceId") == "none", method == 0) << method;
            EXPECT_EQ(r->Param("hash"), "");
            EXPECT_EQ(r->Param("sid"), "");
        }
    }

    // No IP from the start request: go on at once, ask nothing; the check off: the account is fine.
    const std::size_t before = server.requests().size();
    kx_Signwell::Instance()->currentIP.clear();
    bool called = false;
    bans->VerifyIP([&] { called = true; });
    // No frame is run between the call and this check, so the callback has to come from within
    // VerifyIP itself.
    EXPECT_TRUE(called);
    Settings({{"PhpHostPath", server.baseUrl() + "/"}, {"DetectBan", false}});
    std::optional<bool> off;
    bans->CheckAccount(account, [&](bool ok) { off = ok; });
    EXPECT_EQ(off, true);
    // Neither the empty address nor the switched-off check may have reached the server.
    EXPECT_EQ(server.requests().size(), before);
}

TEST_F(BanSystemTest, TheStandInsBansOfANameOrAnAddressShowTheScreen) {
    std::string error;
    auto store = vantor::accounts::AccountStore::Open(vantor::accounts::OpenSqlite("", &error), &error);
    ASSERT_TRUE(store) << error;
    vantor::accounts::AccountServer standIn(*store, {});
    // Port 0 lets the system pick a free port; baseUrl() then carries the real one into the
    // settings.
    ASSERT_TRUE(standIn.Start("127.0.0.1", 0));
    Settings({{"PhpHostPath", standIn.baseUrl()}, {"DetectBan", true}, {"banMethod", 0}});

    // Both checks pass before any ban exists, so the refusals below come from the rows added.
    EXPECT_EQ(Check(), true);
    EXPECT_TRUE(Verify());
    vantor::accounts::BanRow byName;
    byName.name = "alice";
    byName.reason = "aimbot";
    byName.by = "Mod1";
    // The server works on this same store, so the ban counts from the next request on, with no
    // restart.
    store->AddBan(byName);
    EXPECT_EQ(Check(), false);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(bans->BannedText->text(), "<b>Reason:</b> aimbot");

    // Nothing else takes the screen down here; left up, it would satisfy the Shown() check of the
    // second ban.
    bans->BannedUI->SetActive(false);
    vantor::accounts::BanRow byAddress;
    // The ban names the loopback address, while the form reports the made-up currentIP. The match
    // therefore comes from the address of the connection, not from the field the client fills in.
    byAddress.ip = "127.0.0.1";
    byAddress.reason = "spam";
    byAddress.by = "Mod2";
    store->AddBan(byAddress);
    EXPECT_FALSE(Verify());
    EXPECT_TRUE(Shown());
    EXPECT_EQ(bans->authorText->text(), "<b>Author:</b> Mod2");
    standIn.Stop();
}

TEST_F(BanSystemTest, TheStandInProcessBansANameOrAnAddressByItsCommands) {
    using vantor_test::AccountdProcess;
    // A database file, because the ban is written by one run of the program and read by another.
    const std::string db = (dir / "accounts.sqlite").string();
    ASSERT_EQ(AccountdProcess::Run(VANTOR_ACCOUNTD, {"--db", db, "--ban", "alice", "--reason", "aimbot", "--by", "Mod1"}), 0);
    // An ASSERT inside a lambda leaves only the lambda, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test. The settings follow Serve because the port is
    // known only once the process is serving.
    const auto serve = [&](AccountdProcess& standIn) {
        ASSERT_TRUE(standIn.Serve(VANTOR_ACCOUNTD, {"--bind", "127.0.0.1:0", "--db", db}));
        Settings({{"PhpHostPath", "http://127.0.0.1:" + std::to_string(standIn.port) + "/"},
                  {"DetectBan", true},
                  {"banMethod", 0}});
    };
    {
        AccountdProcess standIn;
        ASSERT_NO_FATAL_FAILURE(serve(standIn));
        // The ban is on the name alone: the address check passes without a screen, and the account
        // check right after it is refused.
        EXPECT_TRUE(Verify()) << "the address is not banned";
        EXPECT_FALSE(Shown());
        EXPECT_EQ(Check(), false);
        EXPECT_TRUE(Shown());
        EXPECT_EQ(bans->BannedText->text(), "<b>Reason:</b> aimbot");
        EXPECT_EQ(bans->authorText->text(), "<b>Author:</b> Mod1");
        // The first process is stopped before the next command writes to the same database; a new
        // process then serves the added ban.
        EXPECT_EQ(standIn.Stop(), 0);
    }
    // Hidden again so that the next Shown() can only be due to the address ban.
    bans->BannedUI->SetActive(false);
    ASSERT_EQ(AccountdProcess::Run(VANTOR_ACCOUNTD, {"--db", db, "--ban-ip", "127.0.0.1", "--reason", "spam", "--by", "Mod2"}), 0);
    AccountdProcess standIn;
    ASSERT_NO_FATAL_FAILURE(serve(standIn));
    EXPECT_FALSE(Verify()) << "a banned address never goes on";
    EXPECT_TRUE(Shown());
    EXPECT_EQ(bans->BannedText->text(), "<b>Reason:</b> spam");
    EXPECT_EQ(bans->authorText->text(), "<b>Author:</b> Mod2");
}

}  // namespace
