#pragma once

#include "platform/sdk/HostedDatabase.h"
#include "platform/web/CallbackQueue.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

// The hosted database client on libpq. One worker thread owns the connection
// (opened on first use, reopened after it broke) and runs the operations in
// order; results are posted to the client's queue. Table and column names are
// quoted as identifiers, values sent as parameters. The access key is passed
// to libpq as the password and never logged.
class PostgresDatabase : public IHostedDatabase {
public:
    // Reports through the current client's web service.
    explicit PostgresDatabase(HostedDatabaseSettings settings);
    PostgresDatabase(HostedDatabaseSettings settings, std::weak_ptr<CallbackQueue> queue);
    ~PostgresDatabase() override;
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    void Insert(const std::string& table, const DbColumns& columns, Callback callback) override;
    void SelectAll(const std::string& table, Callback callback) override;

private:
    struct Connection;
    using Job = std::function<DbResult(Connection&)>;

    void Submit(Job job, Callback callback);
    void Run();

    HostedDatabaseSettings settings_;
    std::weak_ptr<CallbackQueue> queue_;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<Job, Callback>> jobs_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace engine
