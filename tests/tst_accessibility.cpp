// The windows without a mouse: the tab order, the answers as one group under the arrow keys,
// Space and Enter, the whole quiz by keyboard; and the windows as a screen reader reads them.

#include "Desktop.h"
#include "Program.h"

#include <QAccessible>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Platform;

namespace {

// Looks the name up among the forms of the running program, so it works only while a TProgram
// lives. It gives null for a name no form has, and callers dereference the result: a test row must
// name an existing form.
TForm* FormNamed(const QString& Name) {
    for (TForm* Form : Application->Forms())
        if (QString::fromStdString(Form->Name()) == Name)
            return Form;
    return nullptr;
}

// Puts the window a test row names in front with the score at Total: a quiz window alone, the
// about window beside question 1.
void ShowWindow(const QString& Name, int Total) {
    // Set before the window is shown, so that it appears with the total already in place.
    Score = Total;
    TForm* Form = FormNamed(Name);
    // init() has already shown question 1 and waited for it to become active.
    if (Form == Form1)
        return;
    if (Form != AboutBox)
        Form1->Hide();
    Form->Show();
}

// Answers the reminder with the Enter key as soon as it is up.
void AnswerReminderWithEnter() {
    // The reminder runs its own event loop inside the key press that opens it, so the answer has
    // to be queued before that key is sent. The timer then fires within the box's loop. If no box
    // is up it does nothing.
    QTimer::singleShot(0, [] {
        if (QMessageBox* Box = OpenMessageBox())
            QTest::keyClick(Box->windowHandle(), Qt::Key_Return);
    });
}

// True when at least one character lies in 0x400 to 0x4FF, the Cyrillic block of Unicode, so a
// text that also holds Latin words passes. An empty text gives false.
bool HasCyrillic(const QString& Text) {
    return std::ranges::any_of(Text,
                               [](QChar C) { return C.unicode() >= 0x400 && C.unicode() < 0x500; });
}

// What each picture's description must name.
QString PictureSubject(const TForm& Form, const std::string& Image) {
    // The form is looked at first because the about window and the quiz windows both have an
    // Image1 and an Image2, with different pictures.
    if (&Form == AboutBox)
        return Image == "Image1" ? "Баннер сайта ZELTORAN" : "Эмблема сайта ZELTORAN";
    const std::pair<const char*, const char*> Subjects[] = {{"Image1", "Клоун"},
                                                            {"Image2", "Шкала из четырёх лиц"},
                                                            {"Image3", "Стрелка над первым"},
                                                            {"Image4", "Стрелка над вторым"},
                                                            {"Image5", "Стрелка над третьим"},
                                                            {"Image6", "Стрелка над четвёртым"}};
    for (auto [Name, Subject] : Subjects)
        if (Image == Name)
            return QString::fromUtf8(Subject);
    // A name outside the table gives an empty text, which every description starts with, so a new
    // picture needs its own entry here to have its subject checked.
    return {};
}

// The question of a question window, as it reads.
QString Question(const TForm& Form) {
    // Trimmed because Walk requires accessible names without surrounding spaces and compares the
    // group's name with this text.
    return qobject_cast<const QLabel*>(NativeWidget(*Form.FindControl("Label1")))->text().trimmed();
}

// The role Walk expects of a control that is not a panel. Walk checks panels itself, as their role
// depends on whether they group the answers; here they come out as Client, which also keeps them
// out of the default-button test.
QAccessible::Role RoleOf(TControlKind Kind) {
    switch (Kind) {
    case TControlKind::RadioButton:
        return QAccessible::RadioButton;
    case TControlKind::BitBtn:
    case TControlKind::Button:
        return QAccessible::Button;
    case TControlKind::Label:
    case TControlKind::StaticText:
        return QAccessible::StaticText;
    case TControlKind::Image:
        return QAccessible::Graphic;
    case TControlKind::Panel:
        break;
    }
    return QAccessible::Client;
}

// Walks the accessibility tree below Interface, checking every control of Form in it: its
// role, its name, its states, and that it is exposed exactly while it is on screen; the panel
// Group, if any, is a group named and labelled by the window's question, Label1, and holds the
// answers, and every other panel is a plain area without a name. Collects the names of the
// controls exposed and of those hidden.
void Walk(const TForm& Form, QAccessibleInterface* Interface, const QString& Group,
          QStringList& Exposed, QStringList& Hidden) {
    // In screen coordinates, like each child's box. It is taken from the form and not from
    // Interface, so a control deep inside panels is still measured against the whole window.
    const QRect WindowBox = QAccessible::queryAccessibleInterface(NativeWidget(Form))->rect();
    for (int Index = 0; Index < Interface->childCount(); ++Index) {
        QAccessibleInterface* Child = Interface->child(Index);
        QVERIFY(Child);
        auto* Native = qobject_cast<QWidget*>(Child->object());
        QVERIFY(Native);
        // The widget's object name leads back to the control. A helper widget of the toolkit that
        // turned up in the tree under another name would fail here.
        const TControl* Control = Form.FindControl(Native->objectName().toStdString());
        QVERIFY2(Control, qPrintable(Native->objectName()));
        const QString Where = QString::fromStdString(Form.Name() + "." + Control->Name());
        const QAccessible::State State = Child->state();
        // A hidden control stays in the tree, marked invisible, so both kinds are collected: the
        // caller compares the exposed names in order and uses the hidden ones to account for every
        // control.
        QVERIFY2(State.invisible == !Control->Showing(), qPrintable(Where));
        (State.invisible ? Hidden : Exposed) << QString::fromStdString(Control->Name());
        // Only a control on screen is held to having a box that is not empty and lies within the
        // window.
        if (!State.invisible)
            QVERIFY2(!Child->rect().isEmpty() && WindowBox.contains(Child->rect()),
                     qPrintable(Where));

        const QString Name = Child->text(QAccessible::Name);
        const QString Caption = QString::fromStdString(Control->Caption()).trimmed();
        if (Control->Kind() != TControlKind::Panel) {
            QVERIFY2(Child->role() == RoleOf(Control->Kind()), qPrintable(Where));
            QVERIFY2(!Name.isEmpty() && Name == Name.trimmed(), qPrintable(Where));
        } else if (Control->Name() == Group.toStdString()) {
            QVERIFY2(Child->role() == QAccessible::Grouping, qPrintable(Where));
            QCOMPARE(Name, Question(Form));
            const auto Relations = Child->relations();
            // Exactly one relation is expected, so an additional one fails too. Comparing pointers
            // works because Qt keeps one accessible interface for each object and returns the same
            // one on every query.
            const decltype(Relations) Labelled{
                {QAccessible::queryAccessibleInterface(NativeWidget(*Form.FindControl("Label1"))),
                 QAccessible::Label}};
            QVERIFY2(Relations == Labelled, qPrintable(Where));
        } else {
            QVERIFY2(Child->role() == QAccessible::Client, qPrintable(Where));
            QVERIFY2(Name.isEmpty(), qPrintable(Where + ": " + Name));
        }
        // The answers are read within their group, named by the question, where there is one.
        if (Control->Kind() == TControlKind::RadioButton) {
            // The direct parent counts: a further element between an answer and its group would
            // fail, even with the group above it.
            const QAccessibleInterface* Around = Child->parent();
            QVERIFY2(Group.isEmpty() ? Around->role() != QAccessible::Grouping
                                     : Around->role() == QAccessible::Grouping &&
                                           Around->text(QAccessible::Name) == Question(Form),
                     qPrintable(Where));
        }
        if (Control->Kind() == TControlKind::Image) {
            // A picture is read by its description, not its caption: it must begin with the
            // subject, hold Cyrillic text and have at most 60 characters.
            QVERIFY2(Name.startsWith(PictureSubject(Form, Control->Name())) && HasCyrillic(Name) &&
                         Name.size() <= 60,
                     qPrintable(Where + ": " + Name));
        } else if (Control->Kind() != TControlKind::Panel) {
            QCOMPARE(Name, Caption);
        }
        // Null for any control that is not an answer, which skips the check.
        if (auto* Answer = dynamic_cast<const TRadioButton*>(Control))
            QVERIFY2(State.checked == Answer->Checked(), qPrintable(Where));
        // Enter presses OK on the about window, and everywhere the button that has the focus.
        const bool Default = (&Form == AboutBox && Control->Name() == "OKButton") ||
                             (RoleOf(Control->Kind()) == QAccessible::Button && Control->Focused());
        QVERIFY2(State.defaultButton == Default, qPrintable(Where));
        // A screen reader must be told that a control takes the focus exactly when its widget
        // accepts it in some way, by Tab or otherwise.
        QVERIFY2(bool(State.focusable) == (Native->focusPolicy() != Qt::NoFocus),
                 qPrintable(Where));
        // The control's name was added before this descent, so the lists follow the tree with
        // parents first: Panel1, then RadioButton1 to RadioButton4 inside it.
        Walk(Form, Child, Group, Exposed, Hidden);
        // A failed QVERIFY returns only from the call it stands in, so each level has to stop by
        // itself.
        if (QTest::currentTestFailed())
            return;
    }
}

// Acts on a widget the way a screen reader does, through its accessible actions and without mouse
// or keys. True means that the action was offered and requested, not that its effect has already
// happened.
bool DoAction(QWidget* Widget, const QString& Action) {
    QAccessibleActionInterface* Actions =
        QAccessible::queryAccessibleInterface(Widget)->actionInterface();
    // doAction reports nothing, so an action the widget does not offer has to be caught
    // beforehand.
    if (!Actions || !Actions->actionNames().contains(Action))
        return false;
    Actions->doAction(Action);
    return true;
}

} // namespace

