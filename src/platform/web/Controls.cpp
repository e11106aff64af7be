#include "Native.h"

#include "../Layout.h"
#include "../Names.h"
#include "../Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace Platform {
namespace {

// The declarations of a text's font, at the character height its definition gives or another.
std::string FontStyle(const TResolvedFont& Font, std::optional<int> CharacterHeight) {
    // The page carries its own faces under the names the windows give.
    return "font-family:\"" + Font.Name +
           "\",sans-serif;font-size:" + Pixels(CharacterHeight.value_or(Font.Height)) +
           ";font-weight:" + (Font.Bold ? "bold" : "normal") +
           ";text-decoration:" + (Font.Underline ? "underline" : "none") +
           ";color:" + ColourOf(Font.Color) + ";";
}

// A text as the definition lays it out: wrapped or on one line, spaces kept, left or centred.
std::string TextLayout(const TResolvedControl& Definition) {
    return std::string("white-space:") + (Definition.WordWrap ? "pre-wrap" : "pre") +
           ";text-align:" + (Definition.Alignment == TAlignment::Center ? "center" : "left") + ";";
}

// The sources of a picture sharper than its file, each for the screens that SourceScale gives
// it for: denser than the densest a less sharp source serves. The browser takes the first
// whose media holds, sharpest first, or else the picture's file, at 96 dpi and less, where no
// other source is even decoded.
void AddSources(const TPagePicture& Picture, TPageElements& Page) {
    std::vector<double> Scales{1};
    for (const TPageSource& Source : Picture.Sharper)
        Scales.push_back(Source.Scale);
    for (const TPageSource& Source : Picture.Sharper) {
        double Below = 1;
        for (const double Scale : Scales)
            if (SourceScale(Scale, Scales) < Source.Scale)
                Below = std::max(Below, Scale);
        char Density[32];
        std::snprintf(Density, sizeof Density, "%gdppx", Below);
        Page.Open("source")
            .Set("media", std::string("not all and (max-resolution: ") + Density + ")")
            .Set("srcset", Source.Address.as<std::string>())
            .Close();
    }
}

// The picture fitted to the control's box, where the control sizes itself, and placed in it as
// its definition places it.
void PlacePicture(const TControl& Control) {
    TControl::TNative& Native = Control.Native();
    const TResolvedControl& Definition = Control.Definition();
    const TPagePicture& Picture = PagePicture(Definition.Picture);
    Native.HasPicture = !Picture.Address.isUndefined();
    const TSize Own{Picture.Width, Picture.Height};
    const TSize Box = FitPicture(Definition, {Native.Box.Width, Native.Box.Height}, Own);
    Native.Box.Width = Box.Width;
    Native.Box.Height = Box.Height;
    if (Native.HasPicture)
        Native.PictureAt = PictureRect(Definition.PictureLayout, Box, Own);
}

// A picture's element: its name, what it shows, from the sources a screen's density asks for,
// and where the picture stands in the control's box.
void AddPicture(const TControl& Control, TPageElements& Page) {
    const TControl::TNative& Native = Control.Native();
    const TPagePicture& Picture = PagePicture(Control.Definition().Picture);
    if (!Picture.Sharper.empty()) {
        Page.Open("picture");
        AddSources(Picture, Page);
    }
    Page.Open("img").Set("alt", AccessibleName(Control)).Set("draggable", "false");
    if (Native.HasPicture)
        Page.Set("style", PlacedAt(Native.PictureAt));
    Page.Close();
    if (!Picture.Sharper.empty())
        Page.Close();
}

} // namespace

// The texts are put at their widths in elements that no one sees and measured in one layout of
// the page.
std::vector<TSize> MeasureTexts(const std::vector<TTextToMeasure>& Texts) {
    if (Texts.empty())
        return {};
    TPageElements Page;
    Page.Open("div")
        .Set("aria-hidden", "true")
        .Set("style", "position:absolute;left:0;top:0;visibility:hidden");
    for (const TTextToMeasure& Text : Texts)
        Page.Open("div")
            .Set("class", "smekhoskop-control smekhoskop-text")
            .Set("style", "left:0;top:0;width:" +
                              (Text.Width < 0 ? std::string("max-content") : Pixels(Text.Width)) +
                              ";white-space:" + (Text.Width < 0 ? "pre" : "pre-wrap") + ";" +
                              FontStyle(Text.Definition->Font, Text.CharacterHeight))
            .Text(Text.Definition->Caption)
            .Close();
    val Measurer = Page.Make();
    Application->Native().Root.call<void>("append", Measurer);
    val Elements = Measurer["children"];
    std::vector<TSize> Sizes;
    for (std::size_t At = 0; At < Texts.size(); ++At) {
        val Box = Elements[At].call<val>("getBoundingClientRect");
        Sizes.push_back({int(std::ceil(Box["width"].as<double>())),
                         int(std::ceil(Box["height"].as<double>()))});
    }
    Measurer.call<void>("remove");
    return Sizes;
}

