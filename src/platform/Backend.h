#pragma once

// The core's interface to a toolkit. Backend: what the toolkit gives the core, each function of
// it defined by each toolkit's folder; a hook only draws, or asks the system. Beside it the core
// asks each build only for the bytes of the pictures built into the program (ResourceBytes,
// Pictures.h). Then what the toolkit tells the core, which decides what follows.

#include "Forms.h"

#include <functional>
#include <string>
#include <string_view>

namespace Platform::Backend {

// The toolkit's side of the application, a window and a control, made empty with each of them
// and freed with it, its destructor taking with it what the toolkit made of it: NativeSides.cpp,
// which each toolkit's library compiles against its own types. A window's and a control's
// native windows or elements are made later, by Make.
TNativeOf<TApplicationNative> NewApplication();
TNativeOf<TFormNative> NewForm();
TNativeOf<TControlNative> NewControl();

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
// Calls PrepareNextWindow(Application) once Delay milliseconds have passed and the events that
// wait are handled.
void IdleTurn(TApplication& Application, int Delay);
// Shows the message box whose state Application holds, over Owner; calls
// MessageBoxAnswered(Application) once it is answered.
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

// Takes what the toolkit keeps of a window's resolved definition. Its controls are made by now
// and hold their own definitions: Definition's list of them is empty.
void Load(TForm& Form, const TResolvedForm& Definition);
// Whether the window's native side and its controls' are made yet; Make makes them. Every window
// is a tool window: a thin caption bar with its caption and only a close box, and a fixed size.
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
// Shows whether the answer is chosen, as the core keeps it (TRadioButton::Checked), if its
// native side is made; a side made later shows it from the start. A toolkit's own group of
// answers, where it has one, is the core's: the core clears the others, and each is shown.
void ShowChecked(const TRadioButton& Answer);
// Presses the button as a click would: its OnClick runs at once.
void Click(TButtonControl& Button);

} // namespace Platform::Backend

namespace Platform {

// What the toolkit tells the core.

// The user has brought Form to the front.
void Activated(TForm& Form);
// Whether input may reach the window: a click or a key already on its way to a window that a
// handler has just taken out of view goes nowhere.
bool TakesInput(const TForm& Form);
// Another window is coming over Form: it keeps the control that has the focus, to give it back
// when it is in front again.
void KeepFocus(TForm& Form);
// The user has chosen Answer through its native control: a click, Space, a screen reader's
// action. The core's state decides what follows: the answer is chosen, the others of its group
// cleared, and the toolkit shows each change.
void AnswerChosen(TRadioButton& Answer);
// The title bar's close box: runs the window's handler of it, or closes the window.
void CloseBoxPressed(TForm& Form);
// The message box has been answered.
void MessageBoxAnswered(TApplication& Application);
// An idle turn (Backend::IdleTurn) has come: makes one window not made yet, and asks for the
// next turn while any is left.
void PrepareNextWindow(TApplication& Application);
// The windows go in the order they were created, each out of the list before it is destroyed:
// whatever the desktop does meanwhile (another window activated, the focus moved) finds only
// windows that are whole. The application's end does it, or a toolkit that ends the process
// before.
void DestroyForms(TApplication& Application);

} // namespace Platform
