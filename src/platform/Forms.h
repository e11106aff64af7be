#pragma once

#include "Definition.h"
#include "Types.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

class TComponent {
public:
    explicit TComponent(std::string Name) : FName(std::move(Name)) {}
    virtual ~TComponent() = default;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;
    const std::string& Name() const { return FName; }

protected:
    void SetName(std::string Name) { FName = std::move(Name); }

private:
    std::string FName;
};

using TNotifyEvent = std::function<void(TComponent& Sender)>;

// The toolkit's side of the application, of a window and of a control: each toolkit defines
// them, and its library makes and frees them (Backend.h).
struct TApplicationNative;
struct TFormNative;
struct TControlNative;
struct TFreeNative {
    void operator()(TApplicationNative* Native) const;
    void operator()(TFormNative* Native) const;
    void operator()(TControlNative* Native) const;
};
template <class T> using TNativeOf = std::unique_ptr<T, TFreeNative>;

class TForm;

// A control of a window. Its native side is made by the toolkit implementation.
class TControl : public TComponent {
public:
    using TNative = TControlNative;
    // Parent is the panel it lies in, null for the window.
    TControl(TResolvedControl&& Definition, TForm& Form, TControl* Parent);

    TControlKind Kind() const { return FDefinition.Kind; }
    const TResolvedControl& Definition() const { return FDefinition; }
    TForm& Form() const { return FForm; }
    TControl* Parent() const { return FParent; }
    // Its own Visible setting; Showing() also needs its parents and its window visible. Kept
    // here, whether the toolkit's side is made or not.
    bool Visible() const { return FVisible; }
    void SetVisible(bool Visible);
    bool Showing() const;
    // Its box in its parent, in pixels at 96 dpi as the definitions give boxes.
    TRect BoundsRect() const;
    // The text it shows: none for a panel or a picture.
    std::string Caption() const;
    bool Focused() const;
    // Puts the focus on it, as a click or a key would.
    void SetFocus();
    // Runs the handler the definition binds to a click, if any.
    void RunOnClick();
    TNative& Native() const { return *FNative; }

private:
    friend class TForm;

    TResolvedControl FDefinition;
    TForm& FForm;
    TControl* FParent;
    bool FVisible = FDefinition.Visible;
    TNotifyEvent FOnClick;
    TNativeOf<TNative> FNative;
};

class TPanel : public TControl {
public:
    using TControl::TControl;
};

class TLabel : public TControl {
public:
    using TControl::TControl;
};

class TStaticText : public TControl {
public:
    using TControl::TControl;
};

class TImage : public TControl {
public:
    using TControl::TControl;
    bool HasPicture() const;
};

// The answers of a panel are one group, in view or not: the panel whose group Answer is of
// (null for the window itself), and whether Control is one of the answers of Panel's group.
inline const TControl* AnswerGroupPanel(const TControl& Answer) {
    return Answer.Parent();
}
bool IsAnswerIn(const TControl& Control, const TControl* Panel);
// Whether Control is one of the answers of Panel's group that stand in view whenever the panel
// does: what the arrows go through, and what makes the panel a group for a screen reader.
inline bool IsAnswerInView(const TControl& Control, const TControl* Panel) {
    return IsAnswerIn(Control, Panel) && Control.Visible();
}

class TRadioButton : public TControl {
public:
    using TControl::TControl;
    // Kept here, whether the toolkit's side is made or not; the toolkit shows it.
    bool Checked() const { return FChecked; }
    // Choosing one answer of a group clears the others.
    void SetChecked(bool Checked);

private:
    bool FChecked = false;
};

class TButtonControl : public TControl {
public:
    using TControl::TControl;
    // Presses the button as a click would: runs its OnClick at once.
    void Click();
};

// A button whose caption has a colour of its own.
class TBitBtn : public TButtonControl {
public:
    using TButtonControl::TButtonControl;
};

class TButton : public TButtonControl {
public:
    using TButtonControl::TButtonControl;
    // Enter presses it when no other button has the focus.
    bool Default() const { return Definition().Default; }
};

class TForm : public TComponent {
public:
    using TNative = TFormNative;

