// The account client's operations against a recording loopback server: the forms as the backend
// reads them, field by field in order, and what each reply does to the record and the callbacks.

#include <gtest/gtest.h>

#include "AccountClientSupport.h"
#include "accounts/backend/KDSTest.h"
#include "accounts/backend/kx_DataBaseUtils.h"
#include "accounts/backend/kx_SignwellVantor.h"
#include "foundation/services/SdkServices.h"
#include "platform/core/Log.h"
#include "platform/crypto/Hash.h"
#include "platform/web/testing/FixtureHttpServer.h"

using namespace Vantor;
using engine::testing::CannedReply;
using engine::testing::RecordedRequest;

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Signs in one account, alice, on a database component whose scripts all live on the local server.
// Tests change a reply with Answer, start an operation, run frames, then look at the recorded
// requests and at the record.
class AccountOperationsTest : public vantor_test::AccountClient {
protected:
    void SetUp() override {
        // Must come first: it creates the directory that the Settings call below writes into.
        AccountClient::SetUp();
        // The server's address is known only at run time, so it is patched in here. The periodic
        // ban check is off to keep its requests out of the recordings.
        Settings({{"PhpHostPath", server.baseUrl() + "/"}, {"BanComprobationInMid", false}});
        for (const char* script : {"kx_DataBase", "kx_Admin", "kx_Account", "kx_BanList", "kx_Clan"})
            Answer(script, 200, "success");
        // The pointer does not own the component; it belongs to the game object created with it.
        db = MakeDataBase();
        // The record is shared with the database, so a reply that changes the balance shows up in
        // alice->Coins.
        alice = std::make_shared<LoginUserInfo>();
        alice->ID = 7;
        alice->LoginName = "alice";
        alice->NickName = "Alice";
        alice->IP = "10.1.2.3";
        alice->Coins = {10, 3};
        db->OnLogin(alice);
        // No sign-in request runs here, so the session token is set by hand. It later appears as
        // the Bearer value of the Authorization header.
        db->SessionToken = "session-of-alice";
    }
    // A later call for the same script replaces its reply, which lets one test step through
    // several answers.
    void Answer(const std::string& script, int status, const std::string& body) {
        CannedReply reply;
        reply.status = status;
        reply.body = body;
        server.Reply("POST", "/" + script + ".php", reply);
    }
    // Returns copies in recorded order, so back() is the latest request. Calling back() needs at
    // least one request, hence the waits before it.
    std::vector<RecordedRequest> To(const std::string& script) {
        std::vector<RecordedRequest> out;
        for (const RecordedRequest& r : server.requests())
            if (r.path == "/" + script + ".php") out.push_back(r);
        return out;
    }
    // The form's field names in the order they were sent.
    static std::vector<std::string> Names(const RecordedRequest& r) {
        // For "sid=1&hash=ab" the first pass ends at 5 and keeps "sid", the second starts at 6 and
        // keeps "hash". Names are taken raw, without decoding.
        std::vector<std::string> names;
        std::size_t start = 0;
        while (start < r.body.size()) {
            std::size_t end = r.body.find('&', start);
            // The last pair has no '&' after it and runs to the end of the body. start then
            // becomes size + 1, which ends the loop.
            if (end == std::string::npos) end = r.body.size();
            const std::string pair = r.body.substr(start, end - start);
            names.push_back(pair.substr(0, pair.find('=')));
            start = end + 1;
        }
        return names;
    }
    // Frames until every save has been answered.
    bool Drain() { return FramesUntil([this] { return !db->IsRunningTask(); }); }

    // A member of the derived class, so it is destroyed before the engine of the base class.
    engine::testing::FixtureHttpServer server;
    kx_DataBase* db = nullptr;
    std::shared_ptr<LoginUserInfo> alice;
};

