// Signing in on the scene "Login": the reply's key lines, refused and invalid replies, wrong
// passwords up to the lock-out, the remembered session (a server token, never the password),
// guest play, and the whole way to "MainMenu" over real HTTP against the backend stand-in.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "SignInSceneSupport.h"
#include "accounts/auth/kx_BanSystem.h"
#include "accounts/auth/kx_SuccedLoginWindow.h"
#include "accounts/backend/kx_DataBase.h"
#include "accounts/backend/kx_DataBaseUtils.h"
#include "foundation/services/SdkServices.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/web/testing/FixtureHttpServer.h"

using namespace Vantor;

namespace {

// Reads the whole file into a string. A file that cannot be opened gives an empty string, so a
// caller that searches for something absent should first check that the text is not empty.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The scene against a scripted backend that records what it is sent.
class ScriptedSignInTest : public vantor_test::SignInScene {
protected:
    // kx_Login.php gets no reply here; a test that signs in sets one with LoginReply. The settings
    // have to be written before LoadLogin, and a test that needs others writes the full set again.
    void SetUp() override {
        SignInScene::SetUp();
        fixture.Reply("GET", "/", vantor_test::Canned(200, "ok"));
        fixture.Reply("GET", "/kx_Init.php", vantor_test::Canned(200, "10.0.0.9|1.0.0|off|false"));
        fixture.Reply("POST", "/zt_SpinWheel.php", vantor_test::Canned(200, "error"));
        Settings({{"PhpHostPath", fixture.baseUrl() + "/"}, {"DetectBan", false}, {"CheckGameVersion", false},
                  {"checkInternetConnection", false}});
    }
    // Holds for the sign-ins that follow until it is called again, so a test can change the answer
    // between two attempts.
    void LoginReply(int status, const std::string& body) {
        fixture.Reply("POST", "/kx_Login.php", vantor_test::Canned(status, body));
    }
    // A running total for the whole test, across several loads of the scene.
    std::size_t LoginPosts() const { return fixture.RequestCount("/kx_Login.php"); }

