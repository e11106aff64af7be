#include "Native.h"

#include <QAccessibleWidget>
#include <QBackingStore>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <algorithm>

namespace Platform {
namespace {

// Tab order goes by TabOrder within each parent, and into a panel where the panel stands.
void AppendInTabOrder(const std::vector<std::unique_ptr<TControl>>& Controls,
                      const std::vector<TControlDef>& Definitions, const std::string& Parent,
                      std::vector<QWidget*>& Order) {
    std::vector<const TControlDef*> Children;
    for (const TControlDef& Definition : Definitions)
        if (*Definition.Parent == Parent && *Definition.TabOrder >= 0)
            Children.push_back(&Definition);
    std::ranges::stable_sort(Children, {}, [](const TControlDef* D) { return *D->TabOrder; });
    for (const TControlDef* Child : Children) {
        if (*Child->Kind == TControlKind::Panel) {
            AppendInTabOrder(Controls, Definitions, Child->Name, Order);
            continue;
        }
        auto Control = std::ranges::find(Controls, Child->Name, &TControl::Name);
        QWidget* Widget = NativeWidget(**Control);
        if (Widget->focusPolicy() & Qt::TabFocus)
            Order.push_back(Widget);
    }
}

// Screen readers take each of the program's windows for a window of its own.
QAccessibleInterface* WindowAccessible(const QString&, QObject* Object) {
    if (auto* Window = dynamic_cast<TFormWindow*>(Object))
        return new QAccessibleWidget(Window, QAccessible::Window);
    return nullptr;
}

} // namespace

void TFormWindow::closeEvent(QCloseEvent* Event) {
    Event->ignore();
    if (OnCloseBox)
        OnCloseBox();
}

void TFormWindow::keyPressEvent(QKeyEvent* Event) {
    const bool Enter = Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
    if (Enter && DefaultButton && DefaultButton->isVisible() && DefaultButton->isEnabled()) {
        DefaultButton->click();
        return;
    }
    QWidget::keyPressEvent(Event);
}

// A hidden window gives back the picture of itself that the toolkit keeps for it, a whole
// window's worth of pixels: of the eleven windows only one or two are on screen at a time.
// The toolkit paints the window afresh, at its full size, when it is shown again.
void TFormWindow::hideEvent(QHideEvent* Event) {
    QWidget::hideEvent(Event);
    if (QBackingStore* Store = backingStore(); Store && !Event->spontaneous())
        Store->resize(QSize(1, 1));
}

// A click or a key that was already on its way to a window when a handler took the window
// out of view, such as the second click of a hurried double click on "Дальше", would reach
// the hidden window's controls and press them again: it goes nowhere instead.
bool TFormWindow::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == windowHandle() && Event->isInputEvent() && !isVisible())
        return true;
    return QWidget::eventFilter(Watched, Event);
}

QWidget* NativeWidget(const TForm& Form) {
    return Form.Native().Window.get();
}

TForm::TForm() : TComponent({}), FNative(std::make_unique<TNative>()) {}

TForm::~TForm() = default;

void TForm::Load(const TFormDef& Definition) {
    const TFormDef Form = Resolve(Definition);
    FClassName = Form.ClassName;
    // Instances are named after their class: TForm3 is Form3, TAboutBox is AboutBox.
    SetName(FClassName.substr(FClassName.starts_with('T') ? 1 : 0));

    auto Window = std::make_unique<TFormWindow>();
    Window->setObjectName(QString::fromStdString(Name()));
    Window->setWindowTitle(QString::fromStdString(*Form.Caption));
    // A screen reader names the window by its caption, without the spaces that place it.
    [[maybe_unused]] static const bool Exposed =
        (QAccessible::installFactory(WindowAccessible), true);
    Window->setAccessibleName(Window->windowTitle().trimmed());
    if (*Form.BorderStyle == TBorderStyle::ToolWindow) {
        Window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint);
        Window->setFixedSize(*Form.ClientWidth, *Form.ClientHeight);
    } else {
        Window->resize(*Form.ClientWidth, *Form.ClientHeight);
    }
    QPalette Palette = Window->palette();
    const TColor Color = *Form.Color;
    Palette.setColor(QPalette::Window, QColor(Color.Red, Color.Green, Color.Blue));
    Window->setPalette(Palette);
    Window->setAutoFillBackground(true);
    FNative->Position = *Form.Position;

    for (const TControlDef& Control : Form.Controls) {
        QWidget* Parent = Window.get();
        if (!Control.Parent->empty())
            Parent = NativeWidget(*FindControl(*Control.Parent));
        FControls.push_back(CreateControl(Control, *Parent));
        if (*Control.Default)
            Window->DefaultButton = static_cast<QPushButton*>(NativeWidget(*FControls.back()));
    }
    for (const TControlDef& Control : Form.Controls)
        if (TNotifyEvent OnClick = Handler(Control.OnClick))
            BindClick(*FindControl(Control.Name), std::move(OnClick));

    std::vector<QWidget*> TabOrder;
    AppendInTabOrder(FControls, Form.Controls, {}, TabOrder);
    for (std::size_t I = 1; I < TabOrder.size(); ++I)
        QWidget::setTabOrder(TabOrder[I - 1], TabOrder[I]);

    if (const TControl* Active = ActiveControl(Form))
        FNative->ActiveControl = NativeWidget(*Active);
    FNative->OnShow = Handler(Form.OnShow);
    Window->OnCloseBox = CloseBoxHandler(Form);
    FNative->Window = std::move(Window);
    BindControls();
}

std::string TForm::Caption() const {
    return FNative->Window->windowTitle().toStdString();
}

bool TForm::Visible() const {
    return FNative->Window->isVisible();
}

TRect TForm::BoundsRect() const {
    const QRect Box = FNative->Window->geometry();
    return {Box.left(), Box.top(), Box.width(), Box.height()};
}

void TForm::Show() {
    TFormWindow& Window = *FNative->Window;
    if (Window.isVisible()) {
        Window.raise();
    } else {
        if (!FNative->Placed) {
            const QScreen* Screen = QGuiApplication::primaryScreen();
            const QRect Area = FNative->Position == TPosition::DesktopCenter
                                   ? Screen->availableVirtualGeometry()
                                   : Screen->availableGeometry();
            Window.setGeometry(
                QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, Window.size(), Area));
            FNative->Placed = true;
        }
        for (const auto& Control : FControls)
            FitToText(*Control);
        if (FNative->OnShow)
            FNative->OnShow(*this);
        Window.show();
        Window.windowHandle()->installEventFilter(&Window);
        if (FNative->ActiveControl)
            FNative->ActiveControl->setFocus(Qt::ActiveWindowFocusReason);
    }
    Window.activateWindow();
}

void TForm::Hide() {
    FNative->Window->hide();
}

} // namespace Platform
