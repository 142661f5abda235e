// The account script's verification, password change and reset operations of the stand-in over
// real HTTP: what each status means, the one-use links and keys, the mail limits, and forged
// requests refused with nothing changed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "AccountServerTestSupport.h"
#include "platform/data/Json.h"

namespace vantor_test {
namespace {

// Each test posts signed forms to kx_Account.php and then looks into the store, so it checks both
// the reply and what was really kept. The form's type picks the operation: 5 resends the
// verification mail, 7 asks about the session's account, 1 changes the password, 2 mails a reset
// key and 3 spends it. Some outcomes come back as HTTP statuses and others as a short body such as
// "2" or "success", so tests read whichever one carries the answer. Steps within a test depend on
// their order, because mail counts, used keys and revoked sessions carry over between requests.
class AccountMail : public ::testing::Test {
protected:
    // The default argument lets the test framework build the fixture, while a derived fixture can
    // pass settings that must be in place before the server is constructed.
    explicit AccountMail(AccountServerSettings settings = {}) : standIn(settings) {}
    // A fatal failure here makes the framework skip the test body, so no request goes to a server
    // that did not start.
    void SetUp() override { ASSERT_TRUE(standIn.started); }

    // A form signed as the account script's forms are: the builder's "hash", then the request's.
    std::string Signed(const std::string& subject, std::vector<std::pair<std::string, std::string>> fields, bool twice = true) {
        fields.insert(fields.begin(), {"hash", standIn.Hash(subject)});
        fields.emplace_back("sid", "s1");
        // Both hashes come from the same subject and therefore agree. Types 2 and 3 pass false and
        // carry the leading one alone.
        if (twice) fields.emplace_back("hash", standIn.Hash(subject));
        return StandIn::Form(fields);
    }
    // Id "0" without a session is the sign-in window's request, which has just an address to go
    // by; the panel sends its account id and session.
    httplib::Result Resend(const std::string& id, const std::string& email, const std::string& session = {}) {
        return standIn.Post("kx_Account.php", Signed(id, {{"id", id}, {"email", email}, {"type", "5"}}), session);
    }
    // The address belongs to no account added here, yet bob's session gets 200, so the posted
    // e-mail does not decide the answer. This also makes it a handy probe for whether a session is
    // still alive.
    httplib::Result Ask(const std::string& id, const std::string& session) {
        return standIn.Post("kx_Account.php", Signed(id, {{"id", id}, {"email", "x@example.com"}, {"type", "7"}}), session);
    }
    // The current password travels in "password" and the new one in "data". Reset differs: there
    // "password" is the new one and "data" holds the key.
    httplib::Result Change(const std::string& id, const std::string& current, const std::string& next,
                           const std::string& session) {
        return standIn.Post("kx_Account.php",
                            Signed(id, {{"id", id}, {"type", "1"}, {"password", current}, {"data", next}}), session);
    }
    // Nobody is signed in at this point, so the login name serves as both id and signed subject,
    // and no session is sent.
    httplib::Result RequestKey(const std::string& name, const std::string& email) {
        return standIn.Post("kx_Account.php", Signed(name, {{"id", name}, {"email", email}, {"type", "2"}}, false));
    }
    httplib::Result Reset(const std::string& name, const std::string& password, const std::string& key) {
        return standIn.Post("kx_Account.php",
                            Signed(name, {{"id", name}, {"password", password}, {"type", "3"}, {"data", key}}, false));
    }
    // Keeps the link's path and query and sends them to the test server's own port, whatever host
    // the mail names. The link must contain "/kx_Verify", or substr throws. The result joins
    // status and body, so its first three characters are the status.
    std::string Get(const std::string& link) {
        const std::size_t path = link.find("/kx_Verify");
        httplib::Client client("127.0.0.1", standIn.server->port());
        auto reply = client.Get(link.substr(path));
        return reply ? std::to_string(reply->status) + " " + reply->body : "no reply";
    }
    // A missing reply becomes 0, which equals no HTTP status, so the comparison fails instead of a
    // null result being dereferenced.
    static int Status(const httplib::Result& reply) { return reply ? reply->status : 0; }
    static std::string Body(const httplib::Result& reply) { return reply ? reply->body : "no reply"; }
    std::size_t MailCount(const std::string& to) { return standIn.store->Mails(to).size(); }
    // Call this for an account that was added: the lookup result is dereferenced directly.
    std::string PasswordHashOf(const std::string& name) { return standIn.store->FindByName(name)->passwordHash; }

