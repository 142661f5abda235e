// The sign-in scene's verification and password windows, and the lobby's e-mail panel, against a
// scripted backend: what each reply shows, what is stored, what is sent and in which order, and
// the form checks that send nothing.

#include <gtest/gtest.h>

#include "SignInSceneSupport.h"
#include "accounts/auth/kx_ChangePassword.h"
#include "accounts/auth/kx_NoVerifiedAccountWindow.h"
#include "accounts/auth/kx_ResetPassword.h"
#include "accounts/backend/kx_DataBase.h"
#include "accounts/lobby/kx_ConfirmationWindow.h"
#include "accounts/lobby/zt_EmailVerification.h"
#include "platform/core/GameObject.h"
#include "platform/crypto/Hash.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/DateTime.h"

using namespace Vantor;
using engine::testing::RecordedRequest;

namespace {

// Drives the sign-in windows and the lobby's e-mail panel against a local server that gives
// planted replies and records each request. SetUp plants the replies for the scene's start, points
// the settings at that server and fixes the UTC clock; a test then calls Scene() before it touches
// a window. A reply for the account script is planted before the press that needs it, and frames
// are run until a flag, button or window shows that it has been handled. Posts() counts the
// requests to that script, which is how a form check proves that it sent nothing.
constexpr const char* kAccountScript = "/kx_Account.php";

// The form's field names and the values of one name, in the order they were sent.
std::vector<std::string> FieldNames(const RecordedRequest& request, const std::string& only = {}) {
    // Walks the raw body, because a form may carry one name twice: "hash=a&id=4&hash=b" gives
    // hash, id, hash, and with only set to "hash" it gives a, b. Values stay as they were sent,
    // without percent-decoding.
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < request.body.size()) {
        std::size_t end = request.body.find('&', start);
        // The last pair has no '&' after it. Its end becomes the body's size, start then passes
        // that size and the loop stops; an empty body gives an empty list.
        if (end == std::string::npos) end = request.body.size();
        const std::string pair = request.body.substr(start, end - start);
        const std::string name = pair.substr(0, pair.find('='));
        if (only.empty()) out.push_back(name);
        else if (name == only) out.push_back(pair.substr(pair.find('=') + 1));
        start = end + 1;
    }
    return out;
}

// Holds the scripted server and the fixed clock for the window tests and for the e-mail panel. A
// reply is planted per method and path, and planting again for the same pair replaces the earlier
// one, which the table-driven tests rely on.
class AccountMailWindows : public vantor_test::SignInScene {
protected:
    void SetUp() override {
        SignInScene::SetUp();
        // The scene's start is answered here, so a test plants only the replies to the account
        // script.
        fixture.Reply("GET", "/", vantor_test::Canned(200, "ok"));
        fixture.Reply("GET", "/kx_Init.php", vantor_test::Canned(200, "10.0.0.9|1.0.0|off|false"));
        // The fixture's base URL has no slash at its end; one is added because script names are
        // appended directly to PhpHostPath.
        Settings({{"PhpHostPath", fixture.baseUrl() + "/"}, {"DetectBan", false}, {"CheckGameVersion", false},
                  {"checkInternetConnection", false}});
        // A stored resend time would open window 2 in its waiting state, so each test starts
        // without one.
        engine::PlayerPrefs::DeleteKey(kx_NoVerifiedAccountWindow::kResentTimeKey);
        // With a fixed clock the stored resend time can be compared as exact text, and the wait
        // can be stepped over without sleeping.
        engine::UtcClock::Set(engine::DateTime(2026, 12, 29, 10, 0, 0, engine::DateTimeKind::Utc));
    }
    void TearDown() override {
        // The clock is set through static calls and outlives the test object; without the reset,
        // later tests in this process would read the fixed date.
        engine::UtcClock::Reset();
        SignInScene::TearDown();
    }
    void Scene() {
        LoadLogin();
        // A failed ASSERT ends only this helper, not the test that called it.
        ASSERT_TRUE(Ready());
    }
    void Open(int index) {
        Login()->ChangePanel(index);
        // The change is done once the index is current and none is pending; checking the index
        // alone could catch the UI between two changes.
        ASSERT_TRUE(RunUntil([this, index] { return UI()->CurrentWindow == index && UI()->PendingWindow() < 0; }));
    }
    template <class T>
    T* WindowComponent(int index) {
        // The window need not be open: some tests fill in and submit the forms of windows 5 and 6
        // without opening them first.
        return UI()->windows[static_cast<std::size_t>(index)].Window->GetComponent<T>();
    }
    // Counts from the start of the test, so a test with several requests compares against a count
    // taken before the press.
    std::size_t Posts() const { return fixture.RequestCount(kAccountScript); }
    // A signed-in account of the game's own kind, as the sign-in leaves it.
    std::shared_ptr<LoginUserInfo> SignedIn(int id = 42) {
        // Sets the state directly, without a sign-in request. Tests depend on the record being
        // shared: one edits it in place between panels, another reads back the Verify that the
        // panel wrote into it. The id matters too, as signed-in requests hash it as text, "42" by
        // default.
        auto user = std::make_shared<LoginUserInfo>();
        user->ID = id;
        user->LoginName = "alice";
        user->NickName = "Al";
        user->Email = "alice@example.com";
        user->Auth = "signwell";
        user->Verify = "pending";
        kx_DataBase::Instance()->SetLocalUser(user);
        Login()->isLogin = true;
        Login()->LocalUserInfo = user;
        return user;
    }

