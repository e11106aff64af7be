#include "Native.h"

#include "../ControlKinds.h"
#include "../Layout.h"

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

// Screen readers take each of the program's windows for a window of its own.
QAccessibleInterface* WindowAccessible(const QString&, QObject* Object) {
    if (auto* Window = dynamic_cast<TFormWindow*>(Object))
        return new QAccessibleWidget(Window, QAccessible::Window);
    return nullptr;
}

} // namespace

void TFormWindow::closeEvent(QCloseEvent* Event) {
    Event->ignore();
    FForm.CloseBoxPressed();
}

void TFormWindow::keyPressEvent(QKeyEvent* Event) {
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter)
        FForm.PressEnter(nullptr);
    else
        QWidget::keyPressEvent(Event);
}

bool TFormWindow::focusNextPrevChild(bool Next) {
    if (TControl* Stop = FForm.NextTabStop(ControlOf(focusWidget()), Next ? 1 : -1)) {
        NativeWidget(*Stop)->setFocus(Next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

// A hidden window gives back the picture of itself that the toolkit keeps for it, a whole
// window's worth of pixels: of the eleven windows only one or two are on screen at a time.
// The toolkit paints the window afresh, at its full size, when it is shown again.
void TFormWindow::hideEvent(QHideEvent* Event) {
    QWidget::hideEvent(Event);
    if (QBackingStore* Store = backingStore(); Store && !Event->spontaneous())
        Store->resize(QSize(1, 1));
}

bool TFormWindow::eventFilter(QObject* Watched, QEvent* Event) {
    // A click or a key that was already on its way to a window when a handler took the window
    // out of view, such as the second click of a hurried double click on "Дальше", would reach
    // the hidden window's controls and press them again: it goes nowhere instead.
    if (Watched == windowHandle())
        return Event->isInputEvent() && !isVisible();
    TControl* Control = ControlOf(Watched);
    if (!Control || Event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(Watched, Event);
    switch (static_cast<QKeyEvent*>(Event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        FForm.PressEnter(Control);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Left:
    case Qt::Key_Down:
    case Qt::Key_Right: {
        const int Key = static_cast<QKeyEvent*>(Event)->key();
        const int Step = Key == Qt::Key_Up || Key == Qt::Key_Left ? -1 : 1;
        if (Control->Kind() != TControlKind::RadioButton)
            return false;
        if (TRadioButton* Next = FForm.NextAnswer(static_cast<TRadioButton&>(*Control), Step))
            NativeWidget(*Next)->setFocus(Step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return true;
    }
    default:
        return false;
    }
}

QWidget* NativeWidget(const TForm& Form) {
    return Form.Native().Window.get();
}

TForm::TForm() : TComponent({}), FNative(std::make_unique<TNative>()) {}

TForm::~TForm() = default;

void TForm::LoadNative(const TFormDef& Form) {
    auto Window = std::make_unique<TFormWindow>(*this);
    Window->setObjectName(QString::fromStdString(Name()));
    Window->setWindowTitle(QString::fromStdString(*Form.Caption));
    // A screen reader takes the window for a window of its own, named by its caption.
    [[maybe_unused]] static const bool Exposed =
        (QAccessible::installFactory(WindowAccessible), true);
    Window->setAccessibleName(QString::fromStdString(AccessibleName(*Form.Caption)));
    // A tool window: a caption with only the close box, and a fixed size.
    Window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    Window->setFixedSize(*Form.ClientWidth, *Form.ClientHeight);
    QPalette Palette = Window->palette();
    const TColor Color = *Form.Color;
    Palette.setColor(QPalette::Window, QColor(Color.Red, Color.Green, Color.Blue));
    Window->setPalette(Palette);
    Window->setAutoFillBackground(true);

    for (const TControlDef& Control : Form.Controls) {
        TControl* Parent = Control.Parent->empty() ? nullptr : FindControl(*Control.Parent);
        QWidget* Widget = MakeWidget(Control, Parent ? *NativeWidget(*Parent) : *Window);
        FControls.push_back(MakeControl(
            Control, *this, Parent,
            std::make_unique<TControl::TNative>(TControl::TNative{
                Widget, Widget->inherits("QLabel") && !Control.Picture && *Control.AutoSize})));
        TControl& Made = *FControls.back();
        Widget->setProperty("control", QVariant::fromValue(static_cast<void*>(&Made)));
        if (auto* Button = qobject_cast<QAbstractButton*>(Widget)) {
            QObject::connect(Button, &QAbstractButton::clicked, Button,
                             [&Made] { Made.RunOnClick(); });
            Button->installEventFilter(Window.get());
        }
    }
    FNative->Window = std::move(Window);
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
            // The frame is the window manager's, unknown until the window is up: the client
            // area is centred.
            const QScreen* Screen = QGuiApplication::primaryScreen();
            const QRect Available = FPosition == TPosition::DesktopCenter
                                        ? Screen->availableVirtualGeometry()
                                        : Screen->availableGeometry();
            const TRect Box =
                Centred({Window.width(), Window.height()},
                        {Available.x(), Available.y(), Available.width(), Available.height()});
            Window.setGeometry(Box.Left, Box.Top, Box.Width, Box.Height);
            FNative->Placed = true;
        }
        for (const auto& Control : FControls)
            FitToText(*Control);
        if (FOnShow)
            FOnShow(*this);
        Window.show();
        Window.windowHandle()->installEventFilter(&Window);
        if (TControl* First = FirstFocus())
            NativeWidget(*First)->setFocus(Qt::ActiveWindowFocusReason);
    }
    Window.activateWindow();
}

void TForm::Hide() {
    FNative->Window->hide();
}

} // namespace Platform
