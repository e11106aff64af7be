#include "Native.h"

#include "../Pictures.h"

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Platform {

namespace {

// The empty wide literal in front makes the whole joined literal wide.
constexpr wchar_t ApplicationClass[] = L"" PROGRAM_ID ".Application";
constexpr UINT RunQueued = WM_APP;
constexpr UINT ActivateLast = WM_APP + 1;
constexpr UINT_PTR PrepareTimer = 1;

// Keys, the mouse over a client area and the mouse over a frame lie in three separate ranges of
// message numbers, so each is tested on its own.
bool IsInput(UINT Message) {
    return (Message >= WM_KEYFIRST && Message <= WM_KEYLAST) ||
           (Message >= WM_MOUSEFIRST && Message <= WM_MOUSELAST) ||
           (Message >= WM_NCMOUSEMOVE && Message <= WM_NCXBUTTONDBLCLK);
}

// A click or a key that was already on its way to a window when a handler took the window
// out of view, such as the second click of a hurried double click on "Дальше", would reach
// the hidden window's controls and press them again: it goes nowhere instead.
void Dispatch(MSG& Message) {
    if (const TForm* Form = Message.hwnd ? FormOf(Message.hwnd) : nullptr;
        Form && IsInput(Message.message) && !TakesInput(*Form))
        return;
    TranslateMessage(&Message);
    DispatchMessageW(&Message);
}

LRESULT CALLBACK ApplicationProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
    auto* Native = reinterpret_cast<TApplicationNative*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
    switch (Message) {
    case RunQueued:
        if (Native && !Native->Queued.empty()) {
            std::function<void()> Action = std::move(Native->Queued.front());
            Native->Queued.pop_front();
            Action();
        }
        return 0;
    // The task bar's button activates the application window: the program's window in
    // front takes over.
    case WM_ACTIVATE:
        if (LOWORD(WParam) != WA_INACTIVE)
            PostMessageW(Window, ActivateLast, 0, 0);
        return 0;
    case ActivateLast:
        if (Application && GetActiveWindow() == Window)
            for (HWND Candidate = GetWindow(GetDesktopWindow(), GW_CHILD); Candidate;
                 Candidate = GetWindow(Candidate, GW_HWNDNEXT))
                if (FormOf(Candidate) && IsWindowVisible(Candidate) && IsWindowEnabled(Candidate)) {
                    SetForegroundWindow(Candidate);
                    break;
                }
        return 0;
    case WM_TIMER:
        if (WParam == PrepareTimer) {
            KillTimer(Window, PrepareTimer);
            if (Application)
                PrepareNextWindow(*Application);
        }
        return 0;
    case WM_CLOSE:
        if (Application && Application->MainForm())
            Application->MainForm()->Close();
        return 0;
    default:
        return DefWindowProcW(Window, Message, WParam, LParam);
    }
}

// Makes a bitmap of 32 bits a pixel whose memory can be written directly through Pixels. The
// caller owns the bitmap, and the memory lives only as long as it does. Rows need no padding at
// this depth: three pixels take 12 bytes.
HBITMAP NewDibSection(int Width, int Height, void** Pixels) {
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof Info.bmiHeader;
    Info.bmiHeader.biWidth = Width;
    Info.bmiHeader.biHeight = -Height; // top row first
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    Info.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, Pixels, nullptr, 0);
}

// Expects Bitmap.Pixels to hold Width * Height pixels, rows from the top without gaps, since they
// are copied in one piece. Returns null when no section can be made; otherwise the caller must
// delete it.
HBITMAP ToDibSection(const TBitmap& Bitmap) {
    void* Pixels = nullptr;
    HBITMAP Section = NewDibSection(Bitmap.Width, Bitmap.Height, &Pixels);
    if (Section)
        std::memcpy(Pixels, Bitmap.Pixels.data(), Bitmap.Pixels.size() * 4);
    return Section;
}

