#pragma once

// How texts, pictures and windows are placed, the same on every toolkit: each toolkit measures
// and draws, these decide.

#include "Definition.h"

#include <functional>
#include <span>
#include <string_view>

namespace Platform {

struct TSize {
    int Width{};
    int Height{};
    friend bool operator==(TSize, TSize) = default;
};

// How large a text comes out in its font: wrapped within Width, or on one line when Width is
// negative.
using TMeasure = std::function<TSize(int Width)>;

// The size of a label or static text, in the units Measure and Box are in: its box's where it
// does not size itself; where it does, its box's width and its text's height if it wraps,
// else its text's size on one line, from its top-left corner.
TSize FitLabel(const TResolvedControl& Definition, TSize Box, const TMeasure& Measure);

// The size of a picture's box: its picture's where it sizes itself and has one, else the box
// its definition gives.
TSize FitPicture(const TResolvedControl& Definition, TSize Box, TSize Picture);

// Where a picture of the size Picture is drawn in Box (whose corner is 0, 0), in its box's
// units; what falls outside the box is cut off. Top-left: at its own size from the corner;
// centred: at its own size in the middle; proportional: from the corner, scaled down with its
// proportions kept where it is larger than the box.
TRect PictureRect(TPictureLayout Layout, TSize Box, TSize Picture);

// Where a window of the size Frame stands centred on Area: the desktop's whole area for
// DesktopCenter, every screen together, or the main screen's for ScreenCenter, each without
// the task bars and panels of the desktop. The toolkit centres the frame where it knows it,
// else the client area.
TRect Centred(TSize Frame, TRect Area);

// A font the windows were laid out for, the installed family that stands in for it with the
// same metrics, so that every text keeps the width its box was made for, and the weights the
// windows draw it in, each a word.
struct TStandInFont {
    std::string_view Font;
    std::string_view StandIn;
    std::string_view Weights;
};
std::span<const TStandInFont> StandInFonts();
// The stand-in for the font Name; empty for a font of no window.
std::string_view StandInFont(std::string_view Name);

} // namespace Platform
