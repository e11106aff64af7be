#include "Native.h"

#include <string>

#include <emscripten.h>

// The first window as a page carries it drawn, to show before its program runs: the build
// (cmake/make-page.py) opens the page in headless Chromium at each size it carries the window
// for, and asks the program there for the window it has shown.

namespace Platform {
namespace {

// The window Frame as a page carries it drawn, and what the page needs to show it where the
// program would: the markup of a copy of its element, inert, without its place and without the
// names that only the program's own window answers to; the size of its frame and the height of
// its client area; whether it stands in a column, and the width below which windows do; and
// the page's style sheet of the windows, the element StyleSheet. Those names are its elements'
// ids, the references to them that name and describe the window and its groups of answers, and
// every data attribute, which the
// page's events and the program find its elements by: a copy that kept them would be taken for
// the window. Each picture of the copy and each of its sharper sources is named by its file
// (Files gives each control's, a line each: the picture's file, then its sources', apart) where
// the window has its data: URL, and shows nothing until the page gives it that file: the page
// carries each file once.
// clang-format off
EM_JS(emscripten::EM_VAL, DrawnWindow, (emscripten::EM_VAL Frame, const char* Files, int Width,
                                        int Height, int ClientHeight, bool Column,
                                        int UprightWidth, const char* StyleSheet), {
    const drawn = Emval.toValue(Frame).cloneNode(true);
    const files = UTF8ToString(Files).split("\n");
    const pictures = [...drawn.querySelectorAll("[data-control] img")];
    const named = pictures.map((picture) =>
                                   files[picture.closest("[data-control]").dataset.control].split(" "));
    const programs = (name) => ["id", "for", "name", "aria-labelledby", "aria-describedby"]
                                   .includes(name) ||
                               name.startsWith("data-");
    for (const element of [drawn, ...drawn.querySelectorAll("*")])
        for (const name of element.getAttributeNames().filter(programs))
            element.removeAttribute(name);
    // A transparent GIF of one pixel.
    const empty = "data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7";
    pictures.forEach((picture, at) => {
        const [file, ...sources] = named[at];
        picture.src = empty;
        picture.dataset.file = file;
        picture.parentElement.querySelectorAll("source").forEach((source, index) => {
            source.srcset = "";
            source.dataset.file = sources[index];
        });
    });
    drawn.inert = true;
    // The page centres it as the program would.
    drawn.style.removeProperty("left");
    drawn.style.removeProperty("top");
    return Emval.toHandle({
        markup: drawn.outerHTML, frame: {width: Width, height: Height}, clientHeight: ClientHeight,
        column: !!Column, uprightWidth: UprightWidth,
        style: document.getElementById(UTF8ToString(StyleSheet)).outerHTML,
    });
});
// clang-format on

} // namespace

val DrawnInAdvance() {
    const TForm* First = Application ? Application->MainForm() : nullptr;
    if (!First || !First->Visible())
        return val::null();
    const TForm::TNative& Native = First->Native();
    std::string Files;
    for (const auto& Control : First->Controls()) {
        if (Control->Kind() == TControlKind::Image && Control->Native().HasPicture) {
            Files += Control->Definition().Picture;
            for (const TPageSource& Source : PagePicture(Control->Definition().Picture).Sharper)
                Files += ' ' + Source.Name;
        }
        Files += '\n';
    }
    const int ClientHeight = Native.InColumn ? Native.ColumnClient.Height : Native.Client96.Height;
    return val::take_ownership(DrawnWindow(
        Native.Frame.as_handle(), Files.c_str(), Native.FrameSize.Width, Native.FrameSize.Height,
        ClientHeight, Native.InColumn, UprightWidth, PageStyleSheetId));
}

} // namespace Platform