// Qt Test calls init() and cleanup() around every test function and every data row, so each starts
// with a fresh program showing question 1 and a score of zero. The functions ending in _data only
// fill the table for the test of the same name.
class TestAccessibility : public QObject {
    Q_OBJECT

    std::unique_ptr<TProgram> Program;
    // Lives as long as the test object, across all programs, so no address reaches a real browser.
    // init() empties its list for each test.
    TBrowser Browser;

    // Valid only between init() and cleanup(), while Program holds a program.
    TApplication& App() { return Program->Application; }

    // Runs Steps in the program's event loop, as a person's input arrives there. The program
    // has to end on its own with status 0; after a failed step the test ends it.
    void RunProgram(const std::function<void()>& Steps) {
        bool Ended = false;
        Testing::Queue(App(), [&] {
            Steps();
            // Read before the Terminate below, which would otherwise hide that the steps did not
            // end the program. A failed check inside Steps returns only from Steps, and the event
            // loop still has to be ended for Run to return.
            Ended = App().Terminated();
            if (!Ended)
                App().Terminate();
        });
        QCOMPARE(App().Run(), 0);
        QVERIFY(Ended);
    }

    // Answers the nine questions with the points given, using the keyboard alone; looks at the
    // verdict and the about window; ends the program with "Выход".
    void CompleteTheQuizByKeyboard(const QList<int>& Points, const QString& Verdict) {
        // Next with nothing chosen reminds; Enter answers the reminder.
        QVERIFY(Type(Qt::Key_Tab, Qt::ShiftModifier));
        // Shift+Tab from the first answer goes round to the last stop of the window.
        QCOMPARE(FocusName(), "BitBtn3");
        // Queued first, because the Enter key below does not return until the box has been
        // answered.
        AnswerReminderWithEnter();
        QVERIFY(Type(Qt::Key_Return));
        QVERIFY(!OpenMessageBox());
        // On the offscreen platform no window is active once the box has closed, and Type needs an
        // active one.
        QVERIFY(GiveKeyboardTo(NativeWidget(*Form1)));
        QCOMPARE(FocusName(), "BitBtn3");
        // Goes round from the last button to the first answer, where the loop expects the focus.
        QVERIFY(Type(Qt::Key_Tab));

        int Total = 0;
        const std::vector<TForm1*> Windows = Questions();
        for (std::size_t Step = 0; Step < Windows.size(); ++Step) {
            const TForm1& Window = *Windows[Step];
            // Type sends keys to whichever window is active, so the next question has to be active
            // before the first key.
            QVERIFY(QTest::qWaitForWindowActive(NativeWidget(Window)));
            QCOMPARE(FocusName(), "RadioButton1");
            // The first answer is worth 3 points and each one below it a point less: for 2 points,
            // one Down leads to RadioButton2, and for 0 points three lead to RadioButton4.
            for (int Down = 0; Down < 3 - Points[Step]; ++Down)
                QVERIFY(Type(Qt::Key_Down));
            // The arrows have only moved the focus; Space makes the choice.
            QVERIFY(Type(Qt::Key_Space));
            QVERIFY(AnswerWorth(Window, Points[Step]).Checked());
            // The answers are a single tab stop, so three Tabs pass BitBtn1 and BitBtn2 and reach
            // BitBtn3.
            for (int Tab = 0; Tab < 3; ++Tab)
                QVERIFY(Type(Qt::Key_Tab));
            QCOMPARE(FocusName(), "BitBtn3");
            // Enter on even steps and Space on odd ones, so both keys are shown to press the
            // button.
            QVERIFY(Type(Step % 2 ? Qt::Key_Space : Qt::Key_Return));
            Total += Points[Step];
            QCOMPARE(Score, Total);
        }

        QVERIFY(QTest::qWaitForWindowActive(NativeWidget(*Form11)));
        // The list holds every visible verdict, so the comparison also proves that the other three
        // are hidden.
        QCOMPARE(VisibleControls(*Form11, {"Label5", "Label6", "Label7", "Label8"}),
                 std::vector<std::string>{Verdict.toStdString()});
        QCOMPARE(FocusName(), "BitBtn1");
        QVERIFY(Type(Qt::Key_Space));
        QVERIFY(QTest::qWaitForWindowActive(NativeWidget(*AboutBox)));
        QVERIFY(Type(Qt::Key_Return));
        QVERIFY(!AboutBox->Visible());
        QVERIFY(GiveKeyboardTo(NativeWidget(*Form11)));
        QVERIFY(Type(Qt::Key_Tab));
        QCOMPARE(FocusName(), "BitBtn2");
        QVERIFY(Type(Qt::Key_Return));
        // RunProgram reads this state after the steps and takes it as the program having ended by
        // itself.
        QVERIFY(App().Terminated());
    }

private slots:
    void initTestCase() { QuietenOffscreenPlatform(); }
    void init() {
        Browser.Opened.clear();
        Program = std::make_unique<TProgram>();
        App().ShowMainForm();
        QVERIFY(QTest::qWaitForWindowActive(NativeWidget(*Form1)));
    }
    void cleanup() {
        Program.reset();
        // Destroying the program must take all its windows with it; one left over would also
        // disturb the next test.
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void tabGoesRoundTheWindowInItsOrder_data() {
        QTest::addColumn<QString>("Window");
        QTest::addColumn<QStringList>("Order"); // from the control that has the focus first
        const QStringList Question{"RadioButton1", "BitBtn1", "BitBtn2", "BitBtn3"};
        QTest::newRow("question 1") << "Form1" << Question;
        QTest::newRow("question 9") << "Form10" << Question;
        QTest::newRow("result") << "Form11" << QStringList{"BitBtn1", "BitBtn2"};
        QTest::newRow("about") << "AboutBox" << QStringList{"OKButton", "BitBtn1"};
    }
    void tabGoesRoundTheWindowInItsOrder() {
        QFETCH(QString, Window);
        QFETCH(QStringList, Order);
        ShowWindow(Window, 0);
        QVERIFY(QTest::qWaitForWindowActive(NativeWidget(*FormNamed(Window))));
        QCOMPARE(FocusName(), Order.front());
        QStringList Forward{FocusName()}, Backward{FocusName()};
        // Two full rounds show that the order repeats: four stops give eight steps and, with the
        // starting one, nine names.
        for (int Step = 0; Step < 2 * Order.size(); ++Step) {
            QVERIFY(Type(Qt::Key_Tab));
            Forward << FocusName();
        }
        for (int Step = 0; Step < 2 * Order.size(); ++Step) {
            QVERIFY(Type(Qt::Key_Tab, Qt::ShiftModifier));
            // Put in front, so the names met going backwards read in forward order and can be
            // compared with the same list. This works because the forward walk ended where it
            // began.
            Backward.prepend(FocusName());
        }
        const QStringList Twice = Order + Order + QStringList{Order.front()};
        QCOMPARE(Forward, Twice);
        QCOMPARE(Backward, Twice);
    }

    void arrowKeysMoveThroughTheAnswersAndSpaceChooses_data() {
        // An index into Questions(), from 0: row value 8 is the ninth question, Form10.
        QTest::addColumn<int>("Question");
        QTest::addColumn<QList<int>>("Keys");
        QTest::addColumn<QString>("Focus");
        QTest::addColumn<QString>("Chosen"); // empty: none
        using K = Qt::Key;
        QTest::newRow("down") << 0 << QList<int>{K::Key_Down, K::Key_Down} << "RadioButton3"
                              << "";
        QTest::newRow("right is down") << 0 << QList<int>{K::Key_Right} << "RadioButton2"
                                       << "";
        QTest::newRow("up goes round to the last") << 0 << QList<int>{K::Key_Up} << "RadioButton4"
                                                   << "";
        QTest::newRow("left goes round to the last")
            << 8 << QList<int>{K::Key_Left} << "RadioButton4"
            << "";
        QTest::newRow("down goes round to the first")
            << 4 << QList<int>{K::Key_Up, K::Key_Down} << "RadioButton1"
            << "";
        QTest::newRow("space chooses")
            << 0 << QList<int>{K::Key_Down, K::Key_Space} << "RadioButton2"
            << "RadioButton2";
        // Space chooses the first answer, then the choice follows the focus: Down to 2, Right to
        // 3, Left to 2, Up to 1, and Up again round to 4.
        QTest::newRow("the chosen answer goes along")
            << 8 << QList<int>{K::Key_Space, K::Key_Down, K::Key_Right,
                               K::Key_Left,  K::Key_Up,   K::Key_Up}
            << "RadioButton4"
            << "RadioButton4";
        // Down and Space choose the second answer, Tab goes on to the buttons, and going back
        // lands on the second answer, not the first.
        QTest::newRow("tab leaves the answers and comes back to the chosen one")
            << 2 << QList<int>{K::Key_Down, K::Key_Space, K::Key_Tab, K::Key_Backtab}
            << "RadioButton2"
            << "RadioButton2";
    }
    void arrowKeysMoveThroughTheAnswersAndSpaceChooses() {
        QFETCH(int, Question);
        QFETCH(QList<int>, Keys);
        QFETCH(QString, Focus);
        QFETCH(QString, Chosen);
        const TForm1& Window = *Questions()[Question];
        ShowWindow(QString::fromStdString(Window.Name()), 0);
        QVERIFY(QTest::qWaitForWindowActive(NativeWidget(Window)));
        // Key_Backtab in a row stands for Shift+Tab, and is sent as those keys.
        for (int Key : Keys)
            QVERIFY(Key == Qt::Key_Backtab ? Type(Qt::Key_Tab, Qt::ShiftModifier)
                                           : Type(Qt::Key(Key)));
        QCOMPARE(FocusName(), Focus);
        QStringList Checked;
        for (const char* Name : {"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4"})
            if (dynamic_cast<TRadioButton&>(*Window.FindControl(Name)).Checked())
                Checked << Name;
        QCOMPARE(Checked, Chosen.isEmpty() ? QStringList{} : QStringList{Chosen});
        // Choosing an answer scores nothing by itself; the points are added when Next is pressed.
        QCOMPARE(Score, 0);
        QCOMPARE(VisibleForms(App()), std::vector<TForm*>{Questions()[Question]});
    }

    void aboutWindowTakesEnterAndSpaceOnItsButtons_data() {
        QTest::addColumn<QList<int>>("Keys");
        // Whether the keys open the link, and so whether one address must reach the browser.
        QTest::addColumn<bool>("Browser");
        QTest::newRow("enter presses ok") << QList<int>{Qt::Key_Return} << false;
        QTest::newRow("keypad enter presses ok") << QList<int>{Qt::Key_Enter} << false;
        QTest::newRow("space presses ok") << QList<int>{Qt::Key_Space} << false;
        // Tab moves from OKButton, which has the focus first, to the link button BitBtn1.
        QTest::newRow("enter on the link") << QList<int>{Qt::Key_Tab, Qt::Key_Return} << true;
        QTest::newRow("escape does nothing, then enter")
            << QList<int>{Qt::Key_Escape, Qt::Key_Return} << false;
    }
    void aboutWindowTakesEnterAndSpaceOnItsButtons() {
        QFETCH(QList<int>, Keys);
        QFETCH(bool, Browser);
        QVERIFY(Type(Qt::Key_Tab)); // to " О программе"
        QVERIFY(Type(Qt::Key_Space));
        QVERIFY(QTest::qWaitForWindowActive(NativeWidget(*AboutBox)));
        QCOMPARE(FocusName(), "OKButton");
        for (int Key : Keys) {
            // Checked before each key, so in the Escape row it proves that Escape left the window
            // open.
            QVERIFY(AboutBox->Visible());
            QVERIFY(Type(Qt::Key(Key)));
        }
        QVERIFY(!AboutBox->Visible());
        // The row's value has the same name as the member and hides it, hence this->.
        QCOMPARE(this->Browser.Opened.size(), Browser ? 1 : 0);
        QCOMPARE(VisibleForms(App()), std::vector<TForm*>{Form1});
    }

    void enterPressesOkWhenNoButtonHasTheFocus() {
        AboutBox->Show();
        QVERIFY(QTest::qWaitForWindowActive(NativeWidget(*AboutBox)));
        // With no control focused, Enter goes to the window itself, which has to pass it on to OK.
        QApplication::focusWidget()->clearFocus();
        QVERIFY(Type(Qt::Key_Return));
        QVERIFY(!AboutBox->Visible());
        QVERIFY(this->Browser.Opened.isEmpty());
    }

    void enterOnAnAnswerPressesNothing() {
        // An answer is chosen first, so that an Enter which pressed Next would move the quiz on
        // and change the score, failing the checks below.
        QVERIFY(Type(Qt::Key_Space));
        QVERIFY(Type(Qt::Key_Return));
        QVERIFY(Type(Qt::Key_Enter));
        QCOMPARE(VisibleForms(App()), std::vector<TForm*>{Form1});
        QCOMPARE(Score, 0);
    }

    void quizIsCompletedAndEndedWithTheKeyboardAlone_data() {
        QTest::addColumn<QList<int>>("Points");
        QTest::addColumn<QString>("Verdict");
        QTest::newRow("all first answers") << QList<int>{3, 3, 3, 3, 3, 3, 3, 3, 3} << "Label5";
        // The points add up to 13, in the band of the second verdict.
        QTest::newRow("mixed") << QList<int>{3, 2, 1, 0, 3, 2, 1, 0, 1} << "Label6";
        QTest::newRow("all last answers") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0} << "Label8";
    }
    void quizIsCompletedAndEndedWithTheKeyboardAlone() {
        QFETCH(QList<int>, Points);
        QFETCH(QString, Verdict);
        RunProgram([&] { CompleteTheQuizByKeyboard(Points, Verdict); });
        QVERIFY(VisibleForms(App()).empty());
    }

