/*
 * Builds, as one string, the style sheet of the page that stands in for the desktop's windows.
 * PageStyleSheet turns the program's own sizes and colours into custom properties on the root
 * element, closes that block and appends the fixed text of Rules, which reads them back through
 * var(). A size or colour thus has one source, the C++ constant, and the rules follow it when it
 * changes. Nothing is kept between calls: the string is built anew each time.
 */
#include "Native.h"

#include <utility>

namespace Platform {

// A const pointer at namespace scope is private to its file unless an earlier declaration makes it
// extern, so other files can link to this one only while a header included above declares it so.
// No rule below selects by this id.
const char* const PageStyleSheetId = "smekhoskop-style";

namespace {

// The look of the windows that their definitions do not give: the caption bar, the close box
// and the message box, drawn as a tool window of the desktop draws them. The sizes and colours
// that the program lays the windows out by, or that the desktops draw them in, are the page's
// custom properties (see PageStyleSheet).
constexpr const char* Rules = R"(
.smekhoskop { position: fixed; inset: 0; overflow: hidden; }
.smekhoskop [hidden] { display: none !important; }
.smekhoskop-window { position: absolute; margin: 0; padding: 0;
  border: var(--smekhoskop-border) solid #6b88a8; box-shadow: 0 2px 10px rgb(0 0 0 / 30%);
  background: var(--smekhoskop-caption-colour); }
/* A window waiting hidden keeps its layout: it shows at once when its turn comes. */
.smekhoskop .smekhoskop-window[hidden] { display: block !important; visibility: hidden; }
.smekhoskop-caption { height: var(--smekhoskop-caption-height); display: flex; align-items: center; user-select: none;
  cursor: default; touch-action: none;
  background: linear-gradient(to right, var(--smekhoskop-caption-colour),
    var(--smekhoskop-caption-gradient)); }
.smekhoskop-title { flex: 1; margin: 0; padding: 0 4px; font: bold 11px "MS Sans Serif";
  white-space: pre; overflow: hidden; color: #000; }
.smekhoskop-close { width: 18px; height: 16px; margin-right: 2px; padding: 0; border: 1px solid #6b88a8;
  background: #e8eef6; font: bold 12px/12px "MS Sans Serif"; color: #000; }
.smekhoskop-client { position: relative; overflow: hidden; }
.smekhoskop-control { position: absolute; box-sizing: border-box; margin: 0; }
.smekhoskop-text { overflow: hidden; line-height: normal; }
.smekhoskop-answer { display: flex; align-items: center; }
.smekhoskop-answer input { flex: none; margin: 0 4px 0 1px; }
.smekhoskop-answer label { flex: 1; }
.smekhoskop-picture { overflow: hidden; }
.smekhoskop-picture img { position: absolute; }
.smekhoskop :focus { outline: none; }
.smekhoskop :focus-visible { outline: 1px dotted #000; outline-offset: 1px; }
.smekhoskop-box { padding: 0; border: var(--smekhoskop-border) solid #6b88a8; min-width: 200px;
  box-shadow: 0 2px 10px rgb(0 0 0 / 30%); background: #f0f0f0; }
.smekhoskop-box::backdrop { background: transparent; }
.smekhoskop-box .smekhoskop-message { display: flex; align-items: center; gap: 12px;
  padding: 16px 20px 8px; font: 13px "MS Sans Serif"; }
.smekhoskop-box form { display: flex; justify-content: center; padding: 8px 16px 12px; }
.smekhoskop-box button { min-width: 75px; height: 25px; }
/* A window in a column, on a phone: its caption and close box, and its answers, take a tap. */
.smekhoskop-column .smekhoskop-caption { height: var(--smekhoskop-tap); }
.smekhoskop-column .smekhoskop-title { font-size: var(--smekhoskop-column-text); }
.smekhoskop-column .smekhoskop-close { width: var(--smekhoskop-tap); height: var(--smekhoskop-tap);
  margin: 0; border-width: 0 0 0 1px;
  font-size: 24px; line-height: 24px; }
.smekhoskop-column .smekhoskop-client { overflow-x: hidden; overflow-y: auto;
  scrollbar-gutter: stable; }
/* The row itself takes no tap, its label and circle do: the label covers the whole row, its
   corners and the margins round the circle too, and the circle stands over it. */
.smekhoskop-column .smekhoskop-answer input { position: relative; z-index: 1; width: 20px;
  height: 20px; margin: 0 4px; }
.smekhoskop-column .smekhoskop-answer label { position: absolute; inset: 0;
  padding-left: var(--smekhoskop-answer-mark);
  display: flex; align-items: center; }
.smekhoskop-box-large .smekhoskop-caption { height: var(--smekhoskop-tap); }
.smekhoskop-box-large .smekhoskop-title { font-size: var(--smekhoskop-column-text); }
.smekhoskop-box-large .smekhoskop-message { font-size: var(--smekhoskop-column-text); }
.smekhoskop-box-large button { min-width: 88px; height: var(--smekhoskop-tap);
  font-size: var(--smekhoskop-column-text); }
/* Read by screen readers, and seen by no one. */
.smekhoskop-announcer { position: absolute; width: 1px; height: 1px; overflow: hidden;
  clip-path: inset(50%); white-space: nowrap; }
.smekhoskop-ended { position: absolute; inset: 0; display: flex; flex-direction: column;
  align-items: center; justify-content: center; gap: 12px; font: 16px "Arial"; }
/* High contrast: the system's colours stand for the windows' own, and the shades are gone. The
   focus is drawn plainly in the colour of a selection; in a column, the close box, which its
   caption bar's shade set off from the client area, is edged below too. */
@media (forced-colors: active) {
  .smekhoskop :focus-visible { outline: 2px solid Highlight; }
  .smekhoskop-column .smekhoskop-close { border-bottom-width: 1px; }
}
)";

} // namespace

// The rules, after the sizes and colours they are given by name. The braces are characters: the
// page's faces carry every character of the program's string literals, and no window shows one.
std::string PageStyleSheet() {
    // Each name, with the prefix the loop adds, must match a var() in Rules: "tap" is read there
    // as var(--smekhoskop-tap). The compiler can't check this; a misspelt name leaves the property
    // that uses it without its value in the browser. Only lengths belong here, since the loop
    // passes every entry through Pixels.
    const std::pair<const char*, int> Sizes[] = {
        {"border", Border},
        {"caption-height", CaptionHeight},
        {"tap", ColumnTapHeight},
        {"column-text", ColumnTextHeight},
        {"answer-mark", ColumnAnswerMark},
    };
    // Kept apart from the sizes because a TColor needs ColourOf to become CSS text. The caption
    // bar runs from the first colour at the left to the second at the right, and the first also
    // fills the window behind it.
    const std::pair<const char*, TColor> Colours[] = {
        {"caption-colour", clActiveCaption},
        {"caption-gradient", clGradientActiveCaption},
    };
    // On the root element the properties are inherited by the whole page, so a message box finds
    // them even if it stands outside the .smekhoskop element.
    std::string Sheet = ":root ";
    Sheet += '{';
    // Every declaration ends with its own semicolon, the last one too, so the colours can follow
    // directly.
    for (const auto& [Name, Size] : Sizes)
        Sheet.append(" --smekhoskop-").append(Name).append(": ").append(Pixels(Size)).append(";");
    for (const auto& [Name, Colour] : Colours)
        Sheet.append(" --smekhoskop-")
            .append(Name)
            .append(": ")
            .append(ColourOf(Colour))
            .append(";");
    Sheet += ' ';
    // Without this brace the browser would read the rules that follow as part of the :root block.
    Sheet += '}';
    // Order matters inside Rules: :focus-visible and the forced-colors block override earlier
    // selectors of equal weight only by coming later. The hidden window's rule wins by weight
    // instead, three classes or attributes against two.
    return Sheet + Rules;
}

} // namespace Platform
