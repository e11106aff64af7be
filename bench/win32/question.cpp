// The bare Win32 program the Windows benchmarks hold the program's step against: windows with
// the controls of a question window, made with the same calls and styles as the program makes
// them and painted as the program paints them, with nothing else of the program.
//
//   smekhoskop_bench_question steps RUNS  RUNS times makes ten such windows, shows the first,
//                                         then shows each next one and hides the one before,
//                                         reporting the time of every step
//
// Each window holds four answers (radio buttons), three buttons it draws itself, five panels
// painting their colour, and three labels and a picture drawn by the window or panel they lie
// in; it gives the focus to its first answer when it becomes active, as a dialog does.

#include "Painted.h"

#include <uxtheme.h>
#include <vssym32.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace {

// A question window's, at 96 dpi.
constexpr int ClientWidth = 636;
constexpr int ClientHeight = 465;
constexpr DWORD WindowStyle = WS_CLIPCHILDREN | WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
constexpr DWORD WindowExStyle = WS_EX_TOOLWINDOW;
constexpr DWORD ChildStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE;

constexpr COLORREF WindowColour = RGB(185, 209, 234);
constexpr COLORREF SkyBlue = RGB(166, 202, 240);
constexpr COLORREF CaptionBlue = RGB(153, 180, 209);
constexpr COLORREF Navy = RGB(0, 0, 128);
constexpr COLORREF Blue = RGB(0, 0, 255);
constexpr COLORREF Red = RGB(255, 0, 0);

// Where the picture lies on the window.
constexpr RECT PictureBox{48, 8, 185, 225};
constexpr int PictureWidth = PictureBox.right - PictureBox.left;
constexpr int PictureHeight = PictureBox.bottom - PictureBox.top;

HFONT BoldFont(int Height, const wchar_t* Face) {
    return CreateFontW(-Height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, RUSSIAN_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, Face);
}

// What every window shares, made once.
struct TShared {
    HFONT QuizFont = BoldFont(13, L"MS Sans Serif");
    HFONT TitleFont = BoldFont(16, L"Arial");
    HBRUSH WindowBrush = CreateSolidBrush(WindowColour);
    HBRUSH SkyBlueBrush = CreateSolidBrush(SkyBlue);
    HBRUSH CaptionBrush = CreateSolidBrush(CaptionBlue);
    HBITMAP Picture = nullptr; // as the program holds a decoded picture: a 32-bit DIB section
    TShared() {
        BITMAPINFO Info{};
        Info.bmiHeader = {
            sizeof Info.bmiHeader, PictureWidth, -PictureHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* Pixels = nullptr;
        Picture = CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &Pixels, nullptr, 0);
        auto* Pixel = static_cast<std::uint32_t*>(Pixels);
        for (int Index = 0; Index < PictureWidth * PictureHeight; ++Index)
            Pixel[Index] = std::uint32_t(Index) * 2654435761u; // not one colour
    }
};

const TShared& Shared() {
    static const TShared Objects;
    return Objects;
}

constexpr int FirstAnswer = 20;
constexpr int AnswersPanel = 1, QuestionPanel = 2, NextPanel = 3, ExitPanel = 4, AboutPanel = 5;

// A label: its text drawn in its box on the panel it lies in, on the panel's colour.
struct TLabel {
    int Panel;
    RECT Box;
    const wchar_t* Text;
    HFONT TShared::*Font;
    COLORREF Colour;
    UINT Format;
};

constexpr std::array<TLabel, 3> Labels{
    {{QuestionPanel,
      {24, 16, 326, 48},
      L"1. Если кто-то идет в лес за грибами на ходулях, он поступает так:",
      &TShared::QuizFont,
      Navy,
      DT_NOPREFIX | DT_EXPANDTABS | DT_WORDBREAK},
     {AboutPanel,
      {8, 72, 200, 120},
      L"Тест определяет, насколько развито у Вас чувство юмора.",
      &TShared::QuizFont,
      Blue,
      DT_NOPREFIX | DT_EXPANDTABS | DT_CENTER | DT_WORDBREAK},
     {AboutPanel,
      {40, 16, 165, 35},
      L"Смехоскоп",
      &TShared::TitleFont,
      Blue,
      DT_NOPREFIX | DT_EXPANDTABS}}};

// The buttons the window draws, in the order they are made.
struct TButtonDef {
    int Id;
    RECT Box;
    const wchar_t* Caption;
    COLORREF Colour;
};
constexpr std::array<TButtonDef, 3> Buttons{{{12, {536, 408, 611, 433}, L"Дальше", Blue},
                                             {11, {24, 408, 99, 433}, L"Выход", Red},
                                             {10, {112, 408, 225, 433}, L" О программе", Navy}}};