    engine::testing::FixtureHttpServer fixture;
};

TEST_F(ScriptedSignInTest, TheReplyLinesFillTheSignInDataOrFailTheWholeReply) {
    LoadLogin();
    kx_Signwell* login = Login();
    // The first line needs to contain "success", not to equal it. Each further line is split at
    // the bars and the first two parts are used, so "nick|Al|x" gives "Al".
    EXPECT_TRUE(login->ParseLoginData("login success\nname|alice\nnick|Al|x\n"));
    const std::map<std::string, std::string> expected = {{"name", "alice"}, {"nick", "Al"}};
    EXPECT_EQ(login->loginUserData, expected);
    // A reply without key lines is valid and clears what the previous reply left, so no data of an
    // earlier account can linger.
    EXPECT_TRUE(login->ParseLoginData("success"));
    EXPECT_TRUE(login->loginUserData.empty());
    // One bad line spoils the whole reply: a key without a value, the same key twice, no "success"
    // in the first line, or a bare error code.
    for (const char* bad : {"success\nname\n", "success\nname|a\nname|b\n", "failed\nname|a\n", "7"})
        EXPECT_FALSE(login->ParseLoginData(bad)) << bad;
}

TEST_F(ScriptedSignInTest, ARefusedOrInvalidSignInLeavesNothingSignedInAndTheFormFree) {
    LoadLogin();
    ASSERT_TRUE(Ready());
    kx_Signwell* login = Login();

    SignInWith("", "pw", false);
    EXPECT_EQ(Status(), "User name can't be empty, please enter your user name");
    SignInWith("alice", "", false);
    EXPECT_EQ(Status(), "Password can't be empty, please enter your password");
    // Gives a wrongly sent request time to arrive before the count is taken.
    Frames(10);
    EXPECT_EQ(LoginPosts(), 0u) << "an empty field sends nothing";

    struct Case {
        int status;
        std::string body, status_text;
    };
    // The first three rows arrive with status 200 and "success", yet must not sign anyone in: a
    // key without a value, a repeated key, and a record that reads well but lacks the other
    // account fields. The fourth is an error code, which is turned into its text.
    const Case cases[] = {
        {200, "success\nname\n", kx_Signwell::kInvalidRecord},
        {200, "success\nname|alice\nname|bob\n", kx_Signwell::kInvalidRecord},
        {200, "success\nname|alice\n", kx_Signwell::kInvalidRecord},
        {200, "3", "User with this name already exists"},
    };
    for (const Case& c : cases) {
        LoginReply(c.status, c.body);
        SignInWith("alice", "pw", false);
        // Checked right after the button, so that the wait below is known to cover a request that
        // really began.
        EXPECT_TRUE(login->isRequesting);
        ASSERT_TRUE(SignInEnded()) << c.body;
        EXPECT_EQ(Status(), c.status_text) << c.body;
        // The rows run in the same scene, so a flag left standing here would block the next row's
        // sign-in. The user data must be gone too, because the record was partly read before it
        // was refused.
        EXPECT_FALSE(login->isRequesting);
        EXPECT_FALSE(Shown(login->LoadingUI));
        EXPECT_FALSE(LoadingShown());
        EXPECT_FALSE(kx_DataBase::IsUserLogged()) << c.body;
        EXPECT_EQ(login->LocalUserInfo, nullptr);
    }
}

TEST_F(ScriptedSignInTest, AnAccountBanWithoutAReadableRecordSignsTheAccountOutAgain) {
    // The same settings as in SetUp but with the ban check on; they are written whole, before the
    // scene loads.
    Settings({{"PhpHostPath", fixture.baseUrl() + "/"}, {"DetectBan", true}, {"CheckGameVersion", false},
              {"checkInternetConnection", false}});
    // Answers by the question asked: "typ" 4 gets 202 with a text that is no ban record, and the
    // others get an empty 200. The scene can therefore start normally and fails at the later ban
    // question, when the account's record has already been accepted.
    fixture.Handle("POST", "/kx_BanList.php", [](const engine::testing::RecordedRequest& request) {
        return request.Param("typ") == "4" ? vantor_test::Canned(202, "not a record") : vantor_test::Canned(200, "");
    });
    // A complete record, unlike the rows of the test before, so that the sign-in gets as far as
    // the ban check. It carries "remember|tok" and the form asks to be remembered, so something
    // could be stored if the refusal came too late.
    LoginReply(200,
               "success\nid|1\nname|alice\nnick|Al\nemail|a@x\nkills|0\ndeaths|0\nscore|0\nplaytime|0\nstatus|-1\n"
               "verify|done\nauth|signwell\nfriends|\ncoins|100\nip|1.2.3.4\nmeta|\nreferral_code|\nreferral_meta|\n"
               "clan|-1\nclan_invitations|\nsession|abc\nremember|tok\n");
    LoadLogin();
    ASSERT_TRUE(Ready());
    SignInWith("alice", "pw", true);
    // An unreadable answer is treated as neither banned nor free: the account is signed out again
    // and the ban screen stays closed.
    ASSERT_TRUE(RunUntil([this] { return Status() == kx_Signwell::kWrongBanReply; }));
    EXPECT_FALSE(kx_DataBase::IsUserLogged());
    EXPECT_FALSE(Login()->isLogin);
    EXPECT_EQ(Login()->LocalUserInfo, nullptr);
    EXPECT_TRUE(kx_SignwellDataBase::RememberCredentials().empty()) << "nothing remembered for a refused account";
    EXPECT_FALSE(Shown(Login()->Ban->BannedUI));
}

TEST_F(ScriptedSignInTest, RememberedValuesSignInByTheirKindOrAreDeleted) {
    struct Case {
        std::string value;
        bool posts, kept;
    };
    // The stored form is type, name and secret with colons between. The first value has no secret,
    // the second has no number as its type and the third has no colon at all.
    const Case cases[] = {{"5:bob", false, false}, {"x:bob:y", false, false}, {"nocolon", false, false}};
    LoginReply(401, "wrong name or password");
    for (const Case& c : cases) {
        // Stored before LoadLogin, because the value is read when the scene starts; each row is a
        // start of its own.
        kx_SignwellDataBase::SetRememberCredentials(c.value);
        const std::size_t before = LoginPosts();
        LoadLogin();
        ASSERT_TRUE(Ready()) << c.value << ": the sign-in screens are shown";
        EXPECT_EQ(LoginPosts(), before) << c.value;
        EXPECT_TRUE(kx_SignwellDataBase::RememberCredentials().empty()) << c.value << " is deleted";
    }

    // Type 0: the form signs in with the rest of the text as the secret, colons and all; a spent
    // secret (401) deletes the value and costs no attempt.
    kx_SignwellDataBase::SetRememberCredentials("0:alice:pa:ss");
    // Split at the first two colons and no further: type 0, name "alice", secret "pa:ss".
    LoadLogin();
    // The count can be exactly 1 because none of the malformed values above sent a request.
    ASSERT_TRUE(RunUntil([this] { return LoginPosts() == 1; }));
    EXPECT_EQ(fixture.LastRequest("/kx_Login.php")->Param("name"), "alice");
    EXPECT_EQ(fixture.LastRequest("/kx_Login.php")->Param("password"), "pa:ss");
    ASSERT_TRUE(SignInEnded());
    EXPECT_TRUE(kx_SignwellDataBase::RememberCredentials().empty());
    // Still the full number: a session that has run out is not a wrongly typed password and must
    // not bring the player closer to the lock-out.
    EXPECT_EQ(Login()->remaingAttempts, 5);

    // Another type: the provider sign-in with the stored secret turned back into the provider's id.
    kx_SignwellDataBase::SetRememberCredentials("4:bob@x:321");
    // Type 4 leads to the Google sign-in. The secret is stored backwards, so "321" becomes the id
    // "123" again before the request is built.
    LoadLogin();
    ASSERT_TRUE(RunUntil([this] { return LoginPosts() == 2; }));
    const engine::testing::RecordedRequest provider = *fixture.LastRequest("/kx_Login.php");
    EXPECT_EQ(provider.Param("appAuth"), "google");
    EXPECT_EQ(provider.Param("name"), "bob@x");
    EXPECT_EQ(Login()->customAuthCredentials.UniqueID, "123");
    EXPECT_EQ(Login()->customAuthCredentials.authenticationType, AuthenticationType::Google);
}

TEST_F(ScriptedSignInTest, RememberingTheNameOnlyPrefillsTheForm) {
    // rememberMeBehave 0 changes what the stored value means: it is a bare name, without type or
    // secret. With the setting used in the test above, a value without colons is deleted.
    Settings({{"PhpHostPath", fixture.baseUrl() + "/"}, {"DetectBan", false}, {"CheckGameVersion", false},
              {"checkInternetConnection", false}, {"rememberMeBehave", 0}});
    kx_SignwellDataBase::SetRememberCredentials("alice");
    LoadLogin();
    ASSERT_TRUE(Ready());
    // Ready alone is not relied on here; the form must be visible before its prefilled fields are
    // read.
    ASSERT_TRUE(RunUntil([this] { return Form()->gameObject()->activeInHierarchy(); }));
    EXPECT_EQ(Form()->UserNameInput->text(), "alice");
    EXPECT_TRUE(Form()->RememberToggle->isOn());
    // Time for an automatic sign-in to start, if one were going to.
    Frames(30);
    EXPECT_EQ(LoginPosts(), 0u) << "no sign-in by itself";
}

TEST_F(ScriptedSignInTest, AProviderSignInRunsOneAtATimeAndAMissingAccountAsksForANickname) {
    engine::testing::CannedReply slow = vantor_test::Canned(401, "no account");
    // The delay keeps the first request open while the next two calls are made. With an instant
    // reply they could come after its end and prove nothing.
    slow.delay = std::chrono::milliseconds(200);
    fixture.Reply("POST", "/kx_Login.php", slow);
    LoadLogin();
    ASSERT_TRUE(Ready());
    CustomAuthCredentials google;
    google.UserName = "bob@x";
    google.UniqueID = "123";
    google.authenticationType = AuthenticationType::Google;
    Login()->Authenticate(google, 0);
    EXPECT_TRUE(Login()->isRequesting);
    // Both kinds of sign-in share one guard: neither the same provider nor the name and password
    // form may start while isRequesting is set.
    Login()->Authenticate(google, 0);
    Login()->Login("alice", "pw", 0);
    ASSERT_TRUE(SignInEnded());
    EXPECT_EQ(LoginPosts(), 1u) << "one sign-in at a time";
    ASSERT_TRUE(RunUntil([this] { return UI()->CurrentWindow == 8; }, 120)) << "no account: the nickname prompt";
}

TEST_F(ScriptedSignInTest, GuestPlayGoesToTheLobbyWithoutASignIn) {
    LoadLogin();
    ASSERT_TRUE(Ready());
    ASSERT_TRUE(Shown(Login()->GuestButton));
    // Pressed through its button component, so the button's connection to guest play is tested
    // along with the result.
    Login()->GuestButton->GetComponent<engine::ui::Button>()->Press();
    ASSERT_TRUE(RunUntil([this] { return Scene() == "MainMenu"; }));
    // A guest is not a logged-in user: code that asks IsUserLogged gets false even though the
    // lobby is open.
    EXPECT_TRUE(kx_DataBase::IsGuest());
    EXPECT_FALSE(kx_DataBase::IsUserLogged());
    EXPECT_EQ(LoginPosts(), 0u);
}

// The scene against the backend stand-in.
class StandInSignInTest : public vantor_test::SignInScene {};

TEST_F(StandInSignInTest, FiveWrongPasswordsLockTheSignInAcrossStarts) {
    Serve();
    LoadLogin();
    ASSERT_TRUE(Ready());
    // Five attempts are allowed. The first failure leaves 4 but does not say so; the count appears
    // from the second on, as 5 - 2 = 3, then 2, then 1.
    const char* expected[] = {"username/email or password is incorrect!",
                              "username/email or password is incorrect! attempts left: 3",
                              "username/email or password is incorrect! attempts left: 2",
                              "username/email or password is incorrect! attempts left: 1"};
    for (const char* message : expected) {
        SignInWith("alice", "wrong", false);
        ASSERT_TRUE(SignInEnded());
        EXPECT_EQ(Status(), message);
    }
    // The fifth stands outside the loop because it ends at the lock-out window instead of a
    // message.
    SignInWith("alice", "wrong", false);
    ASSERT_TRUE(SignInEnded());
    ASSERT_TRUE(RunUntil([this] { return UI()->CurrentWindow == 9; }, 120));
    const std::optional<double> left = kx_DataBaseUtils::LoginBlockedSeconds();
    ASSERT_TRUE(left.has_value());
    // The lock lasts 300 seconds. The lower bound allows ten of them to pass between the lock and
    // this line on a slow machine.
    EXPECT_GT(*left, 290);
    EXPECT_LE(*left, 300);
    EXPECT_FALSE(Shown(Login()->GuestButton));

    // The scene is loaded afresh with the same profile, so the lock must have been kept outside
    // the scene; starting again does not give new attempts. UI may still be null while the scene
    // loads, hence the check in the condition.
    LoadLogin();
    ASSERT_TRUE(RunUntil([this] { return UI() && UI()->CurrentWindow == 9; }))
        << "a new start opens the lock-out screen";
    EXPECT_FALSE(ready);
}

TEST_F(StandInSignInTest, AliceSignsInAndHerNextStartSignsInByItselfWithoutHerPassword) {
    Serve();
    LoadLogin();
    ASSERT_TRUE(Ready());
    // The last argument asks to be remembered, which the rest of the test depends on.
    SignInWith("alice", "alice-pw", true);
    ASSERT_TRUE(RunUntil([this] { return UI()->CurrentWindow == 3; }));
    EXPECT_TRUE(Login()->isLogin);
    EXPECT_EQ(Form()->succedWindow->Find("username")->text(), "Al");
    const std::string stored = FileText(engine::Application::persistentDataPath() + "/credentials.json");
    // A missing file would read as empty and make the next check pass for nothing.
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(stored.find("alice-pw"), std::string::npos);
    // The same format as in the scripted test: type 0 for the form, the name, then the secret,
    // which must be the server's token.
    const std::string remembered = kx_SignwellDataBase::RememberCredentials();
    EXPECT_EQ(remembered.rfind("0:alice:", 0), 0u) << remembered;
    EXPECT_EQ(remembered.find("alice-pw"), std::string::npos) << "the secret is the server's token";
    // The password must not be kept in memory as the access token either.
    EXPECT_NE(kx_DataBase::Instance()->CacheAccessToken, "alice-pw");

    // Signing in stops at window 3; the player's press on Continue is what leads to the lobby.
    Login()->transform()->Find("Sign-in Canvas/Auth UI/Window Panel/account/Continue")
        ->gameObject()->GetComponent<engine::ui::Button>()->Press();
    ASSERT_TRUE(RunUntil([this] { return Scene() == "MainMenu"; }));
    EXPECT_TRUE(kx_DataBase::IsUserLogged());
    EXPECT_EQ(kx_DataBase::LocalUserInstance()->LoginName, "alice");

    // The next start of the game on this profile: a new account client, the remembered session.
    engine::Destroy(kx_DataBase::Instance()->gameObject());
    Frames(1);
    engine::LogCapture log;
    LoadLogin();
    ASSERT_TRUE(RunUntil([this] { return LoadingShown(); }));
    // The loading window may not exist in every frame, so its pointer is checked before the text
    // is read. The text shows that this start took the path of the remembered session.
    ASSERT_TRUE(RunUntil([] {
        auto* loading = kx_SignwellLoadingWindow::Instance();
        return loading && loading->Text() == kx_Signwell::kPreviousSession;
    }));
    // Window 3 and isLogin are awaited together, so that the name below is read from a finished
    // sign-in.
    ASSERT_TRUE(RunUntil([this] { return UI()->CurrentWindow == 3 && Login()->isLogin; }));
    EXPECT_FALSE(ready) << "no form needed";
    EXPECT_EQ(kx_DataBase::LocalUserInstance()->LoginName, "alice");
    // Read after the second sign-in, which has replaced the token. The copy in "remembered" is now
    // outdated and is used below as the spent one.
    const std::string renewed = kx_SignwellDataBase::RememberCredentials();
    EXPECT_EQ(renewed.rfind("0:alice:", 0), 0u);
    EXPECT_NE(renewed, remembered) << "each sign-in renews the token; the old one is spent";

    // The spent token signs in no more, and costs no attempt.
    kx_SignwellDataBase::SetRememberCredentials(remembered);
    engine::Destroy(kx_DataBase::Instance()->gameObject());
    Frames(1);
    LoadLogin();
    // The form comes up because the old token is refused. As in the scripted test, the stored
    // value is deleted and all five attempts remain.
    ASSERT_TRUE(Ready());
    EXPECT_TRUE(kx_SignwellDataBase::RememberCredentials().empty());
    EXPECT_EQ(Login()->remaingAttempts, 5);
    EXPECT_FALSE(kx_DataBase::IsUserLogged());
}

TEST_F(StandInSignInTest, StoppedMaintainedOrBannedBackendsStopAtTheirScreens) {
    vantor::accounts::AccountServerSettings maintenance;
    maintenance.maintenance = true;
    Serve(maintenance);
    LoadLogin();
    // Each of the three backends is met by a new load of the scene and must end at its own screen.
    ASSERT_TRUE(RunUntil([this] { return Shown(Login()->MaintainanceUI); }));
    // The screen has to last: the frames give the start-up a chance to go on by mistake or to
    // bring the loading window back.
    Frames(30);
    EXPECT_FALSE(LoadingShown());
    // Stopped before Serve starts the next one, so the scene cannot reach the server under
    // maintenance any more.
    server->Stop();

    Serve();
    vantor::accounts::BanRow ban;
    // The client runs on the same machine, so this is the address the server sees it come from.
    // The ban is stored before the scene loads, because it is looked up at the start.
    ban.ip = "127.0.0.1";
    ban.reason = "cheating";
    ban.by = "Mod1";
    store->AddBan(ban);
    LoadLogin();
    // The Ban component may not be there yet while the scene loads, so it is checked before its
    // screen.
    ASSERT_TRUE(RunUntil([this] { return Login()->Ban && Shown(Login()->Ban->BannedUI); }));
    Frames(30);
    EXPECT_FALSE(ready);
    EXPECT_FALSE(Shown(UI()->windows[0].Window)) << "no form behind the ban screen";
    EXPECT_NE(Login()->Ban->BannedText->text().find("cheating"), std::string::npos);

    // The settings still point at the stopped server, which is how a missing connection is
    // produced.
    server->Stop();
    LoadLogin();
    ASSERT_TRUE(RunUntil([this] { return Shown(Login()->noConnectionUI); }));
    Frames(30);
    EXPECT_FALSE(LoadingShown());
    // The stopped server object is still there and knows its address, so the message can be
    // checked against it.
    EXPECT_NE(Login()->noConnectionText->text().find(server->baseUrl()), std::string::npos);
}

}  // namespace