// Comparing whole name vectors pins both the set of fields and their order, which differs between
// operations: the column update begins with sid, the coin update with name.
TEST_F(AccountOperationsTest, EachOperationSendsItsFieldsInTheBackendsOrder) {
    // Columns travel as two parallel lists joined with bars, so the first key belongs to the first
    // value: kills is 4 and deaths is 2.
    SignwellUpdateFields columns;
    columns.AddField("kills", 4);
    columns.AddField("deaths", 2);
    std::optional<bool> updated;
    db->UpdateUserData(columns, [&](bool ok) { updated = ok; });
    // The callback and the recorded request exist only once frames have run, so the checks have to
    // wait for the queue to empty.
    ASSERT_TRUE(Drain());
    EXPECT_EQ(updated, true);
    RecordedRequest update = To("kx_DataBase").back();
    EXPECT_EQ(Names(update), (std::vector<std::string>{"sid", "hash", "name", "id", "typ", "key", "values"}));
    // The hash of an update is made from the login name. The role change and the deletion below
    // hash the id they send instead, "12" and "7".
    EXPECT_EQ(update.Param("hash"), kx_DataBaseUtils::CreateSecretHash("alice"));
    EXPECT_EQ(update.Param("id"), "7");
    EXPECT_EQ(update.Param("typ"), "1");
    EXPECT_EQ(update.Param("key"), "kills|deaths");
    EXPECT_EQ(update.Param("values"), "4|2");
    EXPECT_EQ(update.Header("Authorization"), "Bearer session-of-alice");

    {
        engine::LogCapture log;
        // 10 - 10 = 0 is already enough for the warning, which is logged once. It does not stop
        // the save: the request checked below still goes out.
        db->UpdateUserCoins(10, 0, SignwellCoinsOp::Deduct);  // leaves exactly 0
        EXPECT_EQ(log.Count("User wallet shouldn't be negatived.", static_cast<int>(engine::LogType::Warning)), 1);
    }
    ASSERT_TRUE(Drain());
    RecordedRequest coins = To("kx_DataBase").back();
    EXPECT_EQ(Names(coins),
              (std::vector<std::string>{"name", "hash", "sid", "id", "typ", "values", "param", "key"}));
    EXPECT_EQ(coins.Param("typ"), "6");
    EXPECT_EQ(coins.Param("values"), "10");
    EXPECT_EQ(coins.Param("param"), "0");
    EXPECT_EQ(coins.Param("key"), "2");

    std::optional<bool> role;
    // The target account's id travels in the field called name, and the role's position in data.
    // The wait is on the callback itself rather than on the database's queue.
    kx_DataBase::SetUserRole(12, SignwellAccountRoleRef(1), [&](bool ok) { role = ok; });
    ASSERT_TRUE(FramesUntil([&] { return role.has_value(); }));
    EXPECT_TRUE(*role);
    RecordedRequest admin = To("kx_Admin").back();
    EXPECT_EQ(Names(admin), (std::vector<std::string>{"sid", "name", "type", "data", "hash"}));
    EXPECT_EQ(admin.Param("name"), "12");
    EXPECT_EQ(admin.Param("type"), "8");
    EXPECT_EQ(admin.Param("data"), "1");
    EXPECT_EQ(admin.Param("hash"), kx_DataBaseUtils::CreateSecretHash("12"));

    // Deletion counts as done only with status 202; the default 200 from SetUp would make the
    // callback answer false.
    Answer("kx_Account", 202, "deleted");
    std::optional<bool> deleted;
    kx_DataBase::DeleteAccount(7, "alice", [&](bool ok) { deleted = ok; });
    ASSERT_TRUE(FramesUntil([&] { return deleted.has_value(); }));
    EXPECT_TRUE(*deleted);
    RecordedRequest account = To("kx_Account").back();
    EXPECT_EQ(Names(account), (std::vector<std::string>{"hash", "sid", "id", "data", "type"}));
    EXPECT_EQ(account.Param("hash"), kx_DataBaseUtils::CreateSecretHash("7"));
    EXPECT_EQ(account.Param("data"), "alice");
    EXPECT_EQ(account.Param("type"), "6");

    db->SaveValue("friends", "bob/carl", {}, true);
    // Starting the play-time clock sends nothing, so the last request is still the saved value.
    db->RecordTime();
    ASSERT_TRUE(Drain());
    RecordedRequest value = To("kx_DataBase").back();
    EXPECT_EQ(Names(value), (std::vector<std::string>{"name", "hash", "sid", "typ", "id", "key", "data"}));
    EXPECT_EQ(value.Param("typ"), "8");
    EXPECT_EQ(value.Param("data"), "bob/carl");
}