// FitLabel asks for each text that sizes itself at the width it needs; all are measured at once.
void FitTexts(const TForm& Form) {
    std::vector<TTextToMeasure> Asked;
    for (const auto& Control : Form.Controls()) {
        const TControl::TNative& Native = Control->Native();
        FitLabel(Control->Definition(), {Native.Box.Width, Native.Box.Height}, [&](int Width) {
            Asked.push_back({&Control->Definition(), std::nullopt, Width});
            return TSize{};
        });
    }
    const std::vector<TSize> Sizes = MeasureTexts(Asked);
    if (Sizes.empty())
        return;
    std::size_t Measured = 0;
    for (const auto& Control : Form.Controls()) {
        TControl::TNative& Native = Control->Native();
        const TSize Size = FitLabel(Control->Definition(), {Native.Box.Width, Native.Box.Height},
                                    [&](int) { return Sizes[Measured++]; });
        Native.Box.Width = Size.Width;
        Native.Box.Height = Size.Height;
    }
}

void OpenControlElement(const TControl& Control, const std::string& WindowId, std::size_t Index,
                        TPageElements& Page) {
    TControl::TNative& Native = Control.Native();
    const TResolvedControl& Definition = Control.Definition();
    const TControlKind Kind = Definition.Kind;
    const bool Button = KindTraits(Kind).IsButton;
    std::string Class = "smekhoskop-control";
    std::string Style;
    switch (Kind) {
    case TControlKind::Panel:
        if (const std::optional<TColor>& Color = Definition.Color)
            Style = "background:" + ColourOf(*Color) + ";";
        break;
    case TControlKind::Label:
    case TControlKind::StaticText:
        Class += " smekhoskop-text";
        Style = TextLayout(Definition);
        break;
    case TControlKind::Image:
        Class += " smekhoskop-picture";
        // Before its box is given: a picture can fit the box to itself.
        PlacePicture(Control);
        break;
    case TControlKind::RadioButton:
        Class += " smekhoskop-answer";
        break;
    case TControlKind::BitBtn:
    case TControlKind::Button:
        Style = "white-space:pre;";
        break;
    }
    Page.Open(Button ? "button" : "div")
        .Set("class", Class)
        .Set("data-control", std::to_string(Index))
        .Set("data-name", Definition.Name);
    if (Kind == TControlKind::Label)
        Page.Set("id", WindowId + "-" + Definition.Name);
    // Screen readers read the name the platform gives it, its caption without the spaces that
    // place it.
    if (Button)
        Page.Set("type", "button").Set("aria-label", AccessibleName(Control));
    if (!Control.Visible())
        Page.Set("hidden");
    Page.Set("style", Style + PlacedAt(Native.Box) + FontStyle(Definition.Font, std::nullopt));
    if (Kind == TControlKind::Image)
        AddPicture(Control, Page);
    else if (Kind == TControlKind::RadioButton) {
        // The page's radio group is the core's, which the page then clears as the core does.
        const TControl* Panel = AnswerGroupPanel(Control);
        const std::string Group = WindowId + "-" + (Panel ? Panel->Name() : std::string("answers"));
        const std::string Id = Group + "-" + Definition.Name;
        Page.Open("input").Set("type", "radio").Set("name", Group).Set("id", Id);
        if (static_cast<const TRadioButton&>(Control).Checked())
            Page.Set("checked");
        // As a button's: the name the platform gives it.
        Page.Set("aria-label", AccessibleName(Control))
            .Close()
            .Open("label")
            .Set("for", Id)
            .Set("style", std::string("white-space:") + (Definition.WordWrap ? "pre-wrap" : "pre"))
            .Text(Definition.Caption)
            .Close();
    } else if (KindTraits(Kind).HasCaption)
        Page.Text(Definition.Caption);
}

void AdoptElement(const TControl& Control, val Element) {
    TControl::TNative& Native = Control.Native();
    Native.Element = Element;
    switch (Control.Kind()) {
    case TControlKind::RadioButton:
        Native.Input = Element["firstElementChild"];
        break;
    case TControlKind::BitBtn:
    case TControlKind::Button:
        Native.Input = Element;
        break;
    case TControlKind::Image:
        if (Native.HasPicture)
            Element.call<val>("querySelector", std::string("img"))
                .set("src", PagePicture(Control.Definition().Picture).Address);
        break;
    default:
        break;
    }
}

val& NativeElement(const TControl& Control) {
    NativeFrame(Control.Form());
    return Control.Native().Element;
}

void Backend::SetVisible(TControl& Control, bool Visible) {
    if (val& Element = Control.Native().Element; !Element.isUndefined())
        Element.set("hidden", !Visible);
    // A column makes room for what is shown.
    if (Control.Form().Visible() && Control.Form().Native().InColumn)
        PlaceWindow(Control.Form());
}

TRect Backend::Bounds(const TControl& Control) {
    NativeElement(Control);
    return Control.Native().Box;
}

bool Backend::Focused(const TControl& Control) {
    const val& Input = Control.Native().Input;
    return !Input.isUndefined() && Document()["activeElement"].strictlyEquals(Input);
}

bool Backend::HasPicture(const TImage& Image) {
    NativeElement(Image);
    return Image.Native().HasPicture;
}

void Backend::ShowChecked(const TRadioButton& Answer) {
    if (val& Input = Answer.Native().Input; !Input.isUndefined())
        Input.set("checked", Answer.Checked());
}

// As a click would, and without the page: the page's click would call into the program while it
// is still running.
void Backend::Click(TButtonControl& Button) {
    NativeElement(Button);
    Button.RunOnClick();
}

} // namespace Platform
