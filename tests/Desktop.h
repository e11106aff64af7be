#pragma once

// The desktop around the program's windows, for the tests that drive them with real events
// through the window system: keys go to the active window's focus, and when the active window
// goes away the desktop hands the keyboard to a window still in view, as a window manager
// does (the offscreen platform leaves no window active then).

#include "platform/qt/Native.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include <string_view>

// Stands in for the desktop's browser while it lives: receives, through Method, the
// addresses that the program hands to the desktop. A Method it lacks stands for a browser
// that fails to start.
class TBrowser : public QObject {
    Q_OBJECT
public:
    explicit TBrowser(const char* Method = "open") {
        for (const char* Scheme : {"https", "http"})
            QDesktopServices::setUrlHandler(QLatin1String(Scheme), this, Method);
    }
    ~TBrowser() override {
        for (const char* Scheme : {"https", "http"})
            QDesktopServices::unsetUrlHandler(QLatin1String(Scheme));
    }
    QList<QUrl> Opened;
public slots:
    void open(const QUrl& Url) { Opened.append(Url); }
};

// Drops the offscreen platform's notes on what it cannot do, such as raising a window; every
// other message goes on to the test's own handler.
inline void QuietenOffscreenPlatform() {
    static const QtMessageHandler Next = qInstallMessageHandler(
        [](QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
            if (!Message.startsWith(QLatin1String("This plugin does not support")))
                Next(Type, Context, Message);
        });
}

// The toolkit's widget for a control of a window.
inline QWidget* Widget(const Platform::TForm& Form, std::string_view Control) {
    return Platform::NativeWidget(*Form.FindControl(Control));
}

// The window that has the keyboard, if it is on screen.
inline QWidget* KeyboardWindow() {
    QWidget* Active = QApplication::activeWindow();
    return Active && Active->isVisible() ? Active : nullptr;
}

// The desktop gives Window the keyboard.
inline bool GiveKeyboardTo(QWidget* Window) {
    Window->activateWindow();
    return QTest::qWaitForWindowActive(Window);
}

// Presses and releases Key on the keyboard; false when no window on screen has the keyboard.
inline bool Type(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    QWidget* Window = KeyboardWindow();
    if (!Window)
        return false;
    QTest::keyClick(Window->windowHandle(), Key, Modifiers);
    return true;
}

// The name of the control that has the keyboard focus; empty when none has it.
inline QString FocusName() {
    const QWidget* Focus = QApplication::focusWidget();
    return Focus ? Focus->objectName() : QString();
}

// The message box in front, if one is open.
inline QMessageBox* OpenMessageBox() {
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}
