// Registration on the scene "Login" against a scripted backend: the form's checks in their
// order, the rule labels, the login name filter, the requests' fields in order, the replies of a
// refused registration and the nickname prompt.
#include <gtest/gtest.h>

#include <fstream>

#include "SignInSceneSupport.h"
#include "accounts/auth/kx_NickNamePanel.h"
#include "accounts/auth/kx_SignUp.h"
#include "accounts/auth/kx_SucceedRegisterWindow.h"
#include "accounts/lobby/kx_ConfirmationWindow.h"
#include "foundation/config/kx_GameData.h"
#include "platform/core/Log.h"
#include "platform/crypto/Hash.h"
#include "platform/data/UrlEncoding.h"

using namespace Vantor;

namespace {

// Refusal returns the message of the first check that fails, so the table fixes the order of the
// checks as well as their texts. Whoever reorders them changes what a player with two mistakes
// gets to see.
TEST(SignUpChecks, EachCheckRefusesInItsOrderWithItsMessage) {
    // Passes every check, as the last row confirms. The other rows are copies of it, so a refusal
    // comes from what the row changed.
    const kx_SignUp::Form good{"Kestrel", "kestrel@example.com", "Secret1", "Secret1"};
    // An empty message means that the form is accepted.
    struct Case {
        kx_SignUp::Form form;
        bool verification;
        std::string message;
    };
    // Copies the good form and lets the row alter the copy; good itself stays as it is for the
    // next row.
    auto with = [&good](auto change) {
        kx_SignUp::Form form = good;
        change(form);
        return form;
    };
    const Case cases[] = {
        {with([](auto& f) { f.user = ""; }), true, "Login name is empty"},
        {with([](auto& f) { f.password = ""; }), true, "Password is empty"},
        {with([](auto& f) { f.rePassword = ""; }), true, "Re-password is empty"},
        {with([](auto& f) { f.email = ""; }), true, "Email is empty"},
        {with([](auto& f) { f.email = "a@b"; }), true, "The given email is not a email format."},
        {with([](auto& f) { f.password = f.rePassword = "Ab1"; }), true,
         "your password must be at least <b>5</b> characters"},
        {with([](auto& f) { f.rePassword = "Secret2"; }), true, "Passwords doesn't match."},
        // A two-letter name is refused after the password checks.
        {with([](auto& f) { f.user = "ab"; f.password = f.rePassword = "Ab1"; }), true,
         "your password must be at least <b>5</b> characters"},
        {with([](auto& f) { f.user = "ab"; }), true, "Login name need have at least 3 or more characters length."},
        {with([](auto& f) { f.user = "a-b.c"; }), true, "Login Name contain not allowed characters."},
        {with([](auto& f) { f.password = f.rePassword = "secret1"; }), true, "Password doesn't match all the conditions"},
        {with([](auto& f) { f.user = "21cbA"; f.password = f.rePassword = "Abc12"; }), true,
         "Password cannot be the reverse of the username."},
        {with([](auto& f) { f.user = "Secret1"; }), true, "Password cannot be the same as the username."},
        {with([](auto& f) { f.email = "1terceS@example.com"; f.password = f.rePassword = "moc.elpmaxe@Secret1"; }),
         true, "Password cannot be the reverse of the email."},
        {with([](auto& f) { f.user = "kestrel"; f.email = "kestrel"; }), false, "Username cannot be the same as email."},
        {with([](auto& f) { f.email = f.password = f.rePassword = "Secret1@ex.io"; }), true,
         "Password cannot be the same as the email."},
        // Without verification no e-mail check runs.
        {with([](auto& f) { f.email = ""; }), false, ""},
        {good, true, ""},
    };
    // The 5 is the minimum length that the password message quotes. The failure text prints the
    // form's fields, as many rows share a message or differ by one value.
    for (const Case& c : cases)
        EXPECT_EQ(kx_SignUp::Refusal(c.form, c.verification, 5, true), c.message)
            << c.form.user << " / " << c.form.password << " / " << c.form.email;
}

TEST(SignUpChecks, TheEmailPatternAndTheNameFilter) {
    // The refused ones each break one thing: no dot in the domain, two dots in a row, a leading
    // dot, and a domain that starts with a digit. The last shows that dots, a plus sign and a
    // subdomain are allowed.
    const std::pair<const char*, bool> emails[] = {
        {"a@b", false}, {"a..b@c.de", false}, {".a@b.cd", false}, {"a@1b.cd", false}, {"kestrel.k+x@mail.example.com", true}};
    for (const auto& [email, valid] : emails) EXPECT_EQ(kx_SignUp::IsValidEmailAddress(email), valid) << email;
    // The filter removes what Refusal would reject: "a-b.c" is refused as a login name in the
    // table above, while its filtered form "abc" holds letters alone.
    EXPECT_EQ(kx_SignUp::FilterName("a-b.c"), "abc");
    // Spaces, underscores and digits stay; the exclamation mark goes.
    EXPECT_EQ(kx_SignUp::FilterName("Kes trel_9!"), "Kes trel_9");
}

TEST(SignUpChecks, TheNicknamePromptChecksInOrder) {
    // Each nickname gets past the checks before its own: "a-b" has three characters, so its length
    // is fine and the hyphen is what counts, and the fourth is long enough and made of letters,
    // which leaves the word check.
    const std::pair<const char*, const char*> cases[] = {
        {"", "Nickname is empty."},
        {"ab", "Nick name need to have at least 3 or more characters length."},
        {"a-b", "Nick Name contain not allowed characters."},
        {"xXWankXx", "Nick Name contain not allowed words"},
        {"Kestrel", ""},
    };
    engine::Engine client{engine::EngineOptions{1, "", false}};
    engine::Assets::SetDataDirectory(std::string(VANTOR_SOURCE_DIR) + "/data");
    // Settings that an earlier test loaded could still be held. Dropping them makes the checks
    // read from the data directory set on the line above.
    kx_SignwellDataBase::UnloadAsset();
    for (const auto& [nick, message] : cases) EXPECT_EQ(kx_NickNamePanel::Refusal(nick), message) << nick;
    // Dropped once more, so that the next test does not go on with the values loaded here.
    kx_SignwellDataBase::UnloadAsset();
}

class RegistrationTest : public vantor_test::SignInScene {
protected:
    // The replies and settings must be in place before a test calls LoadLogin, because the scene
    // asks the backend as it starts. The base class is set up first, since Point writes through
    // it.
    void SetUp() override {
        SignInScene::SetUp();
        fixture.Reply("GET", "/", vantor_test::Canned(200, "ok"));
        fixture.Reply("GET", "/kx_Init.php", vantor_test::Canned(200, "10.0.0.9|1.0.0|off|false"));
        fixture.Reply("POST", "/zt_SpinWheel.php", vantor_test::Canned(200, "error"));
        // The sign-in is refused by default. The automatic sign-in after a registration is thus
        // still sent and recorded, but the test stays in this scene.
        fixture.Reply("POST", "/kx_Login.php", vantor_test::Canned(401, "wrong"));
        Point({});
    }
    // Builds the whole set of settings anew on each call: the four defaults first, then the
    // overrides on top. A test can therefore call it again and name just what differs, as long as
    // it does so before LoadLogin.
    void Point(const engine::Json& overrides) {
        engine::Json all = {{"PhpHostPath", fixture.baseUrl() + "/"}, {"DetectBan", false}, {"CheckGameVersion", false},
                            {"checkInternetConnection", false}};
        for (auto it = overrides.begin(); it != overrides.end(); ++it) all[it.key()] = it.value();
        Settings(all);
    }
    // Waits until window 1 is current, then returns its form. A wait that runs out is not reported
    // here and the result may be null, so callers assert on the pointer before they use it.
    kx_SignUp* OpenSignUp() {
        UI()->OpenWindow(1);
        RunUntil([this] { return UI()->CurrentWindow == 1; });
        return UI()->windows[1].Window->GetComponent<kx_SignUp>();
    }
    // The form's field names in the order of its body.
    static std::vector<std::string> Names(const engine::testing::RecordedRequest& request) {
        // Read from the raw body, because looking fields up by name through Param would hide their
        // order.
        std::vector<std::string> names;
        for (const auto& [name, value] : engine::ParseFormUrlEncoded(request.body)) names.push_back(name);
        return names;
    }
    bool RegisterAnswered() {
        // Both halves are needed: before the request goes out isRequesting is still false, and
        // once it has arrived the reply may still be on its way. The count runs from the start of
        // the test, so this fits the first registration of a test; a loop has to compare with an
        // earlier count.
        return RunUntil([this] { return fixture.RequestCount("/kx_Register.php") > 0 && !Login()->isRequesting; });
    }

