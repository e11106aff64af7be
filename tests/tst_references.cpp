// Every window as a user sees it, pixel for pixel against its reference picture in
// tests/references/1x or 2x, as the screen's scale is (QT_SCALE_FACTOR=2 for 2x), and where
// it stands on the desktop (two-screens.json gives it a second screen). A window that looks
// different leaves its rendering and a picture of the difference under differences/ in the
// build tree and says where it differs.
//
// SMEKHOSKOP_RENEW_REFERENCES=1 writes the renderings as the new references instead:
// cmake --build build --target references

#include "Desktop.h"
#include "Views.h"

#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QTest>

#include <optional>

using namespace Platform;

namespace {

const bool Renewing = !qEnvironmentVariableIsEmpty("SMEKHOSKOP_RENEW_REFERENCES");

QString Scale(const QWidget& Window) {
    return QString::number(Window.devicePixelRatio()) + QLatin1Char('x');
}

// A control of a window by name, with the panels it stands on: "Panel1.RadioButton2".
QString PathOf(const QWidget& Window, const QWidget* Control) {
    QStringList Path;
    for (; Control && Control != &Window; Control = Control->parentWidget())
        Path.prepend(Control->objectName().isEmpty()
                         ? QString::fromLatin1(Control->metaObject()->className())
                         : Control->objectName());
    return Path.isEmpty() ? QStringLiteral("the window itself") : Path.join(QLatin1Char('.'));
}

// The controls in view that have no others on them and reach into Box.
QStringList ControlsIn(const QWidget& Window, const QRect& Box) {
    QStringList Controls;
    for (const QWidget* Control : Window.findChildren<QWidget*>())
        if (Control->isVisible() && Control->findChildren<QWidget*>().isEmpty() &&
            QRect(Control->mapTo(&Window, QPoint()), Control->size()).intersects(Box))
            Controls << PathOf(Window, Control);
    return Controls;
}

// The reference faded, with every pixel the rendering has different in red.
QImage Difference(const QImage& Shot, const QImage& Reference, QRect& Box, QPoint& First) {
    QImage Picture(Reference.size(), QImage::Format_RGB32);
    for (int Y = 0; Y < Reference.height(); ++Y) {
        const auto* Seen = reinterpret_cast<const QRgb*>(Shot.constScanLine(Y));
        const auto* Meant = reinterpret_cast<const QRgb*>(Reference.constScanLine(Y));
        auto* Out = reinterpret_cast<QRgb*>(Picture.scanLine(Y));
        for (int X = 0; X < Reference.width(); ++X) {
            const int Grey = 192 + qGray(Meant[X]) / 4;
            Out[X] = Seen[X] == Meant[X] ? qRgb(Grey, Grey, Grey) : qRgb(255, 0, 0);
            if (Seen[X] != Meant[X]) {
                if (Box.isNull())
                    First = {X, Y};
                Box |= QRect(X, Y, 1, 1);
            }
        }
    }
    return Picture;
}

// Empty when the rendering of Window matches its reference; else what differs, after
// leaving the rendering and the difference in the build tree, in place of an earlier run's.
QString Compare(QWidget& Window, const QString& Name) {
    const QImage Shot = Window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString Reference = QStringLiteral(REFERENCES_DIR "/%1/%2.png").arg(Scale(Window), Name);
    if (Renewing) {
        QDir().mkpath(QFileInfo(Reference).path());
        return Shot.save(Reference) ? QString() : QStringLiteral("cannot write ") + Reference;
    }
    const QDir Folder(QStringLiteral(DIFFERENCES_DIR "/") + Scale(Window));
    const QString Rendering = Folder.filePath(Name + QStringLiteral(".png"));
    const QString Differences = Folder.filePath(Name + QStringLiteral("-difference.png"));
    QFile::remove(Rendering);
    QFile::remove(Differences);

    const QImage Meant = QImage(Reference).convertToFormat(QImage::Format_RGB32);
    QString Fault;
    QImage Picture;
    if (Meant.isNull()) {
        Fault = QStringLiteral("there is no reference %1").arg(Reference);
    } else if (Meant.size() != Shot.size()) {
        Fault = QStringLiteral("it is %1x%2 pixels, its reference %3x%4")
                    .arg(Shot.width())
                    .arg(Shot.height())
                    .arg(Meant.width())
                    .arg(Meant.height());
    } else {
        QRect Box;
        QPoint First;
        Picture = Difference(Shot, Meant, Box, First);
        if (Box.isNull())
            return {};
        const qreal Ratio = Window.devicePixelRatio();
        const QRect Logical =
            QRectF(Box.x() / Ratio, Box.y() / Ratio, Box.width() / Ratio, Box.height() / Ratio)
                .toAlignedRect();
        const QStringList Controls = ControlsIn(Window, Logical);
        Fault = QStringLiteral("it differs from its reference within %1x%2 at %3,%4 (in window "
                               "pixels), first in %5; the box meets %6")
                    .arg(Logical.width())
                    .arg(Logical.height())
                    .arg(Logical.left())
                    .arg(Logical.top())
                    .arg(PathOf(Window, Window.childAt(First / Ratio)),
                         Controls.isEmpty() ? QStringLiteral("no control")
                                            : Controls.join(QStringLiteral(", ")));
    }
    QDir().mkpath(Folder.path());
    Shot.save(Rendering);
    Fault += QStringLiteral("\n   rendering: ") + Rendering;
    if (!Picture.isNull()) {
        Picture.save(Differences);
        Fault += QStringLiteral("\n   difference: ") + Differences;
    }
    return Fault +
           QStringLiteral("\n   if the change is meant: cmake --build build --target references, "
                          "and look at the new pictures before committing them");
}

// How far the middle of Inner lies from the middle of Outer, in half pixels.
QPoint OffCentre(const QRect& Inner, const QRect& Outer) {
    return QPoint(2 * Inner.left() + Inner.width() - 2 * Outer.left() - Outer.width(),
                  2 * Inner.top() + Inner.height() - 2 * Outer.top() - Outer.height());
}

} // namespace

