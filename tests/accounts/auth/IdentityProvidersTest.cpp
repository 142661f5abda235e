// The SDK sign-ins on the scene "Login" with the scriptable SDKs: what each puts into the
// credentials handed to the sign-in, what each failure logs, that a completion on an SDK thread
// reaches the sign-in on the client's thread, and the provider buttons.
#include <gtest/gtest.h>

#include <thread>

#include "SignInSceneSupport.h"
#include "accounts/auth/kx_AuthButton.h"
#include "accounts/auth/zt_AppleAuth.h"
#include "accounts/auth/zt_FacebookAuth.h"
#include "accounts/auth/zt_GoogleAuth.h"
#include "accounts/auth/zt_GooglePlayGamesAuth.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/sdk/FakeSignIn.h"
#include "platform/sdk/IdentityProviders.h"

using namespace Vantor;

namespace {

// A Google SDK that completes on its own thread and tells which thread that was.
class ThreadedGoogle : public engine::FakeGoogleSignIn {
public:
    ThreadedGoogle() { deliverOnWorkerThread = true; }
    void SignIn(std::function<void(const engine::GoogleSignInResult&)> callback) override {
        // The thread is noted before the result is passed on, so completedOn is already set when
        // the client acts on it. The callback is captured by value because the worker may run it
        // after SignIn has returned.
        FakeGoogleSignIn::SignIn([this, callback](const engine::GoogleSignInResult& result) {
            completedOn = std::this_thread::get_id();
            callback(result);
        });
    }
    // A default id stands for no thread, so it also tells whether the SDK has completed at all.
    std::thread::id completedOn;
};

// A test puts fakes into the provider registry, loads the scene, presses a provider's component
// and reads the credentials that reached the sign-in. The fakes go in before LoadLogin, because a
// provider whose SDK is missing has its button hidden by the time the scene is ready. The backend
// answers each login with 401, so an identity handed over stops at the nickname prompt, which
// gives the tests a clear end to wait for, and nobody is ever signed in.
class IdentityProvidersTest : public vantor_test::SignInScene {
protected:
    void SetUp() override {
        SignInScene::SetUp();
        fixture.Reply("GET", "/", vantor_test::Canned(200, "ok"));
        fixture.Reply("GET", "/kx_Init.php", vantor_test::Canned(200, "10.0.0.9|1.0.0|off|false"));
        fixture.Reply("POST", "/kx_Login.php", vantor_test::Canned(401, "no account"));
        Settings({{"PhpHostPath", fixture.baseUrl() + "/"}, {"DetectBan", false}, {"CheckGameVersion", false},
                  {"checkInternetConnection", false}});
    }
    template <class T>
    T* Component() { return Login()->gameObject()->GetComponent<T>(); }
    // Runs until the sign-in was asked (the backend's 401 opens the nickname prompt).
    bool Asked() { return RunUntil([this] { return fixture.RequestCount("/kx_Login.php") > 0 && UI()->CurrentWindow == 8; }); }
    // This refers to the live field, so the next sign-in changes what it shows; copy it to compare
    // two of them.
    const CustomAuthCredentials& Sent() { return Login()->customAuthCredentials; }

