#pragma once
// One database connection of the account store. Statements are fixed texts
// whose values travel only as bound parameters, written $1, $2, ...

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantor::accounts {

using SqlRow = std::vector<std::string>;

struct SqlResult {
    bool ok = false;
    std::string error;  // the database's message; never the parameters
    std::vector<SqlRow> rows;
    long long changes = 0;  // rows changed by an INSERT, UPDATE or DELETE
};

class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    virtual SqlResult Execute(const std::string& sql, const std::vector<std::string>& params = {}) = 0;
    // The column definition of an auto-numbered key.
    virtual const char* AutoIdColumn() const = 0;
    virtual bool Begin() { return Execute("BEGIN").ok; }
    virtual bool Commit() { return Execute("COMMIT").ok; }
    virtual void Rollback() { Execute("ROLLBACK"); }
};

// A file ("" or ":memory:" for memory only); null with the message in *error.
std::unique_ptr<SqlConnection> OpenSqlite(const std::string& path, std::string* error);
// A libpq connection string or URL; null with the message in *error (the URL is never logged).
std::unique_ptr<SqlConnection> OpenPostgres(const std::string& url, std::string* error);

}  // namespace vantor::accounts
