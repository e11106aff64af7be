#include "Definition.h"

#include <algorithm>

namespace Platform {
namespace {

// Takes each setting a definition gives over what Into holds: a change over its base when
// merging, a definition over the defaults when resolving.
struct TTakeGiven {
    template <class T, class U>
    void operator()(auto, const auto&, T& Into, const std::optional<U>& Given) const {
        if (Given)
            Into = *Given;
    }
    template <template <class> class Setting>
    void operator()(auto, TInheritedFont, TFontOf<Setting>& Into, const TFontDef& Given) const {
        FontSettings(*this, Into, Given);
    }
};

// Gives each setting its default.
struct TDefaults {
    const TResolvedFont& Inherited;
    void operator()(auto, const auto& Default, auto& Into) const { Into = Default; }
    void operator()(auto, TInheritedFont, TResolvedFont& Into) const { Into = Inherited; }
};

TResolvedFont DefaultFont() {
    TResolvedFont Font;
    FontSettings([](auto, const auto& Default, auto& Into) { Into = Default; }, Font);
    return Font;
}

template <class Control> Control* Find(std::vector<Control>& Controls, const std::string& Name) {
    auto Found = std::find_if(Controls.begin(), Controls.end(),
                              [&Name](const Control& Each) { return Each.Name == Name; });
    return Found == Controls.end() ? nullptr : &*Found;
}

// The definition with its bases applied, before any defaults are filled in.
TFormDef Flatten(const TFormDef& Definition) {
    TFormDef Form = Definition.Base ? Flatten(*Definition.Base) : TFormDef{};
    Form.ClassName = Definition.ClassName;
    FormSettings(TTakeGiven{}, Form, Definition);

    for (const TControlDef& Control : Definition.Controls) {
        TControlDef* Existing = Find(Form.Controls, Control.Name);
        if (Control.Kind) {
            if (Existing)
                throw EDefinitionError(Definition.ClassName + " adds " + Control.Name +
                                       ", which it already has");
            Form.Controls.push_back(Control);
        } else {
            if (!Existing)
                throw EDefinitionError(Definition.ClassName + " changes " + Control.Name +
                                       ", which it does not have");
            ControlSettings(TTakeGiven{}, *Existing, Control);
        }
    }
    return Form;
}

TResolvedControl ResolveControl(const TControlDef& Given, const TResolvedFont& ParentFont) {
    TResolvedControl Control{.Name = Given.Name, .Kind = *Given.Kind};
    ControlSettings(TDefaults{ParentFont}, Control);
    Control.AutoSize = Control.Kind == TControlKind::Label;
    ControlSettings(TTakeGiven{}, Control, Given);
    return Control;
}

} // namespace

TResolvedForm Resolve(const TFormDef& Definition) {
    const TFormDef Given = Flatten(Definition);
    TResolvedForm Form{.ClassName = Given.ClassName};
    FormSettings(TDefaults{DefaultFont()}, Form);
    FormSettings(TTakeGiven{}, Form, Given);

    for (const TControlDef& Control : Given.Controls) {
        const TResolvedFont* ParentFont = &Form.Font;
        if (Control.Parent && !Control.Parent->empty()) {
            // Parents come before their children, so a parent's font is already resolved.
            const TResolvedControl* Parent = Find(Form.Controls, *Control.Parent);
            if (!Parent || Parent->Kind != TControlKind::Panel)
                throw EDefinitionError(Form.ClassName + " places " + Control.Name +
                                       " on a panel it does not have: " + *Control.Parent);
            ParentFont = &Parent->Font;
        }
        Form.Controls.push_back(ResolveControl(Control, *ParentFont));
    }
    for (const TColumnPartDef& Part : Form.Column) {
        const TResolvedControl* Control = Find(Form.Controls, Part.Part);
        if (!Control || !Control->Parent.empty())
            throw EDefinitionError(Form.ClassName + " puts " + Part.Part +
                                   " in its column, which is no control of the window itself");
    }
    return Form;
}

} // namespace Platform
