// Leaks one allocation on purpose, from project code only: the sanitizer run
// with the system-library suppressions must still report it.

#include <cstdio>
#include <cstring>

namespace {
char* volatile kept = nullptr;
}

int main() {
    char* block = new char[4321];
    std::strcpy(block, "a block of the project's own");
    kept = block;
    kept = nullptr;  // nothing holds it any more
    std::puts("leak probe: leaked 4321 bytes");
    return 0;
}
