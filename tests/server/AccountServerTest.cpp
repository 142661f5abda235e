// The stand-in decides what only a server may decide: forged and oversized
// requests are refused with the row unchanged, requests and failed sign-ins
// are limited per address, encrypted forms and replies, the log line.

#include <gtest/gtest.h>

#include "AccountServerTestSupport.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Rsa.h"
#include "platform/data/Base64.h"

using namespace vantor_test;

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

class AccountServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a running server the sign-ins below have no port to post to. A fatal failure in
        // SetUp also keeps the test body from running.
        ASSERT_TRUE(standIn.started);
        alice = standIn.Add("alice", "alice-pw");
        bob = standIn.Add("bob", "bob-pw");
        aliceSession = standIn.SignIn("alice", "alice-pw");
        bobSession = standIn.SignIn("bob", "bob-pw");
        ASSERT_FALSE(aliceSession.empty());
    }
    // alice's own signed DataBase form with these fields after name, hash.
    Fields Signed(const std::string& name, Fields extra) const {
        // The hash is made for the same name, so the signature holds and the caller's extra fields
        // decide the outcome. They are appended and replace nothing: a second name or hash in
        // extra would be a repeated field, which is refused as malformed.
        Fields fields{{"name", name}, {"hash", standIn.Hash(name)}, {"sid", "77"}};
        fields.insert(fields.end(), extra.begin(), extra.end());
        return fields;
    }
    // -1 stands for no HTTP reply at all. It equals no expected status, so a broken connection
    // fails the check instead of dereferencing an empty result.
    int PostStatus(const std::string& script, const Fields& fields, const std::string& session) {
        auto reply = standIn.Post(script, StandIn::Form(fields), session);
        return reply ? reply->status : -1;
    }
    // Reads the current row from the store; the argument supplies just the id. The account must
    // still exist, because the lookup's optional is dereferenced unchecked.
    AccountRow Row(const AccountRow& of) { return *standIn.store->FindById(of.id); }

    // The product list has to be in the settings before the server is built, hence a lambda as the
    // initializer. coins_500 is worth 500 coins; a product that is not listed, such as "free" in
    // the forged cases, is refused.
    StandIn standIn{[] {
        AccountServerSettings s;
        s.products["coins_500"] = 500;
        return s;
    }()};
    // Copies of the rows as Add inserted them. Later requests change the store and not these, so
    // they serve for ids and starting values, and Row for the present state.
    AccountRow alice, bob;
    std::string aliceSession, bobSession;
};

}  // namespace

