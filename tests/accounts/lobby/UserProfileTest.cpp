// The lobby's profile window in the real "MainMenu" scene of one game client: what it shows for
// each kind of account, its refill on a changed record, the nickname and password changes against
// the account backend stand-in over loopback HTTP (the client's checks, the backend's refusals on
// the status line, the new password confirming the next change), the status line's clearing, the
// e-mail copy, the ranking window, the window switch and sign-out.

#include <gtest/gtest.h>

#include <filesystem>

#include "../backend/AccountClientSupport.h"
#include "accounts/backend/kx_DataBase.h"
#include "accounts/lobby/kx_UserProfile.h"
#include "content/Scenes.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/ui/kx_RankingWindowBase.h"
#include "platform/app/Clipboard.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "server/accounts/AccountServer.h"
#include "server/accounts/PasswordHash.h"

using namespace Vantor;

namespace {

// A ranking window as the scene holds one: it counts its openings.
class CountingRanking : public kx_RankingWindowBase {
public:
    void Open() override { ++opened; }
    int opened = 0;
};

// Fixture for a profile window running in the real lobby scene. A test first writes its settings,
// through Serve() or Settings(), then puts an account into the client's database object with
// SignIn() or SignInLocally(), and then calls OpenLobby(). The account has to be there before the
// scene loads, because the tests read the window's labels and buttons right after the loading
// frames. Tests without a backend leave `server` and `store` null, so StoredNick() and
// StoredHash() need Serve().
class UserProfileTest : public vantor_test::AccountClient {
protected:
    void SetUp() override {
        // The base set-up has to run first, because the copies below go into its `dir / "data"`
        // folder.
        AccountClient::SetUp();
        const std::filesystem::path data = std::filesystem::path(VANTOR_SOURCE_DIR) / "data";
        // Regular files directly in the source data folder are copied over whatever the base
        // set-up placed there. SignwellDataBase.json is left out, so the account settings of this
        // client are not replaced by the project's own.
        for (const auto& entry : std::filesystem::directory_iterator(data))
            if (entry.is_regular_file() && entry.path().filename() != "SignwellDataBase.json")
                std::filesystem::copy_file(entry.path(), dir / "data" / entry.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing);
        // OpenLobby() loads "MainMenu" by name, so the scenes are registered before a test body
        // runs.
        content::RegisterScenes();
    }
    void TearDown() override {
        // Null in tests that sign in locally. A running server is stopped before the base class
        // takes the client and its folder down.
        if (server) server->Stop();
        AccountClient::TearDown();
    }

    // The stand-in with "ann" (nick "Ann") and "ben" (nick "Ben"), the settings pointed at it.
    void Serve(const engine::Json& overrides = {}, vantor::accounts::AccountServerSettings settings = {}) {
        // The ASSERTs below return from this helper alone, not from the test that called it.
        // Callers therefore wrap the call in ASSERT_NO_FATAL_FAILURE.
        std::string error;
        store = vantor::accounts::AccountStore::Open(vantor::accounts::OpenSqlite("", &error), &error);
        ASSERT_TRUE(store) << error;
        // Overrides whatever the caller passed. It is the same count the seeded hashes use below,
        // and a low one keeps the hashing of repeated sign-ins and password changes short.
        settings.passwordIterations = 1000;
        server = std::make_unique<vantor::accounts::AccountServer>(*store, settings);
        // Port 0 lets the system pick a free port, so the address is known only after the start.
        // That is why baseUrl() is read further down.
        ASSERT_TRUE(server->Start("127.0.0.1", 0));
        for (const char* name : {"ann", "ben"}) {
            vantor::accounts::AccountRow row;
            row.name = name;
            // In ASCII a lower-case letter lies 32 above its capital: 'a' is 97, 97 - 32 = 65 is
            // 'A', and with the rest of the name "nn" this gives "Ann". The names in the list must
            // therefore begin with a lower-case letter.
            row.nick = std::string(1, static_cast<char>(name[0] - 32)) + (name + 1);
            row.email = std::string(name) + "@example.com";
            row.verify = "done";
            row.passwordHash = vantor::accounts::HashPassword(std::string(name) + "-pass", 1000);
            store->Insert(row);
        }
        engine::Json all = {{"PhpHostPath", server->baseUrl()}, {"BanComprobationInMid", false}};
        // Overrides are applied last, so a key given by the test replaces the default of the same
        // name and other keys are added.
        for (auto it = overrides.begin(); it != overrides.end(); ++it) all[it.key()] = it.value();
        Settings(all);
    }