// An icon of an image with clear pixels: its colours, and the mask of its clear pixels. An
// image with pixels partly clear, as one resampled from an icon is, keeps its alpha too.
HICON ToIcon(const TBitmap& Image) {
    std::vector<std::uint8_t> Mask(std::size_t((Image.Width + 15) / 16 * 2) * Image.Height);
    const std::size_t Stride = Mask.size() / std::size_t(Image.Height);
    for (int Y = 0; Y < Image.Height; ++Y)
        for (int X = 0; X < Image.Width; ++X)
            if (Image.Pixels[std::size_t(Y) * Image.Width + X] >> 24 == 0)
                Mask[std::size_t(Y) * Stride + std::size_t(X / 8)] |= std::uint8_t(0x80 >> X % 8);
    const bool PartlyClear = std::ranges::any_of(
        Image.Pixels, [](std::uint32_t Pixel) { return Pixel >> 24 != 0 && Pixel >> 24 != 0xFF; });
    TBitmap Colours = Image;
    for (std::uint32_t& Pixel : Colours.Pixels) {
        if (!PartlyClear) {
            // The clear pixels black, as a mask's icon has them, and the rest without their
            // alpha: the mask alone says which are clear.
            Pixel &= 0xFFFFFF;
        } else if (const std::uint32_t Alpha = Pixel >> 24; Alpha != 0) {
            // An icon's colours stand apart from its alpha.
            const auto Unweighted = [&](int Shift) {
                return std::min<std::uint32_t>((Pixel >> Shift & 0xFF) * 255 / Alpha, 255) << Shift;
            };
            Pixel = Alpha << 24 | Unweighted(16) | Unweighted(8) | Unweighted(0);
        }
    }
    ICONINFO Info{TRUE, 0, 0, CreateBitmap(Image.Width, Image.Height, 1, 1, Mask.data()),
                  ToDibSection(Colours)};
    const HICON Icon = Info.hbmMask && Info.hbmColor ? CreateIconIndirect(&Info) : nullptr;
    for (HBITMAP Bitmap : {Info.hbmMask, Info.hbmColor})
        if (Bitmap)
            DeleteObject(Bitmap);
    return Icon;
}

// The cubic of Catmull and Rom: sharp, and a flat colour stays the colour it was.
double Cubic(double Distance) {
    const double X = std::abs(Distance);
    return X < 1 ? (1.5 * X - 2.5) * X * X + 1 : X < 2 ? ((-0.5 * X + 2.5) * X - 4) * X + 2 : 0;
}

// For each of Count new pixels along a row or a column, the old pixels of the Old there that
// it mixes and by how much: the cubic about where its centre falls, stretched over as many old
// pixels as a new one covers where there are fewer new ones; an old pixel beyond the edge is
// the one at the edge.
std::vector<std::vector<std::pair<int, float>>> Taps(int Old, int Count) {
    const double Ratio = double(Old) / Count;
    const double Reach = std::max(Ratio, 1.0);
    std::vector<std::vector<std::pair<int, float>>> All(static_cast<std::size_t>(Count));
    for (int Index = 0; Index < Count; ++Index) {
        const double Centre = (Index + 0.5) * Ratio - 0.5;
        std::vector<std::pair<int, double>> Weights;
        double Sum = 0;
        for (int At = int(std::ceil(Centre - 2 * Reach)); At <= int(std::floor(Centre + 2 * Reach));
             ++At) {
            const double Weight = Cubic((At - Centre) / Reach);
            if (Weight == 0)
                continue;
            Weights.emplace_back(std::clamp(At, 0, Old - 1), Weight);
            Sum += Weight;
        }
        for (const auto& [At, Weight] : Weights)
            All[std::size_t(Index)].emplace_back(At, float(Weight / Sum));
    }
    return All;
}