    // The test framework builds a new fixture object for each test, so the request counts start at
    // zero every time.
    engine::testing::FixtureHttpServer fixture;
};

TEST_F(RegistrationTest, TheFormFiltersTheNameAndColoursTheRules) {
    LoadLogin();
    ASSERT_TRUE(Ready());
    kx_SignUp* form = OpenSignUp();
    ASSERT_NE(form, nullptr);
    form->UserNameInput->SetText("a-b.c");
    // A frame is let pass before the text is read back, which gives the form the chance to filter
    // it.
    Frames(1);
    EXPECT_EQ(form->UserNameInput->text(), "abc");
    EXPECT_EQ(form->minCharacter->text(), "Minimum 5 characters");
    // With no password typed yet, none of the three character rules is met, so all their labels
    // start in the invalid colour.
    for (engine::ui::Text* label : {form->lowercase.get(), form->uppercase.get(), form->number.get()})
        EXPECT_EQ(label->color(), form->invalid);
    // "ab1" meets two rules and misses two: it has a lower-case letter and a digit, but no capital
    // and just 3 characters of the 5. No frame runs before the colours are read, so they have to
    // follow the text change itself.
    form->PasswordInput->SetText("ab1");
    EXPECT_EQ(form->lowercase->color(), form->valid);
    EXPECT_EQ(form->uppercase->color(), form->invalid);
    EXPECT_EQ(form->number->color(), form->valid);
    EXPECT_EQ(form->minCharacter->color(), form->invalid);
    // Exactly 5 characters, which shows that the minimum is included.
    form->PasswordInput->SetText("aB1cd");
    EXPECT_EQ(form->minCharacter->color(), form->valid);

    // A refused form sends nothing.
    form->SignUp();
    // The frames give a wrongly started request time to arrive; without them the count of zero
    // would prove little. The e-mail is empty as well, but the repeated password is checked before
    // it.
    Frames(5);
    EXPECT_EQ(Status(), "Re-password is empty");
    EXPECT_EQ(fixture.RequestCount("/kx_Register.php"), 0u);
}

TEST_F(RegistrationTest, TheAddOnRegistrationSendsItsFieldsInOrderWithoutVerification) {
    // Replaces the settings from SetUp before the scene loads, so the sign-up window is built
    // without its e-mail field.
    Point({{"RequiredEmailVerification", false}});
    fixture.Reply("POST", "/kx_Register.php", vantor_test::Canned(200, "success"));
    LoadLogin();
    ASSERT_TRUE(Ready());
    kx_SignUp* form = OpenSignUp();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->EmailInput->gameObject()->activeInHierarchy()) << "no e-mail without verification";
    form->UserNameInput->SetText("alice");
    form->PasswordInput->SetText("Secret1");
    form->RePasswordInput->SetText("Secret1");
    // Started before SignUp, as the analytics line is written during the registration.
    engine::LogCapture log;
    form->SignUp();
    ASSERT_TRUE(RegisterAnswered());
    const auto request = *fixture.LastRequest("/kx_Register.php");
    // Compared as a whole list, so an added, missing or moved field fails. "sid" comes before the
    // registration's own fields.
    const std::vector<std::string> order = {"sid",       "name",       "nick",  "password", "coins",   "email",
                                            "multiemail", "emailVerification", "uIP", "hash", "referral", "auth"};
    EXPECT_EQ(Names(request), order);
    // The form was given no separate nickname, so the login name is sent for both.
    EXPECT_EQ(request.Param("nick"), "alice");
    EXPECT_EQ(request.Param("email"), "none");
    EXPECT_EQ(request.Param("emailVerification"), "1");
    EXPECT_EQ(request.Param("uIP"), "10.0.0.9");
    EXPECT_EQ(request.Param("auth"), "signwell");
    // The hash runs over name, password and a fixed ending joined without separators, in that
    // order. A server that joins them differently would refuse each registration with 403.
    EXPECT_EQ(request.Param("hash"), engine::Md5Hex("aliceSecret1804317"));
    // The automatic sign-in follows at once (no referral), after the account's analytics event.
    ASSERT_TRUE(RunUntil([this] { return fixture.RequestCount("/kx_Login.php") > 0; }));
    // Checked after the sign-in request has arrived, because the event comes before it; by then
    // the line must be in the log.
    EXPECT_TRUE(log.Contains("account_created EVENT IS TRIGGER"));
    EXPECT_EQ(fixture.LastRequest("/kx_Login.php")->Param("name"), "alice");
    EXPECT_EQ(Login()->registeredUser, "alice");
}

