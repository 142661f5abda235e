/*
 * Keeps accounts, sessions, remember tokens, bans, receipts and clans in an SQL database reached
 * through one connection. Open runs the schema and hands out a store only if every statement
 * succeeded. After that, the query methods lock mutex_, send their SQL through Run with values
 * bound as $1, $2 and so on, and convert the text cells that come back. Run takes no lock itself
 * and relies on its caller to hold it; FindOne does lock, so a method that calls it must not hold
 * the mutex. Lookups answer a failed query just like a missing row.
 */
#include "server/accounts/AccountStore.h"

#include <cstdio>

#include "platform/text/NumberParse.h"
#include "server/accounts/Schema.h"

namespace vantor::accounts {

namespace {
// ToAccount reads these by position, from r[0] for id to r[20] for clan_invitations. A column
// added or moved here must be added or moved there too.
constexpr const char* kColumns =
    "id, name, nick, email, password_hash, verify, auth, kills, deaths, score, playtime, status, friends, coins, ip, "
    "meta, referral_code, referral_meta, purchases, clan, clan_invitations";

// Cells arrive as text. The result of the parse is not passed on, so a cell that is no number
// raises no error.
int Int(const std::string& text) {
    int value = 0;
    engine::TryParseInt(text, value);
    return value;
}
std::int64_t Int64(const std::string& text) {
    std::int64_t value = 0;
    engine::TryParseInt64(text, value);
    return value;
}

AccountRow ToAccount(const SqlRow& r) {
    AccountRow a;
    a.id = Int64(r[0]);
    a.name = r[1];
    a.nick = r[2];
    a.email = r[3];
    a.passwordHash = r[4];
    a.verify = r[5];
    a.auth = r[6];
    a.kills = Int(r[7]);
    a.deaths = Int(r[8]);
    a.score = Int(r[9]);
    a.playtime = Int(r[10]);
    a.status = Int(r[11]);
    a.friends = r[12];
    a.coins = r[13];
    a.ip = r[14];
    a.meta = r[15];
    a.referralCode = r[16];
    a.referralMeta = r[17];
    a.purchases = r[18];
    a.clan = Int(r[19]);
    a.clanInvitations = r[20];
    return a;
}
}  // namespace

// Takes over the connection, which is closed again with its owner when this fails. The error
// pointer may be null. The schema runs at every start, so its statements must also succeed on a
// database that already has the tables.
std::unique_ptr<AccountStore> AccountStore::Open(std::unique_ptr<SqlConnection> connection, std::string* error) {
    if (!connection) {
        if (error) *error = "no database connection";
        return nullptr;
    }
    std::string schema = SchemaText();
    const std::string id = connection->AutoIdColumn();
    // The search goes on behind the inserted text, so a replacement is never searched again; 4 is
    // the length of "{ID}".
    for (std::size_t at = schema.find("{ID}"); at != std::string::npos; at = schema.find("{ID}", at + id.size()))
        schema.replace(at, 4, id);
    std::size_t start = 0;
    while (start < schema.size()) {
        // The cut is made at every semicolon, even inside a comment or a quoted text, so the
        // schema may use them only to end a statement. The last one may lack it.
        std::size_t end = schema.find(';', start);
        if (end == std::string::npos) end = schema.size();
        std::string statement = schema.substr(start, end - start);
        start = end + 1;
        // Without comment lines and blanks.
        std::string cleaned;
        std::size_t line = 0;
        while (line < statement.size()) {
            std::size_t next = statement.find('\n', line);
            if (next == std::string::npos) next = statement.size();
            std::string text = statement.substr(line, next - line);
            line = next + 1;
            // Only lines with "--" in the first column are dropped; an indented comment or one
            // behind SQL is sent along.
            if (text.rfind("--", 0) == 0) continue;
            cleaned += text + "\n";
        }
        // What follows the last semicolon is often just a line break, which must not be executed
        // as a statement.
        if (cleaned.find_first_not_of(" \t\r\n") == std::string::npos) continue;
        SqlResult done = connection->Execute(cleaned);
        // The first failure stops the start; statements that ran before it are not undone here.
        if (!done.ok) {
            if (error) *error = "schema: " + done.error;
            return nullptr;
        }
    }
    return std::unique_ptr<AccountStore>(new AccountStore(std::move(connection)));
}

SqlResult AccountStore::Run(const std::string& sql, const std::vector<std::string>& params) {
    return db_->Execute(sql, params);
}

// "where" becomes part of the SQL text and must be a fixed expression from the code, never user
// input; only the value is bound.
std::optional<AccountRow> AccountStore::FindOne(const std::string& where, const std::string& value) {
    std::lock_guard lock(mutex_);
    SqlResult r = Run(std::string("SELECT ") + kColumns + " FROM accounts WHERE " + where + " = $1 LIMIT 1", {value});
    if (!r.ok || r.rows.empty()) return std::nullopt;
    return ToAccount(r.rows[0]);
}

std::optional<AccountRow> AccountStore::FindByName(const std::string& name) { return FindOne("name", name); }

std::optional<AccountRow> AccountStore::FindForSignIn(const std::string& nameOrEmail) {
    // A login name wins over an e-mail, so an account named like someone's address is found first.
    // Without an "@" the second query is skipped.
    if (auto byName = FindOne("name", nameOrEmail)) return byName;
    if (nameOrEmail.find('@') == std::string::npos) return std::nullopt;
    return FindOne("email", nameOrEmail);
}

std::optional<AccountRow> AccountStore::FindById(std::int64_t id) { return FindOne("id", std::to_string(id)); }

std::optional<AccountRow> AccountStore::FindByNickCaseless(const std::string& nick) {
    // SQL's lower() folds ASCII letters only: the same folding here.
    std::string folded = nick;
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // An expression stands in the column's place, so both sides are folded: "BoB" finds a stored
    // "bOb".
    return FindOne("lower(nick)", folded);
}

bool AccountStore::ValueExists(const std::string& column, const std::string& value) {
    // A column name can't be bound as a parameter, so only these three may enter the SQL; any
    // other gives false, the same as a value not found.
    if (column != "name" && column != "nick" && column != "email") return false;
    std::lock_guard lock(mutex_);
    SqlResult r = Run("SELECT 1 FROM accounts WHERE " + column + " = $1 LIMIT 1", {value});
    return r.ok && !r.rows.empty();
}

std::optional<std::int64_t> AccountStore::Insert(const AccountRow& a) {
    std::lock_guard lock(mutex_);
    SqlResult r = Run(
        "INSERT INTO accounts (name, nick, email, password_hash, verify, auth, kills, deaths, score, playtime, status, "
        "friends, coins, ip, meta, referral_code, referral_meta, purchases, clan, clan_invitations) VALUES ($1, $2, $3, "
        "$4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17, $18, $19, $20)",
        {a.name, a.nick, a.email, a.passwordHash, a.verify, a.auth, std::to_string(a.kills), std::to_string(a.deaths),
         std::to_string(a.score), std::to_string(a.playtime), std::to_string(a.status), a.friends, a.coins, a.ip, a.meta,
         a.referralCode, a.referralMeta, a.purchases, std::to_string(a.clan), a.clanInvitations});
    if (!r.ok) return std::nullopt;
    // The database assigns the id, so it is read back by name, under the same lock as the insert.
    // This counts on a name belonging to one account.
    SqlResult id = Run("SELECT id FROM accounts WHERE name = $1", {a.name});
    if (!id.ok || id.rows.empty()) return std::nullopt;
    return Int64(id.rows[0][0]);
}

bool AccountStore::Delete(std::int64_t id) {
    std::lock_guard lock(mutex_);
    // Sessions and tokens go before the account they point to. Only the last statement decides the
    // result, so an unknown id gives false.
    Run("DELETE FROM sessions WHERE account_id = $1", {std::to_string(id)});
    Run("DELETE FROM remember_tokens WHERE account_id = $1", {std::to_string(id)});
    SqlResult r = Run("DELETE FROM accounts WHERE id = $1", {std::to_string(id)});
    return r.ok && r.changes > 0;
}

// Guards Update, which writes column names into its SQL. The columns id, name, auth, referral_code
// and referral_meta are not listed and so stay as Insert stored them.
bool AccountStore::IsWritableColumn(const std::string& column) {
    static const char* kWritable[] = {"nick",   "email", "verify", "kills", "deaths", "score",   "playtime",
                                      "status", "friends", "coins", "ip",   "meta",   "purchases", "clan",
                                      "clan_invitations", "password_hash"};
    for (const char* c : kWritable)
        if (column == c) return true;
    return false;
}

bool AccountStore::Update(std::int64_t id, const std::map<std::string, std::string>& columns) {
    // Without columns the SQL would have an empty SET. This counts as success, and the id is not
    // looked up.
    if (columns.empty()) return true;
    std::string sql = "UPDATE accounts SET ";
    std::vector<std::string> params;
    for (const auto& [column, value] : columns) {
        // One unknown column rejects the whole update before anything is sent, so no part of it is
        // applied.
        if (!IsWritableColumn(column)) return false;  // names come from the fixed list only
        if (!params.empty()) sql += ", ";
        params.push_back(value);
        // The value is pushed first, so the size is its number: coins and status give "coins = $1,
        // status = $2", and the id becomes $3.
        sql += column + " = $" + std::to_string(params.size());
    }
    params.push_back(std::to_string(id));
    sql += " WHERE id = $" + std::to_string(params.size());
    std::lock_guard lock(mutex_);
    SqlResult r = Run(sql, params);
    return r.ok && r.changes > 0;
}

void AccountStore::AddSession(const std::string& tokenHash, std::int64_t accountId, std::int64_t expires) {
    std::lock_guard lock(mutex_);
    Run("INSERT INTO sessions (token_hash, account_id, expires) VALUES ($1, $2, $3)",
        {tokenHash, std::to_string(accountId), std::to_string(expires)});
}

std::optional<std::int64_t> AccountStore::SessionAccount(const std::string& tokenHash, std::int64_t now) {
    std::lock_guard lock(mutex_);
    // Expired rows are cleared first, which is why the query below tests no time. A session whose
    // expiry equals now is still valid.
    Run("DELETE FROM sessions WHERE expires < $1", {std::to_string(now)});
    SqlResult r = Run("SELECT account_id FROM sessions WHERE token_hash = $1", {tokenHash});
    if (!r.ok || r.rows.empty()) return std::nullopt;
    return Int64(r.rows[0][0]);
}

void AccountStore::AddRememberToken(const std::string& tokenHash, std::int64_t accountId, std::int64_t expires) {
    std::lock_guard lock(mutex_);
    Run("INSERT INTO remember_tokens (token_hash, account_id, expires) VALUES ($1, $2, $3)",
        {tokenHash, std::to_string(accountId), std::to_string(expires)});
}

bool AccountStore::TakeRememberToken(const std::string& tokenHash, std::int64_t accountId, std::int64_t now) {
    std::lock_guard lock(mutex_);
    Run("DELETE FROM remember_tokens WHERE expires < $1", {std::to_string(now)});
    // The delete is also the check: a token works once, since a second try changes no row and
    // returns false. It must belong to the given account as well.
    SqlResult r = Run("DELETE FROM remember_tokens WHERE token_hash = $1 AND account_id = $2",
                      {tokenHash, std::to_string(accountId)});
    return r.ok && r.changes > 0;
}

void AccountStore::AddBan(const BanRow& ban) {
    std::lock_guard lock(mutex_);
    Run("INSERT INTO bans (name, ip, device, reason, by_name) VALUES ($1, $2, $3, $4, $5)",
        {ban.name, ban.ip, ban.device, ban.reason, ban.by});
}

std::optional<BanRow> AccountStore::FindBan(const std::string& name, const std::string& ip, const std::string& device) {
    std::lock_guard lock(mutex_);
    // Empty cells are excluded on the ban's side, or a ban by name only would match every player
    // whose address or device is empty. When several bans match, the oldest id is returned.
    SqlResult r = Run(
        "SELECT id, name, ip, device, reason, by_name FROM bans WHERE (name <> '' AND name = $1) OR (ip <> '' AND ip = $2) "
        "OR (device <> '' AND device = $3) ORDER BY id LIMIT 1",
        {name, ip, device});
    if (!r.ok || r.rows.empty()) return std::nullopt;
    const SqlRow& row = r.rows[0];
    return BanRow{Int64(row[0]), row[1], row[2], row[3], row[4], row[5]};
}

bool AccountStore::AddReceipt(const std::string& receipt, std::int64_t accountId, const std::string& product, int coins) {
    std::lock_guard lock(mutex_);
    // No lookup comes before the insert; a receipt the table refuses comes back as false.
    SqlResult r = Run("INSERT INTO receipts (receipt, account_id, product, coins) VALUES ($1, $2, $3, $4)",
                      {receipt, std::to_string(accountId), product, std::to_string(coins)});
    return r.ok && r.changes > 0;
}

std::int64_t AccountStore::AddClan(const std::string& name) {
    std::lock_guard lock(mutex_);
    Run("INSERT INTO clans (name) VALUES ($1)", {name});
    // Several clans may share a name, so the highest id is taken as the one just added; the lock
    // keeps other threads of this store from adding one in between.
    SqlResult r = Run("SELECT MAX(id) FROM clans WHERE name = $1", {name});
    return r.ok && !r.rows.empty() ? Int64(r.rows[0][0]) : -1;
}

bool AccountStore::AddClanScore(std::int64_t clanId, std::int64_t score) {
    std::lock_guard lock(mutex_);
    // The database does the addition, so no score is lost between reading and writing. A negative
    // value lowers it, and an unknown clan gives false.
    SqlResult r = Run("UPDATE clans SET score = score + $1 WHERE id = $2", {std::to_string(score), std::to_string(clanId)});
    return r.ok && r.changes > 0;
}

std::optional<std::int64_t> AccountStore::ClanScore(std::int64_t clanId) {
    std::lock_guard lock(mutex_);
    SqlResult r = Run("SELECT score FROM clans WHERE id = $1", {std::to_string(clanId)});
    // An empty result keeps an unknown clan apart from one whose score is 0.
    if (!r.ok || r.rows.empty()) return std::nullopt;
    return Int64(r.rows[0][0]);
}

}  // namespace vantor::accounts