    kx_DataBase* Db() {
        // Made on first use and then kept. DontDestroyOnLoad carries the object, and with it the
        // signed-in record, through the scene load in OpenLobby(), which comes after the sign-in.
        if (!db_) {
            db_ = MakeDataBase();
            engine::DontDestroyOnLoad(db_->gameObject());
        }
        return db_.get();
    }
    // Signs the account client in as `name` through the stand-in: its record, session and verifier.
    void SignIn(const std::string& name, const std::string& password) {
        std::optional<SignwellResult> reply =
            Post(kx_SignwellDataBase::Instance()->GetUrl(kx_SignwellDataBase::URLType::Login),
                 vantor_test::SignInForm(name, password));
        // Reading `reply` is guarded in the message too, since a request without an answer leaves
        // the optional empty.
        ASSERT_TRUE(reply && reply->resultState == SignwellResult::Status::Success) << (reply ? reply->RawText() : "");
        std::map<std::string, std::string> pairs = vantor_test::ReplyPairs(reply->Text());
        auto user = std::make_shared<LoginUserInfo>();
        ASSERT_TRUE(user->ParseFullData(pairs));
        Db()->SetLocalUser(user);
        // The record, the session and the verifier are set separately. The session comes from the
        // reply, while the verifier is computed here from the typed password, and it is what the
        // window's own password check is tested against later.
        Db()->SessionToken = pairs["session"];
        Db()->CacheAccessToken = kx_DataBase::AccessTokenOf(password);
    }
    // A signed-in record of this kind, without a backend.
    void SignInLocally(AuthenticationType type, const std::string& auth, const std::string& email,
                       const std::string& verify) {
        auto user = std::make_shared<LoginUserInfo>();
        user->ID = 7;
        user->LoginName = "ann";
        user->NickName = "Ann";
        user->Email = email;
        user->Verify = verify;
        user->Auth = auth;
        user->authenticationType = type;
        user->Score = 300;
        user->Kills = 12;
        user->Deaths = 4;
        // Minutes: 125 is 2 * 60 + 5, which the window is expected to show as "02h:05m".
        user->PlayTime = 125;
        Db()->SetLocalUser(user);
        // There is no session token here, so this sign-in suits tests of the window itself and not
        // changes sent to a backend.
        Db()->CacheAccessToken = kx_DataBase::AccessTokenOf("ann-pass");
    }
    // Loads "MainMenu" and runs until its profile has started.
    void OpenLobby() {
        ASSERT_TRUE(engine::SceneManager::LoadScene("MainMenu"));
        for (int i = 0; i < 3; ++i) client.Tick(1.0f / 60.0f);
        ASSERT_NE(kx_UserProfile::Instance(), nullptr);
    }
    // Asks for the instance on every call instead of keeping a pointer, because a test may load
    // the scene more than once. Valid only after OpenLobby() has succeeded, as the result is
    // dereferenced unchecked.
    static kx_UserProfile& P() { return *kx_UserProfile::Instance(); }
    // A null reference counts as not shown. The object's own flag is read, not its parents', so an
    // active child of a hidden window still counts as shown.
    static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }
    // "?" stands for an unset label, so a test that expects an empty status line fails when the
    // label itself is absent.
    static std::string TextOf(const engine::Ref<engine::ui::Text>& label) { return label ? label->text() : "?"; }
    static void Type(const engine::Ref<engine::ui::InputField>& input, const std::string& text) {
        ASSERT_TRUE(input);
        input->SetText(text);
    }
    // Types and saves a nickname change, and runs until its reply has been handled.
    void Rename(const std::string& password, const std::string& nick) {
        Type(P().CurrentPassNick, password);
        Type(P().NewNickInput, nick);
        P().ChangeName();
        // The reply arrives over HTTP while frames run, so the result can be checked only once the
        // window has stopped requesting. The outcome of the wait is not returned; tests judge by
        // the status line and the stored row.
        FramesUntil([] { return !P().isRequesting(); }, 600);
    }
    void ChangePassword(const std::string& current, const std::string& next, const std::string& repeat) {
        Type(P().CurrentPassInput, current);
        Type(P().NewPassInput, next);
        Type(P().RePassInput, repeat);
        P().ChangePass();
        FramesUntil([] { return !P().isRequesting(); }, 600);
    }
    // Reads the store directly rather than the client's record, so it shows what the backend
    // really kept. The name must be one that Serve() inserted, because the row is dereferenced
    // unchecked.
    std::string StoredNick(const std::string& name) { return store->FindByName(name)->nick; }
    std::string StoredHash(const std::string& name) { return store->FindByName(name)->passwordHash; }

