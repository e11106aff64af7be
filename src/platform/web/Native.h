#pragma once

// The page's side of the platform layer: every window and control an element of the page,
// made with Emscripten's embind. Texts go to the page as std::string, which embind takes for
// UTF-8.

#include "../Backend.h"
#include "../Column.h"
#include "../Layout.h"

#include <emscripten/val.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

using emscripten::val;

// A source of a picture sharper than its file that the page carries: its name among the page's
// files, its scale (see SourceScale) and its data: URL.
struct TPageSource {
    std::string Name;
    double Scale;
    val Address;
};

// A picture built into the program, as the page shows it.
struct TPagePicture {
    val Address = val::undefined(); // a data: URL
    int Width = 0;
    int Height = 0;
    std::vector<TPageSource> Sharper; // sharpest first
};

struct TControlNative {
    val Element = val::undefined(); // placed in its parent's element at its box
    val Input = val::undefined();   // what takes the focus and clicks: the radio button, the button
    TRect Box{};                    // in its parent, in CSS pixels as the definitions give boxes
    bool HasPicture = false;
    TRect PictureAt{}; // where its picture is drawn in its box, as its definition places it
    std::optional<bool> AnswerGroup; // a panel: whether the page has it for a group of answers
};

struct TFormNative {
    // The window: its caption bar and its client area; made with its controls' elements when
    // first needed (see NativeFrame).
    val Frame = val::undefined();
    val Client = val::undefined(); // the client area, the definition's size and colour
    TRect Client96{};              // the client area's size
    TColor Color{};                // the client area's
    int Index = 0;                 // among the application's windows
    int Layer = 0;                 // its place in the stacking order as last given to the page
    bool Moved = false;            // dragged by its caption, and no longer kept centred
    std::string Placement;         // the style that places it, as last given to the page
    TSize FrameSize{};             // the frame's, caption bar and border in, as last placed
    TColumnWindow Column;          // what its column is made of
    std::vector<std::size_t> ColumnOrder; // its controls in the order of its elements
    // Laid out in a column: for which width and which controls shown, and how high.
    bool InColumn = false;
    std::string ColumnFor;
    int ColumnHeight = 0;
    TSize ColumnClient{}; // the client area's size in the column, as last given to the page
    ~TFormNative();
};

struct TApplicationNative {
    val Root = val::undefined(); // holds every window of the program
    val MessageBox = val::undefined();
    val Ended = val::undefined(); // what the page says once the program has ended
    // Beside the windows, what screen readers are told as a window appears (see Announce), and
    // what it holds.
    val Announcer = val::undefined();
    std::string Announced;
    std::deque<std::function<void()>> Queued;
    std::map<std::string, TPagePicture, std::less<>> Pictures; // by name
    TRect Viewport{};  // where the windows are centred, from the page's last resize
    int ScrollBar = 0; // the width a scrolling client area's scroll bar takes, likewise
    std::string Icon;  // the program's icon, given to the page once it is idle
    ~TApplicationNative();
};

// Elements of the page as the program gives them, to be made at once, each with its attributes
// in their order, its texts, set as text, and the elements in it: an element opened takes what
// is given until it is closed.
class TPageElements {
public:
    TPageElements& Open(const char* Tag);
    TPageElements& Set(const char* Attribute, std::string_view Value = {});
    TPageElements& Text(std::string_view Text);
    TPageElements& Close();
    // The first element opened, with everything in it, made in one call into the page.
    val Make() const;

private:
    void Word(std::string_view Word);
    std::string Words;      // each ended by a NUL
    std::vector<int> Steps; // each what it does, then where its words begin in Words
};

val Document();
// An element of the given tag, with a class for the page's style sheet.
val NewElement(const char* Tag, const char* Class, val Parent);
void SetStyle(val& Element, const char* Property, const std::string& Value);
std::string Pixels(int Value);
std::string ColourOf(TColor Color);
// The declarations of a style that place an element at Box.
std::string PlacedAt(const TRect& Box);

// A picture built into the program as the page shows it: its address and its own size; no
// address, after one warning, when it cannot be shown.
const TPagePicture& PagePicture(std::string_view Name);

// A control's text at a character height, its definition's where none is given, wrapped within
// Width, or on one line where Width is negative.
struct TTextToMeasure {
    const TResolvedControl* Definition;
    std::optional<int> CharacterHeight;
    int Width;
};
// The size of each text as the page lays it out, all measured in one layout.
std::vector<TSize> MeasureTexts(const std::vector<TTextToMeasure>& Texts);

// Sizes the labels of a window that size themselves to their texts, before its elements are
// made.
void FitTexts(const TForm& Form);
// A control's element in the window WindowId, opened in Page and left open for the controls in
// it; Index is the control's among its window's.
void OpenControlElement(const TControl& Control, const std::string& WindowId, std::size_t Index,
                        TPageElements& Page);
// The control's element, once made, becomes its native side.
void AdoptElement(const TControl& Control, val Element);
// The page lays every element out, shown or not, and most windows wait hidden: a window's
// elements are made with its controls' when it is first shown or something first needs them,
// through these.
val& NativeFrame(const TForm& Form);
val& NativeElement(const TControl& Control);

// Where a window stands and how: as its definition draws it, or in a column where the viewport
// is too small for that; centred in the viewport until it is dragged away.
void PlaceWindow(const TForm& Form);
// The reminder drawn as large as the window it stands over.
void SizeMessageBox(const TForm& Owner);

// What the page tells the program: a click, a key, the close box, a window pressed, dragged
// or the viewport resized, the reminder answered, and its own turns come.
enum class TPageEvent { Click, CloseBox, Key, Press, Moved, Answered, Resize, Queued, Prepare };
// An event of the page in the window Form (-1: none), on its control Control (-1: none); a key
// (a TKey, -1: none) with Shift or not. True when the program took the event, which the page
// then drops.
bool PageEvent(TPageEvent Type, int Form, int Control, int Key, bool Shift);
// The program hears the page's events from now on.
void ListenToPage();
// The viewport's size, and the room a client area's scroll bar takes in it.
void MeasureViewport(TApplication::TNative& Native);
// Screen readers read a dialog's name as the focus enters it, not its description: what the
// window is to be told by (Announcement) goes to a polite live region beside the windows, which
// a screen reader reads once, after what the focus brings, as it is filled. Nothing is said where
// the text is empty or the region holds it already.
void Announce(const std::string& Text);
// The program's own icon, once the page is idle, in place of the page's.
void ShowIcon(TApplication::TNative& Native);

// A window's caption bar, as high as a tool window's of the desktop, and the border round its
// frame.
inline constexpr int CaptionHeight = 20;
inline constexpr int Border = 1;

// The look of the windows that their definitions do not give, in the page's style sheet of
// this id: a page that carries it already is not given another.
std::string PageStyleSheet();
extern const char* const PageStyleSheetId;

// The program's first window as a page can carry it drawn, to show before its program runs;
// null until that window is shown (see DrawnInAdvance.cpp).
val DrawnInAdvance();

} // namespace Platform
