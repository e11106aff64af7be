#include "Native.h"

#include "../Keyboard.h"
#include "../Layout.h"

#include <uxtheme.h>
#include <vssym32.h>

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace Platform {
namespace {

constexpr wchar_t PanelClass[] = L"" PROGRAM_ID ".Panel";

// The controls by their windows. Kept here rather than in the windows themselves: under Wine
// every window property set or read is a round trip to its server.
std::unordered_map<HWND, const TControl*>& ControlsByWindow() {
    // MakeNativeControl adds the entries and the control's destructor removes them; the map does
    // not own the controls.
    static std::unordered_map<HWND, const TControl*> Controls;
    return Controls;
}

LRESULT CALLBACK PanelProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
    // Messages from the controls in the panel come first, then the screen reader's question; only
    // what neither answers is handled below.
    if (LRESULT Result;
        ControlMessage(Window, Message, WParam, LParam, Result) ||
        (Message == WM_GETOBJECT && AccessibleObject(Window, WParam, LParam, Result)))
        return Result;
    switch (Message) {
    case WM_ERASEBKGND: {
        // The panel's class has no brush, so the erasing is done here. Returning 1 tells Windows
        // that the background is finished.
        RECT Client;
        GetClientRect(Window, &Client);
        FillRect(reinterpret_cast<HDC>(WParam), &Client, BackgroundOf(Window));
        return 1;
    }
    case WM_PAINT:
        // While CreateWindowExW is still running the panel is not in the map, and the default
        // handling takes the message.
        if (const TControl* Panel = ControlOf(Window)) {
            PaintDrawnControls(Panel->Form(), Window);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(Window, Message, WParam, LParam);
}

// The static makes the registration happen on the first call only.
void RegisterPanelClass() {
    [[maybe_unused]] static const ATOM Atom = RegisterWindowClass(PanelClass, PanelProc);
}

// A key without a value here is not ours, and KeyDown leaves it to the standard control.
std::optional<TKey> KeyOf(WPARAM Key) {
    switch (Key) {
    case VK_TAB:
        return TKey::Tab;
    case VK_RETURN:
        return TKey::Enter;
    case VK_UP:
        return TKey::Up;
    case VK_DOWN:
        return TKey::Down;
    case VK_LEFT:
        return TKey::Left;
    case VK_RIGHT:
        return TKey::Right;
    default:
        return std::nullopt;
    }
}

// The controls that take the focus get our keyboard; every control tells screen readers the
// name the platform gives it, and its role. The rest is the standard control's.
LRESULT CALLBACK ControlProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
    TControl* Control = ControlOf(Window);
    // The standard procedure is stored with the control, so a window whose control has left the
    // map can only get the default handling.
    if (!Control)
        return DefWindowProcW(Window, Message, WParam, LParam);
    // A key that KeyDown takes stops here: an arrow, for example, does not also move the selection
    // in the standard radio button.
    if (Message == WM_KEYDOWN && KeyDown(Control->Form(), Control, WParam))
        return 0;
    if (LRESULT Result; Message == WM_GETOBJECT && AccessibleObject(Window, WParam, LParam, Result))
        return Result;
    // A replaced procedure must be called through CallWindowProcW, since the value
    // SetWindowLongPtrW returned may be a handle rather than a plain address.
    return CallWindowProcW(Control->Native().StandardProc, Window, Message, WParam, LParam);
}

// A picture in its box, on the colour of the window or panel it lies in.
void DrawPicture(const TControl& Control, HDC Target) {
    const RECT& Box = Control.Native().Box;
    FillRect(Target, &Box, BackgroundOf(Control.Native().Parent));
    const TPicture* Picture = PictureOf(Control);
    if (!Picture || Picture->Empty())
        return;
    const int Dpi = DpiOfControl(Control);
    const TRect Place = PictureRect(Control.Definition().PictureLayout,
                                    {Box.right - Box.left, Box.bottom - Box.top},
                                    {Scaled(Picture->Width, Dpi), Scaled(Picture->Height, Dpi)});
    const int Left = Box.left + Place.Left, Top = Box.top + Place.Top;
    const int Width = Place.Width, Height = Place.Height;
    // Nothing of it beyond its box.
    const int Saved = SaveDC(Target);
    IntersectClipRect(Target, Box.left, Box.top, Box.right, Box.bottom);
    if (Picture->Icon) {
        DrawIconEx(Target, Left, Top, Picture->IconAt({Width, Height}), Width, Height, 0, nullptr,
                   DI_NORMAL);
    } else if (const HBITMAP Bitmap = Picture->BitmapAt({Width, Height})) {
        HDC Source = CreateCompatibleDC(Target);
        HGDIOBJ Previous = SelectObject(Source, Bitmap);
        BitBlt(Target, Left, Top, Width, Height, Source, 0, 0, SRCCOPY);
        SelectObject(Source, Previous);
        DeleteDC(Source);
    }
    RestoreDC(Target, Saved);
}

// A label's text in its box, in its font and colour, on the colour of the window or panel it
// lies in, as the desktop's static text control lays it out.
void DrawLabel(const TControl& Control, HDC Target) {
    const TControl::TNative& Native = Control.Native();
    const TResolvedControl& Definition = Control.Definition();
    RECT Box = Native.Box;
    FillRect(Target, &Box, BackgroundOf(Native.Parent));
    const std::wstring Text = Wide(Definition.Caption);
    UINT Format = DT_NOPREFIX | DT_EXPANDTABS;
    if (Definition.Alignment == TAlignment::Center)
        Format |= DT_CENTER;
    if (Definition.WordWrap)
        Format |= DT_WORDBREAK;
    const HGDIOBJ Previous = SelectObject(Target, Native.Font);
    SetBkMode(Target, TRANSPARENT);
    SetTextColor(Target, ToColorRef(Definition.Font.Color));
    DrawTextW(Target, Text.c_str(), int(Text.size()), &Box, Format);
    SelectObject(Target, Previous);
}

// A button whose caption has a colour of its own: the button as the desktop draws it, then
// the caption in its colour.
void DrawColouredButton(const TControl& Control, const DRAWITEMSTRUCT& Item) {
    const HWND Window = Item.hwndItem;
    const HDC Target = Item.hDC;
    RECT Box = Item.rcItem;
    const bool Pressed = Item.itemState & ODS_SELECTED;
    FillRect(Target, &Box, BackgroundOf(GetParent(Window)));
    if (HTHEME Theme = OpenThemeData(Window, L"Button")) {
        const int State = Pressed                           ? PBS_PRESSED
                          : (Item.itemState & ODS_DISABLED) ? PBS_DISABLED
                                                            : PBS_NORMAL;
        DrawThemeBackground(Theme, Target, BP_PUSHBUTTON, State, &Box, nullptr);
        CloseThemeData(Theme);
    } else {
        DrawFrameControl(Target, &Box, DFC_BUTTON, DFCS_BUTTONPUSH | (Pressed ? DFCS_PUSHED : 0));
    }
    const int Dpi = DpiOfControl(Control);
    if (Pressed)
        OffsetRect(&Box, Scaled(1, Dpi), Scaled(1, Dpi));
    const std::wstring Caption = Wide(Control.Caption());
    const HGDIOBJ Previous = SelectObject(Target, Control.Native().Font);
    SetBkMode(Target, TRANSPARENT);
    SetTextColor(Target, ToColorRef(Control.Definition().Font.Color));
    DrawTextW(Target, Caption.c_str(), int(Caption.size()), &Box,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(Target, Previous);
    if ((Item.itemState & ODS_FOCUS) && !(Item.itemState & ODS_NOFOCUSRECT)) {
        RECT Focus = Item.rcItem;
        InflateRect(&Focus, -Scaled(4, Dpi), -Scaled(4, Dpi));
        DrawFocusRect(Target, &Focus);
    }
}

// A control's box at Dpi: its definition's, or where it sizes itself, its picture's size or
// its text's, from its top-left corner.
RECT BoxOf(const TControl& Control, int Dpi) {
    const TResolvedControl& Definition = Control.Definition();
    TSize Size{Scaled(Definition.Width, Dpi), Scaled(Definition.Height, Dpi)};
    if (!Definition.Picture.empty()) {
        const TPicture* Picture = PictureOf(Control);
        Size = FitPicture(Definition, Size,
                          Picture->Empty()
                              ? TSize{}
                              : TSize{Scaled(Picture->Width, Dpi), Scaled(Picture->Height, Dpi)});
    } else {
        Size = FitLabel(Definition, Size, [&](int Width) {
            const std::wstring Text = Wide(Definition.Caption);
            RECT Box{0, 0, std::max(Width, 0), 0};
            UINT Format = DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS;
            Format |= Width >= 0 ? DT_WORDBREAK : DT_SINGLELINE;
            if (Definition.Alignment == TAlignment::Center)
                Format |= DT_CENTER;
            const HDC Context = MeasuringContext();
            const HGDIOBJ Previous = SelectObject(Context, FontFor(Definition.Font, Dpi));
            DrawTextW(Context, Text.c_str(), int(Text.size()), &Box, Format);
            SelectObject(Context, Previous);
            return TSize{Box.right, Box.bottom};
        });
    }
    const int Left = Scaled(Definition.Left, Dpi), Top = Scaled(Definition.Top, Dpi);
    return {Left, Top, Left + Size.Width, Top + Size.Height};
}

// Gives the control its font at Dpi.
void SetFont(const TControl& Control, int Dpi, bool Redraw) {
    // The handle is also kept in Native because a button drawn by us selects it itself. WM_SETFONT
    // does not pass on ownership: the font stays the cache's.
    TControl::TNative& Native = Control.Native();
    Native.Font = FontFor(Control.Definition().Font, Dpi);
    SendMessageW(Native.Window, WM_SETFONT, reinterpret_cast<WPARAM>(Native.Font), Redraw);
}

HWND MakeWindow(const TControl& Control, HWND Parent, int Id, const RECT& Box) {
    const TResolvedControl& Definition = Control.Definition();
    const std::wstring Caption = Wide(Definition.Caption);
    const bool Center = Definition.Alignment == TAlignment::Center;
    DWORD Style = WS_CHILD | WS_CLIPSIBLINGS | (Control.Visible() ? WS_VISIBLE : 0);
    DWORD ExStyle = 0;
    const wchar_t* Class = L"STATIC";
    switch (Definition.Kind) {
    case TControlKind::Panel:
        RegisterPanelClass();
        Class = PanelClass;
        Style |= WS_CLIPCHILDREN;
        ExStyle = WS_EX_CONTROLPARENT;
        break;
    case TControlKind::StaticText:
        Style |= SS_NOPREFIX | (Center                ? SS_CENTER
                                : Definition.WordWrap ? SS_LEFT
                                                      : SS_LEFTNOWORDWRAP);
        break;
    case TControlKind::RadioButton:
        Class = L"BUTTON";
        // Not an automatic one: the core keeps the groups; Windows' own, the buttons between
        // two WS_GROUP controls, would check and clear answers behind the core's back.
        Style |= WS_TABSTOP | BS_RADIOBUTTON | BS_MULTILINE | BS_VCENTER;
        break;
    case TControlKind::BitBtn:
        Class = L"BUTTON";
        Style |= WS_TABSTOP | BS_OWNERDRAW;
        break;
    case TControlKind::Button:
        Class = L"BUTTON";
        Style |= WS_TABSTOP | (Definition.Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        break;
    case TControlKind::Label:
    case TControlKind::Image:
        return nullptr; // drawn on the window or panel they lie in
    }
    return CreateWindowExW(ExStyle, Class, Caption.c_str(), Style, Box.left, Box.top,
                           Box.right - Box.left, Box.bottom - Box.top, Parent,
                           reinterpret_cast<HMENU>(INT_PTR(Id)), GetModuleHandleW(nullptr),
                           nullptr);
}

} // namespace

// Null for a window that is not a control's, such as a form's; BackgroundOf and the window
// procedures rely on that.
TControl* ControlOf(HWND Window) {
    const auto Found = ControlsByWindow().find(Window);
    return Found == ControlsByWindow().end() ? nullptr : const_cast<TControl*>(Found->second);
}

const TPicture* PictureOf(const TControl& Control) {
    TControl::TNative& Native = Control.Native();
    if (const int Dpi = DpiOfControl(Control);
        !Control.Definition().Picture.empty() && (!Native.Picture || Native.PictureDpi != Dpi)) {
        Native.Picture = &LoadPicture(Control.Definition().Picture, Dpi);
        Native.PictureDpi = Dpi;
    }
    return Native.Picture;
}

// Null for labels and images, which have no window. The form's window is asked for before the
// control's own handle is read.
HWND NativeWindow(const TControl& Control) {
    NativeWindow(Control.Form());
    return Control.Native().Window;
}

int DpiOfControl(const TControl& Control) {
    return Control.Form().Native().Dpi;
}

HBRUSH BackgroundOf(HWND Parent) {
    // Goes outwards to the first colour: a panel without one shows that of the panel around it,
    // and so on up to the form's brush. Whatever is returned is borrowed and must not be deleted.
    for (HWND Window = Parent; Window; Window = GetParent(Window)) {
        if (const TControl* Panel = ControlOf(Window)) {
            if (const auto& Color = Panel->Definition().Color)
                return BrushFor(*Color);
        } else if (const TForm* Form = FormOf(Window)) {
            return Form->Native().Brush;
        }
    }
    return GetSysColorBrush(COLOR_BTNFACE);
}

bool ControlMessage(HWND Parent, UINT Message, WPARAM WParam, LPARAM LParam, LRESULT& Result) {
    switch (Message) {
    case WM_COMMAND:
        if (HIWORD(WParam) == BN_CLICKED)
            if (TControl* Control = ControlOf(reinterpret_cast<HWND>(LParam))) {
                if (KindTraits(Control->Kind()).IsAnswer)
                    AnswerChosen(static_cast<TRadioButton&>(*Control));
                Control->RunOnClick();
                Result = 0;
                return true;
            }
        return false;
    case WM_DRAWITEM: {
        const auto& Item = *reinterpret_cast<const DRAWITEMSTRUCT*>(LParam);
        const TControl* Control = ControlOf(Item.hwndItem);
        if (!Control)
            return false;
        DrawColouredButton(*Control, Item);
        Result = TRUE;
        return true;
    }
    // Texts in their font's colour on the colour of their panel or window.
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        const TControl* Control = ControlOf(reinterpret_cast<HWND>(LParam));
        if (!Control)
            return false;
        const HDC Target = reinterpret_cast<HDC>(WParam);
        SetTextColor(Target, ToColorRef(Control->Definition().Font.Color));
        SetBkMode(Target, TRANSPARENT);
        Result = reinterpret_cast<LRESULT>(BackgroundOf(Parent));
        return true;
    }
    default:
        return false;
    }
}

bool KeyDown(TForm& Form, TControl* Control, WPARAM Key) {
    const std::optional<TKey> Pressed = KeyOf(Key);
    if (!Pressed)
        return false;
    // As in any dialog: the focus shows once the keyboard moves it.
    if (Control && *Pressed != TKey::Enter)
        SendMessageW(NativeWindow(Form), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS),
                     0);
    if (const TControl* Next = PressKey(Form, Control, *Pressed, GetKeyState(VK_SHIFT) < 0))
        SetFocus(NativeWindow(*Next));
    return true;
}

void PaintDrawnControls(const TForm& Form, HWND Window) {
    PAINTSTRUCT Paint;
    const HDC Target = BeginPaint(Window, &Paint);
    for (const auto& Control : Form.Controls()) {
        const TControl::TNative& Native = Control->Native();
        // Draws only controls without a window that lie directly in this one, are visible and meet
        // the area to paint. Boxes that merely touch do not meet: one ending at 60 is skipped when
        // the area starts at 60.
        if (RECT Meeting; !Native.Window && Native.Parent == Window && Control->Visible() &&
                          IntersectRect(&Meeting, &Native.Box, &Paint.rcPaint)) {
            if (Control->Kind() == TControlKind::Image)
                DrawPicture(*Control, Target);
            else
                DrawLabel(*Control, Target);
        }
    }
    EndPaint(Window, &Paint);
}

// Fits a control that already exists to Dpi. A drawn control needs only its new box and font,
// which the next painting uses.
void PlaceControl(const TControl& Control, int Dpi) {
    TControl::TNative& Native = Control.Native();
    Native.Box = BoxOf(Control, Dpi);
    if (!Native.Window) {
        Native.Font = FontFor(Control.Definition().Font, Dpi);
        return;
    }
    // The stacking order and the active window stay as they are; only place and size change.
    SetWindowPos(Native.Window, nullptr, Native.Box.left, Native.Box.top,
                 Native.Box.right - Native.Box.left, Native.Box.bottom - Native.Box.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SetFont(Control, Dpi, true);
}

void MakeNativeControl(const TControl& Control, HWND Parent, int Id, int Dpi) {
    TControl::TNative& Native = Control.Native();
    Native.Parent = Parent;
    Native.Box = BoxOf(Control, Dpi);
    const TControlKind Kind = Control.Kind();
    // Labels and pictures have no window of their own: their window or panel draws them, which
    // saves the window system a window for each.
    if (Kind == TControlKind::Label || Kind == TControlKind::Image) {
        Native.Font = FontFor(Control.Definition().Font, Dpi);
        return;
    }
    // Made where it belongs: every move is a round trip to the window system.
    Native.Window = MakeWindow(Control, Parent, Id, Native.Box);
    if (!Native.Window)
        throw EPlatformError("cannot create the control " + Control.Name());
    ControlsByWindow().emplace(Native.Window, &Control);
    if (Kind != TControlKind::Panel)
        Native.StandardProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            Native.Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlProc)));
    if (Kind == TControlKind::RadioButton) {
        // The desktop's visual style would draw an answer's text in its own colour.
        SetWindowTheme(Native.Window, L"", L"");
        // An answer chosen before its window was made.
        if (const auto& Answer = static_cast<const TRadioButton&>(Control); Answer.Checked())
            Backend::ShowChecked(Answer);
    }
    SetFont(Control, Dpi, false);
}