    engine::testing::FixtureHttpServer fixture;
};

TEST_F(AccountMailWindows, EachResendReplyOfWindowTwoShowsItsTextAndFreesTheButton) {
    Scene();
    Open(2);
    auto* window = WindowComponent<kx_NoVerifiedAccountWindow>(2);
    ASSERT_NE(window, nullptr);
    // The first press only shows the input; with the input empty nothing is sent.
    window->ResendEmail();
    EXPECT_TRUE(window->emailInput->gameObject()->activeSelf());
    window->ResendEmail();
    EXPECT_EQ(Posts(), 0u);

    // Statuses 202 and 204 show the player the same text and both start the wait, so the status
    // line does not tell whether the address has an account; only the log does. 206 shows an error
    // and stores no time. 500 and the unknown 299 leave the line empty and are only logged.
    struct Case {
        int status;
        const char* status_line;  // "" = the line stays empty
        bool stored;
        const char* log;
    } cases[] = {
        {202, "Verification email sent!", true, "Resending the verification email to someone@example.com"},
        {204, "Verification email sent!", true, "No account with this email has been found, no confirmation email has been sent."},
        {206, "Email couldn't be sent, Server error", false, "Email couldn't be sent, Server errors"},
        {500, "", false, "The verification email could not be requested"},
        {299, "", false, "Unknown response: (299) odd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Each row starts from the unsent state: the time is deleted and SetupResent picks the
        // visible group again. Otherwise the 204 row would begin in the wait left by 202.
        engine::PlayerPrefs::DeleteKey(kx_NoVerifiedAccountWindow::kResentTimeKey);
        window->SetupResent();
        // Rows that expect an empty line would otherwise still see the text of the row before.
        Login()->SetLogText("");
        fixture.Reply("POST", kAccountScript, vantor_test::Canned(c.status, c.status == 299 ? "odd" : ""));
        const std::size_t before = Posts();
        // A new capture per row, so a message logged by an earlier row cannot satisfy this one.
        engine::LogCapture log;
        window->emailInput->SetText("someone@example.com");
        window->ResendEmail();
        // Checked before any frame runs: the press itself must switch the button off, not the
        // later reply.
        EXPECT_FALSE(window->reSendButton->interactable()) << "one request at a time";
        ASSERT_TRUE(RunUntil([window] { return window->reSendButton->interactable(); }));
        EXPECT_EQ(Posts(), before + 1);
        EXPECT_EQ(Status(), c.status_line);
        EXPECT_EQ(engine::PlayerPrefs::HasKey(kx_NoVerifiedAccountWindow::kResentTimeKey), c.stored);
        // Exactly one of the two groups is visible: the wait after a stored time, the resend offer
        // otherwise.
        EXPECT_EQ(Shown(window->waitResentUI), c.stored);
        EXPECT_EQ(Shown(window->resentUI), !c.stored);
        EXPECT_TRUE(log.Contains(c.log)) << c.log;
    }
    const RecordedRequest sent = *fixture.LastRequest(kAccountScript);
    EXPECT_EQ(FieldNames(sent), (std::vector<std::string>{"hash", "sid", "id", "email", "type"}));
    // Nobody is signed in at window 2, so the id goes out as "0" and the hash is made over that
    // same text.
    EXPECT_EQ(sent.Param("hash"), kx_DataBaseUtils::CreateSecretHash("0"));
    EXPECT_EQ(sent.Param("id"), "0");
    EXPECT_EQ(sent.Param("email"), "someone@example.com");
    EXPECT_EQ(sent.Param("type"), "5");
}

TEST_F(AccountMailWindows, TheResendIsOfferedAgainOnlyAfterTheWait) {
    Scene();
    Open(2);
    auto* window = WindowComponent<kx_NoVerifiedAccountWindow>(2);
    fixture.Reply("POST", kAccountScript, vantor_test::Canned(202, "sent"));
    window->ResendEmail();
    window->emailInput->SetText("someone@example.com");
    window->ResendEmail();
    ASSERT_TRUE(RunUntil([window] { return window->reSendButton->interactable(); }));
    // The fixed clock in month/day/year form with a 12-hour time; the text carries whole seconds
    // only.
    EXPECT_EQ(engine::PlayerPrefs::GetString(kx_NoVerifiedAccountWindow::kResentTimeKey), "12/29/2026 10:00:00 AM");

    // The window chooses between the wait and the offer when it opens, so after a clock step it is
    // left for window 0 and opened again.
    auto reopen = [&] {
        Open(0);
        Open(2);
    };
    // The steps add up: at 59 seconds the resend is still held back, and at 59 + 2 = 61 it is
    // offered, so the limit lies between the two.
    engine::UtcClock::Advance(engine::TimeSpan::FromSeconds(59));
    reopen();
    EXPECT_FALSE(window->CanReSent());
    EXPECT_TRUE(Shown(window->waitResentUI));
    engine::UtcClock::Advance(engine::TimeSpan::FromSeconds(2));
    reopen();
    EXPECT_TRUE(window->CanReSent());
    EXPECT_TRUE(Shown(window->resentUI));
    EXPECT_FALSE(Shown(window->waitResentUI));

    // A stored time that can't be read must not block the resend. The second text has the right
    // shape but month 13, day 45 and hour 99, so it fails on its ranges.
    for (const char* unreadable : {"garbage", "13/45/2026 99:00:00 PM"}) {
        engine::PlayerPrefs::SetString(kx_NoVerifiedAccountWindow::kResentTimeKey, unreadable);
        EXPECT_TRUE(window->CanReSent()) << unreadable;
    }
}

TEST_F(AccountMailWindows, TheResetAndChangeFormsRefuseInOrderAndSendNothing) {
    Scene();
    auto* reset = WindowComponent<kx_ResetPassword>(6);
    auto* change = WindowComponent<kx_ChangePassword>(5);
    ASSERT_TRUE(reset && change);
    // One row type serves three forms, so a, b and c stand for different inputs in each loop;
    // expected is the one message shown. Neighbouring rows expect different texts, so a line left
    // from the row before cannot pass.
    struct Typed {
        const char* a;
        const char* b;
        const char* c;
        const char* expected;
    };
    // Reset request: login name, e-mail.
    for (const Typed& t : {Typed{"", "", "", "Email can't be empty."}, Typed{"", "a@b.c", "", "Username can't be empty."}}) {
        // With both inputs empty the e-mail message wins, so the address is checked before the
        // name.
        reset->UsernameInput->SetText(t.a);
        reset->EmailInput->SetText(t.b);
        reset->SendEmail();
        EXPECT_EQ(Status(), t.expected);
    }
    // Key entry: new password, repeated, key (a request was made: the name is kept).
    reset->user = "alice";
    // Each of the first three rows fills one more input, and the message moves on to the next
    // empty one. The last row fills all three with unlike passwords and reaches the comparison.
    for (const Typed& t : {Typed{"", "", "", "New Password is empty"}, Typed{"pw1", "", "", "Confirm password is empty"},
                           Typed{"pw1", "pw1", "", "Key can't be empty"}, Typed{"pw1", "pw2", "RE-1", "New Passwords do not match."}}) {
        reset->NewPassInput->SetText(t.a);
        reset->ReNewPassInput->SetText(t.b);
        reset->KeyInput->SetText(t.c);
        reset->ChangePassword();
        EXPECT_EQ(Status(), t.expected);
    }
    // Change form: current, new, repeated.
    for (const Typed& t : {Typed{"", "", "", "Password is empty"}, Typed{"cur", "", "", "New Password is empty"},
                           Typed{"cur", "new", "", "Confirm password is empty"},
                           Typed{"cur", "new", "other", "New Passwords do not match."},
                           Typed{"cur", "cur", "cur", "New password can't be the same as the current."}}) {
        // The last row types "cur" three times: nothing is empty and the repeat matches, so only
        // the comparison with the current password can refuse it.
        change->CurrentPassInput->SetText(t.a);
        change->NewPassInput->SetText(t.b);
        change->ReNewPassInput->SetText(t.c);
        change->ResetPassword();
        EXPECT_EQ(Status(), t.expected);
    }
    // The forms were submitted eleven times up to here, and not one of them reached the server.
    EXPECT_EQ(Posts(), 0u);

    // A filled form while nobody is signed in.
    change->CurrentPassInput->SetText("cur");
    change->NewPassInput->SetText("new-pass");
    change->ReNewPassInput->SetText("new-pass");
    change->ResetPassword();
    // The form itself is in order now, so the refusal comes from the missing user, and it too
    // comes before any request.
    EXPECT_EQ(Status(), "Need login to request a password change.");
    // A key entry with no request in this scene goes back to the request window.
    reset->user.clear();
    reset->NewPassInput->SetText("new-pass");
    reset->ReNewPassInput->SetText("new-pass");
    reset->KeyInput->SetText("RE-12345678");
    reset->ChangePassword();
    EXPECT_EQ(Status(), "Has logged out, please try again");
    // The message is there at once, but the window change needs frames, hence the wait.
    EXPECT_TRUE(RunUntil([this] { return UI()->CurrentWindow == 6; }));
    EXPECT_EQ(Posts(), 0u);
}

TEST_F(AccountMailWindows, TheChangeRequestCarriesItsFieldsInOrderAndTheNewDigest) {
    Scene();
    SignedIn();
    fixture.Reply("POST", kAccountScript, vantor_test::Canned(200, "success"));
    auto* change = WindowComponent<kx_ChangePassword>(5);
    change->CurrentPassInput->SetText("old-pass");
    change->NewPassInput->SetText("new-pass");
    change->ReNewPassInput->SetText("new-pass");
    engine::LogCapture log;
    change->ResetPassword();
    // The flag is raised within the press itself, before any frame; that is what turns away the
    // second press.
    EXPECT_TRUE(Login()->isRequesting);
    change->ResetPassword();  // a second press while the first runs sends nothing
    // Both conditions are needed: the window has moved on and the request flag is down again.
    ASSERT_TRUE(RunUntil([this] { return UI()->CurrentWindow == 3 && !Login()->isRequesting; }));
    EXPECT_EQ(Posts(), 1u);
    const RecordedRequest sent = *fixture.LastRequest(kAccountScript);
    // This form sends "hash" twice, first and last. The next check collects both values and
    // expects each to be the hash of the user's id.
    EXPECT_EQ(FieldNames(sent), (std::vector<std::string>{"hash", "sid", "id", "type", "password", "data", "hash"}));
    EXPECT_EQ(FieldNames(sent, "hash"), (std::vector<std::string>(2, kx_DataBaseUtils::CreateSecretHash("42"))));
    EXPECT_EQ(sent.Param("id"), "42");
    EXPECT_EQ(sent.Param("type"), "1");
    EXPECT_EQ(Status(), kx_Signwell::kPasswordChanged);
    // The cached digest has to follow the new password once the backend accepts it.
    EXPECT_EQ(kx_DataBase::Instance()->CacheAccessToken, engine::Sha256Hex("new-pass"));
    // The capture began before the first press, so it covers the whole exchange, from the form to
    // the handled reply.
    for (const char* secret : {"old-pass", "new-pass"}) EXPECT_FALSE(log.Contains(secret)) << "no password in the log";
}

TEST_F(AccountMailWindows, ARefusedOrFailedPasswordRequestShowsItsMessageOrOnlyLogs) {
    Scene();
    // Code "9" is turned into its message, an unknown body is quoted, and a failed request shows
    // nothing. The line is not cleared between rows, so the empty text expected for 500 also shows
    // that the text of the row before is gone. The success row comes last because it moves on to
    // window 7.
    struct Case {
        int status;
        const char* body;
        const char* status_line;
        int window;
    } cases[] = {
        {200, "9", "User or email is not found, or they are not of the same account.", 6},
        {200, "nonsense", "Unknown error: nonsense", 6},
        {500, "", "", 6},
        {200, "success", kx_Signwell::kResetKeySent, 7},
    };
    Open(6);
    auto* reset = WindowComponent<kx_ResetPassword>(6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        fixture.Reply("POST", kAccountScript, vantor_test::Canned(c.status, c.body));
        reset->UsernameInput->SetText("alice");
        reset->EmailInput->SetText("alice@example.com");
        reset->SendEmail();
        // The request flag can drop while the change to window 7 is still pending, so the wait
        // covers both.
        ASSERT_TRUE(RunUntil([this] { return !Login()->isRequesting && UI()->PendingWindow() < 0; }));
        EXPECT_EQ(Status(), c.status_line);
        EXPECT_EQ(UI()->CurrentWindow, c.window);
        EXPECT_FALSE(Shown(Login()->LoadingUI)) << "the overlay goes again";
    }
    const RecordedRequest sent = *fixture.LastRequest(kAccountScript);
    // Here the hash comes last and is made over the login name, since no signed-in id exists for a
    // forgotten password.
    EXPECT_EQ(FieldNames(sent), (std::vector<std::string>{"sid", "id", "email", "type", "hash"}));
    EXPECT_EQ(sent.Param("hash"), kx_DataBaseUtils::CreateSecretHash("alice"));
}

// The lobby's panel, built as the lobby builds it, for the account of the test.
class EmailPanel : public AccountMailWindows {
protected:
    zt_EmailVerification* Panel() {
        // Built on first use and then kept, so repeated calls within a test reach the same panel
        // and its state.
        if (panel) return panel.get();
        engine::GameObject* root = engine::GameObject::Create("Email Panel");
        auto* made = root->AddComponent<zt_EmailVerification>();
        // The order fixes the indexes that tests use: 0 is the check window, 1 the one that shows
        // the address.
        for (const char* name : {zt_EmailVerification::kCheckWindow, zt_EmailVerification::kShowWindow}) {
            engine::GameObject* content = engine::GameObject::Create(name);
            // Contents start hidden, so a visible one must have been opened by the panel.
            content->SetActive(false);
            auto* heading = engine::GameObject::Create("Heading")->AddComponent<engine::ui::Text>();
            made->emailWindowsList.push_back({name, heading, content});
        }
        made->emailText = engine::GameObject::Create("Email Text")->AddComponent<engine::ui::Text>();
        made->resendInvite = engine::GameObject::Create("Resend")->AddComponent<engine::ui::Button>();
        // Starts switched off; after a check that finds the address unverified, a test waits for
        // it to come on.
        made->resendInvite->SetInteractable(false);
        made->message = engine::GameObject::Create("Message")->AddComponent<Runtime::UI::kx_ConfirmationWindow>();
        panel = made;
        return made;
    }
    bool ContentShown(const char* name) {
        // A name that is not in the list gives false, the same answer as a hidden window.
        for (const auto& window : Panel()->emailWindowsList)
            if (window.name == name) return window.content->activeSelf();
        return false;
    }
    // Empty until the first Panel() call; after reset() the next call builds a new panel.
    engine::Ref<zt_EmailVerification> panel;
};

TEST_F(EmailPanel, TheAccountChoosesTheWindow) {
    Scene();
    std::shared_ptr<LoginUserInfo> user = SignedIn();
    // Only a "signwell" account that is still pending gets the check window; the "google" row
    // shows its address although its verify text is empty. An address of "none" or an empty one
    // opens no window at all.
    struct Case {
        const char* auth;
        const char* verify;
        const char* email;
        const char* window;
    } cases[] = {
        {"signwell", "pending", "alice@example.com", "email-check"},
        {"signwell", "done", "alice@example.com", "show-email"},
        {"google", "", "alice@example.com", "show-email"},
        {"signwell", "pending", "none", ""},
        {"signwell", "pending", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.auth) + " " + c.verify + " " + c.email);
        // A new panel for each row, as the window opened by an earlier row would still be current
        // where a row expects none.
        panel.reset();
        user->Auth = c.auth;
        user->Verify = c.verify;
        user->Email = c.email;
        Panel()->CheckForStatus();
        EXPECT_EQ(Panel()->currentWindow, c.window);
    }
    panel.reset();
    user->Auth = "signwell";
    user->Verify = "pending";
    user->Email = "a<b>@example.com";
    Panel()->CheckForStatus();
    // The '<' of the address becomes the fullwidth sign U+FF1C, so it cannot open a tag, while the
    // label's own color tags stay. The literal is split after \x9C because the following b is a
    // hex digit and would be read as part of the escape.
    EXPECT_EQ(Panel()->emailWindowsList[0].heading->text(),
              "An email has been sent to <color=yellow>a\xEF\xBC\x9C" "b>@example.com</color> with a verification "
              "link.\nPlease check your inbox / spam to complete the process.")
        << "the address is shown as text";
}

