#pragma once

// A window laid out in one column, for a screen too small to show it as its definition draws
// it: its parts one under another, the full width of the column, in the order its definition
// gives; every text at a size that reads on a phone, and every answer and button a finger's
// width. Each toolkit measures and draws; this decides.

#include "Layout.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace Platform {

// A screen narrower than this is a phone's held upright; a column is never wider.
inline constexpr int UprightWidth = 600;
// The least character height of a text, and the least height of what takes a tap, in the
// column's pixels.
inline constexpr int ColumnTextHeight = 16;
// A button's caption is large text: a coloured caption on a grey face reads from that size on.
inline constexpr int ColumnButtonTextHeight = 19;
inline constexpr int ColumnTapHeight = 44;
// The room an answer's round button takes before its text.
inline constexpr int ColumnAnswerMark = 28;

// Whether a window whose frame has the size Frame stands in one column on a screen, or a
// page, of the size Screen: where it would not fit, and on a screen held upright, narrower
// than a window of the desktop.
bool NeedsColumn(TSize Frame, TSize Screen);

// The width of a window's frame in a column on a screen of the size Screen: the screen's, up
// to that of a phone held upright.
int ColumnWidth(TSize Screen);

// A window as its column reads it: its controls, resolved, in the window's order, and the parts
// its column names.
struct TColumnWindow {
    std::vector<const TResolvedControl*> Controls;
    std::vector<TColumnPartDef> Parts;
};
TColumnWindow ColumnWindow(const TResolvedForm& Resolved);

// The controls of a window, as indices into its controls, in the order the column
// shows them and a screen reader reads them: part by part, each panel followed by the
// controls in it and then the controls of the window that stand on it, each in reading order.
std::vector<std::size_t> ColumnOrder(const TColumnWindow& Window);

// How large a control's text comes out at a character height: wrapped within Width, or on
// one line when Width is negative.
using TColumnMeasure =
    std::function<TSize(const TResolvedControl& Control, int CharacterHeight, int Width)>;

struct TColumnControl {
    TRect Box;           // in its parent's pixels, as the definition's boxes are
    int CharacterHeight; // of its text
};

struct TColumn {
    int Height{};                         // of the client area
    std::vector<TColumnControl> Controls; // in the order of the definition's
};

// The window laid out in a column Width pixels wide. Boxes gives each control's box as the
// window stands when it is not in a column (a picture's fitted to its picture), Visible whether
// it is shown; what is hidden takes no room but for the pictures of a figure, which keep their
// places against each other whether shown or not.
TColumn LayOutInColumn(const TColumnWindow& Window, const std::vector<TRect>& Boxes,
                       const std::vector<bool>& Visible, int Width, const TColumnMeasure& Measure);

} // namespace Platform