COLORREF ButtonColour(int Id) {
    for (const TButtonDef& Button : Buttons)
        if (Button.Id == Id)
            return Button.Colour;
    return Navy;
}

HBRUSH PanelBrush(int Id) {
    return Id == NextPanel || Id == ExitPanel ? Shared().CaptionBrush : Shared().SkyBlueBrush;
}

void Erase(HWND Window, HDC Target, HBRUSH Brush) {
    RECT Client;
    GetClientRect(Window, &Client);
    FillRect(Target, &Client, Brush);
}

void DrawLabel(const TLabel& Label, HDC Target, HBRUSH Background) {
    RECT Box = Label.Box;
    FillRect(Target, &Box, Background);
    const HGDIOBJ Previous = SelectObject(Target, Shared().*Label.Font);
    SetBkMode(Target, TRANSPARENT);
    SetTextColor(Target, Label.Colour);
    DrawTextW(Target, Label.Text, -1, &Box, Label.Format);
    SelectObject(Target, Previous);
}

void DrawPicture(HDC Target) {
    FillRect(Target, &PictureBox, Shared().WindowBrush);
    HDC Source = CreateCompatibleDC(Target);
    const HGDIOBJ Previous = SelectObject(Source, Shared().Picture);
    BitBlt(Target, PictureBox.left, PictureBox.top, PictureWidth, PictureHeight, Source, 0, 0,
           SRCCOPY);
    SelectObject(Source, Previous);
    DeleteDC(Source);
}

void DrawButton(const DRAWITEMSTRUCT& Item, HBRUSH Background) {
    RECT Box = Item.rcItem;
    const bool Pressed = Item.itemState & ODS_SELECTED;
    FillRect(Item.hDC, &Box, Background);
    if (HTHEME Theme = OpenThemeData(Item.hwndItem, L"Button")) {
        DrawThemeBackground(Theme, Item.hDC, BP_PUSHBUTTON, Pressed ? PBS_PRESSED : PBS_NORMAL,
                            &Box, nullptr);
        CloseThemeData(Theme);
    } else {
        DrawFrameControl(Item.hDC, &Box, DFC_BUTTON, DFCS_BUTTONPUSH | (Pressed ? DFCS_PUSHED : 0));
    }
    wchar_t Caption[32];
    const int Length = GetWindowTextW(Item.hwndItem, Caption, 32);
    const HGDIOBJ Previous = SelectObject(Item.hDC, Shared().QuizFont);
    SetBkMode(Item.hDC, TRANSPARENT);
    SetTextColor(Item.hDC, ButtonColour(int(Item.CtlID)));
    DrawTextW(Item.hDC, Caption, Length, &Box,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(Item.hDC, Previous);
}

LRESULT CALLBACK PanelProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
    const int Id = GetDlgCtrlID(Window);
    switch (Message) {
    case WM_ERASEBKGND:
        Erase(Window, reinterpret_cast<HDC>(WParam), PanelBrush(Id));
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT Paint;
        const HDC Target = BeginPaint(Window, &Paint);
        for (const TLabel& Label : Labels)
            if (Label.Panel == Id)
                DrawLabel(Label, Target, PanelBrush(Id));
        EndPaint(Window, &Paint);
        return 0;
    }
    // The answers' texts in navy on the panel's colour.
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        SetTextColor(reinterpret_cast<HDC>(WParam), Navy);
        SetBkMode(reinterpret_cast<HDC>(WParam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(PanelBrush(Id));
    default:
        return DefWindowProcW(Window, Message, WParam, LParam);
    }
}

LRESULT CALLBACK QuestionProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
    switch (Message) {
    case WM_ERASEBKGND:
        Erase(Window, reinterpret_cast<HDC>(WParam), Shared().WindowBrush);
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT Paint;
        const HDC Target = BeginPaint(Window, &Paint);
        DrawPicture(Target);
        EndPaint(Window, &Paint);
        return 0;
    }
    case WM_DRAWITEM:
        DrawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(LParam), Shared().WindowBrush);
        return TRUE;
    case WM_ACTIVATE:
        if (LOWORD(WParam) != WA_INACTIVE && !HIWORD(WParam))
            SetFocus(GetDlgItem(GetDlgItem(Window, AnswersPanel), FirstAnswer));
        return 0;
    default:
        return DefWindowProcW(Window, Message, WParam, LParam);
    }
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

