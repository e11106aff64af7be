#include "Native.h"

#include "../ControlKinds.h"
#include "../Layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Platform {
namespace {

constexpr int CaptionHeight = 20;
constexpr int Border = 1;

int FormIndex(const TForm& Form) {
    const std::vector<TForm*> Forms = Application->Forms();
    for (std::size_t Index = 0; Index < Forms.size(); ++Index)
        if (Forms[Index] == &Form)
            return int(Index);
    return int(Forms.size()); // being adopted: the last
}

// A panel of answers is a radio group that screen readers name by its question, the window's
// first label; a panel whose answers are all hidden is no group.
void MarkAnswerGroups(const TForm& Form) {
    const auto& Controls = Form.Controls();
    const auto Question = std::find_if(Controls.begin(), Controls.end(), [](const auto& Control) {
        return Control->Kind() == TControlKind::Label;
    });
    for (const auto& Panel : Controls) {
        if (Panel->Kind() != TControlKind::Panel)
            continue;
        const bool HasAnswers =
            std::any_of(Controls.begin(), Controls.end(), [&](const auto& Control) {
                return Control->Kind() == TControlKind::RadioButton &&
                       Control->Parent() == Panel.get() && Control->Visible();
            });
        const bool Group = HasAnswers && Question != Controls.end();
        if (Panel->Native().AnswerGroup == Group)
            continue;
        Panel->Native().AnswerGroup = Group;
        val Element = Panel->Native().Element;
        if (Group) {
            Element.call<void>("setAttribute", std::string("role"), std::string("radiogroup"));
            Element.call<void>("setAttribute", std::string("aria-labelledby"),
                               (*Question)->Native().Element["id"].as<std::string>());
        } else {
            Element.call<void>("removeAttribute", std::string("role"));
            Element.call<void>("removeAttribute", std::string("aria-labelledby"));
        }
    }
}

// The markup of the controls in Parent (the client area when null), each with the controls in
// it, in the order of the definition; Order gets them in the order of the page.
std::string ControlsMarkup(const TForm& Form, const TControl* Parent, const std::string& Id,
                           std::vector<const TControl*>& Order) {
    std::string Markup;
    const auto& Controls = Form.Controls();
    for (std::size_t Index = 0; Index < Controls.size(); ++Index) {
        const TControl& Control = *Controls[Index];
        if (Control.Parent() != Parent)
            continue;
        Order.push_back(&Control);
        const std::string Inner = ControlsMarkup(Form, &Control, Id, Order);
        Markup += ElementMarkup(Control, Id, Index, Inner);
    }
    return Markup;
}

} // namespace

void TForm::LoadNative(const TFormDef& Form) {
    TNative& Native = *FNative;
    Native.Caption = *Form.Caption;
    Native.Client96 = {0, 0, *Form.ClientWidth, *Form.ClientHeight};
    Native.Color = *Form.Color;
    Native.Index = FormIndex(*this);
    for (const TControlDef& Control : Form.Controls) {
        TControl* Parent = Control.Parent->empty() ? nullptr : FindControl(*Control.Parent);
        FControls.push_back(MakeControl(Control, *this, Parent, NewNative(Control)));
    }
}

// Each window is a dialog of the page named by its caption: a caption bar with its close box
// over the client area. Its elements are made from their markup in one go, which costs the
// page a fraction of making them one by one.
val& NativeFrame(const TForm& Form) {
    TForm::TNative& Native = Form.Native();
    if (!Native.Frame.isUndefined())
        return Native.Frame;
    FitTexts(Form);
    const std::string Id = "smekhoskop-" + Form.Name();
    std::vector<const TControl*> Order;
    const std::string Controls = ControlsMarkup(Form, nullptr, Id, Order);
    // Screen readers read the caption without the spaces that place it.
    Native.Layer = Native.Index + 1;
    const std::string Markup =
        "<section class=\"smekhoskop-window\" id=\"" + Id +
        "\" style=\"z-index:" + std::to_string(Native.Layer) + "\"" +
        (Native.Visible ? "" : " hidden") + " role=\"dialog\" aria-labelledby=\"" + Id +
        "-caption\" data-form=\"" + std::to_string(Native.Index) +
        "\"><div class=\"smekhoskop-caption\"><h2 class=\"smekhoskop-title\" id=\"" + Id +
        "-caption\" aria-label=\"" + Escaped(AccessibleName(Native.Caption)) + "\">" +
        Escaped(Native.Caption) +
        "</h2><button class=\"smekhoskop-close\" tabindex=\"-1\" aria-label=\"Закрыть\" "
        "data-closebox>×</button></div><div class=\"smekhoskop-client\" style=\"" +
        Escaped("width:" + Pixels(Native.Client96.Width) + ";height:" +
                Pixels(Native.Client96.Height) + ";background:" + ColourOf(Native.Color)) +
        "\">" + Controls + "</div></section>";
    val Root = Application->Native().Root;
    Root.call<void>("insertAdjacentHTML", std::string("beforeend"), Markup);
    Native.Frame = Root["lastElementChild"];
    Native.Client = Native.Frame["lastElementChild"];
    val Elements = Native.Frame.call<val>("querySelectorAll", std::string("[data-control]"));
    for (std::size_t At = 0; At < Order.size(); ++At)
        AdoptElement(*Order[At], Elements[At]);
    // Placed now, it shows where it stands.
    PlaceWindow(Form);
    return Native.Frame;
}