TEST_F(RegistrationTest, WithoutTheInstantSignInTheDoneWindowSaysWhatComesNext) {
    // Changes one key of the game data in the test's own directory and keeps the rest as shipped.
    std::ifstream shipped(dir / "data" / "GameData.json");
    engine::Json game = engine::Json::parse(shipped);
    // The reader is closed before the same path is opened for writing, which empties the file.
    shipped.close();
    game["loginInstantly"] = false;
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before anything loads it.
    std::ofstream(dir / "data" / "GameData.json") << game.dump();
    // Game data that is already loaded would hide the changed file, so it is dropped before the
    // scene starts.
    kx_GameData::UnloadAsset();
    fixture.Reply("POST", "/kx_Register.php", vantor_test::Canned(200, "success"));
    LoadLogin();
    ASSERT_TRUE(Ready());
    Login()->SinUp("alice", "alice", "Secret1", "alice@example.com", "");
    ASSERT_TRUE(RunUntil([this] { return UI()->CurrentWindow == 4; }));
    auto* done = UI()->windows[4].Window->GetComponent<kx_SucceedRegisterWindow>();
    // The settings still require verification here, so of the window's texts the one about the
    // e-mail is expected.
    EXPECT_EQ(done->indicationText->text(), done->emailVerificationMessage);
    // Leaves time for an automatic sign-in to show itself before the count is taken.
    Frames(130);
    EXPECT_EQ(fixture.RequestCount("/kx_Login.php"), 0u) << "the player signs in by hand";
    // Without this a later test could go on with loginInstantly switched off.
    kx_GameData::UnloadAsset();
}

