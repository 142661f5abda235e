// The account backend stand-in on an ephemeral loopback port, reached through
// the game's request runner: start request, server key, sign-in with every
// key of the record, refused sign-ins, the session on account saves, and the
// whole exchange with request encryption on.

#include <gtest/gtest.h>

#include "AccountClientSupport.h"
#include "accounts/backend/kx_DataBaseUtils.h"
#include "accounts/backend/kx_SignwellSecurity.h"
#include "foundation/services/SdkServices.h"
#include "platform/core/Log.h"
#include "progression/spinwheel/zt_SpinWheelData.h"
#include "server/accounts/AccountServer.h"
#include "server/accounts/PasswordHash.h"

using namespace Vantor;
using URL = kx_SignwellDataBase::URLType;

namespace {

// Each test serves first, then points the client at the server and creates its account client. The
// server is built on *store, and store is declared before it, so member destruction removes the
// server first and the store it works on last.
class AccountStandInTest : public vantor_test::AccountClient {
protected:
    // Has to run before Settings, because port 0 lets the system pick a free port and baseUrl() is
    // only known once the server listens.
    void Serve(vantor::accounts::AccountServerSettings settings = {}) {
        std::string error;
        store = vantor::accounts::AccountStore::Open(vantor::accounts::OpenSqlite("", &error), &error);
        ASSERT_TRUE(store) << error;
        // Replaces whatever count the caller passed and matches the 1000 that Add hashes with.
        settings.passwordIterations = 1000;
        server = std::make_unique<vantor::accounts::AccountServer>(*store, settings);
        ASSERT_TRUE(server->Start("127.0.0.1", 0));
        Add("alice", "alice-pw", true);
        Add("carol", "carol-pw", false);
    }
    // The server is null when a test never reached its creation in Serve. It stops before the base
    // fixture takes the client side down.
    void TearDown() override {
        if (server) server->Stop();
        vantor_test::AccountClient::TearDown();
    }
    void Add(const std::string& name, const std::string& password, bool verified) {
        vantor::accounts::AccountRow row;
        row.name = name;
        row.nick = name + "_nick";
        row.email = name + "@example.com";
        row.verify = verified ? "done" : "";
        // Two balances joined by '&', which the client parses to {100, 5}. The coin tests change
        // the first and expect the second to stay 5.
        row.coins = "100&5";
        row.clanInvitations = "4,";
        // Avatar is a field the record knows and Missions one it does not, and the '|' inside Note
        // is a separator in the replies. One row thus covers typed fields, unknown fields and
        // escaping.
        row.meta = R"({"rawData":{"Avatar":2,"Missions":{"Note":"a|b"}}})";
        row.passwordHash = vantor::accounts::HashPassword(password, 1000);
        store->Insert(row);
    }
    std::string Url(URL type) { return kx_SignwellDataBase::Instance()->GetUrl(type); }

    // Only posts the form and hands back the reply. Putting the record and session into the
    // account client is left to the caller, as SignInAlice does.
    std::optional<SignwellResult> SignIn(const std::string& name, const std::string& password) {
        return Post(Url(URL::Login), vantor_test::SignInForm(name, password));
    }
    static std::map<std::string, std::string> Lines(const std::string& text) { return vantor_test::ReplyPairs(text); }
    // Signs the account client in as alice with the reply's record and session (nothing on failure).
    std::shared_ptr<LoginUserInfo> SignInAlice(kx_DataBase* db) {
        std::optional<SignwellResult> reply = SignIn("alice", "alice-pw");
        if (!reply || reply->resultState != SignwellResult::Status::Success) return nullptr;
        std::map<std::string, std::string> pairs = Lines(reply->Text());
        auto alice = std::make_shared<LoginUserInfo>();
        if (!alice->ParseFullData(pairs)) return nullptr;
        // OnLogin takes the record but not the session: the first test saves right after OnLogin
        // and gets 403 until SessionToken is set as well.
        db->OnLogin(alice);
        db->SessionToken = pairs["session"];
        return alice;
    }
    // Stores the friends column of the signed-in account.
    std::optional<SignwellResult> SaveFriends(const std::string& friends) {
        // The type, id and column name go as secure fields, the value as a plain one. LocalUser
        // must be set beforehand, since its ID picks the row.
        SignwellForm form = kx_DataBaseUtils::CreateWWWForm(FormHashParm::Name, true);
        kx_DataBaseUtils::AddSecureField(form, "typ", 8);
        kx_DataBaseUtils::AddSecureField(form, "id", kx_DataBase::Instance()->LocalUser->ID);
        kx_DataBaseUtils::AddSecureField(form, "key", "friends");
        form.AddField("data", friends);
        return Post(Url(URL::DataBase), std::move(form));
    }

