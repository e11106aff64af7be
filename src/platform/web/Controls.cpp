#include "Native.h"

#include "../Layout.h"
#include "../Names.h"

#include <cmath>
#include <vector>

namespace Platform {
namespace {

// The declarations of a text's font, at the character height its definition gives or another.
std::string FontStyle(const TFontDef& Font, std::optional<int> CharacterHeight) {
    // The page carries its own faces under the names the windows give.
    return "font-family:\"" + *Font.Name +
           "\",sans-serif;font-size:" + Pixels(CharacterHeight.value_or(*Font.Height)) +
           ";font-weight:" + (*Font.Bold ? "bold" : "normal") +
           ";text-decoration:" + (*Font.Underline ? "underline" : "none") +
           ";color:" + ColourOf(*Font.Color) + ";";
}

// A text as the definition lays it out: wrapped or on one line, spaces kept, left or centred.
std::string TextLayout(const TControlDef& Definition) {
    return std::string("white-space:") + (*Definition.WordWrap ? "pre-wrap" : "pre") +
           ";text-align:" + (*Definition.Alignment == TAlignment::Center ? "center" : "left") + ";";
}

// A picture's element: its name, what it shows, and where the picture stands in the control's
// box, which fits the picture where the control sizes itself.
std::string PictureMarkup(const TControl& Control) {
    TControl::TNative& Native = Control.Native();
    const TControlDef& Definition = Control.Definition();
    const TPagePicture& Picture = PagePicture(*Definition.Picture);
    Native.HasPicture = !Picture.Address.isUndefined();
    const TSize Own{Picture.Width, Picture.Height};
    const TSize Box = FitPicture(Definition, {Native.Box.Width, Native.Box.Height}, Own);
    Native.Box.Width = Box.Width;
    Native.Box.Height = Box.Height;
    std::string Markup =
        "<img alt=\"" + Escaped(AccessibleName(Control)) + "\" draggable=\"false\"";
    if (Native.HasPicture) {
        Native.PictureAt = PictureRect(*Definition.PictureLayout, Box, Own);
        Markup += " style=\"" + PlacedAt(Native.PictureAt) + "\"";
    }
    return Markup + ">";
}

} // namespace

// The texts are put at their widths in elements that no one sees and measured in one layout of
// the page.
std::vector<TSize> MeasureTexts(const std::vector<TTextToMeasure>& Texts) {
    if (Texts.empty())
        return {};
    std::string Markup = "<div aria-hidden=\"true\" style=\"position:absolute;left:0;top:0;"
                         "visibility:hidden\">";
    for (const TTextToMeasure& Text : Texts)
        Markup += "<div class=\"smekhoskop-control smekhoskop-text\" style=\"" +
                  Escaped("left:0;top:0;width:" +
                          (Text.Width < 0 ? std::string("max-content") : Pixels(Text.Width)) +
                          ";white-space:" + (Text.Width < 0 ? "pre" : "pre-wrap") + ";" +
                          FontStyle(Text.Definition->Font, Text.CharacterHeight)) +
                  "\">" + Escaped(*Text.Definition->Caption) + "</div>";
    val Root = Application->Native().Root;
    Root.call<void>("insertAdjacentHTML", std::string("beforeend"), Markup + "</div>");
    val Measurers = Root["lastElementChild"];
    val Elements = Measurers["children"];
    std::vector<TSize> Sizes;
    for (std::size_t At = 0; At < Texts.size(); ++At) {
        val Box = Elements[At].call<val>("getBoundingClientRect");
        Sizes.push_back({int(std::ceil(Box["width"].as<double>())),
                         int(std::ceil(Box["height"].as<double>()))});
    }
    Measurers.call<void>("remove");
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

std::string ElementMarkup(const TControl& Control, const std::string& WindowId, std::size_t Index,
                          const std::string& Inner) {
    TControl::TNative& Native = Control.Native();
    const TControlDef& Definition = Control.Definition();
    std::string Tag = "div";
    std::string Class = "smekhoskop-control";
    std::string Attributes;
    std::string Style;
    std::string Content;
    switch (*Definition.Kind) {
    case TControlKind::Panel:
        if (Definition.Color)
            Style = "background:" + ColourOf(*Definition.Color) + ";";
        Content = Inner;
        break;
    case TControlKind::Label:
    case TControlKind::StaticText:
        Class += " smekhoskop-text";
        if (*Definition.Kind == TControlKind::Label)
            Attributes = " id=\"" + Escaped(WindowId + "-" + Definition.Name) + "\"";
        Style = TextLayout(Definition);
        Content = Escaped(*Definition.Caption);
        break;
    case TControlKind::Image:
        Class += " smekhoskop-picture";
        Content = PictureMarkup(Control);
        break;
    case TControlKind::RadioButton: {
        Class += " smekhoskop-answer";
        // The answers of each panel are one group.
        const TControl* Parent = Control.Parent();
        const std::string Group =
            WindowId + "-" + (Parent ? Parent->Name() : std::string("answers"));
        const std::string Id = Escaped(Group + "-" + Definition.Name);
        // Screen readers read the name the platform gives it, its caption without the spaces
        // that place it.
        Content = "<input type=\"radio\" name=\"" + Escaped(Group) + "\" id=\"" + Id +
                  "\" aria-label=\"" + Escaped(AccessibleName(Control)) + "\"><label for=\"" + Id +
                  "\" style=\"white-space:" + (*Definition.WordWrap ? "pre-wrap" : "pre") + "\">" +
                  Escaped(*Definition.Caption) + "</label>";
        break;
    }
    case TControlKind::BitBtn:
    case TControlKind::Button:
        Tag = "button";
        // Screen readers read the name the platform gives it, its caption without the spaces
        // that place it.
        Attributes = " type=\"button\" aria-label=\"" + Escaped(AccessibleName(Control)) + "\"";
        Style = "white-space:pre;";
        Content = Escaped(*Definition.Caption);
        break;
    }
    // After the content: a picture can fit the box to itself.
    Style += PlacedAt(Native.Box) + FontStyle(Definition.Font, std::nullopt);
    return "<" + Tag + " class=\"" + Class + "\" data-control=\"" + std::to_string(Index) +
           "\" data-name=\"" + Escaped(Definition.Name) + "\"" + Attributes +
           (Control.Visible() ? "" : " hidden") + " style=\"" + Escaped(Style) + "\">" + Content +
           "</" + Tag + ">";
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
            Element["firstElementChild"].set("src",
                                             PagePicture(*Control.Definition().Picture).Address);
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

bool Backend::Checked(const TRadioButton& Answer) {
    NativeElement(Answer);
    return Answer.Native().Input["checked"].as<bool>();
}

void Backend::SetChecked(TRadioButton& Answer, bool Checked) {
    NativeElement(Answer);
    Answer.Native().Input.set("checked", Checked);
}

void Backend::Click(TButtonControl& Button) {
    NativeElement(Button);
    Button.Native().Input.call<void>("click");
}

} // namespace Platform