    // The framework makes a new fixture object per test, so accounts, mails and limits start
    // afresh each time.
    StandIn standIn;
};

class AccountMailOff : public AccountMail {
protected:
    // Static because it runs while the base constructor's argument is being built, before this
    // object exists.
    static AccountServerSettings Off() {
        AccountServerSettings settings;
        settings.mail = false;
        return settings;
    }
    AccountMailOff() : AccountMail(Off()) {}
};

TEST_F(AccountMail, TheSignInWindowsResendAnswersByTheAddressAndMailsOnlyAPendingOne) {
    standIn.Add("eve", "eve-pass", false);
    standIn.Add("bob", "bob-pass", true);
    struct Case {
        const char* email;
        int status;
        std::size_t mails;
    } cases[] = {
        {"eve@example.com", 202, 1},       // pending: a mail
        {"nobody@example.com", 204, 0},    // no account: nothing sent
        {"bob@example.com", 200, 0},       // verified already
        {"eve@example.com", 429, 1},       // again within the minute: nothing sent
    };
    // Keep the rows in this order: the 429 row depends on the first row's mail, and its count of 1
    // is that same mail.
    for (const Case& c : cases) {
        EXPECT_EQ(Status(Resend("0", c.email)), c.status) << c.email;
        EXPECT_EQ(MailCount(c.email), c.mails) << c.email;
    }
    const std::vector<AccountStore::MailRow> mails = standIn.store->Mails("eve@example.com");
    // Stops the test here on a wrong count, since mails[0] is read next.
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].kind, "verify");
    EXPECT_TRUE(std::regex_match(mails[0].content, std::regex(".*/kx_Verify\\.php\\?code=[A-Za-z0-9]{32}")))
        << mails[0].content;
}

TEST_F(AccountMailOff, AResendWithMailOffIs206AndSendsNothing) {
    standIn.Add("eve", "eve-pass", false);
    // The same request gets 202 when mail is on, so the status tells the client that no mail will
    // come.
    EXPECT_EQ(Status(Resend("0", "eve@example.com")), 206);
    EXPECT_EQ(MailCount("eve@example.com"), 0u);
    EXPECT_EQ(Body(RequestKey("eve", "eve@example.com")), "6") << "no reset key can be mailed either";
}

TEST_F(AccountMail, TheLinkVerifiesOnceAndTheAccountThenSignsIn) {
    standIn.Add("eve", "eve-pass", false);
    // The password is right, but the pending account gets "7". This makes the sign-in at the end
    // proof that the link changed something.
    EXPECT_EQ(Body(standIn.Post("kx_Login.php", StandIn::Form({{"name", "eve"}, {"password", "eve-pass"}, {"appAuth", "signwell"}}))),
              "7");
    ASSERT_EQ(Status(Resend("0", "eve@example.com")), 202);
    const std::string link = standIn.store->Mails("eve@example.com").back().content;
    // Swaps the last character for one that surely differs: "A" becomes "B", anything else becomes
    // "A". The code keeps its length of 32, and the next line shows that a wrong code does not use
    // up the right one.
    EXPECT_EQ(Get(link.substr(0, link.size() - 1) + (link.back() == 'A' ? "B" : "A")).substr(0, 3), "404");
    EXPECT_EQ(Get(link), "200 Your e-mail is verified.");
    EXPECT_EQ(Get(link).substr(0, 3), "404") << "single use";
    EXPECT_FALSE(standIn.SignIn("eve", "eve-pass").empty());
}

