// Purchase records in the hosted database through its REST tables on the stand-in: a record of
// the signed-in player is written once per transaction, nobody else's rows are written or read,
// failures call back false or with an empty list, and every callback runs on the client's thread.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <thread>

#include "AccountClientSupport.h"
#include "accounts/backend/zt_HostedDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/crypto/Hash.h"
#include "platform/sdk/RestHostedDatabase.h"
#include "server/accounts/AccountServer.h"

using namespace vantor_test;

namespace {

// Runs two accounts, alice and bob, against one server so that each test can tell whose rows were
// touched. The database client is reached through a static Instance() and outlives a test, so it
// is reset at both ends.
class HostedDatabase : public AccountClient {
protected:
    void SetUp() override {
        AccountClient::SetUp();
        ::setenv(Vantor::zt_HostedDatabase::kKeyVariable, "hosted-key", 1);
        std::string error;
        store = vantor::accounts::AccountStore::Open(vantor::accounts::OpenSqlite("", &error), &error);
        ASSERT_TRUE(store) << error;
        vantor::accounts::AccountServerSettings settings;
        // Must equal the key put into the environment above. The record test shows that a client
        // with another key is refused.
        settings.hostedDbKey = "hosted-key";
        server = std::make_unique<vantor::accounts::AccountServer>(*store, settings);
        ASSERT_TRUE(server->Start("127.0.0.1", 0));
        Settings({{"PhpHostPath", server->baseUrl()}});
        // The client is initialised by its first operation, so the reset comes once the key and
        // the server's address are in place.
        Vantor::zt_HostedDatabase::ResetClient();
        for (const char* name : {"alice", "bob"}) {
            vantor::accounts::AccountRow row;
            row.name = name;
            row.nick = name;
            row.passwordHash = "x";
            ids[name] = *store->Insert(row);
            // The store is given the SHA-256 of the token, while SignIn hands the client the plain
            // "alice-token" or "bob-token". The two texts must stay in step or each request would
            // carry an unknown session.
            store->AddSession(engine::Sha256Hex(std::string(name) + "-token"), ids[name], 4102444800);
        }
        db = MakeDataBase();
    }
    void TearDown() override {
        Vantor::zt_HostedDatabase::ResetClient();
        ::unsetenv(Vantor::zt_HostedDatabase::kKeyVariable);
        if (server) server->Stop();
        AccountClient::TearDown();
    }
    // Makes no request: it sets the record and token directly. The name must be one SetUp
    // inserted, as ids[name] would quietly add an id of 0 for another.
    void SignIn(const std::string& name) {
        auto me = std::make_shared<Vantor::LoginUserInfo>();
        me->ID = static_cast<int>(ids[name]);
        me->LoginName = name;
        db->SetLocalUser(me);
        db->SessionToken = name + "-token";
    }
    // Empty when no answer came within 600 frames, so comparing the result with false tells a
    // refusal from a missing callback.
    std::optional<bool> Insert(const std::string& tx, double usd = 4.99, int coins = 500) {
        std::optional<bool> ok;
        // Copied into the callback, which compares it with the thread it runs on. A reply
        // delivered straight from a network thread would fail there.
        const auto thread = std::this_thread::get_id();
        Vantor::zt_HostedDatabase::Instance().InsertInAppPurchase(tx, usd, coins, [&ok, thread](bool done) {
            EXPECT_EQ(std::this_thread::get_id(), thread) << "on the client's thread";
            ok = done;
        });
        FramesUntil([&ok] { return ok.has_value(); }, 600);
        return ok;
    }
    // The flag beside the rows separates an empty table from a failed read, since both give an
    // empty list.
    std::optional<std::pair<std::vector<Vantor::PurchaseCompleted>, bool>> Fetch() {
        std::optional<std::pair<std::vector<Vantor::PurchaseCompleted>, bool>> got;
        const auto thread = std::this_thread::get_id();
        Vantor::zt_HostedDatabase::Instance().FetchInAppPurchases(
            [&got, thread](const std::vector<Vantor::PurchaseCompleted>& rows, bool ok) {
                EXPECT_EQ(std::this_thread::get_id(), thread) << "on the client's thread";
                got.emplace(rows, ok);
            });
        FramesUntil([&got] { return got.has_value(); }, 600);
        return got;
    }

