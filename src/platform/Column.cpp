#include "Column.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Platform {
namespace {

// Around the column's parts and between them; inside a panel; between a part's controls.
constexpr int Margin = 8;
constexpr int Padding = 12;
constexpr int Gap = 8;
// Around a button's caption, and above and below an answer's text.
constexpr int ButtonPadding = 16;
constexpr int AnswerPadding = 4;

bool IsPanel(const TResolvedControl& Control) {
    return Control.Kind == TControlKind::Panel;
}

bool IsPicture(const TResolvedControl& Control) {
    return Control.Kind == TControlKind::Image;
}

bool IsButton(const TResolvedControl& Control) {
    return KindTraits(Control.Kind).IsButton;
}

bool HasText(const TResolvedControl& Control) {
    return KindTraits(Control.Kind).HasCaption;
}

TRect BoxOf(const TResolvedControl& Control) {
    return {Control.Left, Control.Top, Control.Width, Control.Height};
}

// A control of the window stands on a panel of the window where its middle lies on it.
bool StandsOn(const TRect& Box, const TRect& Panel) {
    const int X = Box.Left + Box.Width / 2;
    const int Y = Box.Top + Box.Height / 2;
    return X >= Panel.Left && X < Panel.Left + Panel.Width && Y >= Panel.Top &&
           Y < Panel.Top + Panel.Height;
}

// A part: a control of the window, with the controls in it and on it where it is a panel, in
// reading order, each with its box in the part's own pixels.
struct TPart {
    std::size_t Own;
    int Percent = 100;
    std::vector<std::size_t> Items;
};

// Reading order: line by line from the top, each line from the left.
bool ReadsBefore(const TRect& A, const TRect& B) {
    return A.Top != B.Top ? A.Top < B.Top : A.Left < B.Left;
}

// Puts a few things in reading order, those that read alike in the order they came: the
// lists are short, and the page carries every byte of a library's sort.
template <class TThing, class TBoxOf>
void SortByReading(std::vector<TThing>& Things, TBoxOf BoxOf) {
    for (std::size_t At = 1; At < Things.size(); ++At)
        for (std::size_t Before = At;
             Before > 0 && ReadsBefore(BoxOf(Things[Before]), BoxOf(Things[Before - 1])); --Before)
            std::swap(Things[Before], Things[Before - 1]);
}

// Boxes gives each control's box in its part's pixels: a panel's controls keep theirs, those
// standing on it are moved into its pixels.
std::vector<TPart> Parts(const TColumnWindow& Window, std::vector<TRect>& Boxes) {
    const auto& Controls = Window.Controls;
    std::vector<TPart> Parts;
    std::vector<std::size_t> Standing;
    for (std::size_t Index = 0; Index < Controls.size(); ++Index)
        if (Controls[Index]->Parent.empty()) {
            if (IsPanel(*Controls[Index]))
                Parts.push_back({Index, 100, {}});
            else
                Standing.push_back(Index);
        }
    for (TPart& Part : Parts)
        for (std::size_t Index = 0; Index < Controls.size(); ++Index)
            if (Controls[Index]->Parent == Controls[Part.Own]->Name)
                Part.Items.push_back(Index);
    std::vector<TPart> Alone;
    for (const std::size_t Index : Standing) {
        const auto On = std::find_if(Parts.begin(), Parts.end(), [&](const TPart& Part) {
            return StandsOn(Boxes[Index], Boxes[Part.Own]);
        });
        if (On == Parts.end()) {
            Alone.push_back({Index, 100, {Index}});
            continue;
        }
        On->Items.push_back(Index);
        Boxes[Index].Left -= Boxes[On->Own].Left;
        Boxes[Index].Top -= Boxes[On->Own].Top;
    }
    Parts.insert(Parts.end(), Alone.begin(), Alone.end());
    for (TPart& Part : Parts)
        SortByReading(Part.Items, [&](std::size_t Index) { return Boxes[Index]; });

    // Those the window names first, in its order; the others after them, in reading order.
    std::vector<TPart> Ordered;
    for (const TColumnPartDef& Named : Window.Parts) {
        const auto Found = std::find_if(Parts.begin(), Parts.end(), [&](const TPart& Part) {
            return Controls[Part.Own]->Name == Named.Part;
        });
        if (Found == Parts.end())
            continue;
        Found->Percent = Named.Percent;
        Ordered.push_back(*Found);
        Parts.erase(Found);
    }
    SortByReading(Parts, [&](const TPart& Part) { return Boxes[Part.Own]; });
    Ordered.insert(Ordered.end(), Parts.begin(), Parts.end());
    return Ordered;
}

int Scaled(int Length, double Scale) {
    return int(std::lround(Length * Scale));
}

} // namespace