class TestReferences : public QObject {
    Q_OBJECT

    static void AddViews() {
        QTest::addColumn<int>("Index");
        const std::vector<TView> All = Views();
        for (std::size_t Index = 0; Index < All.size(); ++Index)
            QTest::newRow(All[Index].Name.c_str()) << int(Index);
    }

private slots:
    void initTestCase() { QuietenOffscreenPlatform(); }
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void everyWindowLooksAsItsReference_data() { AddViews(); }
    void everyWindowLooksAsItsReference() {
        QFETCH(int, Index);
        const TView View = Views()[std::size_t(Index)];
        TProgram Program;
        std::optional<QString> Fault;
        View.Show([&](const TForm* Window) {
            Fault = Compare(Window ? *NativeWidget(*Window) : *QApplication::activeModalWidget(),
                            QString::fromStdString(View.Name));
        });
        QVERIFY2(Fault, "the window never came into view");
        QVERIFY2(Fault->isEmpty(), qPrintable(*Fault));
    }

    // Every window of the program's own stands in the middle of the area its definition
    // names: the desktop's, which may span several screens, or the screen's.
    void everyWindowIsCentredAsItsDefinitionSays_data() { AddViews(); }
    void everyWindowIsCentredAsItsDefinitionSays() {
        QFETCH(int, Index);
        const TView View = Views()[std::size_t(Index)];
        TProgram Program;
        QString Fault = QStringLiteral("the window never came into view");
        bool OwnWindow = true;
        View.Show([&](const TForm* Form) {
            OwnWindow = Form;
            if (!Form)
                return;
            const QWidget& Window = *NativeWidget(*Form);
            const TFormDef& Definition = DefinitionOf(*Form);
            const QScreen* Screen = QGuiApplication::primaryScreen();
            const bool OnDesktop = Resolve(Definition).Position == TPosition::DesktopCenter;
            const QRect Area =
                OnDesktop ? Screen->availableVirtualGeometry() : Screen->availableGeometry();
            const QPoint Off = OffCentre(Window.geometry(), Area);
            // Half a pixel either way, where an odd margin cannot be split.
            Fault = std::abs(Off.x()) <= 1 && std::abs(Off.y()) <= 1
                        ? QString()
                        : QStringLiteral("%1,%2 %3x%4 is not in the middle of the %5, %6,%7 %8x%9")
                              .arg(Window.geometry().x())
                              .arg(Window.geometry().y())
                              .arg(Window.width())
                              .arg(Window.height())
                              .arg(OnDesktop ? "desktop" : "screen")
                              .arg(Area.x())
                              .arg(Area.y())
                              .arg(Area.width())
                              .arg(Area.height());
        });
        if (!OwnWindow)
            QSKIP("the toolkit places its message box over the window it concerns");
        QVERIFY2(Fault.isEmpty(), qPrintable(Fault));
    }
};

QTEST_MAIN(TestReferences)
#include "tst_references.moc"