    // Declared before `server`, which is built on a reference to it. Members are destroyed in
    // reverse order, so the server goes first and never outlives its store.
    std::unique_ptr<vantor::accounts::AccountStore> store;
    std::unique_ptr<vantor::accounts::AccountServer> server;
    engine::Ref<kx_DataBase> db_;
};

TEST_F(UserProfileTest, TheWindowShowsTheAccountAsItsKindAllows) {
    struct Case {
        const char* what;
        AuthenticationType type;
        const char* auth;
        const char* email;
        const char* verify;
        bool emailShown;
        const char* emailText;
        bool passwordButton;
    } cases[] = {
        {"own account, not verified", AuthenticationType::Signwell, "signwell", "ann@example.com", "", true,
         kx_UserProfile::kNotVerified, true},
        {"own account, verified", AuthenticationType::Signwell, "signwell", "ann@example.com", "done", true,
         kx_UserProfile::kVerified, true},
        {"provider account, whatever its verification", AuthenticationType::Google, "google", "ann@example.com", "",
         true, kx_UserProfile::kVerified, false},
        {"no e-mail", AuthenticationType::Signwell, "signwell", "", "", false, nullptr, true},
        {"e-mail \"none\"", AuthenticationType::Discord, "discord", "none", "", false, nullptr, false},
    };
    Settings({{"BanComprobationInMid", false}});
    // Each round replaces the local user and loads the scene again, so the window is filled afresh
    // and nothing shown for the previous account carries over.
    for (const Case& c : cases) {
        SignInLocally(c.type, c.auth, c.email, c.verify);
        OpenLobby();
        EXPECT_TRUE(Shown(P().accountUI)) << c.what;
        EXPECT_EQ(TextOf(P().NameText), "Ann") << c.what;
        EXPECT_EQ(Shown(P().Email), c.emailShown) << c.what;
        // A null text marks the cases where the e-mail row is hidden, and the label's content does
        // not matter there.
        if (c.emailText) {
            EXPECT_EQ(TextOf(P().EmailText), c.emailText) << c.what;
        }
        // Of these accounts, the ones of type Signwell get the password button; the Google and
        // Discord ones do not. The nickname button does not depend on the type.
        EXPECT_EQ(P().ChangePassButton->gameObject()->activeSelf(), c.passwordButton) << c.what;
        EXPECT_TRUE(P().ChangeNameButton->gameObject()->activeSelf()) << c.what;
    }
    // The details, the clan line hidden without a clan, and the refill on a confirmed change.
    P().OnProfile();
    // Still the last case's account. The numbers below are those SignInLocally() gives to every
    // kind of account.
    EXPECT_TRUE(Shown(P().ProfileWindow));
    EXPECT_EQ(TextOf(P().ScoreText), "300");
    EXPECT_EQ(TextOf(P().KillsText), "12");
    EXPECT_EQ(TextOf(P().DeathsText), "4");
    EXPECT_EQ(TextOf(P().PlayTimeText), "02h:05m");
    // The label's parent is what gets hidden, so the whole line disappears and not just its text.
    EXPECT_FALSE(P().ClanText->transform()->parent()->gameObject()->activeSelf());
    Db()->LocalUser->Kills = 13;
    // The record was edited in place, and this call is what announces it. No frame runs before the
    // next check, so the refill has to happen within the call.
    Db()->FireUpdateData();
    EXPECT_EQ(TextOf(P().KillsText), "13");
}

TEST_F(UserProfileTest, WithoutNicknameChangesThereIsNoNicknameButton) {
    Settings({{"BanComprobationInMid", false}, {"PlayerCanChangeNick", false}});
    SignInLocally(AuthenticationType::Signwell, "signwell", "ann@example.com", "done");
    OpenLobby();
    EXPECT_FALSE(P().ChangeNameButton->gameObject()->activeSelf());
    EXPECT_TRUE(P().ChangePassButton->gameObject()->activeSelf());
}

