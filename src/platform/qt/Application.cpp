#include "Native.h"

#include "../Layout.h"
#include "../Pictures.h"

#include <QDesktopServices>
#include <QFile>
#include <QFontDatabase>
#include <QGridLayout>
#include <QIcon>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QUrl>

#include <fontconfig/fontconfig.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace Platform {

namespace {

// The fonts the windows were laid out for that the desktop lacks, and their stand-ins. The
// windows name the installed family itself: a family the font system has to find through
// aliases and substitutes costs it a fallback search for each name and each script, a
// millisecond or so apiece at every start.
std::map<std::string, QString, std::less<>> ChooseFontFamilies() {
    const QStringList Installed = QFontDatabase::families();
    std::map<std::string, QString, std::less<>> Families;
    for (const TStandInFont& Font : StandInFonts()) {
        const QString Family = QString::fromUtf8(Font.Font.data(), qsizetype(Font.Font.size()));
        const QString Name = QString::fromUtf8(Font.StandIn.data(), qsizetype(Font.StandIn.size()));
        if (!Installed.contains(Family) && Installed.contains(Name))
            Families.emplace(Font.Font, Name);
    }
    return Families;
}

// What the toolkit says while it looks for a desktop to show windows on: the platforms it
// tried, each named as the user set it up. When none can be reached the toolkit aborts the
// program; it ends with one line saying so instead.
struct TDesktopSearch {
    static inline QStringList Tried;
    static inline QStringList Messages;

    static QString Describe(const QString& Platform) {
        if (Platform == QLatin1String("xcb")) {
            const QString Display = qEnvironmentVariable("DISPLAY");
            return Display.isEmpty() ? QStringLiteral("an X display (DISPLAY is not set)")
                                     : QStringLiteral("the X display %1").arg(Display);
        }
        if (Platform.startsWith(QLatin1String("wayland"))) {
            const QString Display = qEnvironmentVariable("WAYLAND_DISPLAY", "wayland-0");
            return QStringLiteral("the Wayland display %1").arg(Display);
        }
        return QStringLiteral("the platform \"%1\"").arg(Platform);
    }

    static void Handle(QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
        static const QRegularExpression Platform(
            QStringLiteral("^Could not (load|find) the Qt platform plugin \"([^\"]+)\""));
        if (const QRegularExpressionMatch Match = Platform.match(Message); Match.hasMatch()) {
            if (const QString Name = Describe(Match.captured(2)); !Tried.contains(Name))
                Tried.append(Name);
        } else if (Type != QtFatalMsg) {
            Messages.append(qFormatLogMessage(Type, Context, Message));
        }
        if (Type == QtFatalMsg) {
            const QString Desktops =
                Tried.isEmpty() ? QStringLiteral("any") : Tried.join(QLatin1String(" or "));
            const QString Line =
                QStringLiteral(PROGRAM_ID ": needs a graphical desktop, but could not reach ") +
                Desktops + QLatin1Char('\n');
            std::fputs(Line.toLocal8Bit().constData(), stderr);
            std::fflush(stderr);
            std::_Exit(1);
        }
    }

