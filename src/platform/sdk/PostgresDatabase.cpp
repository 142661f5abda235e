/*
 * Turns inserts and selects into jobs for a background thread, so callers do not wait for the
 * server. Insert and SelectAll capture their arguments in a job, Submit queues it, and Run takes
 * it out, brings the connection up, runs it and posts the outcome. The mutex guards the job queue
 * and the stop flag; the connection is local to Run and needs no lock. Failures to connect, to
 * quote a name or to execute all end up as the error text of the DbResult.
 */
#include "platform/sdk/PostgresDatabase.h"

#include "platform/core/Log.h"
#include "platform/web/WebService.h"

#include <libpq-fe.h>

#include <charconv>

namespace engine {
namespace {

// NULL is reported through isNull, because the empty string is a valid value of its own.
std::string ValueText(const SqlValue& value, bool& isNull) {
    isNull = false;
    if (std::holds_alternative<std::monostate>(value)) {
        isNull = true;
        return {};
    }
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
    if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
    // Only double is left here. to_chars without a precision writes the shortest text that reads
    // back as the same number, whatever the locale: 0.1 becomes "0.1". The longest such text has
    // 24 characters, so 32 suffice.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(value));
    return std::string(buffer, result.ptr);
}

// libpq ends its messages with a newline, which would break up the log line and the composed error
// texts.
std::string Trimmed(const char* message) {
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

struct PostgresDatabase::Connection {
    PGconn* conn = nullptr;
    ~Connection() {
        if (conn) PQfinish(conn);
    }

    // Opens (or reopens) the connection; the error text on failure.
    std::string Ensure(const HostedDatabaseSettings& settings) {
        // PQstatus reports the last known state without asking the server. A connection lost while
        // idle is noticed by the job that fails on it, and the next job then reconnects.
        if (conn && PQstatus(conn) == CONNECTION_OK) return {};
        if (conn) {
            // PQreset reconnects with the old parameters; if that fails too, the handle is given
            // up and a new one is built below.
            PQreset(conn);
            if (PQstatus(conn) == CONNECTION_OK) return {};
            PQfinish(conn);
            conn = nullptr;
        }
        // With expand_dbname set, libpq parses the dbname entry as a URL or keyword string. For a
        // repeated keyword the later entry wins, so dbname must stay first for the password here
        // to override one in the URL.
        const char* keys[] = {"dbname", "password", "connect_timeout", "application_name", nullptr};
        const char* values[] = {settings.connectionUrl.c_str(), settings.accessKey.c_str(), "10", "vantor", nullptr};
        conn = PQconnectdbParams(keys, values, /*expand_dbname=*/1);
        // Null means only that no handle could be allocated. A failed connection attempt still
        // returns a handle, which must be finished.
        if (!conn) return "out of memory";
        if (PQstatus(conn) != CONNECTION_OK) {
            // The message belongs to the handle, so it is copied before PQfinish.
            std::string why = Trimmed(PQerrorMessage(conn));
            PQfinish(conn);
            conn = nullptr;
            return why.empty() ? "cannot connect" : why;
        }
        return {};
    }

    // "schema"."table", or empty when a name is refused.
    std::string Target(const std::string& schema, const std::string& table) {
        const std::string s = Identifier(schema);
        const std::string t = Identifier(table);
        return s.empty() || t.empty() ? std::string() : s + "." + t;
    }

    // The quoted identifier, or empty when libpq refuses it.
    std::string Identifier(const std::string& name) {
        // Quoting depends on the connection's encoding, so this needs an open connection; jobs run
        // only after Ensure has succeeded. A name a"b comes back as "a""b", with the outer quotes
        // included.
        char* quoted = PQescapeIdentifier(conn, name.data(), name.size());
        if (!quoted) return {};
        std::string out = quoted;
        PQfreemem(quoted);
        return out;
    }
};

PostgresDatabase::PostgresDatabase(HostedDatabaseSettings settings)
    : PostgresDatabase(std::move(settings), WebService::Client().queue()) {}

PostgresDatabase::PostgresDatabase(HostedDatabaseSettings settings, std::weak_ptr<CallbackQueue> queue)
    : settings_(std::move(settings)), queue_(std::move(queue)) {
    // The thread starts in the body, when the mutex, the condition and the queue it uses are
    // already constructed.
    worker_ = std::thread([this] { Run(); });
}

// A job that is already running is finished first, so destruction can block for as long as that
// database call takes.
PostgresDatabase::~PostgresDatabase() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void PostgresDatabase::Submit(Job job, Callback callback) {
    {
        std::lock_guard lock(mutex_);
        jobs_.emplace_back(std::move(job), std::move(callback));
    }
    wake_.notify_one();
}

void PostgresDatabase::Run() {
    Connection connection;
    while (true) {
        std::pair<Job, Callback> next;
        {
            std::unique_lock lock(mutex_);
            // The predicate covers spurious wakeups as well as jobs queued before the wait began.
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;  // operations still queued are dropped with the client
            // The job is moved out under the lock and run without it, so Submit does not block
            // during database work.
            next = std::move(jobs_.front());
            jobs_.pop_front();
        }
        DbResult result;
        // Without a connection the job is not run, but its callback still gets an error. Every
        // later job makes its own attempt to connect.
        if (std::string error = connection.Ensure(settings_); !error.empty()) {
            result.error = "Cannot connect to the hosted database: " + error;
        } else {
            result = next.first(connection);
        }
        // The result may be delivered after this object is gone. The weak pointer has then expired
        // and the callback is skipped, while a failure is still logged.
        std::weak_ptr<const bool> alive = alive_;
        auto deliver = [alive, callback = std::move(next.second), result = std::move(result)] {
            if (!result.ok) Debug::LogError("Hosted database: " + result.error);
            if (alive.lock() && callback) callback(result);
        };
        CallbackQueue::PostTo(queue_, std::move(deliver));
    }
}

// The job runs later on the worker, so table, columns and schema are captured by value.
void PostgresDatabase::Insert(const std::string& table, const DbColumns& columns, Callback callback) {
    Submit(
        [table, columns, schema = settings_.schema](Connection& c) {
            DbResult result;
            const std::string target = c.Target(schema, table);
            if (target.empty() || columns.empty()) {
                result.error = columns.empty() ? "no columns to insert" : "invalid table name";
                return result;
            }
            std::string names;
            std::string placeholders;
            // texts owns the strings that params points into. It gets its full size up front,
            // since growing it could move the strings and leave those pointers dangling.
            std::vector<std::string> texts(columns.size());
            std::vector<const char*> params(columns.size());
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const std::string name = c.Identifier(columns[i].first);
                if (name.empty()) {
                    result.error = "invalid column name";
                    return result;
                }
                // Columns id and name give the lists "id", "name" and $1, $2; SQL parameters count
                // from 1.
                names += (i ? ", " : "") + name;
                placeholders += (i ? ", $" : "$") + std::to_string(i + 1);
                bool isNull = false;
                texts[i] = ValueText(columns[i].second, isNull);
                // A null pointer is how libpq takes SQL NULL; an empty string stays an empty
                // string.
                params[i] = isNull ? nullptr : texts[i].c_str();
            }
            const std::string sql = "INSERT INTO " + target + " (" + names + ") VALUES (" + placeholders + ")";
            // With no parameter types given, the server infers them from the columns. The final 0
            // asks for results as text.
            PGresult* res = PQexecParams(c.conn, sql.c_str(), static_cast<int>(params.size()), nullptr, params.data(),
                                         nullptr, nullptr, 0);
            // libpq treats a null result as a fatal error, and its message and clear calls accept
            // null too.
            if (PQresultStatus(res) == PGRES_COMMAND_OK) {
                result.ok = true;
                // The count comes as text held inside the result, so it must be read before
                // PQclear.
                result.affectedRows = std::strtol(PQcmdTuples(res), nullptr, 10);
            } else {
                result.error = "insert into " + table + " failed: " + Trimmed(PQresultErrorMessage(res));
            }
            PQclear(res);
            return result;
        },
        std::move(callback));
}

void PostgresDatabase::SelectAll(const std::string& table, Callback callback) {
    Submit(
        [table, schema = settings_.schema](Connection& c) {
            DbResult result;
            const std::string target = c.Target(schema, table);
            if (target.empty()) {
                result.error = "invalid table name";
                return result;
            }
            const std::string sql = "SELECT * FROM " + target;
            PGresult* res = PQexecParams(c.conn, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0);
            // A table without rows also has this status and gives ok with an empty list.
            if (PQresultStatus(res) == PGRES_TUPLES_OK) {
                result.ok = true;
                const int rows = PQntuples(res);
                const int fields = PQnfields(res);
                for (int r = 0; r < rows; ++r) {
                    DbRow row;
                    for (int f = 0; f < fields; ++f) {
                        std::optional<std::string> value;
                        // PQgetvalue returns an empty string for NULL as well, so only PQgetisnull
                        // can tell the two apart.
                        if (!PQgetisnull(res, r, f)) value = std::string(PQgetvalue(res, r, f), PQgetlength(res, r, f));
                        row.emplace_back(PQfname(res, f), std::move(value));
                    }
                    result.rows.push_back(std::move(row));
                }
            } else {
                result.error = "select from " + table + " failed: " + Trimmed(PQresultErrorMessage(res));
            }
            PQclear(res);
            return result;
        },
        std::move(callback));
}

}  // namespace engine
