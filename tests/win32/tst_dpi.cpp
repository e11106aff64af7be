// The windows on a screen of more than the 96 dpi the definitions are made for (SMEKHOSKOP_DPI:
// 144 or 192): every box, font and picture as much larger, every text inside its box, each
// window as its 96-dpi reference picture (in SMEKHOSKOP_REFERENCES) at that size, and every
// picture as sharp as its drawing at that size.

#include "../Views.h"
#include "Boxes.h"
#include "Capture.h"
#include "Pictures.h"
#include "Texts.h"
#include "platform/Layout.h"
#include "platform/Pictures.h"
#include "platform/win32/Native.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <tuple>

using namespace Platform;

namespace {

const int Dpi = [] {
    const char* Value = std::getenv("SMEKHOSKOP_DPI");
    return Value ? std::atoi(Value) : 0;
}();

// Where a pixel at 96 dpi begins at the screen's dpi.
int At(int Value) {
    return Scaled(Value, Dpi);
}

// A window's reference picture at 96 dpi.
TCapture Reference(const std::string& Name, int Width, int Height) {
    const char* Folder = std::getenv("SMEKHOSKOP_REFERENCES");
    EXPECT_TRUE(Folder) << "run by ctest, which says where the references are";
    std::optional<TCapture> Picture =
        ReadPng(Wide(std::string("Z:") + (Folder ? Folder : "") + "/" + Name + ".png"));
    EXPECT_TRUE(Picture && Picture->Width == Width && Picture->Height == Height) << Name;
    return Picture && Picture->Width == Width && Picture->Height == Height ? *Picture : TCapture{};
}

int Channel(std::uint32_t Pixel, int Shift) {
    return int(Pixel >> Shift & 0xFF);
}

// Where a control lies in its window's client area, at 96 dpi.
RECT InWindow(const TForm& Form, const TControl& Control) {
    const RECT Box = BoxInWindow(Form, Control);
    return {Unscaled(Box.left, Dpi), Unscaled(Box.top, Dpi), Unscaled(Box.right, Dpi),
            Unscaled(Box.bottom, Dpi)};
}

bool Inside(const RECT& Box, int X, int Y) {
    return X >= Box.left && X < Box.right && Y >= Box.top && Y < Box.bottom;
}

// Compares a shown window with its reference picture at 96 dpi.
void ExpectTheReferenceScaled(const TForm& Form, const std::string& Name) {
    SCOPED_TRACE(Name);
    const TCapture Shot = Capture(NativeWindow(Form));
    const TRect Client = Form.BoundsRect();
    ASSERT_EQ(Shot.Width, At(Client.Width));
    ASSERT_EQ(Shot.Height, At(Client.Height));
    const TCapture Small = Reference(Name, Client.Width, Client.Height);
    ASSERT_GT(Small.Width, 0);

    std::vector<RECT> Texts, Pictures;
    for (const auto& Control : Form.Controls()) {
        if (!Control->Showing())
            continue;
        if (Control->Kind() == TControlKind::Image)
            Pictures.push_back(InWindow(Form, *Control));
        else if (Control->Kind() != TControlKind::Panel)
            Texts.push_back(InWindow(Form, *Control));
    }
    // The window's and the panels' colours: every point of the reference inside an area
    // of one colour, outside the texts and pictures, is that colour where it is scaled to.
    int Compared = 0, Differing = 0;
    for (int Y = 1; Y + 1 < Small.Height; Y += 2)
        for (int X = 1; X + 1 < Small.Width; X += 2) {
            const auto Near = [&](const RECT& Box) {
                return Inside(RECT{Box.left - 2, Box.top - 2, Box.right + 2, Box.bottom + 2}, X, Y);
            };
            if (std::ranges::any_of(Texts, Near) || std::ranges::any_of(Pictures, Near))
                continue;
            bool Flat = true;
            for (int DY = -1; DY <= 1; ++DY)
                for (int DX = -1; DX <= 1; ++DX)
                    Flat = Flat && Small.At(X + DX, Y + DY) == Small.At(X, Y);
            if (!Flat)
                continue;
            ++Compared;
            bool Same = true;
            for (int LargeY = At(Y); LargeY < At(Y + 1); ++LargeY)
                for (int LargeX = At(X); LargeX < At(X + 1); ++LargeX)
                    Same = Same && Shot.At(LargeX, LargeY) == Small.At(X, Y);
            Differing += !Same;
        }
    EXPECT_GT(Compared, Small.Width * Small.Height / 40) << "too few points to compare";
    EXPECT_EQ(Differing, 0) << "of " << Compared << " points";

    // The pictures: each pixel of the reference as the mean of the pixels it is scaled to,
    // within what the finer detail of a denser source and smoothing change at their edges (the
    // emblem, drawn again for twice its size, changes most: 10.1 at 144 dpi).
    for (const RECT& Box : Pictures) {
        double Difference = 0;
        long Count = 0;
        for (int Y = Box.top; Y < Box.bottom; ++Y)
            for (int X = Box.left; X < Box.right; ++X)
                for (int Shift : {0, 8, 16}) {
                    // Each pixel it covers by how much of it it covers.
                    const double Scale = Dpi / 96.0;
                    const auto Covered = [&](int Large, int Small) {
                        return std::max(0.0, std::min(Large + 1.0, (Small + 1) * Scale) -
                                                 std::max(double(Large), Small * Scale));
                    };
                    double Sum = 0;
                    for (int LargeY = int(Y * Scale); LargeY < (Y + 1) * Scale; ++LargeY)
                        for (int LargeX = int(X * Scale); LargeX < (X + 1) * Scale; ++LargeX)
                            Sum += Covered(LargeX, X) * Covered(LargeY, Y) *
                                   Channel(Shot.At(LargeX, LargeY), Shift);
                    Difference += std::abs(Sum / (Scale * Scale) - Channel(Small.At(X, Y), Shift));
                    ++Count;
                }
        ASSERT_GT(Count, 0);
        EXPECT_LT(Difference / Count, 12.0) << "the picture at " << Box.left << "," << Box.top;
    }
}

class HighDpi : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(DpiOf(NativeWindow(*Form1)), Dpi) << "the prefix's screen is not at that dpi";
    }

    TProgram Program;
    TApplication& App = Program.Application;
};

