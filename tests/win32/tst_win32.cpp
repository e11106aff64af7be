// What only the Windows side shows, through real window messages: clicks, keys, the close box,
// the modal reminder box, the browser, the windows as they paint, and the task bar.

#include "Boxes.h"
#include "Capture.h"
#include "Program.h"
#include "Texts.h"
#include "platform/Names.h"
#include "platform/Pictures.h"
#include "platform/win32/Native.h"

#include <oleacc.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

using namespace Platform;
using testing::ElementsAre;

namespace {

// FindControl's result is dereferenced at once, so Control has to name a control that Form really
// has.
HWND Handle(const TForm& Form, std::string_view Control) {
    return NativeWindow(*Form.FindControl(Control));
}

// Where a control lies in its window's client area.
RECT InWindow(const TForm& Form, std::string_view Control) {
    return BoxInWindow(Form, *Form.FindControl(Control));
}

// Packs a colour as 0xRRGGBB, the layout the captures are compared in here. It is not a COLORREF,
// which keeps red in its low byte, so the two must not be mixed: red 0xFE, green 0xE2, blue 0x55
// give 0xFEE255.
std::uint32_t Rgb(TColor Color) {
    return std::uint32_t(Color.Red) << 16 | std::uint32_t(Color.Green) << 8 | Color.Blue;
}

// Counts exact matches alone: a pixel blended with its background at the edge of a letter does not
// count. So the tests for texts ask for more than a few pixels of the colour and not for an exact
// number. The right and bottom edges of Box lie outside it, as usual with a RECT.
int PixelsOf(const TCapture& Shot, RECT Box, TColor Color) {
    int Count = 0;
    for (int Y = Box.top; Y < Box.bottom; ++Y)
        for (int X = Box.left; X < Box.right; ++X)
            Count += Shot.At(X, Y) == Rgb(Color);
    return Count;
}

// How many pixels of Picture, placed at the top left of Box in Shot and cut to the box, differ
// from it.
int DifferingPixels(const TCapture& Shot, RECT Box, std::string_view Picture) {
    std::string Error;
    const TBitmap Bitmap = DecodeJpeg(ResourceBytes(Picture), Error);
    EXPECT_EQ(Error, "") << Picture;
    // Counted over the part the picture and the box have in common, so a picture larger than its
    // box is judged by its top left corner. The picture's top byte is masked off, as only the
    // three colour bytes are compared.
    int Differing = 0;
    for (int Y = 0; Y < std::min<int>(Bitmap.Height, Box.bottom - Box.top); ++Y)
        for (int X = 0; X < std::min<int>(Bitmap.Width, Box.right - Box.left); ++X)
            Differing += Shot.At(Box.left + X, Box.top + Y) !=
                         (Bitmap.Pixels[std::size_t(Y) * Bitmap.Width + X] & 0xFFFFFF);
    // A picture without any width gives the loops nothing to compare and would pass for a perfect
    // match with 0 differences; -1 makes the callers' comparison with 0 fail instead.
    return Bitmap.Width > 0 ? Differing : -1;
}

// The answers of a question that its window shows chosen.
std::vector<std::string> ShownChosen(const TForm& Question) {
    // Asks the native buttons by BM_GETCHECK and not the program's own Checked(), so that a test
    // can tell when the two disagree. More than one name in the result means that the window shows
    // several answers chosen at once.
    std::vector<std::string> Chosen;
    for (const char* Name : {"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4"})
        if (SendMessageW(Handle(Question, Name), BM_GETCHECK, 0, 0) == BST_CHECKED)
            Chosen.push_back(Name);
    return Chosen;
}

// A key to press by its virtual key code, with Shift held down or not. It stays an aggregate so
// that the tables below can write {VK_TAB, true}.
struct TKey {
    UINT Code;
    bool Shift = false;
};

// The whole program, built anew for each test, with its first window shown and the messages of
// showing it handled before the test's body runs. The tests then work on the program's windows
// directly and pump its messages themselves after whatever they post.
class Win32 : public testing::Test {
protected:
    // Only the first window is shown here. The messages are run down at once so that the focus
    // stands on its first answer when a test begins to type.
    void SetUp() override {
        App.ShowMainForm();
        Testing::ProcessMessages(App);
    }

    // A key pressed and let go on the control with the focus, as the keyboard sends it.
    void Type(TKey Key) {
        // Posted key messages do not change the thread's table of key states, and whoever handles
        // Tab looks there to learn whether Shift is down. So Shift is written into the table by
        // hand; 0x80 is the bit for a key held down.
        BYTE State[256];
        GetKeyboardState(State);
        State[VK_SHIFT] = Key.Shift ? 0x80 : 0;
        SetKeyboardState(State);
        // The focus is read once, for both messages: the key down may move the focus or hide the
        // window, and the key up still goes to the control where the key was pressed.
        const HWND Focus = GetFocus();
        // Posted, not sent, so that the key passes through the program's message loop, where keys
        // for moving about and for default buttons are commonly taken before a control sees them.
        // The 1 is the repeat count.
        PostMessageW(Focus, WM_KEYDOWN, Key.Code, 1);
        // 0xC0000001 is a repeat count of 1 with bits 30 and 31 set: the key was down before and
        // is now being let go.
        PostMessageW(Focus, WM_KEYUP, Key.Code, LPARAM(0xC0000001));
        Testing::ProcessMessages(App);
        // Shift may be let go only after the messages have been handled, since the table is read
        // while they are; left down, it would turn the next plain Tab into a Shift+Tab.
        State[VK_SHIFT] = 0;
        SetKeyboardState(State);
    }

    // A click of the left mouse button at X, Y in the control.
    void Click(HWND Control, int X, int Y) {
        // Both messages are only queued. The caller has to process the messages before it looks at
        // the effect, and may queue a second click first, as the test of the hurried double click
        // does.
        PostMessageW(Control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(X, Y));
        PostMessageW(Control, WM_LBUTTONUP, 0, MAKELPARAM(X, Y));
    }

    // The name of the control with the focus, or "(none)" when the focus is nowhere or on a window
    // that ControlOf knows no control for.
    std::string FocusName() const {
        const TControl* Focus = ControlOf(GetFocus());
        return Focus ? Focus->Name() : "(none)";
    }

