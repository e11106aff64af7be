#include "Smekhoskop.h"

#include <cstdio>

int main() {
    Platform::TApplication Application;
    try {
        StartUp(Application);
    } catch (const Platform::EPlatformError& Error) {
        std::fprintf(stderr, "smekhoskop: %s\n", Error.what());
        return 1;
    }
    return Application.Run();
}
