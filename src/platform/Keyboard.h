#pragma once

// The keyboard, the same on every toolkit: where each key takes the focus in a window, over its
// tab order (TForm::TabOrder).

#include "Forms.h"

#include <vector>

namespace Platform {

// The keys a window handles itself: Space and clicks are the controls' own.
enum class TKey { Tab, Enter, Up, Down, Left, Right };

// Where Tab (Step 1) or Shift+Tab (Step -1) takes the focus from From, or from the window itself
// when From is null: the next control in view, round; a group of answers is one stop, its chosen
// answer or else its first. Null when nothing can take the focus.
TControl* NextTabStop(const TForm& Form, const TControl* From, int Step);

// The answers in view that lie in the same panel as Answer, in tab order.
std::vector<TRadioButton*> AnswerGroup(const TControl& Answer);

// Where an arrow key takes the focus from Answer, Step through its group, round; a chosen answer
// goes along. Null when the group has no other answer.
TRadioButton* NextAnswer(const TRadioButton& Answer, int Step);

// Where an arrow key takes the focus from a control that is no answer, Step through the controls
// of its own parent that take the focus and are in view, in tab order, round: as a form of the
// desktop the program was made for moves it. Null when there is no other.
TControl* NextBeside(const TControl& Control, int Step);

// What Enter does: presses the focused button, or else the window's default button if it is in
// view.
void PressEnter(TForm& Form, TControl* Focused);

// What a key does with the focus on Focused, or on the window itself when it is null: Tab and
// Shift+Tab go to the next stop, the arrows among the answers or the controls beside a button,
// Enter presses. The control that is to take the focus then; null where it stays.
TControl* PressKey(TForm& Form, TControl* Focused, TKey Key, bool Shift);

} // namespace Platform