TEST_F(RegistrationTest, TheProviderRegistrationSendsItsOrderWithTheProofLast) {
    fixture.Reply("POST", "/kx_Register.php", vantor_test::Canned(200, "success"));
    LoadLogin();
    ASSERT_TRUE(Ready());
    CustomAuthCredentials credentials;
    // The provider's id serves both as the account's login name and as the unique id, from which
    // the password is derived.
    credentials.UserName = credentials.UniqueID = "80351110224678912";
    credentials.NickName = "Kestrel";
    credentials.Email = "k@example.com";
    credentials.authenticationType = AuthenticationType::Discord;
    credentials.Proof = "access-token";
    // Goes past the sign-up form and its checks; the second argument is the referral, empty here.
    Login()->CreateAccountWithCredentials(credentials, "");
    ASSERT_TRUE(RunUntil([this] { return fixture.RequestCount("/kx_Login.php") > 0; }));
    const auto request = *fixture.LastRequest("/kx_Register.php");
    // Not the order of the form's registration: "email" stands after "emailVerification" instead
    // of after "coins", and "proof" is added at the end. The two lists are kept apart so that a
    // change to one path does not slip into the other.
    const std::vector<std::string> order = {"sid",   "name", "nick", "password", "coins",    "multiemail", "emailVerification",
                                            "email", "uIP",  "hash", "referral", "auth",     "proof"};
    EXPECT_EQ(Names(request), order);
    EXPECT_EQ(request.Param("emailVerification"), "1");
    EXPECT_EQ(request.Param("auth"), "discord");
    // No password was typed. It is derived from the credentials, so the same identity can produce
    // it again at the next sign-in.
    EXPECT_EQ(request.Param("password"), credentials.GetUniquePassword());
    EXPECT_EQ(request.Param("proof"), "access-token");
    // The sign-in after it carries the proof as its last field too.
    const auto signIn = *fixture.LastRequest("/kx_Login.php");
    EXPECT_EQ(Names(signIn).back(), "proof");
    // The provider's name travels as "appAuth" when signing in but as "auth" when registering, and
    // a server script has to read the right one.
    EXPECT_EQ(signIn.Param("appAuth"), "discord");
}