    std::unique_ptr<vantor::accounts::AccountStore> store;
    std::unique_ptr<vantor::accounts::AccountServer> server;
};

}  // namespace

// The steps build on each other: the sign-in reply fills pairs, pairs fills user, and both the
// user and the session in pairs are needed for the save at the end.
TEST_F(AccountStandInTest, TheGameSignsInAndSavesThroughItsRunner) {
    Serve();
    Settings({{"PhpHostPath", server->baseUrl()}});
    kx_DataBase* db = MakeDataBase();

    std::optional<SignwellResult> init = Get(Url(URL::Init));
    ASSERT_TRUE(init);
    EXPECT_EQ(init->Text(), "127.0.0.1|0.1.0|off|false");

    auto* security = engine::GameObject::Create("Security")->AddComponent<kx_SignwellSecurity>();
    std::optional<std::string> key;
    security->RequestRSAPublicKey([&key](const std::string& k) { key = k; });
    // The key arrives through a callback while frames run, so the test has to step frames rather
    // than read it straight after the request.
    ASSERT_TRUE(FramesUntil([&] { return key.has_value(); }));
    EXPECT_EQ(*key, server->PublicKeyXml());
    // The same text is kept on the account client, where the encrypted sign-in of the next test
    // depends on it.
    EXPECT_EQ(db->RSAPublicKey, *key);

    std::optional<SignwellResult> reply = SignIn("alice", "alice-pw");
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->resultState, SignwellResult::Status::Success) << reply->RawText();
    std::map<std::string, std::string> pairs = Lines(reply->Text());
    // Looks keys up with count, because operator[] would insert a missing key with an empty value
    // and hide its absence.
    for (const std::string& required : LoginUserInfo::RequiredKeys()) EXPECT_TRUE(pairs.count(required)) << required;
    for (const char* more : {"clan", "clan_invitations", "session", "purchases"}) EXPECT_TRUE(pairs.count(more)) << more;
    EXPECT_EQ(pairs["meta"], R"({"rawData":{"Avatar":2,"Missions":{"Note":"a\u007cb"}}})") << "a '|' of JSON is escaped";
    auto user = std::make_shared<LoginUserInfo>();
    ASSERT_TRUE(user->ParseFullData(pairs));
    EXPECT_EQ(user->LoginName, "alice");
    EXPECT_EQ(user->Coins, (std::vector<int>{100, 5}));
    EXPECT_EQ(user->metaData.rawData.Avatar, 2);
    EXPECT_EQ(user->metaData.rawData.Others["Missions"]["Note"], "a|b");
    // Add sets no role on the row, so this is what an account without one reads as.
    EXPECT_EQ(user->Role.ToString(), "None");
    EXPECT_EQ(pairs["session"].size(), 64u);

    // Refused sign-ins: the transport reports 401; an unverified account answers code 7.
    for (const auto& [name, password] : {std::pair{"alice", "wrong"}, std::pair{"nobody", "x"}}) {
        std::optional<SignwellResult> refused = SignIn(name, password);
        ASSERT_TRUE(refused);
        EXPECT_TRUE(refused->isError()) << name;
        // A wrong password and an unknown name get the same status, so the status does not tell a
        // caller whether an account exists.
        EXPECT_EQ(refused->HTTPCode(), 401) << name;
    }
    // Carol's password is right, so only her empty verify field can cause this refusal.
    std::optional<SignwellResult> unverified = SignIn("carol", "carol-pw");
    ASSERT_TRUE(unverified);
    EXPECT_EQ(unverified->resultState, SignwellResult::Status::Unknown);
    EXPECT_EQ(unverified->Text(), "7");

    // Account saves carry the session while the account client holds one.
    db->OnLogin(user);
    std::optional<SignwellResult> withoutSession = SaveFriends("bob");
    ASSERT_TRUE(withoutSession);
    EXPECT_EQ(withoutSession->HTTPCode(), 403);
    db->SessionToken = pairs["session"];
    // Uses another value than the refused save, so the row check below cannot be met by "bob"
    // having slipped through without a session.
    std::optional<SignwellResult> saved = SaveFriends("bob/carl");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->resultState, SignwellResult::Status::Success);
    EXPECT_EQ(store->FindByName("alice")->friends, "bob/carl");
}