TEST_F(UserProfileTest, ANicknameChangeIsCheckedHereAndDecidedByTheBackend) {
    ASSERT_NO_FATAL_FAILURE(Serve());
    ASSERT_NO_FATAL_FAILURE(SignIn("ann", "ann-pass"));
    OpenLobby();
    // Waits until the lobby has taken over the old nickname. Otherwise the check for "abc" at the
    // end could not show that a rename replaces a name already in use.
    ASSERT_TRUE(FramesUntil([] { return kx_RoomNetwork::NickName() == "Ann"; }, 600));
    struct Case {
        const char* password;
        const char* nick;
        const char* status;  // the status line; "" for a change the backend took
        const char* stored;
    } cases[] = {
        {"wrong-pass", "Annie", kx_UserProfile::kPasswordMismatch, "Ann"},  // the password is checked first
        {"ann-pass", "", kx_UserProfile::kEmptyNick, "Ann"},
        {"ann-pass", "ab", kx_UserProfile::kShortNick, "Ann"},
        {"ann-pass", "a-b-c", kx_UserProfile::kNickCharacters, "Ann"},
        {"ann-pass", "SlutXX", kx_UserProfile::kNickWords, "Ann"},
        {"ann-pass", "BEN", "This nickname is already taken.", "Ann"},  // taken, whatever the letter case
        {"ann-pass", "abc", "", "abc"},
    };
    // The rounds share one account, so the accepted change comes last and the refusals before it
    // all expect "Ann" in the store. "ab" is refused and "abc" accepted, which puts the minimum
    // length at three characters.
    for (const Case& c : cases) {
        // Without this the previous round's message would still stand, and the accepted change,
        // which expects an empty line, would fail.
        P().CleanLog();
        Rename(c.password, c.nick);
        EXPECT_EQ(TextOf(P().LogText), c.status) << c.nick;
        EXPECT_EQ(StoredNick("ann"), c.stored) << c.nick;
    }
    EXPECT_EQ(Db()->LocalUser->NickName, "abc");
    EXPECT_EQ(TextOf(P().NameText), "abc");
    EXPECT_EQ(TextOf(P().ProfileNameText), "abc");
    EXPECT_TRUE(Shown(P().SuccessWindow));
    EXPECT_EQ(kx_RoomNetwork::NickName(), "abc") << "the lobby sees the new nickname";
    EXPECT_EQ(StoredNick("ben"), "Ben");
}

TEST_F(UserProfileTest, APasswordChangeIsCheckedHereAndTheNewPasswordConfirmsTheNextChange) {
    ASSERT_NO_FATAL_FAILURE(Serve());
    ASSERT_NO_FATAL_FAILURE(SignIn("ann", "ann-pass"));
    OpenLobby();
    // Kept to tell later whether the backend's row was touched: equal after the refused attempts,
    // different after the accepted one.
    const std::string before = StoredHash("ann");
    // The same account signed in on another device.
    std::optional<SignwellResult> other = Post(kx_SignwellDataBase::Instance()->GetUrl(kx_SignwellDataBase::URLType::Login),
                                               vantor_test::SignInForm("ann", "ann-pass"));
    ASSERT_TRUE(other && other->resultState == SignwellResult::Status::Success);
    // A second sign-in yields a second session for the same account. It is not given to the
    // client, whose own token stays in use.
    const std::string otherSession = vantor_test::ReplyPairs(other->Text())["session"];
    struct Case {
        const char* current;
        const char* next;
        const char* repeat;
        const char* status;
    } cases[] = {
        {"wrong-pass", "short", "other", kx_UserProfile::kPasswordMismatch},  // reported first
        {"ann-pass", "fresh-pass", "fresh-pasS", kx_UserProfile::kNewPasswordMismatch},
        {"ann-pass", "four", "four", "Password should have 5 or more character"},
    };
    // The first case breaks two rules, a wrong current password and a repeat that differs, and
    // must report the password. "fresh-pasS" differs by one letter's case, and "four" is one
    // character below the minimum of five.
    for (const Case& c : cases) {
        P().CleanLog();
        ChangePassword(c.current, c.next, c.repeat);
        EXPECT_EQ(TextOf(P().LogText), c.status) << c.next;
        EXPECT_FALSE(Shown(P().SuccessWindow)) << c.next;
    }
    EXPECT_EQ(StoredHash("ann"), before) << "nothing was sent";

    // Planted before the change, so that finding it empty afterwards proves that the change
    // cleared it.
    kx_SignwellDataBase::SetRememberCredentials("0:ann:remember-token");
    ChangePassword("ann-pass", "five5", "five5");  // exactly the minimum
    EXPECT_TRUE(Shown(P().SuccessWindow));
    EXPECT_EQ(kx_SignwellDataBase::RememberCredentials(), "") << "the backend revoked the remembered session";
    EXPECT_NE(StoredHash("ann"), before);
    EXPECT_TRUE(vantor::accounts::VerifyPassword(StoredHash("ann"), "five5"));
    EXPECT_EQ(Db()->CacheAccessToken, kx_DataBase::AccessTokenOf("five5"));
    // The other device's session is gone with the old password; this one's goes on.
    auto saveFriends = [this](const std::string& session) {
        SignwellForm form = kx_DataBaseUtils::CreateWWWForm(FormHashParm::Name, true);
        kx_DataBaseUtils::AddSecureField(form, "typ", 8);
        kx_DataBaseUtils::AddSecureField(form, "id", Db()->LocalUser->ID);
        kx_DataBaseUtils::AddSecureField(form, "key", "friends");
        form.AddField("data", "Ben");
        const std::string own = Db()->SessionToken;
        // The token is swapped for this one request and put back before the result is read, so the
        // rest of the test goes on with the client's own session.
        Db()->SessionToken = session;
        std::optional<SignwellResult> result = Post(Db()->DataBaseURL(), std::move(form));
        Db()->SessionToken = own;
        return result && result->resultState == SignwellResult::Status::Success;
    };
    // The refused save comes first, while the friends field is still empty, so the store can show
    // that nothing was written. The same form then succeeds with the client's own token, so the
    // session is what made the difference.
    EXPECT_FALSE(saveFriends(otherSession));
    EXPECT_EQ(store->FindByName("ann")->friends, "");
    EXPECT_TRUE(saveFriends(Db()->SessionToken));

    P().CleanLog();
    Rename("ann-pass", "Annie");
    EXPECT_EQ(TextOf(P().LogText), kx_UserProfile::kPasswordMismatch) << "the old password no longer confirms";
    EXPECT_EQ(StoredNick("ann"), "Ann");
    Rename("five5", "Annie");
    EXPECT_EQ(StoredNick("ann"), "Annie");
}

