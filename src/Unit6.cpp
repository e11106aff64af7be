/*
 * Builds the fifth question on TForm1's definition and links its window to Form7.
 */
#include "Unit6.h"

#include "Unit7.h"

using namespace Platform;

TForm6* Form6 = nullptr;

const TFormDef& TForm6::Definition() {
    // RadioButton2 sets a width and a height for its longer caption but no Left or Top, so it
    // grows from its inherited corner; the other answers keep their inherited boxes.
    static const TFormDef Form{
        .ClassName = "TForm6",
        .Base = &TForm1::Definition(),
        .Controls = {
            {.Name = "Label1",
             .Left = 16,
             .Top = 16,
             .Width = 321,
             .Height = 41,
             .Caption = "5. Случайный прохожий просит Вас дать ему 50 копеек, Вы отвечаете:",
             .AutoSize = false},
            {.Name = "RadioButton1", .Caption = "Вы читаете мои мысли"},
            {.Name = "RadioButton2",
             .Width = 329,
             .Height = 31,
             .Caption = "К сожалению у меня получка только через десять дней"},
            {.Name = "RadioButton3", .Caption = "Зачем они Вам?"},
        }};
    return Form;
}

void TForm6::BitBtn3Click(TComponent&) {
    Advance(Form7, &TForm::Close);
}
