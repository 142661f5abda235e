/*
 * Runs PostgresDatabase against a real server that the fixture starts and tears down for each
 * test. SetUp creates the tables through psql, a test then starts a call with a callback, and Wait
 * polls the WebClient, whose queue the database was given, until that callback has stored a
 * result. As every test gets its own server, rows and tables left by one are not seen by the
 * other.
 */
#include "PostgresServer.h"
#include "platform/sdk/PostgresDatabase.h"
#include "platform/web/WebClient.h"
#include "platform/web/testing/PollUntil.h"

#include <gtest/gtest.h>

#include <optional>

namespace engine {
namespace {

using testing::PollUntil;
using testing::PostgresServer;

class PostgresDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Absent binaries skip the test, while installed binaries with a server that will not
        // start count as a failure.
        if (!server.binariesFound()) GTEST_SKIP() << "PostgreSQL is not installed: " << server.problem();
        ASSERT_TRUE(server.running()) << server.problem();
        // The quotes around amount_USD keep its capitals: PostgreSQL folds unquoted names to lower
        // case, so Insert must quote the name to hit this column.
        ASSERT_TRUE(server.Sql(
            "CREATE TABLE in_app_purchase (purchased_date timestamptz, user_id bigint, platform text, version text,"
            " transaction_id text, \"amount_USD\" double precision, currency_gain integer);"
            "CREATE TABLE purchase_completed (id serial primary key, purchased_date timestamptz default now());"
            "CREATE TABLE empty_table (id integer);"));
    }

    // If polling gives up, the expectation fails and a default DbResult comes back, so the caller
    // never reads an empty optional.
    DbResult Wait(const std::function<void(IHostedDatabase::Callback)>& start) {
        std::optional<DbResult> result;
        start([&](const DbResult& r) { result = r; });
        EXPECT_TRUE(PollUntil(client, [&] { return result.has_value(); }));
        return result.value_or(DbResult{});
    }

    // Keeps SQL NULL, returned as nullopt, apart from a column that is not in the row, returned as
    // a marker text.
    static std::optional<std::string> Column(const DbRow& row, const std::string& name) {
        for (const auto& [key, value] : row) {
            if (key == name) return value;
        }
        return std::string("<missing column>");
    }

    // Declared before the client, so it is destroyed after it.
    PostgresServer server;
    WebClient client;
};

TEST_F(PostgresDatabaseTest, InsertsARowAndSelectsAllRows) {
    PostgresDatabase db({server.connectionUrl(), PostgresServer::kPassword}, client.queue());
    // Pasted into SQL text, the quote would end the literal. Reading the same string back shows
    // that it travelled as data.
    const std::string hostileId = "GPA.1234'); DROP TABLE in_app_purchase; --";
    // The user id does not fit in 32 bits, so a narrowed value would show, and the empty SqlValue
    // must come back as NULL.
    DbColumns row = {{"purchased_date", std::string("2024-05-01T10:20:30Z")},
                     {"user_id", std::int64_t{9000000001}},
                     {"platform", std::string("android")},
                     {"version", SqlValue{}},
                     {"transaction_id", hostileId},
                     {"amount_USD", 4.99},
                     {"currency_gain", std::int64_t{5500}}};
    auto inserted = Wait([&](auto done) { db.Insert("in_app_purchase", row, done); });
    ASSERT_TRUE(inserted.ok) << inserted.error;
    EXPECT_EQ(inserted.affectedRows, 1);

    auto all = Wait([&](auto done) { db.SelectAll("in_app_purchase", done); });
    ASSERT_TRUE(all.ok) << all.error;
    ASSERT_EQ(all.rows.size(), 1u);
    const DbRow& got = all.rows[0];
    EXPECT_EQ(got.size(), 7u);
    // Cells keep the column order of the table, and the values below are compared as text.
    EXPECT_EQ(got[0].first, "purchased_date");
    EXPECT_EQ(Column(got, "user_id"), "9000000001");
    EXPECT_EQ(Column(got, "platform"), "android");
    EXPECT_EQ(Column(got, "version"), std::nullopt);
    EXPECT_EQ(Column(got, "transaction_id"), hostileId);
    EXPECT_EQ(Column(got, "amount_USD"), "4.99");
    EXPECT_EQ(Column(got, "currency_gain"), "5500");

    ASSERT_TRUE(server.Sql("INSERT INTO purchase_completed DEFAULT VALUES; INSERT INTO purchase_completed DEFAULT VALUES;"));
    auto completed = Wait([&](auto done) { db.SelectAll("purchase_completed", done); });
    ASSERT_TRUE(completed.ok) << completed.error;
    EXPECT_EQ(completed.rows.size(), 2u);

    // A table without rows is a success with an empty list, not an error.
    auto empty = Wait([&](auto done) { db.SelectAll("empty_table", done); });
    EXPECT_TRUE(empty.ok);
    EXPECT_TRUE(empty.rows.empty());
}

TEST_F(PostgresDatabaseTest, FailuresReportOnTheClientThreadWithoutLeakingTheKey) {
    PostgresDatabase wrongKey({server.connectionUrl(), "not-the-key"}, client.queue());
    auto refused = Wait([&](auto done) { wrongKey.SelectAll("purchase_completed", done); });
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("Cannot connect"), std::string::npos) << refused.error;
    // The error text may reach a log, so it must not contain the password that was tried.
    EXPECT_EQ(refused.error.find("not-the-key"), std::string::npos);

    PostgresDatabase db({server.connectionUrl(), PostgresServer::kPassword}, client.queue());
    auto missing = Wait([&](auto done) { db.SelectAll("no_such_table", done); });
    EXPECT_FALSE(missing.ok);
    // The double quote in the name would close a quoted identifier. The insert must fail and leave
    // the table in place for the select below.
    auto badColumn = Wait([&](auto done) { db.Insert("in_app_purchase", {{"nope\"; --", std::int64_t{1}}}, done); });
    EXPECT_FALSE(badColumn.ok);
    // The connection still works after the failures.
    auto fine = Wait([&](auto done) { db.SelectAll("in_app_purchase", done); });
    EXPECT_TRUE(fine.ok) << fine.error;
}

}  // namespace
}  // namespace engine