    // Declared before App, which refers into it: members are initialised in the order of their
    // declaration.
    TProgram Program;
    TApplication& App = Program.Application;
};

// Left alone after its first window has been shown, the program makes the windows still to
// come, so that each shows at once when its turn comes; before that, only the first is made.
TEST(Idle, TheProgramMakesTheWindowsToComeWhileNobodyTouchesIt) {
    // Not the fixture's program, since this test has to count the windows before the first one is
    // shown.
    TProgram Program;
    const auto Made = [&Program] {
        return std::ranges::count_if(Program.Application.Forms(),
                                     [](const TForm* Form) { return Form->Native().Window; });
    };
    EXPECT_EQ(Made(), 0);
    Program.Application.ShowMainForm();
    Testing::ProcessMessages(Program.Application);
    EXPECT_EQ(Made(), 1);
    // The loop ends as soon as the last window is made; the five seconds bound the wait for a
    // program that stops making them. The steady clock is not disturbed when the system's time is
    // set.
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (Made() < std::ssize(Program.Application.Forms()) &&
           std::chrono::steady_clock::now() < Deadline) {
        // With no handles to wait for, this sleeps until a message arrives or 10 milliseconds have
        // passed, so the loop neither spins nor holds up the program's messages.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        Testing::ProcessMessages(Program.Application);
    }
    EXPECT_EQ(Made(), std::ssize(Program.Application.Forms()));
}

TEST_F(Win32, TheTaskBarListsOneWindowNamedAfterTheProgramWithItsIcon) {
    std::vector<HWND> Listed; // what the task bar shows: visible, unowned, no tool windows
    EnumWindows(
        [](HWND Window, LPARAM Into) -> BOOL {
            // EnumWindows goes through the top-level windows of the whole desktop, so those of
            // other processes have to be sorted out first.
            DWORD Process = 0;
            GetWindowThreadProcessId(Window, &Process);
            if (Process == GetCurrentProcessId() && IsWindowVisible(Window) &&
                !GetWindow(Window, GW_OWNER) &&
                !(GetWindowLongPtrW(Window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW))
                reinterpret_cast<std::vector<HWND>*>(Into)->push_back(Window);
            // TRUE goes on to the next window; FALSE would end the search at the first one and
            // hide a second entry in the task bar.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&Listed));
    ASSERT_EQ(Listed.size(), 1u);
    const HWND TaskBar = Listed.front();
    EXPECT_EQ(WindowText(TaskBar), "Смехоскоп");
    RECT Box;
    GetWindowRect(TaskBar, &Box);
    EXPECT_TRUE(IsRectEmpty(&Box)) << "it shows nothing on the screen";
    // An owned window gets no button of its own in the task bar, so the windows of the program
    // have to belong to this one, each of them.
    for (const TForm* Form : App.Forms())
        EXPECT_EQ(GetWindow(NativeWindow(*Form), GW_OWNER), TaskBar) << Form->Name();

    // The smiley: yellow in the middle of its 32-pixel image.
    const auto Icon = reinterpret_cast<HICON>(SendMessageW(TaskBar, WM_GETICON, ICON_BIG, 0));
    ASSERT_TRUE(Icon);
    HDC Memory = CreateCompatibleDC(nullptr);
    BITMAPINFO Info{};
    // The height is negative so that the rows run from top to bottom; with a positive height the
    // first row in memory would be the lowest of the image.
    Info.bmiHeader = {sizeof Info.bmiHeader, 32, -32, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* Bits = nullptr;
    HBITMAP Section = CreateDIBSection(Memory, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    SelectObject(Memory, Section);
    DrawIconEx(Memory, 0, 0, Icon, 32, 32, 0, nullptr, DI_NORMAL);
    // GDI may still hold drawing calls in a batch. They have to be carried out before the pixels
    // are read straight from memory.
    GdiFlush();
    // Row 16, column 16 of rows 32 pixels wide is index 16 * 32 + 16 = 528. The top byte is no
    // part of the colour and is masked off.
    EXPECT_EQ(static_cast<const std::uint32_t*>(Bits)[16 * 32 + 16] & 0xFFFFFF, 0xFEE255u);
    // The device context goes first: a bitmap cannot be deleted while it is selected into one. The
    // icon is not destroyed here, as WM_GETICON hands out a handle that stays the window's.
    DeleteDC(Memory);
    DeleteObject(Section);
    EXPECT_TRUE(SendMessageW(TaskBar, WM_GETICON, ICON_SMALL, 0));
}

// The resources this test shares with the program: the version record, the smiley as the only
// icon (the one the shell shows for the program), the manifest asking for the common controls
// of the current look.
TEST(Resources, DeclareTheVersionTheIconAndTheCommonControls) {
    wchar_t Path[MAX_PATH];
    GetModuleFileNameW(nullptr, Path, MAX_PATH);
    // The size is 0 when the program file has no version record, which leaves the vector empty and
    // ends the test at the next line.
    std::vector<char> Record(GetFileVersionInfoSizeW(Path, nullptr));
    ASSERT_FALSE(Record.empty());
    ASSERT_TRUE(GetFileVersionInfoW(Path, 0, DWORD(Record.size()), Record.data()));
    // Fixed will point into Record and not to a copy, so Record has to outlive it.
    VS_FIXEDFILEINFO* Fixed = nullptr;
    UINT Size = 0;
    ASSERT_TRUE(VerQueryValueW(Record.data(), L"\\", reinterpret_cast<void**>(&Fixed), &Size));
    // Each half holds two 16-bit numbers, the higher one first: 0x00010000 is 1 and 0, and the 0
    // below it is 0 and 0, so the version is 1.0.0.0.
    EXPECT_EQ(Fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(Fixed->dwFileVersionLS, 0u);

    // Gathers the name of each icon group in the running program. A resource may be known by a
    // number in place of a name, and the pointer is then no string to read, so such an icon is
    // noted as "#" and makes the comparison fail.
    std::vector<std::wstring> Icons;
    EnumResourceNamesW(
        nullptr, MAKEINTRESOURCEW(14), // RT_GROUP_ICON
        [](HMODULE, LPCWSTR, LPWSTR Name, LONG_PTR Into) -> BOOL {
            reinterpret_cast<std::vector<std::wstring>*>(Into)->push_back(
                IS_INTRESOURCE(Name) ? L"#" : Name);
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&Icons));
    EXPECT_THAT(Icons, ElementsAre(L"SMEKHOSKOP.ICO"));

    // The controls come from the side-by-side assembly of version 6, not the old library.
    wchar_t Controls[MAX_PATH];
    // Asks for the path of the library that is already loaded, which tells where the controls in
    // use come from.
    GetModuleFileNameW(GetModuleHandleW(L"comctl32.dll"), Controls, MAX_PATH);
    std::string Library = Utf8(Controls);
    // Paths on Windows may come in any mixture of cases, so both sides are compared in small
    // letters.
    std::ranges::transform(Library, Library.begin(), [](char C) { return char(std::tolower(C)); });
    EXPECT_THAT(Library,
                testing::HasSubstr("microsoft.windows.common-controls_6595b64144ccf1df_6.0."));
}

// The task bar's button activates the application window, and its menu's Close closes it.
TEST_F(Win32, TheTaskBarButtonBringsTheWindowInFrontAndItsCloseEndsTheProgram) {
    // The About window stands over the first question, so the test shows that activating the
    // application window passes on to the window in front and not simply to the main one.
    AboutBox->Show();
    Testing::ProcessMessages(App);
    SetForegroundWindow(ApplicationWindow());
    Testing::ProcessMessages(App);
    EXPECT_EQ(App.ActiveForm(), AboutBox);
    // The same command from the About window's own close box would only hide that window; sent to
    // the application window it ends the program with both windows open.
    PostMessageW(ApplicationWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
    Testing::ProcessMessages(App);
    EXPECT_TRUE(App.Terminated());
    EXPECT_TRUE(VisibleForms(App).empty());
    EXPECT_FALSE(IsWindowVisible(ApplicationWindow()));
}

TEST_F(Win32, WindowsHaveAThinCaptionWithOnlyTheCloseBoxAFixedSizeAndStandCentred) {
    AboutBox->Show();
    // The virtual screen spans all monitors, and its left and top may be negative when a monitor
    // stands left of or above the main one. The first window is centred on all of it, the About
    // window on the work area, which leaves out the task bar.
    RECT Desktop{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                 GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                 GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    RECT WorkArea;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &WorkArea, 0);
    const std::tuple<TForm*, SIZE, RECT> Windows[] = {{Form1, {636, 465}, Desktop},
                                                      {AboutBox, {307, 525}, WorkArea}};
    for (const auto& [Form, Size, Area] : Windows) {
        const HWND Window = NativeWindow(*Form);
        const LONG_PTR Style = GetWindowLongPtrW(Window, GWL_STYLE);
        EXPECT_TRUE(Style & WS_SYSMENU) << Form->Name();
        EXPECT_FALSE(Style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME)) << Form->Name();
        // The tool window style gives the thin caption. It also keeps the window off the task bar
        // by itself.
        EXPECT_TRUE(GetWindowLongPtrW(Window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) << Form->Name();
        RECT Client, Frame;
        GetClientRect(Window, &Client);
        GetWindowRect(Window, &Frame);
        EXPECT_EQ(Client.right, Size.cx) << Form->Name();
        EXPECT_EQ(Client.bottom, Size.cy) << Form->Name();
        // Left plus right is twice the centre, which spares a division. One pixel is allowed for
        // an odd remainder: a frame 637 wide on a screen 1024 wide leaves 387, stands at 193 to
        // 830, and gives 1023 against 1024.
        EXPECT_NEAR(Frame.left + Frame.right, Area.left + Area.right, 1) << Form->Name();
        EXPECT_NEAR(Frame.top + Frame.bottom, Area.top + Area.bottom, 1) << Form->Name();
    }
}

// The answers show what the program keeps chosen, in a window made before or after it was
// chosen, and cleared too.
TEST_F(Win32, AnswersShowTheChoiceTheProgramKeeps) {
    // The test is about a choice made before the window exists, so it has to stop if the window
    // has been made already.
    ASSERT_FALSE(Form3->NativeMade());
    // Two answers are chosen one after the other without a window: the second has to clear the
    // first, and the window made later has to show RadioButton4 alone.
    Form3->RadioButton2->SetChecked(true);
    Form3->RadioButton4->SetChecked(true);
    Form3->MakeNative();
    EXPECT_THAT(ShownChosen(*Form3), ElementsAre("RadioButton4"));
    // From here on the window exists, and each change has to reach its buttons at once.
    Form3->RadioButton1->SetChecked(true);
    EXPECT_THAT(ShownChosen(*Form3), ElementsAre("RadioButton1"));
    Form3->RadioButton1->SetChecked(false);
    EXPECT_THAT(ShownChosen(*Form3), ElementsAre());
}

TEST_F(Win32, MouseClicksAndBmClickChooseAnswersAndPressButtons) {
    const RECT Answer = InWindow(*Form1, "RadioButton2");
    // Anywhere in the answer's box, far right of its text too.
    Click(Form1->RadioButton2->Native().Window, Answer.right - Answer.left - 3,
          (Answer.bottom - Answer.top) / 2);
    Testing::ProcessMessages(App);
    EXPECT_TRUE(Form1->RadioButton2->Checked());
    // Sent, not posted: the click has been handled in full when SendMessageW returns, so no
    // messages need processing before the checks.
    SendMessageW(Handle(*Form1, "RadioButton1"), BM_CLICK, 0, 0);
    EXPECT_TRUE(Form1->RadioButton1->Checked());
    EXPECT_FALSE(Form1->RadioButton2->Checked());
    // Clicked again, it stays chosen; the buttons show what the program keeps.
    SendMessageW(Handle(*Form1, "RadioButton1"), BM_CLICK, 0, 0);
    EXPECT_TRUE(Form1->RadioButton1->Checked());
    EXPECT_THAT(ShownChosen(*Form1), ElementsAre("RadioButton1"));

    // BitBtn3 takes the quiz on: the next question replaces this one, and the first answer has
    // brought 3 points.
    Click(Handle(*Form1, "BitBtn3"), 5, 5);
    Testing::ProcessMessages(App);
    EXPECT_THAT(VisibleForms(App), ElementsAre(Form3));
    EXPECT_EQ(Score, 3);
    // BitBtn1 opens the About window over the question, which stays in view and is alone again
    // once OK is pressed.
    SendMessageW(Handle(*Form3, "BitBtn1"), BM_CLICK, 0, 0);
    EXPECT_THAT(VisibleForms(App), ElementsAre(AboutBox, Form3));
    Click(Handle(*AboutBox, "OKButton"), 5, 5);
    Testing::ProcessMessages(App);
    EXPECT_THAT(VisibleForms(App), ElementsAre(Form3));
}

TEST_F(Win32, AHurriedDoubleClickOnNextCountsOnce) {
    SendMessageW(Handle(*Form1, "RadioButton1"), BM_CLICK, 0, 0);
    // Neither click is handled until ProcessMessages, so the second finds its window already left
    // by the first. Counted twice, the same answer would bring 6 points in place of 3.
    Click(Handle(*Form1, "BitBtn3"), 5, 5);
    Click(Handle(*Form1, "BitBtn3"), 5, 5); // already on its way as the window goes
    Testing::ProcessMessages(App);
    EXPECT_THAT(VisibleForms(App), ElementsAre(Form3));
    EXPECT_EQ(Score, 3);
    EXPECT_FALSE(App.ActiveMessageBox());
}

TEST_F(Win32, TabAndShiftTabGoRoundEachWindowInItsTabOrder) {
    // The answers count as a single stop of the tab order: of the four, RadioButton1 alone is
    // listed, since arrow keys and not Tab lead to the others.
    const std::pair<TForm*, std::vector<std::string>> Windows[] = {
        {Form1, {"RadioButton1", "BitBtn1", "BitBtn2", "BitBtn3"}},
        {AboutBox, {"OKButton", "BitBtn1"}}};
    for (const auto& [Form, Order] : Windows) {
        Form->Show();
        Testing::ProcessMessages(App);
        // Both lists begin with the control that has the focus when the window comes up, so the
        // comparison below also checks that this is the first of the order.
        std::vector<std::string> Forward{FocusName()}, Backward{FocusName()};
        for (std::size_t Step = 0; Step < Order.size(); ++Step) {
            Type({VK_TAB});
            Forward.push_back(FocusName());
        }
        // Shift+Tab meets the controls in reverse, and each name is put in front, so the list
        // comes out in forward order. For the About window it grows from OKButton to BitBtn1,
        // OKButton and then OKButton, BitBtn1, OKButton, the same round that Tab makes.
        for (std::size_t Step = 0; Step < Order.size(); ++Step) {
            Type({VK_TAB, true});
            Backward.insert(Backward.begin(), FocusName());
        }
        std::vector<std::string> Round = Order;
        Round.push_back(Order.front());
        EXPECT_EQ(Forward, Round) << Form->Name();
        EXPECT_EQ(Backward, Round) << Form->Name();
    }
}

// A screen reader that asks what lies under the mouse learns what each picture shows.
TEST_F(Win32, PicturesAreNamedByWhatTheyShowWhereTheyAre) {
    Score = 27; // the result window's marker over the fourth face
    const std::tuple<TForm*, const char*, const char*> Pictures[] = {
        {Form1, "Image1", "Клоун с зелёным зонтиком"},
        {Form11, "Image6", "Стрелка над четвёртым, смеющимся лицом"},
        {AboutBox, "Image2", "Эмблема сайта ZELTORAN"}};
    for (const auto& [Form, Name, Description] : Pictures) {
        Form->Show();
        Testing::ProcessMessages(App);
        const TControl& Picture = *Form->FindControl(Name);
        // The box is relative to the window the picture is drawn on, while accHitTest takes points
        // of the screen. MapWindowPoints converts the rectangle as two points, hence the 2.
        RECT Box = BoxInParent(Picture);
        MapWindowPoints(ParentOf(Picture), HWND_DESKTOP, reinterpret_cast<POINT*>(&Box), 2);
        IAccessible* Parent = nullptr;
        ASSERT_HRESULT_SUCCEEDED(AccessibleObjectFromWindow(ParentOf(Picture), OBJID_CLIENT,
                                                            __uuidof(IAccessible),
                                                            reinterpret_cast<void**>(&Parent)));
        VARIANT Found;
        VariantInit(&Found);
        EXPECT_EQ(
            Parent->accHitTest((Box.left + Box.right) / 2, (Box.top + Box.bottom) / 2, &Found),
            S_OK);
        // A picture has no window and no accessible object of its own: the hit test has to answer
        // with a number, and the parent is then asked for the name and role under that number.
        ASSERT_EQ(Found.vt, VT_I4) << Name;
        BSTR Said = nullptr;
        EXPECT_EQ(Parent->get_accName(Found, &Said), S_OK) << Name;
        EXPECT_EQ(Said ? Utf8(Said) : "", Description);
        // The string belongs to the caller and has to be freed here; SysFreeString takes a null
        // pointer too.
        SysFreeString(Said);
        VARIANT Role;
        VariantInit(&Role);
        Parent->get_accRole(Found, &Role);
        EXPECT_EQ(Role.lVal, ROLE_SYSTEM_GRAPHIC) << Name;
        Parent->Release();
        // The description is for screen readers alone and must not turn up as a caption.
        EXPECT_EQ(Picture.Caption(), "");
        Form->Hide();
    }
}

// Keys typed on the first question and what they should lead to. Focus is compared only when Step
// is 0; once the quiz has moved on, the focus is in another window and Focus stays empty.
struct TKeysCase {
    std::string Case;
    std::vector<TKey> Keys; // on question 1, from its first answer
    std::string Focus;
    std::string Chosen; // empty: none
    std::size_t Step;   // of the quiz, whose window stands in front at the end
};

// Win32 is already a testing::Test, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second testing::Test.
class Keys : public Win32, public testing::WithParamInterface<TKeysCase> {};

TEST_P(Keys, MoveChooseAndPressAsOnWindows) {
    const TKeysCase& Case = GetParam();
    // Each case counts its steps from the first answer, so a different start would make its
    // expectations meaningless.
    ASSERT_EQ(FocusName(), "RadioButton1");
    for (TKey Key : Case.Keys)
        Type(Key);
    if (Case.Step == 0) {
        EXPECT_EQ(FocusName(), Case.Focus);
    }
    // Read from the program's own state and not from the native buttons, and from the first
    // question even when its window has given way to the next.
    std::vector<std::string> Chosen;
    for (const char* Name : {"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4"})
        if (dynamic_cast<TRadioButton&>(*Form1->FindControl(Name)).Checked())
            Chosen.emplace_back(Name);
    EXPECT_EQ(Chosen, Case.Chosen.empty() ? std::vector<std::string>{}
                                          : std::vector<std::string>{Case.Chosen});
    EXPECT_THAT(VisibleForms(App), ElementsAre(QuizWindows()[Case.Step]));
}

// Arrow keys move the focus alone as long as nothing is chosen; after that the choice moves with
// them. In TheChosenAnswerGoesAlong, Space chooses RadioButton1, Left goes round to RadioButton4
// and Up to RadioButton3, which ends up chosen. The last two cases choose the first answer,
// because the quiz does not go on without one, and reach BitBtn3 by Shift+Tab, since the tab order
// goes round.
INSTANTIATE_TEST_SUITE_P(
    Question1, Keys,
    testing::Values(
        TKeysCase{"DownMovesTheFocusOnly", {{VK_DOWN}, {VK_DOWN}}, "RadioButton3", "", 0},
        TKeysCase{"UpGoesRoundToTheLast", {{VK_UP}}, "RadioButton4", "", 0},
        TKeysCase{"RightIsDown", {{VK_RIGHT}}, "RadioButton2", "", 0},
        TKeysCase{"SpaceChooses", {{VK_DOWN}, {VK_SPACE}}, "RadioButton2", "RadioButton2", 0},
        TKeysCase{"TheChosenAnswerGoesAlong",
                  {{VK_SPACE}, {VK_LEFT}, {VK_UP}},
                  "RadioButton3",
                  "RadioButton3",
                  0},
        TKeysCase{"TabComesBackToTheChosenAnswer",
                  {{VK_DOWN}, {VK_SPACE}, {VK_TAB}, {VK_TAB, true}},
                  "RadioButton2",
                  "RadioButton2",
                  0},
        TKeysCase{"EnterOnAnAnswerPressesNothing",
                  {{VK_SPACE}, {VK_RETURN}, {VK_ESCAPE}},
                  "RadioButton1",
                  "RadioButton1",
                  0},
        TKeysCase{"EnterPressesTheFocusedButton",
                  {{VK_SPACE}, {VK_TAB, true}, {VK_RETURN}},
                  "",
                  "RadioButton1",
                  1},
        TKeysCase{"SpacePressesTheFocusedButton",
                  {{VK_SPACE}, {VK_TAB, true}, {VK_SPACE}},
                  "",
                  "RadioButton1",
                  1}),
    [](const auto& Info) { return Info.param.Case; });

TEST_F(Win32, TheAboutWindowTakesEnterForOkAndIgnoresEscape) {
    AboutBox->Show();
    Testing::ProcessMessages(App);
    EXPECT_EQ(FocusName(), "OKButton");
    // No button of this window answers to Escape, so it has to stay open; the Enter that follows
    // shows that keys do arrive.
    Type({VK_ESCAPE});
    EXPECT_TRUE(AboutBox->Visible());
    Type({VK_RETURN});
    EXPECT_FALSE(AboutBox->Visible());
    // With the focus on the window itself, Enter still presses OK, its default button.
    AboutBox->Show();
    Testing::ProcessMessages(App);
    SetFocus(NativeWindow(*AboutBox));
    Type({VK_RETURN});
    EXPECT_FALSE(AboutBox->Visible());
}

// The close box of the window the quiz stands at after Steps answers.
class CloseBox : public Win32, public testing::WithParamInterface<int> {};

TEST_P(CloseBox, OnAQuizWindowEndsTheProgram) {
    const std::vector<TForm1*> Windows = QuizWindows();
    // Each answer brings up the next window of QuizWindows(), so after as many answers as the
    // parameter says, the window with that index is in view.
    for (int Step = 0; Step < GetParam(); ++Step)
        Answer(*Windows[Step], 1);
    // SC_CLOSE is the command that a click on the close box gives, and it also stands behind
    // Alt+F4 and the Close entry of the window's menu.
    PostMessageW(NativeWindow(*Windows[GetParam()]), WM_SYSCOMMAND, SC_CLOSE, 0);
    Testing::ProcessMessages(App);
    EXPECT_TRUE(App.Terminated());
    EXPECT_TRUE(VisibleForms(App).empty());
}

// 0 is the first question, 1 a later one, and 9 the result window that follows the ninth answer.
INSTANTIATE_TEST_SUITE_P(QuestionsAndResult, CloseBox, testing::Values(0, 1, 9));

TEST_F(Win32, TheAboutWindowsCloseBoxOnlyHidesIt) {
    AboutBox->Show();
    PostMessageW(NativeWindow(*AboutBox), WM_SYSCOMMAND, SC_CLOSE, 0);
    Testing::ProcessMessages(App);
    EXPECT_FALSE(App.Terminated());
    EXPECT_THAT(VisibleForms(App), ElementsAre(Form1));
}

// What a timer, running inside the message box's own modal loop, saw of the box.
struct TSeenBox {
    // Kept outside the test because a timer's callback is given no pointer to the caller's data.
    // OwnerEnabled starts as true, so that a box nobody looked at cannot pass for a modal one.
    HWND Owner = nullptr;
    std::string Caption;
    std::vector<std::string> Texts;
    bool OwnerEnabled = true;
    bool Answered = false;
} Seen;

// Finds the open box, notes what it shows and presses its OK. It runs from a timer because the
// code that opened the box is blocked until the box is answered.
void CALLBACK AnswerTheBox(HWND, UINT, UINT_PTR Timer, DWORD) {
    HWND Box = FindWindowW(L"#32770", nullptr);
    // The box is not up yet: the timer is left running and tries again at its next tick.
    if (!Box)
        return;
    // Stopped before anything else, so that no later tick answers a box a second time. A timer
    // without a window is known only by the number the system gave it, which arrives here as
    // Timer.
    KillTimer(nullptr, Timer);
    // Everything is read before the click on OK, which closes the box and lets its owner be used
    // again.
    Seen.Owner = GetWindow(Box, GW_OWNER);
    Seen.Caption = WindowText(Box);
    Seen.OwnerEnabled = IsWindowEnabled(Seen.Owner);
    for (HWND Child = GetWindow(Box, GW_CHILD); Child; Child = GetWindow(Child, GW_HWNDNEXT))
        Seen.Texts.push_back(WindowText(Child));
    Seen.Answered = true;
    SendMessageW(FindWindowExW(Box, nullptr, L"Button", L"OK"), BM_CLICK, 0, 0);
}

TEST_F(Win32, NextWithNothingChosenShowsTheModalBoxOverItsWindow) {
    // Seen outlives a single test, so whatever an earlier run has left in it is cleared first.
    Seen = {};
    // Set before the click, which does not return while the box is open. The timer's messages are
    // then handed out by the box's own loop.
    SetTimer(nullptr, 0, 20, AnswerTheBox);
    SendMessageW(Handle(*Form1, "BitBtn3"), BM_CLICK, 0, 0); // returns once the box is answered
    ASSERT_TRUE(Seen.Answered);
    EXPECT_EQ(Seen.Owner, NativeWindow(*Form1));
    EXPECT_FALSE(Seen.OwnerEnabled) << "the box is modal";
    EXPECT_EQ(Seen.Caption, "Information");
    EXPECT_THAT(Seen.Texts, testing::Contains("Сделай выбор!"));
    // The box has gone, its owner takes input again, and the quiz stands where it stood, without
    // any points.
    EXPECT_FALSE(FindWindowW(L"#32770", nullptr));
    EXPECT_TRUE(IsWindowEnabled(NativeWindow(*Form1)));
    EXPECT_THAT(VisibleForms(App), ElementsAre(Form1));
    EXPECT_EQ(Score, 0);
}

// The stand-in browser (tests/win32/xdg-open, first on PATH) writes down what it is given.
TEST_F(Win32, TheLinkHandsExactlyTheAddressToTheBrowser) {
    const char* Unix = std::getenv("SMEKHOSKOP_BROWSER_LOG");
    ASSERT_TRUE(Unix) << "run by ctest, with the stand-in browser first on PATH";
    // The log's path is a Unix one; Wine shows the root of the Unix file system as drive Z:.
    const std::string Log = std::string("Z:") + Unix;
    // A log left by an earlier run would be taken for this run's answer.
    std::remove(Log.c_str());
    AboutBox->Show();
    SendMessageW(Handle(*AboutBox, "BitBtn1"), BM_CLICK, 0, 0);
    EXPECT_FALSE(AboutBox->Visible());
    std::string Opened;
    // The browser is a process of its own and writes the log in its own time, so the file is
    // looked at every tenth of a second, for 10 seconds at most.
    for (int Wait = 0; Wait < 100 && Opened.empty(); ++Wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // A new stream for each look: inserting the buffer of an empty or absent file sets the
        // stream's fail bit, and a stream kept from round to round would then take in nothing
        // more.
        std::ostringstream Text;
        Text << std::ifstream(Log).rdbuf();
        Opened = Text.str();
    }
    EXPECT_EQ(Opened, SMEKHOSKOP_WEBSITE "\n");
}

TEST_F(Win32, WindowsPaintTheirColoursTextsAndPicturesInTheirPlaces) {
    const TCapture Question = Capture(NativeWindow(*Form1));
    EXPECT_EQ(InWindow(*Form1, "Image1").left, 48);
    EXPECT_EQ(Question.At(20, 4), Rgb(clGradientActiveCaption)) << "the window";
    EXPECT_EQ(Question.At(600, 370), Rgb(clSkyBlue)) << "Panel1";
    EXPECT_EQ(Question.At(229, 437), Rgb(clActiveCaption)) << "Panel4 under the buttons";
    EXPECT_EQ(DifferingPixels(Question, InWindow(*Form1, "Image1"), "clown.jpg"), 0);
    EXPECT_GT(PixelsOf(Question, InWindow(*Form1, "BitBtn2"), clRed), 10) << "Выход";
    EXPECT_GT(PixelsOf(Question, InWindow(*Form1, "BitBtn3"), clBlue), 10) << "Дальше";
    EXPECT_GT(PixelsOf(Question, InWindow(*Form1, "RadioButton1"), clNavy), 10);
    EXPECT_GT(PixelsOf(Question, InWindow(*Form1, "Label3"), clBlue), 10) << "Смехоскоп";

    // The total is set directly, without playing the quiz, and has to be there before the result
    // window is shown, since it decides which marker comes into view.
    Score = 27;
    Form11->Show();
    Testing::ProcessMessages(App);
    const TCapture Result = Capture(NativeWindow(*Form11));
    const RECT Marker = InWindow(*Form11, "Image6");
    EXPECT_EQ(Marker.left, 248 + 272);
    EXPECT_EQ(DifferingPixels(Result, Marker, "marker.jpg"), 0);
    const RECT Scale = InWindow(*Form11, "Image2");
    EXPECT_EQ(DifferingPixels(Result, Scale, "scale.jpg"), 0);
    const RECT NoMarker = InWindow(*Form11, "Image3");
    // Image3 is not in view with this total, so a point within its box has to show the background.
    EXPECT_EQ(Result.At(NoMarker.left + 24, NoMarker.top + 24), Rgb(clSkyBlue));

    AboutBox->Show();
    Testing::ProcessMessages(App);
    const TCapture About = Capture(NativeWindow(*AboutBox));
    const RECT Banner = InWindow(*AboutBox, "Image1");
    EXPECT_EQ(DifferingPixels(About, Banner, "banner.jpg"), 0);
    const RECT Emblem = InWindow(*AboutBox, "Image2");
    // The emblem is an icon and not a JPEG, so it cannot be compared pixel by pixel as the others
    // are. It counts as drawn when fewer than 16 * 16 / 2 = 128 pixels in its box have the colour
    // of the background.
    EXPECT_LT(PixelsOf(About, Emblem, clSkyBlue), 16 * 16 / 2) << "the emblem";
}

// At 96 dpi every picture is drawn from itself: the rasters a denser screen would take, built in
// beside them, are not even decoded.
TEST_F(Win32, AtNinetySixDpiNoRasterForDenserScreensIsDecoded) {
    Score = 27;
    // The casts give the three pointers one common type, without which the list in braces could
    // not be deduced.
    for (TForm* Form :
         {static_cast<TForm*>(Form1), static_cast<TForm*>(Form11), static_cast<TForm*>(AboutBox)}) {
        Form->Show();
        // Showing a window only asks for it to be painted; its messages have to be handled before
        // the pictures it uses can be expected among the decoded ones.
        Testing::ProcessMessages(App);
    }
    std::vector<std::string> Decoded;
    for (const auto& [Name, Picture] : App.Native().Pictures)
        Decoded.push_back(Name);
    EXPECT_THAT(Decoded,
                ElementsAre("banner.jpg", "clown.jpg", "emblem.ico", "marker.jpg", "scale.jpg"));
    EXPECT_FALSE(ResourceBytes("clown@2x.jpg").empty()) << "built in all the same";
}

// Wine cannot move a window to a screen of another dpi: the message Windows sends then, sent
// here, with a place and a size it suggests.
TEST_F(Win32, AWindowMovedToAScreenOfTwiceTheDpiTakesTwiceItsSizeAndBack) {
    for (TForm* Form : {static_cast<TForm*>(Form1), static_cast<TForm*>(AboutBox)}) {
        SCOPED_TRACE(Form->Name());
        Form->Show();
        Testing::ProcessMessages(App);
        const HWND Window = NativeWindow(*Form);
        // The picture and the boxes at 96 dpi are the measure for both halves of the test: doubled
        // after the first message, unchanged after the second.
        const TCapture Before = Capture(Window);
        std::vector<TRect> Boxes;
        for (const auto& Control : Form->Controls())
            Boxes.push_back(Control->BoundsRect());
        RECT Frame;
        GetWindowRect(Window, &Frame);
        // Twice the frame's size, at a place moved by 10 and 20 pixels so that a window which
        // ignores the suggested place is noticed. A frame from 100 to 740 across is suggested to
        // run from 110 to 110 + 2 * 640 = 1390.
        const RECT Suggested{Frame.left + 10, Frame.top + 20,
                             Frame.left + 10 + 2 * (Frame.right - Frame.left),
                             Frame.top + 20 + 2 * (Frame.bottom - Frame.top)};
        // The two halves of wParam are the new dpi across and down, which are the same on Windows;
        // lParam points to the suggested frame in pixels of the screen.
        SendMessageW(Window, WM_DPICHANGED, MAKEWPARAM(192, 192),
                     reinterpret_cast<LPARAM>(&Suggested));
        Testing::ProcessMessages(App);

        RECT Moved, Client;
        GetWindowRect(Window, &Moved);
        GetClientRect(Window, &Client);
        EXPECT_EQ(Moved.left, Suggested.left);
        EXPECT_EQ(Moved.top, Suggested.top);
        // The client area has to be exactly twice as large, whatever room the caption and borders
        // take at the new dpi.
        EXPECT_EQ(Client.right, 2 * Before.Width);
        EXPECT_EQ(Client.bottom, 2 * Before.Height);
        // BoundsRect keeps to units of 96 dpi on any screen, while BoxInParent and the client area
        // are in real pixels. The checks of each control below rest on this difference.
        EXPECT_EQ(Form->BoundsRect().Width, Before.Width);
        for (std::size_t Index = 0; Index < Boxes.size(); ++Index) {
            const TControl& Control = *Form->Controls()[Index];
            SCOPED_TRACE(Control.Name());
            const RECT Box = BoxInParent(Control);
            EXPECT_EQ(Box.left, 2 * Boxes[Index].Left);
            EXPECT_EQ(Box.top, 2 * Boxes[Index].Top);
            // Texts that size themselves are measured afresh in their larger font.
            EXPECT_NEAR(Box.right - Box.left, 2 * Boxes[Index].Width, 4);
            EXPECT_NEAR(Box.bottom - Box.top, 2 * Boxes[Index].Height, 4);
            EXPECT_EQ(Control.BoundsRect().Left, Boxes[Index].Left);
            if (Control.Kind() != TControlKind::Panel) {
                // A negative lfHeight means the height of the characters without the leading above
                // them. The definition gives that height at 96 dpi as a positive number, hence the
                // sign and the 2.
                LOGFONTW Font{};
                GetObjectW(FontOf(Control), sizeof Font, &Font);
                EXPECT_EQ(Font.lfHeight, -2 * Control.Definition().Font.Height);
            }
        }
        // Its pictures twice as large: each pixel as the mean of the four it became.
        const TCapture Large = Capture(Window);
        for (const auto& Control : Form->Controls())
            if (Control->Kind() == TControlKind::Image && Control->Showing()) {
                const TRect Box = Control->BoundsRect();
                // Measured while the window is at 192 dpi, so it is halved to find the place in
                // Before and used as it is in Large. For Image1 of the first question, 48 pixels
                // from the left at 96 dpi, it gives 96: pixel X is read at 48 + X in Before and at
                // 96 + 2 * X and its neighbour in Large.
                const RECT InSmall = InWindow(*Form, Control->Name());
                long Difference = 0, Count = 0;
                for (int Y = 0; Y < Box.Height; ++Y)
                    for (int X = 0; X < Box.Width; ++X) {
                        const std::uint32_t Small =
                            Before.At(InSmall.left / 2 + X, InSmall.top / 2 + Y);
                        // The shifts pick out blue, green and red in turn. Big adds up that colour
                        // over a block of two by two pixels, with Corner % 2 as the step across
                        // and Corner / 2 as the step down.
                        for (int Shift : {0, 8, 16}) {
                            int Big = 0;
                            for (int Corner = 0; Corner < 4; ++Corner)
                                Big += int(Large.At(InSmall.left + 2 * X + Corner % 2,
                                                    InSmall.top + 2 * Y + Corner / 2) >>
                                               Shift &
                                           0xFF);
                            // Four times the small pixel stands against the sum of the four large
                            // ones, which avoids rounding: 100 against 98, 101, 103 and 100 gives
                            // |400 - 402| = 2.
                            Difference += std::abs(4 * int(Small >> Shift & 0xFF) - Big);
                        }
                        // Three colours in each of four large pixels make 12 values, so Difference
                        // / Count is the mean deviation of a single value, on a scale up to 255.
                        // The small allowance is needed because the larger picture need not be an
                        // exact doubling of the smaller.
                        Count += 12;
                    }
                EXPECT_LT(double(Difference) / Count, 10.0) << Control->Name();
            }

        // Back on a screen of 96 dpi, it is as it was, to the pixel.
        SendMessageW(Window, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&Frame));
        Testing::ProcessMessages(App);
        GetWindowRect(Window, &Moved);
        EXPECT_TRUE(EqualRect(&Moved, &Frame));
        // The logical boxes have to come back exactly; an error of rounding on the way up and down
        // would otherwise add up with each change of screen.
        for (std::size_t Index = 0; Index < Boxes.size(); ++Index)
            EXPECT_EQ(Form->Controls()[Index]->BoundsRect(), Boxes[Index])
                << Form->Controls()[Index]->Name();
        const TCapture After = Capture(Window);
        EXPECT_EQ(After.Pixels, Before.Pixels);
        Form->Hide();
    }
}

// What a screen reader learns of a window or control through the desktop's accessibility
// interface.
struct TAccessibleSeen {
    // Stays false when no accessible object or child was found, which sets that apart from an
    // object that merely has no name. Children is -1 until it has been asked for, as 0 is a real
    // answer.
    bool Found = false;
    std::string Name;
    LONG Role = 0;
    LONG State = 0;
    LONG Children = -1;
    std::string Description;
};

// Reads what Object says of Child, which is CHILDID_SELF for the object itself or the number of a
// child without an object of its own. Each question may fail by itself and then leaves its default
// in place.
TAccessibleSeen Read(IAccessible& Object, VARIANT Child) {
    TAccessibleSeen Seen;
    Seen.Found = true;
    // Compared with S_OK and not tested by SUCCEEDED, since S_FALSE, the answer for no name,
    // counts as a success too. The string is the caller's to free.
    if (BSTR Name = nullptr; Object.get_accName(Child, &Name) == S_OK && Name) {
        Seen.Name = Utf8(Name);
        SysFreeString(Name);
    }
    // A role may also be given as a string; only a number can be compared with the ROLE_SYSTEM
    // constants, so anything else leaves the 0.
    if (VARIANT Role{}; SUCCEEDED(Object.get_accRole(Child, &Role)) && Role.vt == VT_I4)
        Seen.Role = Role.lVal;
    if (VARIANT State{}; SUCCEEDED(Object.get_accState(Child, &State)) && State.vt == VT_I4)
        Seen.State = State.lVal;
    if (BSTR Description = nullptr;
        Object.get_accDescription(Child, &Description) == S_OK && Description) {
        Seen.Description = Utf8(Description);
        SysFreeString(Description);
    }
    return Seen;
}

TAccessibleSeen Accessible(HWND Window) {
    IAccessible* Object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(Window, OBJID_CLIENT, __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&Object))) ||
        !Object)
        return {};
    // CHILDID_SELF asks for the window itself and not for one of its children.
    VARIANT Self{};
    Self.vt = VT_I4;
    Self.lVal = CHILDID_SELF;
    TAccessibleSeen Seen = Read(*Object, Self);
    Object->get_accChildCount(&Seen.Children);
    Object->Release();
    return Seen;
}

// A control with a window of its own by its window; a label or picture as a child of the
// window or panel it lies in: after the controls with windows, in the window's order, and
// where its box is.
TAccessibleSeen Accessible(const TControl& Control) {
    if (const HWND Window = NativeWindow(Control))
        return Accessible(Window);
    const HWND Host = ParentOf(Control);
    IAccessible* Parent = nullptr;
    if (FAILED(AccessibleObjectFromWindow(Host, OBJID_CLIENT, __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&Parent))) ||
        !Parent)
        return {};
    // Works out the index of a control without a window among the children of Host: the child
    // windows come first, hidden ones included, then the labels and pictures in the order of
    // Controls(). With four child windows on Host and one label before this one, the index is 4 +
    // 1 = 5.
    LONG Position = 0;
    for (HWND Child = GetWindow(Host, GW_CHILD); Child; Child = GetWindow(Child, GW_HWNDNEXT))
        ++Position;
    for (const auto& Other : Control.Form().Controls()) {
        if (Other.get() == &Control)
            break;
        // Counts the others that share both conditions: no window of their own, and drawn by the
        // same Host. Those on another panel belong to that panel's children.
        Position += !NativeWindow(*Other) && ParentOf(*Other) == Host;
    }
    LONG Count = 0;
    Parent->get_accChildCount(&Count);
    std::vector<VARIANT> Children(static_cast<std::size_t>(Count));
    LONG Got = 0;
    AccessibleChildren(Parent, 0, Count, Children.data(), &Got);
    TAccessibleSeen Seen;
    // A child that is only drawn comes as a plain number, one with a window as an object. Anything
    // but a number here means that the order is not the expected one; Found then stays false and
    // the caller's check fails.
    if (Position < Got && Children[Position].vt == VT_I4) {
        RECT Box = BoxInParent(Control);
        MapWindowPoints(Host, HWND_DESKTOP, reinterpret_cast<POINT*>(&Box), 2);
        LONG Left = 0, Top = 0, Width = 0, Height = 0;
        // The position is checked before the contents are read, which makes sure that the index
        // has led to this very control and not to a neighbour with the same role. accLocation
        // answers in pixels of the screen, hence the mapped box.
        EXPECT_EQ(Parent->accLocation(&Left, &Top, &Width, &Height, Children[Position]), S_OK);
        EXPECT_EQ(std::tuple(Left, Top, Width, Height),
                  std::tuple(Box.left, Box.top, Box.right - Box.left, Box.bottom - Box.top))
            << Control.Name();
        Seen = Read(*Parent, Children[Position]);
    }
    // AccessibleChildren hands over a reference with each child that is an object; clearing the
    // variant gives it back.
    for (LONG Index = 0; Index < Got; ++Index)
        VariantClear(&Children[Index]);
    Parent->Release();
    return Seen;
}

// The windows a screen reader finds among the children of a window or panel.
std::vector<HWND> ChildWindows(HWND Window) {
    IAccessible* Object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(Window, OBJID_CLIENT, __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&Object))))
        return {};
    LONG Count = 0;
    Object->get_accChildCount(&Count);
    std::vector<VARIANT> Children(static_cast<std::size_t>(Count));
    LONG Got = 0;
    AccessibleChildren(Object, 0, Count, Children.data(), &Got);
    std::vector<HWND> Windows;
    for (LONG Index = 0; Index < Got; ++Index) {
        IAccessible* Child = nullptr;
        // Children given as plain numbers are the labels and pictures, which have no window, and
        // are passed over.
        if (Children[Index].vt == VT_DISPATCH && Children[Index].pdispVal &&
            SUCCEEDED(Children[Index].pdispVal->QueryInterface(__uuidof(IAccessible),
                                                               reinterpret_cast<void**>(&Child)))) {
            HWND Found = nullptr;
            WindowFromAccessibleObject(Child, &Found);
            Windows.push_back(Found);
            // Gives back the reference that QueryInterface added; the one held by the variant is
            // given back by VariantClear below.
            Child->Release();
        }
        VariantClear(&Children[Index]);
    }
    Object->Release();
    return Windows;
}

