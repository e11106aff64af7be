/*
 * Builds the fourth question on TForm1's definition and links its window to Form6.
 */
#include "Unit5.h"

#include "Unit6.h"

using namespace Platform;

TForm5* Form5 = nullptr;

const TFormDef& TForm5::Definition() {
    // Built on the first call and kept until the program ends, so the reference returned, and a
    // Base pointer taken from it, stay valid after the call.
    static const TFormDef Form{
        .ClassName = "TForm5",
        .Base = &TForm1::Definition(),
        .Controls = {
            {.Name = "Label1",
             .Left = 8,
             .Top = 8,
             .Width = 361,
             .Height = 57,
             .Caption = "4. В трамвае Вы познакомились с симпатичной девушкой (юношей). Она "
                        "отказывается от свидания с Вами. Вы отвечаете:",
             .AutoSize = false},
            {.Name = "RadioButton1", .Caption = "Приятно было познакомится"},
            {.Name = "RadioButton2", .Caption = "Ладно, в другой раз"},
            {.Name = "RadioButton3", .Caption = "А почему?"},
        }};
    return Form;
}

void TForm5::BitBtn3Click(TComponent&) {
    Advance(Form6, &TForm::Close);
}
