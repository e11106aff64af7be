/*
 * Builds the ninth question on TForm1's definition and links its window to Form10.
 */
#include "Unit9.h"

#include "Unit10.h"

using namespace Platform;

TForm9* Form9 = nullptr;

const TFormDef& TForm9::Definition() {
    // Base holds a pointer, not a copy: TForm1's settings are folded in when the definition is
    // resolved, and what is left out here stays unset until then.
    static const TFormDef Form{
        .ClassName = "TForm9",
        .Base = &TForm1::Definition(),
        .Controls = {
            {.Name = "Label1",
             .Left = 16,
             .Top = 8,
             .Width = 345,
             .Height = 57,
             .Caption = "9. Если в лотерее выиграли цифры, зачеркнутые Вами в билете, который Вы "
                        "забыли отправить, - что это:",
             .AutoSize = false},
            {.Name = "RadioButton1", .Caption = "Упущенный шанс"},
            {.Name = "RadioButton2", .Caption = "Ваша невезучесть"},
            {.Name = "RadioButton3", .Caption = "...И вообще жизнь не удалась"},
        }};
    return Form;
}

void TForm9::BitBtn3Click(TComponent&) {
    Advance(Form10, &TForm::Close);
}