// Resamples Width x Height pixels at From into Size at To: across first, then down. A colour
// stays within its alpha, which an icon's colours are weighted by.
void Resample(const std::uint32_t* From, int Width, int Height, std::uint32_t* To, SIZE Size) {
    const auto Across = Taps(Width, int(Size.cx));
    const auto Down = Taps(Height, int(Size.cy));
    std::vector<float> Rows(std::size_t(Size.cx) * std::size_t(Height) * 4);
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Size.cx; ++X) {
            float* Mixed = &Rows[(std::size_t(Y) * std::size_t(Size.cx) + std::size_t(X)) * 4];
            for (const auto& [At, Weight] : Across[std::size_t(X)]) {
                const std::uint32_t Pixel =
                    From[std::size_t(Y) * std::size_t(Width) + std::size_t(At)];
                for (int Channel = 0; Channel < 4; ++Channel)
                    Mixed[Channel] += Weight * float(Pixel >> (8 * Channel) & 0xFF);
            }
        }
    for (int Y = 0; Y < Size.cy; ++Y)
        for (int X = 0; X < Size.cx; ++X) {
            float Mixed[4] = {};
            for (const auto& [At, Weight] : Down[std::size_t(Y)])
                for (int Channel = 0; Channel < 4; ++Channel)
                    Mixed[Channel] +=
                        Weight *
                        Rows[(std::size_t(At) * std::size_t(Size.cx) + std::size_t(X)) * 4 +
                             std::size_t(Channel)];
            const long Alpha = std::clamp(std::lround(Mixed[3]), 0L, 255L);
            std::uint32_t Pixel = std::uint32_t(Alpha) << 24;
            for (int Channel = 0; Channel < 3; ++Channel)
                Pixel |= std::uint32_t(std::clamp(std::lround(Mixed[Channel]), 0L, Alpha))
                         << (8 * Channel);
            To[std::size_t(Y) * std::size_t(Size.cx) + std::size_t(X)] = Pixel;
        }
}

// Of the JPEG in Bitmap, Width x Height pixels, a new DIB section of Size.
HBITMAP ResampledSection(HBITMAP Bitmap, int Width, int Height, SIZE Size) {
    DIBSECTION Source{};
    if (!GetObjectW(Bitmap, sizeof Source, &Source) || !Source.dsBm.bmBits)
        return nullptr;
    void* Bits = nullptr;
    HBITMAP Section = NewDibSection(Size.cx, Size.cy, &Bits);
    if (Section)
        Resample(static_cast<const std::uint32_t*>(Source.dsBm.bmBits), Width, Height,
                 static_cast<std::uint32_t*>(Bits), Size);
    return Section;
}

// A resource of the program's, or nothing.
std::span<const std::uint8_t> Resource(const wchar_t* Name, const wchar_t* Type) {
    const HMODULE Module = GetModuleHandleW(nullptr);
    HRSRC Found = FindResourceW(Module, Name, Type);
    HGLOBAL Loaded = Found ? LoadResource(Module, Found) : nullptr;
    if (!Loaded)
        return {};
    return {static_cast<const std::uint8_t*>(LockResource(Loaded)), SizeofResource(Module, Found)};
}

// The icon resource Name at Size pixels: of its images the one the picture's rule picks for
// that size, read as the program reads icon files and resampled smoothly where it is another.
HICON IconResource(const wchar_t* Name, int Size) {
    // Its directory: 6 bytes, the number of images at 4, then 14 bytes an image, with its
    // width at 0 (0 for 256), what an icon file's entry has up to 8, and its own number at 12.
    const std::span<const std::uint8_t> Group = Resource(Name, RT_GROUP_ICON);
    if (Group.size() < 6)
        return nullptr;
    std::vector<double> Widths;
    for (std::size_t At = 6; At + 14 <= Group.size() && Widths.size() < std::size_t(Group[4]);
         At += 14)
        Widths.push_back(Group[At] ? Group[At] : 256);
    if (Widths.empty())
        return nullptr;
    const double Chosen = SourceScale(Size, Widths);
    const std::span<const std::uint8_t> Entry =
        Group.subspan(6 + 14 * std::size_t(std::ranges::find(Widths, Chosen) - Widths.begin()), 14);
    const std::span<const std::uint8_t> Image =
        Resource(MAKEINTRESOURCEW(Entry[12] | Entry[13] << 8), RT_ICON);
    // That image alone as an icon file: its entry, its size and where it starts, then itself.
    std::vector<std::uint8_t> File{0, 0, 1, 0, 1, 0};
    File.insert(File.end(), Entry.begin(), Entry.begin() + 8);
    for (const std::size_t Value : {Image.size(), std::size_t(22)})
        for (int Byte = 0; Byte < 4; ++Byte)
            File.push_back(std::uint8_t(Value >> (8 * Byte)));
    File.insert(File.end(), Image.begin(), Image.end());
    const std::vector<TBitmap> Read = ReadIcon(File);
    if (Read.size() != 1)
        return nullptr;
    return ToIcon(Read[0].Width == Size && Read[0].Height == Size ? Read[0]
                                                                  : Resampled(Read[0], Size, Size));
}