TControlNative::~TControlNative() {
    ControlsByWindow().erase(Window);
}

// A label or a picture is drawn again by the window or panel it lies in.
void Backend::SetVisible(TControl& Control, bool Visible) {
    if (!Control.Form().NativeMade())
        return;
    TControlNative& Native = Control.Native();
    if (Native.Window)
        ShowWindow(Native.Window, Visible ? SW_SHOWNA : SW_HIDE);
    else
        InvalidateRect(Native.Parent, &Native.Box, TRUE);
}

TRect Backend::Bounds(const TControl& Control) {
    NativeWindow(Control);
    const RECT& Box = Control.Native().Box;
    // In pixels at 96 dpi, as the definitions give boxes.
    const int Dpi = DpiOfControl(Control);
    return {Unscaled(Box.left, Dpi), Unscaled(Box.top, Dpi), Unscaled(Box.right - Box.left, Dpi),
            Unscaled(Box.bottom - Box.top, Dpi)};
}

bool Backend::Focused(const TControl& Control) {
    const HWND Window = NativeWindow(Control);
    return Window && GetFocus() == Window;
}

bool Backend::HasPicture(const TImage& Image) {
    const TPicture* Picture = PictureOf(Image);
    return Picture && !Picture->Empty();
}

void Backend::ShowChecked(const TRadioButton& Answer) {
    if (const HWND Window = Answer.Native().Window)
        SendMessageW(Window, BM_SETCHECK, Answer.Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
}

// As a click would: the button tells its parent it was clicked, and the handler runs at once.
void Backend::Click(TButtonControl& Button) {
    const HWND Window = NativeWindow(Button);
    if (IsWindowEnabled(Window))
        SendMessageW(GetParent(Window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(Window), BN_CLICKED),
                     reinterpret_cast<LPARAM>(Window));
}

} // namespace Platform
