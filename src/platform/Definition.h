#pragma once

#include "Types.h"

#include <optional>
#include <string>
#include <vector>

namespace Platform {

// A definition comes in two forms, both made from one template over how a setting is held. A
// unit writes a partial one (TFormDef), every setting a std::optional: a base sets what differs
// from the defaults, a derived window only what it changes. Resolve returns the resolved one
// (TResolvedForm), every setting a Plain value: the empty name of a picture, a handler or a
// control stands for none.
template <class T> using Plain = T;

template <template <class> class Setting> struct TFontOf {
    Setting<std::string> Name{};
    Setting<int> Height{}; // character height in pixels
    Setting<bool> Bold{};
    Setting<bool> Underline{};
    Setting<TColor> Color{};
};
using TFontDef = TFontOf<std::optional>;
using TResolvedFont = TFontOf<Plain>;

enum class TControlKind { Panel, Label, RadioButton, BitBtn, Button, StaticText, Image };

// What each kind of control is. Every rule that depends on a control's kind asks this table.
struct TKindTraits {
    bool TakesFocus = false; // a stop of the tab order, which a click, Space or Enter acts on
    bool HasCaption = false; // shows a text of its own
    bool IsText = false;     // a text and nothing more, which may size itself to its words
    bool IsButton = false;   // pressed, and may be its window's default
    bool IsAnswer = false;   // one of a panel's answers, of which one at a time is chosen
};

constexpr TKindTraits KindTraits(TControlKind Kind) {
    switch (Kind) {
    case TControlKind::Label:
    case TControlKind::StaticText:
        return {.HasCaption = true, .IsText = true};
    case TControlKind::RadioButton:
        return {.TakesFocus = true, .HasCaption = true, .IsAnswer = true};
    case TControlKind::BitBtn:
    case TControlKind::Button:
        return {.TakesFocus = true, .HasCaption = true, .IsButton = true};
    case TControlKind::Panel:
    case TControlKind::Image:
        break;
    }
    return {};
}

template <template <class> class Setting> struct TControlOf {
    std::string Name{};
    Setting<TControlKind> Kind{};  // given when the control is added, never when it is changed
    Setting<std::string> Parent{}; // a panel's name; the window when empty
    Setting<int> Left{};
    Setting<int> Top{};
    Setting<int> Width{};
    Setting<int> Height{};
    Setting<bool> Visible{};
    Setting<std::string> Caption{};
    TFontOf<Setting> Font{}; // on top of the parent's font
    // A panel's own background, optional in both forms: without one, its parent's shows.
    std::optional<TColor> Color{};
    Setting<TAlignment> Alignment{};
    Setting<bool> WordWrap{};
    Setting<bool> AutoSize{}; // labels grow with their text; pictures take their picture's size
    Setting<int> TabOrder{};
    Setting<std::string> Picture{}; // a picture built into the program; none when empty
    Setting<TPictureLayout> PictureLayout{};
    Setting<std::string> Description{}; // what a picture shows, for screen readers
    Setting<bool> Default{};            // Enter presses it when no other button has the focus
    Setting<std::string> OnClick{};     // a handler's name; none when empty
};
using TControlDef = TControlOf<std::optional>;
using TResolvedControl = TControlOf<Plain>;

// A part of a window where the window stands in one column, on a screen too small for it: a
// control of the window itself, a panel with the controls on it or a control alone.
struct TColumnPartDef {
    std::string Part{};
    int Percent = 100; // the size its pictures are drawn at, of the size the column gives them
};

template <template <class> class Setting> struct TFormOf {
    std::string ClassName{};
    const TFormOf<std::optional>* Base = nullptr; // the definition it changes; none once resolved
    Setting<std::string> Caption{};
    Setting<int> ClientWidth{};
    Setting<int> ClientHeight{};
    Setting<TColor> Color{};
    Setting<TPosition> Position{};
    TFontOf<Setting> Font{};
    Setting<std::string> ActiveControl{}; // has the focus when the window appears; none when empty
    Setting<std::string> OnShow{};
    Setting<std::string> OnCloseBox{}; // the title bar's close box
    // The texts a screen reader reads with the window's name when it appears, those of them in
    // view, in this order.
    Setting<std::vector<std::string>> DescribedBy{};
    std::vector<TControlOf<Setting>> Controls{}; // in creation order
    // The parts in the order they stand in the column; the parts it does not name follow, in
    // reading order. A derived window gives the whole list, or keeps its base's.
    Setting<std::vector<TColumnPartDef>> Column{};
};
using TFormDef = TFormOf<std::optional>;
using TResolvedForm = TFormOf<Plain>;

// The lists of the settings. Resolve gives each its default and takes each definition's over
// its base's by them, and the export the page's tests read walks them too, so a new setting is
// added to its struct and here.
// Each entry calls Visit with the name the export gives the setting (nullptr for the settings
// the page's tests do not read), its default, and that setting of each definition given, in the
// order the export writes them.

// A font's settings default to those of the font it lies in: a control's to its parent's, a
// window's to the defaults of FontSettings.
struct TInheritedFont {};

void FontSettings(auto&& Visit, auto&... Font) {
    Visit("name", "MS Sans Serif", Font.Name...);
    Visit("height", 11, Font.Height...);
    Visit("bold", false, Font.Bold...);
    Visit("underline", false, Font.Underline...);
    Visit("color", clWindowText, Font.Color...);
}

// Besides these, a control has its name and its kind, which a change never gives.
void ControlSettings(auto&& Visit, auto&... Control) {
    Visit("parent", "", Control.Parent...);
    Visit("left", 0, Control.Left...);
    Visit("top", 0, Control.Top...);
    Visit("width", 0, Control.Width...);
    Visit("height", 0, Control.Height...);
    Visit("autoSize", false, Control.AutoSize...); // a label's: true
    Visit("visible", true, Control.Visible...);
    Visit("caption", "", Control.Caption...);
    Visit("font", TInheritedFont{}, Control.Font...);
    Visit("alignment", TAlignment::LeftJustify, Control.Alignment...);
    Visit("wordWrap", false, Control.WordWrap...);
    Visit(nullptr, std::nullopt, Control.Color...);
    Visit(nullptr, -1, Control.TabOrder...);
    Visit(nullptr, "", Control.Picture...);
    Visit(nullptr, TPictureLayout::TopLeft, Control.PictureLayout...);
    Visit(nullptr, "", Control.Description...);
    Visit(nullptr, false, Control.Default...);
    Visit(nullptr, "", Control.OnClick...);
}

// Besides these, a window has its class name, its base and its controls.
void FormSettings(auto&& Visit, auto&... Form) {
    Visit("caption", "", Form.Caption...);
    Visit("width", 0, Form.ClientWidth...);
    Visit("height", 0, Form.ClientHeight...);
    Visit(nullptr, clGradientActiveCaption, Form.Color...);
    Visit(nullptr, TPosition::DesktopCenter, Form.Position...);
    Visit(nullptr, TInheritedFont{}, Form.Font...);
    Visit(nullptr, "", Form.ActiveControl...);
    Visit(nullptr, "", Form.OnShow...);
    Visit(nullptr, "", Form.OnCloseBox...);
    Visit(nullptr, std::vector<std::string>{}, Form.DescribedBy...);
    Visit(nullptr, std::vector<TColumnPartDef>{}, Form.Column...);
}

// Flattens a definition and its bases into one resolved definition: every control in creation
// order with every setting filled in and its font resolved through its parents.
// Throws EDefinitionError when a change names a control that does not exist, a control is
// added twice, a parent is missing, or a column names what is no control of the window itself.
TResolvedForm Resolve(const TFormDef& Definition);

} // namespace Platform