// Signs in twice with the same credentials, before and after the key is fetched, so the key is
// what makes the difference between the local error and the encrypted success.
TEST_F(AccountStandInTest, WithEncryptionTheSecureFieldsAndRepliesTravelEncrypted) {
    vantor::accounts::AccountServerSettings settings;
    settings.encrypt = true;
    Serve(settings);
    // Both ends must agree: encrypt on the server goes with PeerToPeerEncryption on the client,
    // and ReplyIV is copied from the server's settings so that the client can read the replies.
    Settings({{"PhpHostPath", server->baseUrl()}, {"PeerToPeerEncryption", true}, {"ReplyIV", settings.replyIV}});
    kx_DataBase* db = MakeDataBase();

    // Before the key: nothing goes out.
    std::optional<SignwellResult> early = SignIn("alice", "alice-pw");
    ASSERT_TRUE(early);
    EXPECT_EQ(early->ErrorText(), "No server key: secure fields not sent");

    auto* security = engine::GameObject::Create("Security")->AddComponent<kx_SignwellSecurity>();
    bool heard = false;
    security->RequestRSAPublicKey([&heard](const std::string&) { heard = true; });
    ASSERT_TRUE(FramesUntil([&] { return heard; }));
    ASSERT_FALSE(db->RSAPublicKey.empty());

    std::optional<SignwellResult> reply = SignIn("alice", "alice-pw");
    ASSERT_TRUE(reply);
    // rfind with position 0 tries only the start of the text, so this is a prefix test. RawText
    // still has the marker, while Text() below already gives the readable pairs.
    EXPECT_EQ(reply->RawText().rfind("encrypt", 0), 0u);
    ASSERT_EQ(reply->resultState, SignwellResult::Status::Success) << reply->RawText();
    auto user = std::make_shared<LoginUserInfo>();
    EXPECT_TRUE(user->ParseFullData(Lines(reply->Text())));
    EXPECT_EQ(user->NickName, "alice_nick");
}

TEST_F(AccountStandInTest, TheSharedWheelIsFetchedWithoutHoldingTheFrame) {
    Serve();
    Settings({{"PhpHostPath", server->baseUrl()}});
    kx_DataBase* db = MakeDataBase();
    db->spinWheelCommon.version = 9;
    // Shared between the test and the routine, which fills it some frames later. Empty means not
    // answered yet, and a failure is written as "error", so waiting for any text covers both
    // outcomes.
    auto reply = std::make_shared<std::string>();
    Carrier()->StartCoroutine(zt_SpinWheelData::AwaitServerData(reply, 10.0f));
    EXPECT_TRUE(reply->empty()) << "the routine waits; the frame goes on";
    ASSERT_TRUE(FramesUntil([&] { return !reply->empty(); }));
    EXPECT_TRUE(db->RebuildSpinWheel(*reply));
    EXPECT_EQ(db->spinWheelCommon.version, 1) << "the stand-in's empty wheel";
    EXPECT_TRUE(db->spinWheelCommon.metadata.empty());

    // No server: "error", and the wheel stays as it was.
    db->spinWheelCommon.version = 9;
    server->Stop();
    // Without this the first reply would still be there and the wait below would end before the
    // second routine had answered.
    reply->clear();
    Carrier()->StartCoroutine(zt_SpinWheelData::AwaitServerData(reply, 10.0f));
    ASSERT_TRUE(FramesUntil([&] { return !reply->empty(); }));
    EXPECT_EQ(*reply, "error");
    EXPECT_FALSE(db->RebuildSpinWheel(*reply));
    EXPECT_EQ(db->spinWheelCommon.version, 9);
}