    void screenReaderReadsEveryWindow_data() {
        QTest::addColumn<QString>("Window");
        QTest::addColumn<int>("Total");
        QTest::addColumn<QString>("Title");
        // What is read with the window's name: the question, the verdict.
        QTest::addColumn<QString>("DescribedBy");
        QTest::addColumn<QStringList>("Exposed"); // in the order of the tree
        QTest::addColumn<QString>("Group");       // the panel of answers; empty: none
        const QStringList Question{"Image1",       "Panel4",       "Panel1",       "RadioButton1",
                                   "RadioButton2", "RadioButton3", "RadioButton4", "Panel2",
                                   "Label1",       "Panel3",       "BitBtn1",      "BitBtn2",
                                   "BitBtn3",      "Panel5",       "Label2",       "Label3"};
        for (const char* Window :
             {"Form1", "Form3", "Form4", "Form5", "Form6", "Form7", "Form8", "Form9", "Form10"})
            QTest::newRow(Window) << Window << 0 << "Смехоскоп"
                                  << "Label1" << Question << "Panel1";
        // One total from each band, with the verdict and the arrow that go with it. The arrows run
        // along the scale from the lowest band, Image3, to the highest, Image6.
        const std::tuple<int, const char*, const char*> Bands[] = {{27, "Label5", "Image6"},
                                                                   {15, "Label6", "Image5"},
                                                                   {6, "Label7", "Image4"},
                                                                   {0, "Label8", "Image3"}};
        for (auto [Total, Verdict, Marker] : Bands)
            QTest::addRow("result %d", Total)
                << "Form11" << Total << "Смехоскоп" << Verdict
                << QStringList{"Image1",  "Panel4", "Panel1", Verdict,  "Image2",
                               Marker,    "Panel2", "Label4", "Panel3", "BitBtn1",
                               "BitBtn2", "Panel5", "Label2", "Label3"}
                << "";
        QTest::newRow("about") << "AboutBox" << 0 << "О программе"
                               << "" << QStringList{"Panel1",      "Image1",      "ProductName",
                                                    "Label1",      "Image2",      "StaticText1",
                                                    "StaticText2", "StaticText3", "BitBtn1",
                                                    "OKButton"}
                               << "";
    }
    void screenReaderReadsEveryWindow() {
        QFETCH(QString, Window);
        QFETCH(int, Total);
        QFETCH(QString, Title);
        QFETCH(QString, DescribedBy);
        QFETCH(QStringList, Exposed);
        QFETCH(QString, Group);
        ShowWindow(Window, Total);
        const TForm& Form = *FormNamed(Window);
        QVERIFY(QTest::qWaitForWindowActive(NativeWidget(Form)));
        if (&Form == Form1)
            QVERIFY(Type(Qt::Key_Space)); // a chosen answer reads as checked
        QAccessibleInterface* Interface = QAccessible::queryAccessibleInterface(NativeWidget(Form));
        QCOMPARE(Interface->role(), QAccessible::Window);
        QCOMPARE(Interface->text(QAccessible::Name), Title);
        const TControl* Description =
            DescribedBy.isEmpty() ? nullptr : Form.FindControl(DescribedBy.toStdString());
        // The description is the caption exactly as it stands, whereas Walk compares names with
        // trimmed captions.
        QCOMPARE(Interface->text(QAccessible::Description),
                 Description ? QString::fromStdString(Description->Caption()) : QString());
        QVERIFY(!Interface->state().invisible);
        QStringList Shown, Hidden;
        Walk(Form, Interface, Group, Shown, Hidden);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(Shown, Exposed);
        // Together the two lists must account for every control of the form, so none may be
        // missing from the tree, not even a hidden one.
        QCOMPARE(Shown.size() + Hidden.size(), qsizetype(Form.Controls().size()));
    }