// Finds the first window of this thread that has the system's dialog class, which message boxes
// use, or null. Returning FALSE from the callback ends the search. A class name too long for the
// buffer is cut short and does not match.
HWND MessageBoxInFront() {
    HWND Found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND Window, LPARAM Into) -> BOOL {
            wchar_t Class[16];
            if (GetClassNameW(Window, Class, 16) && std::wcscmp(Class, L"#32770") == 0) {
                *reinterpret_cast<HWND*>(Into) = Window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&Found));
    return Found;
}

} // namespace

// A UTF-8 byte yields at most one UTF-16 unit, so the first size is enough: a Cyrillic letter has
// two bytes and becomes one unit. The text is then cut to the count written; an empty one stays
// empty.
std::wstring Wide(std::string_view Text) {
    std::wstring Result(Text.size(), L'\0');
    Result.resize(MultiByteToWideChar(CP_UTF8, 0, Text.data(), int(Text.size()), Result.data(),
                                      int(Result.size())));
    return Result;
}

// Three bytes for each UTF-16 unit is the most that can be needed, as a surrogate pair takes four
// bytes for its two units.
std::string Utf8(std::wstring_view Text) {
    std::string Result(Text.size() * 3, '\0');
    Result.resize(WideCharToMultiByte(CP_UTF8, 0, Text.data(), int(Text.size()), Result.data(),
                                      int(Result.size()), nullptr, nullptr));
    return Result;
}

// The extra character is room for the closing zero, which GetWindowTextW writes but leaves out of
// its count. The resize drops it again.
std::string WindowText(HWND Window) {
    std::wstring Text(GetWindowTextLengthW(Window) + 1, L'\0');
    Text.resize(GetWindowTextW(Window, Text.data(), int(Text.size())));
    return Utf8(Text);
}

TPicture::~TPicture() {
    for (auto& [Size, Resized] : FResized)
        DeleteObject(Resized);
    for (auto& [Size, Resized] : FResizedIcons)
        DestroyIcon(Resized);
    if (Bitmap)
        DeleteObject(Bitmap);
    if (Icon)
        DestroyIcon(Icon);
}

HBITMAP TPicture::BitmapAt(SIZE Size) const {
    if (Size.cx == SourceSize.cx && Size.cy == SourceSize.cy)
        return Bitmap;
    auto [Found, New] = FResized.try_emplace({int(Size.cx), int(Size.cy)}, nullptr);
    if (New)
        Found->second = ResampledSection(Bitmap, int(SourceSize.cx), int(SourceSize.cy), Size);
    return Found->second;
}

HICON TPicture::IconAt(SIZE Size) const {
    if (Size.cx == SourceSize.cx && Size.cy == SourceSize.cy)
        return Icon;
    auto [Found, New] = FResizedIcons.try_emplace({int(Size.cx), int(Size.cy)}, nullptr);
    if (New)
        Found->second = ToIcon(Resampled(IconImage, int(Size.cx), int(Size.cy)));
    return Found->second;
}

TBitmap Resampled(const TBitmap& Picture, int Width, int Height) {
    TBitmap Result{Width, Height, std::vector<std::uint32_t>(std::size_t(Width) * Height)};
    Resample(Picture.Pixels.data(), Picture.Width, Picture.Height, Result.Pixels.data(),
             {Width, Height});
    return Result;
}

