// The windows as the toolkit shows them: real mouse and key events, the real modal box,
// the close box, the browser hand-over, rendering and text that fits its boxes.

#include "Desktop.h"
#include "Program.h"
#include "platform/Pictures.h"
#include "platform/qt/Native.h"

#include <QAbstractButton>
#include <QFile>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <map>
#include <memory>

using namespace Platform;

namespace {

// The colour at a point given in the window's own pixels, whatever the screen's scale.
QColor PixelAt(const QImage& Image, int X, int Y) {
    // Scales a logical pixel to device pixels and lands in the middle of it, so that rounding
    // can't pick a neighbour. At scale 2, X = 240 reads device column 481, within its columns 480
    // and 481; at scale 1 the added half is cut off and it reads 240.
    const qreal Scale = Image.devicePixelRatio();
    return Image.pixelColor(int(X * Scale + Scale / 2), int(Y * Scale + Scale / 2));
}

QColor ToQColor(TColor Color) {
    return QColor(Color.Red, Color.Green, Color.Blue);
}

// The answers of a question that its window shows chosen.
QStringList ShownChosen(const TForm& Question) {
    // The names are collected in this fixed order, so comparing the result with a one-name list
    // also proves that the other three answers are shown clear.
    QStringList Chosen;
    for (const char* Name : {"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4"})
        if (static_cast<const QRadioButton*>(Widget(Question, Name))->isChecked())
            Chosen << Name;
    return Chosen;
}

} // namespace

// Every test starts from a new program whose first window is showing and ends with that program
// destroyed. Tests may therefore change the score, the choices and the visible windows without
// undoing it.
class TestWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<TProgram> Program;

    // Valid only while Program holds an object: a test that resets Program itself must not call
    // this afterwards.
    TApplication& App() { return Program->Application; }

