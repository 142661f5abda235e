#pragma once
// Runs a program to its end as a child process: its stdout and stderr kept
// apart, its exit code, the environment changed as asked; killed after a
// time limit.

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace apptest {

struct ChildResult {
    int exitCode = -1;       // -1: killed by a signal or by the time limit
    bool timedOut = false;
    std::string out, err;
    // The lines of stderr, without their ends.
    std::vector<std::string> errLines() const;
};

struct ChildOptions {
    // Variables to set (a value) or to remove (nullopt); the rest is inherited.
    std::map<std::string, std::optional<std::string>> env;
    std::chrono::seconds timeout{240};
};

ChildResult RunChild(const std::string& program, const std::vector<std::string>& args, const ChildOptions& options = {});

}  // namespace apptest
