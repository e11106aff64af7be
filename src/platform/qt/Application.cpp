#include "Native.h"

#include "../Jpeg.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QFile>
#include <QFontDatabase>
#include <QGridLayout>
#include <QIcon>
#include <QImageReader>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace Platform {

TApplication* Application = nullptr;

namespace {

// Fonts the windows were laid out for, and metric-compatible stand-ins that keep every text at
// the width its box was made for. The windows name the installed family itself: a family the
// font system has to find through aliases and substitutes costs it a fallback search for each
// name and each script, a millisecond or so apiece at every start.
std::map<std::string, QString, std::less<>> ChooseFontFamilies() {
    static constexpr std::pair<const char*, const char*> StandIns[] = {
        {"MS Sans Serif", "Liberation Sans"},
        {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
    };
    const QStringList Installed = QFontDatabase::families();
    std::map<std::string, QString, std::less<>> Families;
    for (auto [Family, StandIn] : StandIns)
        if (!Installed.contains(QLatin1String(Family)) &&
            Installed.contains(QLatin1String(StandIn)))
            Families.emplace(Family, QString::fromLatin1(StandIn));
    return Families;
}

// The bytes of a picture built into the program; none when it is not built in.
std::optional<QByteArray> PictureBytes(std::string_view Name) {
    QFile File(QStringLiteral(":/assets/") +
               QString::fromUtf8(Name.data(), qsizetype(Name.size())));
    if (!File.open(QIODevice::ReadOnly))
        return std::nullopt;
    return File.readAll();
}

std::uint32_t Little(QByteArrayView Bytes, qsizetype At, int Size) {
    std::uint32_t Value = 0;
    for (int Byte = Size - 1; Byte >= 0; --Byte)
        Value = Value << 8 | std::uint8_t(Bytes[At + Byte]);
    return Value;
}

// One image of an icon file in the palette form that the program's icons use: a bitmap of 1,
// 4 or 8 bits a pixel with its palette, bottom row first, then the 1-bit mask of the clear
// pixels. A null image for anything else.
QImage PaletteIconImage(QByteArrayView Bytes) {
    if (Bytes.size() < 40 || Little(Bytes, 0, 4) != 40 || Little(Bytes, 16, 4) != 0)
        return {};
    const int Width = int(Little(Bytes, 4, 4));
    const int Height = int(Little(Bytes, 8, 4)) / 2; // the bitmap and the mask
    const int Bits = int(Little(Bytes, 14, 2));
    if (Width < 1 || Width > 256 || Height < 1 || Height > 256 ||
        (Bits != 1 && Bits != 4 && Bits != 8))
        return {};
    const qsizetype Colours = Little(Bytes, 32, 4) ? Little(Bytes, 32, 4) : 1 << Bits;
    const qsizetype Stride = (qsizetype(Width) * Bits + 31) / 32 * 4;
    const qsizetype MaskStride = (qsizetype(Width) + 31) / 32 * 4;
    const qsizetype PixelsAt = 40 + 4 * Colours;
    const qsizetype MaskAt = PixelsAt + Stride * Height;
    if (Colours > (1 << Bits) || Bytes.size() < MaskAt + MaskStride * Height)
        return {};
    QImage Image(Width, Height, QImage::Format_ARGB32_Premultiplied); // alpha 0 or 255
    for (int Y = 0; Y < Height; ++Y) {
        const qsizetype Row = PixelsAt + Stride * (Height - 1 - Y);
        const qsizetype Mask = MaskAt + MaskStride * (Height - 1 - Y);
        auto* Out = reinterpret_cast<QRgb*>(Image.scanLine(Y));
        for (int X = 0; X < Width; ++X) {
            const int Shift = 8 - Bits - X * Bits % 8;
            const int Index = std::uint8_t(Bytes[Row + X * Bits / 8]) >> Shift & ((1 << Bits) - 1);
            if (Index >= Colours)
                return {};
            const qsizetype Entry = 40 + 4 * qsizetype(Index); // blue, green, red, unused
            const bool Clear = std::uint8_t(Bytes[Mask + X / 8]) >> (7 - X % 8) & 1;
            Out[X] = Clear ? 0
                           : qRgb(std::uint8_t(Bytes[Entry + 2]), std::uint8_t(Bytes[Entry + 1]),
                                  std::uint8_t(Bytes[Entry]));
        }
    }
    return Image;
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

QMessageBox* MessageBoxInFront() {
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

} // namespace

TApplication::TApplication() : FNative(std::make_unique<TNative>()) {
    Application = this;
}

TApplication::~TApplication() {
    FForms.clear();
    FNative->Pictures.clear();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize() {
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
        FNative->OwnApplication = TDesktopSearch::Start(ArgumentCount, Arguments);
    }
    // One identity for the window manager, the task bar and the desktop file: the X11 class,
    // the Wayland app id and the desktop file's name.
    QApplication::setApplicationName(QStringLiteral(DESKTOP_ID));
    QApplication::setApplicationVersion(QStringLiteral(PROGRAM_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(DESKTOP_ID));
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setPalette(QApplication::style()->standardPalette());
    QApplication::setQuitOnLastWindowClosed(false);
    FNative->FontFamilies = ChooseFontFamilies();
}

// The task bar names the program after its desktop file; the toolkit's display name would be
// appended to every window's caption, so the title stays ours.
void TApplication::SetTitle(std::string_view Title) {
    FTitle = Title;
}

void TApplication::SetIcon(std::string_view Picture) {
    // An icon file holds several sizes: the desktop picks the one it needs.
    QIcon Icon;
    for (const QImage& Image : ReadImages(PictureBytes(Picture).value_or(QByteArray())))
        Icon.addPixmap(QPixmap::fromImage(Image));
    if (Icon.isNull())
        std::fprintf(stderr, PROGRAM_ID ": the icon %.*s cannot be shown\n", int(Picture.size()),
                     Picture.data());
    QApplication::setWindowIcon(Icon);
}

TForm* TApplication::ActiveForm() const {
    const QWidget* Active = QApplication::activeWindow();
    for (const auto& Form : FForms)
        if (NativeWidget(*Form) == Active)
            return Form.get();
    return nullptr;
}

int TApplication::Run() {
    ShowMainForm();
    const int Status = FTerminated ? 0 : QApplication::exec();
    // The toolkit's Wayland client can deadlock while it takes down its connection, its two
    // event threads each waiting for the other: the program would stay behind with no window.
    // There is nothing left to save, so on Wayland the process ends once its windows are gone.
    if (FNative->OwnApplication && QGuiApplication::platformName().startsWith(u"wayland")) {
        FForms.clear();
        std::fflush(nullptr);
        std::_Exit(Status);
    }
    return Status;
}

void TApplication::Terminate() {
    FTerminated = true;
    for (const auto& Form : FForms)
        Form->Hide();
    QCoreApplication::exit(0);
}

void TApplication::ProcessMessages() {
    QCoreApplication::processEvents();
}

void TApplication::Queue(std::function<void()> Action) {
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(Action));
}

// The box stands over its own window, not over the active one: the window that was just shown
// may not be active yet, and the one that is may have just been hidden.
void TApplication::InformationBox(std::string_view Text, const TForm& Owner) {
    QMessageBox Box(QMessageBox::Information, QStringLiteral("Information"),
                    QString::fromUtf8(Text.data(), qsizetype(Text.size())), QMessageBox::Ok,
                    NativeWidget(Owner));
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
}

std::optional<TMessageBoxState> TApplication::ActiveMessageBox() const {
    const QMessageBox* Box = MessageBoxInFront();
    if (!Box)
        return std::nullopt;
    TMessageBoxState State{Box->windowTitle().toStdString(),
                           Box->text().toStdString(),
                           Box->icon() == QMessageBox::Information,
                           {}};
    for (const QAbstractButton* Button : Box->buttons())
        State.Buttons.push_back(Button->text().remove(QLatin1Char('&')).toStdString());
    return State;
}

void TApplication::AnswerMessageBox() {
    if (QMessageBox* Box = MessageBoxInFront())
        Box->button(QMessageBox::Ok)->click();
}

bool TApplication::OpenDocument(std::string_view Address) {
    const QUrl Url(QString::fromUtf8(Address.data(), qsizetype(Address.size())), QUrl::StrictMode);
    return Url.isValid() && QDesktopServices::openUrl(Url);
}

QString FontFamily(std::string_view Name) {
    const auto& Families = Application->Native().FontFamilies;
    if (auto Found = Families.find(Name); Found != Families.end())
        return Found->second;
    return QString::fromUtf8(Name.data(), qsizetype(Name.size()));
}

std::vector<QImage> ReadPaletteIcon(QByteArrayView Bytes) {
    // The directory: 0, 1 for an icon, the number of images, then 16 bytes an image with the
    // size of its data at 8 and where it starts at 12.
    if (Bytes.size() < 6 || Little(Bytes, 0, 2) != 0 || Little(Bytes, 2, 2) != 1)
        return {};
    const qsizetype Count = Little(Bytes, 4, 2);
    std::vector<QImage> Images;
    for (qsizetype Index = 0; Index < Count; ++Index) {
        const qsizetype Entry = 6 + 16 * Index;
        if (Bytes.size() < Entry + 16)
            return {};
        const qsizetype Size = Little(Bytes, Entry + 8, 4);
        const qsizetype At = Little(Bytes, Entry + 12, 4);
        if (At > Bytes.size() || Size > Bytes.size() - At)
            return {};
        QImage Image = PaletteIconImage(Bytes.sliced(At, Size));
        if (Image.isNull())
            return {};
        Images.push_back(std::move(Image));
    }
    return Images;
}

std::vector<QImage> ReadImages(const QByteArray& Bytes) {
    if (std::vector<QImage> Images = ReadPaletteIcon(Bytes); !Images.empty())
        return Images;
    QBuffer Buffer;
    Buffer.setData(Bytes);
    QImageReader Reader(&Buffer);
    std::vector<QImage> Images;
    for (int Index = 0; Index < Reader.imageCount(); ++Index)
        if (Reader.jumpToImage(Index))
            if (QImage Image = Reader.read(); !Image.isNull())
                Images.push_back(std::move(Image));
    return Images;
}

QPixmap LoadPicture(std::string_view Name) {
    auto& Pictures = Application->Native().Pictures;
    if (auto Found = Pictures.find(Name); Found != Pictures.end())
        return Found->second;

    const std::optional<QByteArray> Bytes = PictureBytes(Name);
    QImage Image;
    std::string Error;
    if (!Bytes) {
        Error = "it is not built into the program";
    } else if (Name.ends_with(".jpg")) {
        const TBitmap Bitmap = DecodeJpeg(
            {reinterpret_cast<const std::uint8_t*>(Bytes->constData()), std::size_t(Bytes->size())},
            Error);
        if (Error.empty())
            Image = QImage(reinterpret_cast<const uchar*>(Bitmap.Pixels.data()), Bitmap.Width,
                           Bitmap.Height, QImage::Format_RGB32)
                        .copy();
    } else if (const std::vector<QImage> Images = ReadImages(*Bytes); !Images.empty()) {
        Image = Images.front();
    } else {
        Error = "the toolkit cannot read it";
    }
    if (!Error.empty())
        std::fprintf(stderr, PROGRAM_ID ": the picture %.*s cannot be shown: %s\n",
                     int(Name.size()), Name.data(), Error.c_str());
    QPixmap Picture = QPixmap::fromImage(Image);
    Pictures.emplace(std::string(Name), Picture);
    return Picture;
}

} // namespace Platform
