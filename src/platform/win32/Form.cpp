#include "Native.h"

#include "../Layout.h"

#include <algorithm>

namespace Platform {
namespace {

constexpr wchar_t FormClass[] = L"" PROGRAM_ID ".Form";

// The frame that gives the window's client area its size at the window's dpi.
SIZE FrameOf(const TForm& Form) {
    const TForm::TNative& Native = Form.Native();
    return FrameSize(
        {Scaled(Native.ClientSize.cx, Native.Dpi), Scaled(Native.ClientSize.cy, Native.Dpi)},
        Native.Style, Native.ExStyle, Native.Dpi);
}

// The area a window's position names: every monitor's work area together for the desktop,
// the main monitor's for the screen.
RECT AvailableArea(TPosition Position) {
    RECT Area{};
    if (Position == TPosition::DesktopCenter)
        EnumDisplayMonitors(
            nullptr, nullptr,
            [](HMONITOR Monitor, HDC, RECT*, LPARAM Into) -> BOOL {
                MONITORINFO Info{};
                Info.cbSize = sizeof Info;
                if (GetMonitorInfoW(Monitor, &Info))
                    UnionRect(reinterpret_cast<RECT*>(Into), reinterpret_cast<RECT*>(Into),
                              &Info.rcWork);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&Area));
    else
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &Area, 0);
    return Area;
}

// Where a window of the size Frame stands, centred on the area its position names.
POINT CentredCorner(TPosition Position, SIZE Frame) {
    const RECT Area = AvailableArea(Position);
    const TRect Box = Centred({Frame.cx, Frame.cy}, {Area.left, Area.top, Area.right - Area.left,
                                                     Area.bottom - Area.top});
    return {Box.Left, Box.Top};
}

// Makes the controls of Parent in it, each over the ones defined before it: the window system
// puts each new control beneath those made before, so the last is made first. Then the
// controls within its panels.
void MakeControls(const TForm& Form, const std::string& Parent, HWND ParentWindow) {
    const auto& Controls = Form.Controls();
    for (std::size_t Index = Controls.size(); Index-- > 0;)
        if (Controls[Index]->Definition().Parent == Parent)
            MakeNativeControl(*Controls[Index], ParentWindow, int(Index) + 1, Form.Native().Dpi);
    for (const auto& Control : Controls)
        if (Control->Kind() == TControlKind::Panel && Control->Definition().Parent == Parent)
            MakeControls(Form, Control->Name(), Control->Native().Window);
}

// Where the frame does not yet have the size of the window's dpi (Wine's frames keep the
// desktop's), the size the client area came out at corrects it.
void SizeWindow(const TForm& Form) {
    TForm::TNative& Native = Form.Native();
    const SIZE Wanted{Scaled(Native.ClientSize.cx, Native.Dpi),
                      Scaled(Native.ClientSize.cy, Native.Dpi)};
    // What the client area lacks at the frame's size.
    const auto Apply = [&Native, Wanted] {
        SetWindowPos(Native.Window, nullptr, 0, 0, Native.Frame.cx, Native.Frame.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT Client;
        GetClientRect(Native.Window, &Client);
        return SIZE{Wanted.cx - Client.right, Wanted.cy - Client.bottom};
    };
    Native.Frame = FrameOf(Form);
    if (const SIZE Missing = Apply(); Missing.cx || Missing.cy) {
        Native.Frame.cx += Missing.cx;
        Native.Frame.cy += Missing.cy;
        Apply();
    }
}

// A window moved to a screen of another dpi takes its size there, and so does everything in
// it. It goes where the desktop suggests, at the size of its own client area: the suggested
// size scales the frame as well, which need not give the client area its exact size.
void ChangeDpi(TForm& Form, int Dpi, const RECT& Suggested) {
    Form.Native().Dpi = Dpi;
    SetWindowPos(NativeWindow(Form), nullptr, Suggested.left, Suggested.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SizeWindow(Form);
    for (const auto& Control : Form.Controls())
        PlaceControl(*Control, Dpi);
    RedrawWindow(NativeWindow(Form), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

LRESULT CALLBACK FormProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
    // Under the first kind of per-monitor awareness (Windows 8.1 to 10 1607) a frame scales
    // only when asked, which Windows 10 1607 can be; the later kind always scales it.
    if (Message == WM_NCCREATE)
        if (const auto EnableNonClientDpiScaling = NewerWindows().EnableNonClientDpiScaling)
            EnableNonClientDpiScaling(Window);
    TForm* Form = FormOf(Window);
    if (!Form)
        return DefWindowProcW(Window, Message, WParam, LParam);
    TForm::TNative& Native = Form->Native();
    if (LRESULT Result; ControlMessage(Window, Message, WParam, LParam, Result))
        return Result;
    switch (Message) {
    case WM_ERASEBKGND: {
        RECT Client;
        GetClientRect(Window, &Client);
        FillRect(reinterpret_cast<HDC>(WParam), &Client, Native.Brush);
        return 1;
    }
    case WM_PAINT:
        PaintDrawnControls(*Form, Window);
        return 0;
    case WM_GETOBJECT:
        if (LRESULT Result; AccessibleObject(Window, WParam, LParam, Result))
            return Result;
        return DefWindowProcW(Window, Message, WParam, LParam);
    // The close box, Alt+F4 and the system menu's Close.
    case WM_CLOSE:
        CloseBoxPressed(*Form);
        return 0;
    // A window keeps its size even where it is larger than the screen, as it can be at a high
    // dpi on a small one.
    case WM_GETMINMAXINFO: {
        DefWindowProcW(Window, Message, WParam, LParam);
        auto& Limits = *reinterpret_cast<MINMAXINFO*>(LParam);
        Limits.ptMaxTrackSize.x = std::max(Limits.ptMaxTrackSize.x, Native.Frame.cx);
        Limits.ptMaxTrackSize.y = std::max(Limits.ptMaxTrackSize.y, Native.Frame.cy);
        return 0;
    }
    case WM_DPICHANGED:
        ChangeDpi(*Form, HIWORD(WParam), *reinterpret_cast<const RECT*>(LParam));
        return 0;
    // The focus goes back to where it was when the window was last left, or where it goes
    // when the window appears.
    case WM_ACTIVATE:
        if (LOWORD(WParam) == WA_INACTIVE) {
            KeepFocus(*Form);
        } else if (!HIWORD(WParam)) {
            Activated(*Form);
            const TControl* Focus = Form->FocusToTakeBack();
            SetFocus(Focus ? NativeWindow(*Focus) : Window);
        }
        return 0;
    case WM_KEYDOWN:
        KeyDown(*Form, nullptr, WParam);
        return 0;
    default:
        return DefWindowProcW(Window, Message, WParam, LParam);
    }
}

ATOM FormClassAtom() {
    static const ATOM Atom = RegisterWindowClass(FormClass, FormProc);
    return Atom;
}

} // namespace

// Each window costs the window system a round trip or more, and most windows wait hidden: a
// window and its controls are made when it is first shown or asked for something only the
// window system knows, where they belong and at their sizes, as few moves as can be.
HWND NativeWindow(const TForm& Form) {
    TForm::TNative& Native = Form.Native();
    if (Native.Window)
        return Native.Window;
    // Made at the dpi of the screen the program's other windows are on, centred on its area;
    // should it come out on a screen of another dpi, it takes its size there and is centred
    // again.
    Native.Dpi = DpiOf(ApplicationWindow());
    Native.Frame = FrameOf(Form);
    POINT Corner = CentredCorner(Form.Position(), Native.Frame);
    // Every window belongs to the application window, the one the task bar shows.
    Native.Window =
        CreateWindowExW(Native.ExStyle, FormClass, Wide(Form.Caption()).c_str(), Native.Style,
                        Corner.x, Corner.y, Native.Frame.cx, Native.Frame.cy, ApplicationWindow(),
                        nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!Native.Window)
        throw EPlatformError("cannot create windows on this desktop");
    SetWindowLongPtrW(Native.Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&Form));
    RECT Client;
    GetClientRect(Native.Window, &Client);
    if (const int Dpi = DpiOf(Native.Window); Dpi != Native.Dpi ||
                                              Client.right != Scaled(Native.ClientSize.cx, Dpi) ||
                                              Client.bottom != Scaled(Native.ClientSize.cy, Dpi)) {
        Native.Dpi = Dpi;
        SizeWindow(Form);
        Corner = CentredCorner(Form.Position(), Native.Frame);
        SetWindowPos(Native.Window, nullptr, Corner.x, Corner.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    MakeControls(Form, {}, Native.Window);
    // As in any dialog: no focus rectangle until the keyboard is used.
    SendMessageW(Native.Window, WM_CHANGEUISTATE,
                 MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
    return Native.Window;
}

bool Backend::Made(const TForm& Form) {
    return Form.Native().Window != nullptr;
}

void Backend::Make(const TForm& Form) {
    NativeWindow(Form);
}

TForm* FormOf(HWND Window) {
    HWND Root = Window ? GetAncestor(Window, GA_ROOT) : nullptr;
    if (!Root || GetClassLongPtrW(Root, GCW_ATOM) != FormClassAtom())
        return nullptr;
    return reinterpret_cast<TForm*>(GetWindowLongPtrW(Root, GWLP_USERDATA));
}

TFormNative::~TFormNative() {
    // The controls go with the window; from here on its messages concern no window of ours.
    if (Window) {
        SetWindowLongPtrW(Window, GWLP_USERDATA, 0);
        DestroyWindow(Window);
    }
}

void Backend::Load(TForm& Form, const TResolvedForm& Definition) {
    TFormNative& Native = Form.Native();
    // A tool window: a thin caption with only the close box, and a fixed size.
    Native.Style = WS_CLIPCHILDREN | WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    Native.ExStyle = WS_EX_TOOLWINDOW;
    if (!FormClassAtom())
        throw EPlatformError("cannot create windows on this desktop");
    Native.ClientSize = {Definition.ClientWidth, Definition.ClientHeight};
    Native.Brush = BrushFor(Definition.Color);
}

TRect Backend::Bounds(const TForm& Form) {
    const HWND Window = NativeWindow(Form);
    RECT Client;
    GetClientRect(Window, &Client);
    POINT Origin{0, 0};
    ClientToScreen(Window, &Origin);
    // In pixels at 96 dpi, as the definitions give sizes.
    const int Dpi = Form.Native().Dpi;
    return {Unscaled(Origin.x, Dpi), Unscaled(Origin.y, Dpi), Unscaled(Client.right, Dpi),
            Unscaled(Client.bottom, Dpi)};
}

// Labels are fitted to their texts as their window is made, where it belongs; it is made where
// it is placed.
void Backend::Measure(TForm&) {}

void Backend::Place(TForm&) {}

// The program's task bar button comes with its first window.
void Backend::Show(TForm& Form) {
    if (HWND Owner = ApplicationWindow(); !IsWindowVisible(Owner))
        ShowWindow(Owner, SW_SHOWNOACTIVATE);
    const HWND Window = Form.Native().Window;
    ShowWindow(Window, SW_SHOW);
    SetForegroundWindow(Window);
    SetActiveWindow(Window);
}

void Backend::Raise(TForm& Form) {
    const HWND Window = Form.Native().Window;
    SetWindowPos(Window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(Window);
    SetActiveWindow(Window);
}

void Backend::Focus(TForm& Form, TControl* Control) {
    SetFocus(Control ? NativeWindow(*Control) : Form.Native().Window);
}

void Backend::Describe(TForm& Form) {
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, Form.Native().Window, OBJID_CLIENT,
                   CHILDID_SELF);
}

void Backend::Hide(TForm& Form) {
    if (const HWND Window = Form.Native().Window)
        ShowWindow(Window, SW_HIDE);
}

} // namespace Platform
