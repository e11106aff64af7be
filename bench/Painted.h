#pragma once

// What the benchmark programs share: the moment a window has been painted, and the clock
// and memory readings they report to the benchmark driver.

#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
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

// CLOCK_MONOTONIC is one clock for every process on the machine: the driver reads it before
// it starts a program, the program when its window has been painted.
inline std::int64_t Now() {
    timespec Time{};
    clock_gettime(CLOCK_MONOTONIC, &Time);
    return std::int64_t{Time.tv_sec} * 1'000'000'000 + Time.tv_nsec;
}

// The process's peak resident memory so far, in KiB (VmHWM); -1 when it cannot be read.
inline long PeakResidentKiB() {
    std::FILE* Status = std::fopen("/proc/self/status", "r");
    if (!Status)
        return -1;
    long Peak = -1;
    char Line[256];
    while (std::fgets(Line, sizeof Line, Status))
        if (std::strncmp(Line, "VmHWM:", 6) == 0)
            Peak = std::strtol(Line + 6, nullptr, 10);
    std::fclose(Status);
    return Peak;
}

// The line the driver reads: when the window was painted and the peak memory at that moment.
inline void ReportPainted(std::int64_t PaintedAt) {
    std::printf("painted %lld %ld\n", static_cast<long long>(PaintedAt), PeakResidentKiB());
    std::fflush(stdout);
}

} // namespace Bench