// The server's total wins over local arithmetic: 10 coins plus 5 would be 15, but "success250"
// makes the balance 250. A reply without a readable number changes nothing.
TEST_F(AccountOperationsTest, TheCoinReplyCarriesTheNewBalance) {
    struct Case {
        int status;
        const char* body;
        int balance;      // Coins[0] afterwards
        bool ok;          // the callback's outcome
        const char* log;  // a line that must be logged
    };
    // The number after "success" must be whole and fit an int. 99999999999 is above 2147483647, so
    // it is refused like "abc" and not cut down to some other balance.
    const Case cases[] = {
        {200, "success250", 250, true, "User coins updated, the new total is: 250"},
        {200, "successabc", 10, false, "Unknown response: successabc"},
        {200, "success99999999999", 10, false, "Unknown response: success99999999999"},
        {200, "refused", 10, false, "refused"},
        {500, "broken", 10, false, "broken"},
    };
    for (const Case& c : cases) {
        // The previous case may have moved the shared record to 250, so each case starts again
        // from 10.
        alice->Coins = {10, 3};
        Answer("kx_DataBase", c.status, c.body);
        // A new capture per case keeps the lines of earlier cases from satisfying this one's
        // check.
        engine::LogCapture log;
        int fired = 0;
        // The event is static and outlives the loop body, while the listener refers to the local
        // fired. It is therefore removed at the end of the case.
        const kx_ListenerId listener =
            kx_DataBase::OnUpdateData().Add(nullptr, [&fired](const LoginUserInfo&) { ++fired; });
        std::optional<bool> outcome;
        db->UpdateUserCoins(5, 0, SignwellCoinsOp::Add, [&](bool ok) { outcome = ok; });
        ASSERT_TRUE(Drain()) << c.body;
        EXPECT_EQ(alice->Coins[0], c.balance) << c.body;
        // An empty optional equals neither true nor false, so this also fails when the callback
        // never ran.
        EXPECT_EQ(outcome, c.ok) << c.body << ": the callback runs for every reply";
        // Listeners hear only of accepted totals, whereas the callback reports failures too.
        EXPECT_EQ(fired, c.ok ? 1 : 0) << c.body;
        EXPECT_TRUE(log.Contains(c.log)) << c.body;
        kx_DataBase::OnUpdateData().Remove(listener);
    }
}

TEST_F(AccountOperationsTest, RepliesOfQueriesAndStaffOperations) {
    // Does a column hold a value: 409 is a plain "no", not an error.
    struct Exists {
        int status;
        const char* body;
        bool found;
        int errors;
    };
    // "Found" needs both status 200 and the body "success"; 200 with another body is a quiet no.
    // Only the 500 logs an error, yet the callback still answers false.
    for (const Exists& c : {Exists{200, "success", true, 0}, Exists{200, "other", false, 0}, Exists{409, "absent", false, 0},
                            Exists{500, "down", false, 1}}) {
        Answer("kx_DataBase", c.status, c.body);
        engine::LogCapture log;
        std::optional<bool> found;
        kx_DataBase::CheckIfUserExist(Carrier(), "name", "bob", [&](bool ok) { found = ok; });
        ASSERT_TRUE(FramesUntil([&] { return found.has_value(); })) << c.status;
        EXPECT_EQ(*found, c.found) << c.status;
        EXPECT_EQ(log.Errors(), c.errors) << c.status;
    }
    RecordedRequest exists = To("kx_DataBase").back();
    // No id is sent, as the query asks about a column's value and not about one account.
    EXPECT_EQ(Names(exists), (std::vector<std::string>{"name", "hash", "sid", "typ", "key", "values"}));

    // Deleting: only the signed-in account, 202 deleted, 405 another account's parameters.
    const std::size_t before = To("kx_Account").size();
    {
        engine::LogCapture log;
        std::optional<bool> other;
        // Id 8 is not the signed-in 7, so the refusal comes inside the call itself: other is
        // checked without running a frame.
        kx_DataBase::DeleteAccount(8, "bob", [&](bool ok) { other = ok; });
        EXPECT_EQ(other, false);
        EXPECT_TRUE(log.Contains("Deleting other users accounts is not allowed from here."));
    }
    // Status 200 answers false here although it means success elsewhere; only 202 confirms a
    // deletion.
    for (const auto& [status, ok] : {std::pair{202, true}, std::pair{405, false}, std::pair{200, false}}) {
        Answer("kx_Account", status, "x");
        engine::LogCapture log;
        std::optional<bool> deleted;
        kx_DataBase::DeleteAccount(7, "alice", [&](bool done) { deleted = done; });
        ASSERT_TRUE(FramesUntil([&] { return deleted.has_value(); })) << status;
        EXPECT_EQ(*deleted, ok) << status;
        // The mismatch message belongs to 405 alone, so the plain 200 fails without it.
        EXPECT_EQ(log.Contains("Account parameters doesn't match"), status == 405) << status;
    }
    // Three replies were tried, so exactly three requests were added. A fourth would mean that the
    // refused id 8 had reached the server.
    EXPECT_EQ(To("kx_Account").size(), before + 3) << "another user's id sends nothing";

    // Roles: a refusal and a transport error both answer false.
    for (const auto& [status, body] : {std::pair{200, "no"}, std::pair{500, "down"}}) {
        Answer("kx_Admin", status, body);
        std::optional<bool> role;
        // -1 stands for no role and is sent as it is, not clamped to the first role.
        kx_DataBase::SetUserRole(12, SignwellAccountRoleRef(-1), [&](bool ok) { role = ok; });
        ASSERT_TRUE(FramesUntil([&] { return role.has_value(); })) << status;
        // The 200 case shows that the status alone is not enough: the body "no" still means
        // refused.
        EXPECT_FALSE(*role) << status;
    }
    EXPECT_EQ(To("kx_Admin").back().Param("data"), "-1");

    // A failed update says false, a refused one ("Fail" is HTTP 400 the transport let through) too.
    Answer("kx_DataBase", 500, "down");
    std::optional<bool> updated;
    SignwellUpdateFields columns;
    columns.AddField("kills", 1);
    // The default replies were replaced above, so this save meets a server error. It must still
    // leave the queue, or Drain would time out.
    db->UpdateUserData(columns, [&](bool ok) { updated = ok; });
    ASSERT_TRUE(Drain());
    EXPECT_EQ(updated, false);
}

