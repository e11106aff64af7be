#include "Smekhoskop.h"

#include <cstdio>
#include <memory>

int main() {
    auto Application = std::make_unique<Platform::TApplication>();
    try {
        StartUp(*Application);
    } catch (const Platform::EPlatformError& Error) {
        std::fprintf(stderr, "smekhoskop: %s\n", Error.what());
        return 1;
    }
    return Platform::TApplication::RunProgram(std::move(Application));
}
