/*
 * Runs windows, their controls and the application on top of a Backend that does the native work.
 * RunProgram makes the application, lets StartUp set it up and enters Run; Adopt takes over a
 * window, and Load turns its definition into controls, a tab order and handlers. Show and Hide
 * then share state: FVisible, FStackedAt, by which FrontForm finds the window on top, and
 * FLastFocus, where the keyboard returns. A wrong definition throws EDefinitionError; an exception
 * from a handler goes to Fail, which ends the program through Terminate.
 */
#include "Forms.h"

#include "Backend.h"
#include "Keyboard.h"
#include "Names.h"

#include <algorithm>
#include <iterator>
#include <memory>

// What windows and the application do whatever the toolkit beneath them.

namespace Platform {

// Set by TApplication's constructor and cleared by its destructor. Show and TakesInput read it
// unchecked, so an application has to exist before a window is shown.
TApplication* Application = nullptr;

// The base is initialised first, so the name is read before the definition is moved into
// FDefinition. Parent is null for a control that lies on the window itself.
TControl::TControl(TResolvedControl&& Definition, TForm& Form, TControl* Parent)
    : TComponent(Definition.Name), FDefinition(std::move(Definition)), FForm(Form), FParent(Parent),
      FNative(Backend::NewControl()) {}

void TControl::RunOnClick() {
    // A copy: the handler may take this very window out of view.
    if (const TNotifyEvent OnClick = FOnClick)
        OnClick(*this);
}

void TControl::SetVisible(bool Visible) {
    // Set before the backend is told, since Describe may ask for the texts in view and Showing
    // reads this flag.
    FVisible = Visible;
    Backend::SetVisible(*this, Visible);
    // A hidden window needs no new description here: Show describes it when it appears.
    if (FForm.Visible() && std::find(FForm.FDescribedBy.begin(), FForm.FDescribedBy.end(), this) !=
                               FForm.FDescribedBy.end())
        Backend::Describe(FForm);
}

// Climbs from panel to panel up to the window, so a control whose own flag is true still counts as
// out of view on a hidden panel or in a hidden window.
bool TControl::Showing() const {
    return FVisible && (FParent ? FParent->Showing() : FForm.Visible());
}

std::string TControl::Caption() const {
    return KindTraits(Kind()).HasCaption ? FDefinition.Caption : std::string{};
}

TRect TControl::BoundsRect() const {
    return Backend::Bounds(*this);
}

bool TControl::Focused() const {
    return Backend::Focused(*this);
}

void TControl::SetFocus() {
    Backend::Focus(FForm, this);
}

bool TImage::HasPicture() const {
    return Backend::HasPicture(*this);
}

// The kind is tested first, and SetChecked relies on that test for its cast: the one kind with
// IsAnswer is made as a TRadioButton.
bool IsAnswerIn(const TControl& Control, const TControl* Panel) {
    return KindTraits(Control.Kind()).IsAnswer && AnswerGroupPanel(Control) == Panel;
}

void TRadioButton::SetChecked(bool Checked) {
    // The toolkit shows each answer whose state changes.
    const auto Keep = [](TRadioButton& Answer, bool State) {
        // An answer already in the wanted state is left alone. With A checked out of A, B and C,
        // checking B tells the toolkit twice: A off, B on.
        if (Answer.FChecked != State) {
            Answer.FChecked = State;
            Backend::ShowChecked(Answer);
        }
    };
    // The others are cleared before this one is set, so two answers of a group are not checked at
    // the same moment. Unchecking leaves the rest of the group as it is.
    if (Checked)
        for (const auto& Control : Form().Controls())
            if (Control.get() != this && IsAnswerIn(*Control, AnswerGroupPanel(*this)))
                Keep(static_cast<TRadioButton&>(*Control), false);
    Keep(*this, Checked);
}

void AnswerChosen(TRadioButton& Answer) {
    Answer.SetChecked(true);
}

void TButtonControl::Click() {
    Backend::Click(*this);
}

TForm::TForm() : TComponent({}), FNative(Backend::NewForm()) {}

namespace {

// The control of the class its kind calls for.
std::unique_ptr<TControl> MakeControl(TResolvedControl&& Definition, TForm& Form,
                                      TControl* Parent) {
    // The classes must agree with KindTraits: Load casts a kind with IsButton to TButtonControl,
    // and SetChecked casts one with IsAnswer to TRadioButton.
    switch (Definition.Kind) {
    case TControlKind::Panel:
        return std::make_unique<TPanel>(std::move(Definition), Form, Parent);
    case TControlKind::Label:
        return std::make_unique<TLabel>(std::move(Definition), Form, Parent);
    case TControlKind::StaticText:
        return std::make_unique<TStaticText>(std::move(Definition), Form, Parent);
    case TControlKind::Image:
        return std::make_unique<TImage>(std::move(Definition), Form, Parent);
    case TControlKind::RadioButton:
        return std::make_unique<TRadioButton>(std::move(Definition), Form, Parent);
    case TControlKind::BitBtn:
        return std::make_unique<TBitBtn>(std::move(Definition), Form, Parent);
    case TControlKind::Button:
        return std::make_unique<TButton>(std::move(Definition), Form, Parent);
    }
    // Reached only by a value outside the enumeration, as each kind has its case above.
    return nullptr;
}

} // namespace

// Null says that there is no such handler, which Handler turns into an EDefinitionError.
TNotifyEvent TForm::MethodAddress(std::string_view) {
    return nullptr;
}

TNotifyEvent TForm::Handler(const std::string& Name) {
    // An empty name stands for no handler and gives null; an unknown name throws, so a misspelt
    // one shows when the window loads and not at the first click.
    if (Name.empty())
        return nullptr;
    TNotifyEvent Found = MethodAddress(Name);
    if (!Found)
        throw EDefinitionError(FClassName + " has no handler " + Name);
    // A handler's error ends the program: the toolkit whose event ran it is not left to unwind
    // it.
    return [Found = std::move(Found)](TComponent& Sender) {
        try {
            Found(Sender);
        } catch (const std::exception& Error) {
            // Fail returns, and so control goes back to whoever raised the event with the
            // application terminated; Show checks for that after OnShow.
            Application->Fail(Error.what());
        }
    };
}

void TForm::Load(const TFormDef& Definition) {
    TResolvedForm Form = Resolve(Definition);
    FClassName = Form.ClassName;
    FCaption = Form.Caption;
    // Instances are named after their class: TForm3 is Form3, TAboutBox is AboutBox.
    SetName(FClassName.substr(FClassName.starts_with('T') ? 1 : 0));
    FPosition = Form.Position;
    // In the order of the definition: a panel before what lies in it. Each control takes its
    // definition out of the window's.
    std::vector<TResolvedControl> Controls = std::move(Form.Controls);
    for (TResolvedControl& Control : Controls) {
        // Looked up before the move below empties the definition. Resolve has checked that a
        // parent is an earlier panel, so it is already in FControls.
        TControl* Parent = Control.Parent.empty() ? nullptr : FindControl(Control.Parent);
        FControls.push_back(MakeControl(std::move(Control), *this, Parent));
    }
    // Form.Controls is empty by now; the settings of the controls are reached through each one's
    // Definition().
    Backend::Load(*this, Form);

    for (const auto& Control : FControls) {
        const TResolvedControl& Made = Control->Definition();
        if (Made.Default) {
            if (!KindTraits(Control->Kind()).IsButton)
                throw EDefinitionError(FClassName + " makes " + Made.Name +
                                       " its default button, which is no button");
            if (FDefaultButton)
                throw EDefinitionError(FClassName + " has two default buttons, " +
                                       FDefaultButton->Name() + " and " + Made.Name);
            FDefaultButton = static_cast<TButtonControl*>(Control.get());
        }
        if (TNotifyEvent OnClick = Handler(Made.OnClick)) {
            // A handler on a kind that takes no focus, such as a label, is refused, since the
            // keyboard could not reach it.
            if (!KindTraits(Control->Kind()).TakesFocus)
                throw EDefinitionError(Made.Name + " cannot be clicked");
            Control->FOnClick = std::move(OnClick);
        }
    }
    AppendInTabOrder(nullptr);
    if (!Form.ActiveControl.empty()) {
        FActiveControl = FindControl(Form.ActiveControl);
        if (!FActiveControl || !KindTraits(FActiveControl->Kind()).TakesFocus)
            throw EDefinitionError(FClassName + " has no control " + Form.ActiveControl +
                                   " to focus");
    }
    for (const std::string& Name : Form.DescribedBy) {
        const TControl* Text = FindControl(Name);
        if (!Text || !KindTraits(Text->Kind()).IsText)
            throw EDefinitionError(FClassName + " is described by " + Name +
                                   ", which is no text of it");
        FDescribedBy.push_back(Text);
    }
    FOnShow = Handler(Form.OnShow);
    FOnCloseBox = Handler(Form.OnCloseBox);
    // Comes last, when the controls, the tab order and the window's handlers are all in place.
    BindControls();
}

// Walks the panels depth first: a panel at 0 holding answers at 0 and 1, beside a button at 1,
// gives answer, answer, button. The panel itself is no stop. A negative TabOrder, the default,
// leaves a control out, and with a panel all that lies in it.
void TForm::AppendInTabOrder(const TControl* Parent) {
    std::vector<TControl*> Children;
    for (const auto& Control : FControls)
        if (Control->Parent() == Parent && Control->Definition().TabOrder >= 0)
            Children.push_back(Control.get());
    // Stable, so controls with the same TabOrder keep their creation order.
    std::stable_sort(Children.begin(), Children.end(), [](const TControl* A, const TControl* B) {
        return A->Definition().TabOrder < B->Definition().TabOrder;
    });
    for (TControl* Child : Children)
        if (Child->Kind() == TControlKind::Panel)
            AppendInTabOrder(Child);
        else if (KindTraits(Child->Kind()).TakesFocus)
            FTabOrder.push_back(Child);
}

// Worked out anew at each call, in the definition's order. The list is empty while the window is
// hidden, which is why Show sets FVisible before it calls Describe.
std::vector<const TControl*> TForm::DescribedBy() const {
    std::vector<const TControl*> Shown;
    std::copy_if(FDescribedBy.begin(), FDescribedBy.end(), std::back_inserter(Shown),
                 [](const TControl* Text) { return Text->Showing(); });
    return Shown;
}

std::string TForm::Description() const {
    return AccessibleText(DescribedBy());
}

TControl* TForm::FirstFocus() const {
    if (FActiveControl && FActiveControl->Showing())
        return FActiveControl;
    return NextTabStop(*this, nullptr, 1);
}

TControl* TForm::FocusedControl() const {
    for (const auto& Control : FControls)
        if (Control->Focused())
            return Control.get();
    return nullptr;
}

// The control kept by KeepFocus may have been hidden since, or there may have been none; both
// cases fall back on FirstFocus.
TControl* TForm::FocusToTakeBack() const {
    if (FLastFocus && FLastFocus->Showing())
        return FLastFocus;
    return FirstFocus();
}

void TForm::Show() {
    if (FVisible) {
        Raise();
        return;
    }
    // The window in front notes its focus before this one takes it, so that Hide can give it back.
    // FVisible is still false here, so FrontForm cannot return this window.
    if (TForm* Under = Application->FrontForm())
        KeepFocus(*Under);
    MakeNative();
    Backend::Measure(*this);
    if (FOnShow)
        FOnShow(*this);
    // A handler that failed has ended the program.
    if (Application->Terminated())
        return;
    Backend::Place(*this);
    // Set after OnShow has run, so controls the handler shows or hides do not each bring a new
    // description, and before FirstFocus, which looks for controls in view.
    FVisible = true;
    // A window shown again starts from its first focus, not from where it was left.
    FLastFocus = nullptr;
    Activated(*this);
    Backend::Describe(*this);
    Backend::Show(*this);
    Backend::Focus(*this, FirstFocus());
    Application->PrepareWindowsSoon();
}

void TForm::Hide() {
    if (!FVisible)
        return;
    // Asked before FVisible is cleared, because FrontForm passes over hidden windows.
    const bool InFront = Application->FrontForm() == this;
    FVisible = false;
    Backend::Hide(*this);
    // Terminate hides the windows one after another; without this check each would raise the next
    // just before that one is hidden too.
    if (!InFront || Application->Terminated())
        return;
    if (TForm* Front = Application->FrontForm()) {
        Front->Raise();
        Backend::Focus(*Front, Front->FocusToTakeBack());
    }
}

// A window already in front of every other one shown keeps its place, which spares the toolkit
// a new stacking of its windows: the quiz shows its windows in the order they were created.
void TForm::Raise() {
    Activated(*this);
    Backend::Raise(*this);
}

void Activated(TForm& Form) {
    if (!Application)
        return;
    // With windows at 1, 2 and 3 in view and FFrontmost at 3, activating the second gives it 4.
    // Activating it again changes nothing, as the highest other is 3.
    const TForm* Other = Application->FrontForm(&Form);
    if (Other && Other->FStackedAt > Form.FStackedAt)
        Form.FStackedAt = ++Application->FFrontmost;
}

bool TakesInput(const TForm& Form) {
    return Form.Visible() && !Application->Terminated();
}

void KeepFocus(TForm& Form) {
    Form.FLastFocus = Form.FocusedControl();
}

// A handler takes the place of closing: the window stays unless the handler closes or hides it.
void CloseBoxPressed(TForm& Form) {
    if (Form.FOnCloseBox)
        Form.FOnCloseBox(Form);
    else
        Form.Close();
}

// Closing the main window ends the program; another window is merely hidden and can be shown
// again.
void TForm::Close() {
    if (Application && Application->MainForm() == this)
        Application->Terminate();
    else
        Hide();
}

TRect TForm::BoundsRect() const {
    return Backend::Bounds(*this);
}

bool TForm::NativeMade() const {
    return Backend::Made(*this);
}

// Show calls this each time the window appears, so Backend::Make has to accept a window that is
// already made.
void TForm::MakeNative() const {
    Backend::Make(*this);
}

TControl* TForm::FindControl(std::string_view Name) const {
    auto Found = std::find_if(FControls.begin(), FControls.end(),
                              [Name](const auto& Control) { return Control->Name() == Name; });
    return Found == FControls.end() ? nullptr : Found->get();
}

TApplication::TApplication() : FNative(Backend::NewApplication()) {
    Application = this;
}

// The toolkit outlives the windows, and the application its toolkit.
TApplication::~TApplication() {
    DestroyForms(*this);
    FNative.reset();
    // Cleared last, so that windows can still reach the application while they are destroyed, and
    // only if no later application has taken the pointer over.
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize() {
    Backend::Initialize(*this);
}

void TApplication::SetTitle(std::string_view Title) {
    FTitle = Title;
    Backend::ShowTitle(*this);
}

void TApplication::SetIcon(std::string_view Picture) {
    Backend::ShowIcon(*this, Picture);
}

TForm* TApplication::ActiveForm() const {
    return Backend::ActiveForm(*this);
}

bool TApplication::OpenDocument(std::string_view Address) {
    return Backend::OpenDocument(Address);
}

void TApplication::Adopt(std::unique_ptr<TForm> Form, const TFormDef& Definition) {
    TForm& Adopted = *Form;
    // Owned before it is loaded: if Load throws, the window is still destroyed with the
    // application.
    FForms.push_back(std::move(Form));
    // Windows start stacked in creation order: the first gets 1, the second 2.
    Adopted.FStackedAt = FFrontmost = int(FForms.size());
    Adopted.Load(Definition);
}

std::vector<TForm*> TApplication::Forms() const {
    std::vector<TForm*> Result;
    for (const auto& Form : FForms)
        Result.push_back(Form.get());
    return Result;
}

// Makes at most one window a call, in creation order; false means that none was left to make,
// which ends the chain of idle turns.
bool TApplication::MakeNextWindow() {
    for (const auto& Form : FForms)
        if (!Form->NativeMade()) {
            Form->MakeNative();
            return true;
        }
    return false;
}

void DestroyForms(TApplication& Application) {
    auto& Forms = Application.FForms;
    while (!Forms.empty()) {
        // Taken off the list before it is destroyed, so code run by its destructor does not meet
        // it in FForms.
        std::unique_ptr<TForm> Going = std::move(Forms.front());
        Forms.erase(Forms.begin());
        Going.reset();
    }
}

void MessageBoxAnswered(TApplication& Application) {
    Application.FMessageBox.reset();
}

TForm* TApplication::FrontForm(const TForm* Except) const {
    TForm* Front = nullptr;
    for (const auto& Form : FForms)
        if (Form.get() != Except && Form->Visible() &&
            (!Front || Form->StackedAt() > Front->StackedAt()))
            Front = Form.get();
    return Front;
}

void TApplication::PrepareWindowsSoon() {
    // One chain of turns serves the whole program, however many windows are shown.
    if (!FPreparing) {
        FPreparing = true;
        Backend::IdleTurn(*this, PrepareDelay);
    }
}

// One window a turn: a click or a key is never kept waiting longer than one window takes.
void PrepareNextWindow(TApplication& Application) {
    if (!Application.Terminated() && Application.MakeNextWindow())
        Backend::IdleTurn(Application, 0);
}

void TApplication::ShowMainForm() {
    if (TForm* Main = MainForm())
        Main->Show();
}

int TApplication::RunProgram(void (*StartUp)(TApplication&)) {
    auto Application = std::make_unique<TApplication>();
    try {
        StartUp(*Application);
    } catch (const std::exception& Error) {
        // Fail has set the exit status to 1, and the loop is not entered.
        Application->Fail(Error.what());
        return Application->ExitStatus();
    }
    const int Status = Application->Run();
    // The host's loop goes on after main has returned, and the program with it.
    if (!Application->Terminated()) {
        // Static, so the application and its windows outlive this call; otherwise the local
        // pointer would destroy them on return.
        static std::unique_ptr<TApplication> Running;
        Running = std::move(Application);
    }
    return Status;
}

int TApplication::Run() {
    ShowMainForm();
    Backend::Run(*this);
    return FExitStatus;
}

void TApplication::Terminate() {
    // Set before the windows are hidden, since Hide reads it to leave the others unraised.
    FTerminated = true;
    for (const auto& Form : FForms)
        Form->Hide();
    Backend::End(*this);
}

void TApplication::Fail(std::string_view What) {
    Backend::ReportError(PROGRAM_ID ": " + std::string(What));
    // Set before Terminate, so the status is in place once the loop ends and Run returns it.
    FExitStatus = 1;
    Terminate();
}

void TApplication::InformationBox(std::string_view Text, const TForm& Owner) {
    // Stored before the backend is called, which is handed the application and not the text. It
    // stays until MessageBoxAnswered clears it.
    FMessageBox = TMessageBoxState{FTexts.InformationCaption, std::string(Text), true, {"OK"}};
    Backend::ShowMessageBox(*this, Owner);
}

std::optional<TMessageBoxState> TApplication::ActiveMessageBox() const {
    return FMessageBox;
}

} // namespace Platform
