#include "Native.h"

#include "../Layout.h"
#include "../Pictures.h"

#include <cstdio>
#include <utility>

#include <emscripten.h>

namespace Platform {

namespace {

// What an element given to the page is made of, step by step.
enum TPageStep { Opened, Attribute, Text, Closed };

// clang-format off
// A data: URL of the file Name, the Size bytes at Bytes, of the given kind: the page shows it
// without asking the browser to store anything. A page that carries the file has its URL.
EM_JS(emscripten::EM_VAL, DataAddress,
      (const char* Name, const char* Kind, const std::uint8_t* Bytes, std::size_t Size), {
    const carried = (Module["files"] || {})[UTF8ToString(Name)];
    if (typeof carried === "string")
        return Emval.toHandle(carried);
    const bytes = HEAPU8.subarray(Bytes, Bytes + Size);
    return Emval.toHandle("data:" + UTF8ToString(Kind) + ";base64," + smekhoskopToBase64(bytes));
});
// The page's file Name as it carries it, a data: URL; undefined when it carries none.
EM_JS(emscripten::EM_VAL, CarriedFile, (const char* Name), {
    return Emval.toHandle((Module["files"] || {})[UTF8ToString(Name)]);
});
// The elements that Steps make, Count of them, as TPageElements gives them: each step a
// TPageStep, then where its words begin after Words. An element's empty text is no text.
EM_JS(emscripten::EM_VAL, MakeElements, (const char* Words, const int* Steps, int Count), {
    const open = [];
    let made = null;
    let step = Steps >> 2;
    const word = () => UTF8ToString(Words + HEAP32[step++]);
    for (const end = step + Count; step < end;)
        switch (HEAP32[step++]) {
        case 0: { // Opened
            const element = document.createElement(word());
            if (open.length)
                open[open.length - 1].append(element);
            else
                made = element;
            open.push(element);
            break;
        }
        case 1: // Attribute
            open[open.length - 1].setAttribute(word(), word());
            break;
        case 2: { // Text
            const text = word();
            if (text)
                open[open.length - 1].append(text);
            break;
        }
        default: // Closed
            open.pop();
        }
    return Emval.toHandle(made);
});
// The button starts the page afresh when pressed.
EM_JS(void, ReloadOnClick, (emscripten::EM_VAL Button), {
    Emval.toValue(Button).addEventListener("click", () => location.reload());
});
// clang-format on

} // namespace

void TPageElements::Word(std::string_view Word) {
    Steps.push_back(int(Words.size()));
    Words.append(Word);
    Words.push_back('\0');
}

TPageElements& TPageElements::Open(const char* Tag) {
    Steps.push_back(Opened);
    Word(Tag);
    return *this;
}

TPageElements& TPageElements::Set(const char* Attribute, std::string_view Value) {
    Steps.push_back(TPageStep::Attribute);
    Word(Attribute);
    Word(Value);
    return *this;
}

TPageElements& TPageElements::Text(std::string_view Text) {
    Steps.push_back(TPageStep::Text);
    Word(Text);
    return *this;
}

TPageElements& TPageElements::Close() {
    Steps.push_back(Closed);
    return *this;
}

val TPageElements::Make() const {
    return val::take_ownership(MakeElements(Words.c_str(), Steps.data(), int(Steps.size())));
}

void ShowIcon(TApplication::TNative& Native) {
    if (Native.Icon.empty())
        return;
    const val& Address = PagePicture(std::exchange(Native.Icon, {})).Address;
    if (Address.isUndefined())
        return;
    val Page = Document();
    val Icon = Page.call<val>("querySelector", std::string("link[rel='icon']"));
    if (Icon.isNull()) {
        Icon = NewElement("link", "", Page["head"]);
        Icon.set("rel", std::string("icon"));
    }
    Icon.set("type", std::string("image/x-icon"));
    Icon.set("href", Address);
}

namespace {

// The first window, drawn by the page before the program ran, gives way to the program's, or
// to the page's word that the program has ended.
void RemoveDrawnWindows() {
    val Drawn = Document().call<val>("querySelectorAll", std::string(".smekhoskop-drawn"));
    for (int At = Drawn["length"].as<int>() - 1; At >= 0; --At)
        Drawn[At].call<void>("remove");
}

} // namespace

val Document() {
    return val::global("document");
}

val NewElement(const char* Tag, const char* Class, val Parent) {
    val Element = Document().call<val>("createElement", std::string(Tag));
    if (Class && *Class)
        Element.set("className", std::string(Class));
    if (!Parent.isUndefined())
        Parent.call<void>("appendChild", Element);
    return Element;
}

void SetStyle(val& Element, const char* Property, const std::string& Value) {
    Element["style"].call<void>("setProperty", std::string(Property), Value);
}

std::string Pixels(int Value) {
    return std::to_string(Value) + "px";
}

std::string ColourOf(TColor Color) {
    return "rgb(" + std::to_string(Color.Red) + " " + std::to_string(Color.Green) + " " +
           std::to_string(Color.Blue) + ")";
}

std::string PlacedAt(const TRect& Box) {
    return "left:" + Pixels(Box.Left) + ";top:" + Pixels(Box.Top) + ";width:" + Pixels(Box.Width) +
           ";height:" + Pixels(Box.Height) + ";";
}

TApplicationNative::~TApplicationNative() {
    for (val* Element : {&Root, &Announcer})
        if (!Element->isUndefined())
            Element->call<void>("remove");
}

void Backend::Initialize(TApplication& Application) {
    TApplicationNative& Native = Application.Native();
    val Page = Document();
    if (Page.isUndefined() || Page["body"].isNull())
        throw EPlatformError("needs a page to show its windows in");
    if (val Loading = Page.call<val>("getElementById", std::string("loading")); !Loading.isNull())
        Loading.call<void>("remove");
    if (Page.call<val>("getElementById", std::string(PageStyleSheetId)).isNull()) {
        val Style = NewElement("style", "", Page["head"]);
        Style.set("id", std::string(PageStyleSheetId));
        Style.set("textContent", PageStyleSheet());
    }
    Native.Root = NewElement("div", "smekhoskop", Page["body"]);
    Native.Root.set("id", std::string("smekhoskop"));
    // After the windows: where the focused control goes with its window, a screen reader starts
    // again from the first thing of the page, which must then be the window that comes.
    Native.Announcer = NewElement("div", "smekhoskop-announcer", Page["body"]);
    Native.Announcer.call<void>("setAttribute", std::string("role"), std::string("status"));
    MeasureViewport(Native);
    ListenToPage();
}

void Backend::ShowTitle(TApplication& Application) {
    Document().set("title", Application.Title());
}

// The page's own icon stands until the page is first idle: the program's is read then, not
// while its first window is being made.
void Backend::ShowIcon(TApplication& Application, std::string_view Picture) {
    Application.Native().Icon = Picture;
}

TForm* Backend::ActiveForm(const TApplication& Application) {
    return Application.FrontForm();
}

// The page's loop is the browser's: the program goes on with its events, its own window in
// place of the one drawn in advance.
void Backend::Run(TApplication&) {
    RemoveDrawnWindows();
}

void Announce(const std::string& Text) {
    TApplication::TNative& Native = Application->Native();
    if (Native.Announcer.isUndefined() || Text == Native.Announced)
        return;
    Native.Announced = Text;
    Native.Announcer.set("textContent", Text);
}

void Backend::ReportError(const std::string& Line) {
    std::fprintf(stderr, "%s\n", Line.c_str());
}

// A page cannot close its own tab: it says that the program has ended, and offers to start
// afresh.
void Backend::End(TApplication& Application) {
    RemoveDrawnWindows();
    // The windows are gone, and with them what was said of them.
    Announce({});
    TApplicationNative& Native = Application.Native();
    // Without the page's root the program never got to show anything.
    if (!Native.Ended.isUndefined() || Native.Root.isUndefined())
        return;
    Native.Ended = NewElement("div", "smekhoskop-ended", Native.Root);
    val Line = NewElement("p", "", Native.Ended);
    Line.set("textContent", Application.Texts().Ended);
    Line.call<void>("setAttribute", std::string("role"), std::string("status"));
    val Again = NewElement("button", "", Native.Ended);
    Again.set("textContent", Application.Texts().StartAgain);
    ReloadOnClick(Again.as_handle());
    Again.call<void>("focus");
}

bool Backend::OpenDocument(std::string_view Address) {
    val::global("window").call<val>("open", std::string(Address), std::string("_blank"),
                                    std::string("noopener"));
    return true;
}

const TPagePicture& PagePicture(std::string_view Name) {
    auto& Pictures = Application->Native().Pictures;
    if (auto Found = Pictures.find(Name); Found != Pictures.end())
        return Found->second;
    TPagePicture Picture;
    // Read through by our decoder, which warns of a damaged picture as on the desktops; shown
    // by the browser from the same bytes.
    if (const TBitmap Bitmap = MeasurePicture(Name); Bitmap.Width > 0) {
        const std::span<const std::uint8_t> Bytes = ResourceBytes(Name);
        const std::string File(Name);
        Picture = {val::take_ownership(DataAddress(
                       File.c_str(), Name.ends_with(".jpg") ? "image/jpeg" : "image/x-icon",
                       Bytes.data(), Bytes.size())),
                   Bitmap.Width,
                   Bitmap.Height,
                   {}};
        // The browser draws the picture's vector drawing sharp at every scale.
        const std::string Vector = SourceName(Name, VectorScale);
        if (val Address = val::take_ownership(CarriedFile(Vector.c_str())); Address.isString())
            Picture.Sharper.push_back({Vector, VectorScale, Address});
    }
    return Pictures.emplace(std::string(Name), Picture).first->second;
}

} // namespace Platform
