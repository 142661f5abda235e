// The sign-in scene's verification, reset and change windows against the account stand-in over
// real HTTP, with encrypted secure fields and replies: the mail the player reads, the link, the
// key, and what the backend then accepts.

#include <gtest/gtest.h>
#include <httplib.h>

#include <regex>

#include "SignInSceneSupport.h"
#include "accounts/auth/kx_ChangePassword.h"
#include "accounts/auth/kx_NoVerifiedAccountWindow.h"
#include "accounts/auth/kx_ResetPassword.h"
#include "accounts/backend/kx_DataBase.h"
#include "platform/crypto/Hash.h"
#include "platform/prefs/PlayerPrefs.h"

using namespace Vantor;

namespace {

// Runs the windows of the loaded sign-in scene against an account backend listening on a local
// port, while the test reads mails and rows straight from that backend's store. SetUp serves
// first; a test then loads the scene, waits for Ready() and opens windows by index, because the
// helpers reach them through the scene's UI. Requests finish over later frames, so a press that
// sends one is followed by a wait on a window, a flag or a button before the status line is read.
// Encrypted() sets both ends alike and is what the second fixture changes.
class AccountMailStandIn : public vantor_test::SignInScene {
protected:
    void SetUp() override {
        SignInScene::SetUp();
        vantor::accounts::AccountServerSettings settings;
        settings.encrypt = Encrypted();
        // The client gets the same encryption flag as the server and the server's own replyIV,
        // since fields and replies written by one end must be readable by the other.
        Serve(settings, {{"PeerToPeerEncryption", Encrypted()}, {"ReplyIV", settings.replyIV}, {"DetectBan", false},
                         {"checkInternetConnection", false}});
        // The resend time lives in the prefs, outside the scene. A recent time left there would
        // open window 2 in its waiting state, with no resend on offer.
        engine::PlayerPrefs::DeleteKey(kx_NoVerifiedAccountWindow::kResentTimeKey);
    }
    // SetUp calls this on the finished object, so a subclass override already counts there; a call
    // from the constructor would not see it.
    virtual bool Encrypted() const { return true; }
    template <class T>
    T* WindowComponent(int index) {
        return UI()->windows[static_cast<std::size_t>(index)].Window->GetComponent<T>();
    }
    bool WindowOpen(int index) {
        // A window change takes frames. CurrentWindow alone could match while another change is
        // still queued, so the pending index must be negative too.
        return RunUntil([this, index] { return UI()->CurrentWindow == index && UI()->PendingWindow() < 0; });
    }
    void Open(int index) {
        Login()->ChangePanel(index);
        // A failed ASSERT leaves only this helper; the calling test runs on with the failure
        // recorded.
        ASSERT_TRUE(WindowOpen(index));
    }
    bool RequestDone() {
        return RunUntil([this] { return !Login()->isRequesting; });
    }
    std::string Visit(const std::string& link) {
        httplib::Client http("127.0.0.1", server->port());
        // The client already has host and port, so only the tail of the link from "/kx_Verify" on
        // is requested, with its code. A link without that text makes substr throw.
        auto reply = http.Get(link.substr(link.find("/kx_Verify")));
        // "none" means that no HTTP reply came at all, which keeps a lost connection apart from
        // any status.
        return reply ? std::to_string(reply->status) : "none";
    }
    bool SignsIn(const std::string& name, const std::string& password) {
        SignInWith(name, password, false);
        SignInEnded();
        // The signed-in user is the verdict, so a refused sign-in returns false instead of failing
        // the test. It tells something only if nobody was signed in before the call.
        return Login()->LocalUserInfo != nullptr;
    }
};

TEST_F(AccountMailStandIn, AnUnverifiedAccountGetsItsLinkAgainFromWindowTwoAndThenSignsIn) {
    vantor::accounts::AccountRow dave;
    dave.name = "dave";
    dave.nick = "Dave";
    dave.email = "dave@example.test";
    dave.verify = "pending";
    dave.passwordHash = vantor::accounts::HashPassword("dave-pass", 1000);
    store->Insert(dave);
    LoadLogin();
    ASSERT_TRUE(Ready());

    SignInWith("dave", "dave-pass", false);
    // The password is right, yet the "pending" row leads to window 2 and leaves no local user.
    ASSERT_TRUE(WindowOpen(2)) << Status();
    EXPECT_EQ(Login()->LocalUserInfo, nullptr);
    auto* window = WindowComponent<kx_NoVerifiedAccountWindow>(2);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Shown(window->resentUI));
    // The first press only reveals the e-mail input; the second one, with an address typed, sends
    // the request.
    window->ResendEmail();
    ASSERT_TRUE(Shown(window->emailInput->gameObject()));
    window->emailInput->SetText("dave@example.test");
    window->ResendEmail();
    // The button is off while the request runs, so its return marks the end of the request.
    ASSERT_TRUE(RunUntil([window] { return window->reSendButton->interactable(); }));
    EXPECT_EQ(Status(), "Verification email sent!");
    EXPECT_TRUE(Shown(window->waitResentUI));
    const auto mails = store->Mails("dave@example.test");
    ASSERT_EQ(mails.size(), 1u) << "one mail for the one resend";
    const std::string link = mails.back().content;
    // rfind with position 0 tests for a prefix: the mail's content must begin with the verify
    // address, so it is the bare link.
    EXPECT_EQ(link.rfind(server->baseUrl() + "kx_Verify.php?code=", 0), 0u) << link;