    void reminderIsReadAsAnAlert() {
        QVERIFY(Type(Qt::Key_Tab, Qt::ShiftModifier));
        // These starting values match none of the comparisons below, so the test fails if the box
        // never opens.
        QAccessible::Role Role = QAccessible::NoRole;
        QString Name;
        QStringList Texts, Buttons;
        // The box is only read here and judged after it has closed: a check failing inside would
        // return before the Enter key and leave the box open.
        QTimer::singleShot(0, [&] {
            QMessageBox* Box = OpenMessageBox();
            if (!Box)
                return;
            QAccessibleInterface* Interface = QAccessible::queryAccessibleInterface(Box);
            Role = Interface->role();
            Name = Interface->text(QAccessible::Name);
            for (QWidget* Child : Box->findChildren<QWidget*>()) {
                QAccessibleInterface* Part = QAccessible::queryAccessibleInterface(Child);
                if (Part->state().invisible)
                    continue;
                if (Part->role() == QAccessible::StaticText)
                    Texts << Part->text(QAccessible::Name);
                else if (Part->role() == QAccessible::Button)
                    Buttons << Part->text(QAccessible::Name);
            }
            QTest::keyClick(Box->windowHandle(), Qt::Key_Return);
        });
        QVERIFY(Type(Qt::Key_Return));
        QVERIFY(!OpenMessageBox());
        QCOMPARE(Role, QAccessible::AlertMessage);
        QCOMPARE(Name, "Information");
        // Only the presence of the message is required, as the box may hold other static texts.
        QVERIFY2(Texts.contains("Сделай выбор!"), qPrintable(Texts.join('|')));
        QCOMPARE(Buttons, QStringList{"OK"});
    }

