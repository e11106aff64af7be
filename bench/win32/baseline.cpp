// The bare Win32 program the Windows benchmarks measure the program's start-up and memory
// against: a window with one label, built with the same flags and run the same way. It shows
// the window, reports when it has been painted and the peak memory then, and quits. (The step
// is held against question.cpp's windows.)

#include "Painted.h"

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

} // namespace

int main() {
    return StartUp();
}