TEST_F(RegistrationTest, ARefusedRegistrationShowsTheOwnerOfTheEmailOrTheErrorCode) {
    LoadLogin();
    ASSERT_TRUE(Ready());
    struct Case {
        bool provider;
        std::string reply;
        std::string status;  // on the status line
        std::string dialog;  // in the dialog
    };
    // The reply's shape decides where the refusal appears. An object with "auth" opens the dialog
    // and names the owner; "steam" has no text of its own, so it becomes "other account" without
    // the advice to sign in there. A number is an error code, and "008" counts as 8 despite its
    // zeros. "[1,2]" is valid JSON but neither of these, so it is shown as an unknown error with
    // its text. The last two rows take the provider's path to show that both handle replies alike.
    const Case cases[] = {
        {false, R"({"auth":"discord"})", "",
         "This email is already linked with your Discord account.\n\nPlease try a different email or sign in with Discord."},
        {false, R"({"auth":"steam"})", "", "This email is already linked with your other account.\n\nPlease try a different email"},
        {false, "5", "The email is already taken, please try new.", ""},
        {false, "[1,2]", "Unknown error: [1,2]", ""},
        {true, "008", "This Nickname is already taken.", ""},
        {true, R"({"auth":"googleplay"})", "",
         "This email is already linked with your Google Play Game account.\n\nPlease try a different email or sign in with Google Play Game."},
    };
    auto* dialog = Login()->dialogWindow.get();
    ASSERT_NE(dialog, nullptr);
    for (const Case& c : cases) {
        fixture.Reply("POST", "/kx_Register.php", vantor_test::Canned(200, c.reply));
        // Closed before each row, so that a dialog left open by the row before cannot satisfy this
        // one.
        dialog->gameObject()->SetActive(false);
        // The rows share one server and its count keeps growing, so each waits for a request
        // beyond those already made.
        const std::size_t before = fixture.RequestCount("/kx_Register.php");
        if (c.provider) {
            CustomAuthCredentials credentials;
            credentials.UserName = credentials.UniqueID = "105551234567890123456";
            credentials.NickName = "Kestrel";
            credentials.authenticationType = AuthenticationType::Google;
            Login()->CreateAccountWithCredentials(credentials, "");
        } else {
            Login()->SinUp("kestrel", "kestrel", "Secret1", "k@example.com", "");
        }
        // The request must have arrived, its reply must be handled and the loading window gone;
        // any one of these alone can be true too early.
        ASSERT_TRUE(RunUntil([&] { return fixture.RequestCount("/kx_Register.php") > before && !LoadingShown() && !Login()->isRequesting; }));
        Frames(2);
        // A row that expects the dialog leaves the status line unchecked, as it may still show the
        // text of an earlier row.
        if (!c.status.empty()) {
            EXPECT_EQ(Status(), c.status) << c.reply;
        }
        // Works in both directions: a row with a status text also proves that the dialog stayed
        // closed.
        EXPECT_EQ(dialog->gameObject()->activeSelf(), !c.dialog.empty()) << c.reply;
        if (!c.dialog.empty()) {
            EXPECT_EQ(dialog->Description(), c.dialog);
        }
        EXPECT_EQ(fixture.RequestCount("/kx_Login.php"), 0u) << "no sign-in after a refusal";
    }
}

TEST_F(RegistrationTest, TheNicknamePromptRegistersTheIdentityWithTheReferral) {
    fixture.Reply("POST", "/kx_Register.php", vantor_test::Canned(200, "success"));
    LoadLogin();
    ASSERT_TRUE(Ready());
    CustomAuthCredentials credentials;
    credentials.UserName = credentials.UniqueID = "105551234567890123456";
    credentials.authenticationType = AuthenticationType::Google;
    credentials.Proof = "tok";
    Login()->Authenticate(credentials, 0);  // 401: no account yet
    // The default 401 means that the identity has no account, and window 8 asks for a nickname.
    // The credentials are kept meanwhile, since the prompt supplies just the nickname and the
    // referral.
    ASSERT_TRUE(RunUntil([this] { return UI()->CurrentWindow == 8; }));
    auto* prompt = UI()->windows[8].Window->GetComponent<kx_NickNamePanel>();
    ASSERT_NE(prompt, nullptr);
    // A nickname that is too short is refused by the prompt itself. The window stays usable, and
    // the same object is filled in again below.
    prompt->nicknameText->SetText("ab");
    prompt->Set();
    EXPECT_EQ(Status(), "Nick name need to have at least 3 or more characters length.");
    EXPECT_EQ(fixture.RequestCount("/kx_Register.php"), 0u);
    prompt->nicknameText->SetText("Kestrel");
    prompt->referralText->SetText("REF12345");
    // The sign-in after the registration must not get 401 again, because that means "no account"
    // and would lead back to the nickname prompt. 403 ends it as a plain refusal.
    fixture.Reply("POST", "/kx_Login.php", vantor_test::Canned(403, "proof of identity refused"));
    prompt->Set();
    prompt->Set();
    // The first sign-in request was the one that opened the prompt, so the one after the
    // registration is the second.
    ASSERT_TRUE(RunUntil([this] { return fixture.RequestCount("/kx_Login.php") > 1 && !Login()->isRequesting; }));
    EXPECT_EQ(fixture.RequestCount("/kx_Register.php"), 1u) << "a second press sends nothing";
    const auto request = *fixture.LastRequest("/kx_Register.php");
    EXPECT_EQ(request.Param("nick"), "Kestrel");
    EXPECT_EQ(request.Param("referral"), "REF12345");
    // The chosen nickname is also written into the credentials that the scene keeps.
    EXPECT_EQ(Login()->customAuthCredentials.NickName, "Kestrel");
}

}  // namespace