// Loads by full path, so a library of the same name in the program's own folder is not picked up.
// GetSystemDirectoryW returns 0 on failure and the size it needs when the buffer is too small;
// both give null.
HMODULE SystemLibrary(const wchar_t* Name) {
    wchar_t Folder[MAX_PATH];
    const UINT Length = GetSystemDirectoryW(Folder, MAX_PATH);
    if (Length == 0 || Length >= MAX_PATH)
        return nullptr;
    return LoadLibraryW((std::wstring(Folder, Length) + L"\\" + Name).c_str());
}

// Looks these functions up once, at run time: linked directly, they would keep the program from
// starting on a Windows that lacks them. Callers test each pointer before they use it.
TNewerWindows& NewerWindows() {
    static TNewerWindows Functions = [] {
        const auto Find = []<class T>(T& Function, const char* Name) {
            Function = SystemFunction<T>(L"user32.dll", Name);
        };
        TNewerWindows Found;
        Find(Found.GetDpiForWindow, "GetDpiForWindow");
        Find(Found.AdjustWindowRectExForDpi, "AdjustWindowRectExForDpi");
        Find(Found.EnableNonClientDpiScaling, "EnableNonClientDpiScaling");
        return Found;
    }();
    return Functions;
}

// An answer of 0 from GetDpiForWindow, which it gives for an invalid window, also falls through to
// the screen's dpi.
int DpiOf(HWND Window) {
    if (const auto GetDpiForWindow = NewerWindows().GetDpiForWindow)
        if (const UINT Dpi = GetDpiForWindow(Window))
            return int(Dpi);
    // Windows 7 and 8 have one dpi for every screen.
    HDC Screen = GetDC(nullptr);
    const int Dpi = GetDeviceCaps(Screen, LOGPIXELSX);
    ReleaseDC(nullptr, Screen);
    return Dpi > 0 ? Dpi : 96;
}

// The outer size of a window without a menu whose client area is Client. The rectangle grows
// outwards from zero: 400 wide with 8 on either side runs from -8 to 408, hence the subtraction,
// which gives 416.
SIZE FrameSize(SIZE Client, DWORD Style, DWORD ExStyle, int Dpi) {
    RECT Frame{0, 0, Client.cx, Client.cy};
    if (const auto AdjustWindowRectExForDpi = NewerWindows().AdjustWindowRectExForDpi)
        AdjustWindowRectExForDpi(&Frame, Style, FALSE, ExStyle, UINT(Dpi));
    else
        AdjustWindowRectEx(&Frame, Style, FALSE, ExStyle);
    return {Frame.right - Frame.left, Frame.bottom - Frame.top};
}

TApplicationNative::~TApplicationNative() {
    Pictures.clear();
    for (auto& [Key, Font] : Fonts)
        DeleteObject(Font);
    for (auto& [Color, Brush] : Brushes)
        DeleteObject(Brush);
    if (Measuring)
        DeleteDC(Measuring);
    if (Window)
        DestroyWindow(Window);
    for (HICON Each : {Icon, SmallIcon})
        if (Each)
            DestroyIcon(Each);
    if (CoInitialized)
        SystemFunction<decltype(&CoUninitialize)>(L"ole32.dll", "CoUninitialize")();
}

void Backend::Initialize(TApplication& Application) {
    TApplicationNative& Native = Application.Native();
    const INITCOMMONCONTROLSEX Controls{sizeof Controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&Controls);
    static const bool Registered = RegisterWindowClass(ApplicationClass, ApplicationProc) != 0;
    // Seen at no size at all: the task bar lists it, the screen shows nothing of it.
    Native.Window =
        CreateWindowExW(0, ApplicationClass, Wide(Application.Title()).c_str(),
                        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS,
                        GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                        nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!Registered || !Native.Window)
        throw EPlatformError("cannot create windows on this desktop");
    SetWindowLongPtrW(Native.Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&Native));
}