// The definitions' boxes and character heights, scaled; BoundsRect still tells them at 96 dpi.
TEST_F(HighDpi, BoxesAndFontsAreTheirDefinitionsScaled) {
    for (const auto& [Form, Definition] : Definitions()) {
        const TResolvedForm Resolved = Resolve(*Definition);
        Form->Show();
        Testing::ProcessMessages(App);
        RECT Client;
        GetClientRect(NativeWindow(*Form), &Client);
        EXPECT_EQ(Client.right, At(Resolved.ClientWidth)) << Form->Name();
        EXPECT_EQ(Client.bottom, At(Resolved.ClientHeight)) << Form->Name();
        EXPECT_EQ(Form->BoundsRect().Width, Resolved.ClientWidth) << Form->Name();
        EXPECT_EQ(Form->BoundsRect().Height, Resolved.ClientHeight) << Form->Name();
        for (const TResolvedControl& Control : Resolved.Controls) {
            const TControl& Made = *Form->FindControl(Control.Name);
            const std::string Name = Form->Name() + "." + Control.Name;
            const RECT Box = BoxInParent(Made);
            EXPECT_EQ(Box.left, At(Control.Left)) << Name;
            EXPECT_EQ(Box.top, At(Control.Top)) << Name;
            EXPECT_EQ(Made.BoundsRect().Left, Control.Left) << Name;
            EXPECT_EQ(Made.BoundsRect().Top, Control.Top) << Name;
            if (!Control.AutoSize) {
                EXPECT_EQ(Box.right - Box.left, At(Control.Width)) << Name;
                EXPECT_EQ(Box.bottom - Box.top, At(Control.Height)) << Name;
                EXPECT_EQ(Made.BoundsRect().Width, Control.Width) << Name;
                EXPECT_EQ(Made.BoundsRect().Height, Control.Height) << Name;
            }
            if (Made.Kind() == TControlKind::Panel)
                continue;
            LOGFONTW Font{};
            GetObjectW(FontOf(Made), sizeof Font, &Font);
            EXPECT_EQ(Font.lfHeight, -At(Control.Font.Height)) << Name;
        }
        Form->Hide();
    }
}

TEST_F(HighDpi, EveryTextFitsItsBox) {
    ExpectEveryTextFitsItsBox(App, Dpi);
}

// Each window as a freshly started program shows it, as its reference was taken; the reminder
// is the desktop's own.
TEST(References, EveryWindowIsItsNinetySixDpiReferenceScaled) {
    for (const TView& View : Views()) {
        auto Program = std::make_unique<TProgram>();
        ASSERT_EQ(DpiOf(NativeWindow(*Form1)), Dpi) << "the prefix's screen is not at that dpi";
        View.Show([&](const TForm* Form) {
            if (Form)
                ExpectTheReferenceScaled(*Form, View.Name);
        });
    }
}

