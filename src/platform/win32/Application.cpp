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

TApplication* Application = nullptr;

namespace {

constexpr wchar_t ApplicationClass[] = L"" PROGRAM_ID ".Application";
constexpr UINT RunQueued = WM_APP;
constexpr UINT ActivateLast = WM_APP + 1;
constexpr UINT_PTR PrepareTimer = 1;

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
        Form && IsInput(Message.message) && !Form->TakesInput())
        return;
    TranslateMessage(&Message);
    DispatchMessageW(&Message);
}

LRESULT CALLBACK ApplicationProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
    auto* Native =
        reinterpret_cast<TApplication::TNative*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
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
                Application->PrepareNextWindow();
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

HBITMAP ToDibSection(const TBitmap& Bitmap) {
    void* Pixels = nullptr;
    HBITMAP Section = NewDibSection(Bitmap.Width, Bitmap.Height, &Pixels);
    if (Section)
        std::memcpy(Pixels, Bitmap.Pixels.data(), Bitmap.Pixels.size() * 4);
    return Section;
}

// An icon of an image with clear pixels: its colours, and the mask of its clear pixels.
HICON ToIcon(const TBitmap& Image) {
    std::vector<std::uint8_t> Mask(std::size_t((Image.Width + 15) / 16 * 2) * Image.Height);
    const std::size_t Stride = Mask.size() / std::size_t(Image.Height);
    for (int Y = 0; Y < Image.Height; ++Y)
        for (int X = 0; X < Image.Width; ++X)
            if (Image.Pixels[std::size_t(Y) * Image.Width + X] >> 24 == 0)
                Mask[std::size_t(Y) * Stride + std::size_t(X / 8)] |= std::uint8_t(0x80 >> X % 8);
    TBitmap Colours = Image;
    // The clear pixels black, as a mask's icon has them, and the rest without their alpha:
    // the mask alone says which are clear.
    for (std::uint32_t& Pixel : Colours.Pixels)
        Pixel &= 0xFFFFFF;
    ICONINFO Info{TRUE, 0, 0, CreateBitmap(Image.Width, Image.Height, 1, 1, Mask.data()),
                  ToDibSection(Colours)};
    const HICON Icon = Info.hbmMask && Info.hbmColor ? CreateIconIndirect(&Info) : nullptr;
    for (HBITMAP Bitmap : {Info.hbmMask, Info.hbmColor})
        if (Bitmap)
            DeleteObject(Bitmap);
    return Icon;
}

// Each new pixel mixes the four pixels of the picture nearest to where its centre falls, by
// how near each one is.
HBITMAP Resampled(HBITMAP Bitmap, int Width, int Height, SIZE Size) {
    DIBSECTION Source{};
    if (!GetObjectW(Bitmap, sizeof Source, &Source) || !Source.dsBm.bmBits)
        return nullptr;
    void* Bits = nullptr;
    HBITMAP Section = NewDibSection(Size.cx, Size.cy, &Bits);
    if (!Section)
        return nullptr;
    const auto* From = static_cast<const std::uint8_t*>(Source.dsBm.bmBits);
    auto* To = static_cast<std::uint8_t*>(Bits);
    const auto Position = [](int Index, int Count, int NewCount) {
        return std::clamp((Index + 0.5) * Count / NewCount - 0.5, 0.0, Count - 1.0);
    };
    for (int Y = 0; Y < Size.cy; ++Y) {
        const double SourceY = Position(Y, Height, Size.cy);
        const int Y0 = int(SourceY), Y1 = std::min(Y0 + 1, Height - 1);
        const double Down = SourceY - Y0;
        for (int X = 0; X < Size.cx; ++X) {
            const double SourceX = Position(X, Width, Size.cx);
            const int X0 = int(SourceX), X1 = std::min(X0 + 1, Width - 1);
            const double Across = SourceX - X0;
            for (int Channel = 0; Channel < 4; ++Channel) {
                const auto At = [&](int PX, int PY) {
                    return double(From[(std::size_t(PY) * Width + PX) * 4 + Channel]);
                };
                const double Top = At(X0, Y0) + (At(X1, Y0) - At(X0, Y0)) * Across;
                const double Bottom = At(X0, Y1) + (At(X1, Y1) - At(X0, Y1)) * Across;
                To[(std::size_t(Y) * Size.cx + X) * 4 + Channel] =
                    std::uint8_t(std::lround(Top + (Bottom - Top) * Down));
            }
        }
    }
    return Section;
}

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

