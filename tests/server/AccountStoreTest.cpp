// The stand-in's store: the same table of operations over SQLite (memory and
// a file kept over a reopen) and PostgreSQL, and the form reader's bounds.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "PostgresServer.h"
#include "server/accounts/AccountStore.h"
#include "server/accounts/FormReader.h"
#include "server/accounts/PasswordHash.h"

using namespace vantor::accounts;

namespace {

// Every operation of the store once, with hostile text as plain data.
void ExerciseStore(AccountStore& store) {
    // The steps share one account and build on each other, so their order matters, and the store
    // has to be empty at the start: the figures below expect a single player.
    AccountRow alice;
    alice.name = "alice";
    alice.nick = "Al'; DROP TABLE accounts; --";
    alice.email = "alice@example.com";
    alice.passwordHash = HashPassword("s3cret", 1000);
    alice.coins = "100&5";
    const auto id = store.Insert(alice);
    ASSERT_TRUE(id.has_value());
    EXPECT_FALSE(store.Insert(alice).has_value()) << "a taken name";

    // The account is found by its email here, though its name is plain alice.
    auto found = store.FindForSignIn("alice@example.com");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->id, *id);
    EXPECT_EQ(found->nick, alice.nick) << "text goes in as a bound value, never as SQL";
    EXPECT_TRUE(VerifyPassword(found->passwordHash, "s3cret"));
    EXPECT_FALSE(VerifyPassword(found->passwordHash, "S3cret"));
    EXPECT_EQ(found->passwordHash.find("s3cret"), std::string::npos);
    EXPECT_TRUE(store.ValueExists("nick", alice.nick));
    EXPECT_FALSE(store.ValueExists("password_hash", found->passwordHash)) << "only name, nick and email are searchable";

    EXPECT_TRUE(store.Update(*id, {{"kills", "7"}, {"coins", "90&5"}}));
    EXPECT_FALSE(store.Update(*id, {{"name", "mallory"}})) << "the name is not a writable column";
    // A column name becomes part of the SQL text and cannot be bound like a value, so a name that
    // carries SQL must be refused outright.
    EXPECT_FALSE(store.Update(*id, {{"kills = 0, status", "0"}}));
    // Reading again shows that the refused updates left no trace: kills is still 7 and not 0, and
    // the name is still alice.
    found = store.FindById(*id);
    EXPECT_EQ(found->kills, 7);
    EXPECT_EQ(found->coins, "90&5");
    EXPECT_EQ(found->name, "alice");

    // The last argument is the expiry, and the lookup takes the current time as a parameter, so
    // both sides of 2000 are tested without waiting.
    store.AddSession("hash-of-token", *id, 2000);
    EXPECT_EQ(store.SessionAccount("hash-of-token", 1999), *id);
    EXPECT_FALSE(store.SessionAccount("hash-of-token", 2001).has_value()) << "expired";
    EXPECT_FALSE(store.SessionAccount("other", 1000).has_value());

    store.AddBan({0, "", "10.0.0.9", "", "cheating", "mod"});
    // The ban and the query both have an empty device, and the ban's name is empty too. If empty
    // matched empty, this ban would hit everybody.
    EXPECT_FALSE(store.FindBan("alice", "10.0.0.1", "").has_value()) << "empty values never match";
    auto ban = store.FindBan("alice", "10.0.0.9", "");
    ASSERT_TRUE(ban.has_value());
    EXPECT_EQ(ban->reason, "cheating");
    EXPECT_EQ(ban->by, "mod");

    EXPECT_TRUE(store.AddReceipt("r-1", *id, "coins_500", 500));
    EXPECT_FALSE(store.AddReceipt("r-1", *id, "coins_500", 500)) << "each receipt once";

    const auto clan = store.AddClan("Wolves");
    // Scores add up and do not replace one another: 40 + 2 = 42.
    EXPECT_TRUE(store.AddClanScore(clan, 40));
    EXPECT_TRUE(store.AddClanScore(clan, 2));
    EXPECT_EQ(store.ClanScore(clan), 42);

    // The staff tools' queries.
    EXPECT_EQ(store.RegisteredDate(*id).size(), 10u) << "YYYY-MM-DD";
    store.AddSession("recent", *id, 7000);
    const AccountStore::Figures figures = store.CountFigures(5000, 1000, 2);
    EXPECT_EQ(figures.players, 1);
    EXPECT_EQ(figures.recent, 1) << "a session made since 5000";
    EXPECT_EQ(figures.banned, 0);
    const auto ticket = store.AddTicket(*id, "Title", "Text");
    ASSERT_GT(ticket, 0);
    // The ticket shows the account's nick as its user, not the sign-in name.
    EXPECT_EQ(store.OpenTicketOf(*id)->user, alice.nick);
    // A reply does not close a ticket: it is still listed as open below, now with the reply text.
    EXPECT_TRUE(store.ReplyTicket(ticket, "Fixed"));
    ASSERT_EQ(store.OpenTickets().size(), 1u);
    EXPECT_EQ(store.OpenTickets()[0].reply, "Fixed");
    EXPECT_TRUE(store.CloseTicket(ticket));
    // Closing works once; the second call finds no open ticket to close and reports false.
    EXPECT_FALSE(store.CloseTicket(ticket));
    EXPECT_FALSE(store.OpenTicketOf(*id).has_value());
    EXPECT_TRUE(store.AddPurchaseRecord({"tx-1", "2026-01-01 10:00:00", "android", "1.0.0", *id, 4.99, 500}));
    // The same transaction id is refused, and the list below still has one record.
    EXPECT_FALSE(store.AddPurchaseRecord({"tx-1", "2026-01-01 10:00:00", "android", "1.0.0", *id, 4.99, 500}));
    ASSERT_EQ(store.PurchaseRecords(*id).size(), 1u);
    EXPECT_DOUBLE_EQ(store.PurchaseRecords(*id)[0].amountUsd, 4.99);
    ASSERT_EQ(store.Receipts(*id).size(), 1u);
    EXPECT_FALSE(store.Receipts(*id)[0].credited.empty());
    EXPECT_FALSE(store.RemoveBans("alice")) << "the address ban is not the name's";
    store.AddBan({0, "alice", "", "", "spam", "mod"});
    EXPECT_TRUE(store.RemoveBans("alice"));