// Wine's accessibility library answers for a standard control as for a plain window: no
// checked state.
bool OnWine() {
    // Wine's ntdll exports this function and the one of Windows does not, so finding its address
    // is the answer.
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version");
}

// A screen reader reads each question with its window, and the verdict of a total, alone, with
// the result window.
class Described : public Win32, public testing::WithParamInterface<std::pair<int, const char*>> {};

TEST_P(Described, QuestionWindowsByTheirQuestionAndTheResultByItsVerdict) {
    const auto [Total, Verdict] = GetParam();
    // The points still to be given out. Each question takes as many as it can, 3 at most: a total
    // of 8 is answered with 3, 3, 2 and then 0 for the remaining questions.
    int Left = Total;
    for (TForm1* Question : Questions()) {
        EXPECT_EQ(Accessible(NativeWindow(*Question)).Description,
                  Question->FindControl("Label1")->Caption())
            << Question->Name();
        const int Points = std::min(Left, 3);
        Answer(*Question, Points);
        Left -= Points;
    }
    // The verdict means something only on a result window that has been reached by answering, so
    // the test stops if the quiz did not get there.
    ASSERT_TRUE(Form11->Visible());
    EXPECT_EQ(Accessible(NativeWindow(*Form11)).Description,
              Form11->FindControl(Verdict)->Caption());
    EXPECT_EQ(Accessible(NativeWindow(*AboutBox)).Description, "");
}