bool TForm::NativeMade() const {
    return !FNative->Frame.isUndefined();
}

void TForm::MakeNative() const {
    NativeFrame(*this);
}

TForm::TForm() : TComponent({}), FNative(std::make_unique<TNative>()) {}

TForm::~TForm() {
    if (!FNative->Frame.isUndefined())
        FNative->Frame.call<void>("remove");
}

std::string TForm::Caption() const {
    return FNative->Caption;
}

bool TForm::Visible() const {
    return FNative->Visible;
}

TRect TForm::BoundsRect() const {
    val Frame = NativeFrame(*this);
    const int Left = Frame["offsetLeft"].as<int>() + Border;
    const int Top = Frame["offsetTop"].as<int>() + Border + CaptionHeight;
    return {Left, Top, FNative->Client96.Width, FNative->Client96.Height};
}

void TForm::Show() {
    NativeFrame(*this);
    if (!FNative->Visible) {
        if (FOnShow)
            FOnShow(*this);
        MarkAnswerGroups(*this);
        FNative->Visible = true;
        FNative->Frame.set("hidden", false);
        PlaceWindow(*this);
        Raise(*this);
        if (TControl* First = FirstFocus())
            First->Native().Input.call<void>("focus");
        PrepareWindowsSoon();
    } else {
        Raise(*this);
    }
}

void TForm::Hide() {
    FNative->Visible = false;
    if (!FNative->Frame.isUndefined())
        FNative->Frame.set("hidden", true);
    if (Application && Application->Native().Active == this)
        Application->Native().Active = nullptr;
}

// A viewport smaller than the window, a phone's or a zoomed page's, shows the whole window
// scaled down with its layout kept; a larger one shows it at its own size.
void PlaceWindow(const TForm& Form) {
    TForm::TNative& Native = Form.Native();
    const TRect& Area = Application->Native().Viewport;
    const TSize Own{Native.Client96.Width + 2 * Border,
                    Native.Client96.Height + CaptionHeight + 2 * Border};
    const double Scale =
        std::min({1.0, double(Area.Width) / Own.Width, double(Area.Height) / Own.Height});
    std::string Transform = Scale < 1 ? "scale(" + std::to_string(Scale) + ")" : "none";
    const TRect Frame =
        Centred({int(std::floor(Own.Width * Scale)), int(std::floor(Own.Height * Scale))}, Area);
    // A window shown again where nothing has changed is left as it stands.
    const std::string Placement =
        Transform + (Native.Moved ? "" : " " + Pixels(Frame.Left) + " " + Pixels(Frame.Top));
    if (Placement == Native.Placement)
        return;
    Native.Placement = Placement;
    val& Element = NativeFrame(Form);
    SetStyle(Element, "transform", Transform);
    if (Native.Moved)
        return;
    SetStyle(Element, "left", Pixels(Frame.Left));
    SetStyle(Element, "top", Pixels(Frame.Top));
}

// A window already in front of every other one shown keeps its place in the stacking order,
// which spares the page a new stacking of its windows: each window starts in the order the
// windows were made, and the quiz shows them in that order.
void Raise(TForm& Form) {
    TApplication::TNative& Native = Application->Native();
    Native.Active = &Form;
    val& Frame = NativeFrame(Form);
    int InFront = 0;
    for (const TForm* Other : Application->Forms())
        if (Other != &Form && Other->Visible())
            InFront = std::max(InFront, Other->Native().Layer);
    if (Form.Native().Layer > InFront)
        return;
    Native.Front = std::max(Native.Front, InFront) + 1;
    Form.Native().Layer = Native.Front;
    SetStyle(Frame, "z-index", std::to_string(Native.Front));
}

} // namespace Platform