    void screenReaderChoosesAnAnswerAndPressesTheButtons() {
        QVERIFY(
            DoAction(Widget(*Form1, "RadioButton2"), QAccessibleActionInterface::toggleAction()));
        QVERIFY(Form1->RadioButton2->Checked());
        QVERIFY(DoAction(Widget(*Form1, "BitBtn3"), QAccessibleActionInterface::pressAction()));
        // Waits, because a press requested through the accessible action may take effect only
        // later, from the event loop.
        QTRY_VERIFY(Form3->Visible());
        QVERIFY(!Form1->Visible());
        // The second answer is worth 2 points.
        QCOMPARE(Score, 2);
        QVERIFY(DoAction(Widget(*Form3, "BitBtn1"), QAccessibleActionInterface::pressAction()));
        QTRY_VERIFY(AboutBox->Visible());
        QVERIFY(DoAction(Widget(*AboutBox, "OKButton"), QAccessibleActionInterface::pressAction()));
        QTRY_VERIFY(!AboutBox->Visible());
        QVERIFY(DoAction(Widget(*Form3, "BitBtn2"), QAccessibleActionInterface::pressAction()));
        QTRY_VERIFY(App().Terminated());
    }
};

// Creates the application before the test object, whose Browser member registers with Qt as it is
// constructed. The include below brings in the meta-object code, needed here because the Q_OBJECT
// class is defined in a source file.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
