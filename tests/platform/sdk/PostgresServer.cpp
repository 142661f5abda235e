/*
 * Builds a private PostgreSQL cluster by running initdb, pg_ctl and psql through the shell. The
 * constructor works in steps and, at the first one that fails, stores the reason in problem_ and
 * returns with running_ still false. The directory in dir_ holds the password file, data, logs and
 * socket, so the destructor stops the server before deleting it.
 */
#include "PostgresServer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <unistd.h>

namespace engine::testing {
namespace fs = std::filesystem;

namespace {
// With TCP switched off this number only names the socket file, so servers in different
// directories can share it.
constexpr int kPort = 5432;

// Inside single quotes the shell has no escape, so a quote closes the string, adds an escaped
// quote and reopens it: it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The greatest path in text order wins, so 16 is taken before 15. If the directory is missing, the
// error code makes the loop empty and the result is an empty string.
std::string FindBinDir() {
    std::error_code ec;
    std::string best;
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        const auto bin = entry.path() / "bin";
        if (fs::exists(bin / "initdb") && fs::exists(bin / "pg_ctl") && bin.string() > best) best = bin.string();
    }
    return best;
}
}  // namespace

PostgresServer::PostgresServer() {
    binDir_ = FindBinDir();
    if (binDir_.empty()) {
        problem_ = "no PostgreSQL server binaries under /usr/lib/postgresql/*/bin";
        return;
    }
    // mkdtemp writes the final name over the X characters, so this must be a writable array.
    char pattern[] = "/tmp/vantor-pg-XXXXXX";
    if (!mkdtemp(pattern)) {
        problem_ = "cannot create a temporary directory";
        return;
    }
    dir_ = pattern;
    {
        // The unnamed stream closes at the end of the statement, so the password is on disk before
        // initdb reads it.
        std::ofstream(dir_ + "/pw") << kPassword << '\n';
    }
    // mkdtemp gives access to the owner alone, so the server's user must own the directory and the
    // password file.
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody) {
            problem_ = "running as root and no user 'nobody' to run PostgreSQL";
            return;
        }
        if (chown(dir_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0 ||
            chown((dir_ + "/pw").c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
            problem_ = "cannot hand the temporary directory to 'nobody'";
            return;
        }
    }
    const std::string log = dir_ + "/server.log";
    const std::string init = AsServerUser(binDir_ + "/initdb -D " + Quote(dir_ + "/data") +
                                          " -U vantor --auth=scram-sha-256 --pwfile=" + Quote(dir_ + "/pw") +
                                          " -E UTF8 --no-sync --no-instructions") +
                             " > " + Quote(dir_ + "/initdb.log") + " 2>&1";
    if (std::system(init.c_str()) != 0) {
        problem_ = "initdb failed (see " + dir_ + "/initdb.log)";
        return;
    }
    // -F turns off fsync, which is acceptable because the data is thrown away.
    const std::string options = "-k " + dir_ + " -c listen_addresses= -p " + std::to_string(kPort) + " -F";
    // -w waits up to 60 seconds for the server to accept connections, so running_ is set only once
    // it can be used.
    const std::string start = AsServerUser(binDir_ + "/pg_ctl -D " + Quote(dir_ + "/data") + " -l " + Quote(log) +
                                           " -w -t 60 -o " + Quote(options) + " start") +
                              " > /dev/null 2>&1";
    if (std::system(start.c_str()) != 0) {
        problem_ = "the server did not start (see " + log + ")";
        return;
    }
    running_ = true;
}

PostgresServer::~PostgresServer() {
    if (running_) {
        // Immediate mode skips the orderly shutdown, and -w makes sure the server has gone before
        // its files are removed.
        const std::string stop =
            AsServerUser(binDir_ + "/pg_ctl -D " + Quote(dir_ + "/data") + " -m immediate -w stop") + " > /dev/null 2>&1";
        [[maybe_unused]] const int ignored = std::system(stop.c_str());
    }
    if (!dir_.empty()) {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
}

std::string PostgresServer::AsServerUser(const std::string& command) const {
    if (geteuid() != 0) return command;
    // The current directory may be closed to nobody, so the command starts from the root
    // directory.
    return "cd / && runuser -u nobody -- " + command;
}

std::string PostgresServer::connectionUrl() const {
    // A host that is a directory path makes libpq use the Unix socket in it.
    return "postgresql:///postgres?host=" + dir_ + "&port=" + std::to_string(kPort) + "&user=vantor";
}

bool PostgresServer::Sql(const std::string& sql) const {
    // -X ignores any personal psqlrc, and ON_ERROR_STOP turns an SQL error into a nonzero exit
    // status.
    const std::string command = "PGPASSWORD=" + Quote(kPassword) + " " + binDir_ + "/psql -X -q -v ON_ERROR_STOP=1 -h " +
                                Quote(dir_) + " -p " + std::to_string(kPort) + " -U vantor -d postgres -c " + Quote(sql) +
                                " > /dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

}  // namespace engine::testing
