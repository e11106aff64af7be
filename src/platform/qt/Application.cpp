#include "Native.h"

#include "../Jpeg.h"

#include <QDesktopServices>
#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QImageReader>
#include <QMessageBox>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QUrl>

#include <cstdio>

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

QString PictureResource(std::string_view Name) {
    return QStringLiteral(":/assets/") + QString::fromUtf8(Name.data(), qsizetype(Name.size()));
}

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
        FNative->OwnApplication = std::make_unique<QApplication>(ArgumentCount, Arguments);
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
    QImageReader Reader(PictureResource(Picture));
    QIcon Icon;
    for (int Index = 0; Index < Reader.imageCount(); ++Index)
        if (Reader.jumpToImage(Index))
            Icon.addPixmap(QPixmap::fromImage(Reader.read()));
    if (Icon.isNull())
        std::fprintf(stderr, PROGRAM_ID ": the icon %.*s cannot be shown\n", int(Picture.size()),
                     Picture.data());
    QApplication::setWindowIcon(Icon);
}

void TApplication::Adopt(std::unique_ptr<TForm> Form, const TFormDef& Definition) {
    TForm& Adopted = *Form;
    FForms.push_back(std::move(Form));
    Adopted.Load(Definition);
}

std::vector<TForm*> TApplication::Forms() const {
    std::vector<TForm*> Result;
    for (const auto& Form : FForms)
        Result.push_back(Form.get());
    return Result;
}

TForm* TApplication::ActiveForm() const {
    const QWidget* Active = QApplication::activeWindow();
    for (const auto& Form : FForms)
        if (NativeWidget(*Form) == Active)
            return Form.get();
    return nullptr;
}

void TApplication::ShowMainForm() {
    if (TForm* Main = MainForm())
        Main->Show();
}

int TApplication::Run() {
    ShowMainForm();
    if (FTerminated)
        return 0;
    return QApplication::exec();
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

void TApplication::InformationBox(std::string_view Text) {
    QMessageBox::information(QApplication::activeWindow(), QStringLiteral("Information"),
                             QString::fromUtf8(Text.data(), qsizetype(Text.size())));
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

QPixmap LoadPicture(std::string_view Name) {
    auto& Pictures = Application->Native().Pictures;
    if (auto Found = Pictures.find(Name); Found != Pictures.end())
        return Found->second;

    QFile File(PictureResource(Name));
    QImage Image;
    std::string Error;
    if (!File.open(QIODevice::ReadOnly)) {
        Error = "it is not built into the program";
    } else if (Name.ends_with(".jpg")) {
        const QByteArray Bytes = File.readAll();
        const TBitmap Bitmap = DecodeJpeg(
            {reinterpret_cast<const std::uint8_t*>(Bytes.constData()), std::size_t(Bytes.size())},
            Error);
        if (Error.empty())
            Image = QImage(reinterpret_cast<const uchar*>(Bitmap.Pixels.data()), Bitmap.Width,
                           Bitmap.Height, QImage::Format_RGB32)
                        .copy();
    } else if (!Image.load(&File, nullptr)) {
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