void Backend::ShowTitle(TApplication& Application) {
    SetWindowTextW(Application.Native().Window, Wide(Application.Title()).c_str());
}

void Backend::ShowIcon(TApplication& Application, std::string_view Picture) {
    TApplicationNative& Native = Application.Native();
    const std::wstring Name = Wide(Picture);
    Native.Icon = IconResource(Name.c_str(), GetSystemMetrics(SM_CXICON));
    Native.SmallIcon = IconResource(Name.c_str(), GetSystemMetrics(SM_CXSMICON));
    if (!Native.Icon || !Native.SmallIcon)
        std::fprintf(stderr, PROGRAM_ID ": the icon %.*s cannot be shown\n", int(Picture.size()),
                     Picture.data());
    SendMessageW(Native.Window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(Native.Icon));
    SendMessageW(Native.Window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(Native.SmallIcon));
}

TForm* Backend::ActiveForm(const TApplication&) {
    return FormOf(GetActiveWindow());
}

void Backend::Run(TApplication& Application) {
    MSG Message;
    while (!Application.Terminated() && GetMessageW(&Message, nullptr, 0, 0) > 0)
        Dispatch(Message);
}

void Backend::End(TApplication& Application) {
    ShowWindow(Application.Native().Window, SW_HIDE);
    PostMessageW(Application.Native().Window, WM_NULL, 0, 0); // wakes the event loop
}

// A program of the Windows subsystem has an error stream only where it was given one, run with
// its output taken (by a console, a script, a test); else the line goes into a message box.
void Backend::ReportError(const std::string& Line) {
    const HANDLE Errors = GetStdHandle(STD_ERROR_HANDLE);
    if (Errors && Errors != INVALID_HANDLE_VALUE && GetFileType(Errors) != FILE_TYPE_UNKNOWN) {
        std::fprintf(stderr, "%s\n", Line.c_str());
        std::fflush(stderr);
        return;
    }
    const std::string Caption = Application && !Application->Title().empty()
                                    ? Application->Title()
                                    : std::string(PROGRAM_ID);
    MessageBoxW(nullptr, Wide(Line).c_str(), Wide(Caption).c_str(), MB_OK | MB_ICONERROR);
}

void Backend::ProcessMessages(TApplication&) {
    MSG Message;
    while (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE))
        if (Message.message != WM_QUIT)
            Dispatch(Message);
}

void Backend::Queue(TApplication& Application, std::function<void()> Action) {
    Application.Native().Queued.push_back(std::move(Action));
    PostMessageW(Application.Native().Window, RunQueued, 0, 0);
}

// The box stands over its own window, not over the active one: the window that was just shown
// may not be active yet, and the one that is may have just been hidden.
void Backend::ShowMessageBox(TApplication& Application, const TForm& Owner) {
    const TMessageBoxState State = *Application.ActiveMessageBox();
    MessageBoxW(NativeWindow(Owner), Wide(State.Text).c_str(), Wide(State.Caption).c_str(),
                MB_OK | MB_ICONINFORMATION);
    MessageBoxAnswered(Application);
}

void Backend::AnswerMessageBox(TApplication&) {
    if (HWND Box = MessageBoxInFront())
        SendMessageW(Box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(Box, IDOK)));
}

