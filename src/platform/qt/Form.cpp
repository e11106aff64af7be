#include "Native.h"

#include "../ControlKinds.h"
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
    FForm.CloseBoxPressed();
}

void TFormWindow::keyPressEvent(QKeyEvent* Event) {
    if (KeyOf(Event->key()) == TKey::Enter)
        FForm.KeyDown(nullptr, TKey::Enter, false);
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

void TFormWindow::changeEvent(QEvent* Event) {
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::ActivationChange && isActiveWindow())
        FForm.Activated();
}

bool TFormWindow::eventFilter(QObject* Watched, QEvent* Event) {
    // A click or a key that was already on its way to a window when a handler took the window
    // out of view, such as the second click of a hurried double click on "Дальше", would reach
    // the hidden window's controls and press them again: it goes nowhere instead.
    if (Watched == windowHandle())
        return Event->isInputEvent() && !FForm.TakesInput();
    TControl* Control = ControlOf(Watched);
    if (!Control || Event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(Watched, Event);
    const std::optional<TKey> Key = KeyOf(static_cast<QKeyEvent*>(Event)->key());
    // Tab on a button is the toolkit's, along the focus chain the window sets in tab order.
    if (!Key || (*Key == TKey::Tab && !KindTraits(Control->Kind()).IsAnswer))
        return false;
    if (TControl* Next = FForm.KeyDown(Control, *Key, false))
        NativeWidget(*Next)->setFocus(
            *Key == TKey::Up || *Key == TKey::Left ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
}

// A window's widgets are the dearest part of the start, and most windows wait hidden: a
// window and its controls' widgets are made when it is first shown or asked for something only
// the toolkit knows, or else one at a time while the program is idle.
bool TForm::NativeMade() const {
    return FNative->Window != nullptr;
}

void TForm::MakeNative() const {
    NativeWidget(*this);
}

QWidget* NativeWidget(const TForm& Form) {
    TForm::TNative& Native = Form.Native();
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
    // In the order of the definition: a panel before what lies in it, and each control over
    // the ones before it.
    for (const auto& Control : Form.Controls())
        MakeWidget(*Control, Control->Parent() ? *Control->Parent()->Native().Widget : *Window);
    Native.Window = std::move(Window);
    return Native.Window.get();
}

TForm::TForm() : TComponent({}), FNative(std::make_unique<TNative>()) {}

TForm::~TForm() = default;

void TForm::LoadNative(const TFormDef& Form) {
    FNative->ClientSize = {*Form.ClientWidth, *Form.ClientHeight};
    const TColor Color = *Form.Color;
    FNative->Color = QColor(Color.Red, Color.Green, Color.Blue);
    for (const TControlDef& Control : Form.Controls) {
        TControl* Parent = Control.Parent->empty() ? nullptr : FindControl(*Control.Parent);
        FControls.push_back(
            MakeControl(Control, *this, Parent, std::make_unique<TControl::TNative>()));
    }
}

TRect TForm::BoundsRect() const {
    const QRect Box = NativeWidget(*this)->geometry();
    return {Box.left(), Box.top(), Box.width(), Box.height()};
}

void TForm::MeasureNative() {
    for (const auto& Control : FControls)
        FitToText(*Control);
}

// The frame is the window manager's, unknown until the window is up: the client area is
// centred, the first time it is shown; then it stays where the user leaves it.
void TForm::PlaceNative() {
    if (FNative->Placed)
        return;
    QWidget& Window = *FNative->Window;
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

void TForm::ShowNative() {
    FNative->Window->show();
    FNative->Window->windowHandle()->installEventFilter(FNative->Window.get());
    FNative->Window->activateWindow();
}

void TForm::RaiseNative() {
    FNative->Window->raise();
    FNative->Window->activateWindow();
}

void TForm::FocusNative(TControl* Control) {
    QWidget* Widget = Control ? NativeWidget(*Control) : FNative->Window.get();
    Widget->setFocus(Qt::ActiveWindowFocusReason);
}

void TForm::DescribeNative() {
    FNative->Window->setAccessibleDescription(QString::fromStdString(Description()));
}

void TForm::HideNative() {
    if (FNative->Window)
        FNative->Window->hide();
}

} // namespace Platform