    const std::string& ClassName() const { return FClassName; }
    const std::string& Caption() const { return FCaption; }
    bool Visible() const { return FVisible; }
    // The client area on the desktop, in pixels at 96 dpi as the definitions give sizes.
    TRect BoundsRect() const;
    // The life of a window, the same on every toolkit. Show makes a hidden window visible:
    // its toolkit's side is made if it is not yet and its self-sizing texts measured; OnShow
    // runs while it is still out of view, so that what it changes is first seen changed; then
    // the window is placed, shown in front of the others, active, and given the focus
    // (FirstFocus). On a window in view, Show brings it to the front.
    void Show();
    // Takes the window out of view; a window never made stays unmade. Where it was in front,
    // the window then in front takes the focus back (FocusToTakeBack).
    void Hide();
    // On the main window this ends the program; any other window is hidden.
    void Close();
    // The texts that describe the window to a screen reader, those of them in view, in the
    // order the definition gives; and what it reads of them, one after another.
    std::vector<const TControl*> DescribedBy() const;
    std::string Description() const;
    // Its place in the stacking order of the windows: higher is nearer. The windows start in
    // the order they were created.
    int StackedAt() const { return FStackedAt; }

    TControl* FindControl(std::string_view Name) const;
    const std::vector<std::unique_ptr<TControl>>& Controls() const { return FControls; }
    TNative& Native() const { return *FNative; }

    // The controls that take the focus, in the window's tab order: by TabOrder within each
    // parent, and into a panel where it stands. What the keys do with it is in Keyboard.h.
    const std::vector<TControl*>& TabOrder() const { return FTabOrder; }
    // The control that has the focus when the window appears: the definition's, or else the
    // first that takes it.
    TControl* FirstFocus() const;
    // The control of the window that has the focus; null when none has.
    TControl* FocusedControl() const;
    // The control that takes the focus back when the window comes in front again, another one
    // having gone: the one that last had it, kept when another window came over it, while it
    // is shown; else the first to take it.
    TControl* FocusToTakeBack() const;
    TButtonControl* DefaultButton() const { return FDefaultButton; }
    TPosition Position() const { return FPosition; }
    // Whether the toolkit's side of the window and its controls is made yet; MakeNative makes
    // it.
    bool NativeMade() const;
    void MakeNative() const;

protected:
    TForm();
    // Finds a handler by its name in the class of this window; null when it has none.
    virtual TNotifyEvent MethodAddress(std::string_view Name);
    // Sets the control fields of the class from the window's controls.
    virtual void BindControls() {}
    // Looks Name up in a class's own table of handlers.
    template <class T>
    static TNotifyEvent Published(
        T& Self, std::string_view Name,
        std::initializer_list<std::pair<std::string_view, void (T::*)(TComponent&)>> Methods) {
        for (const auto& Entry : Methods)
            if (Entry.first == Name)
                return
                    [&Self, Method = Entry.second](TComponent& Sender) { (Self.*Method)(Sender); };
        return nullptr;
    }
    template <class T> void Bind(T*& Field, std::string_view Name) {
        Field = dynamic_cast<T*>(FindControl(Name));
        if (!Field)
            throw EDefinitionError(FClassName + " has no control " + std::string(Name) +
                                   " of the kind it needs");
    }

private:
    friend class TApplication;
    friend class TControl;
    // What the toolkit tells the window (Backend.h).
    friend void Activated(TForm& Form);
    friend void KeepFocus(TForm& Form);
    friend void CloseBoxPressed(TForm& Form);
    // Builds the window from its definition: the controls, the handlers they are bound to
    // and the keyboard's order.
    void Load(const TFormDef& Definition);
    TNotifyEvent Handler(const std::string& Name);
    void AppendInTabOrder(const TControl* Parent);
    // Puts the window in front of every other shown, keeping its place where it is already.
    void Raise();

    std::string FClassName;
    std::string FCaption;
    bool FVisible = false;
    int FStackedAt = 0;
    std::vector<std::unique_ptr<TControl>> FControls;
    std::vector<TControl*> FTabOrder;
    TControl* FActiveControl = nullptr;
    std::vector<const TControl*> FDescribedBy;
    TControl* FLastFocus = nullptr;
    TButtonControl* FDefaultButton = nullptr;
    TPosition FPosition = TPosition::DesktopCenter;
    TNotifyEvent FOnShow;
    TNotifyEvent FOnCloseBox;
    TNativeOf<TNative> FNative;
};