// Covers two counters: what a match adds to the totals, and the minutes measured between
// RecordTime and StopAndSaveTime.
TEST_F(AccountOperationsTest, MatchTotalsAddWhatWasGainedAndPlayTimeCountsWholeMinutesAfterTheFirst) {
    struct Case {
        int kills, deaths, score;
        bool sent;
        int killsAfter, deathsAfter, scoreAfter;
    };
    // A match with no kills, deaths or score is not sent and leaves the record alone. Once
    // something is sent the score comes to at least 1: one death with score 0 gives 1, and so does
    // a score of -5.
    for (const Case& c : {Case{0, 1, 0, true, 0, 1, 1}, Case{0, 0, 0, false, 0, 0, 0}, Case{3, 1, -5, true, 3, 1, 1},
                          Case{2, 0, 450, true, 2, 0, 450}}) {
        // A fresh record for each case, so the totals afterwards are just what the match added.
        LoginUserInfo user;
        EXPECT_EQ(kx_SignwellVantor::SendNewData(user, c.kills, c.deaths, c.score), c.sent);
        EXPECT_EQ(user.Kills, c.killsAfter);
        EXPECT_EQ(user.Deaths, c.deathsAfter);
        EXPECT_EQ(user.Score, c.scoreAfter);
    }

    Answer("kx_DataBase", 200, "success");
    client.Tick(2.0f);  // engine time above 1 s
    // Starts the measurement; the sixty 1 s frames that follow bring it to exactly 60 s.
    db->RecordTime();
    for (int i = 0; i < 60; ++i) client.Tick(1.0f);
    // Counted just before the calls under test, so that earlier posts do not enter the difference.
    const std::size_t before = To("kx_DataBase").size();
    db->StopAndSaveTime();
    EXPECT_FALSE(db->IsRunningTask()) << "60 s is one minute: nothing is sent";
    client.Tick(1.0f);
    // The call at 60 s did not restart the clock. The measure is now 61 s, which reaches into the
    // second minute and is saved as 2; a restarted clock would show 1 s and send nothing.
    db->StopAndSaveTime();
    ASSERT_TRUE(Drain());
    ASSERT_EQ(To("kx_DataBase").size(), before + 1);
    RecordedRequest time = To("kx_DataBase").back();
    EXPECT_EQ(Names(time), (std::vector<std::string>{"name", "hash", "sid", "id", "values", "typ"}));
    EXPECT_EQ(time.Param("values"), "2");
    EXPECT_EQ(time.Param("typ"), "3");
    // PlayTime started at 0, so the saved 2 minutes are the whole total.
    EXPECT_EQ(alice->PlayTime, 2);
    // Measured from that save: right after it there is nothing to send.
    db->StopAndSaveTime();
    EXPECT_FALSE(db->IsRunningTask());
}