TEST_F(AccountServerTest, HonestSavesChangeTheRowAndAnswerTheNewValues) {
    // alice starts with "100&5", two balances in one column. param 1 picks the second and key 1
    // adds, so 5 + 40 gives 45. The reply carries the changed balance alone, and the 100 before
    // the & stays.
    auto reply = standIn.Post("kx_DataBase.php",
                              StandIn::Form(Signed("alice", {{"typ", "6"}, {"id", std::to_string(alice.id)},
                                                             {"values", "40"}, {"param", "1"}, {"key", "1"}})),
                              aliceSession);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, "success45");
    EXPECT_EQ(Row(alice).coins, "100&45");

    // coinID 0 is the first balance: 100 + 500 from the product list makes 600. Had the client's
    // claim counted, the reply would be 100099.
    reply = standIn.Post("kx_DataBase.php",
                         StandIn::Form(Signed("alice", {{"typ", "7"}, {"id", std::to_string(alice.id)},
                                                        {"data", R"({"productID":"coins_500","coins":99999,"coinID":0,"receipt":"r1"})"}})),
                         aliceSession);
    EXPECT_EQ(reply->body, "success600") << "the pack's coins from the product list, not the client's";
    // Receipt r1 again, now without an id or a coins claim: the receipt string alone makes it a
    // repeat. 409 sets this apart from the 403 for an unknown product.
    EXPECT_EQ(PostStatus("kx_DataBase.php",
                         Signed("alice", {{"typ", "7"}, {"data", R"({"productID":"coins_500","coinID":0,"receipt":"r1"})"}}),
                         aliceSession),
              409)
        << "each receipt once";

    // Keys and values are split on | and paired by position: kills 3, deaths 1, score 120. Both
    // lists must keep the same order.
    EXPECT_EQ(PostStatus("kx_DataBase.php", Signed("alice", {{"typ", "1"}, {"key", "kills|deaths|score"}, {"values", "3|1|120"}}),
                         aliceSession),
              200);
    // typ 8 puts data whole into the one column named by key; the row check below expects the same
    // JSON text back, character for character.
    EXPECT_EQ(PostStatus("kx_DataBase.php", Signed("alice", {{"typ", "8"}, {"key", "meta"}, {"data", R"({"rawData":{"Avatar":2}})"}}),
                         aliceSession),
              200);
    EXPECT_EQ(PostStatus("kx_DataBase.php", Signed("alice", {{"typ", "3"}, {"values", "12"}}), aliceSession), 200);
    const AccountRow row = Row(alice);
    EXPECT_EQ(row.kills, 3);
    EXPECT_EQ(row.score, 120);
    EXPECT_EQ(row.meta, R"({"rawData":{"Avatar":2}})");
    EXPECT_EQ(row.playtime, 12);
    // typ 4 asks whether a value exists in the column that key names, and is answered without a
    // session. Add gave alice the nick alice_nick, so the first gets 200; 409 means that nobody
    // has it.
    EXPECT_EQ(PostStatus("kx_DataBase.php", Signed("bob", {{"typ", "4"}, {"key", "nick"}, {"values", "alice_nick"}}), ""), 200);
    EXPECT_EQ(PostStatus("kx_DataBase.php", Signed("bob", {{"typ", "4"}, {"key", "nick"}, {"values", "nobody"}}), ""), 409);
    EXPECT_EQ(PostStatus("kx_DataBase.php", Signed("alice", {{"typ", "9"}}), aliceSession), 404) << "not built yet";
}

