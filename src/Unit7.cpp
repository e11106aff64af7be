/*
 * Lays a question's texts over TForm1's definition and links its window to Form8.
 */
#include "Unit7.h"

#include "Unit8.h"

using namespace Platform;

TForm7* Form7 = nullptr;

const TFormDef& TForm7::Definition() {
    // The names must match controls the base already has: an entry without a Kind that finds no
    // such control makes Resolve throw.
    static const TFormDef Form{
        .ClassName = "TForm7",
        .Base = &TForm1::Definition(),
        .Controls = {
            {.Name = "Label1",
             .Left = 16,
             .Top = 8,
             .Width = 337,
             .Height = 49,
             .Caption = "7. Если в преполненном трамвае некто наступил Вам на ногу и не собирается "
                        "с нее сходить, Вы ему говорите:",
             .AutoSize = false},
            {.Name = "RadioButton1", .Caption = "Нога, на которой Вы стоите, моя"},
            {.Name = "RadioButton2",
             .Width = 329,
             .Height = 31,
             .Caption = "Может быть, мы с вами поменяемся местами?"},
            {.Name = "RadioButton3", .Caption = "Будьте любезны подвинуться"},
        }};
    return Form;
}

// Close goes along as a pointer to a member, not bound to a window, so nothing is closed by this
// line itself.
void TForm7::BitBtn3Click(TComponent&) {
    Advance(Form8, &TForm::Close);
}