std::wstring Wide(std::string_view Text) {
    std::wstring Result(Text.size(), L'\0');
    Result.resize(MultiByteToWideChar(CP_UTF8, 0, Text.data(), int(Text.size()), Result.data(),
                                      int(Result.size())));
    return Result;
}

std::string Utf8(std::wstring_view Text) {
    std::string Result(Text.size() * 3, '\0');
    Result.resize(WideCharToMultiByte(CP_UTF8, 0, Text.data(), int(Text.size()), Result.data(),
                                      int(Result.size()), nullptr, nullptr));
    return Result;
}

std::string WindowText(HWND Window) {
    std::wstring Text(GetWindowTextLengthW(Window) + 1, L'\0');
    Text.resize(GetWindowTextW(Window, Text.data(), int(Text.size())));
    return Utf8(Text);
}

TPicture::~TPicture() {
    for (auto& [Size, Resized] : FResized)
        DeleteObject(Resized);
    if (Bitmap)
        DeleteObject(Bitmap);
    if (Icon)
        DestroyIcon(Icon);
}

HBITMAP TPicture::BitmapAt(SIZE Size) const {
    if (Size.cx == Width && Size.cy == Height)
        return Bitmap;
    auto [Found, New] = FResized.try_emplace({int(Size.cx), int(Size.cy)}, nullptr);
    if (New)
        Found->second = Resampled(Bitmap, Width, Height, Size);
    return Found->second;
}

HMODULE SystemLibrary(const wchar_t* Name) {
    wchar_t Folder[MAX_PATH];
    const UINT Length = GetSystemDirectoryW(Folder, MAX_PATH);
    if (Length == 0 || Length >= MAX_PATH)
        return nullptr;
    return LoadLibraryW((std::wstring(Folder, Length) + L"\\" + Name).c_str());
}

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

SIZE FrameSize(SIZE Client, DWORD Style, DWORD ExStyle, int Dpi) {
    RECT Frame{0, 0, Client.cx, Client.cy};
    if (const auto AdjustWindowRectExForDpi = NewerWindows().AdjustWindowRectExForDpi)
        AdjustWindowRectExForDpi(&Frame, Style, FALSE, ExStyle, UINT(Dpi));
    else
        AdjustWindowRectEx(&Frame, Style, FALSE, ExStyle);
    return {Frame.right - Frame.left, Frame.bottom - Frame.top};
}

