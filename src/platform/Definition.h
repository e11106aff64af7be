#pragma once

#include "Types.h"

#include <optional>
#include <string>
#include <vector>

namespace Platform {

// Every setting is optional: a base definition sets what differs from the defaults,
// a derived definition only what it changes.
struct TFontDef {
    std::optional<std::string> Name{};
    std::optional<int> Height{}; // character height in pixels
    std::optional<bool> Bold{};
    std::optional<bool> Underline{};
    std::optional<TColor> Color{};
};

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

struct TControlDef {
    std::string Name{};
    std::optional<TControlKind> Kind{}; // given when the control is added, never when it is changed
    std::optional<std::string> Parent{}; // a panel's name; the window when left empty
    std::optional<int> Left{};
    std::optional<int> Top{};
    std::optional<int> Width{};
    std::optional<int> Height{};
    std::optional<bool> Visible{};
    std::optional<std::string> Caption{};
    TFontDef Font{}; // on top of the parent's font
    std::optional<TColor> Color{};
    std::optional<TAlignment> Alignment{};
    std::optional<bool> WordWrap{};
    std::optional<bool>
        AutoSize{}; // labels grow with their text; pictures take their picture's size
    std::optional<int> TabOrder{};
    std::optional<std::string> Picture{}; // a picture built into the program
    std::optional<TPictureLayout> PictureLayout{};
    std::optional<std::string> Description{}; // what a picture shows, for screen readers
    std::optional<bool> Default{};            // Enter presses it when no other button has the focus
    std::optional<std::string> OnClick{};
};

// A part of a window where the window stands in one column, on a screen too small for it: a
// control of the window itself, a panel with the controls on it or a control alone.
struct TColumnPartDef {
    std::string Part{};
    int Percent = 100; // the size its pictures are drawn at, of the size the column gives them
};

struct TFormDef {
    std::string ClassName{};
    const TFormDef* Base = nullptr;
    std::optional<std::string> Caption{};
    std::optional<int> ClientWidth{};
    std::optional<int> ClientHeight{};
    std::optional<TBorderStyle> BorderStyle{};
    std::optional<TColor> Color{};
    std::optional<TPosition> Position{};
    TFontDef Font{};
    std::optional<std::string> ActiveControl{}; // has the focus when the window appears
    std::optional<std::string> OnShow{};
    std::optional<std::string> OnCloseBox{}; // the title bar's close box
    // The texts a screen reader reads with the window's name when it appears, those of them in
    // view, in this order.
    std::optional<std::vector<std::string>> DescribedBy{};
    std::vector<TControlDef> Controls{}; // in creation order
    // The parts in the order they stand in the column; the parts it does not name follow, in
    // reading order. A derived window gives the whole list, or keeps its base's.
    std::optional<std::vector<TColumnPartDef>> Column{};
};

// Flattens a definition and its bases into one complete definition: every control in
// creation order with every setting filled in and its font resolved through its parents.
// Throws EDefinitionError when a change names a control that does not exist, a control is
// added twice, or a parent is missing.
TFormDef Resolve(const TFormDef& Definition);

} // namespace Platform