TEST_F(AccountServerTest, ForgedRequestsAreRefusedAndTheRowStaysAsItWas) {
    // Written straight to the store, past the server's checks. The Admin 8 case below needs it: a
    // role change must be refused even to staff, not just to ordinary players.
    standIn.store->Update(bob.id, {{"status", "1"}});  // bob is a moderator
    const std::string id = std::to_string(alice.id);
    // One entry per forgery: a label for failure messages, the script, the form, the session sent
    // along and the refusal expected. Where Signed is used the hash is right, so the session, id,
    // column or value has to be what is refused. The deduct case sits on the boundary: 101 from a
    // balance of 100 would leave -1.
    const struct {
        const char* what;
        std::string script;
        Fields fields;
        std::string session;
        int status;
    } cases[] = {
        {"another subject's hash",
         "kx_DataBase.php",
         {{"name", "alice"}, {"hash", standIn.Hash("bob")}, {"typ", "8"}, {"key", "friends"}, {"data", "x"}},
         aliceSession,
         403},
        {"another account's session", "kx_DataBase.php", Signed("alice", {{"typ", "8"}, {"key", "friends"}, {"data", "x"}}),
         bobSession, 403},
        {"no session", "kx_DataBase.php", Signed("alice", {{"typ", "8"}, {"key", "friends"}, {"data", "x"}}), "", 403},
        {"another account's id", "kx_DataBase.php",
         Signed("alice", {{"typ", "8"}, {"id", std::to_string(bob.id)}, {"key", "friends"}, {"data", "x"}}), aliceSession, 403},
        {"key=status through an update", "kx_DataBase.php", Signed("alice", {{"typ", "1"}, {"key", "status"}, {"values", "0"}}),
         aliceSession, 403},
        {"key=status through a column save", "kx_DataBase.php",
         Signed("alice", {{"typ", "8"}, {"key", "status"}, {"data", "0"}}), aliceSession, 403},
        {"kills below the stored ones", "kx_DataBase.php", Signed("alice", {{"typ", "1"}, {"key", "kills"}, {"values", "-1"}}),
         aliceSession, 403},
        {"score far above the step", "kx_DataBase.php",
         Signed("alice", {{"typ", "1"}, {"key", "score"}, {"values", "99999999"}}), aliceSession, 403},
        {"Add 1,000,000", "kx_DataBase.php",
         Signed("alice", {{"typ", "6"}, {"values", "1000000"}, {"param", "0"}, {"key", "1"}}), aliceSession, 403},
        {"Deduct below 0", "kx_DataBase.php", Signed("alice", {{"typ", "6"}, {"values", "101"}, {"param", "0"}, {"key", "2"}}),
         aliceSession, 403},
        {"an unknown coin pack", "kx_DataBase.php",
         Signed("alice", {{"typ", "7"}, {"data", R"({"productID":"free","coinID":0,"receipt":"r2"})"}}), aliceSession, 403},
        {"meta that is not JSON", "kx_DataBase.php", Signed("alice", {{"typ", "8"}, {"key", "meta"}, {"data", "{oops"}}),
         aliceSession, 400},
        {"Admin 8 from a moderator", "kx_Admin.php",
         {{"sid", "1"}, {"name", id}, {"type", "8"}, {"data", "0"}, {"hash", standIn.Hash(id)}}, bobSession, 403},
        {"deleting another account", "kx_Account.php",
         {{"hash", standIn.Hash(id)}, {"sid", "1"}, {"id", id}, {"data", "alice"}, {"type", "6"}}, bobSession, 405},
        {"a clan score for a clan not one's own", "kx_Clan.php",
         {{"type", "99"}, {"hash", engine::Md5Hex(std::string("804317"))}, {"clanID", "3"}, {"settings", "50"}}, aliceSession,
         403},
    };
    // The row is read around each case and not once around the loop, so a refusal that still wrote
    // something is pinned to its case by the label. The columns compared are those the forged
    // DataBase and Admin forms aim at; a case for another column needs its own comparison here.
    for (const auto& c : cases) {
        const AccountRow before = Row(alice);
        EXPECT_EQ(PostStatus(c.script, c.fields, c.session), c.status) << c.what;
        const AccountRow after = Row(alice);
        EXPECT_EQ(after.status, before.status) << c.what;
        EXPECT_EQ(after.coins, before.coins) << c.what;
        EXPECT_EQ(after.kills, before.kills) << c.what;
        EXPECT_EQ(after.score, before.score) << c.what;
        EXPECT_EQ(after.friends, before.friends) << c.what;
        EXPECT_EQ(after.meta, before.meta) << c.what;
    }

    // A banned account's saves are refused; the periodic check sees the ban as 202.
    standIn.store->AddBan({0, "alice", "", "", "cheating", "mod"});
    // alice's hash and session are still good, so the ban on her name is what has to refuse this
    // save.
    EXPECT_EQ(PostStatus("kx_DataBase.php", Signed("alice", {{"typ", "8"}, {"key", "friends"}, {"data", "x"}}), aliceSession),
              403);
    // Add leaves friends unset, so an empty value shows that neither this save nor the forged ones
    // above got through.
    EXPECT_EQ(Row(alice).friends, "");
    // The check is sent without a session. The ban holds a name but no address or device, so the
    // name alone has to match.
    auto ban = standIn.Post("kx_BanList.php", StandIn::Form({{"typ", "4"}, {"name", "alice"}, {"ip", "1.2.3.4"}, {"deviceId", "none"}}));
    ASSERT_TRUE(ban);
    EXPECT_EQ(ban->status, 202);
    EXPECT_NE(ban->body.find(R"("reason":"cheating")"), std::string::npos);
    // bob asks from the same loopback address and gets 200: a ban by name does not spread to
    // others at that address.
    EXPECT_EQ(standIn.Post("kx_BanList.php", StandIn::Form({{"typ", "4"}, {"name", "bob"}, {"deviceId", "none"}}))->status, 200);

    // An admin may set roles.
    standIn.store->Update(bob.id, {{"status", "0"}});
    // bob's session dates from SetUp, before either role change, yet a role change was refused
    // while his status was 1 and passes now that it is 0. The role therefore comes from the stored
    // row at request time, not from the sign-in.
    EXPECT_EQ(PostStatus("kx_Admin.php", {{"sid", "1"}, {"name", id}, {"type", "8"}, {"data", "1"}, {"hash", standIn.Hash(id)}},
                         bobSession),
              200);
    EXPECT_EQ(Row(alice).status, 1);
}