TEST_F(AccountOperationsTest, TheKDSTestButtonWritesItsOwnValuesAsTheColumns) {
    engine::GameObject* aid = engine::GameObject::Create("KDS Test");
    auto* button = engine::GameObject::Create("Send")->AddComponent<engine::ui::Button>();
    auto* kds = aid->AddComponent<KDSTest>();
    // The button has to be in place before the first frame, because Start runs in that frame.
    kds->button = engine::Ref<engine::ui::Button>(button);
    kds->kills = 9;
    kds->deaths = 4;
    kds->scores = 1200;
    // A total that differs from the button's value tells the two meanings apart: 9 is the value as
    // set, 11 would be the sum.
    alice->Kills = 2;
    client.Tick(1.0f / 60.0f);  // Start
    button->onClick.Invoke();
    ASSERT_TRUE(Drain());
    ASSERT_EQ(To("kx_DataBase").size(), 1u);
    const RecordedRequest sent = To("kx_DataBase").back();
    EXPECT_EQ(sent.Param("typ"), "1");
    EXPECT_EQ(sent.Param("key"), "kills|deaths|score");
    EXPECT_EQ(sent.Param("values"), "9|4|1200") << "the values as set, not added to the totals";
    // Even after the accepted save the local record keeps its own total.
    EXPECT_EQ(alice->Kills, 2);

    db->SignOut();
    engine::LogCapture log;
    button->onClick.Invoke();
    EXPECT_TRUE(log.Contains("Player has to be logged in order to save data"));
    // Returns at once when nothing was queued; if the click had queued a save, it would be
    // answered here and the count below would be 2.
    ASSERT_TRUE(Drain());
    EXPECT_EQ(To("kx_DataBase").size(), 1u);
}

// Follows the outbox: entries wait in order, one is posted at a time, and each keeps the session
// it was queued with.
TEST_F(AccountOperationsTest, SavesArePostedOneAfterTheOtherAndASaveNeverTouchesALaterAccount) {
    // The server answers slowly, so the second save waits its turn.
    CannedReply slow;
    // The total for the first save: 10 coins plus 5. The same reply answers the other saves of
    // this test.
    slow.body = "success15";
    // Long enough to observe the queue while the first save is still unanswered.
    slow.delay = std::chrono::milliseconds(50);
    server.Reply("POST", "/kx_DataBase.php", slow);
    std::vector<std::string> order;
    db->UpdateUserCoins(5, 0, SignwellCoinsOp::Add, [&](bool) { order.push_back("first"); });
    db->SaveValue("friends", "bob", [&](bool) { order.push_back("second"); }, true);
    // Waiting saves count as running, not just the posted one, so Drain covers the whole queue.
    EXPECT_EQ(db->TasksRunning, 2);
    EXPECT_EQ(db->Outbox().size(), 2u);
    // The first entry goes out within the call that queued it, before any frame runs.
    EXPECT_TRUE(db->Outbox()[0].posted);
    EXPECT_FALSE(db->Outbox()[1].posted);
    ASSERT_TRUE(FramesUntil([&] { return order.size() == 1; }));
    EXPECT_EQ(To("kx_DataBase").size(), 1u) << "the second goes only after the first's reply";
    EXPECT_TRUE(db->IsRunningTask());
    ASSERT_TRUE(Drain());
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));

    // A save queued before a sign-out goes with its own session; its reply leaves the next record be.
    db->UpdateUserCoins(5, 0, SignwellCoinsOp::Add);
    // Alice's save is still unanswered here. Signing out neither drops it nor strips its token, as
    // the header check below shows.
    db->SignOut();
    auto bob = std::make_shared<LoginUserInfo>();
    bob->LoginName = "bob";
    bob->Coins = {1};
    db->OnLogin(bob);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(To("kx_DataBase").back().Header("Authorization"), "Bearer session-of-alice");
    EXPECT_EQ(To("kx_DataBase").back().Param("name"), "alice");
    // The reply "success15" arrives while bob is signed in; without a tie to the account that
    // queued it, his 1 coin would become 15.
    EXPECT_EQ(bob->Coins[0], 1);
    EXPECT_EQ(alice->Coins[0], 15) << "the first reply's total";

    // An operation no script takes answers false at its turn, naming itself.
    engine::LogCapture log;
    std::optional<bool> quests;
    db->SessionToken = "session-of-bob";
    // The queue is empty, so the turn comes at once and the answer is there before any frame runs.
    db->Send(AccountRequest("quests", {}, [&](bool ok) { quests = ok; }));
    EXPECT_EQ(quests, false);
    EXPECT_TRUE(log.Contains("'quests'"));
}

