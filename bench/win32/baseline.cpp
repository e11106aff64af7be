// The bare Win32 program the Windows benchmarks measure the program against: a window with
// one label, built with the same flags and run the same way.
//
//   smekhoskop_bench_baseline            shows the window, reports when it has been painted
//                                        and the peak memory then, and quits
//   smekhoskop_bench_baseline steps RUNS goes RUNS times through ten such windows, one after
//                                        the other, and reports the time of every step

#include "Painted.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The same size as the program's quiz windows, so that both paint as many pixels.
constexpr int WindowWidth = 636;
constexpr int WindowHeight = 465;

HWND CreateWindowWithLabel(const std::wstring& Text) {
    const HINSTANCE Instance = GetModuleHandleW(nullptr);
    static const ATOM Class = [Instance] {
        WNDCLASSEXW Definition{};
        Definition.cbSize = sizeof Definition;
        Definition.lpfnWndProc = DefWindowProcW;
        Definition.hInstance = Instance;
        Definition.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        Definition.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        Definition.lpszClassName = L"Baseline";
        return RegisterClassExW(&Definition);
    }();
    RECT Box{0, 0, WindowWidth, WindowHeight};
    AdjustWindowRect(&Box, WS_OVERLAPPEDWINDOW, FALSE);
    const HWND Window = CreateWindowExW(0, MAKEINTATOM(Class), L"Baseline", WS_OVERLAPPEDWINDOW,
                                        CW_USEDEFAULT, CW_USEDEFAULT, Box.right - Box.left,
                                        Box.bottom - Box.top, nullptr, nullptr, Instance, nullptr);
    CreateWindowExW(0, L"STATIC", Text.c_str(), WS_CHILD | WS_VISIBLE, 24, 16, 200, 20, Window,
                    nullptr, Instance, nullptr);
    return Window;
}

int StartUp() {
    const HWND Window = CreateWindowWithLabel(L"Смехоскоп");
    if (!Window || !Bench::PaintedAfter(Window, [Window] { ShowWindow(Window, SW_SHOWNORMAL); }))
        return 1;
    Bench::ReportPainted(Bench::Now());
    DestroyWindow(Window);
    return 0;
}

int Steps(int Runs) {
    for (int Run = 0; Run < Runs; ++Run) {
        std::array<HWND, 10> Windows;
        for (std::size_t Index = 0; Index < Windows.size(); ++Index)
            Windows[Index] = CreateWindowWithLabel(L"Вопрос " + std::to_wstring(Index + 1));
        if (!Bench::PaintedAfter(Windows[0], [&] { ShowWindow(Windows[0], SW_SHOWNORMAL); }))
            return 1;
        for (std::size_t Step = 0; Step + 1 < Windows.size(); ++Step) {
            const HWND Current = Windows[Step];
            const HWND Next = Windows[Step + 1];
            const std::int64_t Start = Bench::Now();
            if (!Bench::PaintedAfter(Next, [&] {
                    ShowWindow(Next, SW_SHOWNORMAL);
                    ShowWindow(Current, SW_HIDE);
                }))
                return 1;
            std::printf("step %lld\n", static_cast<long long>(Bench::Now() - Start));
        }
        for (const HWND Window : Windows)
            DestroyWindow(Window);
    }
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int ArgumentCount, char** Arguments) {
    if (ArgumentCount == 1)
        return StartUp();
    if (ArgumentCount == 3 && std::strcmp(Arguments[1], "steps") == 0)
        return Steps(std::atoi(Arguments[2]));
    std::fprintf(stderr, "usage: %s [steps RUNS]\n", Arguments[0]);
    return 2;
}