TEST_F(AccountServerTest, MalformedBodiesAreRefusedAndNothingIsWritten) {
    const AccountRow before = Row(alice);
    // Ends in an open data= so that whatever is appended becomes its value. Name, hash and session
    // are right, which leaves the shape of the form as the reason to refuse it.
    const std::string signedPrefix = StandIn::Form(Signed("alice", {{"typ", "8"}, {"key", "friends"}})) + "&data=";
    // In turn: a bad escape, a repeated field, a 70 KiB value that is over the 64 KiB field limit
    // but within the body limit, and a field without '='.
    for (const std::string& body : {signedPrefix + "%zz", signedPrefix + "x&data=y", signedPrefix + std::string(70 * 1024, 'f'),
                                    std::string("typ")}) {
        auto reply = standIn.Post("kx_DataBase.php", body, aliceSession);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 400) << body.substr(0, 60);
    }
    // 300 KiB is past both limits. The refusal still has to arrive as a reply; a dropped
    // connection would fail the ASSERT.
    auto huge = standIn.Post("kx_DataBase.php", signedPrefix + std::string(300 * 1024, 'f'), aliceSession);
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->status, 400) << "a body over 256 KiB";
    EXPECT_EQ(Row(alice).friends, before.friends);
}

TEST_F(AccountServerTest, SignInsAnswerWithEveryKeyAndTheServerDecidesThePassword) {
    auto reply = standIn.Post("kx_Login.php", StandIn::Form({{"name", "alice"}, {"password", "alice-pw"}, {"appAuth", "signwell"}}));
    ASSERT_TRUE(reply);
    // rfind from position 0 tests for a prefix: success has to be the first line, with the fields
    // on the lines after it.
    ASSERT_EQ(reply->body.rfind("success\n", 0), 0u) << reply->body;
    // Searching with the newline and the bar keeps similar keys apart: "\nclan|" is not satisfied
    // by the clan_invitations line.
    for (const char* key : {"id", "name", "nick", "email", "kills", "deaths", "score", "playtime", "status", "verify", "auth",
                            "friends", "coins", "ip", "meta", "referral_code", "referral_meta", "purchases", "clan",
                            "clan_invitations", "session"})
        EXPECT_NE(reply->body.find(std::string("\n") + key + "|"), std::string::npos) << key;
    EXPECT_EQ(reply->body.find("alice-pw"), std::string::npos);
    EXPECT_EQ(reply->body.find(alice.passwordHash), std::string::npos);

    standIn.Add("carol", "carol-pw", false);
    // A null body means that the text is not checked. A wrong password and an unknown name both
    // give 401, so the status does not tell whether an account exists. carol's password is right
    // but she is unverified: that is a 200 whose whole body is 7, without a session.
    const struct {
        std::string name, password;
        int status;
        const char* body;
    } cases[] = {{"alice", "wrong", 401, nullptr}, {"nobody", "x", 401, nullptr}, {"carol", "carol-pw", 200, "7"}};
    for (const auto& c : cases) {
        auto r = standIn.Post("kx_Login.php", StandIn::Form({{"name", c.name}, {"password", c.password}, {"appAuth", "signwell"}}));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, c.status) << c.name;
        if (c.body) {
            EXPECT_EQ(r->body, c.body);
        }
    }
}

TEST_F(AccountServerTest, FailedSignInsAndRequestsAreLimitedPerAddress) {
    // 10 failed sign-ins of one account: the 11th attempt is refused, even with the right password.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(PostStatus("kx_Login.php", {{"name", "bob"}, {"password", "guess"}, {"appAuth", "signwell"}}, ""), 401);
    // With the right password the limit is the one ground left for refusal, and 429 instead of 401
    // tells the two apart.
    EXPECT_EQ(PostStatus("kx_Login.php", {{"name", "bob"}, {"password", "bob-pw"}, {"appAuth", "signwell"}}, ""), 429);

    // 120 requests a minute from one address: the fixture already sent 2 sign-ins and 11 attempts.
    int sent = 13;
    // A separate client, since StandIn::Post sends forms. The limit goes by address, so these
    // requests add to the 13 already sent.
    httplib::Client client("127.0.0.1", standIn.server->port());
    // 107 more requests reach 120, and each must still get 200, so the limit does not strike
    // early. The refused sign-in is among the 13: a 429 counts as a request too. The sum holds
    // only while the whole test fits in one minute.
    while (sent < 120) {
        auto r = client.Get("/kx_Init.php");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
        ++sent;
    }
    auto refused = client.Get("/kx_Init.php");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 429) << "the 121st request";
}

