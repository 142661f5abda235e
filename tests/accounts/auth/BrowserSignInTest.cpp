// Google and Discord sign-in through the browser on the scene "Login": against the stand-in's
// test provider over real HTTP (the browser is the headless one; returning to the game is the
// focus regained), against a scripted backend for replies the stand-in never gives, and the
// forgeries the stand-in refuses.
#include <gtest/gtest.h>

#include "SignInSceneSupport.h"
#include "accounts/auth/kx_AuthButton.h"
#include "accounts/auth/kx_DiscordAuth.h"
#include "accounts/auth/kx_GoogleAccountOauth.h"
#include "accounts/auth/kx_NickNamePanel.h"
#include "accounts/backend/kx_DataBase.h"
#include "platform/core/Log.h"
#include "platform/data/UrlEncoding.h"
#include "platform/web/HeadlessBrowser.h"

using namespace Vantor;

namespace {

// A test raises the sign-in request, the provider's component opens an address and keeps its state
// in oauthPass, and regaining the focus makes it ask the backend for the code filed under that
// state. The code is exchanged for a token, the token fetches the profile, and the profile feeds
// the ordinary sign-in. One fixture runs this against a live account server, and the one derived
// from it cans the replies so that the flow ends at a chosen step. This first test needs no scene
// and covers only the readers of the records.
TEST(OAuthRecords, TokensAreRedactedAndUnreadableRepliesAreNothing) {
    // Both token values become stars while token_type stays readable. The space after the first
    // colon is gone too, so the expected text is the compact form and not the input with two
    // values swapped.
    EXPECT_EQ(RedactTokens(R"({"access_token": "abc","token_type":"Bearer","refresh_token":"r"})"),
              R"({"access_token":"***","token_type":"Bearer","refresh_token":"***"})");
    EXPECT_FALSE(TokenResult::Read("[1]"));
    EXPECT_FALSE(GoogleAccountProfile::Read(R"({"email":"a@b.cd"})")) << "no id";
    EXPECT_EQ(UserData::Read(R"({"id":"42","verified":true,"flags":3})")->flags, 3);
}

class BrowserSignIn : public vantor_test::SignInScene {
protected:
    // The provider data must be in place before a test calls LoadLogin. copy_file neither creates
    // folders nor overwrites, so the base set-up has to leave a "data" folder without this file.
    void SetUp() override {
        SignInScene::SetUp();
        std::filesystem::copy_file(std::filesystem::path(VANTOR_SOURCE_DIR) / "data" / "OAuthProviders.json",
                                   dir / "data" / "OAuthProviders.json");
    }
    kx_GoogleAccountOauth* Google() { return Login()->gameObject()->GetComponent<kx_GoogleAccountOauth>(); }
    kx_DiscordAuth* Discord() { return Login()->gameObject()->GetComponent<kx_DiscordAuth>(); }
    // Raises the event that the sign-in buttons raise. Both components listen to it, and the one
    // whose provider is named acts.
    void Request(AuthenticationType type) { kx_Signwell::onRequestAuth().Raise(type); }
    // The focus is lost and then regained, since the regaining is what makes a waiting component
    // ask for its code.
    void ReturnToGame() {
        engine::Application::SetFocus(false);
        engine::Application::SetFocus(true);
    }
    // Opens the last address in the headless browser and waits for its last page.
    bool Browse() {
        bool done = false;
        // The game's own opening only records the address. Nothing visits it until it is handed to
        // the headless browser here, which lets a test return to the game before the visit.
        engine::HeadlessBrowser::Open(engine::Application::openedUrls().back(),
                                      [&done](const engine::HeadlessBrowser::Visit&) { done = true; });
        return RunUntil([&done] { return done; });
    }
    std::string LoadingText() {
        auto* loading = kx_SignwellLoadingWindow::Instance();
        return loading ? loading->Text() : std::string();
    }
    std::string Query(const std::string& url, const std::string& key) {
        for (const auto& [k, v] : engine::ParseFormUrlEncoded(url.substr(url.find('?') + 1)))
            if (k == key) return v;
        return {};
    }
    // Posts straight to the backend, past the components, so that a test can send fields the game
    // itself would not. It needs a Serve before it.
    std::optional<SignwellResult> OAuthPost(std::vector<std::pair<std::string, std::string>> fields) {
        SignwellForm form;
        for (const auto& [k, v] : fields) form.AddField(k, v);
        return Post(server->baseUrl() + "kx_OAuth.php", std::move(form));
    }
};

TEST_F(BrowserSignIn, GoogleWaitsForTheBrowserThenRegistersOnceAndSignsInAgainWithoutThePrompt) {
    vantor::accounts::AccountServerSettings settings;
    settings.oauthTestProvider = true;
    Serve(settings, {{"DetectBan", false}, {"checkInternetConnection", false}});
    LoadLogin();
    ASSERT_TRUE(Ready());
    ASSERT_EQ(Google()->clientID, "vantor-google-test");

    Request(AuthenticationType::Google);
    const std::string address = engine::Application::openedUrls().back();
    // Position 0 makes this a prefix check: everything up to "&state=" is fixed, and the state
    // behind it is checked only by its length, through oauthPass.
    EXPECT_EQ(address.rfind(server->baseUrl() + "oauth-test/google/o/oauth2/v2/auth?scope=email%20profile&client_id=vantor-google-test&redirect_uri=" +
                                server->baseUrl() + "g-oauth.php&response_type=code&state=", 0),
              0u)
        << address;
    EXPECT_EQ(Google()->oauthPass.size(), 32u);
    EXPECT_TRUE(Google()->isWaiting);

    // Back in the game before the browser is done: not yet, the next return asks again.
    ReturnToGame();
    // The early return does ask the backend. This waits until that question is over and the
    // loading text is back; isWaiting must then still be set, or the next return would not ask
    // again.
    ASSERT_TRUE(RunUntil([this] { return !Google()->checkingCode && LoadingText() == "Authenticating with Google..."; }));
    EXPECT_TRUE(Google()->isWaiting);
    EXPECT_FALSE(Login()->isRequesting);

    ASSERT_TRUE(Browse());
    ReturnToGame();
    // Window 8 is the nickname prompt. It opens because this identity has no account yet, and the
    // name given there completes the registration.
    ASSERT_TRUE(RunUntil([this] { return UI()->CurrentWindow == 8; })) << Status();
    EXPECT_FALSE(Google()->isWaiting);
    auto* prompt = UI()->windows[8].Window->GetComponent<kx_NickNamePanel>();
    prompt->nicknameText->SetText("Kestrel");
    prompt->Set();
    ASSERT_TRUE(RunUntil([this] { return Login()->isLogin; })) << Status();
    EXPECT_EQ(kx_DataBase::LocalUserInstance()->NickName, "Kestrel");
    // The account is filed under the provider's id as its name; "Kestrel" is only the nickname.
    const auto row = *store->FindByName("105551234567890123456");
    EXPECT_EQ(row.auth, "google");
    EXPECT_EQ(row.email, "105551234567890123456@example.test");

    // Again, for the same identity: signed in straight away.
    Login()->SignOut();
    // The first window must be back before the next round, so that an 8 seen after the second
    // sign-in could not be left over from the first.
    ASSERT_TRUE(RunUntil([this] { return UI()->CurrentWindow == 0; }));
    Request(AuthenticationType::Google);
    ASSERT_TRUE(Browse());
    ReturnToGame();
    ASSERT_TRUE(RunUntil([this] { return Login()->isLogin; })) << Status();
    EXPECT_NE(UI()->CurrentWindow, 8);
    EXPECT_EQ(kx_DataBase::LocalUserInstance()->NickName, "Kestrel");
}

TEST_F(BrowserSignIn, TheStandInRefusesForgedCodesStatesExchangesAndProofs) {
    vantor::accounts::AccountServerSettings settings;
    settings.oauthTestProvider = true;
    // The three parts are the id, the address and a mark that leaves the address unverified. The
    // id becomes the account name below, and the mark is why the address is dropped.
    settings.oauthTestUser = "4242:unverified@example.test:unverified";
    Serve(settings, {{"DetectBan", false}, {"checkInternetConnection", false}});
    LoadLogin();
    ASSERT_TRUE(Ready());
    Request(AuthenticationType::Discord);
    const std::string address = engine::Application::openedUrls().back();
    // Discord's return address is percent-encoded as a whole, while the Google address carries it
    // plain.
    EXPECT_NE(address.find("&redirect_uri=" + engine::UrlEncodeComponent(server->baseUrl() + "discord-oauth.php")),
              std::string::npos);
    EXPECT_EQ(address.substr(address.size() - 12), "&prompt=none");
    // The test now plays the game's part itself. It does not return to the game, so the component
    // does not fetch the code first and the state is still unspent.
    const std::string state = Discord()->oauthPass;
    ASSERT_TRUE(Browse());

    // A guessed state has no code; the right one gives it once, then it is spent.
    auto fetch = [this](const std::string& s) {
        // Type 3 asks for the Discord code of a state; further down, types 0 and 1 exchange a code
        // for a token with Google and Discord.
        auto reply = OAuthPost({{"type", "3"}, {"state", s}, {"dbname", "discordSessions"}});
        return reply ? reply->RawText() : std::string();
    };
    EXPECT_EQ(fetch("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"), "not found");
    const std::string first = fetch(state);
    ASSERT_EQ(first.rfind("success|discord|", 0), 0u) << first;
    // A spent state is told apart from an unknown one: "expired" here, "not found" for the guess
    // above.
    EXPECT_EQ(fetch(state), "expired");
    // The reply is "success|discord|" followed by the code, so cutting those 16 characters leaves
    // the code alone.
    const std::string code = first.substr(std::string("success|discord|").size());

    // The exchange reads only the code and the client id: another host in "url" changes nothing.
    engine::testing::FixtureHttpServer elsewhere;
    // This host would hand out a token to whoever asked, so the count of zero below proves that
    // the backend did not follow the address in "url".
    elsewhere.Reply("POST", "/token", vantor_test::Canned(200, R"({"access_token":"stolen"})"));
    auto google = OAuthPost({{"type", "0"}, {"url", elsewhere.baseUrl() + "/token?code=" + code + "&client_id=vantor-google-test"}});
    ASSERT_TRUE(google);
    EXPECT_EQ(google->RawText(), R"({"error":"invalid_grant"})") << "a Discord code is no Google code";
    EXPECT_EQ(elsewhere.RequestCount("/token"), 0u);
    // The refused Google try has not used the code up: it still works here with its own provider
    // and client id. Only the next try, the same in every field, finds it spent.
    auto discord = OAuthPost({{"type", "1"}, {"code", code}, {"state", state}, {"client_id", "vantor-discord-test"}});
    ASSERT_TRUE(discord);
    const auto token = TokenResult::Read(discord->RawText());
    ASSERT_TRUE(token && !token->access_token.empty()) << discord->RawText();
    EXPECT_TRUE(token->refresh_token.empty()) << "the game never gets the refresh token";
    auto again = OAuthPost({{"type", "1"}, {"code", code}, {"state", state}, {"client_id", "vantor-discord-test"}});
    EXPECT_EQ(again->RawText(), R"({"error":"invalid_grant"})") << "a code is exchanged once";

    // The token proves 4242 only, as Discord; the unverified address is not kept.
    auto signIn = [this](const std::string& name, const std::string& auth, const std::string& proof) {
        SignwellForm form;
        form.AddField("name", name);
        form.AddField("nick", "Falcon");
        form.AddField("password", "2424");
        // The hash is built from the name in the form, so it matches in each try and cannot be the
        // cause of a refusal.
        form.AddField("hash", kx_DataBaseUtils::CreateSecretHash(name + "2424"));
        form.AddField("email", "unverified@example.test");
        form.AddField("auth", auth);
        if (!proof.empty()) form.AddField("proof", proof);
        auto reply = Post(server->baseUrl() + "kx_Register.php", std::move(form));
        return reply ? std::to_string(reply->HTTPCode()) + " " + reply->RawText() : std::string();
    };
    // The three refused tries differ from the accepted one in a single point each: another id,
    // another provider, no proof. None of them uses the token up, since the fourth still succeeds
    // with it.
    EXPECT_EQ(signIn("4243", "discord", token->access_token), "403 proof of identity refused");
    EXPECT_EQ(signIn("4242", "google", token->access_token), "403 proof of identity refused");
    EXPECT_EQ(signIn("4242", "discord", ""), "403 proof of identity refused");
    EXPECT_EQ(signIn("4242", "discord", token->access_token), "200 success");
    // The form did send an address, yet the row stays without one, because the provider had not
    // verified it.
    EXPECT_EQ(store->FindByName("4242")->email, "");
}

TEST_F(BrowserSignIn, ARememberedProviderSessionWithoutAFreshProofShowsTheForm) {
    vantor::accounts::AccountServerSettings settings;
    settings.oauthTestProvider = true;
    Serve(settings, {{"DetectBan", false}, {"checkInternetConnection", false}});
    // The remembered text has three parts joined by colons, the last being the id spelled
    // backwards. It is stored before LoadLogin because the scene tries it while starting.
    const std::string remembered = "4:105551234567890123456:" + kx_DataBaseUtils::ReverseChars("105551234567890123456");
    kx_SignwellDataBase::SetRememberCredentials(remembered);
    // The capture starts before the scene loads, as the refusal is logged during the start.
    engine::LogCapture log;
    LoadLogin();
    ASSERT_TRUE(Ready());
    EXPECT_EQ(UI()->CurrentWindow, 0);
    EXPECT_FALSE(kx_DataBase::IsUserLogged());
    EXPECT_TRUE(log.Contains("refused without a fresh proof of identity"));
    // The refusal leaves the remembered text as it was.
    EXPECT_EQ(kx_SignwellDataBase::RememberCredentials(), remembered);
}

// Replies the stand-in never gives, from a scripted backend.
class ScriptedBrowserSignIn : public BrowserSignIn {
protected:
    void SetUp() override {
        BrowserSignIn::SetUp();
        fixture.Reply("GET", "/", vantor_test::Canned(200, "ok"));
        fixture.Reply("GET", "/kx_Init.php", vantor_test::Canned(200, "10.0.0.9|1.0.0|off|false"));
        fixture.Reply("POST", "/zt_SpinWheel.php", vantor_test::Canned(200, "error"));
        // This profile has a name but no id, so even a flow with a good token stops before the
        // sign-in.
        fixture.Reply("GET", "/oauth-test/google/userinfo/v2/me", vantor_test::Canned(200, R"({"name":"no id"})"));
        Settings({{"PhpHostPath", fixture.baseUrl() + "/"}, {"DetectBan", false}, {"CheckGameVersion", false},
                  {"checkInternetConnection", false}});
    }
    // The code and the token are asked for at the same path and told apart by the type: "2" gets
    // the code reply, anything else the token reply. The strings are captured by value because the
    // handler runs after this call has returned.
    void Replies(const std::string& code, const std::string& token) {
        fixture.Handle("POST", "/kx_OAuth.php", [code, token](const engine::testing::RecordedRequest& request) {
            return vantor_test::Canned(200, request.Param("type") == "2" ? code : token);
        });
    }
    // Asks for both, the code request done and the loading window gone, so that a flow still busy
    // with its token or profile is not taken as ended.
    bool FlowEnded() {
        return RunUntil([this] { return !Google()->checkingCode && !LoadingShown(); });
    }
    engine::testing::FixtureHttpServer fixture;
};

TEST_F(ScriptedBrowserSignIn, AnUnusableReplyEndsTheFlowWithNothingSignedIn) {
    LoadLogin();
    ASSERT_TRUE(Ready());
    struct Case {
        std::string code, token, status;
        bool waiting;
    };
    // The rows fail one step further along each time or in another way: a refused code, a reply
    // without its code part, a token reply without a token, an array in place of an object, and a
    // good token whose profile has no id. Three of them leave the reply as the status, the second
    // and fourth leave it empty.
    const Case cases[] = {
        {"error bad state", "", "error bad state", false},
        {"success|google", "", "", false},
        {"success|google|c0de", R"({"token_type":"Bearer"})", R"({"token_type":"Bearer"})", false},
        {"success|google|c0de", "[1]", "", false},
        {"success|google|c0de", R"({"access_token":"t0ken","token_type":"Bearer"})", R"({"name":"no id"})", false},
    };
    for (const Case& c : cases) {
        Replies(c.code, c.token);
        Request(AuthenticationType::Google);
        // No browser visit is needed, because the scripted backend answers whatever the state is.
        ReturnToGame();
        ASSERT_TRUE(FlowEnded()) << c.code;
        Frames(2);
        EXPECT_EQ(Status(), c.status) << c.code << " " << c.token;
        EXPECT_EQ(Google()->isWaiting, c.waiting) << c.code;
        EXPECT_FALSE(Login()->isRequesting);
        EXPECT_FALSE(kx_DataBase::IsUserLogged());
        // Cleared so that the text of one row cannot reach the next: the fourth expects an empty
        // status right after the third has left its reply there.
        Login()->SetLogText("");
    }
    // The profile request carries the token in its header only.
    const auto profile = *fixture.LastRequest("/oauth-test/google/userinfo/v2/me");
    // Only the fifth row hands out a usable token, so this request belongs to it.
    EXPECT_EQ(profile.Header("Authorization"), "Bearer t0ken");
    EXPECT_TRUE(profile.params.empty());
}

TEST_F(ScriptedBrowserSignIn, WithoutAClientIdNothingOpens) {
    LoadLogin();
    ASSERT_TRUE(Ready());
    engine::LogCapture log;
    // Cleared once the scene is ready, so that its start cannot fill the id in again.
    Google()->clientID.clear();
    // Compared against this count and not zero, so that only openings caused by the presses below
    // matter.
    const std::size_t opened = engine::Application::openedUrls().size();
    auto* button = engine::GameObject::Create("Button")->AddComponent<kx_AuthButton>();
    button->authenticationType = AuthenticationType::Google;
    button->Auth();
    EXPECT_EQ(log.Count("Goggle Client ID or Client Secret values hasn't been assigned yet."), 1);
    EXPECT_EQ(engine::Application::openedUrls().size(), opened);
    EXPECT_FALSE(Google()->isWaiting);

    // The flag turns the ending "&prompt=none" into "&prompt=consent", the fifteen characters
    // compared below.
    Discord()->alwaysPromptConsent = true;
    button->authenticationType = AuthenticationType::Discord;
    button->Auth();
    ASSERT_EQ(engine::Application::openedUrls().size(), opened + 1);
    const std::string address = engine::Application::openedUrls().back();
    EXPECT_EQ(address.substr(address.size() - 15), "&prompt=consent");
    EXPECT_FALSE(Google()->isWaiting) << "only the button's provider starts";
}

}  // namespace
