// The bare Qt program the benchmarks measure the program against: a window with one label,
// built with the same flags and run the same way.
//
//   smekhoskop_bench_baseline            shows the window, reports when it has been painted
//                                        and the peak memory then, and quits
//   smekhoskop_bench_baseline steps RUNS goes RUNS times through ten such windows, one after
//                                        the other, and reports the time of every step

#include "Painted.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The same size as the program's quiz windows, so that both paint as many pixels.
constexpr int WindowWidth = 636;
constexpr int WindowHeight = 465;

class TWindow : public QWidget {
public:
    explicit TWindow(const QString& Text) : Label(Text, this) {
        setWindowTitle(QStringLiteral("Baseline"));
        resize(WindowWidth, WindowHeight);
        Label.move(24, 16);
    }
    QLabel Label;
};

int StartUp(int ArgumentCount, char** Arguments) {
    QApplication Application(ArgumentCount, Arguments);
    TWindow Window(QStringLiteral("Смехоскоп"));
    std::int64_t PaintedAt = 0;
    Bench::TPaintWatch Watch(Window, [&PaintedAt] {
        PaintedAt = Bench::Now();
        QCoreApplication::exit(0);
    });
    Window.show();
    const int Status = QApplication::exec();
    Bench::ReportPainted(PaintedAt);
    return Status;
}

int Steps(int ArgumentCount, char** Arguments, int Runs) {
    for (int Run = 0; Run < Runs; ++Run) {
        QApplication Application(ArgumentCount, Arguments);
        std::array<std::unique_ptr<TWindow>, 10> Windows;
        for (std::size_t Index = 0; Index < Windows.size(); ++Index)
            Windows[Index] = std::make_unique<TWindow>(QStringLiteral("Вопрос %1").arg(Index + 1));
        if (!Bench::PaintedAfter(*Windows[0], [&] { Windows[0]->show(); }))
            return 1;
        for (std::size_t Step = 0; Step + 1 < Windows.size(); ++Step) {
            TWindow& Current = *Windows[Step];
            TWindow& Next = *Windows[Step + 1];
            const std::int64_t Start = Bench::Now();
            if (!Bench::PaintedAfter(Next, [&] {
                    Next.show();
                    Current.hide();
                }))
                return 1;
            std::printf("step %lld\n", static_cast<long long>(Bench::Now() - Start));
        }
    }
    return 0;
}

} // namespace

int main(int ArgumentCount, char** Arguments) {
    if (ArgumentCount == 1)
        return StartUp(ArgumentCount, Arguments);
    if (ArgumentCount == 3 && std::strcmp(Arguments[1], "steps") == 0)
        return Steps(1, Arguments, std::atoi(Arguments[2]));
    std::fprintf(stderr, "usage: %s [steps RUNS]\n", Arguments[0]);
    return 2;
}
