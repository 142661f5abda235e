#pragma once
// The preferences file: an SQLite database with one table of typed values.
// Every save is one transaction, so a process killed while saving leaves the
// previous save intact (SQLite rolls the unfinished one back when the file is
// opened again). The database runs in WAL mode with full syncs.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/prefs/PrefValue.h"

struct sqlite3;

namespace engine {

class PrefsStore {
public:
    // Changes to write in one save: `clearAll` empties the store first, then
    // `writes` are stored and `deletes` removed.
    struct Batch {
        bool clearAll = false;
        std::map<std::string, PrefValue> writes;
        std::set<std::string> deletes;
        bool empty() const { return !clearAll && writes.empty() && deletes.empty(); }
    };

    // Called after each row written inside a save (tests use it to stop a
    // writer in the middle of a batch).
    using RowObserver = std::function<void(std::size_t rowsWritten)>;

    PrefsStore();
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Opens (creating when missing) the store at `path`. A file that is not a
    // database, or a damaged one, is moved aside to `path` + ".corrupt" and
    // replaced by an empty store; `error` then tells what happened. False when
    // no store can be opened (a store locked by another process is left alone).
    bool Open(const std::string& path, std::string* error = nullptr);
    void Close();
    bool isOpen() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }

    // Every value of the store. Rows of an unknown type are skipped and
    // reported through `skipped`.
    std::map<std::string, PrefValue> LoadAll(std::vector<std::string>* skipped = nullptr);

    // Writes the batch in one transaction. False (nothing written) on failure.
    bool Write(const Batch& batch, std::string* error = nullptr);

    void SetRowObserver(RowObserver observer) { observer_ = std::move(observer); }

private:
    // `damaged`: the file is no database or a damaged one (not merely locked).
    bool OpenAndCheck(const std::string& path, std::string* error, bool* damaged);
    bool Exec(const char* sql, std::string* error);
    std::string LastError() const;

    sqlite3* db_ = nullptr;
    std::string path_;
    RowObserver observer_;
};

}  // namespace engine
