#include "Native.h"

#include "../Keyboard.h"
#include "../Layout.h"
#include "../Names.h"

#include <QAccessibleWidget>
#include <QBackingStore>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace Platform {
namespace {

// Screen readers take each of the program's windows for a window of its own, and read its
// panels as the platform's names say.
QAccessibleInterface* WindowAccessible(const QString&, QObject* Object) {
    if (auto* Window = dynamic_cast<TFormWindow*>(Object))
        return new QAccessibleWidget(Window, QAccessible::Window);
    return PanelAccessible(Object);
}

// The keys the window handles itself, Tab aside: the toolkit's focus chain asks for it.
std::optional<TKey> KeyOf(int Key) {
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return TKey::Enter;
    case Qt::Key_Up:
        return TKey::Up;
    case Qt::Key_Down:
        return TKey::Down;
    case Qt::Key_Left:
        return TKey::Left;
    case Qt::Key_Right:
        return TKey::Right;
    default:
        return std::nullopt;
    }
}

} // namespace

void TFormWindow::closeEvent(QCloseEvent* Event) {
    Event->ignore();
    CloseBoxPressed(FForm);
}

void TFormWindow::keyPressEvent(QKeyEvent* Event) {
    if (KeyOf(Event->key()) == TKey::Enter)
        PressKey(FForm, nullptr, TKey::Enter, false);
    else
        QWidget::keyPressEvent(Event);
}

bool TFormWindow::focusNextPrevChild(bool Next) {
    if (TControl* Stop = NextTabStop(FForm, ControlOf(focusWidget()), Next ? 1 : -1)) {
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

void TFormWindow::changeEvent(QEvent* Event) {
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::ActivationChange && isActiveWindow())
        Activated(FForm);
}

bool TFormWindow::eventFilter(QObject* Watched, QEvent* Event) {
    // A click or a key that was already on its way to a window when a handler took the window
    // out of view, such as the second click of a hurried double click on "Дальше", would reach
    // the hidden window's controls and press them again: it goes nowhere instead.
    if (Watched == windowHandle())
        return Event->isInputEvent() && !TakesInput(FForm);
    TControl* Control = ControlOf(Watched);
    if (!Control || Event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(Watched, Event);
    const std::optional<TKey> Key = KeyOf(static_cast<QKeyEvent*>(Event)->key());
    // Tab on a button is the toolkit's, along the focus chain the window sets in tab order.
    if (!Key || (*Key == TKey::Tab && !KindTraits(Control->Kind()).IsAnswer))
        return false;
    if (TControl* Next = PressKey(FForm, Control, *Key, false))
        NativeWidget(*Next)->setFocus(
            *Key == TKey::Up || *Key == TKey::Left ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
}

// A window's widgets are the dearest part of the start, and most windows wait hidden: a
// window and its controls' widgets are made when it is first shown or asked for something only
// the toolkit knows, or else one at a time while the program is idle.
bool Backend::Made(const TForm& Form) {
    return Form.Native().Window != nullptr;
}

void Backend::Make(const TForm& Form) {
    NativeWidget(Form);
}

QWidget* NativeWidget(const TForm& Form) {
    TFormNative& Native = Form.Native();
    if (Native.Window)
        return Native.Window.get();
    // The window acts on its form: presses Enter, closes it.
    auto Window = std::make_unique<TFormWindow>(const_cast<TForm&>(Form));
    Window->setObjectName(QString::fromStdString(Form.Name()));
    Window->setWindowTitle(QString::fromStdString(Form.Caption()));
    // A screen reader takes the window for a window of its own, named by its caption.
    [[maybe_unused]] static const bool Exposed =
        (QAccessible::installFactory(WindowAccessible), true);
    Window->setAccessibleName(QString::fromStdString(AccessibleName(Form.Caption())));
    // A tool window: a caption with only the close box, and a fixed size.
    Window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    Window->setFixedSize(Native.ClientSize);
    QPalette Palette = Window->palette();
    Palette.setColor(QPalette::Window, Native.Color);
    Window->setPalette(Palette);
    Window->setAutoFillBackground(true);
    // The first font named waits for the desktop's font configuration, read meanwhile on a
    // thread of its own (see Initialize): what needs no font comes first, the pictures decoded
    // and the widgets made, and the fonts last. On a denser screen a picture is drawn from its
    // vector drawing instead, when it is shown.
    if (Window->devicePixelRatioF() == 1)
        for (const auto& Control : Form.Controls())
            if (const std::string& Picture = Control->Definition().Picture; !Picture.empty())
                LoadPicture(Picture);
    // In the order of the definition: a panel before what lies in it, and each control over
    // the ones before it.
    for (const auto& Control : Form.Controls())
        MakeWidget(*Control, Control->Parent() ? *Control->Parent()->Native().Widget : *Window);
    for (const auto& Control : Form.Controls())
        SetFont(*Control);
    Native.Window = std::move(Window);
    return Native.Window.get();
}

void Backend::Load(TForm& Form, const TResolvedForm& Definition) {
    TFormNative& Native = Form.Native();
    Native.ClientSize = {Definition.ClientWidth, Definition.ClientHeight};
    const TColor Color = Definition.Color;
    Native.Color = QColor(Color.Red, Color.Green, Color.Blue);
}

TRect Backend::Bounds(const TForm& Form) {
    const QRect Box = NativeWidget(Form)->geometry();
    return {Box.left(), Box.top(), Box.width(), Box.height()};
}

void Backend::Measure(TForm& Form) {
    for (const auto& Control : Form.Controls())
        FitToText(*Control);
}

// The frame is the window manager's, unknown until the window is up: the client area is
// centred, the first time it is shown; then it stays where the user leaves it.
void Backend::Place(TForm& Form) {
    TFormNative& Native = Form.Native();
    if (Native.Placed)
        return;
    QWidget& Window = *Native.Window;
    const QScreen* Screen = QGuiApplication::primaryScreen();
    const QRect Available = Form.Position() == TPosition::DesktopCenter
                                ? Screen->availableVirtualGeometry()
                                : Screen->availableGeometry();
    const TRect Box =
        Centred({Window.width(), Window.height()},
                {Available.x(), Available.y(), Available.width(), Available.height()});
    Window.setGeometry(Box.Left, Box.Top, Box.Width, Box.Height);
    Native.Placed = true;
}

void Backend::Show(TForm& Form) {
    TFormWindow& Window = *Form.Native().Window;
    Window.show();
    Window.windowHandle()->installEventFilter(&Window);
    Window.activateWindow();
}

void Backend::Raise(TForm& Form) {
    Form.Native().Window->raise();
    Form.Native().Window->activateWindow();
}

void Backend::Focus(TForm& Form, TControl* Control) {
    QWidget* Widget = Control ? NativeWidget(*Control) : Form.Native().Window.get();
    Widget->setFocus(Qt::ActiveWindowFocusReason);
}

void Backend::Describe(TForm& Form) {
    Form.Native().Window->setAccessibleDescription(QString::fromStdString(Form.Description()));
}

void Backend::Hide(TForm& Form) {
    if (Form.Native().Window)
        Form.Native().Window->hide();
}

} // namespace Platform