    // Deletion comes last because the steps above need the row.
    EXPECT_TRUE(store.Delete(*id));
    EXPECT_FALSE(store.FindByName("alice").has_value());
}

// The process id in the name keeps test runs at the same time from sharing a file.
std::filesystem::path TempFile(const char* name) {
    return std::filesystem::temp_directory_path() / ("vantor-accounts-" + std::to_string(::getpid()) + "-" + name);
}

}  // namespace

TEST(AccountStore, SqliteInMemoryPassesTheTable) {
    std::string error;
    auto store = AccountStore::Open(OpenSqlite("", &error), &error);
    ASSERT_TRUE(store) << error;
    ExerciseStore(*store);
}

TEST(AccountStore, SqliteFileKeepsAccountsOverAReopen) {
    const auto file = TempFile("reopen.sqlite");
    // Clears a leftover of an earlier run that had the same process id; otherwise the insert could
    // meet a taken name.
    std::filesystem::remove(file);
    std::string error;
    {
        // The inner scope destroys this store before the file is opened again, so bob can be found
        // later only if he was written to the file.
        auto store = AccountStore::Open(OpenSqlite(file.string(), &error), &error);
        ASSERT_TRUE(store) << error;
        AccountRow row;
        row.name = "bob";
        row.nick = "Bob";
        row.passwordHash = HashPassword("pw", 1000);
        ASSERT_TRUE(store->Insert(row).has_value());
    }
    auto again = AccountStore::Open(OpenSqlite(file.string(), &error), &error);
    ASSERT_TRUE(again) << error;
    auto bob = again->FindByName("bob");
    ASSERT_TRUE(bob.has_value());
    EXPECT_TRUE(VerifyPassword(bob->passwordHash, "pw"));
    // Closes the database before its file is removed.
    again.reset();
    std::filesystem::remove(file);
}

TEST(AccountStore, PostgresPassesTheSameTable) {
    engine::testing::PostgresServer server;
    // A machine without PostgreSQL skips the test instead of failing it.
    if (!server.running()) GTEST_SKIP() << "no PostgreSQL server here: " << server.problem();
    std::string error;
    // Appended with &, so connectionUrl() has to contain a query part already.
    auto connection = OpenPostgres(server.connectionUrl() + "&password=" + engine::testing::PostgresServer::kPassword, &error);
    ASSERT_TRUE(connection) << error;
    auto store = AccountStore::Open(std::move(connection), &error);
    ASSERT_TRUE(store) << error;
    ExerciseStore(*store);
}

TEST(FormReader, ReadsWithinBoundsAndRefusesMalformedBodies) {
    // Covers both decodings, + to a space and %41 to A. A field with an empty value still counts
    // as present.
    auto form = ReadForm("name=al+ice&hash=%41b&empty=", nullptr);
    ASSERT_TRUE(form.has_value());
    EXPECT_EQ(form->Get("name"), "al ice");
    EXPECT_EQ(form->Get("hash"), "Ab");
    EXPECT_TRUE(form->Has("empty"));

    std::string many;
    // Builds f0=1&f1=1 up to f64=1: 65 fields, one over the limit, with no & before the first.
    for (int i = 0; i < 65; ++i) many += (i ? "&f" : "f") + std::to_string(i) + "=1";
    // The message is compared exactly, so the order of the reader's checks matters. The last body
    // is 2 + 262144 bytes and breaks the field limit as well; its size must be judged before its
    // fields. The entry above it has a value of 65537 characters, one too many.
    const struct {
        std::string body;
        const char* why;
    } bad[] = {
        {"name", "field without '='"},
        {"a=1&&b=2", "empty field"},
        {"a=%4", "bad escape"},
        {"a=%zz", "bad escape"},
        {"=1", "field without a name"},
        {"a=1&a=2", "repeated field"},
        {many, "more than 64 fields"},
        {"a=" + std::string(64 * 1024 + 1, 'x'), "field over 64 KiB"},
        {"a=" + std::string(256 * 1024, 'x'), "body over 256 KiB"},
    };
    for (const auto& c : bad) {
        std::string error;
        EXPECT_FALSE(ReadForm(c.body, &error).has_value()) << c.why;
        EXPECT_EQ(error, c.why);
    }
}
