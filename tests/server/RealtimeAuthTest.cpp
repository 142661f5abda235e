// The room server's custom authentication against the stand-in: the room server's own HTTP client
// posting to POST /realtime/auth on loopback, one case a row.

#include <gtest/gtest.h>

#include "AccountServerTestSupport.h"
#include "platform/netenet/HttpAuthenticator.h"

namespace {

using engine::net::AuthDecision;
using engine::net::AuthRequest;
using engine::net::HttpAuthenticator;
using engine::net::HttpAuthOptions;
using engine::net::NetKey;
using engine::net::NetValue;

TEST(RealtimeAuth, OnlyALiveSessionOfTheAccountWithItsNicknamePassesAndGuestsKeepOffAccountNames) {
    vantor_test::StandIn standIn;
    ASSERT_TRUE(standIn.started);
    const auto alice = standIn.Add("alice", "alice-pw");  // nickname "alice_nick"
    const auto boss = standIn.Add("boss", "boss-pw");
    // The role is set before the sign-ins, and the last accepted account row expects it back as
    // "admin".
    ASSERT_TRUE(standIn.store->Update(boss.id, {{"status", "0"}}));  // an admin
    const std::string aliceSession = standIn.SignIn("alice", "alice-pw");
    const std::string bossSession = standIn.SignIn("boss", "boss-pw");
    ASSERT_FALSE(aliceSession.empty());
    HttpAuthenticator auth(HttpAuthOptions{"http://127.0.0.1:" + std::to_string(standIn.server->port()) + "/realtime/auth"});

    // The first three strings go into the request; message, userId and role are what the decision
    // must carry, left empty where nothing is expected.
    struct Case {
        const char* what;
        std::string serviceUserId, accountId, token;
        bool accept;
        std::string message, userId, role;
    };
    const std::string aliceId = std::to_string(alice.id), bossId = std::to_string(boss.id);
    const Case cases[] = {
        {"pending check: the service makes the id", "", aliceId, aliceSession, true, "", "", "player"},
        {"after the check: the nickname", "alice_nick", aliceId, aliceSession, true, "", "alice_nick", "player"},
        {"another nickname", "boss_nick", aliceId, aliceSession, false, "nickname does not match the account", "", ""},
        {"a token nobody was given", "alice_nick", aliceId, "forged-token", false, "invalid session", "", ""},
        {"her token for his account", "boss_nick", bossId, aliceSession, false, "invalid session", "", ""},
        {"no account id", "alice_nick", "", aliceSession, false, "invalid session", "", ""},
        {"the admin's session", "boss_nick", bossId, bossSession, true, "", "boss_nick", "admin"},
        {"a guest with a free name", "Guest 12", "", "", true, "", "", "guest"},
        {"a guest with an account's nickname", "ALICE_Nick", "", "", false, "nickname is taken", "", ""},
        {"a guest with the admin's nickname", "boss_nick", "", "", false, "nickname is taken", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The service's user id fills both trailing text fields, so each row tests one name at a
        // time.
        AuthRequest request{"1.0", "eu", c.serviceUserId, c.serviceUserId, {}};
        request.values.Set(NetKey(std::string("type")), NetValue(std::string("0")));
        request.values.Set(NetKey(std::string("userId")), NetValue(c.accountId));
        // Guests send no token key at all, while userId is still sent as an empty text; the "no
        // account id" row differs from them by having a token.
        if (!c.token.empty()) request.values.Set(NetKey(std::string("token")), NetValue(c.token));
        const AuthDecision decision = auth(request);
        EXPECT_EQ(decision.accept, c.accept);
        EXPECT_EQ(decision.message, c.message);
        EXPECT_EQ(decision.userId, c.userId);
        const NetValue* role = decision.data.Find(NetKey(std::string("role")));
        // A missing role, or one that is not a string, reads as empty text, which is what the
        // refused rows expect.
        EXPECT_EQ(role && role->Get<std::string>() ? *role->Get<std::string>() : std::string(), c.role);
    }
    // Not JSON, or oversized: refused as such, never accepted.
    auto reply = standIn.Post("realtime/auth", "{not json");
    // Stops here without a reply, since the next line dereferences it.
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 400);
    // Well-formed JSON of 5012 bytes, 5000 for the token and 12 around it, so the refusal is for
    // size and not for syntax.
    reply = standIn.Post("realtime/auth", "{\"token\":\"" + std::string(5000, 'x') + "\"}");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 413);
}

}  // namespace
