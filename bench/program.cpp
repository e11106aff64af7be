// The program itself, as the benchmarks run it: its own start-up code, its own windows and
// their handlers, headless; on Linux and on Windows alike.
//
//   smekhoskop_bench_program             starts the program as main() does, reports when
//                                        Form1 has been painted and the peak memory then,
//                                        and quits
//   smekhoskop_bench_program result      the same, then answers the nine questions and
//                                        reports once the result window has been painted
//   smekhoskop_bench_program steps RUNS  RUNS times starts the program afresh and, once it
//                                        is idle, as after a person has read the first
//                                        question, goes through the quiz, reporting the time
//                                        of every press of "Дальше" until the next window is
//                                        painted

#include "Program.h"
#ifdef _WIN32
#include "platform/win32/Native.h"
#include "win32/Painted.h"
#else
#include "Painted.h"
#include "platform/qt/Native.h"
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Platform;

namespace {

// The native window of Form, as Bench::PaintedAfter watches it.
#ifdef _WIN32
HWND Watched(const TForm& Form) {
    return NativeWindow(Form);
}
#else
QWidget& Watched(const TForm& Form) {
    return *NativeWidget(Form);
}
#endif

// Whether every window has its native side, as the program makes them when idle.
bool AllMade(const TApplication& Application) {
    return std::ranges::all_of(Application.Forms(),
                               [](const TForm* Form) { return Form->Native().Window != nullptr; });
}

// Handles events as the program's own loop does while nobody touches it, for about 10 ms.
void HandleEventsAWhile() {
#ifdef _WIN32
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    MSG Message;
    while (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&Message);
        DispatchMessageW(&Message);
    }
#else
    QEventLoop Loop;
    QTimer::singleShot(10, &Loop, &QEventLoop::quit);
    Loop.exec();
#endif
}

// Leaves the program to itself until it has made every window it makes when idle; false when
// that took more than five seconds.
bool Idle(const TApplication& Application) {
    const std::int64_t Deadline = Bench::Now() + 5'000'000'000;
    while (!AllMade(Application) && Bench::Now() < Deadline)
        HandleEventsAWhile();
    return AllMade(Application);
}

// The answer chosen on the question of index Step: every answer's worth in turn.
int PointsAt(std::size_t Step) {
    return static_cast<int>(Step % 4);
}

// Chooses an answer on each question window and presses "Дальше", every time until the next
// window has been painted; Step receives each press's time in nanoseconds.
template <class F> bool GoThroughTheQuiz(F&& Step) {
    const std::vector<TForm1*> Windows = QuizWindows();
    for (std::size_t Index = 0; Index + 1 < Windows.size(); ++Index) {
        TForm1& Current = *Windows[Index];
        AnswerWorth(Current, PointsAt(Index)).SetChecked(true);
        TButtonControl& NextButton = Button(Current, "BitBtn3");
        const std::int64_t Start = Bench::Now();
        if (!Bench::PaintedAfter(Watched(*Windows[Index + 1]),
                                 [&NextButton] { NextButton.Click(); }))
            return false;
        Step(Bench::Now() - Start);
    }
    return true;
}

int Start(bool ToTheResult) {
    TApplication Application;
    StartUp(Application);
    if (!Bench::PaintedAfter(Watched(*Form1), [&Application] { Application.ShowMainForm(); }))
        return 1;
    if (ToTheResult && !GoThroughTheQuiz([](std::int64_t) {}))
        return 1;
    Bench::ReportPainted(Bench::Now());
    return 0;
}

int Steps(int Runs) {
    for (int Run = 0; Run < Runs; ++Run) {
        TProgram Program;
        if (!Bench::PaintedAfter(Watched(*Form1),
                                 [&Program] { Program.Application.ShowMainForm(); }) ||
            !Idle(Program.Application))
            return 1;
        if (!GoThroughTheQuiz([](std::int64_t Time) {
                std::printf("step %lld\n", static_cast<long long>(Time));
            }))
            return 1;
    }
    return 0;
}

} // namespace

int main(int ArgumentCount, char** Arguments) {
    if (ArgumentCount == 1)
        return Start(false);
    if (ArgumentCount == 2 && std::strcmp(Arguments[1], "result") == 0)
        return Start(true);
    if (ArgumentCount == 3 && std::strcmp(Arguments[1], "steps") == 0)
        return Steps(std::atoi(Arguments[2]));
    std::fprintf(stderr, "usage: %s [result | steps RUNS]\n", Arguments[0]);
    return 2;
}
