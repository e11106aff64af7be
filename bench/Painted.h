#pragma once

// What the benchmark programs share on Qt: the moment a window has been painted.

#include "Report.h"

#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

namespace Bench {

// Runs AfterPaint from the event loop once Window has been painted for the first time since
// the watch was set up: the paint event and the flush to the screen that goes with it are done.
class TPaintWatch : public QObject {
public:
    TPaintWatch(QWidget& Window, std::function<void()> AfterPaint)
        : FWindow(&Window), FAfterPaint(std::move(AfterPaint)) {
        Window.installEventFilter(this);
    }
    ~TPaintWatch() override {
        if (FWindow)
            FWindow->removeEventFilter(this);
    }
    TPaintWatch(const TPaintWatch&) = delete;
    TPaintWatch& operator=(const TPaintWatch&) = delete;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Watched == FWindow && Event->type() == QEvent::Paint && !FPainted) {
            FPainted = true;
            // The filter runs before the window paints: the action waits for the painting,
            // its children's and the flush, all of which happen within this one event.
            QMetaObject::invokeMethod(this, FAfterPaint, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget* FWindow;
    std::function<void()> FAfterPaint;
    bool FPainted = false;
};

// Runs Act, then the event loop until Window has been painted; false when it was not painted
// within five seconds.
inline bool PaintedAfter(QWidget& Window, const std::function<void()>& Act) {
    QEventLoop Loop;
    TPaintWatch Watch(Window, [&Loop] { Loop.exit(0); });
    QTimer::singleShot(5000, &Loop, [&Loop] { Loop.exit(1); });
    Act();
    return Loop.exec() == 0;
}

} // namespace Bench