TEST_F(UserProfileTest, ABackendRefusalOfThePasswordIsShownAndTheVerifierKept) {
    ASSERT_NO_FATAL_FAILURE(Serve());
    ASSERT_NO_FATAL_FAILURE(SignIn("ann", "ann-pass"));
    OpenLobby();
    // The verifier says the typed password is right, the backend knows better.
    Db()->CacheAccessToken = kx_DataBase::AccessTokenOf("stale-pass");
    // The typed password matches the altered verifier, so the client's check passes and the
    // request reaches the backend. The message expected next is therefore the backend's own.
    ChangePassword("stale-pass", "fresh-pass", "fresh-pass");
    EXPECT_EQ(TextOf(P().LogText), "Password is incorrect!");
    EXPECT_FALSE(Shown(P().SuccessWindow));
    // The verifier may change only after the backend has accepted the new password. Had it moved
    // to "fresh-pass" here, the client would confirm later changes with a password the backend
    // does not hold.
    EXPECT_EQ(Db()->CacheAccessToken, kx_DataBase::AccessTokenOf("stale-pass"));
    EXPECT_TRUE(vantor::accounts::VerifyPassword(StoredHash("ann"), "ann-pass"));
}

TEST_F(UserProfileTest, WithEncryptionBothChangesTravelEncryptedAndTheirRepliesAreRead) {
    vantor::accounts::AccountServerSettings encrypted;
    encrypted.encrypt = true;
    // Both ends have to agree: the first argument turns encryption on in the client's settings,
    // the second in the server.
    ASSERT_NO_FATAL_FAILURE(Serve({{"PeerToPeerEncryption", true}}, encrypted));
    // The key exists once the server has been set up, and the client needs it before SignIn(),
    // whose request goes to the encrypting server as well.
    Db()->RSAPublicKey = server->PublicKeyXml();
    ASSERT_NO_FATAL_FAILURE(SignIn("ann", "ann-pass"));
    OpenLobby();
    Rename("ann-pass", "Annie");
    EXPECT_EQ(StoredNick("ann"), "Annie");
    EXPECT_EQ(Db()->LocalUser->NickName, "Annie");
    P().CleanLog();
    Rename("ann-pass", "ben");
    EXPECT_EQ(TextOf(P().LogText), "This nickname is already taken.") << "an encrypted refusal is read, not shown raw";
    // Renaming left the password alone, so "ann-pass" still confirms this change.
    ChangePassword("ann-pass", "fresh-pass", "fresh-pass");
    EXPECT_TRUE(vantor::accounts::VerifyPassword(StoredHash("ann"), "fresh-pass"));
    EXPECT_EQ(Db()->CacheAccessToken, kx_DataBase::AccessTokenOf("fresh-pass"));
}

