// The benchmark driver: runs the program and the bare baselines (Qt programs on Linux, Win32
// ones on Windows) as whole processes, headless, many times and interleaved, and prints the
// medians side by side. On Windows the step is held against bare windows with a question
// window's controls; everything else, and on Linux the step too, against one window with one
// label.
//
//   smekhoskop_bench [--runs N] [--step-runs N]
//
// Start-up is the time from just before the process is started until its first window has
// been painted; memory is the peak resident set (on Windows: working set) at the window the
// figure names; a step is
// one press of "Дальше" until the next window has been painted, in-process. The last column
// says whether each figure meets its target.

#include "Report.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
extern char** environ;
#endif

namespace {

using Bench::Now;

[[noreturn]] void Fail(const std::string& What) {
    std::fprintf(stderr, "smekhoskop_bench: %s\n", What.c_str());
    std::exit(2);
}

struct TRun {
    std::int64_t Started; // Bench::Now(), just before the process was started
    std::string Output;
};

#ifdef _WIN32
// Program, a file beside this one's, run with Arguments to its end; what it printed.
TRun Run(const char* Program, const std::vector<std::string>& Arguments) {
    wchar_t Own[MAX_PATH];
    const DWORD Length = GetModuleFileNameW(nullptr, Own, MAX_PATH);
    std::wstring Path(Own, Length);
    Path.erase(Path.find_last_of(L"\\/") + 1);
    for (const char* Character = Program; *Character; ++Character)
        Path += wchar_t(*Character); // the programs' names are ASCII
    std::wstring CommandLine = L"\"" + Path + L"\"";
    for (const std::string& Argument : Arguments)
        CommandLine += L" " + std::wstring(Argument.begin(), Argument.end());

    SECURITY_ATTRIBUTES Inherited{sizeof Inherited, nullptr, TRUE};
    HANDLE Read = nullptr;
    HANDLE Write = nullptr;
    if (!CreatePipe(&Read, &Write, &Inherited, 0))
        Fail("CreatePipe failed");
    SetHandleInformation(Read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW Startup{};
    Startup.cb = sizeof Startup;
    Startup.dwFlags = STARTF_USESTDHANDLES;
    Startup.hStdOutput = Write;
    Startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION Process{};

    TRun Result{Now(), {}};
    const BOOL Started = CreateProcessW(nullptr, CommandLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &Startup, &Process);
    CloseHandle(Write);
    if (!Started)
        Fail(std::string("cannot start ") + Program);
    char Buffer[4096];
    DWORD Got = 0;
    while (ReadFile(Read, Buffer, sizeof Buffer, &Got, nullptr) && Got > 0)
        Result.Output.append(Buffer, Got);
    CloseHandle(Read);
    WaitForSingleObject(Process.hProcess, INFINITE);
    DWORD Status = 1;
    GetExitCodeProcess(Process.hProcess, &Status);
    CloseHandle(Process.hProcess);
    CloseHandle(Process.hThread);
    if (Status != 0)
        Fail(std::string(Program) + " did not finish cleanly");
    return Result;
}
#else
// Runs Program with Arguments to its end and returns what it printed.
TRun Run(const char* Program, const std::vector<std::string>& Arguments) {
    std::vector<char*> Argv{const_cast<char*>(Program)};
    for (const std::string& Argument : Arguments)
        Argv.push_back(const_cast<char*>(Argument.c_str()));
    Argv.push_back(nullptr);

    int Pipe[2];
    if (pipe(Pipe) != 0)
        Fail(std::string("pipe: ") + std::strerror(errno));
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&Actions, Pipe[0]);
    posix_spawn_file_actions_addclose(&Actions, Pipe[1]);

    TRun Result{Now(), {}};
    pid_t Child = 0;
    const int Error = posix_spawn(&Child, Program, &Actions, nullptr, Argv.data(), environ);
    posix_spawn_file_actions_destroy(&Actions);
    close(Pipe[1]);
    if (Error != 0)
        Fail(std::string("cannot start ") + Program + ": " + std::strerror(Error));

    char Buffer[4096];
    for (ssize_t Read; (Read = read(Pipe[0], Buffer, sizeof Buffer)) != 0;) {
        if (Read < 0 && errno == EINTR)
            continue;
        if (Read < 0)
            Fail(std::string("read: ") + std::strerror(errno));
        Result.Output.append(Buffer, std::size_t(Read));
    }
    close(Pipe[0]);
    int Status = 0;
    while (waitpid(Child, &Status, 0) < 0)
        if (errno != EINTR)
            Fail(std::string("waitpid: ") + std::strerror(errno));
    if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
        Fail(std::string(Program) + " did not finish cleanly");
    return Result;
}
#endif

struct TPainted {
    double Milliseconds; // from the start of the process
    double PeakMiB;
};

TPainted RunToPaint(const char* Program, const std::vector<std::string>& Arguments) {
    const TRun Result = Run(Program, Arguments);
    std::istringstream Lines(Result.Output);
    std::string Word;
    long long PaintedAt = 0;
    long PeakKiB = -1;
    while (Lines >> Word)
        if (Word == "painted")
            Lines >> PaintedAt >> PeakKiB;
    if (PaintedAt == 0 || PeakKiB < 0)
        Fail(std::string(Program) + " reported no painted window");
    return {double(PaintedAt - Result.Started) / 1e6, double(PeakKiB) / 1024.0};
}

std::vector<double> StepTimes(const char* Program, int Runs) {
    const TRun Result = Run(Program, {"steps", std::to_string(Runs)});
    std::istringstream Lines(Result.Output);
    std::vector<double> Times;
    std::string Word;
    long long Nanoseconds = 0;
    while (Lines >> Word >> Nanoseconds)
        if (Word == "step")
            Times.push_back(double(Nanoseconds) / 1e6);
    if (Times.empty())
        Fail(std::string(Program) + " reported no steps");
    return Times;
}

// The value below which the Fraction of Values lie, between the nearest two.
double Quantile(std::vector<double> Values, double Fraction) {
    std::sort(Values.begin(), Values.end());
    const double At = Fraction * double(Values.size() - 1);
    const std::size_t Below = std::size_t(At);
    if (Below + 1 >= Values.size())
        return Values.back();
    return Values[Below] + (At - double(Below)) * (Values[Below + 1] - Values[Below]);
}

double Median(const std::vector<double>& Values) {
    return Quantile(Values, 0.5);
}

int Count(const char* Value) {
    const int Number = std::atoi(Value);
    if (Number < 1)
        Fail(std::string("not a count of runs: ") + Value);
    return Number;
}

// Text padded with spaces to Width characters (not bytes: the labels are UTF-8).
std::string Padded(std::string Text, std::size_t Width) {
    std::size_t Characters = 0;
    for (const char Byte : Text)
        if ((static_cast<unsigned char>(Byte) & 0xC0) != 0x80)
            ++Characters;
    if (Characters < Width)
        Text.append(Width - Characters, ' ');
    return Text;
}

const char* Verdict(bool Met) {
    return Met ? "met" : "MISSED";
}

} // namespace

