// What every toolkit does alike, through the platform's interface: the keyboard's order, the
// answers as a group, Enter, the first focus, what a screen reader calls each control and which
// panels it reads as a group of answers, the boxes of texts and pictures, a window laid out in
// one column, the window definitions a window refuses, and the windows' end.

#include "FailingOnShow.h"
#include "Program.h"
#include "platform/Column.h"
#include "platform/Keyboard.h"
#include "platform/Layout.h"
#include "platform/Names.h"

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
        TControl* Next = NextTabStop(Form, From ? Form.FindControl(From) : nullptr, Step);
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
    EXPECT_EQ(NextAnswer(*Form1->RadioButton1, -1), Form1->RadioButton4);
    EXPECT_EQ(NextAnswer(*Form1->RadioButton4, 1), Form1->RadioButton1);
    for (int Points = 0; Points <= 3; ++Points)
        EXPECT_FALSE(AnswerWorth(*Form1, Points).Checked()) << "nothing chosen moves nothing";
    Form1->RadioButton2->SetChecked(true);
    EXPECT_EQ(NextAnswer(*Form1->RadioButton2, 1), Form1->RadioButton3);
    EXPECT_TRUE(Form1->RadioButton3->Checked());
    EXPECT_FALSE(Form1->RadioButton2->Checked());
    EXPECT_THAT(AnswerGroup(*Form1->RadioButton1).size(), 4u);
}

// The arrows on a button go round the controls beside it, in tab order, as on the desktop the
// program was made for; they leave the answers alone.
TEST_F(Keyboard, ArrowsOnAButtonGoRoundTheControlsBesideIt) {
    App.ShowMainForm();
    const auto Arrow = [](TForm& Form, const char* From, TKey Key) {
        TControl* Next = PressKey(Form, Form.FindControl(From), Key, false);
        return Next ? Next->Name() : "none";
    };
    EXPECT_EQ(Arrow(*Form1, "BitBtn1", TKey::Right), "BitBtn2");
    EXPECT_EQ(Arrow(*Form1, "BitBtn1", TKey::Down), "BitBtn2");
    EXPECT_EQ(Arrow(*Form1, "BitBtn1", TKey::Up), "BitBtn3");
    EXPECT_EQ(Arrow(*Form1, "BitBtn3", TKey::Right), "BitBtn1");
    EXPECT_EQ(Arrow(*Form1, "BitBtn2", TKey::Left), "BitBtn1");
    // The about window's link button stands in its panel: OK has nothing beside it.
    AboutBox->Show();
    EXPECT_EQ(Arrow(*AboutBox, "OKButton", TKey::Right), "none");
    EXPECT_EQ(Arrow(*AboutBox, "BitBtn1", TKey::Left), "none");
}

// A window is made when it is first shown or needed: hiding it, or asking whether it is in view,
// makes nothing.
TEST(WindowLife, AWindowNeverMadeStaysUnmadeWhenHiddenOrAskedWhetherItIsShown) {
    TProgram Program;
    ASSERT_FALSE(AboutBox->NativeMade());
    AboutBox->Hide();
    EXPECT_FALSE(AboutBox->Visible());
    EXPECT_FALSE(AboutBox->NativeMade());
    AboutBox->Show();
    EXPECT_TRUE(AboutBox->Visible());
    AboutBox->Hide();
    EXPECT_FALSE(AboutBox->Visible());
    EXPECT_TRUE(AboutBox->NativeMade());
}

// The chosen answer is the program's own: choosing one, which clears the rest of its group, and
// asking which is chosen make nothing of a window not made yet; shown, it gives the focus to the
// answer chosen.
TEST(WindowLife, AnAnswerIsChosenAndAskedForWithoutMakingItsWindow) {
    TProgram Program;
    ASSERT_FALSE(Form3->NativeMade());
    EXPECT_FALSE(Form3->RadioButton2->Checked());
    Form3->RadioButton2->SetChecked(true);
    Form3->RadioButton3->SetChecked(true);
    EXPECT_FALSE(Form3->NativeMade());
    EXPECT_THAT((std::vector{Form3->RadioButton1->Checked(), Form3->RadioButton2->Checked(),
                             Form3->RadioButton3->Checked(), Form3->RadioButton4->Checked()}),
                ElementsAre(false, false, true, false));
    EXPECT_FALSE(Form3->NativeMade());
    Form3->Show();
    EXPECT_TRUE(Form3->RadioButton3->Checked());
    EXPECT_EQ(Form3->FirstFocus(), Form3->RadioButton3);
}

