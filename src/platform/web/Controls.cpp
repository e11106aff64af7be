#include "Native.h"

#include "../Layout.h"

#include <cmath>

namespace Platform {
namespace {

std::string ColourOf(TColor Color) {
    return "rgb(" + std::to_string(Color.Red) + " " + std::to_string(Color.Green) + " " +
           std::to_string(Color.Blue) + ")";
}

void SetFont(val& Element, const TFontDef& Font) {
    // The page carries its own faces under the names the windows give.
    SetStyle(Element, "font-family", "\"" + *Font.Name + "\", sans-serif");
    SetStyle(Element, "font-size", Pixels(*Font.Height));
    SetStyle(Element, "font-weight", *Font.Bold ? "bold" : "normal");
    SetStyle(Element, "text-decoration", *Font.Underline ? "underline" : "none");
    SetStyle(Element, "color", ColourOf(*Font.Color));
}

// A text as the definition lays it out: wrapped or on one line, spaces kept, left or centred.
void SetTextLayout(val& Element, const TControlDef& Definition) {
    SetStyle(Element, "white-space", *Definition.WordWrap ? "pre-wrap" : "pre");
    SetStyle(Element, "text-align",
             *Definition.Alignment == TAlignment::Center ? "center" : "left");
}

// How large a label's text comes out in the page, wrapped within Width or on one line: laid
// out by the browser in an element of the same font that no one sees.
TSize Measure(const TControlDef& Definition, int Width) {
    val Measurer =
        NewElement("div", "smekhoskop-control smekhoskop-text", Application->Native().Root);
    SetStyle(Measurer, "visibility", "hidden");
    SetStyle(Measurer, "left", "0");
    SetStyle(Measurer, "top", "0");
    SetStyle(Measurer, "width", Width < 0 ? "max-content" : Pixels(Width));
    SetFont(Measurer, Definition.Font);
    SetTextLayout(Measurer, Definition);
    Measurer.set("textContent", *Definition.Caption);
    val Box = Measurer.call<val>("getBoundingClientRect");
    const TSize Size{int(std::ceil(Box["width"].as<double>())),
                     int(std::ceil(Box["height"].as<double>()))};
    Measurer.call<void>("remove");
    return Size;
}

} // namespace

// A label that sizes itself is measured when its window is first shown or its box is asked
// for: by then the page's fonts are there.
void FitToText(const TControl& Control) {
    TControl::TNative& Native = Control.Native();
    if (Native.Fitted)
        return;
    Native.Fitted = true;
    const TControlDef& Definition = Control.Definition();
    const TSize Size = FitLabel(Definition, {Native.Box.Width, Native.Box.Height},
                                [&](int Width) { return Measure(Definition, Width); });
    Native.Box.Width = Size.Width;
    Native.Box.Height = Size.Height;
    if (!Native.Element.isUndefined())
        PlaceElement(Native.Element, Native.Box);
}

namespace {

void MakePicture(TControl::TNative& Native, const TControlDef& Definition) {
    const TPagePicture& Picture = PagePicture(*Definition.Picture);
    Native.HasPicture = !Picture.Address.isUndefined();
    const TSize Own{Picture.Width, Picture.Height};
    const TSize Box = FitPicture(Definition, {Native.Box.Width, Native.Box.Height}, Own);
    Native.Box.Width = Box.Width;
    Native.Box.Height = Box.Height;
    val Image = NewElement("img", "", Native.Element);
    Image.set("alt", Definition.Description.value_or(std::string{}));
    Image.set("draggable", false);
    if (Native.HasPicture) {
        Image.set("src", Picture.Address);
        val Place = Image;
        PlaceElement(Place, PictureRect(*Definition.PictureLayout, Box, Own));
    }
}

} // namespace

std::unique_ptr<TControl::TNative> NewNative(const TControlDef& Definition) {
    auto Native = std::make_unique<TControl::TNative>();
    Native->Box = {*Definition.Left, *Definition.Top, *Definition.Width, *Definition.Height};
    Native->Visible = *Definition.Visible;
    Native->Fitted = !*Definition.AutoSize || (*Definition.Kind != TControlKind::Label &&
                                               *Definition.Kind != TControlKind::StaticText);
    return Native;
}

void MakeElement(const TControl& Control, val Parent, const std::string& Group) {
    TControl::TNative* const Native = &Control.Native();
    const TControlDef& Definition = Control.Definition();
    val Element = val::undefined();
    switch (*Definition.Kind) {
    case TControlKind::Panel:
        Element = NewElement("div", "smekhoskop-control", Parent);
        if (Definition.Color)
            SetStyle(Element, "background", ColourOf(*Definition.Color));
        break;
    case TControlKind::Label:
    case TControlKind::StaticText:
        Element = NewElement("div", "smekhoskop-control smekhoskop-text", Parent);
        Element.set("textContent", *Definition.Caption);
        SetTextLayout(Element, Definition);
        break;
    case TControlKind::Image:
        Element = NewElement("div", "smekhoskop-control smekhoskop-picture", Parent);
        Native->Element = Element;
        MakePicture(*Native, Definition);
        break;
    case TControlKind::RadioButton: {
        Element = NewElement("div", "smekhoskop-control smekhoskop-answer", Parent);
        val Input = NewElement("input", "", Element);
        Input.set("type", std::string("radio"));
        Input.set("name", Group);
        const std::string Id = Group + "-" + Definition.Name;
        Input.set("id", Id);
        val Label = NewElement("label", "", Element);
        Label.set("htmlFor", Id);
        Label.set("textContent", *Definition.Caption);
        SetStyle(Label, "white-space", *Definition.WordWrap ? "pre-wrap" : "pre");
        Native->Input = Input;
        break;
    }
    case TControlKind::BitBtn:
    case TControlKind::Button:
        Element = NewElement("button", "smekhoskop-control", Parent);
        Element.set("type", std::string("button"));
        Element.set("textContent", *Definition.Caption);
        SetStyle(Element, "white-space", "pre");
        // Screen readers read the caption without the spaces that place it.
        Element.call<void>("setAttribute", std::string("aria-label"),
                           AccessibleName(*Definition.Caption));
        Native->Input = Element;
        break;
    }
    SetFont(Element, Definition.Font);
    Element.call<void>("setAttribute", std::string("data-name"), Definition.Name);
    Element.set("hidden", !Native->Visible);
    Native->Element = Element;
    PlaceElement(Native->Element, Native->Box);
}

val& NativeElement(const TControl& Control) {
    NativeFrame(Control.Form());
    return Control.Native().Element;
}

TControl::TControl(const TControlDef& Definition, TForm& Form, TControl* Parent,
                   std::unique_ptr<TNative> Native)
    : TComponent(Definition.Name), FDefinition(Definition), FForm(Form), FParent(Parent),
      FNative(std::move(Native)) {}

TControl::~TControl() = default;

bool TControl::Visible() const {
    return FNative->Visible;
}

void TControl::SetVisible(bool Visible) {
    FNative->Visible = Visible;
    if (!FNative->Element.isUndefined())
        FNative->Element.set("hidden", !Visible);
}

bool TControl::Showing() const {
    return FNative->Visible && (FParent ? FParent->Showing() : FForm.Visible());
}

TRect TControl::BoundsRect() const {
    NativeElement(*this);
    FitToText(*this);
    return FNative->Box;
}

std::string TControl::Caption() const {
    switch (Kind()) {
    case TControlKind::Panel:
    case TControlKind::Image:
        return {};
    default:
        return *FDefinition.Caption;
    }
}

bool TControl::Focused() const {
    return !FNative->Input.isUndefined() &&
           Document()["activeElement"].strictlyEquals(FNative->Input);
}

bool TImage::HasPicture() const {
    NativeElement(*this);
    return Native().HasPicture;
}

bool TRadioButton::Checked() const {
    NativeElement(*this);
    return Native().Input["checked"].as<bool>();
}

void TRadioButton::SetNativeChecked(bool Checked) {
    NativeElement(*this);
    Native().Input.set("checked", Checked);
}

void TButtonControl::Click() {
    NativeElement(*this);
    Native().Input.call<void>("click");
}

} // namespace Platform
