// vantor: the game runner.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "Runner.h"
#include "RunnerOptions.h"

int main(int argc, char** argv) {
    const std::string program = argc > 0 ? argv[0] : "vantor";
    const vantor::ParsedOptions parsed = vantor::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s: %s\n\n%s", program.c_str(), parsed.error.c_str(), vantor::Usage(program).c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(vantor::Usage(program).c_str(), stdout);
        return 0;
    }
    try {
        return vantor::Run(parsed.options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: stopped by an error: %s\n", program.c_str(), e.what());
        return 1;
    }
}
