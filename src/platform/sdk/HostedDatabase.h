#pragma once
// The hosted Postgres database as the game uses it: insert a row into a
// table, read all rows of a table. Both run off the client's thread and
// report on it (through its web layer's poll).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// A column value; monostate is SQL NULL. Values travel as query parameters,
// never as SQL text.
using SqlValue = std::variant<std::monostate, std::string, std::int64_t, double, bool>;

using DbColumns = std::vector<std::pair<std::string, SqlValue>>;
// One row: column name and text value (nullopt for NULL), in the table's column order.
using DbRow = std::vector<std::pair<std::string, std::optional<std::string>>>;

struct DbResult {
    bool ok = false;
    std::string error;
    std::vector<DbRow> rows;  // SelectAll
    long affectedRows = 0;    // Insert
};

// Connection settings of the deployment: never built into the application.
struct HostedDatabaseSettings {
    std::string connectionUrl;  // "postgresql://host/db?..." or a libpq keyword string
    std::string accessKey;      // the password of the role the URL names
    std::string schema = "public";
};

class IHostedDatabase {
public:
    using Callback = std::function<void(const DbResult&)>;
    virtual ~IHostedDatabase() = default;
    virtual void Insert(const std::string& table, const DbColumns& columns, Callback callback) = 0;
    virtual void SelectAll(const std::string& table, Callback callback) = 0;
};

}  // namespace engine
