/*
 * Builds the third question on TForm1's definition and links its window to Form5.
 */
#include "Unit4.h"

#include "Unit5.h"

using namespace Platform;

TForm4* Form4 = nullptr;

const TFormDef& TForm4::Definition() {
    // Label1 gets a new box as well as its caption; the three answers set captions alone, so their
    // boxes come from the base.
    static const TFormDef Form{
        .ClassName = "TForm4",
        .Base = &TForm1::Definition(),
        .Controls = {
            {.Name = "Label1",
             .Left = 32,
             .Top = 24,
             .Width = 313,
             .Height = 25,
             .Caption = "3. Ваш коллега уснул на работе. Вы:",
             .AutoSize = false},
            {.Name = "RadioButton1", .Caption = "Позовете начальника разбудить его"},
            {.Name = "RadioButton2", .Caption = "Пока он спит, пойдете пить кофе"},
            {.Name = "RadioButton3", .Caption = "Громко хлопнете дверью"},
        }};
    return Form;
}

void TForm4::BitBtn3Click(TComponent&) {
    Advance(Form5, &TForm::Close);
}