TEST_F(UserProfileTest, TheStatusLineKeepsAMessageFiveSecondsAfterTheLastOne) {
    Settings({{"BanComprobationInMid", false}});
    SignInLocally(AuthenticationType::Signwell, "signwell", "ann@example.com", "done");
    OpenLobby();
    P().SetLog("first");
    for (int i = 0; i < 180; ++i) client.Tick(1.0f / 60.0f);  // 3 s
    P().SetLog("second");
    for (int i = 0; i < 150; ++i) client.Tick(1.0f / 60.0f);  // 5.5 s after the first
    // Just 2.5 s have passed since "second". A clearing still pending from "first", due after 5 s,
    // would have emptied the line by now, so a new message has to restart the wait.
    EXPECT_EQ(TextOf(P().LogText), "second");
    for (int i = 0; i < 150; ++i) client.Tick(1.0f / 60.0f);  // 5.5 s after the second
    EXPECT_EQ(TextOf(P().LogText), "");
}

TEST_F(UserProfileTest, TheEmailIsCopiedTheRankingOpensAndAnUnknownWindowIsReported) {
    Settings({{"BanComprobationInMid", false}});
    SignInLocally(AuthenticationType::Signwell, "signwell", "ann@example.com", "done");
    OpenLobby();
    // A known value, so that a copy that did nothing cannot pass.
    engine::Clipboard::SetText("before");
    P().DoCopy();
    EXPECT_EQ(engine::Clipboard::GetText(), "ann@example.com");

    P().OpenRanking();  // no ranking window in the scene: nothing happens
    auto* ranking = engine::GameObject::Create("Ranking")->AddComponent<CountingRanking>();
    // The ranking window was created after the lobby opened and after a call that found none, so
    // it has to be looked up at the time of the call.
    P().OpenRanking();
    EXPECT_EQ(ranking->opened, 1);

    {
        engine::LogCapture log;
        P().OpenWindow("x");
        // Counts warnings with exactly this text. The block around it ends the capture before the
        // valid window names are tried.
        EXPECT_EQ(log.Count("Window x doesn't exist.", static_cast<int>(engine::LogType::Warning)), 1);
    }

    P().OpenWindow("password");
    EXPECT_EQ(P().CurrentWindow, 1);
    EXPECT_TRUE(Shown(P().windows[1].Window));
    // The button of the open window is disabled while it is open and enabled again when another
    // takes over. "password" is entry 1 of `windows` and "name" is entry 0.
    EXPECT_FALSE(P().ChangePassButton->interactable());
    P().OpenWindow("name");
    EXPECT_FALSE(Shown(P().windows[1].Window));
    EXPECT_TRUE(P().ChangePassButton->interactable());
    P().OnBackSettingButton();
    EXPECT_FALSE(Shown(P().windows[0].Window));
    // -1 stands for no window open, as 0 is a valid index.
    EXPECT_EQ(P().CurrentWindow, -1);
}

TEST_F(UserProfileTest, SignOutEmptiesTheAccountAndGoesToTheFirstScene) {
    Settings({{"BanComprobationInMid", false}});
    SignInLocally(AuthenticationType::Signwell, "signwell", "ann@example.com", "done");
    OpenLobby();
    // The nickname must have been set first, or finding it empty after the sign-out would prove
    // nothing.
    ASSERT_TRUE(FramesUntil([] { return !kx_RoomNetwork::NickName().empty(); }, 600));
    P().SignOut();
    client.Tick(1.0f / 60.0f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 0);
    // Signing out leaves an empty record rather than a null one, so code that reads LocalUser
    // afterwards still finds an object.
    ASSERT_TRUE(Db()->LocalUser);
    EXPECT_EQ(Db()->LocalUser->LoginName, "");
    EXPECT_FALSE(Db()->isLogged);
    EXPECT_EQ(Db()->CacheAccessToken, "");
    EXPECT_EQ(kx_RoomNetwork::NickName(), "");
}

}  // namespace
