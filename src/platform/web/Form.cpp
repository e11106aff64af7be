#include "Native.h"

#include "../Column.h"
#include "../Layout.h"
#include "../Names.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <emscripten.h>

namespace Platform {
namespace {

// In a column, the caption bar is as high as its close box, which takes a tap.
constexpr int ColumnCaptionBarHeight = ColumnTapHeight;

int FormIndex(const TForm& Form) {
    const std::vector<TForm*> Forms = Application->Forms();
    for (std::size_t Index = 0; Index < Forms.size(); ++Index)
        if (Forms[Index] == &Form)
            return int(Index);
    return int(Forms.size()); // being adopted: the last
}

// A group of answers is a radio group that screen readers name by its question.
void MarkAnswerGroups(const TForm& Form) {
    for (const auto& Panel : Form.Controls()) {
        const TLabel* Question = AnswerGroupQuestion(*Panel);
        if (Panel->Kind() != TControlKind::Panel || Panel->Native().AnswerGroup == bool(Question))
            continue;
        Panel->Native().AnswerGroup = bool(Question);
        val Element = Panel->Native().Element;
        if (Question) {
            Element.call<void>("setAttribute", std::string("role"), std::string("radiogroup"));
            Element.call<void>("setAttribute", std::string("aria-labelledby"),
                               Question->Native().Element["id"].as<std::string>());
        } else {
            Element.call<void>("removeAttribute", std::string("role"));
            Element.call<void>("removeAttribute", std::string("aria-labelledby"));
        }
    }
}

// The elements of the controls in Parent (the client area when null), each with the controls in
// it, in the order of the window's column, which is the order a screen reader reads them in;
// Order gets them in the order of the page.
void AddControls(const TForm& Form, const TControl* Parent, const std::string& Id,
                 std::vector<const TControl*>& Order, TPageElements& Page) {
    const auto& Controls = Form.Controls();
    for (const std::size_t Index : Form.Native().ColumnOrder) {
        const TControl& Control = *Controls[Index];
        if (Control.Parent() != Parent)
            continue;
        Order.push_back(&Control);
        OpenControlElement(Control, Id, Index, Page);
        AddControls(Form, &Control, Id, Order, Page);
        Page.Close();
    }
}

// An element placed at a box, its text at a character height unless that is 0, and its
// picture, if it has one, at another box.
// clang-format off
EM_JS(void, PlaceElement, (emscripten::EM_VAL Handle, int Left, int Top, int Width, int Height,
                           int CharacterHeight, int PictureLeft, int PictureTop, int PictureWidth,
                           int PictureHeight), {
    const element = Emval.toValue(Handle);
    const place = (style, left, top, width, height) => {
        style.left = left + "px";
        style.top = top + "px";
        style.width = width + "px";
        style.height = height + "px";
    };
    place(element.style, Left, Top, Width, Height);
    if (CharacterHeight > 0)
        element.style.fontSize = CharacterHeight + "px";
    if (PictureWidth > 0)
        place(element.querySelector("img").style, PictureLeft, PictureTop, PictureWidth,
              PictureHeight);
});
// clang-format on

// Every control of the window at its box, its text at its character height, its picture
// scaled with its box.
void ArrangeControls(const TForm& Form, const std::vector<TColumnControl>& Arranged) {
    const auto& Controls = Form.Controls();
    for (std::size_t Index = 0; Index < Controls.size(); ++Index) {
        const TControl::TNative& Native = Controls[Index]->Native();
        const TRect& Box = Arranged[Index].Box;
        TRect Picture{};
        if (Native.HasPicture && Native.Box.Width > 0) {
            const double Scale = double(Box.Width) / Native.Box.Width;
            const auto Scaled = [Scale](int Length) { return int(std::lround(Length * Scale)); };
            Picture = {Scaled(Native.PictureAt.Left), Scaled(Native.PictureAt.Top),
                       Scaled(Native.PictureAt.Width), Scaled(Native.PictureAt.Height)};
        }
        PlaceElement(Native.Element.as_handle(), Box.Left, Box.Top, Box.Width, Box.Height,
                     Arranged[Index].CharacterHeight, Picture.Left, Picture.Top, Picture.Width,
                     Picture.Height);
    }
}

// The window's column Width pixels wide, its texts measured by the page: what the column asks
// to measure is measured at once, and the column laid out again with the answers, until it
// asks for nothing new. A text not yet measured on one line is taken to be too wide for the
// column, so that the same round asks for it wrapped too: one layout of the page measures a
// window.
TColumn MeasuredColumn(const TForm& Form, int Width) {
    std::vector<TRect> Boxes;
    std::vector<bool> Visible;
    for (const auto& Control : Form.Controls()) {
        Boxes.push_back(Control->Native().Box);
        Visible.push_back(Control->Visible());
    }
    // What has been measured, and what the last layout asked for that had not been.
    std::vector<std::pair<TTextToMeasure, TSize>> Known;
    const auto Same = [](const TTextToMeasure& A, const TTextToMeasure& B) {
        return A.Definition == B.Definition && A.CharacterHeight == B.CharacterHeight &&
               A.Width == B.Width;
    };
    for (;;) {
        std::vector<TTextToMeasure> Asked;
        TColumn Column = LayOutInColumn(
            Form.Native().Column, Boxes, Visible, Width,
            [&](const TResolvedControl& Control, int CharacterHeight, int TextWidth) {
                const TTextToMeasure Text{&Control, CharacterHeight, TextWidth};
                for (const auto& [Measured, Size] : Known)
                    if (Same(Measured, Text))
                        return Size;
                if (std::none_of(Asked.begin(), Asked.end(),
                                 [&](const auto& Other) { return Same(Other, Text); }))
                    Asked.push_back(Text);
                return TSize{TextWidth < 0 ? Width + 1 : 0, 0};
            });
        if (Asked.empty())
            return Column;
        const std::vector<TSize> Sizes = MeasureTexts(Asked);
        for (std::size_t At = 0; At < Asked.size(); ++At)
            Known.push_back({Asked[At], Sizes[At]});
    }
}

// The window in a column as wide as the viewport allows and no higher than it, its client
// area scrolling; the frame's size.
TSize ShowInColumn(const TForm& Form, const TRect& Area) {
    TForm::TNative& Native = Form.Native();
    const int Width = ColumnWidth({Area.Width, Area.Height});
    const int ClientWidth = Width - 2 * Border;
    std::string For = std::to_string(ClientWidth);
    for (const auto& Control : Form.Controls())
        For += Control->Visible() ? '1' : '0';
    if (!Native.InColumn || For != Native.ColumnFor) {
        Native.Frame["classList"].call<void>("add", std::string("smekhoskop-column"));
        SetStyle(Native.Client, "width", Pixels(ClientWidth));
        // A browser whose scroll bars take room keeps it for the client area's, which scrolls
        // where the column is higher than the viewport: the column is laid out beside it.
        const TColumn Column = MeasuredColumn(Form, ClientWidth - Application->Native().ScrollBar);
        ArrangeControls(Form, Column.Controls);
        Native.InColumn = true;
        Native.ColumnFor = For;
        Native.ColumnHeight = Column.Height;
    }
    const int ClientHeight =
        std::min(Native.ColumnHeight, Area.Height - ColumnCaptionBarHeight - 2 * Border);
    // A window shown again at the size it had is left as it stands.
    if (Native.ColumnClient != TSize{ClientWidth, ClientHeight}) {
        Native.ColumnClient = {ClientWidth, ClientHeight};
        SetStyle(Native.Client, "width", Pixels(ClientWidth));
        SetStyle(Native.Client, "height", Pixels(ClientHeight));
    }
    return {Width, ClientHeight + ColumnCaptionBarHeight + 2 * Border};
}

// The window as its definition draws it, back from a column; the frame's size.
TSize ShowAsDefined(const TForm& Form) {
    TForm::TNative& Native = Form.Native();
    if (Native.InColumn) {
        std::vector<TColumnControl> AsDefined;
        for (const auto& Control : Form.Controls()) {
            const bool Text = KindTraits(Control->Kind()).HasCaption;
            AsDefined.push_back(
                {Control->Native().Box, Text ? Control->Definition().Font.Height : 0});
        }
        ArrangeControls(Form, AsDefined);
        Native.Frame["classList"].call<void>("remove", std::string("smekhoskop-column"));
        SetStyle(Native.Client, "width", Pixels(Native.Client96.Width));
        SetStyle(Native.Client, "height", Pixels(Native.Client96.Height));
        Native.ColumnClient = {};
        Native.InColumn = false;
    }
    return {Native.Client96.Width + 2 * Border,
            Native.Client96.Height + CaptionHeight + 2 * Border};
}

} // namespace

TFormNative::~TFormNative() {
    if (!Frame.isUndefined())
        Frame.call<void>("remove");
}

void Backend::Load(TForm& Form, const TResolvedForm& Definition) {
    TFormNative& Native = Form.Native();
    Native.Column.Parts = Definition.Column;
    Native.Client96 = {0, 0, Definition.ClientWidth, Definition.ClientHeight};
    Native.Color = Definition.Color;
    Native.Index = FormIndex(Form);
    for (const auto& Control : Form.Controls()) {
        const TResolvedControl& Made = Control->Definition();
        // Its box, before its element is made.
        Control->Native().Box = {Made.Left, Made.Top, Made.Width, Made.Height};
        Native.Column.Controls.push_back(&Made);
    }
}

// Each window is a dialog of the page named by its caption: a caption bar with its close box
// over the client area. Its elements are made in one go, which costs the page a fraction of
// making them one by one.
val& NativeFrame(const TForm& Form) {
    TForm::TNative& Native = Form.Native();
    if (!Native.Frame.isUndefined())
        return Native.Frame;
    FitTexts(Form);
    Native.ColumnOrder = ColumnOrder(Native.Column);
    const std::string Id = "smekhoskop-" + Form.Name();
    std::vector<const TControl*> Order;
    Native.Layer = Form.StackedAt();
    TPageElements Page;
    Page.Open("section")
        .Set("class", "smekhoskop-window")
        .Set("id", Id)
        .Set("style", "z-index:" + std::to_string(Native.Layer));
    if (!Form.Visible())
        Page.Set("hidden");
    Page.Set("role", "dialog")
        .Set("aria-labelledby", Id + "-caption")
        .Set("data-form", std::to_string(Native.Index));
    // Screen readers read the caption without the spaces that place it.
    Page.Open("div")
        .Set("class", "smekhoskop-caption")
        .Open("h2")
        .Set("class", "smekhoskop-title")
        .Set("id", Id + "-caption")
        .Set("aria-label", AccessibleName(Form.Caption()))
        .Text(Form.Caption())
        .Close();
    Page.Open("button")
        .Set("class", "smekhoskop-close")
        .Set("tabindex", "-1")
        .Set("aria-label", Application->Texts().CloseBox)
        .Set("data-closebox")
        .Text("×")
        .Close()
        .Close();
    Page.Open("div")
        .Set("class", "smekhoskop-client")
        .Set("style", "width:" + Pixels(Native.Client96.Width) + ";height:" +
                          Pixels(Native.Client96.Height) + ";background:" + ColourOf(Native.Color));
    AddControls(Form, nullptr, Id, Order, Page);
    Native.Frame = Page.Close().Close().Make();
    Native.Client = Native.Frame["lastElementChild"];
    Application->Native().Root.call<void>("append", Native.Frame);
    val Elements = Native.Frame.call<val>("querySelectorAll", std::string("[data-control]"));
    for (std::size_t At = 0; At < Order.size(); ++At)
        AdoptElement(*Order[At], Elements[At]);
    // Placed now, it shows where it stands.
    PlaceWindow(Form);
    return Native.Frame;
}

bool Backend::Made(const TForm& Form) {
    return !Form.Native().Frame.isUndefined();
}

void Backend::Make(const TForm& Form) {
    NativeFrame(Form);
}

TRect Backend::Bounds(const TForm& Form) {
    val Frame = NativeFrame(Form);
    const TFormNative& Native = Form.Native();
    const int Left = Frame["offsetLeft"].as<int>() + Border;
    const int Top = Frame["offsetTop"].as<int>() + Border +
                    (Native.InColumn ? ColumnCaptionBarHeight : CaptionHeight);
    return {Left, Top, Native.Client96.Width, Native.Client96.Height};
}

// The window's elements are made with the texts that size themselves measured.
void Backend::Measure(TForm&) {}

void Backend::Place(TForm& Form) {
    PlaceWindow(Form);
}

void Backend::Show(TForm& Form) {
    MarkAnswerGroups(Form);
    Form.Native().Frame.set("hidden", false);
    Raise(Form);
}

// A window already where it stands in the stacking order is left there, which spares the page
// a new stacking of its windows.
void Backend::Raise(TForm& Form) {
    TFormNative& Native = Form.Native();
    if (Native.Layer != Form.StackedAt()) {
        Native.Layer = Form.StackedAt();
        SetStyle(Native.Frame, "z-index", std::to_string(Native.Layer));
    }
}

void Backend::Focus(TForm&, TControl* Control) {
    if (Control)
        Control->Native().Input.call<void>("focus");
}

void Backend::Describe(TForm& Form) {
    std::string Ids;
    for (const TControl* Text : Form.DescribedBy()) {
        if (!Ids.empty())
            Ids += ' ';
        Ids += Text->Native().Element["id"].as<std::string>();
    }
    val& Frame = Form.Native().Frame;
    if (Ids.empty())
        Frame.call<void>("removeAttribute", std::string("aria-describedby"));
    else
        Frame.call<void>("setAttribute", std::string("aria-describedby"), Ids);
    Announce(Announcement(Form));
}

void Backend::Hide(TForm& Form) {
    if (val& Frame = Form.Native().Frame; !Frame.isUndefined())
        Frame.set("hidden", true);
}

// A viewport too small for the window, a phone's or a zoomed page's, shows it in a column; a
// larger one as its definition draws it.
void PlaceWindow(const TForm& Form) {
    TForm::TNative& Native = Form.Native();
    const TRect& Area = Application->Native().Viewport;
    NativeFrame(Form);
    const TSize Own{Native.Client96.Width + 2 * Border,
                    Native.Client96.Height + CaptionHeight + 2 * Border};
    const TSize Frame = NeedsColumn(Own, {Area.Width, Area.Height}) ? ShowInColumn(Form, Area)
                                                                    : ShowAsDefined(Form);
    Native.FrameSize = Frame;
    if (Native.Moved)
        return;
    TRect Placed = Centred(Frame, Area);
    Placed.Left = std::max(Placed.Left, Area.Left);
    Placed.Top = std::max(Placed.Top, Area.Top);
    // A window shown again where nothing has changed is left as it stands.
    const std::string Placement = Pixels(Placed.Left) + " " + Pixels(Placed.Top);
    if (Placement == Native.Placement)
        return;
    Native.Placement = Placement;
    SetStyle(Native.Frame, "left", Pixels(Placed.Left));
    SetStyle(Native.Frame, "top", Pixels(Placed.Top));
}

} // namespace Platform