// One total for each of the four verdicts, from the highest possible, 27, down to 5.
INSTANTIATE_TEST_SUITE_P(EveryBand, Described,
                         testing::Values(std::pair{27, "Label5"}, std::pair{15, "Label6"},
                                         std::pair{8, "Label7"}, std::pair{5, "Label8"}));

TEST_F(Win32, ScreenReadersLearnTheNameRoleAndStateOfEveryControl) {
    Form1->RadioButton2->SetChecked(true);
    Score = 27;
    for (TForm* Form : App.Forms()) {
        Form->Show();
        Testing::ProcessMessages(App);
        const HWND Window = NativeWindow(*Form);
        const TAccessibleSeen Seen = Accessible(Window);
        ASSERT_TRUE(Seen.Found) << Form->Name();
        EXPECT_EQ(Seen.Name, AccessibleName(Form->Caption()));
        // The controls with windows of their own, then the labels and pictures drawn on it.
        LONG Children = 0;
        // GetWindow also steps through child windows that are hidden, so the count does not depend
        // on what is in view.
        for (HWND Child = GetWindow(Window, GW_CHILD); Child; Child = GetWindow(Child, GW_HWNDNEXT))
            ++Children;
        for (const auto& Control : Form->Controls())
            Children += !NativeWindow(*Control) && ParentOf(*Control) == Window;
        EXPECT_EQ(Seen.Children, Children) << Form->Name();

        const std::vector<TForm1*> Asking = Questions();
        const bool Asks = std::find(Asking.begin(), Asking.end(), Form) != Asking.end();
        for (const auto& Control : Form->Controls()) {
            const std::string Name = Form->Name() + "." + Control->Name();
            const TAccessibleSeen Item = Accessible(*Control);
            ASSERT_TRUE(Item.Found) << Name;
            // A control out of view still has to be found, but marked as invisible, so that a
            // reader can pass over it. With a total of 27 the result window has some of each kind.
            EXPECT_EQ(bool(Item.State & STATE_SYSTEM_INVISIBLE), !Control->Showing()) << Name;
            const TResolvedControl& Definition = Control->Definition();
            switch (Control->Kind()) {
            case TControlKind::Image:
                EXPECT_EQ(Item.Name, Definition.Description) << Name;
                EXPECT_EQ(Item.Role, ROLE_SYSTEM_GRAPHIC) << Name;
                break;
            case TControlKind::Panel:
                // The answers' panel of a question window is a group named by the question,
                // which holds the answers; any other panel is a plain area without a name.
                if (Asks && Control->Name() == "Panel1") {
                    EXPECT_EQ(Item.Role, ROLE_SYSTEM_GROUPING) << Name;
                    EXPECT_EQ(Item.Name, Form->FindControl("Label1")->Caption()) << Name;
                    // Compared in any order: what matters is that the group holds the four answers
                    // and nothing else with a window.
                    EXPECT_THAT(ChildWindows(NativeWindow(*Control)),
                                testing::UnorderedElementsAre(
                                    NativeWindow(*Form->FindControl("RadioButton1")),
                                    NativeWindow(*Form->FindControl("RadioButton2")),
                                    NativeWindow(*Form->FindControl("RadioButton3")),
                                    NativeWindow(*Form->FindControl("RadioButton4"))))
                        << Name;
                } else {
                    EXPECT_EQ(Item.Role, ROLE_SYSTEM_CLIENT) << Name;
                    EXPECT_EQ(Item.Name, "") << Name;
                }
                break;
            case TControlKind::BitBtn:
                // The name is left to the end of the test, because the captions of these buttons
                // have spaces around them that the name must not have.
                EXPECT_EQ(Item.Role, ROLE_SYSTEM_PUSHBUTTON) << Name;
                EXPECT_TRUE(Item.State & STATE_SYSTEM_FOCUSABLE) << Name;
                break;
            case TControlKind::RadioButton:
                EXPECT_EQ(Item.Name, Control->Caption()) << Name;
                EXPECT_EQ(Item.Role, ROLE_SYSTEM_RADIOBUTTON) << Name;
                EXPECT_TRUE(Item.State & STATE_SYSTEM_FOCUSABLE) << Name;
                if (!OnWine()) {
                    EXPECT_EQ(bool(Item.State & STATE_SYSTEM_CHECKED),
                              static_cast<TRadioButton&>(*Control).Checked())
                        << Name;
                }
                break;
            case TControlKind::Button:
                EXPECT_EQ(Item.Name, Control->Caption()) << Name;
                EXPECT_EQ(Item.Role, ROLE_SYSTEM_PUSHBUTTON) << Name;
                EXPECT_TRUE(Item.State & STATE_SYSTEM_FOCUSABLE) << Name;
                break;
            case TControlKind::Label:
                // A label's name is its caption as AccessibleName makes it, while a static text
                // below is read with its caption unchanged.
                EXPECT_EQ(Item.Name, AccessibleName(Control->Caption())) << Name;
                EXPECT_EQ(Item.Role, ROLE_SYSTEM_STATICTEXT) << Name;
                break;
            case TControlKind::StaticText:
                EXPECT_EQ(Item.Name, Control->Caption()) << Name;
                EXPECT_EQ(Item.Role, ROLE_SYSTEM_STATICTEXT) << Name;
                break;
            }
        }
        Form->Hide();
    }
    // The buttons we draw are named by their captions without the spaces around them.
    const std::pair<TControl*, const char*> Buttons[] = {
        {Form1->FindControl("BitBtn1"), "О программе"},
        {Form1->FindControl("BitBtn3"), "Дальше"},
        {AboutBox->FindControl("BitBtn1"), "Перейти на сайт ZELTORAN"}};
    for (const auto& [Button, Name] : Buttons)
        EXPECT_EQ(Accessible(*Button).Name, Name);
}