// A window whose handler of its appearing fails ends the program, and stays out of view on the
// program that has ended.
TEST(WindowLife, AWindowWhoseOnShowFailsEndsTheProgramAndStaysOutOfView) {
    TApplication Application;
    Application.Initialize();
    TFailingOnShow* Failing = nullptr;
    Application.CreateForm(Failing);
    Failing->Show();
    EXPECT_TRUE(Application.Terminated());
    EXPECT_EQ(Application.ExitStatus(), 1);
    EXPECT_FALSE(Failing->Visible());
    EXPECT_EQ(Application.FrontForm(), nullptr);
}

TEST_F(Keyboard, EnterPressesTheFocusedButtonElseTheDefaultButton) {
    App.ShowMainForm();
    // A question window has no default button: Enter on an answer does nothing.
    PressEnter(*Form1, Form1->RadioButton1);
    EXPECT_THAT(VisibleForms(App), ElementsAre(Form1));
    PressEnter(*Form1, Form1->FindControl("BitBtn1"));
    EXPECT_TRUE(AboutBox->Visible());
    ASSERT_EQ(AboutBox->DefaultButton(), AboutBox->FindControl("OKButton"));
    PressEnter(*AboutBox, nullptr);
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

// What a screen reader calls a control, in the windows the program's start-up makes.
struct TNameCase {
    std::string Case;
    std::string Window;
    std::string Control;
    std::string Name;
};

void PrintTo(const TNameCase& Case, std::ostream* Out) {
    *Out << Case.Case;
}

TForm& WindowNamed(const TApplication& App, const std::string& Name) {
    for (TForm* Form : App.Forms())
        if (Form->Name() == Name)
            return *Form;
    throw std::out_of_range(Name);
}

class ScreenReaderName : public testing::TestWithParam<TNameCase> {
protected:
    TProgram Program;
};

TEST_P(ScreenReaderName, OfAControlOfTheProgramsWindows) {
    const TForm& Form = WindowNamed(Program.Application, GetParam().Window);
    EXPECT_EQ(AccessibleName(*Form.FindControl(GetParam().Control)), GetParam().Name);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, ScreenReaderName,
    testing::Values(
        TNameCase{"APictureByWhatItShows", "Form1", "Image1", "Клоун с зелёным зонтиком"},
        TNameCase{"AHiddenPictureByWhatItShows", "Form11", "Image3",
                  "Стрелка над первым, хмурым лицом"},
        TNameCase{"AButtonWithoutTheSpaceBeforeIt", "Form1", "BitBtn1", "О программе"},
        TNameCase{"AButtonWithoutTheSpaceAfterIt", "AboutBox", "BitBtn1",
                  "Перейти на сайт ZELTORAN"},
        TNameCase{"TheDefaultButton", "AboutBox", "OKButton", "OK"},
        TNameCase{"ALabelWithoutTheSpaceAfterIt", "AboutBox", "ProductName", "Смехоскоп"},
        TNameCase{"AQuestion", "Form1", "Label1",
                  "1. Если кто-то идет в лес за грибами на ходулях, он поступает так:"},
        TNameCase{"AStaticText", "AboutBox", "StaticText1",
                  "Смехоскоп бесплатен: его можно передавать другим без изменений."},
        TNameCase{"AnAnswer", "Form10", "RadioButton2",
                  "Будете есть с таким видом, что все поймут: Вы делаете это через силу"},
        TNameCase{"TheAnswersByTheirQuestion", "Form1", "Panel1",
                  "1. Если кто-то идет в лес за грибами на ходулях, он поступает так:"},
        TNameCase{"TheLastAnswersByTheirQuestion", "Form10", "Panel1",
                  "10. В гостях хозяева угощают Вас тем, что Вы заведомо не любите. А Вы:"},
        TNameCase{"ThePanelOfTheQuestionByNothing", "Form1", "Panel2", ""},
        TNameCase{"APanelOfButtonsByNothing", "Form1", "Panel3", ""},
        TNameCase{"TheResultsPanelWithItsAnswersHiddenByNothing", "Form11", "Panel1", ""},
        TNameCase{"TheAboutPanelByNothing", "AboutBox", "Panel1", ""}),
    [](const auto& Info) { return Info.param.Case; });

std::vector<std::pair<std::string, std::string>> AnswerGroups(const TForm& Form) {
    std::vector<std::pair<std::string, std::string>> Groups;
    for (const auto& Control : Form.Controls())
        if (const TLabel* Question = AnswerGroupQuestion(*Control))
            Groups.emplace_back(Control->Name(), Question->Name());
    return Groups;
}

// Each question window reads its panel of answers as one group named by the question; the
// result window, its answers hidden, and the about window, with none, have no group.
TEST(AnswerGroup, IsThePanelOfTheAnswersInViewNamedByTheQuestion) {
    TProgram Program;
    using TGroups = std::vector<std::pair<std::string, std::string>>;
    const std::vector<TForm1*> Asking = Questions();
    for (const TForm* Form : Program.Application.Forms()) {
        const bool Asks = std::find(Asking.begin(), Asking.end(), Form) != Asking.end();
        const TGroups Expected = Asks ? TGroups{{"Panel1", "Label1"}} : TGroups{};
        EXPECT_EQ(AnswerGroups(*Form), Expected) << Form->Name();
    }
}

// A panel is a group while any one of its answers is in view, whether its window is shown or
// not.
TEST(AnswerGroup, LastsWhileOneOfItsAnswersIsInView) {
    TProgram Program;
    const TControl& Panel = *Form3->FindControl("Panel1");
    const TControl* Question = Form3->FindControl("Label1");
    for (TRadioButton* Answer : {Form3->RadioButton1, Form3->RadioButton2, Form3->RadioButton3})
        Answer->SetVisible(false);
    EXPECT_EQ(AnswerGroupQuestion(Panel), Question);
    Form3->RadioButton4->SetVisible(false);
    EXPECT_EQ(AnswerGroupQuestion(Panel), nullptr);
    EXPECT_EQ(AccessibleName(Panel), "");
    Form3->RadioButton2->SetVisible(true);
    Form3->Show();
    EXPECT_EQ(AnswerGroupQuestion(Panel), Question);
    EXPECT_EQ(AccessibleName(Panel), AccessibleName(*Question));
}

// A question with its answers and a note, the window described by both.
class TQuestionWithANote : public TForm {
public:
    static const TFormDef& Definition() {
        static const TFormDef Form{
            .ClassName = "TQuestionWithANote",
            .DescribedBy = {{"Label1", "Label2"}},
            .Controls = {{.Name = "Label1", .Kind = TControlKind::Label, .Caption = " Как? "},
                         {.Name = "Label2", .Kind = TControlKind::Label, .Caption = " Подумайте. "},
                         {.Name = "Panel1", .Kind = TControlKind::Panel},
                         {.Name = "RadioButton1",
                          .Kind = TControlKind::RadioButton,
                          .Parent = "Panel1",
                          .Caption = "Так"}}};
        return Form;
    }
};

// What is told of a window as it appears is its description but for the question that names
// its answers in view: the rest of the description is told, and so is a question whose answers
// are all hidden; a window described by nothing tells nothing.
TEST(Announcement, IsTheDescriptionButTheQuestionThatNamesTheAnswers) {
    TProgram Program;
    TQuestionWithANote* Window = nullptr;
    Program.Application.CreateForm(Window);
    Window->Show();
    EXPECT_EQ(Window->Description(), "Как? Подумайте.");
    EXPECT_EQ(Announcement(*Window), "Подумайте.");
    Window->FindControl("RadioButton1")->SetVisible(false);
    EXPECT_EQ(Announcement(*Window), "Как? Подумайте.");
    Window->FindControl("Label2")->SetVisible(false);
    EXPECT_EQ(Announcement(*Window), "Как?");

    Form3->Show();
    EXPECT_EQ(Announcement(*Form3), "");
    for (TRadioButton* Answer :
         {Form3->RadioButton1, Form3->RadioButton2, Form3->RadioButton3, Form3->RadioButton4})
        Answer->SetVisible(false);
    EXPECT_EQ(Announcement(*Form3), AccessibleName(*Form3->FindControl("Label1")));
    AboutBox->Show();
    EXPECT_EQ(Announcement(*AboutBox), "");
}

// Answers in a window that asks nothing: no label to name them by.
class TAnswersAlone : public TForm {
public:
    static const TFormDef& Definition() {
        static const TFormDef Form{
            .ClassName = "TAnswersAlone",
            .Controls = {{.Name = "Panel1", .Kind = TControlKind::Panel},
                         {.Name = "RadioButton1",
                          .Kind = TControlKind::RadioButton,
                          .Parent = "Panel1",
                          .Caption = " Да "},
                         {.Name = "StaticText1", .Kind = TControlKind::StaticText}}};
        return Form;
    }
};

TEST(AnswerGroup, NeedsAQuestion) {
    TProgram Program;
    TAnswersAlone* Window = nullptr;
    Program.Application.CreateForm(Window);
    EXPECT_EQ(AnswerGroupQuestion(*Window->FindControl("Panel1")), nullptr);
    EXPECT_EQ(AccessibleName(*Window->FindControl("Panel1")), "");
    EXPECT_EQ(AccessibleName(*Window->FindControl("RadioButton1")), "Да");
}

// A label's box from a measure that wraps at 100 per line of 10, and is 250 wide on one.
TEST(Layout, ALabelSizesItselfOnlyWhereItsDefinitionSays) {
    const TMeasure Measure = [](int Width) {
        return Width < 0 ? TSize{250, 10} : TSize{std::min(Width, 250), 10 * ((249 / Width) + 1)};
    };
    const auto Fit = [&](TControlKind Kind, bool AutoSize, bool WordWrap) {
        return FitLabel(
            {.Name = "Label1", .Kind = Kind, .WordWrap = WordWrap, .AutoSize = AutoSize}, {100, 40},
            Measure);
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

// A window in one column: where it goes into one, the order of its parts, and their boxes.

TEST(Column, ComesWhereTheWindowWouldNotFitAndOnAPhoneHeldUpright) {
    const TSize Question{638, 487}, About{309, 547};
    EXPECT_TRUE(NeedsColumn(Question, {390, 844}));
    EXPECT_TRUE(NeedsColumn(About, {390, 844}));
    EXPECT_TRUE(NeedsColumn(Question, {844, 390}));
    EXPECT_TRUE(NeedsColumn(Question, {620, 900}));
    EXPECT_FALSE(NeedsColumn(Question, {768, 1024}));
    EXPECT_FALSE(NeedsColumn(About, {768, 1024}));
    EXPECT_FALSE(NeedsColumn(Question, {638, 487}));
    EXPECT_EQ(ColumnWidth({390, 844}), 390);
    EXPECT_EQ(ColumnWidth({844, 390}), 600);
}

std::vector<std::string> ColumnNames(const TFormDef& Definition) {
    const TResolvedForm Form = Resolve(Definition);
    std::vector<std::string> Names;
    for (const std::size_t Index : ColumnOrder(ColumnWindow(Form)))
        Names.push_back(Form.Controls[Index].Name);
    return Names;
}

// The parts the window names, then the others in reading order; each panel with the controls
// in it and those that stand on it, in reading order.
TEST(Column, TakesThePartsInTheOrderTheWindowGives) {
    EXPECT_THAT(ColumnNames(TForm1::Definition()),
                ElementsAre("Panel2", "Label1", "Panel1", "RadioButton1", "RadioButton2",
                            "RadioButton3", "RadioButton4", "Panel3", "BitBtn3", "Panel4",
                            "BitBtn2", "BitBtn1", "Panel5", "Label3", "Label2", "Image1"));
    // Derived from the question window, with its own buttons and texts.
    EXPECT_THAT(ColumnNames(TForm11::Definition()),
                ElementsAre("Panel2", "Label1", "Label4", "Panel1", "RadioButton1", "Label5",
                            "Label6", "Label7", "Label8", "RadioButton2", "Image3", "Image4",
                            "Image5", "Image6", "RadioButton3", "Image2", "RadioButton4", "Panel3",
                            "BitBtn2", "BitBtn3", "Panel4", "BitBtn1", "Panel5", "Label3", "Label2",
                            "Image1"));
    // A window that names none: its panels and controls in reading order.
    EXPECT_THAT(ColumnNames(TAboutBox::Definition()),
                ElementsAre("Panel1", "Image1", "ProductName", "Label1", "Image2", "StaticText1",
                            "StaticText2", "StaticText3", "BitBtn1", "OKButton"));
}

// A text as wide as eight pixels a character for every 16 of its height, on lines of five
// fourths of its height.
TSize MeasuredText(const TResolvedControl& Control, int Height, int Width) {
    const auto Characters = std::count_if(Control.Caption.begin(), Control.Caption.end(),
                                          [](char Byte) { return (Byte & 0xC0) != 0x80; });
    const int Wide = int(Characters) * Height / 2;
    const int Lines = Width < 0 ? 1 : std::max(1, (Wide + Width - 1) / Width);
    return {Width < 0 ? Wide : std::min(Wide, Width), Lines * Height * 5 / 4};
}

struct TLaidOut {
    TResolvedForm Form;
    TColumn Column;
    // A control's box in the client area's pixels.
    TRect InClient(const std::string& Name) const {
        const auto Index = Find(Name);
        TRect Box = Column.Controls[Index].Box;
        if (!Form.Controls[Index].Parent.empty()) {
            const TRect Panel = InClient(Form.Controls[Index].Parent);
            Box.Left += Panel.Left;
            Box.Top += Panel.Top;
        }
        return Box;
    }
    std::size_t Find(const std::string& Name) const {
        for (std::size_t Index = 0; Index < Form.Controls.size(); ++Index)
            if (Form.Controls[Index].Name == Name)
                return Index;
        throw std::out_of_range(Name);
    }
};

TLaidOut LaidOut(const TFormDef& Definition, int Width,
                 const std::vector<std::string>& Shown = {}) {
    TLaidOut Result{Resolve(Definition), {}};
    std::vector<TRect> Boxes;
    std::vector<bool> Visible;
    for (const TResolvedControl& Control : Result.Form.Controls) {
        Boxes.push_back({Control.Left, Control.Top, Control.Width, Control.Height});
        Visible.push_back(Control.Visible ||
                          std::find(Shown.begin(), Shown.end(), Control.Name) != Shown.end());
    }
    Result.Column = LayOutInColumn(ColumnWindow(Result.Form), Boxes, Visible, Width, MeasuredText);
    return Result;
}

bool Overlap(const TRect& A, const TRect& B) {
    return A.Left < B.Left + B.Width && B.Left < A.Left + A.Width && A.Top < B.Top + B.Height &&
           B.Top < A.Top + A.Height;
}

// Every text at least 16 pixels high, every answer a row of the panel's width and at least 44
// high, every button at least 44 by 44; nothing shown overlaps what is shown beside it, and
// everything stands within the column, one part under the other in the column's order.
TEST(Column, MakesEveryTextReadableAndEveryAnswerAndButtonAThumbsWidth) {
    for (const int Width : {358, 388, 428, 598})
        for (const TFormDef* Definition : {&TForm1::Definition(), &TForm10::Definition(),
                                           &TForm11::Definition(), &TAboutBox::Definition()}) {
            const TLaidOut Window = LaidOut(*Definition, Width, {"Label5", "Image6"});
            const std::string Where = Definition->ClassName + " at " + std::to_string(Width);
            std::vector<std::size_t> Shown;
            int Bottom = 0;
            for (const std::size_t Index : ColumnOrder(ColumnWindow(Window.Form))) {
                const TResolvedControl& Control = Window.Form.Controls[Index];
                const bool Visible =
                    Control.Visible || Control.Name == "Label5" || Control.Name == "Image6";
                if (!Visible)
                    continue;
                const TRect Box = Window.InClient(Control.Name);
                const std::string What = Where + ": " + Control.Name;
                EXPECT_GE(Box.Left, 0) << What;
                EXPECT_LE(Box.Left + Box.Width, Width) << What;
                if (Control.Parent.empty() && Control.Kind == TControlKind::Panel) {
                    EXPECT_GE(Box.Top, Bottom) << What << ": not below the part before it";
                    Bottom = Box.Top + Box.Height;
                }
                const int Character = Window.Column.Controls[Index].CharacterHeight;
                switch (Control.Kind) {
                case TControlKind::RadioButton:
                    EXPECT_EQ(Box.Width, Window.InClient(Control.Parent).Width - 24) << What;
                    EXPECT_GE(Box.Height, ColumnTapHeight) << What;
                    [[fallthrough]];
                case TControlKind::Label:
                case TControlKind::StaticText:
                    EXPECT_GE(Character, ColumnTextHeight) << What;
                    break;
                case TControlKind::BitBtn:
                case TControlKind::Button:
                    EXPECT_GE(Character, ColumnButtonTextHeight) << What;
                    EXPECT_GE(Box.Width, ColumnTapHeight) << What;
                    EXPECT_GE(Box.Height, ColumnTapHeight) << What;
                    break;
                default:
                    break;
                }
                if (Control.Kind == TControlKind::Panel)
                    continue;
                for (const std::size_t Other : Shown) {
                    const std::string& Name = Window.Form.Controls[Other].Name;
                    EXPECT_FALSE(Overlap(Box, Window.InClient(Name)))
                        << What << " overlaps " << Name;
                }
                Shown.push_back(Index);
            }
            EXPECT_GE(Window.Column.Height, Bottom) << Where;
        }
}

// The result's faces and the arrow over them are one figure: scaled together, each keeps its
// place against the others.
TEST(Column, KeepsAFiguresPicturesInPlaceAgainstEachOther) {
    for (const int Width : {200, 388}) {
        const TLaidOut Window = LaidOut(TForm11::Definition(), Width, {"Label5", "Image3"});
        const TRect Faces = Window.InClient("Image2");
        const double Scale = double(Faces.Width) / 249;
        EXPECT_LE(Scale, 1.0);
        for (const auto& [Marker, Left] :
             {std::pair{"Image3", 80}, {"Image4", 144}, {"Image5", 208}, {"Image6", 272}}) {
            const TRect Box = Window.InClient(Marker);
            EXPECT_NEAR(Box.Left - Faces.Left, (Left - 72) * Scale, 1.0) << Marker << Width;
            EXPECT_NEAR(Faces.Top - Box.Top, (192 - 136) * Scale, 1.0) << Marker << Width;
            EXPECT_NEAR(Box.Width, 49 * Scale, 1.0) << Marker << Width;
        }
    }
}

// A part may shrink its pictures; the clown of the question window stands at three fifths.
TEST(Column, ShrinksThePicturesOfAPartThatSaysSo) {
    const TRect Clown = LaidOut(TForm1::Definition(), 388).InClient("Image1");
    EXPECT_EQ(Clown.Width, 82);
    EXPECT_EQ(Clown.Height, 130);
}

// A window that, as it is destroyed, looks at the windows as the desktop would on activating
// another one in its place, and notes what it should not find.
class TLookingBack : public TForm {
public:
    static inline std::vector<std::string> Found;
    static const TFormDef& Definition() {
        static const TFormDef Form{.ClassName = "TLookingBack"};
        return Form;
    }
    ~TLookingBack() override {
        for (const TForm* Form : Application->Forms())
            Found.push_back(!Form          ? "a window already destroyed"
                            : Form == this ? "the window being destroyed"
                                           : "");
        if (Application->FrontForm() == this)
            Found.push_back("the window being destroyed in front");
        std::erase(Found, "");
    }
};

TEST(Shutdown, EachWindowLeavesTheApplicationBeforeItIsDestroyed) {
    TLookingBack::Found.clear();
    {
        TApplication App;
        App.Initialize();
        TLookingBack* Windows[3];
        for (TLookingBack*& Window : Windows)
            App.CreateForm(Window);
        for (TLookingBack* Window : Windows)
            Window->Show();
    }
    EXPECT_THAT(TLookingBack::Found, testing::IsEmpty());
}

} // namespace
