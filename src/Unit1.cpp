/*
 * Defines the first question window and the steps by which a question is scored and left.
 * Definition gives the layout as data, naming handlers and controls by strings; MethodAddress
 * turns the handler names into calls, and BindControls the four answer names into pointers. A
 * press of "Дальше" goes through BitBtn3Click to Advance, which has ScoreAnswer add the chosen
 * answer's points to the shared Score before the next window is shown. The controls must be bound
 * before that press, since ScoreAnswer reads the answers through those pointers.
 */
#include "Unit1.h"

#include "QuizLook.h"
#include "Unit12.h"
#include "Unit2.h"
#include "Unit3.h"

#include <utility>

using namespace Platform;

// Null until StartUp creates the window. BitBtn2Click reaches the main window through this
// pointer, whichever window it runs in.
TForm1* Form1 = nullptr;

// The definition is built on the first call and kept until the program ends, so the returned
// reference stays valid and each call gives the same object.
const TFormDef& TForm1::Definition() {
    using enum TControlKind;
    // Left and Top count from the Parent where one is named, otherwise from the window:
    // RadioButton1 at 24, 32 inside Panel1 at 248, 104 comes to 272, 136 in the window. The three
    // buttons name no Parent though they lie over panels, so moving Panel3 means moving BitBtn3
    // too, and moving Panel4 means moving BitBtn1 and BitBtn2. TabOrder starts again at 0 inside
    // Panel1. A control that is renamed here must be renamed in BindControls, DescribedBy and
    // Column as well.
    static const TFormDef Form{
        .ClassName = "TForm1",
        .Caption = "  Смехоскоп",
        .ClientWidth = 636,
        .ClientHeight = 465,
        .Color = clGradientActiveCaption,
        .Position = TPosition::DesktopCenter,
        .Font = {.Name = "MS Sans Serif", .Height = 11, .Bold = false, .Color = clWindowText},
        .OnCloseBox = "BitBtn2Click",
        // A screen reader reads the question with the window.
        .DescribedBy = {{"Label1"}},
        .Controls =
            {
                {.Name = "Image1",
                 .Kind = Image,
                 .Left = 48,
                 .Top = 8,
                 .Width = 137,
                 .Height = 217,
                 .AutoSize = false,
                 .Picture = "clown.jpg",
                 .PictureLayout = TPictureLayout::TopLeft,
                 .Description = "Клоун с зелёным зонтиком"},
                {.Name = "Panel4",
                 .Kind = Panel,
                 .Left = 16,
                 .Top = 400,
                 .Width = 217,
                 .Height = 41,
                 .Color = clActiveCaption,
                 .TabOrder = 6},
                {.Name = "Panel1",
                 .Kind = Panel,
                 .Left = 248,
                 .Top = 104,
                 .Width = 369,
                 .Height = 281,
                 .Color = clSkyBlue,
                 .TabOrder = 0},
                {.Name = "RadioButton1",
                 .Kind = RadioButton,
                 .Parent = "Panel1",
                 .Left = 24,
                 .Top = 32,
                 .Width = 305,
                 .Height = 17,
                 .Caption = "Чтобы было интереснее",
                 .Font = QuizFont(clNavy),
                 .WordWrap = true,
                 .TabOrder = 0},
                {.Name = "RadioButton2",
                 .Kind = RadioButton,
                 .Parent = "Panel1",
                 .Left = 24,
                 .Top = 98,
                 .Width = 273,
                 .Height = 17,
                 .Caption = "Потому что боится змей",
                 .Font = QuizFont(clNavy),
                 .WordWrap = true,
                 .TabOrder = 1},
                {.Name = "RadioButton3",
                 .Kind = RadioButton,
                 .Parent = "Panel1",
                 .Left = 24,
                 .Top = 165,
                 .Width = 289,
                 .Height = 17,
                 .Caption = "Чтобы лучше видеть грибы",
                 .Font = QuizFont(clNavy),
                 .WordWrap = true,
                 .TabOrder = 2},
                {.Name = "RadioButton4",
                 .Kind = RadioButton,
                 .Parent = "Panel1",
                 .Left = 24,
                 .Top = 232,
                 .Width = 321,
                 .Height = 17,
                 .Caption = "Ни один из ответов не походит",
                 .Font = QuizFont(clNavy),
                 .WordWrap = true,
                 .TabOrder = 3},
                {.Name = "Panel2",
                 .Kind = Panel,
                 .Left = 248,
                 .Top = 8,
                 .Width = 369,
                 .Height = 73,
                 .Color = clSkyBlue,
                 .TabOrder = 1},
                {.Name = "Label1",
                 .Kind = Label,
                 .Parent = "Panel2",
                 .Left = 24,
                 .Top = 16,
                 .Width = 302,
                 .Height = 32,
                 .Caption = "1. Если кто-то идет в лес за грибами на ходулях, он поступает так:",
                 .Font = QuizFont(clNavy),
                 .Alignment = TAlignment::LeftJustify,
                 .WordWrap = true,
                 .AutoSize = true},
                {.Name = "Panel3",
                 .Kind = Panel,
                 .Left = 248,
                 .Top = 400,
                 .Width = 369,
                 .Height = 41,
                 .Color = clActiveCaption,
                 .TabOrder = 2},
                {.Name = "BitBtn1",
                 .Kind = BitBtn,
                 .Left = 112,
                 .Top = 408,
                 .Width = 113,
                 .Height = 25,
                 .Caption = " О программе",
                 .Font = QuizFont(clNavy),
                 .TabOrder = 3,
                 .OnClick = "BitBtn1Click"},
                {.Name = "BitBtn2",
                 .Kind = BitBtn,
                 .Left = 24,
                 .Top = 408,
                 .Width = 75,
                 .Height = 25,
                 .Caption = "Выход",
                 .Font = QuizFont(clRed),
                 .TabOrder = 4,
                 .OnClick = "BitBtn2Click"},
                {.Name = "BitBtn3",
                 .Kind = BitBtn,
                 .Left = 536,
                 .Top = 408,
                 .Width = 75,
                 .Height = 25,
                 .Caption = "Дальше",
                 .Font = QuizFont(clBlue),
                 .TabOrder = 5,
                 .OnClick = "BitBtn3Click"},
                {.Name = "Panel5",
                 .Kind = Panel,
                 .Left = 16,
                 .Top = 240,
                 .Width = 217,
                 .Height = 145,
                 .Color = clSkyBlue,
                 .TabOrder = 7},
                {.Name = "Label2",
                 .Kind = Label,
                 .Parent = "Panel5",
                 .Left = 8,
                 .Top = 72,
                 .Width = 192,
                 .Height = 48,
                 .Caption = "Тест определяет, насколько развито у Вас чувство юмора.",
                 .Font = QuizFont(clBlue),
                 .Alignment = TAlignment::Center,
                 .WordWrap = true,
                 .AutoSize = true},
                {.Name = "Label3",
                 .Kind = Label,
                 .Parent = "Panel5",
                 .Left = 40,
                 .Top = 16,
                 .Width = 125,
                 .Height = 19,
                 .Caption = "Смехоскоп",
                 .Font = {.Name = "Arial", .Height = 16, .Bold = true, .Color = clBlue},
                 .AutoSize = true},
            },
        // On a phone: the question, its answers, "Дальше", the other two buttons, and below
        // them the program's name and a smaller clown.
        .Column = {{{.Part = "Panel2"},
                    {.Part = "Panel1"},
                    {.Part = "Panel3"},
                    {.Part = "Panel4"},
                    {.Part = "Panel5"},
                    {.Part = "Image1", .Percent = 60}}}};
    return Form;
}

