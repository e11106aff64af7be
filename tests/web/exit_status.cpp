// For the runner's own test: prints a line on each stream and exits with the status given.

#include <cstdio>
#include <cstdlib>

int main(int Count, char** Arguments) {
    std::printf("to standard output\n");
    std::fprintf(stderr, "to standard error\n");
    return Count > 1 ? std::atoi(Arguments[1]) : 0;
}