    std::unique_ptr<vantor::accounts::AccountStore> store;
    std::unique_ptr<vantor::accounts::AccountServer> server;
    std::map<std::string, std::int64_t> ids;
    Vantor::kx_DataBase* db = nullptr;
};

TEST_F(HostedDatabase, ThePlayersRecordIsWrittenOncePerTransaction) {
    engine::LogCapture log;
    // With no user the call still answers false. The warning and the empty table show that nothing
    // was recorded.
    EXPECT_EQ(Insert("tx-1"), false) << "nobody signed in";
    EXPECT_EQ(log.Count("needs a signed-in account", static_cast<int>(engine::LogType::Warning)), 1);
    EXPECT_TRUE(store->PurchaseRecords(ids["alice"]).empty());

    SignIn("alice");
    EXPECT_EQ(Insert("tx-1"), true);
    EXPECT_EQ(log.Count("New in-app purchase record inserted successfully!"), 1);
    const auto rows = store->PurchaseRecords(ids["alice"]);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].transactionId, "tx-1");
    EXPECT_EQ(rows[0].platform, "android");
    EXPECT_EQ(rows[0].version, engine::Application::version());
    EXPECT_DOUBLE_EQ(rows[0].amountUsd, 4.99);
    EXPECT_EQ(rows[0].currencyGain, 500);
    // The date is made during the run, so only its first four characters, the year, are compared.
    EXPECT_EQ(rows[0].purchasedDate.substr(0, 4), std::to_string(engine::DateTime::UtcNow().Year()));

    EXPECT_EQ(Insert("tx-1"), false) << "each transaction once";
    EXPECT_EQ(log.Count("Failed to insert new in-app purchase record.", static_cast<int>(engine::LogType::Error)), 1);
    // The transaction id is new and the coins are the default that passed before, which leaves the
    // amount as the only reason for the refusal.
    EXPECT_EQ(Insert("tx-2", 1001), false) << "amount out of range";

    // Another player's id is refused whatever the device sends.
    std::optional<bool> forged;
    // Talks to the tables directly, without zt_HostedDatabase filling in the id. Key and token are
    // alice's valid ones but the row names bob, so the refusal has to come from the server.
    engine::RestHostedDatabase rest({server->baseUrl() + "rest/v1/", "hosted-key", [] { return std::string("alice-token"); }});
    Vantor::InAppPurchase row;
    row.UserId = ids["bob"];
    row.TransactionId = "tx-3";
    row.Platform = "android";
    row.Version = "1";
    rest.Insert("in_app_purchase", row.Columns(), [&forged](const engine::DbResult& r) { forged = r.ok; });
    FramesUntil([&forged] { return forged.has_value(); }, 600);
    EXPECT_EQ(forged, false);
    std::optional<bool> wrongKey;
    engine::RestHostedDatabase intruder({server->baseUrl() + "rest/v1/", "guess", [] { return std::string("alice-token"); }});
    // Now the id matches the token and only the key is wrong. The "tx-3" above was never stored,
    // so this cannot be refused as a duplicate.
    row.UserId = ids["alice"];
    intruder.Insert("in_app_purchase", row.Columns(), [&wrongKey](const engine::DbResult& r) { wrongKey = r.ok; });
    FramesUntil([&wrongKey] { return wrongKey.has_value(); }, 600);
    EXPECT_EQ(wrongKey, false);
    EXPECT_TRUE(store->PurchaseRecords(ids["bob"]).empty());
    EXPECT_EQ(store->PurchaseRecords(ids["alice"]).size(), 1u);
}

TEST_F(HostedDatabase, OnlyThePlayersCompletedPurchasesAreRead) {
    SignIn("alice");
    auto empty = Fetch();
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->first.empty());
    EXPECT_TRUE(empty->second) << "an empty table reads as ([], true)";

    // One receipt for alice and two for bob: a read without a filter would give 3 rows and one of
    // the wrong player 2, so only the right filter gives 1.
    store->AddReceipt("r-alice", ids["alice"], "coins_500", 500);
    store->AddReceipt("r-bob-1", ids["bob"], "coins_500", 500);
    store->AddReceipt("r-bob-2", ids["bob"], "coins_500", 500);
    auto own = Fetch();
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->second);
    ASSERT_EQ(own->first.size(), 1u) << "alice's receipts only";
    EXPECT_EQ(own->first[0].PurchasedDate.Year(), engine::DateTime::UtcNow().Year()) << "the row's purchased_date";

    // The client is already initialised by the reads above, so this covers a server lost later on.
    // The callback must still come, with the flag false.
    server->Stop();
    auto stopped = Fetch();
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(stopped->first.empty());
    EXPECT_FALSE(stopped->second);
}

TEST_F(HostedDatabase, TwoFirstOperationsInitialiseTheClientOnce) {
    SignIn("alice");
    engine::LogCapture log;
    int answered = 0;
    // Both calls are made before a frame runs, so the second meets a client the first has only
    // just asked for. Neither may be dropped or initialise it again.
    Vantor::zt_HostedDatabase::Instance().InsertInAppPurchase("tx-a", 1, 1, [&answered](bool) { ++answered; });
    Vantor::zt_HostedDatabase::Instance().InsertInAppPurchase("tx-b", 1, 1, [&answered](bool) { ++answered; });
    FramesUntil([&answered] { return answered == 2; }, 600);
    // FramesUntil also returns when its 600 frames are used up, so the count is checked again
    // here.
    EXPECT_EQ(answered, 2);
    EXPECT_EQ(log.Count("HostedDatabase client initialized successfully."), 1);
    EXPECT_EQ(log.Count("HostedDatabase client is already initialized."), 1);
    // The callbacks above are counted whatever they report, and only the rows prove that both
    // records were written.
    EXPECT_EQ(store->PurchaseRecords(ids["alice"]).size(), 2u);
}

}  // namespace
