// The quiz from start-up to the result, driven through the windows' own controls.

#include "Program.h"
#include "platform/Backend.h"
#include "platform/Names.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>
#include <optional>

using namespace Platform;
using testing::ElementsAre;

namespace {

// Plays the quiz through its windows' controls and checks what each step leaves behind: the
// windows in view, the active one, the focus and the global Score. The fixture gives every test a
// new TProgram whose windows exist but are hidden, so a test calls ShowMainForm or Run before it
// expects a window in view. Answer then picks an answer by its points and moves the quiz on by one
// window; expected scores count from zero. Where a message box or an event loop may hold the test
// up, the work is queued beforehand and ProcessMessages lets it run.
class Flow : public testing::Test {
protected:
    TProgram Program;
    // Refers into Program, so it has to stay declared after it: members are initialised in order
    // of declaration.
    TApplication& App = Program.Application;
};

TEST_F(Flow, StartUpCreatesElevenHiddenWindowsAndShowsOnlyTheFirst) {
    std::vector<std::string> Classes;
    for (const TForm* Form : App.Forms())
        Classes.push_back(Form->ClassName());
    // The order matters as much as the names: the index checks below rely on it, with the about
    // window second and Form11 last. There is no TForm2 in the sequence.
    EXPECT_THAT(Classes, ElementsAre("TForm1", "TAboutBox", "TForm3", "TForm4", "TForm5", "TForm6",
                                     "TForm7", "TForm8", "TForm9", "TForm10", "TForm11"));
    EXPECT_EQ(App.Forms()[1], AboutBox);
    EXPECT_EQ(App.Forms()[10], Form11);
    EXPECT_EQ(App.MainForm(), Form1);
    EXPECT_EQ(App.Title(), "Смехоскоп");
    EXPECT_TRUE(VisibleForms(App).empty());

    App.ShowMainForm();
    EXPECT_THAT(VisibleForms(App), ElementsAre(Form1));
    for (const TForm1* Question : Questions()) {
        EXPECT_EQ(Question->RadioButton4->Caption(), "Ни один из ответов не походит");
        // The four answers of a question are worth 0 to 3 points, so this covers all of them; none
        // may be chosen in advance.
        for (int Points = 0; Points <= 3; ++Points)
            EXPECT_FALSE(AnswerWorth(*Question, Points).Checked()) << Question->Name();
    }
}

// One path through the quiz and the result it has to give. Verdict and Marker are names of
// controls on Form11, the label and the image that alone may show for the total of Points.
struct TBandCase {
    std::vector<int> Points; // of the answers to the nine questions
    std::string Verdict;
    std::string Marker;
};

// Takes its parameter through WithParamInterface because Flow already derives from testing::Test;
// TestWithParam would bring in a second Test base.
class Verdict : public Flow, public testing::WithParamInterface<TBandCase> {};

TEST_P(Verdict, EachStepShowsTheNextWindowAndTheResultShowsTheBandOfTheTotal) {
    const TBandCase& Case = GetParam();
    App.ShowMainForm();
    const std::vector<TForm1*> Windows = QuizWindows();
    for (std::size_t Step = 0; Step < Case.Points.size(); ++Step) {
        // Stops the test at once if the wrong window is in view, since the answers that follow
        // would go to a window the person could not see.
        ASSERT_THAT(VisibleForms(App), ElementsAre(Windows[Step])) << "before step " << Step;
        // A screen reader reads the question with the window, and as the focus enters the
        // answers: nothing more is told.
        EXPECT_EQ(Windows[Step]->Description(), Windows[Step]->FindControl("Label1")->Caption());
        EXPECT_EQ(Announcement(*Windows[Step]), "");
        Answer(*Windows[Step], Case.Points[Step]);
    }
    EXPECT_THAT(VisibleForms(App), ElementsAre(Form11));
    // And the verdict, alone, with the result window, told where it is not read with it.
    EXPECT_EQ(Form11->Description(), Form11->FindControl(Case.Verdict)->Caption());
    EXPECT_EQ(Announcement(*Form11), Form11->FindControl(Case.Verdict)->Caption());
    EXPECT_EQ(Score, std::accumulate(Case.Points.begin(), Case.Points.end(), 0));
    EXPECT_THAT(VisibleControls(*Form11, {"Label5", "Label6", "Label7", "Label8"}),
                ElementsAre(Case.Verdict));
    EXPECT_THAT(VisibleControls(*Form11, {"Image3", "Image4", "Image5", "Image6"}),
                ElementsAre(Case.Marker));
    // Form11 has controls with the same names as those of a question window; on the result they
    // must stay out of view.
    EXPECT_THAT(VisibleControls(*Form11, {"RadioButton1", "RadioButton2", "RadioButton3",
                                          "RadioButton4", "Label1", "BitBtn3"}),
                testing::IsEmpty());
}

// The rows sit on both edges of each band. Their totals are 0 and 5 for Label8, 6 and 10 for
// Label7, 11 and 20 for Label6, 21 and 27 for Label5, so a limit moved by one point fails a row.
INSTANTIATE_TEST_SUITE_P(
    BandEdges, Verdict,
    testing::Values(TBandCase{{0, 0, 0, 0, 0, 0, 0, 0, 0}, "Label8", "Image3"},
                    TBandCase{{1, 0, 2, 0, 0, 1, 0, 0, 1}, "Label8", "Image3"},
                    TBandCase{{0, 0, 0, 0, 0, 0, 0, 3, 3}, "Label7", "Image4"},
                    TBandCase{{2, 2, 2, 2, 2, 0, 0, 0, 0}, "Label7", "Image4"},
                    TBandCase{{3, 0, 3, 0, 3, 0, 1, 0, 1}, "Label6", "Image5"},
                    TBandCase{{2, 2, 2, 2, 2, 2, 2, 3, 3}, "Label6", "Image5"},
                    TBandCase{{3, 3, 3, 3, 3, 3, 1, 1, 1}, "Label5", "Image6"},
                    TBandCase{{3, 3, 3, 3, 3, 3, 3, 3, 3}, "Label5", "Image6"}),
    [](const auto& Info) {
        const auto& P = Info.param.Points;
        // The total is the test's name, as in Total5 for 1+2+1+1. Names within a suite must be
        // unique, so a new row needs a total that no other row has.
        return "Total" + std::to_string(std::accumulate(P.begin(), P.end(), 0));
    });

TEST_F(Flow, NextWithNothingChosenRemindsAndChangesNothing) {
    App.ShowMainForm();
    Answer(*Form1, 3);
    std::vector<TMessageBoxState> Reminders;
    // Pressed twice, to show that the first reminder leaves nothing behind that would silence the
    // second or let the quiz move on.
    for (int Press = 0; Press < 2; ++Press) {
        // Queued before the click, because Click may not return until the box is answered. The box
        // is copied into Reminders before it is answered, for the checks after the loop.
        Testing::Queue(App, [&] {
            if (auto Box = App.ActiveMessageBox()) {
                Reminders.push_back(*Box);
                Testing::AnswerMessageBox(App);
            }
        });
        Button(*Form3, "BitBtn3").Click();
        // Where the box does not hold the handler up, it is answered from the event loop.
        Testing::ProcessMessages(App);
        EXPECT_FALSE(App.ActiveMessageBox());
        EXPECT_THAT(VisibleForms(App), ElementsAre(Form3));
        EXPECT_EQ(Score, 3);
        for (int Points = 0; Points <= 3; ++Points)
            EXPECT_FALSE(AnswerWorth(*Form3, Points).Checked());
    }
    // One reminder for each press. If no box was up when the queued call ran, nothing was recorded
    // and the count falls short here.
    ASSERT_EQ(Reminders.size(), 2u);
    for (const TMessageBoxState& Box : Reminders) {
        EXPECT_EQ(Box.Caption, "Information");
        EXPECT_EQ(Box.Text, "Сделай выбор!");
        EXPECT_TRUE(Box.Information);
        EXPECT_THAT(Box.Buttons, ElementsAre("OK"));
    }

    // The quiz is still usable after the reminders: 3 points from Form1 and 2 from here make 5.
    Answer(*Form3, 2);
    EXPECT_THAT(VisibleForms(App), ElementsAre(Form4));
    EXPECT_EQ(Score, 5);
}

TEST_F(Flow, AnswersAreOneGroupAndAHiddenQuestionKeepsItsAnswer) {
    App.ShowMainForm();
    // The second choice has to clear the first, although nothing unchecks RadioButton2 directly.
    Form1->RadioButton2->SetChecked(true);
    Form1->RadioButton1->SetChecked(true);
    EXPECT_TRUE(Form1->RadioButton1->Checked());
    EXPECT_FALSE(Form1->RadioButton2->Checked());

    Button(*Form1, "BitBtn3").Click();
    Answer(*Form3, 1);
    EXPECT_FALSE(Form1->Visible());
    EXPECT_TRUE(Form1->RadioButton1->Checked());
    EXPECT_TRUE(Form3->RadioButton3->Checked());
    // RadioButton1 is worth 3 and RadioButton3 is worth 1, hence 4. The RadioButton2 chosen first
    // adds nothing, as only the answer standing when the button is pressed counts.
    EXPECT_EQ(Score, 4);
}

TEST_F(Flow, AboutOpensBesideTheQuizWithoutBlockingIt) {
    App.ShowMainForm();
    Answer(*Form1, 1);
    Answer(*Form3, 1);
    Button(*Form4, "BitBtn1").Click();
    Testing::ProcessMessages(App);
    // AboutBox comes first although it opened last: the expected order is that of creation, not of
    // the windows on the screen.
    EXPECT_THAT(VisibleForms(App), ElementsAre(AboutBox, Form4));
    EXPECT_EQ(App.ActiveForm(), AboutBox);

    // The question behind the about window still takes an answer, and the next question comes to
    // the front while the about window stays open.
    Answer(*Form4, 3);
    Testing::ProcessMessages(App);
    EXPECT_THAT(VisibleForms(App), ElementsAre(AboutBox, Form5));
    EXPECT_EQ(App.ActiveForm(), Form5);

    // The about window is already open here, so the press only has to bring it back to the front.
    // The score stays at 1+1+3.
    Button(*Form5, "BitBtn1").Click();
    Testing::ProcessMessages(App);
    EXPECT_EQ(App.ActiveForm(), AboutBox);
    EXPECT_EQ(Score, 5);
}

TEST_F(Flow, AboutClosesWithOkAndWithTheLinkAndOpensUnchanged) {
    App.ShowMainForm();
    std::vector<std::string> Before;
    for (const auto& Control : AboutBox->Controls())
        Before.push_back(Control->Caption());
    // BitBtn1 names two different buttons in this loop: on Form1 it opens the about window, on
    // AboutBox it is one of the two that close it.
    for (const char* Dismiss : {"OKButton", "BitBtn1"}) {
        Button(*Form1, "BitBtn1").Click();
        ASSERT_TRUE(AboutBox->Visible());
        Button(*AboutBox, Dismiss).Click();
        EXPECT_FALSE(AboutBox->Visible()) << Dismiss;
        EXPECT_THAT(VisibleForms(App), ElementsAre(Form1));
    }
    // Opened a third time, so that the captions are compared after both ways of closing have been
    // used.
    Button(*Form1, "BitBtn1").Click();
    std::vector<std::string> After;
    for (const auto& Control : AboutBox->Controls())
        After.push_back(Control->Caption());
    EXPECT_EQ(Before, After);
}

// However the about window goes, the window under it takes the focus back where it was: on the
// button that opened it, here, not on the window's first control.
TEST_F(Flow, TheWindowUnderTheAboutWindowTakesTheFocusBackWhereItWas) {
    App.ShowMainForm();
    Testing::ProcessMessages(App);
    TButtonControl& OpenAbout = Button(*Form1, "BitBtn1");
    // Without this the test would prove little: a window that went back to its first control would
    // pass as well.
    ASSERT_NE(Form1->FirstFocus(), &OpenAbout);
    for (const char* Dismiss : {"OKButton", "BitBtn1", "close box"}) {
        OpenAbout.SetFocus();
        Testing::ProcessMessages(App);
        ASSERT_EQ(Form1->FocusedControl(), &OpenAbout);
        OpenAbout.Click();
        Testing::ProcessMessages(App);
        ASSERT_EQ(App.ActiveForm(), AboutBox);
        ASSERT_EQ(AboutBox->FocusedControl(), AboutBox->FindControl("OKButton"));
        // The close box is not a control, so it has no name to look up and is pressed through its
        // own helper. The string_view makes this a comparison of text, not of pointers.
        if (std::string_view(Dismiss) == "close box")
            CloseBoxPressed(*AboutBox);
        else
            Button(*AboutBox, Dismiss).Click();
        Testing::ProcessMessages(App);
        EXPECT_EQ(App.ActiveForm(), Form1) << Dismiss;
        EXPECT_EQ(Form1->FocusedControl(), &OpenAbout) << Dismiss;
    }
}

// Exit from the window the quiz stands at after Steps accepted answers.
class Exit : public Flow, public testing::WithParamInterface<int> {};

TEST_P(Exit, EndsTheProgram) {
    App.ShowMainForm();
    const std::vector<TForm1*> Windows = QuizWindows();
    for (int Step = 0; Step < GetParam(); ++Step)
        Answer(*Windows[Step], 2);
    // The parameter is both the number of answers given and the index of the window reached, so 9
    // is the result window, after the nine questions.
    TForm1& Current = *Windows[GetParam()];
    EXPECT_TRUE(Current.FindControl("BitBtn2")->Showing());
    Button(Current, "BitBtn2").Click();
    EXPECT_TRUE(App.Terminated());
    EXPECT_TRUE(VisibleForms(App).empty());
}

INSTANTIATE_TEST_SUITE_P(FromQuestion1MiddleAndResult, Exit, testing::Values(0, 4, 9));

// Where the program runs its own event loop, Run returns once Exit has ended the program;
// where the host runs it, Run returns at once and the program goes on with the host's events.
TEST_F(Flow, RunShowsTheMainWindowAndEndsWithStatusZero) {
    // Stays empty if the queued call never runs, which the comparison with true below also reports
    // as a failure.
    std::optional<bool> MainShown;
    // Has to be queued before Run: where Run holds the event loop, this click on the exit button
    // is what lets it return.
    Testing::Queue(App, [&] {
        MainShown = Form1->Visible();
        Button(*Form1, "BitBtn2").Click();
    });
    EXPECT_EQ(App.Run(), 0);
    Testing::ProcessMessages(App);
    EXPECT_EQ(MainShown, true);
    EXPECT_TRUE(App.Terminated());
}

} // namespace