// How far apart two pictures are, on average over every pixel and colour of the part of Size
// at From in Drawn and at 0, 0 in Meant: 0 for the same, 1 for white against black.
double MeanDifference(const TCapture& Drawn, POINT From, const TCapture& Meant, SIZE Size) {
    double Difference = 0;
    for (int Y = 0; Y < Size.cy; ++Y)
        for (int X = 0; X < Size.cx; ++X)
            for (int Shift : {0, 8, 16})
                Difference += std::abs(Channel(Drawn.At(From.x + X, From.y + Y), Shift) -
                                       Channel(Meant.At(X, Y), Shift));
    return Difference / (3.0 * 255 * Size.cx * Size.cy);
}

// Each picture drawn as sharp as its drawing allows: against the drawing it was made from,
// rendered at the size the picture is drawn at (SMEKHOSKOP_DRAWINGS has one for this dpi), the
// picture drawn differs at most half as much as the picture at 96 dpi scaled up smoothly.
TEST(Sharpness, EveryPictureIsAtLeastTwiceAsNearItsDrawingAsThePictureAt96DpiScaledUp) {
    const char* Drawings = std::getenv("SMEKHOSKOP_DRAWINGS");
    ASSERT_TRUE(Drawings) << "run by ctest, which says where the drawings are";
    std::set<std::string> Measured;
    for (const TView& View : Views()) {
        if (View.Name != "question-1" && View.Name != "result-27" && View.Name != "about")
            continue;
        auto Program = std::make_unique<TProgram>();
        View.Show([&](const TForm* Form) {
            ASSERT_TRUE(Form);
            const TCapture Shot = Capture(NativeWindow(*Form));
            for (const auto& Control : Form->Controls()) {
                if (Control->Kind() != TControlKind::Image || !Control->Showing() ||
                    !Measured.insert(Control->Definition().Picture).second)
                    continue;
                const std::string Picture = Control->Definition().Picture;
                SCOPED_TRACE(View.Name + ": " + Form->Name() + "." + Control->Name() + ", " +
                             Picture);
                // Where the program draws it, and the part of it its box shows.
                const TBitmap Small = ReadPicture(Picture);
                const RECT Box = BoxInWindow(*Form, *Control);
                const SIZE Size{At(Small.Width), At(Small.Height)};
                const TRect Place =
                    PictureRect(Control->Definition().PictureLayout,
                                {Box.right - Box.left, Box.bottom - Box.top}, {Size.cx, Size.cy});
                ASSERT_EQ(Place.Width, Size.cx) << "drawn at its size at this dpi";
                const POINT From{Box.left + Place.Left, Box.top + Place.Top};
                const SIZE Shown{std::min(Size.cx, Box.right - From.x),
                                 std::min(Size.cy, Box.bottom - From.y)};
                // What lies under it where it is clear.
                LOGBRUSH Brush{};
                GetObjectW(BackgroundOf(ParentOf(*Control)), sizeof Brush, &Brush);
                const std::uint32_t Under = GetRValue(Brush.lbColor) << 16 |
                                            GetGValue(Brush.lbColor) << 8 |
                                            GetBValue(Brush.lbColor);
                const std::string Stem = Picture.substr(0, Picture.rfind('.'));
                const std::optional<TCapture> Drawing =
                    ReadPng(Wide(std::string("Z:") + Drawings + "/" + Stem + ".png"), Under);
                ASSERT_TRUE(Drawing) << "no drawing of " << Stem << " in " << Drawings;
                ASSERT_EQ(Drawing->Width, Size.cx);
                ASSERT_EQ(Drawing->Height, Size.cy);
                // The picture at 96 dpi as the program scales a picture.
                const TBitmap Large = Resampled(Small, Size.cx, Size.cy);
                TCapture ScaledUp{Size.cx, Size.cy, {}};
                for (const std::uint32_t Pixel : Large.Pixels)
                    ScaledUp.Pixels.push_back(LaidOn(Pixel, Under));
                const double Sharp = MeanDifference(Shot, From, *Drawing, Shown);
                const double Soft = MeanDifference(ScaledUp, {0, 0}, *Drawing, Shown);
                std::printf("%s at %d dpi: %.4f from its drawing, %.4f scaled up from 96 dpi\n",
                            Stem.c_str(), Dpi, Sharp, Soft);
                EXPECT_LE(Sharp, Soft / 2);
            }
        });
    }
    EXPECT_EQ(Measured.size(), 5u) << "the clown, the scale, the marker, the banner, the emblem";
}

