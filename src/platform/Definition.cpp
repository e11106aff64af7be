#include "Definition.h"

#include <algorithm>
#include <span>

namespace Platform {
namespace {

// Takes each setting a definition gives over what Into holds, but a font: TakeFont takes that
// once the font it lies in is resolved.
struct TTake {
    template <class T, class U>
    void operator()(auto, const auto&, T& Into, const std::optional<U>& Given) const {
        if (Given)
            Into = *Given;
    }
    void operator()(auto, TInheritedFont, TResolvedFont&, const TFontDef&) const {}
};

// Gives each setting its default, but a font: Resolve gives that the font it lies in.
struct TDefault {
    void operator()(auto, const auto& Default, auto& Into) const { Into = Default; }
    void operator()(auto, TInheritedFont, TResolvedFont&) const {}
};

template <class Control> Control* Find(std::span<Control> Controls, const std::string& Name) {
    auto Found = std::find_if(Controls.begin(), Controls.end(),
                              [&Name](const Control& Each) { return Each.Name == Name; });
    return Found == Controls.end() ? nullptr : &*Found;
}

// Applies the definition's bases to Form, the first base first, then the definition.
void Apply(const TFormDef& Definition, TResolvedForm& Form) {
    if (Definition.Base)
        Apply(*Definition.Base, Form);
    Form.ClassName = Definition.ClassName;
    FormSettings(TTake{}, Form, Definition);

    for (const TControlDef& Control : Definition.Controls) {
        TResolvedControl* Existing = Find(std::span(Form.Controls), Control.Name);
        if (Control.Kind) {
            if (Existing)
                throw EDefinitionError(Definition.ClassName + " adds " + Control.Name +
                                       ", which it already has");
            Existing = &Form.Controls.emplace_back();
            Existing->Name = Control.Name;
            Existing->Kind = *Control.Kind;
            ControlSettings(TDefault{}, *Existing);
            // A label sizes itself to its text unless its definition says otherwise.
            Existing->AutoSize = Existing->Kind == TControlKind::Label;
        } else if (!Existing) {
            throw EDefinitionError(Definition.ClassName + " changes " + Control.Name +
                                   ", which it does not have");
        }
        ControlSettings(TTake{}, *Existing, Control);
    }
}

// Takes the font settings that the definition's bases, the first base first, and then the
// definition give the window, or its control Name.
void TakeFont(const TFormDef& Definition, const std::string* Name, TResolvedFont& Into) {
    if (Definition.Base)
        TakeFont(*Definition.Base, Name, Into);
    if (!Name)
        FontSettings(TTake{}, Into, Definition.Font);
    for (const TControlDef& Control : Definition.Controls)
        if (Name && Control.Name == *Name)
            FontSettings(TTake{}, Into, Control.Font);
}

} // namespace

TResolvedForm Resolve(const TFormDef& Definition) {
    TResolvedForm Form;
    FormSettings(TDefault{}, Form);
    Apply(Definition, Form);

    FontSettings(TDefault{}, Form.Font);
    TakeFont(Definition, nullptr, Form.Font);
    for (std::size_t Index = 0; Index < Form.Controls.size(); ++Index) {
        TResolvedControl& Control = Form.Controls[Index];
        const TResolvedControl* Parent = nullptr;
        if (!Control.Parent.empty()) {
            // Parents come before their children, so a parent's font is already resolved.
            Parent = Find(std::span(Form.Controls).first(Index), Control.Parent);
            if (!Parent || Parent->Kind != TControlKind::Panel)
                throw EDefinitionError(Form.ClassName + " places " + Control.Name +
                                       " on a panel it does not have: " + Control.Parent);
        }
        Control.Font = Parent ? Parent->Font : Form.Font;
        TakeFont(Definition, &Control.Name, Control.Font);
    }
    for (const TColumnPartDef& Part : Form.Column) {
        const TResolvedControl* Control = Find(std::span(Form.Controls), Part.Part);
        if (!Control || !Control->Parent.empty())
            throw EDefinitionError(Form.ClassName + " puts " + Part.Part +
                                   " in its column, which is no control of the window itself");
    }
    return Form;
}

} // namespace Platform