int main(int ArgumentCount, char** Arguments) {
    int Runs = 60;
    int StepRuns = 100;
    for (int Index = 1; Index < ArgumentCount; ++Index) {
        const std::string Option = Arguments[Index];
        if (Option == "--runs" && Index + 1 < ArgumentCount)
            Runs = Count(Arguments[++Index]);
        else if (Option == "--step-runs" && Index + 1 < ArgumentCount)
            StepRuns = Count(Arguments[++Index]);
        else
            Fail("usage: smekhoskop_bench [--runs N] [--step-runs N]");
    }

#ifdef _WIN32
    // The figures asked of the Windows program; no ceiling for its memory, shown beside the
    // bare program's.
    const char* const BaselineName = "bare Win32";
    const char* const StepBaselineName = "windows with a question window's controls";
    const double MostStartRatio = 1.2;
    const double MostStepRatio = 1.3; // no ceiling for the step's own time
    const double MostStep = -1;
    const double MostExtraMiB = -1;
#else
    const char* const BaselineName = "bare Qt";
    const char* const StepBaselineName = "one window, one label";
    const double MostStartRatio = 1.1;
    const double MostStepRatio = -1; // none for the step against the baseline's
    const double MostStep = 1.0;
    const double MostExtraMiB = 10.0;
    // Headless, as the tests run; the toolkit wants a runtime folder of its own.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string RuntimeFolder;
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        char Template[] = "/tmp/smekhoskop-bench-XXXXXX";
        if (!mkdtemp(Template))
            Fail(std::string("mkdtemp: ") + std::strerror(errno));
        RuntimeFolder = Template;
        setenv("XDG_RUNTIME_DIR", Template, 1);
    }
