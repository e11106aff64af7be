/*
 * Turns a form written as changes to a chain of bases into a single definition with defaults
 * filled in. Resolve first has Flatten fold the bases together from the root down, while an empty
 * optional still means "not mentioned", and only then fills the gaps; the other way round, a
 * default would pass for a real change. Names that do not fit throw EDefinitionError.
 */
#include "Definition.h"

#include <algorithm>

namespace Platform {
namespace {

// An empty Change leaves Into alone, so a derived form can replace a setting but not unset it.
// False, 0 and an empty string count as set and do replace.
template <class T> void Take(std::optional<T>& Into, const std::optional<T>& Change) {
    if (Change)
        Into = Change;
}

// Fills only an empty setting, so an explicit 0 or false survives.
template <class T> void Default(std::optional<T>& Setting, T Value) {
    if (!Setting)
        Setting = std::move(Value);
}

// Goes field by field, so a change of height alone keeps the inherited name and colour.
void Merge(TFontDef& Into, const TFontDef& Change) {
    Take(Into.Name, Change.Name);
    Take(Into.Height, Change.Height);
    Take(Into.Bold, Change.Bold);
    Take(Into.Underline, Change.Underline);
    Take(Into.Color, Change.Color);
}

// Name and Kind are left out: the name is how the control was found, and its kind stays as first
// added. A setting missing from this list would be dropped from changes without an error.
void Merge(TControlDef& Into, const TControlDef& Change) {
    Take(Into.Parent, Change.Parent);
    Take(Into.Left, Change.Left);
    Take(Into.Top, Change.Top);
    Take(Into.Width, Change.Width);
    Take(Into.Height, Change.Height);
    Take(Into.Visible, Change.Visible);
    Take(Into.Caption, Change.Caption);
    Merge(Into.Font, Change.Font);
    Take(Into.Color, Change.Color);
    Take(Into.Alignment, Change.Alignment);
    Take(Into.WordWrap, Change.WordWrap);
    Take(Into.AutoSize, Change.AutoSize);
    Take(Into.TabOrder, Change.TabOrder);
    Take(Into.Picture, Change.Picture);
    Take(Into.PictureLayout, Change.PictureLayout);
    Take(Into.Description, Change.Description);
    Take(Into.Default, Change.Default);
    Take(Into.OnClick, Change.OnClick);
}

// Null when no control has the name. The pointer leads into the vector, so it must not be used
// after a control is added.
TControlDef* Find(std::vector<TControlDef>& Controls, const std::string& Name) {
    auto Found = std::find_if(Controls.begin(), Controls.end(),
                              [&Name](const TControlDef& Control) { return Control.Name == Name; });
    return Found == Controls.end() ? nullptr : &*Found;
}

// The definition with its bases applied, before any defaults are filled in.
TFormDef Flatten(const TFormDef& Definition) {
    // The recursion ends at the form without a base and works on copies, so a base shared by
    // several forms stays as it was. For TForm3, TForm1 is flattened first, then Height 41
    // replaces that of its RadioButton1.
    TFormDef Form = Definition.Base ? Flatten(*Definition.Base) : TFormDef{};
    Form.ClassName = Definition.ClassName;
    Take(Form.Caption, Definition.Caption);
    Take(Form.ClientWidth, Definition.ClientWidth);
    Take(Form.ClientHeight, Definition.ClientHeight);
    Take(Form.BorderStyle, Definition.BorderStyle);
    Take(Form.Color, Definition.Color);
    Take(Form.Position, Definition.Position);
    Merge(Form.Font, Definition.Font);
    Take(Form.ActiveControl, Definition.ActiveControl);
    Take(Form.DescribedBy, Definition.DescribedBy);
    Take(Form.OnShow, Definition.OnShow);
    Take(Form.OnCloseBox, Definition.OnCloseBox);
    // The list of parts is replaced whole, not merged part by part.
    Take(Form.Column, Definition.Column);

    for (const TControlDef& Control : Definition.Controls) {
        // Searches what the bases and the earlier entries gave, so adding a name twice within one
        // form fails too.
        TControlDef* Existing = Find(Form.Controls, Control.Name);
        if (Control.Kind) {
            if (Existing)
                throw EDefinitionError(Definition.ClassName + " adds " + Control.Name +
                                       ", which it already has");
            // Appending keeps inherited controls ahead of new ones, and this order decides which
            // panels a control may name as its parent.
            Form.Controls.push_back(Control);
        } else {
            if (!Existing)
                throw EDefinitionError(Definition.ClassName + " changes " + Control.Name +
                                       ", which it does not have");
            Merge(*Existing, Control);
        }
    }
    return Form;
}

} // namespace

TFormDef Resolve(const TFormDef& Definition) {
    TFormDef Form = Flatten(Definition);
    Default(Form.Caption, std::string{});
    Default(Form.ClientWidth, 0);
    Default(Form.ClientHeight, 0);
    Default(Form.BorderStyle, TBorderStyle::ToolWindow);
    Default(Form.Color, clGradientActiveCaption);
    Default(Form.Position, TPosition::DesktopCenter);
    Default(Form.Font.Name, std::string{"MS Sans Serif"});
    Default(Form.Font.Height, 11);
    Default(Form.Font.Bold, false);
    Default(Form.Font.Underline, false);
    Default(Form.Font.Color, clWindowText);

    for (TControlDef& Control : Form.Controls) {
        // An empty parent means the control belongs to the window itself.
        Default(Control.Parent, std::string{});
        const TFontDef* ParentFont = &Form.Font;
        if (!Control.Parent->empty()) {
            // Parents come before their children, so a parent's font is already resolved.
            const TControlDef* Parent = Find(Form.Controls, *Control.Parent);
            // Both pointers lead into the same vector, so comparing them compares positions: a
            // parent at or after its child is refused, which also rules out cycles.
            if (!Parent || Parent >= &Control || Parent->Kind != TControlKind::Panel)
                throw EDefinitionError(Form.ClassName + " places " + Control.Name +
                                       " on a panel it does not have: " + *Control.Parent);
            ParentFont = &Parent->Font;
        }
        // Starts from the parent's complete font and lays the control's own settings over it:
        // under a form left at height 11, a control that sets only Bold comes out bold at 11.
        TFontDef Font = *ParentFont;
        Merge(Font, Control.Font);
        Control.Font = Font;
        Default(Control.Left, 0);
        Default(Control.Top, 0);
        Default(Control.Width, 0);
        Default(Control.Height, 0);
        Default(Control.Visible, true);
        Default(Control.Caption, std::string{});
        Default(Control.Alignment, TAlignment::LeftJustify);
        Default(Control.WordWrap, false);
        // A label sizes itself unless its definition says otherwise; other kinds do so only when
        // told to.
        Default(Control.AutoSize, Control.Kind == TControlKind::Label);
        Default(Control.TabOrder, -1);
        Default(Control.PictureLayout, TPictureLayout::TopLeft);
        Default(Control.Default, false);
    }
    Default(Form.Column, std::vector<TColumnPartDef>{});
    Default(Form.DescribedBy, std::vector<std::string>{});
    // Runs after the controls' loop because it reads each Parent, which is sure to be set only by
    // then. A control inside a panel is refused, as it moves with its panel.
    for (const TColumnPartDef& Part : *Form.Column) {
        const TControlDef* Control = Find(Form.Controls, Part.Part);
        if (!Control || !Control->Parent->empty())
            throw EDefinitionError(Form.ClassName + " puts " + Part.Part +
                                   " in its column, which is no control of the window itself");
    }
    return Form;
}

} // namespace Platform
