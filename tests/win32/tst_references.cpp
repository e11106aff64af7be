// Every window as the program draws it, pixel for pixel against its reference picture: the
// client area of each window of the program's, and the contents of the reminder's message
// box. What Wine draws of frames and captions is left out: a real Windows draws them
// otherwise. The references for the screen's dpi are PNG files in SMEKHOSKOP_REFERENCES; a
// window that looks different leaves its rendering and a picture of the difference in
// SMEKHOSKOP_DIFFERENCES and says where it differs.
//
// SMEKHOSKOP_RENEW_REFERENCES=1 writes the renderings as the new references instead:
// cmake --build build-windows --target references

#include "../Views.h"
#include "Boxes.h"
#include "Capture.h"
#include "Pictures.h"
#include "platform/win32/Native.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace Platform;

namespace {

std::string Setting(const char* Name) {
    const char* Value = std::getenv(Name);
    return Value ? Value : "";
}

const bool Renewing = !Setting("SMEKHOSKOP_RENEW_REFERENCES").empty();

// A part of what is compared, by name, and where it lies in the client area.
struct TPart {
    std::string Name;
    RECT Box;
    HWND Window = nullptr; // its own; none for a label or picture
    HWND Parent = nullptr; // the window that draws a label or picture
    bool Leaf = true;      // no other part lies in it
};

// A window's controls in view, named with the panels they stand on: "Panel1.RadioButton2".
std::vector<TPart> PartsOf(const TForm& Form) {
    std::vector<TPart> Parts;
    for (const auto& Control : Form.Controls()) {
        if (!Control->Showing())
            continue;
        TPart Part{Control->Name(), BoxInWindow(Form, *Control), NativeWindow(*Control),
                   ParentOf(*Control)};
        for (const TControl* Parent = ControlOf(ParentOf(*Control)); Parent;
             Parent = ControlOf(ParentOf(*Parent)))
            Part.Name = Parent->Name() + "." + Part.Name;
        Parts.push_back(Part);
    }
    for (TPart& Part : Parts)
        Part.Leaf = std::ranges::none_of(
            Parts, [&](const TPart& Other) { return Other.Name.starts_with(Part.Name + "."); });
    return Parts;
}

// The controls of a message box: its text, its icon and its button.
std::vector<TPart> PartsOf(HWND Box) {
    std::vector<TPart> Parts;
    for (HWND Child = GetWindow(Box, GW_CHILD); Child; Child = GetWindow(Child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(Child))
            continue;
        wchar_t Class[64] = {};
        GetClassNameW(Child, Class, 64);
        const std::string Text = WindowText(Child);
        TPart Part{Utf8(Class) + (Text.empty() ? "" : " \"" + Text + "\""), {}, Child, Box};
        GetWindowRect(Child, &Part.Box);
        MapWindowPoints(HWND_DESKTOP, Box, reinterpret_cast<POINT*>(&Part.Box), 2);
        Parts.push_back(Part);
    }
    return Parts;
}

bool Inside(const RECT& Box, POINT Point) {
    return Point.x >= Box.left && Point.x < Box.right && Point.y >= Box.top && Point.y < Box.bottom;
}

// The part in front at Point of the client area of Top: the window there, as the window system
// finds it, or a label or picture that window draws there (the later over the earlier).
std::string PartAt(const std::vector<TPart>& Parts, HWND Top, POINT Point) {
    HWND Window = Top;
    POINT InWindow = Point;
    for (HWND Child;
         (Child = ChildWindowFromPointEx(Window, InWindow, CWP_SKIPINVISIBLE)) && Child != Window;
         Window = Child)
        MapWindowPoints(Window, Child, &InWindow, 1);
    std::string Front = Window == Top ? "the window itself" : "";
    for (const TPart& Part : Parts)
        if (Part.Window == Window)
            Front = Part.Name;
    for (const TPart& Part : Parts)
        if (!Part.Window && Part.Parent == Window && Inside(Part.Box, Point))
            Front = Part.Name;
    return Front;
}

// The parts with no others on them that reach into Box.
std::string PartsIn(const std::vector<TPart>& Parts, const RECT& Box) {
    std::string Names;
    RECT Common;
    for (const TPart& Part : Parts)
        if (Part.Leaf && IntersectRect(&Common, &Part.Box, &Box))
            Names += (Names.empty() ? "" : ", ") + Part.Name;
    return Names.empty() ? "no control" : Names;
}

// The reference faded, with every pixel the rendering has different in red; Box grows over
// the differing pixels and First is the first of them.
TCapture Difference(const TCapture& Shot, const TCapture& Reference, RECT& Box, POINT& First) {
    TCapture Picture{Reference.Width, Reference.Height, Reference.Pixels};
    Box = {};
    for (int Y = 0; Y < Reference.Height; ++Y)
        for (int X = 0; X < Reference.Width; ++X) {
            const std::uint32_t Meant = Reference.At(X, Y);
            std::uint32_t& Out = Picture.Pixels[std::size_t(Y) * Reference.Width + X];
            if (Shot.At(X, Y) == Meant) {
                const std::uint32_t Grey = 192 + ((Meant >> 16 & 0xFF) * 11 +
                                                  (Meant >> 8 & 0xFF) * 16 + (Meant & 0xFF) * 5) /
                                                     32 / 4;
                Out = Grey << 16 | Grey << 8 | Grey;
                continue;
            }
            Out = 0xFF0000;
            if (IsRectEmpty(&Box)) {
                First = {X, Y};
                Box = {X, Y, X + 1, Y + 1};
            }
            Box = {std::min<LONG>(Box.left, X), Box.top, std::max<LONG>(Box.right, X + 1), Y + 1};
        }
    return Picture;
}

std::wstring WindowsPath(const std::string& Folder, const std::string& Name) {
    return Wide("Z:" + Folder + "/" + Name + ".png");
}

// Empty when the rendering of Window matches its reference; else what differs, after leaving
// the rendering and the difference where the differences go, in place of an earlier run's.
// Parts say what lies where in the rendering; Dpi is the screen's.
std::string Compare(HWND Window, const std::vector<TPart>& Parts, int Dpi,
                    const std::string& Name) {
    const TCapture Shot = Capture(Window);
    const std::string References = Setting("SMEKHOSKOP_REFERENCES");
    const std::string Differences = Setting("SMEKHOSKOP_DIFFERENCES");
    if (References.empty() || (!Renewing && Differences.empty()))
        return "run by ctest, which says where the references and the differences are";
    const std::wstring Reference = WindowsPath(References, Name);
    if (Renewing)
        return WritePng(Shot, Reference) ? "" : "cannot write " + Utf8(Reference);
    const std::wstring Rendering = WindowsPath(Differences, Name);
    const std::wstring DifferencePicture = WindowsPath(Differences, Name + "-difference");
    DeleteFileW(Rendering.c_str());
    DeleteFileW(DifferencePicture.c_str());

    std::ostringstream Fault;
    std::optional<TCapture> Picture;
    const std::optional<TCapture> Meant = ReadPng(Reference);
    if (!Meant) {
        Fault << "there is no reference " << Utf8(Reference);
    } else if (Meant->Width != Shot.Width || Meant->Height != Shot.Height) {
        Fault << "it is " << Shot.Width << "x" << Shot.Height << " pixels, its reference "
              << Meant->Width << "x" << Meant->Height;
    } else {
        RECT Box;
        POINT First;
        Picture = Difference(Shot, *Meant, Box, First);
        if (IsRectEmpty(&Box))
            return "";
        // Told at 96 dpi, as the definitions give their boxes.
        const RECT Logical{Unscaled(Box.left, Dpi), Unscaled(Box.top, Dpi),
                           Unscaled(Box.right - 1, Dpi) + 1, Unscaled(Box.bottom - 1, Dpi) + 1};
        Fault << "it differs from its reference within " << Logical.right - Logical.left << "x"
              << Logical.bottom - Logical.top << " at " << Logical.left << "," << Logical.top
              << " (in window pixels at 96 dpi), first in " << PartAt(Parts, Window, First)
              << "; the box meets " << PartsIn(Parts, Box);
    }
    WritePng(Shot, Rendering);
    Fault << "\n   rendering: " << Utf8(Rendering);
    if (Picture) {
        WritePng(*Picture, DifferencePicture);
        Fault << "\n   difference: " << Utf8(DifferencePicture);
    }
    Fault << "\n   if the change is meant: cmake --build build-windows --target references, "
             "and look at the new pictures before committing them";
    return Fault.str();
}

class References : public testing::TestWithParam<std::size_t> {};

TEST_P(References, EveryWindowLooksAsItsReference) {
    const TView View = Views()[GetParam()];
    // The pointer away from every window: a control under it would show its hot state in one
    // run and not in another, as the pointer's moves reach it in time or not.
    SetCursorPos(0, 0);
    TProgram Program;
    std::optional<std::string> Fault;
    View.Show([&](const TForm* Form) {
        if (Form) {
            const HWND Window = NativeWindow(*Form);
            Fault = Compare(Window, PartsOf(*Form), DpiOf(Window), View.Name);
        } else {
            const HWND Box = FindWindowW(L"#32770", L"Information");
            Fault = Box ? Compare(Box, PartsOf(Box), DpiOf(Box), View.Name)
                        : "the message box is not there";
        }
    });
    ASSERT_TRUE(Fault) << "the window never came into view";
    EXPECT_TRUE(Fault->empty()) << *Fault;
}

INSTANTIATE_TEST_SUITE_P(Views, References, testing::Range(std::size_t(0), Views().size()),
                         [](const testing::TestParamInfo<std::size_t>& Info) {
                             std::string Name = Views()[Info.param].Name;
                             std::ranges::replace(Name, '-', '_');
                             return Name;
                         });

} // namespace
