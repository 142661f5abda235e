// The account web client over real HTTP on loopback: how replies are read,
// encrypted replies, signed forms and secure fields, the key request, and
// requests bound to a component that goes away.

#include <gtest/gtest.h>

#include "AccountClientSupport.h"
#include "accounts/backend/kx_DataBaseUtils.h"
#include "accounts/backend/kx_SignwellSecurity.h"
#include "platform/core/Log.h"
#include "platform/crypto/RsaPrivateKey.h"
#include "platform/data/Base64.h"
#include "platform/web/testing/FixtureHttpServer.h"

using namespace Vantor;
using engine::testing::CannedReply;
using Status = SignwellResult::Status;

namespace {

// Each test sets canned replies on the loopback server, sends forms through the inherited client
// helpers, and then checks either the parsed result or the request the server recorded. The test
// framework builds a new fixture for each test, so replies and request counts do not carry over.
class SignwellWireTest : public vantor_test::AccountClient {
protected:
    // A later call replaces the reply for the same path, which lets one test walk through many
    // replies.
    void Serve(int status, const std::string& body) {
        CannedReply reply;
        reply.status = status;
        reply.body = body;
        server.Reply("POST", "/reply.php", reply);
    }
    // The optional is empty when no result came back, so check it before reading the result.
    std::optional<SignwellResult> Ask() { return Post(server.Url("/reply.php"), SignwellForm{}); }

    engine::testing::FixtureHttpServer server;
};

// Keeps the form's own order, so comparing with a list checks order, missing fields and extra
// fields at once.
std::vector<std::string> Names(const engine::WebForm& form) {
    std::vector<std::string> names;
    for (const auto& f : form.fields()) names.push_back(f.name);
    return names;
}

}  // namespace

TEST_F(SignwellWireTest, RepliesAreReadAsTheBackendSendsThem) {
    const struct {
        int status;
        std::string body;
        Status state;
        // Compared only in rows where isError is false, so the text of the 409 and 400 rows is not
        // checked.
        std::string text;
        bool isError;
    } cases[] = {
        {200, "success", Status::Success, "", false},
        {200, "successABC", Status::Success, "ABC", false},
        {200, "Success", Status::Unknown, "Success", false},  // the marker is case-sensitive
        {200, "ok", Status::Unknown, "ok", false},
        {202, R"({"reason":"x"})", Status::Unknown, R"({"reason":"x"})", false},
        {409, "absent", Status::Error, "absent", true},
        {400, "success", Status::Error, "", true},  // 400 and above are transport failures
        {200, "encryptABC", Status::Unknown, "encryptABC", false},  // encryption off: taken literally
    };
    for (const auto& c : cases) {
        Serve(c.status, c.body);
        std::optional<SignwellResult> result = Ask();
        ASSERT_TRUE(result.has_value()) << c.body;
        EXPECT_EQ(result->resultState, c.state) << c.body;
        EXPECT_EQ(result->isError(), c.isError) << c.body;
        EXPECT_EQ(result->HTTPCode(), c.status) << c.body;
        // The raw text keeps the marker that Text() strips: for "successABC" the raw text is
        // "successABC" and the text is "ABC".
        EXPECT_EQ(result->RawText(), c.body);
        if (!c.isError) {
            EXPECT_EQ(result->Text(), c.text) << c.body;
        }
    }
    // A result kept after its callback still holds its own copies.
    Serve(200, "successkept");
    std::optional<SignwellResult> kept = Ask();
    Serve(200, "successother");
    Ask();
    EXPECT_EQ(kept->Text(), "kept");

    // Printed replies never show a session, password or hash value.
    Serve(200, "success\nname|alice\nsession|s3ss10n-t0ken\n");
    std::optional<SignwellResult> login = Ask();
    // Started after the request, so the counts below cover just the two print calls. Each of them
    // writes the reply once, hence 2.
    engine::LogCapture log;
    login->Print(false);
    login->PrintError();
    EXPECT_EQ(log.Count("s3ss10n-t0ken"), 0);
    EXPECT_EQ(log.Count("session|(hidden)"), 2);
    EXPECT_EQ(log.Count("name|alice"), 2);
}

TEST_F(SignwellWireTest, EncryptedRepliesAreDecryptedWithTheRunsKey) {
    // The ciphertext below is fixed, so it decrypts only with the IV and key it was made with.
    // Changing this setting or the run's key breaks the expectation.
    Settings({{"PeerToPeerEncryption", true}, {"ReplyIV", "AAAAAAAAAAAAAAAAAAAAAA=="}});
    Serve(200, "encryptG6lA2415vxkyruzWW5NWig==");  // "successXYZ" under SHA-256("123")
    std::optional<SignwellResult> result = Ask();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->resultState, Status::Success);
    EXPECT_EQ(result->Text(), "XYZ");
    // The readable raw text is the decrypted reply with its marker still on, while Text() has it
    // removed.
    EXPECT_EQ(result->RawTextReadable(), "successXYZ");

    // Not Base64, or not decryptable: empty text, Unknown, a log line, and the callback ran.
    for (const char* body : {"encrypt!!not base64!!", "encryptAAAAAAAAAAAAAAAAAAAAAA=="}) {
        // A new capture for each body, so the count of 1 belongs to that body alone.
        engine::LogCapture log;
        Serve(200, body);
        result = Ask();
        ASSERT_TRUE(result) << body;
        EXPECT_EQ(result->resultState, Status::Unknown) << body;
        EXPECT_EQ(result->Text(), "") << body;
        EXPECT_EQ(log.Count("could not be decrypted"), 1) << body;
    }
}

