#pragma once

// What a toolkit gives the core: each toolkit's folder defines every function here, and
// nothing else of the core. The core decides; a hook only draws, or asks the system.

#include "Forms.h"

#include <functional>
#include <string>
#include <string_view>

namespace Platform::Backend {

// The toolkit's side of the application, a window and a control, made empty with each of them;
// a window's and a control's native windows or elements are made later, by Make. Free frees
// them, and what the toolkit made of them goes with them.
TNativeOf<TApplicationNative> NewApplication();
TNativeOf<TFormNative> NewForm();
TNativeOf<TControlNative> NewControl(const TControlDef& Definition);
void Free(TApplicationNative* Native);
void Free(TFormNative* Native);
void Free(TControlNative* Native);

// Starts the toolkit; throws EPlatformError where there is no desktop to show windows on.
void Initialize(TApplication& Application);
// Gives the desktop the program's title, as Application holds it now, and its icon.
void ShowTitle(TApplication& Application);
void ShowIcon(TApplication& Application, std::string_view Picture);
// Runs the event loop until the program is terminated, where the program runs its own; where
// the host runs it, ends the program's start.
void Run(TApplication& Application);
// Stops the event loop once every window is hidden, or says, where the host runs it, that the
// program has ended.
void End(TApplication& Application);
// Calls Application.PrepareNextWindow once Delay milliseconds have passed and the events that
// wait are handled.
void IdleTurn(TApplication& Application, int Delay);
// Shows the message box whose state Application holds, over Owner; calls
// Application.MessageBoxAnswered once it is answered.
void ShowMessageBox(TApplication& Application, const TForm& Owner);
// Presses OK on the message box in front, if any.
void AnswerMessageBox(TApplication& Application);
// The window the desktop has active, null when it is none of the program's.
TForm* ActiveForm(const TApplication& Application);
// Handles the events that wait; runs Action from the event loop once the current event is done.
void ProcessMessages(TApplication& Application);
void Queue(TApplication& Application, std::function<void()> Action);
// Hands Address to the desktop's default handler; false when none took it.
bool OpenDocument(std::string_view Address);
// Writes Line on the error stream, or in a message box where a program has none.
void ReportError(const std::string& Line);

// Takes what the toolkit keeps of a window's resolved definition, its controls made.
void Load(TForm& Form, const TFormDef& Definition);
// Whether the window's native side and its controls' are made yet; Make makes them.
bool Made(const TForm& Form);
void Make(const TForm& Form);
// The steps of a window's life, in the order TForm::Show takes them: sizes the texts that size
// themselves; places the window on the desktop; shows it in front of the others, the active
// window; puts the focus on Control, or on the window itself where it is null.
void Measure(TForm& Form);
void Place(TForm& Form);
void Show(TForm& Form);
void Focus(TForm& Form, TControl* Control);
// Brings a window in view to the front, active.
void Raise(TForm& Form);
// Takes a window out of view, if it is made.
void Hide(TForm& Form);
// Gives a screen reader the window's description anew, as it is shown or a text of it comes
// into view or goes.
void Describe(TForm& Form);
// The client area on the desktop, in pixels at 96 dpi.
TRect Bounds(const TForm& Form);

// Shows or hides the control's native side, if it is made.
void SetVisible(TControl& Control, bool Visible);
// The control's box in its parent, in pixels at 96 dpi.
TRect Bounds(const TControl& Control);
bool Focused(const TControl& Control);
// Whether the picture could be shown.
bool HasPicture(const TImage& Image);
// The answer's chosen state, which the toolkit's control shows and keeps.
bool Checked(const TRadioButton& Answer);
void SetChecked(TRadioButton& Answer, bool Checked);
// Presses the button as a click would: its OnClick runs at once.
void Click(TButtonControl& Button);

} // namespace Platform::Backend
