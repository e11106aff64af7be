#pragma once

// What the benchmark programs and their driver share, on Linux and on Windows: one clock for
// every process on the machine, and the line a program reports its painted window with.

#ifdef _WIN32
#include <windows.h>

#include <psapi.h>
#else
#include <ctime>
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Bench {

// Nanoseconds on the machine's monotonic clock (CLOCK_MONOTONIC, QueryPerformanceCounter):
// the driver reads it before it starts a program, the program when its window has been painted.
inline std::int64_t Now() {
#ifdef _WIN32
    static const std::int64_t Frequency = [] {
        LARGE_INTEGER Value;
        QueryPerformanceFrequency(&Value);
        return Value.QuadPart;
    }();
    LARGE_INTEGER Count;
    QueryPerformanceCounter(&Count);
    return Count.QuadPart / Frequency * 1'000'000'000 +
           Count.QuadPart % Frequency * 1'000'000'000 / Frequency;
#else
    timespec Time{};
    clock_gettime(CLOCK_MONOTONIC, &Time);
    return std::int64_t{Time.tv_sec} * 1'000'000'000 + Time.tv_nsec;
#endif
}

// The process's peak memory so far, in KiB: its peak resident set (VmHWM) on Linux, its peak
// working set on Windows; -1 when it cannot be read.
inline long PeakMemoryKiB() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS Counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &Counters, sizeof Counters))
        return -1;
    return static_cast<long>(Counters.PeakWorkingSetSize / 1024);
#else
    std::FILE* Status = std::fopen("/proc/self/status", "r");
    if (!Status)
        return -1;
    long Peak = -1;
    char Line[256];
    while (std::fgets(Line, sizeof Line, Status))
        if (std::strncmp(Line, "VmHWM:", 6) == 0)
            Peak = std::strtol(Line + 6, nullptr, 10);
    std::fclose(Status);
    return Peak;
#endif
}

// The line the driver reads: when the window was painted and the peak memory at that moment.
inline void ReportPainted(std::int64_t PaintedAt) {
    std::printf("painted %lld %ld\n", static_cast<long long>(PaintedAt), PeakMemoryKiB());
    std::fflush(stdout);
}

} // namespace Bench