bool Backend::OpenDocument(std::string_view Address) {
    // The shell may answer through COM.
    UseCom();
    static const auto Open =
        SystemFunction<decltype(&ShellExecuteW)>(L"shell32.dll", "ShellExecuteW");
    if (!Open)
        return false;
    const auto Result = reinterpret_cast<INT_PTR>(
        Open(nullptr, L"open", Wide(Address).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return Result > 32;
}

// The class has no background brush, so the window procedure has to erase the background itself.
// Returns 0 on failure, for instance when the name is already registered.
ATOM RegisterWindowClass(const wchar_t* Name, WNDPROC Procedure) {
    WNDCLASSEXW Class{};
    Class.cbSize = sizeof Class;
    Class.lpfnWndProc = Procedure;
    Class.hInstance = GetModuleHandleW(nullptr);
    Class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    Class.lpszClassName = Name;
    return RegisterClassExW(&Class);
}

HWND ApplicationWindow() {
    return Application ? Application->Native().Window : nullptr;
}

HFONT FontFor(const TResolvedFont& Font, int Dpi) {
    auto& Fonts = Application->Native().Fonts;
    const int Height = Scaled(Font.Height, Dpi);
    const auto Key = std::tuple(Font.Name, Height, Font.Bold, Font.Underline);
    auto Found = Fonts.find(Key);
    if (Found == Fonts.end()) {
        // A negative height asks for the character height, as the definitions give it. The
        // Cyrillic character set: on a Western Windows the default would be a face of the same
        // name without the Russian letters.
        HFONT Created =
            CreateFontW(-Height, 0, 0, 0, Font.Bold ? FW_BOLD : FW_NORMAL, FALSE, Font.Underline,
                        FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, Wide(Font.Name).c_str());
        Found = Fonts.emplace(Key, Created).first;
    }
    return Found->second;
}

// The window system gives a timer's turn only when no input waits and every window is painted.
void Backend::IdleTurn(TApplication& Application, int Delay) {
    SetTimer(Application.Native().Window, PrepareTimer,
             std::max<UINT>(UINT(Delay), USER_TIMER_MINIMUM), nullptr);
}

void UseCom() {
    static const auto Initialize =
        SystemFunction<decltype(&CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
    // The flag keeps CoInitializeEx to one success, matched by one CoUninitialize in the TNative
    // destructor. After a failure it stays false, so the next call tries again.
    if (bool& Initialized = Application->Native().CoInitialized; !Initialized && Initialize)
        Initialized =
            SUCCEEDED(Initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
}

// One context shared by all text measuring; whoever selects a font into it must put the previous
// one back.
HDC MeasuringContext() {
    HDC& Measuring = Application->Native().Measuring;
    if (!Measuring)
        Measuring = CreateCompatibleDC(nullptr);
    return Measuring;
}

HBRUSH BrushFor(TColor Color) {
    auto& Brushes = Application->Native().Brushes;
    const COLORREF Key = ToColorRef(Color);
    auto Found = Brushes.find(Key);
    if (Found == Brushes.end())
        Found = Brushes.emplace(Key, CreateSolidBrush(Key)).first;
    return Found->second;
}

std::span<const std::uint8_t> ResourceBytes(std::string_view Name) {
    return Resource(Wide(Name).c_str(), RT_RCDATA);
}

const TPicture& LoadPicture(std::string_view Name, int Dpi) {
    // The scales its sources are built in at: 1, and those of the rasters made of it.
    static constexpr double RasterScales[] = {PICTURE_SCALES};
    std::vector<double> Scales{1};
    for (const double Scale : RasterScales)
        if (!ResourceBytes(SourceName(Name, Scale)).empty())
            Scales.push_back(Scale);
    const double Scale = SourceScale(Dpi / 96.0, Scales);
    const std::string Source = SourceName(Name, Scale);
    auto& Pictures = Application->Native().Pictures;
    if (auto Found = Pictures.find(Source); Found != Pictures.end())
        return *Found->second;
    auto Picture = std::make_unique<TPicture>();
    if (TBitmap Bitmap = ReadPicture(Source); !Bitmap.Pixels.empty()) {
        Picture->SourceSize = {Bitmap.Width, Bitmap.Height};
        Picture->Width = int(std::lround(Bitmap.Width / Scale));
        Picture->Height = int(std::lround(Bitmap.Height / Scale));
        if (Bitmap.Opaque()) {
            Picture->Bitmap = ToDibSection(Bitmap);
        } else {
            Picture->Icon = ToIcon(Bitmap);
            Picture->IconImage = std::move(Bitmap);
        }
    }
    return *Pictures.emplace(Source, std::move(Picture)).first->second;
}

} // namespace Platform
