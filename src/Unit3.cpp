/*
 * Describes the second question's window as a set of changes to TForm1's definition, and names
 * Form4 to Advance when its click handler runs.
 */
#include "Unit3.h"

#include "Unit4.h"

using namespace Platform;

TForm3* Form3 = nullptr;

const TFormDef& TForm3::Definition() {
    // No entry gives a Kind, so each one changes the inherited control of that name; RadioButton2
    // sets a caption alone and keeps its inherited place and size.
    static const TFormDef Form{
        .ClassName = "TForm3",
        .Base = &TForm1::Definition(),
        .Controls = {
            {.Name = "Label1",
             .Left = 16,
             .Top = 8,
             .Width = 345,
             .Height = 57,
             .Caption = "2. Если человек, торгующий бочковым пивом, вдруг попросит кого-то из "
                        "очереди принести ему лимонаду, он поступает так:",
             .AutoSize = false},
            {.Name = "RadioButton1",
             .Height = 41,
             .Caption = "Потому что хочет за свои деньги выпить чего-то получше"},
            {.Name = "RadioButton2", .Caption = "Чтобы рассмешить очередь"},
            {.Name = "RadioButton3",
             .Top = 157,
             .Width = 329,
             .Height = 36,
             .Caption = "Потому что встал на правильный путь"},
        }};
    return Form;
}

void TForm3::BitBtn3Click(TComponent&) {
    Advance(Form4, &TForm::Close);
}