// An icon drawn at Size x Size on white.
std::vector<std::uint32_t> Drawn(HICON Icon, int Size) {
    BITMAPINFO Info{};
    Info.bmiHeader = {sizeof Info.bmiHeader, Size, -Size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* Bits = nullptr;
    HDC Memory = CreateCompatibleDC(nullptr);
    HBITMAP Section = CreateDIBSection(Memory, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    const HGDIOBJ Previous = SelectObject(Memory, Section);
    const RECT Box{0, 0, Size, Size};
    FillRect(Memory, &Box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawIconEx(Memory, 0, 0, Icon, Size, Size, 0, nullptr, DI_NORMAL);
    GdiFlush();
    const auto* First = static_cast<const std::uint32_t*>(Bits);
    std::vector<std::uint32_t> Pixels(First, First + std::size_t(Size) * Size);
    SelectObject(Memory, Previous);
    DeleteObject(Section);
    DeleteDC(Memory);
    return Pixels;
}

// The program's icons in the task bar and the window's corner at the sizes the desktop asks for
// at this dpi, each the icon file's own image of that size rather than another scaled.
TEST(Icons, TheProgramsIconsAreTheIconFilesImagesOfTheSizesAskedFor) {
    TProgram Program;
    const HMODULE Module = GetModuleHandleW(nullptr);
    const auto Bytes = [&](const wchar_t* Name, const wchar_t* Type) {
        const HRSRC Found = FindResourceW(Module, Name, Type);
        return std::span(
            static_cast<const std::uint8_t*>(LockResource(LoadResource(Module, Found))),
            SizeofResource(Module, Found));
    };
    // The icon's directory: 6 bytes, then 14 an image, its width first and its number at 12.
    const std::span<const std::uint8_t> Group = Bytes(L"SMEKHOSKOP.ICO", RT_GROUP_ICON);
    ASSERT_GE(Group.size(), 6u);
    for (const auto& [Which, Metric, Size] :
         {std::tuple{ICON_BIG, SM_CXICON, 32}, std::tuple{ICON_SMALL, SM_CXSMICON, 16}}) {
        SCOPED_TRACE(At(Size));
        EXPECT_EQ(GetSystemMetrics(Metric), At(Size));
        const auto Shown =
            reinterpret_cast<HICON>(SendMessageW(ApplicationWindow(), WM_GETICON, Which, 0));
        ASSERT_TRUE(Shown);
        std::size_t Entry = 6;
        while (Entry + 14 <= Group.size() && Group[Entry] != At(Size))
            Entry += 14;
        ASSERT_LE(Entry + 14, Group.size()) << "the icon has no image of that size";
        const std::span<const std::uint8_t> Image =
            Bytes(MAKEINTRESOURCEW(Group[Entry + 12] | Group[Entry + 13] << 8), RT_ICON);
        const HICON Own =
            CreateIconFromResourceEx(const_cast<BYTE*>(Image.data()), DWORD(Image.size()), TRUE,
                                     0x00030000, At(Size), At(Size), LR_DEFAULTCOLOR);
        ASSERT_TRUE(Own);
        EXPECT_EQ(Drawn(Shown, At(Size)), Drawn(Own, At(Size)));
        DestroyIcon(Own);
    }
}

// Windows 7 has none of the per-monitor functions: the windows then take the one dpi of the
// whole desktop, and their frames come from the older function.
TEST(Windows7, WithoutTheNewerFunctionsTheWindowsTakeTheDesktopsDpi) {
    const TNewerWindows Found = NewerWindows();
    ASSERT_TRUE(Found.GetDpiForWindow && Found.AdjustWindowRectExForDpi)
        << "looked up where they exist";
    NewerWindows() = {};
    {
        TProgram Program;
        Form1->Show();
        Testing::ProcessMessages(Program.Application);
        const HWND Window = NativeWindow(*Form1);
        EXPECT_EQ(DpiOf(Window), Dpi);
        RECT Client, Frame{0, 0, At(636), At(465)};
        GetClientRect(Window, &Client);
        EXPECT_EQ(Client.right, Frame.right);
        EXPECT_EQ(Client.bottom, Frame.bottom);
        EXPECT_EQ(Form1->BoundsRect().Width, 636);
        AdjustWindowRectEx(&Frame, DWORD(GetWindowLongPtrW(Window, GWL_STYLE)), FALSE,
                           DWORD(GetWindowLongPtrW(Window, GWL_EXSTYLE)));
        RECT Outer;
        GetWindowRect(Window, &Outer);
        EXPECT_EQ(Outer.right - Outer.left, Frame.right - Frame.left);
        EXPECT_EQ(Form1->FindControl("Image1")->BoundsRect(), (TRect{48, 8, 137, 217}));
    }
    NewerWindows() = Found;
}

} // namespace
