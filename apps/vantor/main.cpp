// vantor: the game runner.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "Runner.h"
#include "RunnerOptions.h"
#include "RunnerSession.h"

int main(int argc, char** argv) {
    // Messages name the program as a user types it, without its folder.
    const std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "vantor";
    const vantor::ParsedOptions parsed = vantor::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        // One line: what was wrong, and where the options are listed.
        std::fprintf(stderr, "%s: %s (see %s --help)\n", program.c_str(), parsed.error.c_str(), program.c_str());
        return vantor::kExitBadCommandLine;
    }
    if (parsed.options.help) {
        std::fputs(vantor::Usage(program).c_str(), stdout);
        return vantor::kExitOk;
    }
    if (parsed.options.version) {
        std::printf("vantor %s\n", VANTOR_VERSION);
        return vantor::kExitOk;
    }
    try {
        return vantor::Run(parsed.options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: stopped by an error: %s\n", program.c_str(), e.what());
        return vantor::kExitCannotPlay;
    }
}
