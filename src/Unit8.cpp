/*
 * Builds the eighth question on TForm1's definition and links its window to Form9.
 */
#include "Unit8.h"

#include "Unit9.h"

using namespace Platform;

TForm8* Form8 = nullptr;

const TFormDef& TForm8::Definition() {
    // RadioButton1 grows from its inherited corner, while RadioButton3 also sets its Top: at 157
    // and 36 high it ends at 193. A change to one answer's height moves no other, since each box
    // stands on its own numbers.
    static const TFormDef Form{
        .ClassName = "TForm8",
        .Base = &TForm1::Definition(),
        .Controls = {
            {.Name = "Label1",
             .Left = 8,
             .Top = 8,
             .Width = 353,
             .Height = 56,
             .Caption = "8. В кульминационный момент телевизионного детективного фильма вдруг "
                        "гаснет экран. Вы считаете это:",
             .AutoSize = false},
            {.Name = "RadioButton1",
             .Width = 321,
             .Height = 33,
             .Caption = "Прекрасной возможностью каждому придумать свою версию"},
            {.Name = "RadioButton2", .Caption = "Совершенно естественно"},
            {.Name = "RadioButton3",
             .Top = 157,
             .Width = 337,
             .Height = 36,
             .Caption = "Плохой работой технического персонала на телевидении"},
        }};
    return Form;
}

void TForm8::BitBtn3Click(TComponent&) {
    Advance(Form9, &TForm::Close);
}
