/*
 * Implements the SQL connection interface on libpq. OpenPostgres connects and wraps the handle;
 * Execute then sends one statement with its bound values and copies the answer into an SqlResult,
 * with all cells as text.
 */
#include <libpq-fe.h>

#include <cstdlib>

#include "server/accounts/SqlConnection.h"

namespace vantor::accounts {

namespace {

class PostgresConnection : public SqlConnection {
public:
    // Takes ownership of the handle, which the destructor closes.
    explicit PostgresConnection(PGconn* conn) : conn_(conn) {}
    ~PostgresConnection() override { PQfinish(conn_); }

    const char* AutoIdColumn() const override { return "BIGSERIAL PRIMARY KEY"; }

    SqlResult Execute(const std::string& sql, const std::vector<std::string>& params) override {
        SqlResult result;
        std::vector<const char*> values;
        values.reserve(params.size());
        // These pointers borrow from params, which outlives the call below.
        for (const std::string& p : params) values.push_back(p.c_str());
        PGresult* res = PQexecParams(conn_, sql.c_str(), static_cast<int>(params.size()), nullptr,
                                     values.empty() ? nullptr : values.data(), nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(res);
        // A null result, as when memory runs out, reads as a fatal error and also lands here;
        // PQclear accepts null.
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            result.error = PQerrorMessage(conn_);
            PQclear(res);
            return result;
        }
        // A statement that returns no rows gives 0 here and skips the loop. A NULL cell becomes an
        // empty string, the same as empty text.
        const int rows = PQntuples(res);
        const int columns = PQnfields(res);
        for (int r = 0; r < rows; ++r) {
            SqlRow row;
            for (int c = 0; c < columns; ++c)
                row.emplace_back(PQgetvalue(res, r, c), static_cast<std::size_t>(PQgetlength(res, r, c)));
            result.rows.push_back(std::move(row));
        }
        // The count comes as text, "3" after deleting three rows, and is empty for statements
        // without one, such as CREATE TABLE. It belongs to res, so it is read before PQclear.
        const char* changed = PQcmdTuples(res);
        result.changes = changed && *changed ? std::atoll(changed) : 0;
        PQclear(res);
        result.ok = true;
        return result;
    }

private:
    PGconn* conn_;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenPostgres(const std::string& url, std::string* error) {
    PGconn* conn = PQconnectdb(url.c_str());
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        if (error) *error = conn ? PQerrorMessage(conn) : "out of memory";
        // A failed connection still has to be released. Its message is copied first because it
        // lives in conn.
        PQfinish(conn);
        return nullptr;
    }
    return std::make_unique<PostgresConnection>(conn);
}

}  // namespace vantor::accounts