    EXPECT_EQ(Visit(link), "200");
    Open(0);
    ASSERT_TRUE(SignsIn("dave", "dave-pass")) << Status();
    EXPECT_EQ(Visit(link), "404") << "the link is used";
}

TEST_F(AccountMailStandIn, AResetKeyFromTheMailSetsTheNewPasswordAndTheOldOneIsRefused) {
    LoadLogin();
    ASSERT_TRUE(Ready());
    Open(6);
    auto* reset = WindowComponent<kx_ResetPassword>(6);
    ASSERT_NE(reset, nullptr);
    // The name and the address belong to different accounts, which the backend answers with code
    // "9"; the window stays at 6 for another try.
    reset->UsernameInput->SetText("alice");
    reset->EmailInput->SetText("bob@example.com");
    reset->SendEmail();
    ASSERT_TRUE(RequestDone());
    EXPECT_EQ(Status(), kx_Signwell::ErrorMessage("9"));
    EXPECT_EQ(UI()->CurrentWindow, 6);

    reset->EmailInput->SetText("alice@example.com");
    reset->SendEmail();
    ASSERT_TRUE(WindowOpen(7));
    EXPECT_EQ(Status(), kx_Signwell::kResetKeySent);
    const auto mails = store->Mails("alice@example.com");
    ASSERT_EQ(mails.size(), 1u);
    const std::string key = mails.back().content;
    // regex_match must cover the whole text, so the mail holds just the key: "RE-" and eight
    // letters or digits, 11 characters.
    EXPECT_TRUE(std::regex_match(key, std::regex("RE-[A-Za-z0-9]{8}"))) << key;

    reset->NewPassInput->SetText("fresh-pass");
    reset->ReNewPassInput->SetText("fresh-pass");
    // This key has the right shape, so the form lets it through and the refusal comes from the
    // backend.
    reset->KeyInput->SetText("RE-AAAAAAAA");
    reset->ChangePassword();
    ASSERT_TRUE(RequestDone());
    EXPECT_EQ(Status(), "Wrong Reset Key.");
    EXPECT_EQ(UI()->CurrentWindow, 7);

    // A remembered session of that account from an earlier run: the reset revokes it.
    kx_SignwellDataBase::SetRememberCredentials("0:alice:an-earlier-token");
    // Only the key is typed anew; both password inputs still hold "fresh-pass", and the wrong
    // attempt has not used up the real key.
    reset->KeyInput->SetText(key);
    reset->ChangePassword();
    ASSERT_TRUE(WindowOpen(0));
    EXPECT_EQ(Status(), kx_Signwell::kPasswordReset);
    EXPECT_EQ(kx_SignwellDataBase::RememberCredentials(), "") << "the next start asks for the password";
    // The old password goes first, while nobody is signed in; after a successful sign-in the null
    // check in SignsIn would say nothing.
    EXPECT_FALSE(SignsIn("alice", "alice-pw"));
    EXPECT_TRUE(SignsIn("alice", "fresh-pass")) << Status();
}

// In clear, so that a second device can sign in and save with plain forms.
class AccountMailPlainStandIn : public AccountMailStandIn {
protected:
    bool Encrypted() const override { return false; }
};

TEST_F(AccountMailPlainStandIn, APasswordChangeKeepsTheNewDigestAndRevokesTheAccountsOtherSessions) {
    // Another device of the same account, signed in before the change.
    httplib::Client http("127.0.0.1", server->port());
    auto other = http.Post("/kx_Login.php", "name=alice&password=alice-pw&appAuth=signwell", "application/x-www-form-urlencoded");
    ASSERT_TRUE(other && other->status == 200);
    const std::string otherSession = vantor_test::ReplyPairs(other->body)["session"];
    // An empty token must stop the test here, or the 403 at the end would not show that a valid
    // session was revoked.
    ASSERT_FALSE(otherSession.empty());

    LoadLogin();
    ASSERT_TRUE(Ready());
    ASSERT_TRUE(SignsIn("alice", "alice-pw"));
    ASSERT_TRUE(WindowOpen(3));
    Open(5);
    auto* change = WindowComponent<kx_ChangePassword>(5);
    ASSERT_NE(change, nullptr);
    // The new passwords match and differ from the current one, so the form has no objection and
    // the request really goes out.
    change->CurrentPassInput->SetText("not-it");
    change->NewPassInput->SetText("fresh-pass");
    change->ReNewPassInput->SetText("fresh-pass");
    change->ResetPassword();
    ASSERT_TRUE(RequestDone());
    EXPECT_EQ(Status(), kx_Signwell::ErrorMessage("2")) << "the current password is checked by the backend";

    change->CurrentPassInput->SetText("alice-pw");
    change->ResetPassword();
    ASSERT_TRUE(WindowOpen(3));
    EXPECT_EQ(Status(), kx_Signwell::kPasswordChanged);
    // The client keeps the SHA-256 hex digest of the new password, not its text.
    EXPECT_EQ(kx_DataBase::Instance()->CacheAccessToken, engine::Sha256Hex("fresh-pass"));

    httplib::Headers headers{{"Authorization", "Bearer " + otherSession}};
    // The signing hash is the right one for alice, so the refusal rests on the bearer session. The
    // playtime still at 0 shows that the refused save changed nothing.
    auto save = http.Post("/kx_DataBase.php", headers,
                          "name=alice&hash=" + server->SigningHash("alice") + "&typ=3&values=5",
                          "application/x-www-form-urlencoded");
    ASSERT_TRUE(save);
    EXPECT_EQ(save->status, 403) << "the other device's session is revoked";
    EXPECT_EQ(store->FindByName("alice")->playtime, 0);
}

}  // namespace