TEST_F(AccountOperationsTest, SignOutForgetsThePasswordDigestAndStopsTheSessionsSaves) {
    // The cached value is the SHA-256 of the password's bytes in hexadecimal: 32 bytes give 64
    // digits. The non-ASCII letter checks that its encoded bytes are hashed unchanged.
    db->CacheAccessToken = kx_DataBase::AccessTokenOf("p\u00e4ss");
    EXPECT_EQ(db->CacheAccessToken, engine::Sha256Hex("p\u00e4ss"));
    EXPECT_EQ(db->CacheAccessToken.size(), 64u);
    db->SignOut();
    EXPECT_EQ(db->CacheAccessToken, "");
    EXPECT_EQ(db->SessionToken, "");
    EXPECT_FALSE(kx_DataBase::IsUserLogged());
    // Nothing to save for a signed-out account.
    db->UpdateUserCoins(1, 0, SignwellCoinsOp::Add);
    // Without an account the save is not even queued, so no later sign-in could find it waiting.
    EXPECT_FALSE(db->IsRunningTask());
}

TEST_F(AccountOperationsTest, OneBanCheckRunsWhileSignedInAndABanSignsTheAccountOut) {
    // SetUp signed alice in with the check switched off, so the new settings are written first and
    // the sign-ins below start it. CheckBanEach is in seconds.
    Settings({{"PhpHostPath", server.baseUrl() + "/"}, {"BanComprobationInMid", true}, {"CheckBanEach", 1}});
    auto store = std::make_shared<engine::FakeCredentialStore>();
    // An in-memory store takes the place of the current one, so the test can look into it and
    // leaves the machine's credentials alone.
    SdkServices::Current().SetCredentialStore(store);
    Answer("kx_BanList", 200, "");
    // Two sign-ins: still one check a period.
    db->OnLogin(alice);
    db->OnLogin(alice);
    db->SessionToken = "session-of-alice";
    // 3.9 s of frames: checks at 1, 2 and 3 s, and time for the third to arrive.
    FramesUntil([] { return false; }, 60 * 3 + 54);
    // 234 frames are 3.9 s, room for checks at 1, 2 and 3 s. A second loop from the repeated
    // sign-in would have made about six.
    EXPECT_EQ(To("kx_BanList").size(), 3u);
    const RecordedRequest check = To("kx_BanList").back();
    // The check carries neither sid nor hash, just the name and the address taken from the
    // record's IP.
    EXPECT_EQ(Names(check), (std::vector<std::string>{"typ", "name", "ip"}));
    EXPECT_EQ(check.Param("typ"), "3");
    EXPECT_EQ(check.Param("name"), "alice");
    EXPECT_EQ(check.Param("ip"), "10.1.2.3");

    // A ban added meanwhile: the next check signs out, forgets the session and stops.
    kx_SignwellDataBase::SetRememberCredentials("0:alice:pw");
    // Makes sure there is something to forget, otherwise the later empty store would prove
    // nothing.
    ASSERT_FALSE(store->entries.empty());
    // Status 202 reports a ban, while the earlier 200 with an empty body let the session go on.
    Answer("kx_BanList", 202, R"({"id":"1","name":"alice","reason":"cheating","by":"Mod1"})");
    engine::LogCapture log;
    // 200 frames are a little over 3 s, enough for several one-second checks to see the new reply.
    ASSERT_TRUE(FramesUntil([&] { return log.Contains("You're banned"); }, 200));
    EXPECT_FALSE(kx_DataBase::IsUserLogged());
    EXPECT_TRUE(store->entries.empty());
    const std::size_t checks = To("kx_BanList").size();
    // Three further seconds would hold three checks if the loop had survived the sign-out.
    FramesUntil([] { return false; }, 60 * 3);
    EXPECT_EQ(To("kx_BanList").size(), checks) << "the check stopped";

    // Off in the settings: no check at all.
    Settings({{"PhpHostPath", server.baseUrl() + "/"}, {"BanComprobationInMid", false}, {"CheckBanEach", 1}});
    db->OnLogin(alice);
    // Two periods pass after a new sign-in, so a check started in spite of the setting would show
    // up in the count.
    FramesUntil([] { return false; }, 60 * 2);
    EXPECT_EQ(To("kx_BanList").size(), checks);
}

}  // namespace