TApplication::TNative::~TNative() {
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

TApplication::TApplication() : FNative(std::make_unique<TNative>()) {
    Application = this;
}

TApplication::~TApplication() {
    DestroyForms();
    FNative.reset();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize() {
    const INITCOMMONCONTROLSEX Controls{sizeof Controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&Controls);
    static const bool Registered = RegisterWindowClass(ApplicationClass, ApplicationProc) != 0;
    // Seen at no size at all: the task bar lists it, the screen shows nothing of it.
    FNative->Window =
        CreateWindowExW(0, ApplicationClass, Wide(FTitle).c_str(),
                        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS,
                        GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                        nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!Registered || !FNative->Window)
        throw EPlatformError("cannot create windows on this desktop");
    SetWindowLongPtrW(FNative->Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(FNative.get()));
}

void TApplication::SetTitle(std::string_view Title) {
    FTitle = Title;
    SetWindowTextW(FNative->Window, Wide(Title).c_str());
}

void TApplication::SetIcon(std::string_view Picture) {
    const std::wstring Name = Wide(Picture);
    const auto Load = [&](int Width, int Height) {
        return static_cast<HICON>(
            LoadImageW(GetModuleHandleW(nullptr), Name.c_str(), IMAGE_ICON, Width, Height, 0));
    };
    FNative->Icon = Load(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    FNative->SmallIcon = Load(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
    if (!FNative->Icon || !FNative->SmallIcon)
        std::fprintf(stderr, PROGRAM_ID ": the icon %.*s cannot be shown\n", int(Picture.size()),
                     Picture.data());
    SendMessageW(FNative->Window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(FNative->Icon));
    SendMessageW(FNative->Window, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(FNative->SmallIcon));
}

TForm* TApplication::ActiveForm() const {
    return FormOf(GetActiveWindow());
}

void TApplication::RunNative() {
    MSG Message;
    while (!FTerminated && GetMessageW(&Message, nullptr, 0, 0) > 0)
        Dispatch(Message);
}

void TApplication::EndNative() {
    ShowWindow(FNative->Window, SW_HIDE);
    PostMessageW(FNative->Window, WM_NULL, 0, 0); // wakes the event loop
}

// A program of the Windows subsystem has an error stream only where it was given one, run with
// its output taken (by a console, a script, a test); else the line goes into a message box.
void TApplication::ReportError(const std::string& Line) {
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

void TApplication::ProcessMessages() {
    MSG Message;
    while (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE))
        if (Message.message != WM_QUIT)
            Dispatch(Message);
}

void TApplication::Queue(std::function<void()> Action) {
    FNative->Queued.push_back(std::move(Action));
    PostMessageW(FNative->Window, RunQueued, 0, 0);
}

// The box stands over its own window, not over the active one: the window that was just shown
// may not be active yet, and the one that is may have just been hidden.
void TApplication::ShowNativeMessageBox(const TForm& Owner) {
    MessageBoxW(NativeWindow(Owner), Wide(FMessageBox->Text).c_str(),
                Wide(FMessageBox->Caption).c_str(), MB_OK | MB_ICONINFORMATION);
    MessageBoxAnswered();
}

void TApplication::AnswerMessageBox() {
    if (HWND Box = MessageBoxInFront())
        SendMessageW(Box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(Box, IDOK)));
}

bool TApplication::OpenDocument(std::string_view Address) {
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

HFONT FontFor(const TFontDef& Font, int Dpi) {
    auto& Fonts = Application->Native().Fonts;
    const int Height = Scaled(*Font.Height, Dpi);
    const auto Key = std::tuple(*Font.Name, Height, *Font.Bold, *Font.Underline);
    auto Found = Fonts.find(Key);
    if (Found == Fonts.end()) {
        // A negative height asks for the character height, as the definitions give it. The
        // Cyrillic character set: on a Western Windows the default would be a face of the same
        // name without the Russian letters.
        HFONT Created =
            CreateFontW(-Height, 0, 0, 0, *Font.Bold ? FW_BOLD : FW_NORMAL, FALSE, *Font.Underline,
                        FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, Wide(*Font.Name).c_str());
        Found = Fonts.emplace(Key, Created).first;
    }
    return Found->second;
}

// The window system gives a timer's turn only when no input waits and every window is painted.
void TApplication::IdleTurnNative(int Delay) {
    SetTimer(FNative->Window, PrepareTimer, std::max<UINT>(UINT(Delay), USER_TIMER_MINIMUM),
             nullptr);
}

void UseCom() {
    static const auto Initialize =
        SystemFunction<decltype(&CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
    if (bool& Initialized = Application->Native().CoInitialized; !Initialized && Initialize)
        Initialized =
            SUCCEEDED(Initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
}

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
    const HMODULE Module = GetModuleHandleW(nullptr);
    HRSRC Resource = FindResourceW(Module, Wide(Name).c_str(), MAKEINTRESOURCEW(10)); // RT_RCDATA
    HGLOBAL Loaded = Resource ? LoadResource(Module, Resource) : nullptr;
    if (!Loaded)
        return {};
    return {static_cast<const std::uint8_t*>(LockResource(Loaded)),
            SizeofResource(Module, Resource)};
}

const TPicture& LoadPicture(std::string_view Name) {
    auto& Pictures = Application->Native().Pictures;
    if (auto Found = Pictures.find(Name); Found != Pictures.end())
        return *Found->second;
    auto Picture = std::make_unique<TPicture>();
    if (const TBitmap Bitmap = ReadPicture(Name); !Bitmap.Pixels.empty()) {
        if (Bitmap.Opaque())
            Picture->Bitmap = ToDibSection(Bitmap);
        else
            Picture->Icon = ToIcon(Bitmap);
        Picture->Width = Bitmap.Width;
        Picture->Height = Bitmap.Height;
    }
    return *Pictures.emplace(std::string(Name), std::move(Picture)).first->second;
}

} // namespace Platform