TEST_F(SignwellWireTest, FormsAreSignedInTheirOrder) {
    // Must run before MakeDataBase, because the same call adds "sid" once the account client
    // exists.
    SignwellForm anonymous = kx_DataBaseUtils::CreateWWWForm(FormHashParm::Name, true);
    EXPECT_EQ(Names(anonymous), (std::vector<std::string>{"name", "hash"})) << "no sid without the account client";
    EXPECT_EQ(*anonymous.Find("name"), "0");
    // The secure-field test expects this same hash with the client present but nobody signed in,
    // so the value follows the user and not the presence of the client.
    EXPECT_EQ(*anonymous.Find("hash"), "d3cc8708c8adeedb8b95ed201f1b7e07");

    kx_DataBase* db = MakeDataBase();
    auto alice = std::make_shared<LoginUserInfo>();
    alice->ID = 42;
    alice->LoginName = "alice";
    // From here the signed name is alice's, which is why the next hash differs from the anonymous
    // one.
    db->SetLocalUser(alice);
    SignwellForm named = kx_DataBaseUtils::CreateWWWForm(FormHashParm::Name, true);
    EXPECT_EQ(Names(named), (std::vector<std::string>{"name", "hash", "sid"}));
    EXPECT_EQ(*named.Find("hash"), "2038c2017e22df8c8cdf461444ec28e9");
    EXPECT_EQ(*named.Find("sid"), "123");
    // The overload with two flags signs the user's ID instead of the name and adds no name field.
    // The second flag, false here, leaves out "sid".
    SignwellForm byId = kx_DataBaseUtils::CreateWWWForm(true, false);
    EXPECT_EQ(Names(byId), (std::vector<std::string>{"hash"}));
    // The ID is hashed as decimal text, so 42 goes in as "42".
    EXPECT_EQ(*byId.Find("hash"), kx_DataBaseUtils::CreateSecretHash("42"));
    EXPECT_EQ(Names(kx_DataBaseUtils::CreateWWWForm(FormHashParm::None, true)), (std::vector<std::string>{"sid"}));

    EXPECT_EQ(kx_SignwellDataBase::GetAPIToken(), "43b678ab1a62a3a0a14996f49283f40b");
    EXPECT_EQ(kx_DataBase::GetUserToken(), "43b678ab1a62a3a0a14996f49283f40b");
    EXPECT_EQ(kx_DataBaseUtils::CreateSecretHash("\xC3\xA9t\xC3\xA9"), kx_DataBaseUtils::CreateSecretHash("?t?"))
        << "a character outside ASCII hashes as ?";
    // Md5Sum writes upper-case hex, while the tokens above are the same digits in lower case. A
    // plain string comparison between the two would fail.
    EXPECT_EQ(kx_DataBaseUtils::Md5Sum("804317"), "43B678AB1A62A3A0A14996F49283F40B");
}

