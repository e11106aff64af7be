// For the runner's own tests: prints a line on each stream and exits with the status given, or,
// given "never", stays alive for ever, as a program with an event loop does.

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int Count, char** Arguments) {
    std::printf("to standard output\n");
    std::fprintf(stderr, "to standard error\n");
    if (Count > 1 && std::strcmp(Arguments[1], "never") == 0)
        emscripten_exit_with_live_runtime();
    return Count > 1 ? std::atoi(Arguments[1]) : 0;
}
