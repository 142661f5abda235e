#pragma once

#include <string>

namespace engine::testing {

// A throw-away PostgreSQL server in a temporary directory, reachable only on
// a Unix socket there, with password authentication. When the process runs
// as root the server runs as "nobody" (PostgreSQL refuses root). Stopped and
// deleted on destruction.
class PostgresServer {
public:
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // False with the reason when no PostgreSQL binaries are installed or the server failed to start.
    bool running() const { return running_; }
    bool binariesFound() const { return !binDir_.empty(); }
    const std::string& problem() const { return problem_; }

    std::string connectionUrl() const;  // without the password
    static constexpr const char* kPassword = "fixture-key-9f3";
    // Runs SQL with psql as the fixture role; false on failure.
    bool Sql(const std::string& sql) const;

private:
    std::string AsServerUser(const std::string& command) const;

    std::string binDir_;
    std::string dir_;
    bool running_ = false;
    std::string problem_;
};

}  // namespace engine::testing
