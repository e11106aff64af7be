#include "Native.h"

#include "../ControlKinds.h"
#include "../Layout.h"

namespace Platform {
namespace {

constexpr int CaptionHeight = 20;
constexpr int Border = 1;

std::string ColourOf(TColor Color) {
    return "rgb(" + std::to_string(Color.Red) + " " + std::to_string(Color.Green) + " " +
           std::to_string(Color.Blue) + ")";
}

int FormIndex(const TForm& Form) {
    const std::vector<TForm*> Forms = Application->Forms();
    for (std::size_t Index = 0; Index < Forms.size(); ++Index)
        if (Forms[Index] == &Form)
            return int(Index);
    return int(Forms.size()); // being adopted: the last
}

} // namespace

// Each window is a dialog of the page named by its caption: a caption bar with its close box
// over the client area.
void TForm::LoadNative(const TFormDef& Form) {
    TNative& Native = *FNative;
    Native.Caption = *Form.Caption;
    Native.Client96 = {0, 0, *Form.ClientWidth, *Form.ClientHeight};
    Native.Index = FormIndex(*this);
    const std::string Id = "smekhoskop-" + Name();

    val Frame = NewElement("section", "smekhoskop-window", Application->Native().Root);
    Frame.set("id", Id);
    Frame.set("hidden", true);
    Frame.call<void>("setAttribute", std::string("role"), std::string("dialog"));
    Frame.call<void>("setAttribute", std::string("aria-labelledby"), Id + "-caption");
    Frame.call<void>("setAttribute", std::string("data-form"), std::to_string(Native.Index));
    val Caption = NewElement("div", "smekhoskop-caption", Frame);
    val Title = NewElement("h2", "smekhoskop-title", Caption);
    Title.set("id", Id + "-caption");
    Title.set("textContent", Native.Caption);
    // Screen readers read the caption without the spaces that place it.
    Title.call<void>("setAttribute", std::string("aria-label"), AccessibleName(Native.Caption));
    val Close = NewElement("button", "smekhoskop-close", Caption);
    Close.set("textContent", std::string("×"));
    Close.set("tabIndex", -1);
    Close.call<void>("setAttribute", std::string("aria-label"), std::string("Закрыть"));
    Close.call<void>("setAttribute", std::string("data-closebox"), std::string(""));
    val Client = NewElement("div", "smekhoskop-client", Frame);
    SetStyle(Client, "width", Pixels(*Form.ClientWidth));
    SetStyle(Client, "height", Pixels(*Form.ClientHeight));
    SetStyle(Client, "background", ColourOf(*Form.Color));
    Native.Frame = Frame;
    Native.Client = Client;

    for (const TControlDef& Control : Form.Controls) {
        TControl* Parent = Control.Parent->empty() ? nullptr : FindControl(*Control.Parent);
        // The answers of each panel are one group.
        const std::string Group = Id + "-" + (Parent ? Parent->Name() : std::string("answers"));
        FControls.push_back(MakeControl(
            Control, *this, Parent,
            MakeElement(Control, Parent ? Parent->Native().Element : Native.Client, Group)));
        FControls.back()->Native().Element.call<void>("setAttribute", std::string("data-control"),
                                                      std::to_string(FControls.size() - 1));
    }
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
    val Frame = FNative->Frame;
    const int Left = Frame["offsetLeft"].as<int>() + Border;
    const int Top = Frame["offsetTop"].as<int>() + Border + CaptionHeight;
    return {Left, Top, FNative->Client96.Width, FNative->Client96.Height};
}

void TForm::Show() {
    if (!FNative->Visible) {
        for (const auto& Control : FControls)
            FitToText(*Control);
        if (FOnShow)
            FOnShow(*this);
        FNative->Visible = true;
        FNative->Frame.set("hidden", false);
        PlaceWindow(*this);
        Raise(*this);
        if (TControl* First = FirstFocus())
            First->Native().Input.call<void>("focus");
    } else {
        Raise(*this);
    }
}

void TForm::Hide() {
    FNative->Visible = false;
    FNative->Frame.set("hidden", true);
    if (Application && Application->Native().Active == this)
        Application->Native().Active = nullptr;
}

void PlaceWindow(const TForm& Form) {
    TForm::TNative& Native = Form.Native();
    if (Native.Moved)
        return;
    val Window = val::global("window");
    const TRect Area{0, 0, Window["innerWidth"].as<int>(), Window["innerHeight"].as<int>()};
    const TRect Frame = Centred(
        {Native.Client96.Width + 2 * Border, Native.Client96.Height + CaptionHeight + 2 * Border},
        Area);
    SetStyle(Native.Frame, "left", Pixels(Frame.Left));
    SetStyle(Native.Frame, "top", Pixels(Frame.Top));
}

void Raise(TForm& Form) {
    TApplication::TNative& Native = Application->Native();
    SetStyle(Form.Native().Frame, "z-index", std::to_string(++Native.Front));
    Native.Active = &Form;
}

} // namespace Platform