bool NeedsColumn(TSize Frame, TSize Screen) {
    return Screen.Width < UprightWidth || Frame.Width > Screen.Width ||
           Frame.Height > Screen.Height;
}

int ColumnWidth(TSize Screen) {
    return std::min(Screen.Width, UprightWidth);
}

TColumnWindow ColumnWindow(const TResolvedForm& Form) {
    TColumnWindow Window{{}, Form.Column};
    for (const TResolvedControl& Control : Form.Controls)
        Window.Controls.push_back(&Control);
    return Window;
}

std::vector<std::size_t> ColumnOrder(const TColumnWindow& Window) {
    const auto& Controls = Window.Controls;
    std::vector<TRect> Boxes;
    for (const TResolvedControl* Control : Controls)
        Boxes.push_back(BoxOf(*Control));
    std::vector<std::size_t> Order;
    for (const TPart& Part : Parts(Window, Boxes)) {
        if (IsPanel(*Controls[Part.Own]))
            Order.push_back(Part.Own);
        Order.insert(Order.end(), Part.Items.begin(), Part.Items.end());
    }
    return Order;
}

TColumn LayOutInColumn(const TColumnWindow& Window, const std::vector<TRect>& WindowBoxes,
                       const std::vector<bool>& Visible, int Width, const TColumnMeasure& Measure) {
    const auto& Controls = Window.Controls;
    std::vector<TRect> Boxes = WindowBoxes;
    TColumn Column;
    Column.Controls.resize(Controls.size());
    for (std::size_t Index = 0; Index < Controls.size(); ++Index) {
        const TResolvedControl& Control = *Controls[Index];
        const int Least = IsButton(Control) ? ColumnButtonTextHeight : ColumnTextHeight;
        Column.Controls[Index].CharacterHeight =
            HasText(Control) ? std::max(Control.Font.Height, Least) : 0;
    }
    const int PartWidth = Width - 2 * Margin;
    int Top = Margin;
    for (const TPart& Part : Parts(Window, Boxes)) {
        if (!Visible[Part.Own])
            continue;
        const bool Panel = IsPanel(*Controls[Part.Own]);
        const int Inset = Panel ? Padding : 0;
        const int Inner = PartWidth - 2 * Inset;
        // Each control's box in the part's pixels, Down from the part's top.
        int Down = Inset;
        const auto Place = [&](std::size_t Index, TRect Box) {
            Column.Controls[Index].Box = Box;
            Down = Box.Top + Box.Height + Gap;
        };
        // What takes room: what is shown, and every picture, which keeps its place in its
        // figure whether shown or not.
        std::vector<std::size_t> Items;
        std::copy_if(Part.Items.begin(), Part.Items.end(), std::back_inserter(Items),
                     [&](std::size_t Index) {
                         return (Visible[Index] || IsPicture(*Controls[Index])) &&
                                !IsPanel(*Controls[Index]);
                     });
        for (std::size_t At = 0; At < Items.size();) {
            const TResolvedControl& Control = *Controls[Items[At]];
            const int Height = Column.Controls[Items[At]].CharacterHeight;
            if (IsPicture(Control) || IsButton(Control)) {
                // A run of pictures is one figure, scaled as one; a run of buttons one row.
                std::size_t End = At;
                while (End < Items.size() &&
                       IsPicture(*Controls[Items[End]]) == IsPicture(Control) &&
                       IsButton(*Controls[Items[End]]) == IsButton(Control))
                    ++End;
                const std::vector<std::size_t> Run(Items.begin() + std::ptrdiff_t(At),
                                                   Items.begin() + std::ptrdiff_t(End));
                At = End;
                if (std::none_of(Run.begin(), Run.end(),
                                 [&](std::size_t Index) { return Visible[Index]; }))
                    continue;
                if (IsPicture(Control)) {
                    int Left = Boxes[Run[0]].Left, Right = Left, Upper = Boxes[Run[0]].Top,
                        Lower = Upper;
                    for (const std::size_t Index : Run) {
                        const TRect& Box = Boxes[Index];
                        Left = std::min(Left, Box.Left);
                        Upper = std::min(Upper, Box.Top);
                        Right = std::max(Right, Box.Left + Box.Width);
                        Lower = std::max(Lower, Box.Top + Box.Height);
                    }
                    const double Scale =
                        std::min(1.0, double(Inner) / (Right - Left)) * Part.Percent / 100.0;
                    const int FigureLeft = Inset + (Inner - Scaled(Right - Left, Scale)) / 2;
                    const int FigureTop = Down;
                    for (const std::size_t Index : Run) {
                        const TRect& Box = Boxes[Index];
                        Place(Index, {FigureLeft + Scaled(Box.Left - Left, Scale),
                                      FigureTop + Scaled(Box.Top - Upper, Scale),
                                      Scaled(Box.Width, Scale), Scaled(Box.Height, Scale)});
                    }
                    Down = FigureTop + Scaled(Lower - Upper, Scale) + Gap;
                    continue;
                }
                const int Count = int(Run.size());
                const int Share = (Inner - (Count - 1) * Gap) / Count;
                const bool OneRow = std::all_of(Run.begin(), Run.end(), [&](std::size_t Index) {
                    return Measure(*Controls[Index], Column.Controls[Index].CharacterHeight, -1)
                                   .Width +
                               2 * ButtonPadding <=
                           Share;
                });
                const int RowTop = Down;
                for (int Button = 0; Button < Count; ++Button)
                    Place(Run[std::size_t(Button)],
                          OneRow ? TRect{Inset + Button * (Share + Gap), RowTop, Share,
                                         ColumnTapHeight}
                                 : TRect{Inset, Down, Inner, ColumnTapHeight});
                continue;
            }
            const std::size_t Index = Items[At++];
            if (KindTraits(Control.Kind).IsAnswer) {
                const int Text = Measure(Control, Height, Inner - ColumnAnswerMark).Height;
                Place(Index,
                      {Inset, Down, Inner, std::max(ColumnTapHeight, Text + 2 * AnswerPadding)});
                continue;
            }
            // A text that would not fit on one line wraps.
            TSize Text = Measure(Control, Height, -1);
            if (Control.WordWrap || Text.Width > Inner)
                Text = Measure(Control, Height, Inner);
            Place(Index, {Inset, Down, Inner, Text.Height});
        }
        if (Down == Inset)
            continue; // a panel with nothing shown on it
        const int PartHeight = Down - Gap + Inset;
        const TRect PartBox{Margin, Top, PartWidth, PartHeight};
        if (Panel)
            Column.Controls[Part.Own].Box = PartBox;
        for (const std::size_t Index : Part.Items)
            if (Controls[Index]->Parent.empty()) {
                Column.Controls[Index].Box.Left += PartBox.Left;
                Column.Controls[Index].Box.Top += PartBox.Top;
            }
        Top += PartHeight + Margin;
    }
    Column.Height = Top;
    return Column;
}

} // namespace Platform