TEST_F(AccountMail, ThePanelsRequestsActOnTheSessionsAccountOnly) {
    const AccountRow eve = standIn.Add("eve", "eve-pass", false);
    const AccountRow bob = standIn.Add("bob", "bob-pass", true);
    const std::string bobSession = standIn.SignIn("bob", "bob-pass");
    ASSERT_FALSE(bobSession.empty());
    const std::string eveId = std::to_string(eve.id), bobId = std::to_string(bob.id);
    EXPECT_EQ(Status(Ask(bobId, bobSession)), 200);
    EXPECT_EQ(Status(Ask(bobId, "")), 403);
    // The form is correctly signed for eve's id, so the refusal comes from the session belonging
    // to bob.
    EXPECT_EQ(Status(Ask(eveId, bobSession)), 403) << "another account's id";
    EXPECT_EQ(Status(Resend(eveId, "eve@example.com", bobSession)), 403);
    EXPECT_EQ(Status(Resend(bobId, "eve@example.com", bobSession)), 403) << "another address";
    EXPECT_EQ(MailCount("eve@example.com"), 0u);
    EXPECT_EQ(Status(Resend(bobId, "bob@example.com", bobSession)), 200) << "the own address, verified";
    // A second "hash" that signs something else voids the form.
    const std::string forged = StandIn::Form({{"hash", standIn.Hash(bobId)}, {"id", bobId}, {"type", "7"},
                                              {"hash", standIn.Hash("0")}});
    // The session and the first hash are the ones that earned 200 above, which leaves the second
    // hash as the reason for the 403.
    EXPECT_EQ(Status(standIn.Post("kx_Account.php", forged, bobSession)), 403);
}

TEST_F(AccountMail, APasswordChangeChecksTheCurrentOneAndRevokesTheOtherSessions) {
    const AccountRow bob = standIn.Add("bob", "bob-pass", true);
    const AccountRow eve = standIn.Add("eve", "eve-pass", true);
    const std::string id = std::to_string(bob.id);
    const std::string mine = standIn.SignIn("bob", "bob-pass");
    const std::string other = standIn.SignIn("bob", "bob-pass");
    const std::string eveSession = standIn.SignIn("eve", "eve-pass");
    const std::string before = PasswordHashOf("bob");

    EXPECT_EQ(Body(Change(id, "wrong", "fresh-pass", mine)), "2");
    // "four" has 4 characters and "fivec" below has 5, which pins the minimum at 5 from both
    // sides.
    EXPECT_EQ(Body(Change(id, "bob-pass", "four", mine)), "14") << "shorter than the minimum";
    // Bob's current password is correct here; the session alone is wrong.
    EXPECT_EQ(Status(Change(id, "bob-pass", "fresh-pass", eveSession)), 403) << "another login's account";
    EXPECT_EQ(Status(Change(std::to_string(eve.id), "eve-pass", "fresh-pass", mine)), 403);
    // Comparing stored hashes shows that none of the four refusals wrote to either account.
    EXPECT_EQ(PasswordHashOf("bob"), before);
    EXPECT_EQ(PasswordHashOf("eve"), eve.passwordHash);

    EXPECT_EQ(Body(Change(id, "bob-pass", "fivec", mine)), "success") << "exactly the minimum";
    EXPECT_EQ(Status(Ask(id, mine)), 200) << "the changing session stays";
    EXPECT_EQ(Status(Ask(id, other)), 403) << "the account's other session is revoked";
    EXPECT_TRUE(standIn.SignIn("bob", "bob-pass").empty());
    EXPECT_FALSE(standIn.SignIn("bob", "fivec").empty());
}