// What the platform says on the program's behalf, in the program's own words: the program
// gives them at start-up, as it gives its title.
struct TPlatformTexts {
    std::string CloseBox;                   // a window's close box, as a screen reader names it
    std::string InformationCaption;         // the caption of an information message box
    std::string InformationCaptionLanguage; // its language (BCP 47) if not the program's
    std::string Ended;                      // what a page says once the program has ended
    std::string StartAgain;                 // the button there that starts the program afresh
};

// What a test or a screen reader can learn about the message box in front.
struct TMessageBoxState {
    std::string Caption;
    std::string Text;
    bool Information = false;
    std::vector<std::string> Buttons;
};

class TApplication {
public:
    using TNative = TApplicationNative;
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Starts the toolkit; throws EPlatformError where there is no desktop to show windows on.
    void Initialize();
    const std::string& Title() const { return FTitle; }
    void SetTitle(std::string_view Title);
    const TPlatformTexts& Texts() const { return FTexts; }
    void SetTexts(TPlatformTexts Texts) { FTexts = std::move(Texts); }
    // The program's icon, a picture built into the program, for every window and the task bar.
    void SetIcon(std::string_view Picture);

    // Creates a window of class T from T::Definition(), hidden, storing it into Reference
    // first. The first window created becomes the main window.
    template <class T> void CreateForm(T*& Reference) {
        auto Form = std::make_unique<T>();
        Reference = Form.get();
        Adopt(std::move(Form), T::Definition());
    }
    TForm* MainForm() const { return FForms.empty() ? nullptr : FForms.front().get(); }
    std::vector<TForm*> Forms() const;
    TForm* ActiveForm() const;
    // The shown window highest in the stacking order, Except aside; null when none is shown.
    TForm* FrontForm(const TForm* Except = nullptr) const;

    void ShowMainForm();
    // The windows still to come are made one at a time while the program is idle, from this
    // long after its first window has appeared: the window just shown is painted first.
    static constexpr int PrepareDelay = 100; // milliseconds
    // Makes the first window not made yet; false when none is left.
    bool MakeNextWindow();
    // From PrepareDelay after a window is first shown, the toolkit gives the program its idle
    // turns, each after the waiting events, and each makes one window, until none is left
    // (PrepareNextWindow, Backend.h).
    void PrepareWindowsSoon();
    // Shows the main window and hands over to the event loop. Where the program runs its own
    // loop (the desktops) this returns the exit status once Terminate has ended it; where the
    // host runs it (a page) this returns at once and the program goes on with the host's
    // events, so the application must outlive the caller: see RunProgram.
    int Run();
    // Runs a program: an application, whose windows StartUp creates, kept for as long as the
    // program runs: until its loop has ended, or beyond main's return where the host runs the
    // loop. An error at start-up, in a window's definition or in the platform, ends it as Fail
    // does. The program's exit status.
    static int RunProgram(void (*StartUp)(TApplication&));
    // Ends the program: every window goes away and the event loop stops.
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Ends the program on an error it cannot go on from, a fault of its own: What in one line
    // on the error stream (in a message box where a program has none), and exit status 1.
    void Fail(std::string_view What);
    // 0, or 1 once the program has failed.
    int ExitStatus() const { return FExitStatus; }

    // The platform's standard information message box, with one OK button, over the window
    // it concerns. It is shown and this returns; until OK, the windows take no input. (On the
    // desktops this returns once the box is answered.)
    void InformationBox(std::string_view Text, const TForm& Owner);
    std::optional<TMessageBoxState> ActiveMessageBox() const;

    // Hands Address to the desktop's default handler; false when none took it.
    bool OpenDocument(std::string_view Address);

    TNative& Native() const { return *FNative; }

private:
    friend class TForm;
    // What the toolkit tells the application (Backend.h).
    friend void Activated(TForm& Form);
    friend void MessageBoxAnswered(TApplication& Application);
    friend void DestroyForms(TApplication& Application);
    void Adopt(std::unique_ptr<TForm> Form, const TFormDef& Definition);

    // The toolkit outlives the windows: members go in reverse order.
    TNativeOf<TNative> FNative;
    std::string FTitle;
    TPlatformTexts FTexts;
    bool FTerminated = false;
    int FExitStatus = 0;
    bool FPreparing = false;
    int FFrontmost = 0; // the highest place in the stacking order given so far
    std::optional<TMessageBoxState> FMessageBox; // the box in front
    std::vector<std::unique_ptr<TForm>> FForms;
};

extern TApplication* Application;

} // namespace Platform
