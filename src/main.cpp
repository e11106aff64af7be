/*
 * Hands StartUp to the platform's RunProgram and returns its result as the exit code.
 */
#include "Smekhoskop.h"

int main() {
    return Platform::TApplication::RunProgram(StartUp);
}
