// How sharp the pictures are on the screen's density (QT_SCALE_FACTOR): above 96 dpi, each
// picture as its window draws it against its vector drawing rendered at the same size by
// rsvg-convert, beside the picture's JPEG or icon file scaled up smoothly to that size, which
// is what a screen that dense would show were the pictures not drawn for it. At 96 dpi the
// pictures are their JPEGs and icon files, and no vector drawing is read; a window moved to a
// screen of another density draws its pictures for that one.

#include "Desktop.h"
#include "Views.h"
#include "platform/Layout.h"
#include "platform/Pictures.h"

#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

using namespace Platform;

namespace {

qreal Ratio() {
    return QGuiApplication::primaryScreen()->devicePixelRatio();
}

// The screens are not all of one density, as two-densities.json gives them.
bool TwoDensities() {
    return std::ranges::any_of(QGuiApplication::screens(), [](const QScreen* Screen) {
        return Screen->devicePixelRatio() != Ratio();
    });
}

// The mean difference of two pictures of one size, over their red, green and blue, from 0 for
// the same pictures to 1 for black against white.
double MeanDifference(const QImage& First, const QImage& Second) {
    const QImage A = First.convertToFormat(QImage::Format_RGB32);
    const QImage B = Second.convertToFormat(QImage::Format_RGB32);
    double Sum = 0;
    for (int Y = 0; Y < A.height(); ++Y) {
        const auto* Left = reinterpret_cast<const QRgb*>(A.constScanLine(Y));
        const auto* Right = reinterpret_cast<const QRgb*>(B.constScanLine(Y));
        for (int X = 0; X < A.width(); ++X)
            Sum += std::abs(qRed(Left[X]) - qRed(Right[X])) +
                   std::abs(qGreen(Left[X]) - qGreen(Right[X])) +
                   std::abs(qBlue(Left[X]) - qBlue(Right[X]));
    }
    return Sum / (3.0 * 255 * A.width() * A.height());
}

// Picture laid over Behind, as the window lays it over the panel it stands on.
QImage Over(const QImage& Picture, const QColor& Behind) {
    QImage Laid(Picture.size(), QImage::Format_RGB32);
    Laid.fill(Behind);
    QPainter(&Laid).drawImage(0, 0, Picture);
    return Laid;
}

// The vector drawing of a picture rendered at Size by rsvg-convert, as the picture's JPEG was
// made; a null image when it cannot be.
QImage Rendered(const std::string& Picture, QSize Size) {
    QProcess Render;
    Render.start(QStringLiteral(RSVG_CONVERT),
                 {QStringLiteral("-w"), QString::number(Size.width()), QStringLiteral("-h"),
                  QString::number(Size.height()),
                  QStringLiteral(DRAWINGS_DIR "/") +
                      QString::fromStdString(SourceName(Picture, VectorScale))});
    if (!Render.waitForFinished(30000) || Render.exitCode() != 0)
        return {};
    return QImage::fromData(Render.readAllStandardOutput(), "PNG");
}

struct TSharpness {
    QString Picture;
    double Drawn;  // the window's picture from its vector drawing
    double Scaled; // the picture at 96 dpi scaled up
};

// Every picture in view in Window, measured where the window shows it.
std::vector<TSharpness> Measure(QWidget& Window) {
    const qreal Scale = Window.devicePixelRatio();
    const QImage Shot = Window.grab().toImage();
    std::vector<TSharpness> Measured;
    for (QLabel* Label : Window.findChildren<QLabel*>()) {
        const TControl* Control = ControlOf(Label);
        if (!Label->isVisible() || !Control || Control->Definition().Picture.empty())
            continue;
        const TResolvedControl& Definition = Control->Definition();
        const std::string& Name = Definition.Picture;
        const QImage Own = ToQImage(ReadPicture(Name));
        const TRect Place = PictureRect(Definition.PictureLayout, {Label->width(), Label->height()},
                                        {Own.width(), Own.height()});
        // Where the picture lies in the window's device pixels, and the part of it in view.
        const QPoint Corner = Label->mapTo(&Window, QPoint(Place.Left, Place.Top)) * Scale;
        const QSize Pixels = (QSizeF(Place.Width, Place.Height) * Scale).toSize();
        const QRect Picture(Corner, Pixels);
        const QRect Shown =
            Picture & QRect(Label->mapTo(&Window, QPoint()) * Scale, Label->size() * Scale);
        const QRect Within = Shown.translated(-Corner);
        const QColor Behind = Label->parentWidget()->palette().color(QPalette::Window);
        const QImage Vector = Rendered(Name, Pixels);
        if (Vector.isNull())
            return {};
        const QImage Drawing = Over(Vector, Behind).copy(Within);
        const QImage Scaled =
            Over(Own.scaled(Pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), Behind)
                .copy(Within);
        Measured.push_back({QString::fromStdString(Name), MeanDifference(Shot.copy(Shown), Drawing),
                            MeanDifference(Scaled, Drawing)});
    }
    return Measured;
}

// The icon's images beyond those of its icon file, each against its vector drawing rendered at
// its size, beside the icon file's largest image scaled up to it; all on white.
std::vector<TSharpness> MeasureIcon(const QIcon& Icon, const std::string& Name,
                                    const std::vector<TBitmap>& Images) {
    const QImage Largest = ToQImage(Images.back());
    std::vector<TSharpness> Measured;
    for (const QSize Size : Icon.availableSizes())
        if (Size.width() > Largest.width()) {
            const QImage Vector = Over(Rendered(Name, Size), Qt::white);
            Measured.push_back(
                {QString::number(Size.width()),
                 MeanDifference(Over(Icon.pixmap(Size, 1).toImage(), Qt::white), Vector),
                 MeanDifference(
                     Over(Largest.scaled(Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                          Qt::white),
                     Vector)});
        }
    return Measured;
}

// A window showing a picture built in without its vector drawing.
class TUndrawnPicture : public TForm {
public:
    static const TFormDef& Definition() {
        static const TFormDef Form = {.ClassName = "TUndrawnPicture",
                                      .Controls = {{.Name = "Image1",
                                                    .Kind = TControlKind::Image,
                                                    .Width = 8,
                                                    .Height = 8,
                                                    .Picture = "undrawn.jpg"}}};
        return Form;
    }
};

// What the program writes on stderr while it lives.
class TErrorStream {
public:
    TErrorStream() : FSaved(dup(STDERR_FILENO)) {
        FFile.open();
        std::fflush(stderr);
        dup2(FFile.handle(), STDERR_FILENO);
    }
    ~TErrorStream() { Restore(); }
    QString Written() {
        Restore();
        FFile.seek(0);
        return QString::fromUtf8(FFile.readAll());
    }

private:
    void Restore() {
        if (FSaved < 0)
            return;
        std::fflush(stderr);
        dup2(FSaved, STDERR_FILENO);
        close(FSaved);
        FSaved = -1;
    }
    QTemporaryFile FFile;
    int FSaved;
};

bool MappedInto(const char* Library) {
    QFile Maps(QStringLiteral("/proc/self/maps"));
    return Maps.open(QIODevice::ReadOnly) && Maps.readAll().contains(Library);
}

} // namespace

class TestSharpness : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QuietenOffscreenPlatform(); }
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    // The question windows' clown; the result window's scale strip and marker; the about
    // window's banner and emblem.
    void everyPictureIsDrawnFromItsVectorDrawing_data() {
        QTest::addColumn<QString>("View");
        QTest::addColumn<int>("Pictures");
        QTest::newRow("question-1") << QStringLiteral("question-1") << 1;
        QTest::newRow("result-27") << QStringLiteral("result-27") << 3;
        QTest::newRow("about") << QStringLiteral("about") << 2;
    }
    void everyPictureIsDrawnFromItsVectorDrawing() {
        QFETCH(QString, View);
        QFETCH(int, Pictures);
        if (TwoDensities())
            QSKIP("the screens are of two densities");
        if (Ratio() == 1)
            QSKIP("at 96 dpi the pictures are their JPEGs and icon files");
        std::vector<TSharpness> Measured;
        for (const TView& Each : Views())
            if (QString::fromStdString(Each.Name) == View) {
                TProgram Program;
                Each.Show([&](const TForm* Window) { Measured = Measure(*NativeWidget(*Window)); });
            }
        QCOMPARE(int(Measured.size()), Pictures);
        for (const TSharpness& Picture : Measured) {
            qInfo("%s at %gx: %.4f from its vector drawing; scaled up from 96 dpi, %.4f",
                  qPrintable(Picture.Picture), Ratio(), Picture.Drawn, Picture.Scaled);
            QVERIFY2(Picture.Drawn <= Picture.Scaled / 2,
                     qPrintable(QStringLiteral("%1 differs from its vector drawing by %2, more "
                                               "than half of %3 for the picture scaled up")
                                    .arg(Picture.Picture)
                                    .arg(Picture.Drawn)
                                    .arg(Picture.Scaled)));
        }
    }

    // The window icon holds, for each of its icon file's images, one with as many more pixels
    // as the densest screen has, drawn from its vector drawing where the file has none; at
    // 96 dpi just the file's images.
    void theIconHasAnImageForEachSizeAtTheScreensDensity() {
        if (TwoDensities())
            QSKIP("the screens are of two densities");
        TProgram Program;
        const QIcon Icon = QApplication::windowIcon();
        const std::vector<TBitmap> Images = ReadIcon(ResourceBytes("smekhoskop.ico"));
        QCOMPARE(Images.size(), std::size_t(2));
        QList<QSize> Sizes = Icon.availableSizes();
        std::ranges::sort(Sizes, {}, &QSize::width);
        for (const TBitmap& Image : Images) {
            const int Wanted = qRound(Image.Width * Ratio());
            QVERIFY2(std::ranges::any_of(Sizes, [&](QSize Size) { return Size.width() >= Wanted; }),
                     qPrintable(QString::number(Wanted)));
        }
        if (Ratio() == 1)
            QCOMPARE(Sizes, (QList<QSize>{{32, 32}, {48, 48}}));
        for (const TSharpness& Image : MeasureIcon(Icon, "smekhoskop.ico", Images)) {
            qInfo(
                "the icon's %s-pixel image: %.4f from its vector drawing; the 48-pixel one scaled "
                "up, %.4f",
                qPrintable(Image.Picture), Image.Drawn, Image.Scaled);
            QVERIFY2(Image.Drawn <= Image.Scaled / 2, qPrintable(Image.Picture));
        }
    }

    // A window moved to a screen of another density (two-densities.json) draws its pictures
    // anew for that screen: from their vector drawings on the denser one, as their JPEGs back
    // on the screen of 96 dpi.
    void aWindowMovedToAnotherDensityDrawsItsPicturesForIt() {
        const QList<QScreen*> Screens = QGuiApplication::screens();
        if (Screens.size() != 2 || !TwoDensities())
            QSKIP("needs two screens of different densities: two-densities.json");
        TProgram Program;
        Score = 27;
        Form11->Show();
        QWidget& Window = *NativeWidget(*Form11);
        // Where it first appears, on the other screen, and back.
        QScreen* const First = Window.screen();
        QScreen* const Other = Screens[First == Screens[0] ? 1 : 0];
        for (QScreen* Screen : {First, Other, First}) {
            if (Window.screen() != Screen)
                Window.move(Screen->availableGeometry().center() - Window.rect().center());
            QTRY_COMPARE(Window.devicePixelRatio(), Screen->devicePixelRatio());
            const qreal Density = Screen->devicePixelRatio();
            for (const char* Name : {"Image1", "Image2", "Image6"}) {
                const QPixmap Picture = qobject_cast<QLabel*>(Widget(*Form11, Name))->pixmap();
                QCOMPARE(Picture.devicePixelRatio(), Density);
                if (Density == 1)
                    QCOMPARE(
                        Picture.toImage(),
                        LoadPicture(Form11->FindControl(Name)->Definition().Picture).toImage());
            }
            if (Density > 1)
                for (const TSharpness& Picture : Measure(Window))
                    QVERIFY2(Picture.Drawn <= Picture.Scaled / 2, qPrintable(Picture.Picture));
        }
    }

    // A picture whose vector drawing cannot be drawn is its JPEG, scaled up as the toolkit
    // draws it, after one warning that names it however many windows show it.
    void aPictureWithoutItsDrawingIsItsJpeg() {
        if (Ratio() == 1 || TwoDensities())
            QSKIP("at 96 dpi no picture is drawn from its vector drawing");
        TProgram Program;
        TErrorStream Errors;
        TUndrawnPicture* First = nullptr;
        TUndrawnPicture* Second = nullptr;
        Program.Application.CreateForm(First);
        Program.Application.CreateForm(Second);
        for (const TUndrawnPicture* Window : {First, Second}) {
            QLabel* Picture = qobject_cast<QLabel*>(Widget(*Window, "Image1"));
            QCOMPARE(Picture->pixmap().cacheKey(), LoadPicture("undrawn.jpg").cacheKey());
        }
        const QString Warning = QStringLiteral(
            "smekhoskop: the picture undrawn.jpg cannot be drawn sharp, from undrawn.svg: ");
        const QString Written = Errors.Written();
        QCOMPARE(Written.count(Warning), 1);
    }

    // At 96 dpi, with every window of the program in view, no vector drawing has been read
    // and the library that draws them is not loaded.
    void noVectorDrawingIsReadAt96Dpi() {
        if (Ratio() != 1 || TwoDensities())
            QSKIP("above 96 dpi the pictures are drawn from their vector drawings");
        for (const TView& View : Views()) {
            TProgram Program;
            View.Show([](const TForm*) {});
            for (const auto& [Name, Bytes] : Application->Native().Resources)
                QVERIFY2(!Name.ends_with(".svg"), Name.c_str());
        }
        QVERIFY(!MappedInto("librsvg"));
    }
};

QTEST_MAIN(TestSharpness)
#include "tst_sharpness.moc"
