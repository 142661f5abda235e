/*
 * Runs SQL on one SQLite handle behind the SqlConnection interface. OpenSqlite opens the database
 * and hands the handle to a connection object, which closes it on destruction. Execute takes a
 * statement through its whole life: prepare, bind, step through the rows, finalize. Failures come
 * back as the database's message with ok left false.
 */
#include <sqlite3.h>

#include "server/accounts/SqlConnection.h"

namespace vantor::accounts {

namespace {

class SqliteConnection : public SqlConnection {
public:
    explicit SqliteConnection(sqlite3* db) : db_(db) {}
    ~SqliteConnection() override { sqlite3_close(db_); }

    const char* AutoIdColumn() const override { return "INTEGER PRIMARY KEY AUTOINCREMENT"; }

    SqlResult Execute(const std::string& sql, const std::vector<std::string>& params) override {
        SqlResult result;
        sqlite3_stmt* stmt = nullptr;
        // Only the first statement in sql is compiled and run, because no tail pointer is passed.
        if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
            result.error = sqlite3_errmsg(db_);
            return result;
        }
        // SQLite treats $1 as a name, not a position. In "b = $2 AND a = $1" the name $2 has index
        // 1, so each index is looked up. A parameter the statement doesn't mention gives 0 and is
        // skipped.
        for (std::size_t i = 0; i < params.size(); ++i) {
            const std::string name = "$" + std::to_string(i + 1);
            const int index = sqlite3_bind_parameter_index(stmt, name.c_str());
            if (index > 0)
                sqlite3_bind_text(stmt, index, params[i].data(), static_cast<int>(params[i].size()), SQLITE_TRANSIENT);
        }
        for (;;) {
            const int step = sqlite3_step(stmt);
            if (step == SQLITE_ROW) {
                SqlRow row;
                const int columns = sqlite3_column_count(stmt);
                for (int c = 0; c < columns; ++c) {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                    // NULL and an empty text both become "". The byte count keeps embedded zero
                    // bytes.
                    row.emplace_back(text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, c)))
                                          : std::string());
                }
                result.rows.push_back(std::move(row));
                continue;
            }
            if (step != SQLITE_DONE) {
                result.error = sqlite3_errmsg(db_);
                sqlite3_finalize(stmt);
                return result;
            }
            break;
        }
        sqlite3_finalize(stmt);
        result.changes = sqlite3_changes(db_);
        result.ok = true;
        return result;
    }

private:
    sqlite3* db_;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenSqlite(const std::string& path, std::string* error) {
    sqlite3* db = nullptr;
    const std::string file = path.empty() ? ":memory:" : path;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
        SQLITE_OK) {
        // A failed open usually still yields a handle; its message must be copied before the close
        // frees it.
        if (error) *error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    return std::make_unique<SqliteConnection>(db);
}

}  // namespace vantor::accounts