TEST_F(AccountMail, AResetKeyIsMailedUsedOnceAndNeverGuessed) {
    const AccountRow bob = standIn.Add("bob", "bob-pass", true);
    standIn.Add("eve", "eve-pass", true);
    const std::string session = standIn.SignIn("bob", "bob-pass");
    EXPECT_EQ(Body(RequestKey("bob", "eve@example.com")), "9") << "name and e-mail of different accounts";
    EXPECT_EQ(Body(RequestKey("nobody", "bob@example.com")), "9");
    EXPECT_EQ(MailCount("bob@example.com"), 0u);
    EXPECT_EQ(Body(RequestKey("bob", "bob@example.com")), "success");
    const std::vector<AccountStore::MailRow> mails = standIn.store->Mails("bob@example.com");
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].kind, "reset");
    const std::string key = mails[0].content;
    EXPECT_TRUE(std::regex_match(key, std::regex("RE-[A-Za-z0-9]{8}"))) << key;

    // The guess has a real key's shape, "RE-" and 8 characters, so it fails on its value. One miss
    // leaves the mailed key usable.
    EXPECT_EQ(Body(Reset("bob", "new-pass", "RE-guessed1")), "13");
    EXPECT_EQ(Body(Reset("bob", "new", key)), "14") << "too short: the key is kept";
    EXPECT_EQ(Body(Reset("bob", "new-pass", key)), "success");
    EXPECT_TRUE(standIn.SignIn("bob", "bob-pass").empty()) << "the old password is gone";
    EXPECT_EQ(Status(Ask(std::to_string(bob.id), session)), 403) << "every session is revoked";
    EXPECT_EQ(Body(Reset("bob", "other-pass", key)), "13") << "the key was used";
    EXPECT_EQ(Body(Reset("bob", "other-pass", key)), "13");
    EXPECT_FALSE(standIn.SignIn("bob", "new-pass").empty());

    // One key was mailed above, so these two make three and the next request is over the limit.
    // The two "9" replies at the start used up none of the three.
    EXPECT_EQ(Body(RequestKey("bob", "bob@example.com")), "success");
    EXPECT_EQ(Body(RequestKey("bob", "bob@example.com")), "success");
    EXPECT_EQ(Status(RequestKey("bob", "bob@example.com")), 429) << "the fourth in an hour";
    EXPECT_EQ(MailCount("bob@example.com"), 3u);
}

TEST_F(AccountMail, FiveWrongKeysVoidTheKey) {
    standIn.Add("bob", "bob-pass", true);
    ASSERT_EQ(Body(RequestKey("bob", "bob@example.com")), "success");
    const std::string key = standIn.store->Mails("bob@example.com").back().content;
    // Gives "RE-wrong000" to "RE-wrong004", all well formed, so each counts as a wrong key and not
    // as a malformed one.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Body(Reset("bob", "new-pass", "RE-wrong00" + std::to_string(i))), "13");
    // The right key now gets the same "13" as a wrong one, and the old password stays in force.
    EXPECT_EQ(Body(Reset("bob", "new-pass", key)), "13");
    EXPECT_FALSE(standIn.SignIn("bob", "bob-pass").empty());
}

TEST(AccountMailOutbox, EachMailIsOneJsonLineOfTheOutboxFile) {
    // The process id keeps test runs in parallel from sharing one file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vantor-outbox-" + std::to_string(::getpid()) + ".jsonl");
    // A leftover file could add lines and upset the count of two below.
    std::filesystem::remove(file);
    AccountServerSettings settings;
    settings.mailOutboxFile = file.string();
    StandIn standIn(settings);
    ASSERT_TRUE(standIn.started);
    standIn.Add("eve", "eve-pass", false);
    standIn.Add("bob", "bob-pass", true);
    // Signs once, at the end of the form; the type 5 request is accepted that way too.
    auto post = [&standIn](const std::string& subject, std::vector<std::pair<std::string, std::string>> fields) {
        fields.emplace_back("hash", standIn.Hash(subject));
        return standIn.Post("kx_Account.php", StandIn::Form(fields));
    };
    ASSERT_EQ(post("0", {{"id", "0"}, {"email", "eve@example.com"}, {"type", "5"}})->status, 202);
    ASSERT_EQ(post("bob", {{"id", "bob"}, {"email", "bob@example.com"}, {"type", "2"}})->body, "success");
    // The server is still running, so each line must be readable in the file by the time its reply
    // has arrived.
    std::ifstream in(file);
    std::string line;
    std::vector<engine::Json> lines;
    while (std::getline(in, line)) lines.push_back(engine::JsonParse(line).value);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["to"], "eve@example.com");
    EXPECT_EQ(lines[0]["kind"], "verify");
    EXPECT_TRUE(lines[0].contains("link") && lines[0].contains("subject") && lines[0].contains("at"));
    EXPECT_EQ(lines[1]["kind"], "reset");
    // rfind with position 0 can match at the start only, so 0 means the key begins with "RE-".
    EXPECT_EQ(lines[1]["key"].get<std::string>().rfind("RE-", 0), 0u);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace vantor_test
