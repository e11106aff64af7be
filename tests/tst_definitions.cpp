// Window definitions: how a derived definition applies to its base, the definitions the
// platform refuses, every control of every window standing at its box, and every text in a font
// with a stand-in.

#include "MissingHandler.h"
#include "Program.h"
#include "platform/Layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>

using namespace Platform;

namespace {

TEST(Resolve, ADerivedDefinitionChangesOnlyWhatItNames) {
    const TFormDef Base{.ClassName = "TBase",
                        .Caption = "base",
                        .Font = {.Name = "Arial", .Height = 11},
                        .Controls =
                            {
                                {.Name = "Panel",
                                 .Kind = TControlKind::Panel,
                                 .Font = {.Height = 13, .Bold = true}},
                                {.Name = "Text",
                                 .Kind = TControlKind::Label,
                                 .Parent = "Panel",
                                 .Left = 1,
                                 .Top = 2,
                                 .Width = 3,
                                 .Height = 4,
                                 .Caption = "old"},
                            },
                        .Column = {{{.Part = "Panel", .Percent = 50}}}};
    const TFormDef Derived{.ClassName = "TDerived",
                           .Base = &Base,
                           .Controls = {
                               {.Name = "Text", .Top = 20, .Caption = "new", .AutoSize = false},
                               {.Name = "More", .Kind = TControlKind::Button},
                           }};
    const TResolvedForm Form = Resolve(Derived);
    EXPECT_EQ(Form.ClassName, "TDerived");
    EXPECT_EQ(Form.Caption, "base");
    ASSERT_EQ(Form.Controls.size(), 3u);
    const TResolvedControl& Text = Form.Controls[1];
    EXPECT_EQ((TRect{Text.Left, Text.Top, Text.Width, Text.Height}), (TRect{1, 20, 3, 4}));
    EXPECT_EQ(Text.Caption, "new");
    EXPECT_EQ(Text.AutoSize, false);
    // The label's font comes through its panel from the window.
    EXPECT_EQ(Text.Font.Name, "Arial");
    EXPECT_EQ(Text.Font.Height, 13);
    EXPECT_EQ(Text.Font.Bold, true);
    EXPECT_EQ(Form.Controls[2].Name, "More");
    EXPECT_EQ(Form.Controls[2].Parent, "");
    // The column it does not give is its base's.
    ASSERT_EQ(Form.Column.size(), 1u);
    EXPECT_EQ(Form.Column.front().Part, "Panel");
    EXPECT_EQ(Form.Column.front().Percent, 50);
    EXPECT_EQ(Resolve(Base).Controls[1].Caption, "old");
}

// A font is resolved once every base is applied: a derived window's font reaches the controls
// its base added, through their panels, and a change to a control's font keeps what its base
// gave it.
TEST(Resolve, AFontComesThroughEveryBase) {
    const TFormDef Base{
        .ClassName = "TBase",
        .Font = {.Name = "Arial", .Height = 11},
        .Controls = {{.Name = "Panel", .Kind = TControlKind::Panel, .Font = {.Bold = true}},
                     {.Name = "Text",
                      .Kind = TControlKind::Label,
                      .Parent = "Panel",
                      .Font = {.Height = 13}}}};
    const TFormDef Derived{.ClassName = "TDerived",
                           .Base = &Base,
                           .Font = {.Name = "Times New Roman"},
                           .Controls = {{.Name = "Text", .Font = {.Underline = true}}}};
    const TResolvedFont Font = Resolve(Derived).Controls[1].Font;
    EXPECT_EQ(Font.Name, "Times New Roman");
    EXPECT_EQ(Font.Height, 13);
    EXPECT_TRUE(Font.Bold);
    EXPECT_TRUE(Font.Underline);
    EXPECT_EQ(Font.Color, clWindowText);
}

// A window's column is made of the window's own controls: none it does not have, none that
// stands in a panel.
TEST(Resolve, RefusesAColumnOfWhatIsNoControlOfTheWindow) {
    // Panel9 does not exist at all; Label1 does exist, but stands inside Panel1.
    for (const char* Part : {"Panel9", "Label1"}) {
        const TFormDef Form{
            .ClassName = "TColumn",
            .Controls = {{.Name = "Panel1", .Kind = TControlKind::Panel},
                         {.Name = "Label1", .Kind = TControlKind::Label, .Parent = "Panel1"}},
            .Column = {{{.Part = Part}}}};
        EXPECT_THROW(Resolve(Form), EDefinitionError) << Part;
    }
}

// One entry that makes an otherwise sound definition invalid. Case becomes the test's name, so it
// must be unique and hold only letters, digits or underscores.
struct TBadDefinition {
    std::string Case;
    TControlDef Control;
};

class RefusedDefinition : public testing::TestWithParam<TBadDefinition> {};

TEST_P(RefusedDefinition, IsAnError) {
    static const TFormDef Base{
        .ClassName = "TBase",
        .Controls = {{.Name = "Panel1", .Kind = TControlKind::Panel},
                     {.Name = "Label1", .Kind = TControlKind::Label, .Parent = "Panel1"}}};
    // The entry under test is the one thing the derived definition adds, so a refusal can come
    // from nothing else.
    const TFormDef Derived{
        .ClassName = "TDerived", .Base = &Base, .Controls = {GetParam().Control}};
    EXPECT_THROW(Resolve(Derived), EDefinitionError);
}

// The first entry has no Kind and so claims to change a control, but no Label9 is there. The other
// three have one and so add a control: under a name already taken, in a panel that does not exist,
// and in a label, which cannot hold children.
INSTANTIATE_TEST_SUITE_P(
    Controls, RefusedDefinition,
    testing::Values(
        TBadDefinition{"ChangesAMissingControl", {.Name = "Label9", .Caption = "?"}},
        TBadDefinition{"AddsAControlTwice", {.Name = "Label1", .Kind = TControlKind::Label}},
        TBadDefinition{"NamesAMissingPanel",
                       {.Name = "Label2", .Kind = TControlKind::Label, .Parent = "Panel9"}},
        TBadDefinition{"NamesALabelAsParent",
                       {.Name = "Label2", .Kind = TControlKind::Label, .Parent = "Label1"}}),
    [](const auto& Info) { return Info.param.Case; });

// Windows whose definitions name what their class does not have (TMissingHandler too).
class TMissingShowHandler : public TForm1 {
public:
    static const TFormDef& Definition() {
        // A function-local static, so the reference returned, and the pointer to the base's
        // definition in it, stay valid after the call.
        static const TFormDef Form{.ClassName = "TMissingShowHandler",
                                   .Base = &TForm1::Definition(),
                                   .OnShow = "FormShow"};
        return Form;
    }
};

class TMissingControl : public TForm1 {
public:
    static const TFormDef& Definition() {
        static const TFormDef Form{
            .ClassName = "TMissingControl",
            .Base = &TForm1::Definition(),
            .Controls = {{.Name = "RadioButton4", .Kind = TControlKind::Label}}};
        return Form;
    }
};

// The definition holds together by itself, so Resolve has no cause to refuse it. The clash shows
// when the control is bound: the field wants a radio button and the definition makes a label of
// that name.
class TMissingFieldControl : public TForm {
public:
    TRadioButton* RadioButton1 = nullptr;
    static const TFormDef& Definition() {
        static const TFormDef Form{
            .ClassName = "TMissingFieldControl",
            .Controls = {{.Name = "RadioButton1", .Kind = TControlKind::Label}}};
        return Form;
    }

protected:
    void BindControls() override { Bind(RadioButton1, "RadioButton1"); }
};

TEST(CreateForm, RefusesADefinitionNamingAMissingHandlerOrControl) {
    TProgram Program;
    // The pointer carries nothing but its type, which tells CreateForm the class to build.
    TMissingHandler* MissingHandler = nullptr;
    EXPECT_THROW(Program.Application.CreateForm(MissingHandler), EDefinitionError);
    TMissingShowHandler* MissingShowHandler = nullptr;
    EXPECT_THROW(Program.Application.CreateForm(MissingShowHandler), EDefinitionError);
    TMissingControl* MissingControl = nullptr;
    EXPECT_THROW(Program.Application.CreateForm(MissingControl), EDefinitionError);
    TMissingFieldControl* MissingField = nullptr;
    EXPECT_THROW(Program.Application.CreateForm(MissingField), EDefinitionError);
}

// Every control of every window stands at the box its definition gives, within its parent.
TEST(Windows, EveryControlStandsAtItsBox) {
    TProgram Program;
    for (auto [Form, Definition] : Definitions()) {
        const TResolvedForm Resolved = Resolve(*Definition);
        ASSERT_EQ(Form->Controls().size(), Resolved.Controls.size());
        for (const TResolvedControl& Control : Resolved.Controls) {
            SCOPED_TRACE(Form->Name() + "." + Control.Name);
            const TControl* Built = Form->FindControl(Control.Name);
            ASSERT_TRUE(Built);
            const TRect Box = Built->BoundsRect();
            EXPECT_EQ(Box.Left, Control.Left);
            EXPECT_EQ(Box.Top, Control.Top);
            EXPECT_EQ(Built->Visible(), Control.Visible);
            if (!Control.AutoSize) {
                EXPECT_EQ(Box, (TRect{Control.Left, Control.Top, Control.Width, Control.Height}));
            } else if (Control.WordWrap) {
                // A growing label keeps its width and takes the height its lines need.
                EXPECT_EQ(Box.Width, Control.Width);
                EXPECT_GT(Box.Height, 0);
            }
        }
    }
}

// Every text is drawn in a font of the table of stand-ins, in a weight the table gives it: the
// page carries those faces alone, and the desktops without the font put the stand-in in its
// place.
TEST(Windows, EveryTextIsInAFontAndWeightWithAStandIn) {
    TProgram Program;
    const std::span<const TStandInFont> Fonts = StandInFonts();
    for (auto [Form, Definition] : Definitions())
        for (const TResolvedControl& Control : Resolve(*Definition).Controls) {
            if (!KindTraits(Control.Kind).HasCaption)
                continue;
            SCOPED_TRACE(Form->Name() + "." + Control.Name);
            const auto Font =
                std::find_if(Fonts.begin(), Fonts.end(), [&](const TStandInFont& Row) {
                    return Row.Font == Control.Font.Name;
                });
            ASSERT_NE(Font, Fonts.end()) << Control.Font.Name;
            const std::string Weight = Control.Font.Bold ? " bold " : " normal ";
            EXPECT_NE((" " + std::string(Font->Weights) + " ").find(Weight), std::string::npos)
                << Control.Font.Name << Weight;
        }
}

// A few boxes straight from the layout, against typing slips in the definitions.
TEST(Windows, DerivedWindowsTakeTheirOwnBoxes) {
    TProgram Program;
    // Boxes are left, top, width, height: {24, 232, 321, 17} is 321 wide and 17 high. They are
    // typed out here and not taken from Resolve, which would repeat a slip in a definition on both
    // sides of the comparison.
    struct TExpected {
        TForm* Form;
        const char* Control;
        TRect Box;
    };
    // Copies the global window pointers, so it has to be filled after the program has made the
    // windows.
    const TExpected Cases[] = {
        {Form1, "RadioButton4", {24, 232, 321, 17}},  {Form3, "Label1", {16, 8, 345, 57}},
        {Form3, "RadioButton3", {24, 157, 329, 36}},  {Form10, "RadioButton2", {24, 90, 337, 47}},
        {Form10, "RadioButton4", {24, 232, 321, 17}}, {Form11, "BitBtn1", {64, 408, 113, 25}},
        {Form11, "BitBtn2", {408, 408, 75, 25}},      {Form11, "Image6", {272, 136, 49, 49}},
        {AboutBox, "Image1", {23, 12, 250, 41}},      {AboutBox, "OKButton", {119, 492, 75, 25}},
    };
    for (const TExpected& Case : Cases)
        EXPECT_EQ(Case.Form->FindControl(Case.Control)->BoundsRect(), Case.Box)
            << Case.Form->Name() << "." << Case.Control;
    // The three characters are one byte each, so the cut cannot split a multi-byte letter that
    // follows them.
    EXPECT_EQ(Form7->FindControl("Label1")->Caption().substr(0, 3), "7. ");
}

} // namespace