TEST_F(EmailPanel, TheVerifiedCheckAndTheResendActOnTheirReplies) {
    Scene();
    std::shared_ptr<LoginUserInfo> user = SignedIn();
    zt_EmailVerification* p = Panel();
    p->CheckForStatus();
    ASSERT_EQ(p->currentWindow, "email-check");
    p->OpenWindow("email-check");  // the current window again: nothing
    EXPECT_TRUE(ContentShown("email-check"));

    fixture.Reply("POST", kAccountScript, vantor_test::Canned(201, "not verified"));
    p->AlreadyVerified();
    // Status 201 means not verified yet: the resend button comes on, the message says so and the
    // window stays.
    ASSERT_TRUE(RunUntil([p] { return p->resendInvite->interactable(); }));
    EXPECT_EQ(p->message->Description(), zt_EmailVerification::kNotVerifiedText);
    EXPECT_EQ(p->currentWindow, "email-check");
    const RecordedRequest asked = *fixture.LastRequest(kAccountScript);
    // As in the password change, the hash is sent at both ends of the form.
    EXPECT_EQ(FieldNames(asked), (std::vector<std::string>{"hash", "sid", "id", "email", "type", "hash"}));
    EXPECT_EQ(asked.Param("type"), "7");

    struct Case {
        int status;
        const char* message;
    } resends[] = {{202, "Verification email sent!"}, {204, "Verification email sent!"},
                   {206, "Email couldn't be sent, Internal Server error"}};
    for (const Case& c : resends) {
        // 202 and 204 give the same text. Without this placeholder the wait for 204 would be met
        // at once by the message of the row before.
        p->message->ShowMessage("-");
        fixture.Reply("POST", kAccountScript, vantor_test::Canned(c.status, ""));
        p->ResendEmail();
        ASSERT_TRUE(RunUntil([p, &c] { return p->message->Description() == c.message; })) << c.status;
        EXPECT_EQ(fixture.LastRequest(kAccountScript)->Param("type"), "5");
    }

    fixture.Reply("POST", kAccountScript, vantor_test::Canned(200, "verified"));
    p->AlreadyVerified();
    ASSERT_TRUE(RunUntil([p] { return p->currentWindow == "show-email"; }));
    // The panel writes the result into the shared user record, so the account counts as verified
    // without a new sign-in.
    EXPECT_EQ(user->Verify, "done");
    EXPECT_EQ(p->emailText->text(), "EMAIL <color=green>( verified )</color>");
    // Opening one window must hide the other; both contents are checked.
    EXPECT_FALSE(ContentShown("email-check"));
    EXPECT_TRUE(ContentShown("show-email"));
    EXPECT_EQ(p->emailWindowsList[1].heading->text(), "alice@example.com");
}

}  // namespace