TEST_F(SignwellWireTest, SecureFieldsNeverTravelInClearOrEmpty) {
    Settings({{"PeerToPeerEncryption", true}});
    // A request that did get out would be answered with success, so the error seen below can only
    // come from the client holding it back.
    server.Reply("POST", "/secure.php", CannedReply{200, "success", "text/plain", {}, {}});
    kx_DataBase* db = MakeDataBase();

    // No key yet, then a refused (99-character) key: nothing is posted, the callback hears why.
    for (const std::string& key : {std::string(), std::string(99, 'k')}) {
        db->RSAPublicKey = key;
        engine::LogCapture log;
        SignwellForm form = kx_DataBaseUtils::CreateWWWForm(FormHashParm::Name, true);
        kx_DataBaseUtils::AddSecureField(form, "password", "pa55");
        // The three lines are for name, hash and password. The capture has to exist before the
        // form is built, because name and hash are encrypted as they are added. An empty key is
        // passed over without a log line.
        EXPECT_EQ(log.Count("RSA key is null or not valid."), key.empty() ? 0 : 3) << "once a field";
        for (const auto& f : form.fields())
            if (f.name != "sid") {
                // A field that cannot be encrypted stays in the form with an empty value, not with
                // its plain one.
                EXPECT_EQ(f.value, "") << f.name;
            }
        std::optional<SignwellResult> result = Post(server.Url("/secure.php"), std::move(form));
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->isError());
        EXPECT_EQ(result->ErrorText(), "No server key: secure fields not sent");
    }
    // Checked before the valid key is used, since the post further down does reach this path.
    EXPECT_EQ(server.RequestCount("/secure.php"), 0u);

    // With the server's key: each secure value decrypts back, "sid" stays plain.
    engine::RsaPrivateKey key = engine::RsaPrivateKey::Generate(1024).key;
    // Set before the form is built, because fields are encrypted when added and not when posted.
    db->RSAPublicKey = key.PublicKeyXml();
    SignwellForm form = kx_DataBaseUtils::CreateWWWForm(FormHashParm::Name, true);
    // Numbers are encrypted as their decimal text, so the server reads "250".
    kx_DataBaseUtils::AddSecureField(form, "coins", 250);
    ASSERT_TRUE(Post(server.Url("/secure.php"), std::move(form)));
    auto sent = server.LastRequest("/secure.php");
    ASSERT_TRUE(sent);
    // Undoes the two layers of a secure field, Base64 outside and RSA inside.
    auto open = [&key](const std::string& value) {
        engine::CryptoResult plain = key.Decrypt(*engine::Base64Decode(value));
        return std::string(plain.data.begin(), plain.data.end());
    };
    EXPECT_EQ(open(sent->Param("name")), "0");
    EXPECT_EQ(open(sent->Param("hash")), "d3cc8708c8adeedb8b95ed201f1b7e07");
    EXPECT_EQ(open(sent->Param("coins")), "250");
    EXPECT_EQ(sent->Param("sid"), "123");
}

TEST_F(SignwellWireTest, TheKeyIsKeptOnlyFromAReadableSuccessAndEveryWaiterHearsBack) {
    // The key request appends its script name to this path, so the trailing slash is needed to
    // reach /kx_Security.php.
    Settings({{"PhpHostPath", server.baseUrl() + "/"}});
    kx_DataBase* db = MakeDataBase();
    auto* security = engine::GameObject::Create("Security")->AddComponent<kx_SignwellSecurity>();
    EXPECT_EQ(kx_SignwellSecurity::Instance(), security);
    const std::string xml = engine::RsaPrivateKey::Generate(1024).key.PublicKeyXml();
    const struct {
        int status;
        std::string body;
        // What both the callback and the database must hold afterwards. It is empty in three rows:
        // a success whose body is no key, a valid key without the success marker, and a server
        // error.
        std::string kept;
    } cases[] = {{200, "success" + xml, xml}, {200, "successnot a key", ""}, {200, xml, ""}, {500, "boom", ""}};
    for (const auto& c : cases) {
        // The first case leaves a valid key behind, which would otherwise show up in the cases
        // that expect none.
        db->RSAPublicKey.clear();
        server.Reply("POST", "/kx_Security.php", CannedReply{c.status, c.body, "text/plain", {}, {}});
        // An optional tells a callback that never ran from one that ran with an empty key, which
        // is how a failure is reported.
        std::optional<std::string> heard;
        security->RequestRSAPublicKey([&heard](const std::string& key) { heard = key; });
        ASSERT_TRUE(FramesUntil([&] { return heard.has_value(); })) << c.body;
        EXPECT_EQ(*heard, c.kept) << c.body;
        EXPECT_EQ(db->RSAPublicKey, c.kept) << c.body;
    }
    auto sent = server.LastRequest("/kx_Security.php");
    EXPECT_EQ(sent->Param("keygen"), "1");
    EXPECT_EQ(sent->Param("session_id"), "123");
    EXPECT_EQ(sent->Param("hash"), "");
}

TEST_F(SignwellWireTest, ADisabledOrDestroyedComponentDropsTheCallback) {
    // The 50 ms delay keeps the exchange open long enough for the carrier to go away before the
    // answer arrives.
    CannedReply slow{200, "success", "text/plain", {}, std::chrono::milliseconds(50)};
    server.Reply("POST", "/slow.php", slow);
    for (bool destroy : {false, true}) {
        auto* carrier = engine::GameObject::Create("Carrier")->AddComponent<vantor_test::RequestCarrier>();
        bool called = false;
        kx_SignwellWebRequest runner(carrier);
        runner.POST(server.Url("/slow.php"), SignwellForm{}, [&called](const SignwellResult&) { called = true; });
        // One frame passes after the post, so the carrier is lost during the exchange and not
        // before it.
        client.Tick(0.01f);
        if (destroy) engine::Destroy(carrier->gameObject());
        else carrier->SetEnabled(false);
        // Until the exchange is over (answered or dropped), then a few frames more.
        ASSERT_TRUE(FramesUntil([] { return engine::WebService::Client().activeCount() == 0; }));
        // The condition is never true, so all 30 frames run. They give a late callback time to
        // show itself after the active count has reached 0.
        FramesUntil([] { return false; }, 30);
        EXPECT_FALSE(called) << (destroy ? "destroyed" : "disabled");
    }
}
