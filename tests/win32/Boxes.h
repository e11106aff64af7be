#pragma once

// Where a control lies and in which font it writes, as the window system shows it: a control
// with a window of its own by that window, a label or picture by the box the window it lies in
// draws it in.

#include "platform/win32/Native.h"

// The window or panel the control lies in.
inline HWND ParentOf(const Platform::TControl& Control) {
    const HWND Window = Platform::NativeWindow(Control);
    return Window ? GetParent(Window) : Control.Native().Parent;
}

// Its box in the client area of the window or panel it lies in.
inline RECT BoxInParent(const Platform::TControl& Control) {
    const HWND Window = Platform::NativeWindow(Control);
    if (!Window)
        return Control.Native().Box;
    RECT Box;
    GetWindowRect(Window, &Box);
    MapWindowPoints(HWND_DESKTOP, GetParent(Window), reinterpret_cast<POINT*>(&Box), 2);
    return Box;
}

// Its box in the client area of its window.
inline RECT BoxInWindow(const Platform::TForm& Form, const Platform::TControl& Control) {
    RECT Box = BoxInParent(Control);
    MapWindowPoints(ParentOf(Control), Platform::NativeWindow(Form), reinterpret_cast<POINT*>(&Box),
                    2);
    return Box;
}

inline HFONT FontOf(const Platform::TControl& Control) {
    const HWND Window = Platform::NativeWindow(Control);
    return Window ? reinterpret_cast<HFONT>(SendMessageW(Window, WM_GETFONT, 0, 0))
                  : Control.Native().Font;
}