// Run on a Wine set to report an older Windows (SMEKHOSKOP_WINDOWS_VERSION=6.1, Windows 7), the
// program sees that version.
TEST(OlderWindows, TheProgramSeesTheVersionItRunsOn) {
    const char* Expected = std::getenv("SMEKHOSKOP_WINDOWS_VERSION");
    if (!Expected)
        GTEST_SKIP() << "for the run on an older Windows";
    using TRtlGetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
    // Looked up while running, as ntdll's function reports the version of the system itself,
    // whereas GetVersionEx depends on what the program's manifest declares. The cast goes through
    // void (*)(), the type that stands for any function in such conversions.
    const auto RtlGetVersion = reinterpret_cast<TRtlGetVersion>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
    ASSERT_TRUE(RtlGetVersion);
    OSVERSIONINFOW Version{};
    // The function goes by this size to know which structure it was given, so it has to be set
    // before the call.
    Version.dwOSVersionInfoSize = sizeof Version;
    RtlGetVersion(&Version);
    EXPECT_EQ(std::to_string(Version.dwMajorVersion) + "." + std::to_string(Version.dwMinorVersion),
              Expected);
}

TEST_F(Win32, EveryTextFitsItsBox) {
    ExpectEveryTextFitsItsBox(App, 96);
}

} // namespace