// Follows the row in the store and the client's own record side by side, through accepted saves
// first and a refused one last.
TEST_F(AccountStandInTest, EachSaveOfTheSignedInAccountChangesItsRowInTheOrderMade) {
    Serve();
    Settings({{"PhpHostPath", server->baseUrl()}, {"BanComprobationInMid", false}});
    kx_DataBase* db = MakeDataBase();
    std::shared_ptr<LoginUserInfo> alice = SignInAlice(db);
    ASSERT_TRUE(alice);

    // Two coin saves in one frame: the row gains both, the balance is the last reply's.
    db->SaveNewCoins(5, 0);
    db->SaveNewCoins(7, 0);
    EXPECT_TRUE(db->IsRunningTask());
    int framesRunning = 0;
    ASSERT_TRUE(FramesUntil([&] {
        if (db->IsRunningTask()) ++framesRunning;
        return !db->IsRunningTask();
    }));
    EXPECT_GT(framesRunning, 0);
    // 100 + 5 + 7 = 112. Had each save sent a total worked out from the 100 the client held at the
    // time, the row would end at 107.
    EXPECT_EQ(store->FindByName("alice")->coins, "112&5");
    EXPECT_EQ(alice->Coins[0], 112);

    // Totals, play time, metadata and a column, each as the stand-in then reports it.
    SignwellUpdateFields totals;
    // Add leaves these columns at their defaults, so the row should end at exactly the amounts
    // sent: 3, 1 and 250.
    totals.AddField("kills", 3);
    totals.AddField("deaths", 1);
    totals.AddField("score", 250);
    std::optional<bool> updated;
    db->UpdateUserData(totals, [&](bool ok) { updated = ok; });
    // SaveUserMetaData is given no data, only a callback, so the change has to be in the signed-in
    // record before the call.
    alice->metaData.rawData.Avatar = 5;
    std::optional<bool> meta;
    db->SaveUserMetaData([&](bool ok) { meta = ok; });
    db->SaveValue("friends", "bob/carl", {}, true);
    // Takes the 12 gained above off again: 112 - 12 = 100, which brings the row back to "100&5".
    db->SubtractCoins(12, 0);
    ASSERT_TRUE(FramesUntil([&] { return !db->IsRunningTask(); }));
    // Comparing the optional itself also fails when the callback never ran, since an empty
    // optional is not equal to true.
    EXPECT_EQ(updated, true);
    EXPECT_EQ(meta, true);
    const vantor::accounts::AccountRow row = *store->FindByName("alice");
    EXPECT_EQ(row.kills, 3);
    EXPECT_EQ(row.deaths, 1);
    EXPECT_EQ(row.score, 250);
    EXPECT_EQ(row.friends, "bob/carl");
    EXPECT_EQ(engine::Json::parse(row.meta)["rawData"]["Avatar"], 5);
    EXPECT_EQ(row.coins, "100&5");
    EXPECT_EQ(alice->Coins[0], 100);

    // A refused save (more than the balance) leaves row and record as they were, and says false.
    std::optional<bool> refused;
    // 500 against a balance of 100. The wait is on the callback, because the false it brings is
    // part of what is checked.
    db->UpdateUserCoins(500, 0, SignwellCoinsOp::Deduct, [&](bool ok) { refused = ok; });
    ASSERT_TRUE(FramesUntil([&] { return refused.has_value(); }));
    EXPECT_FALSE(*refused);
    EXPECT_EQ(store->FindByName("alice")->coins, "100&5");
    EXPECT_EQ(alice->Coins[0], 100);
}

TEST_F(AccountStandInTest, ABanAddedWhileSignedInSignsTheAccountOutAtTheNextPeriodicCheck) {
    Serve();
    Settings({{"PhpHostPath", server->baseUrl()}, {"BanComprobationInMid", true}, {"CheckBanEach", 10}});
    // Has to be in place before SetRememberCredentials below, so that the remembered session lands
    // where the test can see it disappear.
    auto credentials = std::make_shared<engine::FakeCredentialStore>();
    SdkServices::Current().SetCredentialStore(credentials);
    kx_DataBase* db = MakeDataBase();
    // Two sign-ins of the run: one periodic check.
    std::shared_ptr<LoginUserInfo> alice = SignInAlice(db);
    ASSERT_TRUE(alice);
    // A second periodic check started by this sign-in would log the ban twice, which the count of
    // 1 further down rules out.
    db->OnLogin(alice);
    kx_SignwellDataBase::SetRememberCredentials("0:alice:pw");

    engine::LogCapture log;
    // The condition never holds, so FramesUntil uses up its whole frame limit, 60 per second: 10.5
    // s is 630 frames.
    const auto seconds = [&](float s) { FramesUntil([] { return false; }, static_cast<int>(s * 60)); };
    seconds(10.5f);  // the first check: no ban
    EXPECT_TRUE(kx_DataBase::IsUserLogged());
    vantor::accounts::BanRow ban;
    ban.name = "alice";
    ban.reason = "aimbot";
    ban.by = "Mod1";
    store->AddBan(ban);
    // Checks fall at about 10 s and 20 s. The ban is added at 10.5 s, so at 19.5 s it is still
    // unnoticed, and the 120 frames allowed below reach 21.5 s, past the second check.
    seconds(9);
    EXPECT_TRUE(kx_DataBase::IsUserLogged()) << "the next check is 10 s after the first";
    ASSERT_TRUE(FramesUntil([&] { return log.Contains("You're banned"); }, 120));
    EXPECT_EQ(log.Count("You're banned"), 1);
    EXPECT_FALSE(kx_DataBase::IsUserLogged());
    EXPECT_TRUE(credentials->entries.empty()) << "the remembered session is forgotten";
    // Another 21 s would hold two more checks of 10 s each, so a check still running would raise
    // the count.
    seconds(21);
    EXPECT_EQ(log.Count("You're banned"), 1) << "the check stopped";
}
