#pragma once

#include "Definition.h"
#include "Types.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

class TForm;

// A control of a window. Its native side is made by the toolkit implementation.
class TControl : public TComponent {
public:
    struct TNative;
    TControl(std::string Name, TControlKind Kind, std::unique_ptr<TNative> Native);
    ~TControl() override;

    TControlKind Kind() const { return FKind; }
    // Its own Visible setting; Showing() also needs its parents and its window visible.
    bool Visible() const;
    void SetVisible(bool Visible);
    bool Showing() const;
    TRect BoundsRect() const;
    std::string Caption() const;
    bool Focused() const;
    void SetFocus();
    TNative& Native() const { return *FNative; }

private:
    TControlKind FKind;
    std::unique_ptr<TNative> FNative;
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

class TRadioButton : public TControl {
public:
    using TControl::TControl;
    bool Checked() const;
    void SetChecked(bool Checked);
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
    bool Default() const;
};

class TForm : public TComponent {
public:
    struct TNative;
    ~TForm() override;

    const std::string& ClassName() const { return FClassName; }
    std::string Caption() const;
    bool Visible() const;
    // The client area, in screen pixels.
    TRect BoundsRect() const;
    // Makes the window visible, raising OnShow first, and brings it to the front.
    void Show();
    void Hide();
    // On the main window this ends the program; any other window is hidden.
    void Close();

    TControl* FindControl(std::string_view Name) const;
    const std::vector<std::unique_ptr<TControl>>& Controls() const { return FControls; }
    TNative& Native() const { return *FNative; }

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
        for (auto [MethodName, Method] : Methods)
            if (MethodName == Name)
                return [&Self, Method](TComponent& Sender) { (Self.*Method)(Sender); };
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
    void Load(const TFormDef& Definition);
    TNotifyEvent Handler(const std::optional<std::string>& Name);
    // The control that has the focus when the window appears; null when the definition names
    // none.
    const TControl* ActiveControl(const TFormDef& Form) const;
    // What the title bar's close box does: its handler, or closing the window.
    std::function<void()> CloseBoxHandler(const TFormDef& Form);

    std::string FClassName;
    std::vector<std::unique_ptr<TControl>> FControls;
    std::unique_ptr<TNative> FNative;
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
    struct TNative;
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Starts the toolkit; throws EPlatformError where there is no desktop to show windows on.
    void Initialize();
    const std::string& Title() const { return FTitle; }
    void SetTitle(std::string_view Title);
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

    void ShowMainForm();
    // Shows the main window and runs the event loop until Terminate; returns the exit status.
    int Run();
    // Ends the program: every window goes away and the event loop stops.
    void Terminate();
    bool Terminated() const { return FTerminated; }
    void ProcessMessages();
    // Runs Action from the event loop, once the current handler and event are done.
    void Queue(std::function<void()> Action);

    // The platform's standard information message box, modal, with one OK button, over the
    // window it concerns.
    void InformationBox(std::string_view Text, const TForm& Owner);
    std::optional<TMessageBoxState> ActiveMessageBox() const;
    // Presses OK on the message box in front.
    void AnswerMessageBox();

    // Hands Address to the desktop's default handler; false when none took it.
    bool OpenDocument(std::string_view Address);

    TNative& Native() const { return *FNative; }

private:
    void Adopt(std::unique_ptr<TForm> Form, const TFormDef& Definition);

    // The toolkit outlives the windows: members go in reverse order.
    std::unique_ptr<TNative> FNative;
    std::string FTitle;
    bool FTerminated = false;
    std::vector<std::unique_ptr<TForm>> FForms;
};

extern TApplication* Application;

} // namespace Platform