#endif

    // One run of each first, unmeasured: the files are in the page cache from then on.
    RunToPaint(BENCH_BASELINE, {});
    RunToPaint(BENCH_PROGRAM, {});

    // Interleaved, alternating which goes first, so that a slow spell of the machine falls
    // on both alike.
    std::vector<double> ProgramStart, BaselineStart, BaselinePeak, ResultPeak;
    for (int Index = 0; Index < Runs; ++Index) {
        for (int Turn = 0; Turn < 2; ++Turn) {
            if ((Index + Turn) % 2 == 0) {
                const TPainted Baseline = RunToPaint(BENCH_BASELINE, {});
                BaselineStart.push_back(Baseline.Milliseconds);
                BaselinePeak.push_back(Baseline.PeakMiB);
            } else {
                ProgramStart.push_back(RunToPaint(BENCH_PROGRAM, {}).Milliseconds);
            }
        }
    }
    const int ResultRuns = std::max(1, Runs / 4);
    for (int Index = 0; Index < ResultRuns; ++Index)
        ResultPeak.push_back(RunToPaint(BENCH_PROGRAM, {"result"}).PeakMiB);

    // The steps in short rounds, alternating which goes first, and each round's median against
    // the baseline's next to it in time, as for start-up: the machine's pace drifts by a third
    // over a few seconds.
    const int RunsPerRound = std::min(StepRuns, 4);
    const int StepRounds = StepRuns / RunsPerRound;
    std::vector<double> BaselineSteps, ProgramSteps, StepRatios;
    for (int Round = 0; Round < StepRounds; ++Round) {
        std::vector<double> Baseline, Program;
        for (int Turn = 0; Turn < 2; ++Turn) {
            if ((Round + Turn) % 2 == 0)
                Baseline = StepTimes(BENCH_STEP_BASELINE, RunsPerRound);
            else
                Program = StepTimes(BENCH_PROGRAM, RunsPerRound);
        }
        StepRatios.push_back(Median(Program) / Median(Baseline));
        BaselineSteps.insert(BaselineSteps.end(), Baseline.begin(), Baseline.end());
        ProgramSteps.insert(ProgramSteps.end(), Program.begin(), Program.end());
    }

#ifndef _WIN32
    if (!RuntimeFolder.empty())
        rmdir(RuntimeFolder.c_str());
#endif

    // Each start-up against the baseline's next to it in time, then the median of those ratios:
    // a busy spell of the machine slows both of a pair.
    std::vector<double> StartRatios;
    for (std::size_t Index = 0; Index < ProgramStart.size(); ++Index)
        StartRatios.push_back(ProgramStart[Index] / BaselineStart[Index]);
    const double StartRatio = Median(StartRatios);
    const double Step = Median(ProgramSteps);
    const double StepRatio = Median(StepRatios);
    const double ExtraMiB = Median(ResultPeak) - Median(BaselinePeak);
    const bool StartMet = StartRatio <= MostStartRatio;

    std::printf("Smekhoskop against %s programs, headless, medians: the step against %s, the "
                "rest against one window with one label\n\n",
                BaselineName, StepBaselineName);
    std::printf("%s%12s%14s%16s   %s\n", Padded("", 40).c_str(), "program", "baseline", "",
                "target");
    std::printf("%s%9.1f ms%11.1f ms%15.2fx   <= %.2fx     %s\n",
                Padded("start-up to Form1 painted", 40).c_str(), Median(ProgramStart),
                Median(BaselineStart), StartRatio, MostStartRatio, Verdict(StartMet));
    std::printf("%s%9.3f ms%11.3f ms%15.2fx",
                Padded("step: \"Дальше\" to next window painted", 40).c_str(), Step,
                Median(BaselineSteps), StepRatio);
    if (MostStepRatio >= 0)
        std::printf("   <= %.2fx     %s", MostStepRatio, Verdict(StepRatio <= MostStepRatio));
    if (MostStep >= 0)
        std::printf("   < %g ms       %s", MostStep, Verdict(Step < MostStep));
    std::printf("\n");
    std::printf("%s%8.1f MiB%10.1f MiB%+12.1f MiB",
                Padded("peak memory at the result window", 40).c_str(), Median(ResultPeak),
                Median(BaselinePeak), ExtraMiB);
    if (MostExtraMiB >= 0)
        std::printf("   <= +%g MiB   %s", MostExtraMiB, Verdict(ExtraMiB <= MostExtraMiB));
    std::printf("\n");
    std::printf("\nquartiles: start-up ratio %.2f / %.2f / %.2f of the pairs; step ratio %.2f / "
                "%.2f / %.2f of the rounds; step %.3f / %.3f / %.3f ms, the baseline's %.3f / "
                "%.3f / %.3f ms\n",
                Quantile(StartRatios, 0.25), StartRatio, Quantile(StartRatios, 0.75),
                Quantile(StepRatios, 0.25), StepRatio, Quantile(StepRatios, 0.75),
                Quantile(ProgramSteps, 0.25), Step, Quantile(ProgramSteps, 0.75),
                Quantile(BaselineSteps, 0.25), Median(BaselineSteps),
                Quantile(BaselineSteps, 0.75));
    std::printf("%d start-ups of each, interleaved; %d walks to the result window; %zu steps "
                "of the program and %zu of the baseline in %d rounds of %d walks through the quiz, "
                "interleaved\n",
                Runs, ResultRuns, ProgramSteps.size(), BaselineSteps.size(), StepRounds,
                RunsPerRound);
    return 0;
}
