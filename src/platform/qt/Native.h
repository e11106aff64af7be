#pragma once

// The Qt side of the platform layer. Only the layer's implementation and the tests
// of the Qt implementation include this header.

#include "../Backend.h"
#include "../Jpeg.h"

#include <QAccessibleInterface>
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace Platform {

class TFormWindow : public QWidget {
public:
    explicit TFormWindow(TForm& Form) : FForm(Form) {}
    // The keys of the controls that take the focus: Enter, and the arrows among the answers.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

protected:
    // Only the window manager closes a window here: Close() hides or ends the program
    // without going through Qt's close.
    void closeEvent(QCloseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    // Tab and Shift+Tab, and the focus a window takes when it becomes active.
    bool focusNextPrevChild(bool Next) override;
    void hideEvent(QHideEvent* Event) override;
    // The user brings a window to the front by activating it.
    void changeEvent(QEvent* Event) override;

private:
    TForm& FForm;
};

// A radio button that fills its box: a click anywhere in it chooses it, the round button
// stands centred vertically at its left and the caption, wrapped where the definition says,
// beside it.
class TRadioButtonWidget : public QRadioButton {
public:
    using QRadioButton::QRadioButton;
    bool WordWrap = false;

protected:
    bool hitButton(const QPoint& Position) const override;
    void paintEvent(QPaintEvent* Event) override;

private:
    QRect TextRect() const;
};

// A picture as its definition places it in its box, drawn for the density of the screen its
// window is on, and drawn again when the window moves to a screen of another density.
class TPictureWidget : public QLabel {
public:
    TPictureWidget(const TResolvedControl& Definition, QWidget& Parent);

protected:
    bool event(QEvent* Event) override;

private:
    // Shows the picture as the screen's density wants it, unless it already does.
    void Draw();

    const TResolvedControl& FDefinition;
    QSize FOwn;       // the picture's own size, in the window's pixels
    qreal FRatio = 0; // the device pixels to one of the window's it is drawn for
};

struct TControlNative {
    QWidget* Widget = nullptr; // owned by its parent widget; null until its window is made
    // A label that sizes itself to its text is measured when its window is first shown, or
    // when its box is asked for: most windows wait hidden, and a font costs its set-up the
    // first time it measures a text.
    bool FitPending = false;
};

struct TFormNative {
    std::unique_ptr<TFormWindow> Window; // null until made: see NativeWidget
    QSize ClientSize;
    QColor Color;
    bool Placed = false;
};

struct TApplicationNative {
    std::unique_ptr<QApplication> OwnApplication; // null when the toolkit was already running
    // The pictures decoded or drawn so far, by their source's name and size; the sizes of the
    // pictures at 96 dpi measured where only a denser screen's are drawn.
    std::map<std::string, QPixmap, std::less<>> Pictures;
    std::map<std::string, QSize, std::less<>> PictureSizes;
    std::map<std::string, QByteArray, std::less<>> Resources; // read so far
    // Reads the desktop's font configuration while the toolkit starts; see Initialize.
    std::jthread FontConfiguration;
    // The installed stand-ins for fonts the windows name but the desktop lacks, chosen when a
    // window first names a font.
    std::optional<std::map<std::string, QString, std::less<>>> FontFamilies;
    // The sizes of label texts measured so far, by font, width, alignment and text.
    std::map<QString, QSize> TextSizes;
    // Gives the program its idle turns, in which it makes the windows not made yet.
    QTimer IdleTurn;
};

// The widget of a control or a window, its window and the window's controls made first if
// they are not made yet.
QWidget* NativeWidget(const TControl& Control);
QWidget* NativeWidget(const TForm& Form);
// The control a widget is, or null.
TControl* ControlOf(const QObject* Widget);
// How a screen reader reads the widget of a panel; null for any other object.
QAccessibleInterface* PanelAccessible(QObject* Object);

// The installed family that draws the font a definition names: the font itself, or its
// stand-in where the desktop lacks it.
QString FontFamily(std::string_view Name);

// Waits for the desktop's font configuration, read while the toolkit starts.
void JoinFontConfiguration();

QImage ToQImage(const TBitmap& Bitmap);

// A picture built into the program, decoded once and shared; an empty pixmap, after a
// warning on stderr, when it cannot be decoded.
QPixmap LoadPicture(std::string_view Name);

// A picture built into the program as a window shows it at Size, in the window's pixels, on a
// screen where Ratio device pixels stand for one of them: from the source the shared rule picks,
// its JPEG or icon file scaled smoothly where Size is not its own, or its vector drawing drawn
// at Size times Ratio. Each once and shared; where the drawing fails, the JPEG or icon file
// after a warning on stderr.
QPixmap LoadPicture(std::string_view Name, QSize Size, qreal Ratio);

// The size of a picture built into the program at 96 dpi, found without decoding it where it
// is not decoded already; empty when it cannot be shown.
QSize PictureSize(std::string_view Name);

// The vector drawing built into the program as Source, an SVG document, drawn over an image of
// Pixels; a null image and the reason in Error when it cannot be.
QImage DrawVector(std::string_view Source, QSize Pixels, std::string& Error);

// Sizes a self-sizing label to its text if that is still to be done.
void FitToText(const TControl& Control);

// Makes the widget of a control in Parent, within the control's window, without its font.
void MakeWidget(TControl& Control, QWidget& Parent);

// Gives a control's widget the font its definition names.
void SetFont(const TControl& Control);

} // namespace Platform