    engine::testing::FixtureHttpServer fixture;
    // Being a reference, it puts the fakes into the same registry that Current() returns.
    engine::IdentityProviders& providers = engine::IdentityProviders::Current();
};

TEST_F(IdentityProvidersTest, GoogleAndPlayGamesCutTheIdToTwentyFiveAndShareTheirType) {
    // Thirty characters are five over the limit, so the cut shows: 25 sevens are left. A shorter
    // id, such as "1234567" further down, passes whole.
    const std::string id(30, '7');
    auto google = std::make_shared<engine::FakeGoogleSignIn>();
    google->nextResult.status = engine::SignInStatus::Success;
    google->nextResult.user = {id, "g@example.com", "G", "id-token"};
    auto games = std::make_shared<engine::FakePlayGames>();
    auto bridge = std::make_shared<engine::FakeAuthBridge>();
    bridge->nextResult.status = engine::SignInStatus::Success;
    bridge->nextResult.user = {id, "g@example.com"};
    providers.google = google;
    providers.playGames = games;
    providers.authBridge = bridge;
    LoadLogin();
    ASSERT_TRUE(Ready());

    Component<zt_GoogleAuth>()->SignInWithGoogle();
    ASSERT_TRUE(Asked());
    EXPECT_FALSE(google->config().useGameSignIn);
    EXPECT_TRUE(google->config().requestIdToken);
    EXPECT_EQ(Sent().UserName, id.substr(0, 25));
    EXPECT_EQ(Sent().UniqueID, id.substr(0, 25));
    EXPECT_EQ(Sent().authenticationType, AuthenticationType::GooglePlay);
    EXPECT_EQ(Sent().Email, "g@example.com");
    EXPECT_EQ(Sent().Proof, "id-token");
    // A copy, because the Play Games sign-in overwrites the credentials that Sent refers to.
    const CustomAuthCredentials viaSdk = Sent();

    // The prompt of the first sign-in is still open and would satisfy the next wait, so window 0
    // has to come back first. For the same reason the second wait asks for more than one login
    // request, where Asked would be content with the old one.
    UI()->OpenWindow(0);
    RunUntil([this] { return UI()->CurrentWindow == 0; });
    Component<zt_GooglePlayGamesAuth>()->LoginInWithPlayGames();
    ASSERT_TRUE(RunUntil([this] { return fixture.RequestCount("/kx_Login.php") > 1 && UI()->CurrentWindow == 8; }));
    EXPECT_TRUE(games->WasCalled("RequestServerSideAccess:refresh"));
    EXPECT_EQ(Sent().UserName, viaSdk.UserName) << "the same account as the SDK's";
    EXPECT_EQ(Sent().authenticationType, AuthenticationType::GooglePlay);
    // The proof depends on the route even though the account is the same: the Google SDK gave its
    // id token, Play Games gives the server code.
    EXPECT_EQ(Sent().Proof, "fake-server-auth-code");
}

TEST_F(IdentityProvidersTest, FailuresLogTheirReasonAndSignNothingIn) {
    auto google = std::make_shared<engine::FakeGoogleSignIn>();
    auto games = std::make_shared<engine::FakePlayGames>();
    auto bridge = std::make_shared<engine::FakeAuthBridge>();
    auto facebook = std::make_shared<engine::FakeFacebookLogin>();
    providers.google = google;
    providers.playGames = games;
    providers.authBridge = bridge;
    providers.facebook = facebook;
    LoadLogin();
    ASSERT_TRUE(Ready());
    // One capture serves all rows, so a row proves something only if its line differs from those
    // logged before it. Give a new row a text of its own.
    engine::LogCapture log;
    // The scripts are functions because they must run in turn: the fakes are shared, and what one
    // row sets stays in force for the next.
    struct Case {
        std::function<void()> script;
        std::function<void()> press;
        std::string line;
    };
    const Case cases[] = {
        {[&] { google->nextResult = {engine::SignInStatus::Failed, {}, "DEVELOPER_ERROR", "bad client"}; },
         [&] { Component<zt_GoogleAuth>()->SignInWithGoogle(); }, "Got Error: DEVELOPER_ERROR bad client"},
        {[&] { google->nextResult = {engine::SignInStatus::Failed, {}, "INTERNAL", ""}; },
         [&] { Component<zt_GoogleAuth>()->SignInWithGoogle(); }, "Got Unexpected Exception?!?"},
        {[&] { google->nextResult = {engine::SignInStatus::Canceled, {}, "", ""}; },
         [&] { Component<zt_GoogleAuth>()->SignInWithGoogle(); }, "Canceled"},
        {[&] { games->authenticateResult = engine::SignInStatus::Failed; },
         [&] { Component<zt_GooglePlayGamesAuth>()->LoginInWithPlayGames(); }, "Status is Failed"},
        {[&] {
             // Authentication has to succeed again, or the run would stop at the failure set by
             // the row above and not reach the bridge. The row after this one relies on the same
             // success.
             games->authenticateResult = engine::SignInStatus::Success;
             bridge->nextResult.status = engine::SignInStatus::Canceled;
         },
         [&] { Component<zt_GooglePlayGamesAuth>()->LoginInWithPlayGames(); }, "Task is Cancel"},
        {[&] { bridge->nextResult.status = engine::SignInStatus::Failed; },
         [&] { Component<zt_GooglePlayGamesAuth>()->LoginInWithPlayGames(); }, "Task has Fault"},
        {[&] { facebook->nextLogin = {}; },
         [&] { Component<zt_FacebookAuth>()->LoginWithFaceBook(); }, "User cancelled login"},
    };
    for (const Case& c : cases) {
        c.script();
        c.press();
        ASSERT_TRUE(RunUntil([&] { return log.Contains(c.line); })) << c.line;
        // The line alone is not enough: these extra frames give a sign-in started by mistake the
        // time to change the window.
        Frames(3);
        EXPECT_EQ(UI()->CurrentWindow, 0) << c.line << ": the screens stay as they were";
    }
    EXPECT_EQ(fixture.RequestCount("/kx_Login.php"), 0u);
}

TEST_F(IdentityProvidersTest, FacebookWithoutAnEmailAndAWorkerThreadCompletion) {
    auto facebook = std::make_shared<engine::FakeFacebookLogin>();
    // Another id of thirty characters, which the credentials below must hold as 25 fours.
    facebook->nextLogin.accessToken = engine::FacebookAccessToken{std::string(30, '4'), "fb-token"};
    // The reply is filed under the exact query that the component sends. It has a first name but
    // no email, and the sign-in must go on with an empty address.
    facebook->graphReplies["/me?fields=first_name,last_name,email"] = {true, "", R"({"first_name":"F"})"};
    auto google = std::make_shared<ThreadedGoogle>();
    google->nextResult.status = engine::SignInStatus::Success;
    google->nextResult.user = {"1234567", "t@example.com", "T", "tok"};
    providers.facebook = facebook;
    providers.google = google;
    LoadLogin();
    ASSERT_TRUE(Ready());
    EXPECT_TRUE(facebook->WasCalled("ActivateApp") || facebook->WasCalled("Init"));

    // The SDK's own screen stops the game's time while it covers the game.
    zt_FacebookAuth::onHideApp(false);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // The flag tells whether the game is visible: false stopped the time above, and true sets it
    // running again for the sign-ins that follow.
    zt_FacebookAuth::onHideApp(true);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    Component<zt_FacebookAuth>()->LoginWithFaceBook();
    ASSERT_TRUE(Asked());
    EXPECT_EQ(Sent().UserName, std::string(25, '4'));
    EXPECT_EQ(Sent().authenticationType, AuthenticationType::Facebook);
    EXPECT_EQ(Sent().Email, "");
    EXPECT_EQ(Sent().Proof, "fb-token");

    UI()->OpenWindow(0);
    RunUntil([this] { return UI()->CurrentWindow == 0; });
    Component<zt_GoogleAuth>()->SignInWithGoogle();
    // Facebook's request has already been counted, so the wait goes by the name instead: it
    // changes from the fours to "1234567" only once Google's result has arrived.
    ASSERT_TRUE(RunUntil([this] { return Sent().UserName == "1234567" && UI()->CurrentWindow == 8; }));
    // Needed beside the next check: an id that was never set also differs from this thread's, so
    // that check alone would pass without any completion.
    EXPECT_NE(google->completedOn, std::thread::id());
    EXPECT_NE(google->completedOn, std::this_thread::get_id()) << "the SDK completed on its own thread";
    // The result came in on the worker, yet the request went out while this thread ran the frames.
    EXPECT_EQ(fixture.LastRequest("/kx_Login.php")->Param("name"), "1234567");
}

TEST_F(IdentityProvidersTest, MissingSdksHideTheirButtonsAndTheAuthButtonRaisesOnce) {
    LoadLogin();
    ASSERT_TRUE(Ready());
    EXPECT_FALSE(Component<zt_GoogleAuth>()->button->activeSelf());
    EXPECT_FALSE(Component<zt_GooglePlayGamesAuth>()->button->activeSelf());
    EXPECT_FALSE(Component<zt_FacebookAuth>()->button->activeSelf());
    EXPECT_FALSE(Component<zt_AppleAuth>()->button->activeSelf());
    engine::LogCapture log;
    // Called directly, past the hidden button: without an SDK it must log the reason and end
    // there.
    Component<zt_AppleAuth>()->LoginWithApple();
    EXPECT_TRUE(log.Contains("Platform doesn't support Apple login."));

    // Without the scene's listeners nothing is raised; with one, one press raises once.
    engine::Destroy(Login()->gameObject());
    // The listeners go with the scene's object, and this frame lets the destruction finish before
    // they are looked for.
    Frames(1);
    auto* button = engine::GameObject::Create("Button")->AddComponent<kx_AuthButton>();
    button->authenticationType = AuthenticationType::Discord;
    EXPECT_FALSE(kx_Signwell::onRequestAuth().HasListeners());
    button->Auth();
    // Counting starts after the first press, which had no listener to reach, so the 1 below
    // belongs to the second press alone.
    int raised = 0;
    // Starts with a different type from the button's, so that finding Discord here proves the
    // event carried it.
    AuthenticationType heard = AuthenticationType::Signwell;
    kx_Signwell::onRequestAuth().Add(button, [&](AuthenticationType type) {
        ++raised;
        heard = type;
    });
    button->Auth();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(heard, AuthenticationType::Discord);
}

}  // namespace
