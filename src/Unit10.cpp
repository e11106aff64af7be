/*
 * Derives question 10 from the TForm1 template, keeping its scoring and handlers and replacing
 * texts, some positions and the Next step.
 */
#include "Unit10.h"

#include "Unit11.h"

using namespace Platform;

TForm10* Form10 = nullptr;

const TFormDef& TForm10::Definition() {
    // Lists just what differs from the template; RadioButton4 is absent and so keeps its text and
    // place.
    static const TFormDef Form{
        .ClassName = "TForm10",
        .Base = &TForm1::Definition(),
        .Controls = {
            {.Name = "Label1",
             .Left = 16,
             .Top = 16,
             .Width = 313,
             .Height = 41,
             .Caption = "10. В гостях хозяева угощают Вас тем, что Вы заведомо не любите. А Вы:",
             .AutoSize = false},
            {.Name = "RadioButton1",
             .Top = 16,
             .Width = 329,
             .Height = 49,
             .Caption =
                 "С улыбкой съедите и скажете, что хозяйка дома - просто искусница в кулинарии"},
            {.Name = "RadioButton2",
             .Top = 90,
             .Width = 337,
             .Height = 47,
             .Caption = "Будете есть с таким видом, что все поймут: Вы делаете это через силу"},
            {.Name = "RadioButton3", .Caption = "Откажетесь"},
        }};
    return Form;
}

// Closes instead of hiding: this is not the main window, so the program runs on to show the
// result.
void TForm10::BitBtn3Click(TComponent&) {
    Advance(Form11, &TForm::Close);
}
