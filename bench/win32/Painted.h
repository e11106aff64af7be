#pragma once

// What the benchmark programs share on Windows: the moment a window has been painted.

#include "../Report.h"

#include <windows.h>

#include <functional>

namespace Bench {

namespace Detail {
inline WNDPROC WatchedProc = nullptr;
inline bool Painted = false;

inline LRESULT CALLBACK WatchPaint(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
    const LRESULT Result = CallWindowProcW(WatchedProc, Window, Message, WParam, LParam);
    if (Message == WM_PAINT)
        Painted = true;
    return Result;
}
} // namespace Detail

// Runs Act, then handles the thread's messages until Window has been painted and no message
// waits any more, painting included: the window's controls have been painted too. False when
// that took more than five seconds.
inline bool PaintedAfter(HWND Window, const std::function<void()>& Act) {
    Detail::Painted = false;
    Detail::WatchedProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Detail::WatchPaint)));
    Act();
    const std::int64_t Deadline = Now() + 5'000'000'000;
    bool Done = false;
    MSG Message;
    while (!Done && Now() < Deadline) {
        while (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&Message);
            DispatchMessageW(&Message);
        }
        Done = Detail::Painted;
        if (!Done)
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    SetWindowLongPtrW(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Detail::WatchedProc));
    GdiFlush();
    return Done;
}

} // namespace Bench
