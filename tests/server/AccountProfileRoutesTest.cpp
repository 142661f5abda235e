// The account script's nickname change of the stand-in over real HTTP: the sign-up's nickname
// rules, a nickname taken in any letter case, the switch that turns renames off, and forged
// requests (no session, another account's login name, a wrong signature) refused with the rows
// unchanged.

#include <gtest/gtest.h>

#include "AccountServerTestSupport.h"

namespace vantor_test {
namespace {

// Posts renames to kx_Account.php as type 4 and reads the nickname back from the store after each
// one, granted or refused. The session is sent beside the form and the signature inside it, so a
// test can spoil one and leave the other valid. A nickname that breaks the rules gets status 400,
// while a taken one gets 200 with the body "11", so the status alone does not show success.
class AccountProfileRoutes : public ::testing::Test {
protected:
    explicit AccountProfileRoutes(AccountServerSettings settings = {}) : standIn(settings) {}
    void SetUp() override { ASSERT_TRUE(standIn.started); }

    // The id is the login name here, not the account number. An empty signedAs signs for that
    // login; another name gives a signature that does not match the id.
    httplib::Result Rename(const std::string& login, const std::string& nick, const std::string& session,
                           const std::string& signedAs = {}) {
        const std::string subject = signedAs.empty() ? login : signedAs;
        return standIn.Post("kx_Account.php",
                            StandIn::Form({{"sid", "s1"}, {"id", login}, {"data", nick}, {"type", "4"},
                                           {"hash", standIn.Hash(subject)}}),
                            session);
    }
    std::string Nick(const std::string& name) { return standIn.store->FindByName(name)->nick; }
    static int Status(const httplib::Result& reply) { return reply ? reply->status : 0; }
    static std::string Body(const httplib::Result& reply) { return reply ? reply->body : "no reply"; }

    StandIn standIn;
};

TEST_F(AccountProfileRoutes, ANicknameFollowsTheSignUpRulesAndIsTakenInAnyLetterCase) {
    standIn.Add("ann", "ann-pass");
    standIn.Add("ben", "ben-pass");  // nickname "ben_nick"
    const std::string session = standIn.SignIn("ann", "ann-pass");
    ASSERT_FALSE(session.empty());
    struct Case {
        const char* nick;
        int status;
        const char* body;
        const char* stored;
    } cases[] = {
        {"ab", 400, nullptr, "ann_nick"},                 // too short
        {"abcdefghijklmnopq", 400, nullptr, "ann_nick"},  // 17: too long
        {"a-b-c", 400, nullptr, "ann_nick"},              // outside the pattern
        {"xXShitXx", 400, nullptr, "ann_nick"},           // a filtered word inside
        {"BEN_NICK", 200, "11", "ann_nick"},              // another's nickname, other case
        {"abc", 200, "success", "abc"},                   // 3 is enough
        {"ABC", 200, "success", "ABC"},                   // one's own nickname in another case
        {"abcdefghijklmnop", 200, "success", "abcdefghijklmnop"},  // 16 fits
    };
    // The rows build on each other: "ABC" is tried while the account already holds "abc", which
    // shows that the check for taken names passes over one's own row. Accepted lengths run from 3
    // to 16, with 2 and 17 refused.
    for (const Case& c : cases) {
        const httplib::Result reply = Rename("ann", c.nick, session);
        EXPECT_EQ(Status(reply), c.status) << c.nick;
        // A null body means the row checks the status and leaves the reply's text open.
        if (c.body) {
            EXPECT_EQ(Body(reply), c.body) << c.nick;
        }
        EXPECT_EQ(Nick("ann"), c.stored) << c.nick;
    }
    // The "BEN_NICK" attempt must not have touched the other account's row.
    EXPECT_EQ(Nick("ben"), "ben_nick");
}

TEST_F(AccountProfileRoutes, ForgedRenamesAreRefusedAndChangeNoRow) {
    standIn.Add("ann", "ann-pass");
    standIn.Add("ben", "ben-pass");
    const std::string ann = standIn.SignIn("ann", "ann-pass");
    ASSERT_FALSE(ann.empty());
    struct Case {
        const char* what;
        const char* login;
        const char* signedAs;
        // A std::string and not a literal, because ann's session is known only at run time.
        std::string session;
    } cases[] = {
        {"another's login with one's own session", "ben", "", ann},
        {"another's login signed as oneself", "ben", "ann", ann},
        {"no session", "ann", "", ""},
        {"a session that was never given", "ann", "", std::string(64, 'a')},
        {"a wrong signature", "ann", "ben", ann},
    };
    for (const Case& c : cases) {
        // "Forged" is a free nickname within the rules, so a 403 can come only from the session,
        // the login or the signature.
        EXPECT_EQ(Status(Rename(c.login, "Forged", c.session, c.signedAs)), 403) << c.what;
        EXPECT_EQ(Nick("ann"), "ann_nick") << c.what;
        EXPECT_EQ(Nick("ben"), "ben_nick") << c.what;
    }
}

class AccountProfileRoutesNoRename : public AccountProfileRoutes {
protected:
    // Static, as the base constructor needs the settings before this object exists.
    static AccountServerSettings NoRename() {
        AccountServerSettings settings;
        settings.allowRename = false;
        return settings;
    }
    AccountProfileRoutesNoRename() : AccountProfileRoutes(NoRename()) {}
};

TEST_F(AccountProfileRoutesNoRename, RenamesAreRefusedWhenTurnedOff) {
    standIn.Add("ann", "ann-pass");
    const std::string session = standIn.SignIn("ann", "ann-pass");
    // Session, signature and nickname are all valid, which leaves the switch as the reason for the
    // refusal.
    EXPECT_EQ(Status(Rename("ann", "Annie", session)), 403);
    EXPECT_EQ(Nick("ann"), "ann_nick");
}

}  // namespace
}  // namespace vantor_test