private slots:
    // Qt Test calls this before each test function, and again for each data row of a test that has
    // them.
    void init() {
        Program = std::make_unique<TProgram>();
        App().ShowMainForm();
    }
    // Resetting an already empty pointer does nothing, so a test may end the program itself. A
    // top-level widget that outlives the program fails the test that left it behind.
    void cleanup() {
        Program.reset();
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    // Only the first window's widgets are made before it is painted; the windows to come are
    // made while nobody touches the program.
    void theWindowsToComeAreMadeWhileTheProgramIsIdle() {
        // A lambda and not a stored number, because the waiting check below has to count again
        // each time it polls.
        const auto Made = [this] {
            return std::ranges::count_if(
                App().Forms(), [](const TForm* Form) { return Form->Native().Window != nullptr; });
        };
        // This has to be checked before the test lets events run, since idle work would raise the
        // count.
        QCOMPARE(Made(), 1);
        QVERIFY(Form1->Native().Window);
        // findChildren() searches the whole tree, so controls nested inside other controls count
        // too. Equal numbers mean one widget for each control and no helper widgets besides.
        QCOMPARE(qsizetype(NativeWidget(*Form1)->findChildren<QWidget*>().size()),
                 qsizetype(Form1->Controls().size()));
        // The macro runs the event loop between its polls, which gives the program its idle time.
        // It gives up after five seconds.
        QTRY_COMPARE_WITH_TIMEOUT(Made(), std::ssize(App().Forms()), 5000);
        for (const TForm* Form : App().Forms())
            QCOMPARE(qsizetype(Form->Native().Window->findChildren<QWidget*>().size()),
                     qsizetype(Form->Controls().size()));
    }

    // The clicks land near the left edge of one answer and in the top right corner of another, so
    // the whole box has to react and not just the indicator or the text.
    void mouseChoosesAnAnswerAnywhereInItsBoxAndPressesNext() {
        QWidget* Second = Widget(*Form1, "RadioButton2");
        QWidget* Third = Widget(*Form1, "RadioButton3");
        QTest::mouseClick(Second, Qt::LeftButton, {}, QPoint(8, Second->height() / 2));
        QVERIFY(Form1->RadioButton2->Checked());
        QTest::mouseClick(Third, Qt::LeftButton, {}, QPoint(Third->width() - 4, 4));
        QVERIFY(Form1->RadioButton3->Checked());
        QVERIFY(!Form1->RadioButton2->Checked());
        // A second click leaves it chosen.
        QTest::mouseClick(Third, Qt::LeftButton);
        QVERIFY(Form1->RadioButton3->Checked());
        QCOMPARE(ShownChosen(*Form1), QStringList{"RadioButton3"});
        QTest::mouseClick(Widget(*Form1, "BitBtn3"), Qt::LeftButton);
        QVERIFY(Form3->Visible());
        QVERIFY(!Form1->Visible());
        // The third answer of the first question is worth one point, and it is counted once
        // although it was clicked twice.
        QCOMPARE(Score, 1);
    }

    // The answers show what the program keeps chosen, in a window made before or after it was
    // chosen, and cleared too.
    void answersShowTheChoiceTheProgramKeeps() {
        // The first half of the test needs a window without widgets: the choice is made in the
        // program's own state and must be carried over when MakeNative() creates them.
        QVERIFY(!Form3->NativeMade());
        Form3->RadioButton2->SetChecked(true);
        // Choosing the fourth answer has to clear the second although no radio button widget
        // exists yet to enforce it.
        Form3->RadioButton4->SetChecked(true);
        Form3->MakeNative();
        QCOMPARE(ShownChosen(*Form3), QStringList{"RadioButton4"});
        Form3->RadioButton1->SetChecked(true);
        QCOMPARE(ShownChosen(*Form3), QStringList{"RadioButton1"});
        // A checked QRadioButton in an auto-exclusive group ignores a plain setChecked(false), so
        // showing no answer at all takes more than passing the flag on to the widget.
        Form3->RadioButton1->SetChecked(false);
        QCOMPARE(ShownChosen(*Form3), QStringList{});
    }

    void reminderIsTheStandardModalInformationBox() {
        // The box exists only while the click below is being handled, so its properties are copied
        // into these locals and compared once it is gone. If no box appears they keep their
        // starting values and the comparisons fail.
        QString Title, Text;
        QMessageBox::Icon Icon = QMessageBox::NoIcon;
        QStringList Buttons;
        bool Modal = false;
        int Width = 0, CaptionWidth = 0;
        Qt::WindowFlags Flags;
        // Queued before the click, because the click doesn't return until the box closes. The
        // timer fires inside the event loop that the box runs.
        QTimer::singleShot(0, [&] {
            auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!Box)
                return;
            Title = Box->windowTitle();
            Text = Box->text();
            Icon = Box->icon();
            Modal = Box->isModal();
            Flags = Box->windowFlags();
            // The caption, in bold, with room beside it for the box's icon and close box.
            QFont Bold = Box->font();
            Bold.setBold(true);
            Width = Box->width();
            // With a caption 80 pixels wide and a title bar 24 pixels high, the box has to be at
            // least 80 + 3 * 24 = 152 pixels wide.
            CaptionWidth = QFontMetrics(Bold).horizontalAdvance(Title) +
                           3 * Box->style()->pixelMetric(QStyle::PM_TitleBarHeight);
            // The ampersand only marks a button's shortcut letter, so a text of "&OK" is compared
            // as "OK".
            for (QAbstractButton* Button : Box->buttons())
                Buttons << Button->text().remove(QLatin1Char('&'));
            // This comes last because Return closes the box and lets the click that opened it
            // return.
            QTest::keyClick(Box, Qt::Key_Return);
        });
        // No answer is chosen in the new program, so pressing the button brings the reminder and
        // not the next question.
        QTest::mouseClick(Widget(*Form1, "BitBtn3"), Qt::LeftButton);
        QCOMPARE(Title, QStringLiteral("Information"));
        QCOMPARE(Text, QStringLiteral("Сделай выбор!"));
        QCOMPARE(Icon, QMessageBox::Information);
        QVERIFY(Modal);
        QCOMPARE(Buttons, QStringList{QStringLiteral("OK")});
        QVERIFY2(
            Width >= CaptionWidth,
            qPrintable(
                QStringLiteral("%1 px wide, the caption needs %2").arg(Width).arg(CaptionWidth)));
        QVERIFY(Flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(Flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // Once dismissed, the reminder leaves the same question on view and the score untouched.
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(Form1->Visible());
        QCOMPARE(Score, 0);
    }

    // A hurried double click on "Дальше", or Enter pressed twice, both on their way before the
    // first one is handled: the second reaches a window already out of view and does nothing.
    void inputOnItsWayToAHiddenWindowGoesNowhere_data() {
        QTest::addColumn<bool>("Keys");
        QTest::newRow("two clicks") << false;
        QTest::newRow("two Enter keys") << true;
    }
    void inputOnItsWayToAHiddenWindowGoesNowhere() {
        QFETCH(bool, Keys);
        int Reminders = 0;
        // A repeating timer, so that a reminder opened by mistake is counted and closed at once.
        // Without it the modal box would hold processEvents() and the test would hang.
        QTimer Answerer;
        connect(&Answerer, &QTimer::timeout, [&] {
            if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++Reminders;
                Box->done(QMessageBox::Ok);
            }
        });
        Answerer.start(0);
        Form1->RadioButton1->SetChecked(true);
        QWidget* Next = Widget(*Form1, "BitBtn3");
        // Keys posted to the window go on to its focus widget, so the button needs the focus for
        // the Enter row.
        Next->setFocus();
        // The events are posted to the QWindow so that they wait in the queue like input from the
        // desktop. QTest::mouseClick would handle the first press before the second was even made.
        QWindow* Window = NativeWidget(*Form1)->windowHandle();
        // Mouse events for the QWindow use its coordinates, so the button's centre is mapped from
        // the button to the window.
        const QPointF At = Next->mapTo(NativeWidget(*Form1), Next->rect().center());
        for (int Press = 0; Press < 2; ++Press) {
            if (Keys) {
                for (QEvent::Type Type : {QEvent::KeyPress, QEvent::KeyRelease})
                    QCoreApplication::postEvent(Window, new QKeyEvent(Type, Qt::Key_Return, {}));
                continue;
            }
            // The last button argument is the state after the event: the left button is down after
            // the press and nothing is down after the release.
            for (QEvent::Type Type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(
                    Window, new QMouseEvent(Type, At, Window->mapToGlobal(At), Qt::LeftButton,
                                            Type == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                             : Qt::NoButton,
                                            {}));
        }
        QCoreApplication::processEvents();
        // The first answer is worth three points and must be counted once. A second press handled
        // by the first window could add to the score, and one that reached the unanswered third
        // window would bring up a reminder.
        QCOMPARE(Score, 3);
        QCOMPARE(VisibleForms(App()), std::vector<TForm*>{Form3});
        QCOMPARE(Reminders, 0);
    }

    // The second click of a double click on "Дальше" finds the next question before the
    // desktop has made it the active window: the reminder still stands over that question.
    void reminderStandsOverTheQuestionItConcerns() {
        QWidget* Owner = nullptr;
        // Runs inside the reminder's own event loop, notes the box's parent while the box still
        // exists, then ends it. If no box comes up, Owner stays null and the comparison fails.
        QTimer::singleShot(0, [&] {
            if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                Owner = Box->parentWidget();
                Box->done(QMessageBox::Ok);
            }
        });
        Answer(*Form1, 3);
        // Clicked straight after the answer, with no wait for the new window to become active,
        // because that gap is what the test is about.
        Button(*Form3, "BitBtn3").Click();
        QCOMPARE(Owner, NativeWidget(*Form3));
    }

    void exitAndCloseBoxEndTheProgram_data() {
        QTest::addColumn<int>("Steps");
        QTest::addColumn<bool>("CloseBox");
        // Steps is both the number of answers given and the index of the window then showing:
        // after 4 answers, windows 0 to 3 are done and Windows[4] is closed.
        for (int Steps : {0, 4, 9}) {
            QTest::addRow("exit after %d answers", Steps) << Steps << false;
            QTest::addRow("close box after %d answers", Steps) << Steps << true;
        }
    }
    void exitAndCloseBoxEndTheProgram() {
        QFETCH(int, Steps);
        QFETCH(bool, CloseBox);
        // The steps are queued first because Run() keeps control until the program ends.
        Testing::Queue(App(), [&] {
            const std::vector<TForm1*> Windows = QuizWindows();
            for (int Step = 0; Step < Steps; ++Step)
                Answer(*Windows[Step], 3);
            const TForm1& Current = *Windows[Steps];
            if (CloseBox)
                NativeWidget(Current)->close();
            else
                QTest::mouseClick(Widget(Current, "BitBtn2"), Qt::LeftButton);
        });
        // Both ways out must make Run() return 0 and leave no window on view.
        QCOMPARE(App().Run(), 0);
        QVERIFY(App().Terminated());
        QVERIFY(VisibleForms(App()).empty());
    }

    void aboutWindowCloses_data() {
        QTest::addColumn<QString>("How");
        for (const char* How : {"ok", "enter", "close box", "link"})
            QTest::newRow(How) << QString::fromLatin1(How);
    }
    void aboutWindowCloses() {
        QFETCH(QString, How);
        QTest::mouseClick(Widget(*Form1, "BitBtn1"), Qt::LeftButton);
        QVERIFY(AboutBox->Visible());
        QWidget* Window = NativeWidget(*AboutBox);
        // The Enter row sends its key to the window itself and not to a button, so there it is the
        // window that has to turn Enter into closing.
        QVERIFY(QTest::qWaitForWindowActive(Window));
        if (How == "ok")
            QTest::mouseClick(Widget(*AboutBox, "OKButton"), Qt::LeftButton);
        else if (How == "enter")
            QTest::keyClick(Window, Qt::Key_Return);
        else if (How == "close box")
            Window->close();
        else
            QTest::mouseClick(Widget(*AboutBox, "BitBtn1"), Qt::LeftButton);
        // Unlike a question window's close box, closing this window leaves the program running
        // with the first question still showing.
        QVERIFY(!AboutBox->Visible());
        QCOMPARE(VisibleForms(App()), std::vector<TForm*>{Form1});
        QVERIFY(!App().Terminated());
    }

    void aboutWindowOpensWithOkFocusedAsTheDefaultButton() {
        QTest::mouseClick(Widget(*Form1, "BitBtn1"), Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(NativeWidget(*AboutBox)));
        auto* Ok = qobject_cast<QPushButton*>(Widget(*AboutBox, "OKButton"));
        QCOMPARE(QApplication::focusWidget(), Ok);
        QVERIFY(Ok->isDefault());
        // The default flag is held twice, by the program's button and by the toolkit's widget, and
        // the two have to agree.
        QVERIFY(dynamic_cast<TButton&>(*AboutBox->FindControl("OKButton")).Default());
        for (const TForm1* Window : QuizWindows())
            for (const char* Name : {"BitBtn1", "BitBtn2", "BitBtn3"})
                QVERIFY(!qobject_cast<QPushButton*>(Widget(*Window, Name))->isDefault());
        // The focus going to the link button and back to a text leaves OK the default.
        QVERIFY(Type(Qt::Key_Tab));
        QCOMPARE(FocusName(), QStringLiteral("BitBtn1"));
        Widget(*AboutBox, "OKButton")->clearFocus();
        QVERIFY(Ok->isDefault());
        QVERIFY(dynamic_cast<TButton&>(*AboutBox->FindControl("OKButton")).Default());
    }

    // Labels, static texts and answers wrap their text where their definition says.
    void controlsWrapTheirTextAsTheirDefinitionSays() {
        for (auto [Form, Definition] : Definitions()) {
            for (const TResolvedControl& Control : Resolve(*Definition).Controls) {
                QWidget* Native = Widget(*Form, Control.Name);
                // Starts out as the expected value, so a control that is neither a label nor an
                // answer passes. Only those two kinds overwrite it with what the widget really
                // does.
                bool Wraps = Control.WordWrap;
                if (auto* Label = qobject_cast<QLabel*>(Native))
                    Wraps = Label->wordWrap();
                else if (auto* Radio = dynamic_cast<TRadioButtonWidget*>(Native))
                    Wraps = Radio->WordWrap;
                QVERIFY2(Wraps == Control.WordWrap,
                         qPrintable(QString::fromStdString(Form->Name() + "." + Control.Name)));
            }
        }
    }

    void linkButtonHandsTheAddressToTheDesktopOnce_data() {
        QTest::addColumn<bool>("HandlerAnswers");
        QTest::newRow("handler takes it") << true;
        QTest::newRow("no handler") << false;
    }
    void linkButtonHandsTheAddressToTheDesktopOnce() {
        QFETCH(bool, HandlerAnswers);
        // Created before the clicks, so that it is in place when the address is handed over.
        TBrowser Browser(HandlerAnswers ? "open" : "missing");
        QTest::mouseClick(Widget(*Form4, "BitBtn1"), Qt::LeftButton); // hidden: does nothing
        QTest::mouseClick(Widget(*Form1, "BitBtn1"), Qt::LeftButton);
        QTest::mouseClick(Widget(*AboutBox, "BitBtn1"), Qt::LeftButton);
        // Comparing the whole list proves that the address was opened exactly once and that the
        // click on the hidden window added nothing.
        if (HandlerAnswers)
            QCOMPARE(Browser.Opened, QList<QUrl>{QUrl(QStringLiteral(CONFIGURED_WEBSITE))});
        else
            QVERIFY(Browser.Opened.isEmpty());
        // The window closes whether or not a handler took the address.
        QVERIFY(!AboutBox->Visible());
        QVERIFY(Form1->Visible());
    }

    void questionWindowsAreFixedToolWindowsInOnePlace() {
        // Taken while the first question is showing, as the place the next one has to appear in.
        const QRect First = NativeWidget(*Form1)->geometry();
        QCOMPARE(First.size(), QSize(636, 465));
        for (const TForm1* Window : QuizWindows()) {
            QWidget* Native = NativeWidget(*Window);
            const Qt::WindowFlags Flags = Native->windowFlags();
            QVERIFY(Flags & Qt::WindowCloseButtonHint);
            QVERIFY(!(Flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
            // Qt::Tool contains the Qt::Window bit, which every top-level window has, so that bit
            // is masked out. What is left, 0x0b without 0x01 = 0x0a, covers the dialog and popup
            // bits, and none of them may be set.
            QVERIFY(!(Flags & Qt::Tool & ~Qt::Window)); // stays in the task bar
            // Equal minimum and maximum sizes are what keep the user from resizing the window.
            QCOMPARE(Native->minimumSize(), Native->maximumSize());
            QCOMPARE(Native->windowTitle(), QStringLiteral("  Смехоскоп"));
        }
        Answer(*Form1, 0);
        QCOMPARE(NativeWidget(*Form3)->geometry(), First);
        const QRect Screen = NativeWidget(*Form1)->screen()->availableGeometry();
        // QRect::center() rounds to whole pixels, so one pixel of difference along one axis is
        // allowed. One pixel along both gives a length of 2 and fails.
        QVERIFY((First.center() - Screen.center()).manhattanLength() <= 1);
        QCOMPARE(NativeWidget(*AboutBox)->minimumSize(), QSize(307, 525));
        QCOMPARE(NativeWidget(*AboutBox)->windowTitle(), QStringLiteral("   О программе"));
    }

    void questionWindowRendersItsColoursAndPicture() {
        const QImage Shot = NativeWidget(*Form1)->grab().toImage();
        // A grabbed image is measured in device pixels: at scale 2 it is 1272 by 930. PixelAt()
        // turns the window's own coordinates into these.
        QCOMPARE(Shot.size(), QSize(636, 465) * Shot.devicePixelRatio());
        QCOMPARE(Shot.devicePixelRatio(), NativeWidget(*Form1)->devicePixelRatio());
        QCOMPARE(PixelAt(Shot, 240, 95), ToQColor(clGradientActiveCaption));
        QCOMPARE(PixelAt(Shot, 252, 108), ToQColor(clSkyBlue)); // answers
        QCOMPARE(PixelAt(Shot, 252, 12), ToQColor(clSkyBlue));  // question
        QCOMPARE(PixelAt(Shot, 20, 244), ToQColor(clSkyBlue));  // title block
        QCOMPARE(PixelAt(Shot, 250, 403), ToQColor(clActiveCaption));
        QCOMPARE(PixelAt(Shot, 18, 403), ToQColor(clActiveCaption));
        // The clown stands at its own size from the box's corner: its blue fills the box's
        // top-left pixel, and the box's last column, past the picture, shows the window.
        const QColor Clown = PixelAt(Shot, 49, 9);
        // A picture's pixel is held to a range and not to one exact colour: clearly blue, with
        // little red.
        QVERIFY2(Clown.blue() > 150 && Clown.red() < 120, qPrintable(Clown.name()));
        // The box starts at x = 48 and its last column lies 136 further on, at x = 184.
        QCOMPARE(PixelAt(Shot, 48 + 136, 100), ToQColor(clGradientActiveCaption));
        // Each button's caption is drawn in its own colour.
        const std::pair<const char*, QColor> Captions[] = {{"BitBtn1", ToQColor(clNavy)},
                                                           {"BitBtn2", ToQColor(clRed)},
                                                           {"BitBtn3", ToQColor(clBlue)}};
        for (const auto& [Name, Colour] : Captions) {
            // The button is grabbed alone, so a colour from elsewhere in the window can't be taken
            // for its caption.
            const QImage Button = Widget(*Form1, Name)->grab().toImage();
            // Smoothed letters blend with the background at their edges, so one pixel in the exact
            // colour is enough. Found also stops both loops at the first match.
            bool Found = false;
            for (int Y = 0; Y < Button.height() && !Found; ++Y)
                for (int X = 0; X < Button.width() && !Found; ++X)
                    Found = Button.pixelColor(X, Y) == Colour;
            QVERIFY2(Found, Name);
        }
    }

    void resultWindowRendersTheMarkerOverTheRightFace() {
        // Set before Show(), so that the window opens with this score.
        Score = 27;
        Form11->Show();
        const QImage Shot = NativeWidget(*Form11)->grab().toImage();
        // Panel1 starts at 248, 104; a marker's arrow runs down its middle.
        auto MarkerShown = [&](int Left) {
            // For Left = 272 this samples x = 248 + 272 + 24 = 544 and y = 104 + 136 + 24 = 264.
            const QColor Middle = PixelAt(Shot, 248 + Left + 24, 104 + 136 + 24);
            // Green has to lead both other colours by more than 60. The panel's own colour, about
            // 166, 202, 240, doesn't pass, as 202 is below 166 + 60 = 226.
            return Middle.green() > Middle.red() + 60 && Middle.green() > Middle.blue() + 60;
        };
        QVERIFY(MarkerShown(272));
        for (int Left : {80, 144, 208})
            QVERIFY(!MarkerShown(Left));
        // The marker's square blends into the panel.
        const QColor Corner = PixelAt(Shot, 248 + 272 + 1, 104 + 136 + 1);
        QVERIFY2(std::abs(Corner.red() - 166) <= 3 && std::abs(Corner.green() - 202) <= 3 &&
                     std::abs(Corner.blue() - 240) <= 3,
                 qPrintable(Corner.name()));
    }

    void eachPictureIsDecodedOnceAndShared() {
        // Copies of a QPixmap that share their data have the same cache key, while decoding the
        // same file twice gives two different keys.
        auto Key = [](const TForm& Form, std::string_view Image) {
            return qobject_cast<QLabel*>(Widget(Form, Image))->pixmap().cacheKey();
        };
        QCOMPARE(Key(*Form3, "Image1"), Key(*Form1, "Image1"));
        QCOMPARE(Key(*Form11, "Image1"), Key(*Form1, "Image1"));
        for (const char* Marker : {"Image4", "Image5", "Image6"})
            QCOMPARE(Key(*Form11, Marker), Key(*Form11, "Image3"));
    }

    // When the program ends it releases every window with its controls and every picture: the
    // test's own copy of each picture is the last one left.
    void windowsAndPicturesAreReleasedWhenTheProgramEnds() {
        // A QPointer turns null when its widget is destroyed, so it can still be asked after the
        // program is gone.
        QList<QPointer<QWidget>> Widgets;
        // Keyed by cache key, so a picture shared by several windows is kept once. Each stored
        // QPixmap holds one reference to the shared data.
        std::map<qint64, QPixmap> Pictures;
        Form11->Show(); // every window shown once, the result window's markers too
        AboutBox->Show();
        for (TForm* Form : App().Forms()) {
            Form->Show();
            Widgets << NativeWidget(*Form);
            for (const auto& Control : Form->Controls()) {
                Widgets << NativeWidget(*Control);
                // Text labels are QLabels too; their null pixmap keeps them out of the map.
                if (auto* Image = qobject_cast<QLabel*>(NativeWidget(*Control)))
                    if (!Image->pixmap().isNull())
                        Pictures.emplace(Image->pixmap().cacheKey(), Image->pixmap());
            }
        }
        QCOMPARE(Pictures.size(), std::size_t(5)); // clown, scale, marker, banner, emblem
        // isDetached() is true only for the last holder of the data, so here it must be false: the
        // program still shares each picture. The loop binds by reference, since a copy would
        // itself be another holder.
        for (auto& [Key, Picture] : Pictures)
            QVERIFY(!Picture.isDetached());
        // Ended here and not in cleanup(), so that the test can look at what is left.
        Program.reset();
        QVERIFY(
            std::ranges::all_of(Widgets, [](const QPointer<QWidget>& W) { return W.isNull(); }));
        for (auto& [Key, Picture] : Pictures)
            QVERIFY2(Picture.isDetached(), qPrintable(QString::number(Key)));
    }

    // The program reads its palette icons itself, without the toolkit's plug-in: each image
    // comes out as the toolkit reads it, and a cut-off file gives none.
    void iconsReadAsTheToolkitReadsThem_data() {
        QTest::addColumn<QString>("Path");
        QTest::newRow("program icon") << QStringLiteral(":/assets/smekhoskop.ico");
        QTest::newRow("emblem") << QStringLiteral(":/assets/emblem.ico");
    }
    void iconsReadAsTheToolkitReadsThem() {
        QFETCH(QString, Path);
        QFile Icon(Path);
        QVERIFY(Icon.open(QIODevice::ReadOnly));
        const QByteArray File = Icon.readAll();
        // Bytes is only a view into File, which therefore has to stay alive and unchanged until
        // the last check.
        const std::span<const std::uint8_t> Bytes(
            reinterpret_cast<const std::uint8_t*>(File.constData()), std::size_t(File.size()));
        const std::vector<TBitmap> Images = ReadIcon(Bytes);
        QImageReader Reader(Path);
        QCOMPARE(qsizetype(Images.size()), qsizetype(Reader.imageCount()));
        for (int Index = 0; Index < Reader.imageCount(); ++Index) {
            QVERIFY(Reader.jumpToImage(Index));
            // Both images are brought to one format before comparing. Premultiplying also turns
            // fully transparent pixels into plain zeros, so whatever colour is stored under them
            // makes no difference.
            QCOMPARE(ToQImage(Images[std::size_t(Index)])
                         .convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     Reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
        // Tries each shorter length, from 0 bytes to one byte less than the file. The result has
        // to be empty even when the first images in the cut-off file are complete.
        for (std::size_t Size = 0; Size < Bytes.size(); ++Size)
            QVERIFY2(ReadIcon(Bytes.first(Size)).empty(), qPrintable(QString::number(Size)));
    }

    void everyTextFitsItsBox() {
        for (TForm* Form : App().Forms()) {
            for (const auto& Control : Form->Controls()) {
                QWidget* Native = NativeWidget(*Control);
                const QFontMetrics Metrics(Native->font());
                const QString Where = QString::fromStdString(Form->Name() + "." + Control->Name());
                QRect Text;
                // Starts as the whole widget; answers and buttons then take off what their
                // indicator or frame uses.
                QSize Room = Native->size();
                if (auto* Label = qobject_cast<QLabel*>(Native);
                    Label && Label->pixmap().isNull()) {
                    // Wrapped text is broken at the room's width and grows downwards, so text that
                    // is too long shows up as too much height. Unwrapped text shows up as too much
                    // width.
                    const int Flags = Label->wordWrap() ? Qt::TextWordWrap : 0;
                    Text = Metrics.boundingRect(QRect(QPoint(), Room), Flags, Label->text());
                } else if (auto* Radio = qobject_cast<QRadioButton*>(Native)) {
                    QStyleOptionButton Option;
                    Option.initFrom(Radio);
                    // The text gets only what the indicator and its gap leave over: an answer 200
                    // pixels wide with an indicator of 13 and a gap of 6 has 181 left.
                    Room.rwidth() -=
                        Radio->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &Option) +
                        Radio->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &Option);
                    // The cast isn't checked, so each radio button in these windows has to be a
                    // TRadioButtonWidget.
                    const int Flags =
                        static_cast<TRadioButtonWidget*>(Radio)->WordWrap ? Qt::TextWordWrap : 0;
                    Text = Metrics.boundingRect(QRect(QPoint(), Room), Flags, Radio->text());
                } else if (auto* Button = qobject_cast<QPushButton*>(Native)) {
                    // A button of 100 by 25 leaves 92 by 21 for its caption, which is measured as
                    // a single line.
                    Room -= QSize(8, 4); // the button's frame
                    Text = Metrics.boundingRect(Button->text());
                } else {
                    // Pictures and widgets that are neither labels, answers nor push buttons have
                    // no text to measure here.
                    continue;
                }
                QVERIFY2(Text.width() <= Room.width() && Text.height() <= Room.height(),
                         qPrintable(QStringLiteral("%1 needs %2x%3 in %4x%5")
                                        .arg(Where)
                                        .arg(Text.width())
                                        .arg(Text.height())
                                        .arg(Room.width())
                                        .arg(Room.height())));
            }
        }
    }
};

// Supplies main(), which creates the QApplication and runs the private slots in the order they are
// declared. The class has Q_OBJECT in a .cpp file, so the moc output has to be included after it.
QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