    // Starts the toolkit; what it said on the way reaches stderr only once it has started.
    static std::unique_ptr<QApplication> Start(int& ArgumentCount, char** Arguments) {
        const QtMessageHandler Previous = qInstallMessageHandler(Handle);
        auto Started = std::make_unique<QApplication>(ArgumentCount, Arguments);
        qInstallMessageHandler(Previous);
        for (const QString& Message : std::exchange(Messages, {}))
            std::fprintf(stderr, "%s\n", Message.toLocal8Bit().constData());
        return Started;
    }
};

// The scales of the pictures' sources on this toolkit: their JPEGs and icon files, drawn as
// they are on a screen of 96 dpi, and their vector drawings, drawn at any density above.
constexpr double SourceScales[] = {1, VectorScale};

// The system tends to start a thread on the processor of the thread that starts it, where the
// two would take turns instead of running side by side: Thread goes to the other processors
// the program may use, where there are any.
void RunBeside(std::jthread& Thread) {
    cpu_set_t Others;
    const int Current = sched_getcpu();
    if (Current < 0 || sched_getaffinity(0, sizeof Others, &Others) != 0)
        return;
    CPU_CLR(Current, &Others);
    if (CPU_COUNT(&Others) > 0)
        pthread_setaffinity_np(Thread.native_handle(), sizeof Others, &Others);
}

QMessageBox* MessageBoxInFront() {
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

QString FromUtf8(std::string_view Text) {
    return QString::fromUtf8(Text.data(), qsizetype(Text.size()));
}

} // namespace

void Backend::Initialize(TApplication& Application) {
    TApplicationNative& Native = Application.Native();
    if (!QApplication::instance()) {
        // Without a display the toolkit would abort with a core dump.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
            qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            throw EPlatformError("needs a graphical desktop, but none was found "
                                 "(neither DISPLAY nor WAYLAND_DISPLAY is set)");
        // The program takes no command line: the toolkit sees only the program's name.
        static int ArgumentCount = 1;
        static char ProgramName[] = PROGRAM_ID;
        static char* Arguments[] = {ProgramName, nullptr};
        // The desktop's font configuration, a few dozen files of XML, is the dearest part of
        // the toolkit's start and needs nothing of the toolkit: it is read beside the toolkit's
        // own start and the program's until a window first names a font, and the toolkit then
        // finds it read.
        Native.FontConfiguration = std::jthread([] { FcInit(); });
        RunBeside(Native.FontConfiguration);
        Native.OwnApplication = TDesktopSearch::Start(ArgumentCount, Arguments);
    }
    // One identity for the window manager, the task bar and the desktop file: the X11 class,
    // the Wayland app id and the desktop file's name.
    QApplication::setApplicationName(QStringLiteral(DESKTOP_ID));
    QApplication::setApplicationVersion(QStringLiteral(PROGRAM_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(DESKTOP_ID));
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setPalette(QApplication::style()->standardPalette());
    QApplication::setQuitOnLastWindowClosed(false);
    Native.IdleTurn.setSingleShot(true);
    QObject::connect(&Native.IdleTurn, &QTimer::timeout, &Native.IdleTurn,
                     [&Application] { PrepareNextWindow(Application); });
}

// The task bar names the program after its desktop file; the toolkit's display name would be
// appended to every window's caption, so the title stays ours.
void Backend::ShowTitle(TApplication&) {}

void Backend::ShowIcon(TApplication&, std::string_view Picture) {
    // An icon file holds several sizes: the desktop picks the one it needs. On a screen denser
    // than 96 dpi it shows each of them at that many more pixels, and where the icon file has
    // no image of the pixels wanted the icon's vector drawing is drawn at them.
    QIcon Icon;
    std::vector<double> Sizes;
    for (const TBitmap& Image : ReadIcon(ResourceBytes(Picture))) {
        Icon.addPixmap(QPixmap::fromImage(ToQImage(Image)));
        Sizes.push_back(Image.Width);
    }
    qreal Densest = 1;
    for (const QScreen* Screen : QGuiApplication::screens())
        Densest = std::max(Densest, Screen->devicePixelRatio());
    std::vector<double> Scales = Sizes;
    Scales.push_back(VectorScale);
    for (const double Size : Sizes)
        if (const double Wanted = std::round(Size * Densest);
            SourceScale(Wanted, Scales) == VectorScale) {
            const std::string Source = SourceName(Picture, VectorScale);
            std::string Error;
            const QImage Drawn = DrawVector(Source, QSize(int(Wanted), int(Wanted)), Error);
            if (Drawn.isNull()) {
                std::fprintf(stderr, PROGRAM_ID ": the icon cannot be drawn sharp, from %s: %s\n",
                             Source.c_str(), Error.c_str());
                break;
            }
            Icon.addPixmap(QPixmap::fromImage(Drawn));
        }
    if (Icon.isNull())
        std::fprintf(stderr, PROGRAM_ID ": the icon %.*s cannot be shown\n", int(Picture.size()),
                     Picture.data());
    QApplication::setWindowIcon(Icon);
}

// A window not made yet has never been shown: only the windows made are asked.
TForm* Backend::ActiveForm(const TApplication& Application) {
    const QWidget* Active = QApplication::activeWindow();
    for (TForm* Form : Application.Forms())
        if (Form->Native().Window && NativeWidget(*Form) == Active)
            return Form;
    return nullptr;
}

void Backend::Run(TApplication& Application) {
    if (!Application.Terminated())
        QApplication::exec();
    // The toolkit's Wayland client can deadlock while it takes down its connection, its two
    // event threads each waiting for the other: the program would stay behind with no window.
    // There is nothing left to save, so on Wayland the process ends once its windows are gone.
    if (Application.Native().OwnApplication &&
        QGuiApplication::platformName().startsWith(u"wayland")) {
        DestroyForms(Application);
        std::fflush(nullptr);
        std::_Exit(Application.ExitStatus());
    }
}

void Backend::End(TApplication& Application) {
    QCoreApplication::exit(Application.ExitStatus());
}

void Backend::ReportError(const std::string& Line) {
    std::fprintf(stderr, "%s\n", Line.c_str());
    std::fflush(stderr);
}

void Backend::ProcessMessages(TApplication&) {
    QCoreApplication::processEvents();
}

void Backend::Queue(TApplication&, std::function<void()> Action) {
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(Action));
}

// The box stands over its own window, not over the active one: the window that was just shown
// may not be active yet, and the one that is may have just been hidden.
void Backend::ShowMessageBox(TApplication& Application, const TForm& Owner) {
    const TMessageBoxState State = *Application.ActiveMessageBox();
    QMessageBox Box(QMessageBox::Information, QString::fromStdString(State.Caption),
                    QString::fromStdString(State.Text), QMessageBox::Ok, NativeWidget(Owner));
    Box.setDefaultButton(QMessageBox::Ok);
    // Like the desktop's own message boxes: a caption with a close box only.
    // A message box is at least as wide as its caption: the toolkit sizes it to its text
    // alone, and a window manager then cuts a caption longer than that. The caption bar holds
    // the caption in a bold font beside the box's icon and its close box.
    QFont CaptionFont = Box.font();
    CaptionFont.setBold(true);
    const int CaptionBar = Box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &Box);
    const int Width =
        QFontMetrics(CaptionFont).horizontalAdvance(Box.windowTitle()) + 4 * CaptionBar;
    auto* Layout = static_cast<QGridLayout*>(Box.layout());
    Layout->addItem(new QSpacerItem(Width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                    Layout->rowCount(), 0, 1, Layout->columnCount());
    Box.exec();
    MessageBoxAnswered(Application);
}

void Backend::AnswerMessageBox(TApplication&) {
    if (QMessageBox* Box = MessageBoxInFront())
        Box->button(QMessageBox::Ok)->click();
}

bool Backend::OpenDocument(std::string_view Address) {
    const QUrl Url(QString::fromUtf8(Address.data(), qsizetype(Address.size())), QUrl::StrictMode);
    return Url.isValid() && QDesktopServices::openUrl(Url);
}

// A timer that has run out is the event loop's once the events that wait are handled.
void Backend::IdleTurn(TApplication& Application, int Delay) {
    Application.Native().IdleTurn.start(Delay);
}

void JoinFontConfiguration() {
    if (std::jthread& Reading = Application->Native().FontConfiguration; Reading.joinable())
        Reading.join();
}

QString FontFamily(std::string_view Name) {
    TApplicationNative& Native = Application->Native();
    if (!Native.FontFamilies) {
        JoinFontConfiguration();
        Native.FontFamilies = ChooseFontFamilies();
    }
    const auto& Families = *Native.FontFamilies;
    if (auto Found = Families.find(Name); Found != Families.end())
        return Found->second;
    return QString::fromUtf8(Name.data(), qsizetype(Name.size()));
}

std::span<const std::uint8_t> ResourceBytes(std::string_view Name) {
    auto& Resources = Application->Native().Resources;
    auto Found = Resources.find(Name);
    if (Found == Resources.end()) {
        QFile File(QStringLiteral(":/assets/") + FromUtf8(Name));
        Found = Resources
                    .emplace(std::string(Name),
                             File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray())
                    .first;
    }
    return {reinterpret_cast<const std::uint8_t*>(Found->second.constData()),
            std::size_t(Found->second.size())};
}

QImage ToQImage(const TBitmap& Bitmap) {
    return QImage(reinterpret_cast<const uchar*>(Bitmap.Pixels.data()), Bitmap.Width, Bitmap.Height,
                  Bitmap.Opaque() ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied)
        .copy();
}

QPixmap LoadPicture(std::string_view Name) {
    auto& Pictures = Application->Native().Pictures;
    if (auto Found = Pictures.find(Name); Found != Pictures.end())
        return Found->second;
    const QPixmap Picture = QPixmap::fromImage(ToQImage(ReadPicture(Name)));
    Pictures.emplace(std::string(Name), Picture);
    return Picture;
}

QSize PictureSize(std::string_view Name) {
    TApplicationNative& Native = Application->Native();
    if (auto Found = Native.Pictures.find(Name); Found != Native.Pictures.end())
        return Found->second.size();
    auto Found = Native.PictureSizes.find(Name);
    if (Found == Native.PictureSizes.end()) {
        const TBitmap Measured = MeasurePicture(Name);
        Found =
            Native.PictureSizes.emplace(std::string(Name), QSize(Measured.Width, Measured.Height))
                .first;
    }
    return Found->second;
}

QPixmap LoadPicture(std::string_view Name, QSize Size, qreal Ratio) {
    const double Scale = SourceScale(Ratio, SourceScales);
    if (Scale == VectorScale) {
        auto& Pictures = Application->Native().Pictures;
        const QSize Pixels = (QSizeF(Size) * Ratio).toSize();
        const std::string Source = SourceName(Name, Scale);
        const std::string Key =
            Source + ' ' + std::to_string(Pixels.width()) + 'x' + std::to_string(Pixels.height());
        auto Found = Pictures.find(Key);
        if (Found == Pictures.end()) {
            std::string Error;
            QPixmap Picture = QPixmap::fromImage(DrawVector(Source, Pixels, Error));
            // Once for each source: a window on a screen of another density asks again.
            if (Picture.isNull() && Pictures.emplace(Source, QPixmap()).second)
                std::fprintf(stderr,
                             PROGRAM_ID ": the picture %s cannot be drawn sharp, from %s: %s\n",
                             std::string(Name).c_str(), Source.c_str(), Error.c_str());
            Picture.setDevicePixelRatio(Ratio);
            Found = Pictures.emplace(Key, Picture).first;
        }
        if (!Found->second.isNull())
            return Found->second;
    }
    const QPixmap Picture = LoadPicture(Name);
    return Picture.isNull() || Picture.size() == Size
               ? Picture
               : Picture.scaled(Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace Platform