// A new handler named in the definition needs its entry in this table too. BitBtn3Click is
// virtual, and a call through a pointer to a virtual member reaches the override, so this one
// entry runs a derived window's own BitBtn3Click.
TNotifyEvent TForm1::MethodAddress(std::string_view Name) {
    return Published<TForm1>(*this, Name,
                             {{"BitBtn1Click", &TForm1::BitBtn1Click},
                              {"BitBtn2Click", &TForm1::BitBtn2Click},
                              {"BitBtn3Click", &TForm1::BitBtn3Click}});
}

// A derived window that uses this binding has to keep four answers under these names and give each
// the text that suits its points, because ScoreAnswer ties the points to the names and not to the
// captions.
void TForm1::BindControls() {
    Bind(RadioButton1, "RadioButton1");
    Bind(RadioButton2, "RadioButton2");
    Bind(RadioButton3, "RadioButton3");
    Bind(RadioButton4, "RadioButton4");
}

void TForm1::BitBtn1Click(TComponent&) {
    // Nothing is scored or hidden here, so the question and any answer already chosen stay as they
    // were.
    AboutBox->Show();
}

void TForm1::BitBtn2Click(TComponent&) {
    // Form1 and not this window: a derived window inherits the handler, and closing itself would
    // not close the main window. The definition names the same handler for the close box, so both
    // ways out take one path.
    Form1->Close();
}

// The main window only hides: closing it would end the program.
void TForm1::BitBtn3Click(TComponent&) {
    Advance(Form3, &TForm::Hide);
}

void TForm1::Advance(TForm* Next, void (TForm::*Leave)()) {
    // Scoring comes first because the result window reads Score when it is shown, so the last
    // answer must already be counted. On false this window stays in view and Score is unchanged.
    if (!ScoreAnswer())
        return;
    // Next is shown before this window goes, so that one of the two is in view throughout. Leave
    // is called on this window: Form1 passes Hide, and a derived window may pass another TForm
    // method that takes no arguments.
    Next->Show();
    (this->*Leave)();
}

// Returns whether an answer was chosen, not its points: RadioButton4 is worth 0 and still has to
// let the user go on. Points are added to Score, so a second successful call would count the same
// question again.
bool TForm1::ScoreAnswer() {
    // With RadioButton3 chosen and Score at 5, the loop passes two entries, adds 1, leaves Score
    // at 6 and returns true.
    const std::pair<TRadioButton*, int> Answers[] = {
        {RadioButton1, 3}, {RadioButton2, 2}, {RadioButton3, 1}, {RadioButton4, 0}};
    for (auto [Answer, Points] : Answers) {
        if (Answer->Checked()) {
            Score += Points;
            return true;
        }
    }
    // Reached only when none of the four is checked. Passing *this puts the box over the question
    // that still needs an answer.
    Application->InformationBox("Сделай выбор!", *this);
    return false;
}