HWND Child(DWORD ExStyle, const wchar_t* Class, const wchar_t* Text, DWORD Style, const RECT& Box,
           HWND Parent, int Id) {
    return CreateWindowExW(ExStyle, Class, Text, ChildStyle | Style, Box.left, Box.top,
                           Box.right - Box.left, Box.bottom - Box.top, Parent,
                           reinterpret_cast<HMENU>(INT_PTR(Id)), GetModuleHandleW(nullptr),
                           nullptr);
}

HWND Panel(const RECT& Box, HWND Parent, int Id) {
    static const ATOM Class = RegisterWindowClass(L"Panel", PanelProc);
    return Child(WS_EX_CONTROLPARENT, MAKEINTATOM(Class), L"", WS_CLIPCHILDREN, Box, Parent, Id);
}

// A question window with its controls, hidden. Each control is made beneath those made before
// it: the ones in front first.
HWND CreateQuestionWindow(const std::wstring& Caption) {
    static const ATOM Class = RegisterWindowClass(L"Question", QuestionProc);
    RECT Frame{0, 0, ClientWidth, ClientHeight};
    AdjustWindowRectEx(&Frame, WindowStyle, FALSE, WindowExStyle);
    const int Width = Frame.right - Frame.left, Height = Frame.bottom - Frame.top;
    const HWND Window = CreateWindowExW(WindowExStyle, MAKEINTATOM(Class), Caption.c_str(),
                                        WindowStyle, (GetSystemMetrics(SM_CXSCREEN) - Width) / 2,
                                        (GetSystemMetrics(SM_CYSCREEN) - Height) / 2, Width, Height,
                                        nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!Window)
        return nullptr;

    Panel({16, 240, 233, 385}, Window, AboutPanel);
    for (const TButtonDef& Button : Buttons) {
        const HWND Made = Child(0, L"BUTTON", Button.Caption, WS_TABSTOP | BS_OWNERDRAW, Button.Box,
                                Window, Button.Id);
        SendMessageW(Made, WM_SETFONT, reinterpret_cast<WPARAM>(Shared().QuizFont), FALSE);
    }
    Panel({248, 400, 617, 441}, Window, NextPanel);
    Panel({248, 8, 617, 81}, Window, QuestionPanel);
    const HWND Answers = Panel({248, 104, 617, 385}, Window, AnswersPanel);
    Panel({16, 400, 233, 441}, Window, ExitPanel);

    // In their tab order; the first has the focus when the window becomes active.
    const std::array<std::pair<RECT, const wchar_t*>, 4> AnswerDefs{
        {{{24, 32, 329, 49}, L"Чтобы было интереснее"},
         {{24, 98, 297, 115}, L"Потому что боится змей"},
         {{24, 165, 313, 182}, L"Чтобы лучше видеть грибы"},
         {{24, 232, 345, 249}, L"Ни один из ответов не походит"}}};
    for (std::size_t Index = AnswerDefs.size(); Index-- > 0;) {
        const HWND Answer = Child(0, L"BUTTON", AnswerDefs[Index].second,
                                  WS_TABSTOP | BS_AUTORADIOBUTTON | BS_MULTILINE | BS_VCENTER,
                                  AnswerDefs[Index].first, Answers, FirstAnswer + int(Index));
        // The desktop's visual style would draw the text in its own colour.
        SetWindowTheme(Answer, L"", L"");
        SendMessageW(Answer, WM_SETFONT, reinterpret_cast<WPARAM>(Shared().QuizFont), FALSE);
    }
    // As in any dialog: no focus rectangle until the keyboard is used.
    SendMessageW(Window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
    return Window;
}

int Steps(int Runs) {
    for (int Run = 0; Run < Runs; ++Run) {
        std::array<HWND, 10> Windows;
        for (std::size_t Index = 0; Index < Windows.size(); ++Index)
            if (!(Windows[Index] = CreateQuestionWindow(L"  Вопрос " + std::to_wstring(Index + 1))))
                return 1;
        if (!Bench::PaintedAfter(Windows[0], [&] { ShowWindow(Windows[0], SW_SHOW); }))
            return 1;
        for (std::size_t Step = 0; Step + 1 < Windows.size(); ++Step) {
            const HWND Current = Windows[Step];
            const HWND Next = Windows[Step + 1];
            const std::int64_t Start = Bench::Now();
            if (!Bench::PaintedAfter(Next, [&] {
                    ShowWindow(Next, SW_SHOW);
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
    if (ArgumentCount == 3 && std::strcmp(Arguments[1], "steps") == 0)
        return Steps(std::atoi(Arguments[2]));
    std::fprintf(stderr, "usage: %s steps RUNS\n", Arguments[0]);
    return 2;
}
