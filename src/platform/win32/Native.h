#pragma once

// The Windows side of the platform layer. Only the layer's implementation and the tests of
// the Windows implementation include this header. Texts are UTF-8 everywhere else and
// UTF-16 only here, at the Windows API.

#include "../Backend.h"
#include "../Jpeg.h"

#include <windows.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Platform {

std::wstring Wide(std::string_view Text);
std::string Utf8(std::wstring_view Text);
std::string WindowText(HWND Window);

// A function of a library of Windows, loaded from the system folder when first asked for: the
// libraries that only the link and screen readers need would slow every start. Null where
// this Windows has none.
HMODULE SystemLibrary(const wchar_t* Name);
template <class T> T SystemFunction(const wchar_t* Library, const char* Name) {
    const HMODULE Module = SystemLibrary(Library);
    // Through a function type that takes nothing: the real type is only known to the caller.
    return Module ? reinterpret_cast<T>(reinterpret_cast<void (*)()>(GetProcAddress(Module, Name)))
                  : nullptr;
}

// The functions of later Windows that Windows 7 lacks, looked up when the program starts;
// null where this Windows has none.
struct TNewerWindows {
    UINT(WINAPI* GetDpiForWindow)(HWND) = nullptr;
    BOOL(WINAPI* AdjustWindowRectExForDpi)(RECT*, DWORD, BOOL, DWORD, UINT) = nullptr;
    BOOL(WINAPI* EnableNonClientDpiScaling)(HWND) = nullptr;
};
TNewerWindows& NewerWindows();

// The definitions give boxes and character heights at 96 dpi; a window shows them at the dpi
// of its screen.
inline int Scaled(int Value, int Dpi) {
    return MulDiv(Value, Dpi, 96);
}
inline int Unscaled(int Value, int Dpi) {
    return MulDiv(Value, 96, Dpi);
}
// The dpi of the screen Window is on (of the whole desktop before Windows 10).
int DpiOf(HWND Window);
// The frame that gives a window of this style the client size Client at Dpi.
SIZE FrameSize(SIZE Client, DWORD Style, DWORD ExStyle, int Dpi);

// A picture built into the program as one of its sources, decoded once and shared by every
// control showing it at a dpi that source serves.
struct TPicture {
    HBITMAP Bitmap = nullptr; // a JPEG, as a 32-bit top-down DIB section
    HICON Icon = nullptr;     // an icon file's largest image, with its clear pixels
    TBitmap IconImage;        // that image, to scale it from
    int Width = 0; // the picture's size at 96 dpi, where its source at 1 is shown as it is
    int Height = 0;
    SIZE SourceSize{}; // the size of its source
    TPicture() = default;
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;
    ~TPicture();
    bool Empty() const { return !Bitmap && !Icon; }
    // The JPEG or the icon at Size: the source itself at its own size, else resampled smoothly,
    // made once for each size asked for.
    HBITMAP BitmapAt(SIZE Size) const;
    HICON IconAt(SIZE Size) const;

private:
    mutable std::map<std::pair<int, int>, HBITMAP> FResized;
    mutable std::map<std::pair<int, int>, HICON> FResizedIcons;
};

// Picture (0xAARRGGBB, its colours weighted by its alpha, as a JPEG's and an icon's are)
// resampled to Width x Height by the cubic of Catmull and Rom, which, where it shrinks the
// picture, spans every pixel of it that each new pixel covers.
TBitmap Resampled(const TBitmap& Picture, int Width, int Height);

struct TControlNative {
    // Its own window, owned by its parent window and made with its window's controls; none for
    // a label or picture, which the window it lies in draws.
    HWND Window = nullptr;
    HWND Parent = nullptr; // the window or panel it lies in
    RECT Box{};            // where, at its window's dpi
    HFONT Font = nullptr;
    const TPicture* Picture = nullptr; // decoded when first needed
    int PictureDpi = 0;                // the dpi its source was chosen for
    // The standard control's own procedure, under ours, for the controls that have ours.
    WNDPROC StandardProc = nullptr;
    ~TControlNative();
};

struct TFormNative {
    HWND Window = nullptr; // made with its controls when first needed, where it is placed
    DWORD Style = 0;
    DWORD ExStyle = 0;
    HBRUSH Brush = nullptr;
    SIZE ClientSize{}; // at 96 dpi
    SIZE Frame{};      // the window's size at its dpi
    int Dpi = 96;      // of the screen it is on
    ~TFormNative();
};

struct TApplicationNative {
    // The application window: never seen, it carries the title and the icon for the task
    // bar and owns every window of the program.
    HWND Window = nullptr;
    HICON Icon = nullptr;
    HICON SmallIcon = nullptr;
    std::deque<std::function<void()>> Queued;
    std::map<std::string, std::unique_ptr<TPicture>, std::less<>> Pictures;
    std::map<std::tuple<std::string, int, bool, bool>, HFONT> Fonts; // by pixel height
    std::map<COLORREF, HBRUSH> Brushes;
    HDC Measuring = nullptr;
    bool CoInitialized = false;
    ~TApplicationNative();
};

inline COLORREF ToColorRef(TColor Color) {
    return RGB(Color.Red, Color.Green, Color.Blue);
}

// The native windows, each form's made with its controls when one of them is first needed; a
// label or picture has none.
HWND NativeWindow(const TControl& Control);
HWND NativeWindow(const TForm& Form);
HWND ApplicationWindow();
// Registers a class of the program's own windows, with the arrow cursor; 0 when it cannot.
ATOM RegisterWindowClass(const wchar_t* Name, WNDPROC Procedure);
// The program's window that Window is, or is a control of; null for any other window.
TForm* FormOf(HWND Window);
TControl* ControlOf(HWND Window);

HFONT FontFor(const TResolvedFont& Font, int Dpi);
// COM on the program's thread, set up when first needed: by the shell and screen readers.
void UseCom();
// A device context for measuring texts, as the screen shows them.
HDC MeasuringContext();
HBRUSH BrushFor(TColor Color);
// The brush a control's background is painted with: its panel's colour or its window's.
HBRUSH BackgroundOf(HWND Parent);
// A picture built into the program as the source that serves Dpi, of those built in (the
// picture itself and the rasters scripts/make-assets made of it), read once; an empty one when
// it cannot be read.
const TPicture& LoadPicture(std::string_view Name, int Dpi);

// The picture a control shows, decoded when first needed; null when it shows none.
const TPicture* PictureOf(const TControl& Control);
// Paints a window or panel of Form, with the labels and pictures that lie in it.
void PaintDrawnControls(const TForm& Form, HWND Window);
// Gives a control its box and font at Dpi.
void PlaceControl(const TControl& Control, int Dpi);
// The dpi of the window Control is on.
int DpiOfControl(const TControl& Control);

void MakeNativeControl(const TControl& Control, HWND Parent, int Id, int Dpi);
// The messages a window or panel gets from its controls: clicks, drawing, colours.
bool ControlMessage(HWND Parent, UINT Message, WPARAM WParam, LPARAM LParam, LRESULT& Result);

// Answers WM_GETOBJECT for a window or control of ours: for screen readers, the name and role
// of each control, and the labels and pictures drawn on a window or panel.
bool AccessibleObject(HWND Window, WPARAM WParam, LPARAM LParam, LRESULT& Result);

// A key pressed with the focus on Control, or on the window itself when it is null: false for
// a key the window leaves to the control.
bool KeyDown(TForm& Form, TControl* Control, WPARAM Key);

} // namespace Platform