TEST(AccountServerEncryption, SecureFieldsAreReadWithTheKeyAndRepliesGoOutEncrypted) {
    // The fixture does not fit here: its server runs without encrypt, and its SetUp signs in with
    // clear fields, which an encrypting server refuses.
    AccountServerSettings settings;
    settings.encrypt = true;
    settings.verbose = true;
    StandIn standIn(settings);
    ASSERT_TRUE(standIn.started);
    standIn.Add("alice", "alice-pw");

    auto key = standIn.Post("kx_Security.php", StandIn::Form({{"keygen", "1"}, {"session_id", "5"}}));
    ASSERT_TRUE(key);
    ASSERT_EQ(key->body.rfind("success<RSAKeyValue>", 0), 0u);
    // "success" is 7 characters long, so substr(7) leaves the XML from <RSAKeyValue> on.
    engine::RsaKeyResult publicKey = engine::RsaPublicKey::FromXml(key->body.substr(7));
    ASSERT_TRUE(publicKey);
    // RSA output is binary, so Base64 makes it text. Base64 may contain +, which a form reads as a
    // space, so sealed values must go through StandIn::Form to be escaped.
    auto seal = [&](const std::string& value) { return engine::Base64Encode(publicKey.key.Encrypt(value).data); };

    ::testing::internal::CaptureStderr();
    // A clear secure field: refused.
    EXPECT_EQ(standIn.Post("kx_Login.php", StandIn::Form({{"name", "alice"}, {"password", seal("alice-pw")},
                                                          {"appAuth", seal("signwell")}, {"sid", "123"}}))->status,
              400);
    // The same form with the name sealed as well. sid stays in the clear, and the key of the reply
    // is made from it.
    auto reply = standIn.Post("kx_Login.php", StandIn::Form({{"name", seal("alice")}, {"password", seal("alice-pw")},
                                                             {"appAuth", seal("signwell")}, {"sid", "123"}}));
    // Ends the capture, and has to come before the ASSERTs below: a fatal failure returns at once
    // and would leave stderr captured.
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->status, 200);
    ASSERT_EQ(reply->body.rfind("encrypt", 0), 0u);
    auto cipher = engine::Base64Decode(reply->body.substr(7));
    ASSERT_TRUE(cipher);
    auto iv = engine::Base64Decode(settings.replyIV);
    // The key is the SHA-256 of the sid sent with the form, 32 bytes as AES-256 takes, and the IV
    // comes from the settings. Another sid in the form needs the same change here.
    engine::CryptoResult plain = engine::AesCbcDecrypt(engine::Sha256(std::string("123")), *iv, *cipher);
    ASSERT_TRUE(plain);
    const std::string text(plain.data.begin(), plain.data.end());
    EXPECT_EQ(text.rfind("success\n", 0), 0u);
    const std::size_t at = text.find("\nsession|");
    ASSERT_NE(at, std::string::npos);
    // The marker "\nsession|" is 9 characters long and the token 64; a change in the token's
    // length has to be followed here.
    const std::string session = text.substr(at + 9, 64);

    // The log: method, script, operation, status and address; never a value.
    EXPECT_NE(log.find("POST kx_Login op=- status=400 from 127.0.0.1"), std::string::npos) << log;
    EXPECT_NE(log.find("POST kx_Login op=- status=200 from 127.0.0.1"), std::string::npos) << log;
    // The captured text covers the refused and the accepted sign-in. The session comes from the
    // decrypted reply, so the search is for this run's real token.
    for (const std::string& secret : {std::string("alice-pw"), session, standIn.Hash("alice"), std::string("804317")})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}
