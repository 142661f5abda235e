// The store's queries for the staff tools: registration dates, ban removal, the server's
// figures, support tickets and the hosted database's purchase records.
#include <cstdio>

#include "platform/text/NumberParse.h"
#include "server/accounts/AccountStore.h"

namespace vantor::accounts {

namespace {
// Result cells arrive as text. The parse's outcome is not checked here, so value starts at 0
// rather than uninitialised.
std::int64_t Int64(const std::string& text) {
    std::int64_t value = 0;
    engine::TryParseInt64(text, value);
    return value;
}

// Reads the cells by position, in the order kTicketColumns lists them: reordering or adding a
// column there means changing the indexes here.
AccountStore::TicketRow ToTicket(const SqlRow& r) {
    AccountStore::TicketRow t;
    t.id = Int64(r[0]);
    t.accountId = Int64(r[1]);
    t.title = r[2];
    t.message = r[3];
    t.reply = r[4];
    // Any text other than "0" counts as open.
    t.open = r[5] != "0";
    t.user = r[6];
    return t;
}

// This holds the FROM and the join as well as the columns, so callers put SELECT in front and only
// WHERE and ORDER BY behind. The LEFT JOIN keeps a ticket whose account row is gone, and COALESCE
// then gives it an empty nick instead of NULL.
constexpr const char* kTicketColumns =
    "t.id, t.account_id, t.title, t.message, t.reply, t.is_open, COALESCE(a.nick, '') FROM tickets t LEFT JOIN accounts a "
    "ON a.id = t.account_id";
}  // namespace

std::string AccountStore::RegisteredDate(std::int64_t id) {
    std::lock_guard lock(mutex_);
    SqlResult r = Run("SELECT created FROM accounts WHERE id = $1", {std::to_string(id)});
    if (!r.ok || r.rows.empty()) return {};
    // Keeps the date part: "2024-05-01 12:30:00" becomes "2024-05-01". Shorter or empty text
    // passes through whole, since substr from 0 cannot throw.
    return r.rows[0][0].substr(0, 10);
}

bool AccountStore::RemoveBans(const std::string& name) {
    // Without this check an empty name would delete each ban row whose name column is empty.
    if (name.empty()) return false;
    std::lock_guard lock(mutex_);
    SqlResult r = Run("DELETE FROM bans WHERE name = $1", {name});
    return r.ok && r.changes > 0;
}

// Runs three counts under one lock; a query that fails leaves its figures at 0 and the others
// still run. The sign-in time is derived from the session's expiry, so sessionSeconds must be the
// lifetime the sessions were made with. With since 1000 and sessionSeconds 600 the limit is 1600:
// a sign-in at 1100 expires at 1700 and counts, one at 900 expires at 1500 and does not. DISTINCT
// counts an account with several sessions once.
AccountStore::Figures AccountStore::CountFigures(std::int64_t since, std::int64_t sessionSeconds, int bannedRole) {
    Figures figures;
    std::lock_guard lock(mutex_);
    // SUM over an empty table is NULL, which COALESCE turns into 0.
    SqlResult all = Run("SELECT COUNT(*), COALESCE(SUM(playtime), 0) FROM accounts");
    if (all.ok && !all.rows.empty()) {
        figures.players = Int64(all.rows[0][0]);
        figures.minutes = Int64(all.rows[0][1]);
    }
    // A session is made at each sign-in and lasts sessionSeconds.
    SqlResult recent = Run("SELECT COUNT(DISTINCT account_id) FROM sessions WHERE expires >= $1",
                           {std::to_string(since + sessionSeconds)});
    if (recent.ok && !recent.rows.empty()) figures.recent = Int64(recent.rows[0][0]);
    SqlResult banned = Run("SELECT COUNT(*) FROM accounts WHERE status = $1", {std::to_string(bannedRole)});
    if (banned.ok && !banned.rows.empty()) figures.banned = Int64(banned.rows[0][0]);
    return figures;
}

// If the account has several open tickets, the one with the lowest id is returned.
std::optional<AccountStore::TicketRow> AccountStore::OpenTicketOf(std::int64_t accountId) {
    std::lock_guard lock(mutex_);
    SqlResult r = Run(std::string("SELECT ") + kTicketColumns + " WHERE t.account_id = $1 AND t.is_open = 1 ORDER BY t.id LIMIT 1",
                      {std::to_string(accountId)});
    if (!r.ok || r.rows.empty()) return std::nullopt;
    return ToTicket(r.rows[0]);
}

std::optional<AccountStore::TicketRow> AccountStore::FindTicket(std::int64_t id) {
    std::lock_guard lock(mutex_);
    SqlResult r = Run(std::string("SELECT ") + kTicketColumns + " WHERE t.id = $1", {std::to_string(id)});
    if (!r.ok || r.rows.empty()) return std::nullopt;
    return ToTicket(r.rows[0]);
}

std::vector<AccountStore::TicketRow> AccountStore::OpenTickets() {
    std::vector<TicketRow> tickets;
    std::lock_guard lock(mutex_);
    SqlResult r = Run(std::string("SELECT ") + kTicketColumns + " WHERE t.is_open = 1 ORDER BY t.id");
    if (!r.ok) return tickets;
    for (const SqlRow& row : r.rows) tickets.push_back(ToTicket(row));
    return tickets;
}

std::int64_t AccountStore::AddTicket(std::int64_t accountId, const std::string& title, const std::string& message) {
    std::lock_guard lock(mutex_);
    SqlResult r = Run("INSERT INTO tickets (account_id, title, message) VALUES ($1, $2, $3)",
                      {std::to_string(accountId), title, message});
    if (!r.ok) return -1;
    // The new id is read back as the account's highest one. The lock stays held across both
    // statements so that no other call on this store can add a ticket between them.
    SqlResult id = Run("SELECT MAX(id) FROM tickets WHERE account_id = $1", {std::to_string(accountId)});
    return id.ok && !id.rows.empty() ? Int64(id.rows[0][0]) : -1;
}

bool AccountStore::ReplyTicket(std::int64_t id, const std::string& reply) {
    std::lock_guard lock(mutex_);
    // The is_open condition sits in the UPDATE itself, so a closed ticket keeps its reply. A
    // closed ticket and an unknown id both change no row and both give false.
    SqlResult r = Run("UPDATE tickets SET reply = $1 WHERE id = $2 AND is_open = 1", {reply, std::to_string(id)});
    return r.ok && r.changes > 0;
}

bool AccountStore::CloseTicket(std::int64_t id) {
    std::lock_guard lock(mutex_);
    // Matching only open tickets makes a second close return false.
    SqlResult r = Run("UPDATE tickets SET is_open = 0 WHERE id = $1 AND is_open = 1", {std::to_string(id)});
    return r.ok && r.changes > 0;
}

bool AccountStore::AddPurchaseRecord(const PurchaseRecordRow& row) {
    char amount[64];
    // Seventeen significant digits are enough for a double to survive the trip through text
    // unchanged. The longest output, with sign, point and exponent, is about 24 characters, well
    // within the buffer.
    std::snprintf(amount, sizeof amount, "%.17g", row.amountUsd);
    std::lock_guard lock(mutex_);
    SqlResult r = Run(
        "INSERT INTO in_app_purchase (transaction_id, user_id, purchased_date, platform, version, amount_usd, "
        "currency_gain) VALUES ($1, $2, $3, $4, $5, $6, $7)",
        {row.transactionId, std::to_string(row.userId), row.purchasedDate, row.platform, row.version, amount,
         std::to_string(row.currencyGain)});
    return r.ok && r.changes > 0;
}

std::vector<AccountStore::PurchaseRecordRow> AccountStore::PurchaseRecords(std::int64_t userId) {
    std::vector<PurchaseRecordRow> rows;
    std::lock_guard lock(mutex_);
    SqlResult r = Run(
        "SELECT transaction_id, user_id, purchased_date, platform, version, amount_usd, currency_gain FROM "
        "in_app_purchase WHERE user_id = $1 ORDER BY purchased_date, transaction_id",
        {std::to_string(userId)});
    if (!r.ok) return rows;
    for (const SqlRow& s : r.rows) {
        // The struct's order differs from the SELECT's: user_id is the second column but the fifth
        // member, hence s[1] after s[4]. The two numbers start at 0 and are parsed below.
        PurchaseRecordRow row{s[0], s[2], s[3], s[4], Int64(s[1]), 0, 0};
        engine::TryParseDouble(s[5], row.amountUsd);
        engine::TryParseInt(s[6], row.currencyGain);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<AccountStore::ReceiptRow> AccountStore::Receipts(std::int64_t accountId) {
    std::vector<ReceiptRow> rows;
    std::lock_guard lock(mutex_);
    SqlResult r = Run("SELECT receipt, product, coins, credited FROM receipts WHERE account_id = $1 ORDER BY credited, receipt",
                      {std::to_string(accountId)});
    if (!r.ok) return rows;
    for (const SqlRow& s : r.rows) {
        // credited is the fourth column but the third member, so s[3] comes before the coins,
        // which are parsed from s[2].
        ReceiptRow row{s[0], s[1], s[3], 0};
        engine::TryParseInt(s[2], row.coins);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace vantor::accounts
