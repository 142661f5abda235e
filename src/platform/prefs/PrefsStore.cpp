/*
 * Stores typed preferences as rows of one SQLite table. Opening checks the file and replaces a
 * damaged one with a fresh store, keeping the old file aside where possible. Loading accepts only
 * rows whose recorded type fits the stored value and reports the others by key. A batch is written
 * in one transaction, so it takes effect as a whole or not at all. Loading and writing need an
 * open connection: without one, a load comes back empty and a write fails.
 */
#include "platform/prefs/PrefsStore.h"

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

namespace engine {

namespace {

// The value column has no declared type, so SQLite keeps integers, reals and text as they were
// bound. LoadAll relies on this when it compares the storage class with the type column.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value)";

// A prepared statement that finalizes itself.
class Statement {
public:
    // A failed prepare leaves the pointer null, which callers test through operator bool.
    // Finalizing null does nothing.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }
    void BindText(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the string need not outlive the call.
        // The explicit length keeps embedded zero characters.
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    // Runs a statement that returns no rows, then resets it for reuse.
    bool Run() {
        int rc = sqlite3_step(stmt_);
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Gives up the old file if it cannot be renamed. The side files must go too, since SQLite could
// otherwise apply a leftover journal or WAL to the new database at the same path.
void MoveAside(const std::string& path) {
    std::error_code ec;
    std::filesystem::rename(path, path + ".corrupt", ec);
    if (ec) std::filesystem::remove(path, ec);
    for (const char* suffix : {"-wal", "-shm", "-journal"}) std::filesystem::remove(path + suffix, ec);
}

}  // namespace

PrefsStore::PrefsStore() = default;

PrefsStore::~PrefsStore() { Close(); }

void PrefsStore::Close() {
    // The v2 close accepts statements that are still alive and finishes once they are finalized.
    // OpenAndCheck depends on this: it closes after a failed check while its statement is still in
    // scope.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::string PrefsStore::LastError() const { return db_ ? sqlite3_errmsg(db_) : "out of memory"; }

bool PrefsStore::Exec(const char* sql, std::string* error) {
    char* message = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK && error) *error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

// Leaves db_ open only on success. The damaged flag separates a broken file from one that is
// merely unavailable; masking with 0xFF reduces an extended error code to its primary one, so 267
// counts as SQLITE_CORRUPT, 11.
bool PrefsStore::OpenAndCheck(const std::string& path, std::string* error, bool* damaged) {
    *damaged = false;
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually provides a handle even when opening fails, so the message is read from it
        // before it is closed.
        if (error) *error = LastError();
        Close();
        return false;
    }
    // Waits up to two seconds for another connection's lock before reporting the store as busy.
    sqlite3_busy_timeout(db_, 2000);
    // WAL keeps the last committed save readable whatever happens to a writer;
    // FULL syncs make each commit durable before Save returns.
    if (!Exec("PRAGMA journal_mode=WAL", error) || !Exec("PRAGMA synchronous=FULL", error) ||
        !Exec(kSchema, error)) {
        // Only a file that is not a database, or a damaged one, is set aside;
        // a store that is locked or cannot be written now is left as it is.
        const int code = sqlite3_extended_errcode(db_) & 0xFF;
        *damaged = code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
        Close();
        return false;
    }
    Statement check(db_, "PRAGMA quick_check");
    // An intact database gives a single row "ok"; otherwise the first row describes a problem.
    bool ok = check && sqlite3_step(check.get()) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0))) == "ok";
    if (!ok) {
        if (error) *error = "integrity check failed";
        *damaged = true;
        Close();
        return false;
    }
    return true;
}

// The result and the error are separate: true with an error text means that a fresh store replaced
// a damaged one.
bool PrefsStore::Open(const std::string& path, std::string* error) {
    Close();
    path_ = path;
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A failure here is not reported by itself; the open that follows fails and supplies the
    // message.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);

    std::string first;
    bool damaged = false;
    if (OpenAndCheck(path, &first, &damaged)) return true;
    if (!damaged || !std::filesystem::exists(path, ec)) {
        if (error) *error = first;
        return false;
    }
    // The file exists but is no usable store: keep it aside and start afresh.
    MoveAside(path);
    std::string second;
    bool reopened = OpenAndCheck(path, &second, &damaged);
    if (error) {
        *error = "unreadable store (" + first + "), moved aside to '" + path + ".corrupt'";
        if (!reopened) *error += "; a new store could not be created (" + second + ")";
    }
    return reopened;
}

std::map<std::string, PrefValue> PrefsStore::LoadAll(std::vector<std::string>* skipped) {
    std::map<std::string, PrefValue> out;
    if (!db_) return out;
    Statement select(db_, "SELECT key, type, value FROM prefs");
    if (!select) return out;
    while (sqlite3_step(select.get()) == SQLITE_ROW) {
        sqlite3_stmt* s = select.get();
        const unsigned char* keyText = sqlite3_column_text(s, 0);
        // The byte count is asked for after the text, so it measures the UTF-8 form just fetched.
        std::string key(keyText ? reinterpret_cast<const char*>(keyText) : "",
                        static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
        const int type = sqlite3_column_int(s, 1);
        const int storage = sqlite3_column_type(s, 2);
        if (type == static_cast<int>(PrefType::Int) && storage == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(s, 2);
            // An integer outside the 32-bit range falls through to the skipped list: 3000000000 is
            // reported and not wrapped to -1294967296.
            if (v >= INT32_MIN && v <= INT32_MAX) {
                out[key] = static_cast<std::int32_t>(v);
                continue;
            }
        } else if (type == static_cast<int>(PrefType::Float) &&
                   (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            out[key] = static_cast<float>(sqlite3_column_double(s, 2));
            continue;
        } else if (type == static_cast<int>(PrefType::Float) && storage == SQLITE_NULL) {
            out[key] = std::numeric_limits<float>::quiet_NaN();  // SQLite stores NaN as NULL
            continue;
        } else if (type == static_cast<int>(PrefType::Text) && storage == SQLITE_TEXT) {
            const unsigned char* text = sqlite3_column_text(s, 2);
            out[key] = std::string(reinterpret_cast<const char*>(text),
                                   static_cast<std::size_t>(sqlite3_column_bytes(s, 2)));
            continue;
        }
        if (skipped) skipped->push_back(key);
    }
    return out;
}

// Applies the clear first, then the deletes, then the writes, so values set after a DeleteAll
// survive it.
bool PrefsStore::Write(const Batch& batch, std::string* error) {
    if (!db_) {
        if (error) *error = "store not open";
        return false;
    }
    if (batch.empty()) return true;
    // Takes the write lock at the start, so a conflict with another writer shows before any row is
    // changed.
    if (!Exec("BEGIN IMMEDIATE", error)) return false;

    bool ok = true;
    std::size_t rows = 0;
    // The observer gets a running count of completed operations. Clearing counts as one however
    // many rows it removes, so a clear and two writes report 1, 2 and 3.
    auto wrote = [&] {
        ++rows;
        if (observer_) observer_(rows);
    };
    if (batch.clearAll) {
        ok = Exec("DELETE FROM prefs", error);
        if (ok) wrote();
    }
    if (ok && !batch.deletes.empty()) {
        Statement del(db_, "DELETE FROM prefs WHERE key = ?1");
        ok = static_cast<bool>(del);
        for (auto it = batch.deletes.begin(); ok && it != batch.deletes.end(); ++it) {
            del.BindText(1, *it);
            ok = del.Run();
            if (ok) wrote();
        }
    }
    if (ok && !batch.writes.empty()) {
        Statement put(db_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)");
        ok = static_cast<bool>(put);
        for (auto it = batch.writes.begin(); ok && it != batch.writes.end(); ++it) {
            put.BindText(1, it->first);
            sqlite3_bind_int(put.get(), 2, static_cast<int>(TypeOf(it->second)));
            if (const auto* i = std::get_if<std::int32_t>(&it->second)) {
                sqlite3_bind_int(put.get(), 3, *i);
            } else if (const auto* f = std::get_if<float>(&it->second)) {
                // Widening a float to double is exact, so the cast back in LoadAll restores the
                // same number.
                sqlite3_bind_double(put.get(), 3, static_cast<double>(*f));
            } else {
                put.BindText(3, std::get<std::string>(it->second));
            }
            ok = put.Run();
            if (ok) wrote();
        }
    }
    if (ok) ok = Exec("COMMIT", error);
    if (!ok) {
        // Run gives no message of its own, so the text is fetched here, before ROLLBACK can
        // replace the connection's last error.
        if (error && error->empty()) *error = LastError();
        // A failed COMMIT can leave the transaction open, which would make the next BEGIN fail.
        Exec("ROLLBACK", nullptr);
    }
    return ok;
}

}  // namespace engine
