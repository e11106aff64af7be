// What every toolkit does alike, through the platform's interface: the keyboard's order, the
// answers as a group, Enter, the first focus, the boxes of texts and pictures, and the window
// definitions a window refuses.

#include "Program.h"
#include "platform/Layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Platform;
using testing::ElementsAre;

namespace {

std::vector<std::string> Names(const std::vector<TControl*>& Controls) {
    std::vector<std::string> Result;
    for (const TControl* Control : Controls)
        Result.push_back(Control ? Control->Name() : "none");
    return Result;
}

class Keyboard : public testing::Test {
protected:
    TProgram Program;
    TApplication& App = Program.Application;
};

// By TabOrder within each parent, into a panel where the panel stands; only the controls that
// take the focus.
TEST_F(Keyboard, TheTabOrderGoesByTabOrderWithinEachPanel) {
    EXPECT_THAT(Names(Form1->TabOrder()),
                ElementsAre("RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4",
                            "BitBtn1", "BitBtn2", "BitBtn3"));
    EXPECT_THAT(Names(AboutBox->TabOrder()), ElementsAre("BitBtn1", "OKButton"));
}

// The answers are one stop: the chosen one, or the first; what is out of view is passed by.
TEST_F(Keyboard, TabStopsAtOneAnswerAndPassesByWhatIsOutOfView) {
    App.ShowMainForm();
    const auto Stop = [](const TForm& Form, const char* From, int Step) {
        TControl* Next = Form.NextTabStop(From ? Form.FindControl(From) : nullptr, Step);
        return Next ? Next->Name() : "none";
    };
    EXPECT_EQ(Stop(*Form1, nullptr, 1), "RadioButton1");
    EXPECT_EQ(Stop(*Form1, nullptr, -1), "BitBtn3");
    EXPECT_EQ(Stop(*Form1, "RadioButton1", 1), "BitBtn1");
    Form1->RadioButton3->SetChecked(true);
    EXPECT_EQ(Stop(*Form1, "BitBtn1", -1), "RadioButton3");
    EXPECT_EQ(Stop(*Form1, "BitBtn3", 1), "RadioButton3");
    EXPECT_EQ(Stop(*Form1, "RadioButton3", -1), "BitBtn3");

    Form11->Show();
    EXPECT_EQ(Stop(*Form11, nullptr, 1), "BitBtn1");
    EXPECT_EQ(Stop(*Form11, "BitBtn2", 1), "BitBtn1");
    EXPECT_EQ(Stop(*Form11, "BitBtn1", -1), "BitBtn2");
}

TEST_F(Keyboard, ArrowsGoRoundTheAnswersAndAChosenAnswerGoesAlong) {
    App.ShowMainForm();
    EXPECT_EQ(Form1->NextAnswer(*Form1->RadioButton1, -1), Form1->RadioButton4);
    EXPECT_EQ(Form1->NextAnswer(*Form1->RadioButton4, 1), Form1->RadioButton1);
    for (int Points = 0; Points <= 3; ++Points)
        EXPECT_FALSE(AnswerWorth(*Form1, Points).Checked()) << "nothing chosen moves nothing";
    Form1->RadioButton2->SetChecked(true);
    EXPECT_EQ(Form1->NextAnswer(*Form1->RadioButton2, 1), Form1->RadioButton3);
    EXPECT_TRUE(Form1->RadioButton3->Checked());
    EXPECT_FALSE(Form1->RadioButton2->Checked());
    EXPECT_THAT(Form1->AnswerGroup(*Form1->RadioButton1).size(), 4u);
}

TEST_F(Keyboard, EnterPressesTheFocusedButtonElseTheDefaultButton) {
    App.ShowMainForm();
    // A question window has no default button: Enter on an answer does nothing.
    Form1->PressEnter(Form1->RadioButton1);
    EXPECT_THAT(VisibleForms(App), ElementsAre(Form1));
    Form1->PressEnter(Form1->FindControl("BitBtn1"));
    EXPECT_TRUE(AboutBox->Visible());
    ASSERT_EQ(AboutBox->DefaultButton(), AboutBox->FindControl("OKButton"));
    AboutBox->PressEnter(nullptr);
    EXPECT_FALSE(AboutBox->Visible());
}

TEST_F(Keyboard, AWindowAppearsWithTheFocusOnItsActiveControlElseItsFirstStop) {
    App.ShowMainForm();
    Form11->Show();
    AboutBox->Show();
    EXPECT_EQ(AboutBox->FirstFocus(), AboutBox->FindControl("OKButton"));
    EXPECT_EQ(Form1->FirstFocus(), Form1->RadioButton1);
    EXPECT_EQ(Form11->FirstFocus(), Form11->FindControl("BitBtn1"));
}

// A label's box from a measure that wraps at 100 per line of 10, and is 250 wide on one.
TEST(Layout, ALabelSizesItselfOnlyWhereItsDefinitionSays) {
    const TMeasure Measure = [](int Width) {
        return Width < 0 ? TSize{250, 10} : TSize{std::min(Width, 250), 10 * ((249 / Width) + 1)};
    };
    const auto Fit = [&](TControlKind Kind, bool AutoSize, bool WordWrap) {
        TControlDef Label{.Name = "Label1", .Kind = Kind};
        Label.AutoSize = AutoSize;
        Label.WordWrap = WordWrap;
        return FitLabel(Label, {100, 40}, Measure);
    };
    EXPECT_EQ(Fit(TControlKind::Label, false, true), (TSize{100, 40}));
    EXPECT_EQ(Fit(TControlKind::Label, true, true), (TSize{100, 30}));
    EXPECT_EQ(Fit(TControlKind::Label, true, false), (TSize{250, 10}));
    EXPECT_EQ(Fit(TControlKind::StaticText, true, false), (TSize{250, 10}));
    EXPECT_EQ(Fit(TControlKind::Image, true, false), (TSize{100, 40}));
}

struct TPictureCase {
    std::string Case;
    TPictureLayout Layout;
    TSize Picture;
    TRect Expected; // in a box of 100 x 50
};

void PrintTo(const TPictureCase& Case, std::ostream* Out) {
    *Out << Case.Case;
}

class PictureLayout : public testing::TestWithParam<TPictureCase> {};

TEST_P(PictureLayout, PlacesThePictureInItsBox) {
    EXPECT_EQ(PictureRect(GetParam().Layout, {100, 50}, GetParam().Picture), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PictureLayout,
    testing::Values(
        TPictureCase{"TopLeftAtItsOwnSize", TPictureLayout::TopLeft, {120, 60}, {0, 0, 120, 60}},
        TPictureCase{"CentredSmaller", TPictureLayout::Center, {41, 20}, {29, 15, 41, 20}},
        TPictureCase{"CentredLarger", TPictureLayout::Center, {121, 61}, {-10, -5, 121, 61}},
        TPictureCase{"ProportionalFitting", TPictureLayout::Proportional, {16, 16}, {0, 0, 16, 16}},
        TPictureCase{
            "ProportionalTooWide", TPictureLayout::Proportional, {300, 90}, {0, 0, 100, 30}},
        TPictureCase{
            "ProportionalTooHigh", TPictureLayout::Proportional, {30, 100}, {0, 0, 15, 50}}),
    [](const auto& Info) { return Info.param.Case; });

// A window of one panel and the buttons BadDefinition adds to it.
class TBadButtons : public TForm {
public:
    static inline std::vector<TControlDef> Added;
    static inline std::optional<std::string> Focused;
    static const TFormDef& Definition() {
        static TFormDef Form;
        Form = {.ClassName = "TBadButtons",
                .ActiveControl = Focused,
                .Controls = {{.Name = "Panel1", .Kind = TControlKind::Panel},
                             {.Name = "Label1", .Kind = TControlKind::Label}}};
        Form.Controls.insert(Form.Controls.end(), Added.begin(), Added.end());
        return Form;
    }
};

struct TBadButtonsCase {
    std::string Case;
    std::vector<TControlDef> Added;
    std::optional<std::string> Focused;
};

void PrintTo(const TBadButtonsCase& Case, std::ostream* Out) {
    *Out << Case.Case;
}

class RefusedWindow : public testing::TestWithParam<TBadButtonsCase> {};

TEST_P(RefusedWindow, IsADefinitionError) {
    TProgram Program;
    TBadButtons::Added = GetParam().Added;
    TBadButtons::Focused = GetParam().Focused;
    TBadButtons* Window = nullptr;
    EXPECT_THROW(Program.Application.CreateForm(Window), EDefinitionError);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, RefusedWindow,
    testing::Values(
        TBadButtonsCase{"TwoDefaultButtons",
                        {{.Name = "OK", .Kind = TControlKind::Button, .Default = true},
                         {.Name = "Yes", .Kind = TControlKind::Button, .Default = true}},
                        std::nullopt},
        TBadButtonsCase{"ADefaultPanel",
                        {{.Name = "Panel2", .Kind = TControlKind::Panel, .Default = true}},
                        std::nullopt},
        TBadButtonsCase{"ADefaultLabel",
                        {{.Name = "Label2", .Kind = TControlKind::Label, .Default = true}},
                        std::nullopt},
        TBadButtonsCase{"FocusOnALabel", {}, "Label1"}),
    [](const auto& Info) { return Info.param.Case; });

} // namespace
