// Random input: seeded sequences of clicks, keys, close requests and hurried double presses of
// "Дальше" on the real windows, through the window system as a person's input arrives. A model
// of the quiz kept here predicts what each event does; after every event the windows, the
// answers, the score, the verdict and the focus have to agree with it. A failure prints the
// seed and the events that led to it; the row named after the seed replays them.
//
// SMEKHOSKOP_SEEDS=first:count runs other seeds than the usual twenty.

#include "Desktop.h"
#include "Program.h"

#include <QStyleHints>
#include <QTimer>

#include <array>
#include <memory>
#include <optional>
#include <random>
#include <utility>

using namespace Platform;

namespace {

constexpr int EventsPerSeed = 300;
constexpr int QuestionCount = 9;
constexpr int ResultStep = QuestionCount; // the result window's place in the quiz

QWidget* Native(const TForm* Form) {
    return NativeWidget(*Form);
}

QString NameOf(const TForm* Form) {
    return QString::fromStdString(Form->Name());
}

// The control of Window at a point of its client area, as a click there finds it; empty for
// the window's own background.
QString ControlAt(QWidget* Window, QPoint At) {
    const QWidget* Hit = Window->childAt(At);
    return Hit ? Hit->objectName() : QString();
}

QPoint CentreOf(QWidget* Window, const QWidget* Control) {
    return Control->mapTo(Window, Control->rect().center());
}

// The verdict label and the marker that the result window shows for Total.
std::pair<std::string, std::string> Band(int Total) {
    if (Total >= 21)
        return {"Label5", "Image6"};
    if (Total >= 11)
        return {"Label6", "Image5"};
    if (Total >= 6)
        return {"Label7", "Image4"};
    return {"Label8", "Image3"};
}

// The quiz as the test expects it to be.
struct TModel {
    int Step = 0; // the quiz window in view: a question, or the result
    std::array<int, QuestionCount> Chosen{-1, -1, -1, -1, -1, -1, -1, -1, -1}; // answer 0..3
    int Score = 0;
    bool AboutOpen = false;
    bool Ended = false;
    int Reminders = 0; // reminders shown so far
    int Addresses = 0; // addresses handed to the browser so far
    // The window that has the keyboard after the last event, if known, and the control that
    // has the focus there, if known; whether the program itself brought it to the front, or
    // the desktop gave it back after a reminder.
    const TForm* Front = nullptr;
    QString FrontFocus{};
    bool ShownInFront = false;

    void Next() {
        if (Step == ResultStep)
            return;
        if (Chosen[std::size_t(Step)] < 0) {
            ++Reminders;
            Front = QuizWindows()[std::size_t(Step)]; // once the reminder is answered
            FrontFocus = "BitBtn3";
            ShownInFront = false;
            return;
        }
        Score += 3 - Chosen[std::size_t(Step)];
        ++Step;
        Front = QuizWindows()[std::size_t(Step)];
        FrontFocus = Step == ResultStep ? "BitBtn1" : "RadioButton1";
        ShownInFront = true;
    }

    // A press of the control Name on the window Form, by a click, Space or Enter.
    void Press(const TForm* Form, const QString& Name) {
        if (Form == AboutBox) {
            if (Name == "BitBtn1" || Name == "OKButton")
                AboutOpen = false;
            if (Name == "BitBtn1")
                ++Addresses;
        } else if (Name == "BitBtn1") {
            Front = AboutBox;
            FrontFocus = AboutOpen ? QString() : QStringLiteral("OKButton");
            ShownInFront = true;
            AboutOpen = true;
        } else if (Name == "BitBtn2") {
            Ended = true;
        } else if (Name == "BitBtn3") {
            Next();
        } else if (Name.startsWith("RadioButton") && Step < ResultStep) {
            Chosen[std::size_t(Step)] = Name.back().digitValue() - 1;
        }
    }
};

struct TEvent {
    enum class TKind { Click, Key, Close, DoubleNext, Activate } Kind = TKind::Click;
    QWidget* Window = nullptr;
    QPoint At{};
    Qt::Key Key = Qt::Key_unknown;
    Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
    QWidget* Second = nullptr; // DoubleNext: the window the second click goes to
    bool Queued = false;       // DoubleNext: both clicks are on their way to Window
    QString Text{};            // for the record of events
    TModel After{};            // what the model expects once it is done
    QStringList FocusOn{};     // where the keyboard focus may be afterwards; empty: anywhere
};

QString Answer(int Index) {
    return QStringLiteral("RadioButton%1").arg(Index + 1);
}

QString NameOfKey(Qt::Key Key, Qt::KeyboardModifiers Modifiers) {
    const QString Name = QKeySequence(Key).toString();
    return Modifiers & Qt::ShiftModifier ? "Shift+" + Name : Name;
}

} // namespace

class TestRandomInput : public QObject {
    Q_OBJECT

    std::unique_ptr<TProgram> Program;
    TBrowser Browser;
    std::mt19937 Random;
    TModel Model;
    QStringList Events; // the record of the sequence so far
    int Performed = 0;  // events of the sequence so far
    QString Fault;
    QList<QWidget*> RecentlyActive;   // the windows that had the keyboard, latest first
    QWidget* ReminderOwner = nullptr; // the window the last reminder stood over
    int RemindersSeen = 0;
    bool Answering = false;

    TApplication& App() { return Program->Application; }
    int Draw(int Count) { return int(Random() % unsigned(Count)); }
    bool Chance(int Percent) { return Draw(100) < Percent; }

    void Record(const QString& Text) { Events << Text; }

    TForm1* Current() { return QuizWindows()[std::size_t(Model.Step)]; }

    // The model as the next event starts from it.
    TModel Expected() {
        TModel Next = Model;
        Next.Front = nullptr;
        Next.FrontFocus.clear();
        Next.ShownInFront = false;
        return Next;
    }

    std::vector<const TForm*> WindowsInView() {
        std::vector<const TForm*> Windows;
        if (Model.Ended)
            return Windows;
        Windows.push_back(Current());
        if (Model.AboutOpen)
            Windows.push_back(AboutBox);
        return Windows;
    }

    const TForm* FormOf(const QWidget* Window) {
        for (const TForm* Form : App().Forms())
            if (Native(Form) == Window)
                return Form;
        return nullptr;
    }

    // The tab stops of Form that the keyboard reaches from the focus on Control, going on or
    // back: the answers of a question count as one stop, at the chosen answer if there is one.
    // Where an arrow takes the focus from a button: round the buttons of the window itself; the
    // about window's two stand apart, and each keeps it.
    QStringList BesideFrom(const TForm* Form, const QString& Control, bool On) {
        if (Form == AboutBox)
            return {Control};
        const QStringList Buttons = Model.Step < ResultStep
                                        ? QStringList{"BitBtn1", "BitBtn2", "BitBtn3"}
                                        : QStringList{"BitBtn1", "BitBtn2"};
        const qsizetype Index = Buttons.indexOf(Control);
        if (Index < 0)
            return {};
        return {Buttons[(Index + (On ? 1 : Buttons.size() - 1)) % Buttons.size()]};
    }

    QStringList TabFrom(const TForm* Form, const QString& Control, bool On) {
        QStringList Stops{"BitBtn1", "BitBtn2"};
        if (Form == AboutBox)
            Stops = {"BitBtn1", "OKButton"};
        else if (Model.Step < ResultStep)
            Stops = {"Answers", "BitBtn1", "BitBtn2", "BitBtn3"};
        const QString Here = Control.startsWith("RadioButton") ? "Answers" : Control;
        const qsizetype Index = Stops.indexOf(Here);
        if (Index < 0)
            return {};
        const QString To = Stops[(Index + (On ? 1 : Stops.size() - 1)) % Stops.size()];
        if (To != "Answers")
            return {To};
        if (Model.Chosen[std::size_t(Model.Step)] >= 0)
            return {Answer(Model.Chosen[std::size_t(Model.Step)])};
        return {Answer(0), Answer(1), Answer(2), Answer(3)};
    }

    // Answers the reminder the way a person might, once it is up.
    void AnswerReminder() {
        QMessageBox* Box = OpenMessageBox();
        if (Answering || !Box || !Box->isVisible())
            return;
        Answering = true;
        ++RemindersSeen;
        QWidget* Owner = Box->parentWidget() ? Box->parentWidget()->window() : nullptr;
        if (!Owner || !Owner->isVisible())
            Fault = "the reminder stands over no window in view";
        ReminderOwner = Owner;
        if (Box->text() != QStringLiteral("Сделай выбор!"))
            Fault = "the message box says " + Box->text();
        const char* Ways[] = {"OK", "Enter", "Space", "Escape", "its close box"};
        const int Way = Draw(5);
        Record(QStringLiteral("   the reminder is answered with %1").arg(Ways[Way]));
        [[maybe_unused]] const bool Active = QTest::qWaitForWindowActive(Box); // by the desktop
        switch (Way) {
        case 0:
            QTest::mouseClick(Box->button(QMessageBox::Ok), Qt::LeftButton);
            break;
        case 1:
            QTest::keyClick(Box->windowHandle(), Qt::Key_Return);
            break;
        case 2:
            QTest::keyClick(Box->windowHandle(), Qt::Key_Space);
            break;
        case 3:
            QTest::keyClick(Box->windowHandle(), Qt::Key_Escape);
            break;
        default:
            Box->windowHandle()->close();
            break;
        }
        QCoreApplication::processEvents();
        if (OpenMessageBox() == Box && Box->isVisible()) {
            Fault = QStringLiteral("the reminder stays open after %1").arg(Ways[Way]);
            Box->done(QMessageBox::Ok);
        }
        Answering = false;
    }

    // A click somewhere on a window in view: mostly on one of its controls.
    TEvent PlanClick() {
        const std::vector<const TForm*> Windows = WindowsInView();
        const TForm* Form = Windows[std::size_t(Draw(int(Windows.size())))];
        QWidget* Window = Native(Form);
        TEvent Event{.Kind = TEvent::TKind::Click, .Window = Window, .After = Expected()};
        std::vector<const TControl*> Shown;
        for (const auto& Control : Form->Controls())
            if (Control->Showing())
                Shown.push_back(Control.get());
        if (Chance(80) && !Shown.empty())
            Event.At = CentreOf(Window, NativeWidget(*Shown[std::size_t(Draw(int(Shown.size())))]));
        else
            Event.At = QPoint(Draw(Window->width()), Draw(Window->height()));
        const QString Hit = ControlAt(Window, Event.At);
        Event.Text = QStringLiteral("click %1.%2 at %3,%4")
                         .arg(NameOf(Form), Hit.isEmpty() ? "(window)" : Hit)
                         .arg(Event.At.x())
                         .arg(Event.At.y());
        Event.After.Press(Form, Hit);
        return Event;
    }

    TEvent PlanKey() {
        QWidget* Window = KeyboardWindow();
        const TForm* Form = FormOf(Window);
        TEvent Event{.Kind = TEvent::TKind::Key, .Window = Window, .After = Expected()};
        const Qt::Key Keys[] = {Qt::Key_Tab,    Qt::Key_Tab,   Qt::Key_Space,  Qt::Key_Space,
                                Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Up,
                                Qt::Key_Down,   Qt::Key_Left,  Qt::Key_Right};
        Event.Key = Keys[Draw(int(std::size(Keys)))];
        if (Event.Key == Qt::Key_Tab && Chance(50))
            Event.Modifiers = Qt::ShiftModifier;
        const QWidget* Focus = QApplication::focusWidget();
        const QString On = Focus && Focus->window() == Window ? Focus->objectName() : QString();
        Event.Text = QStringLiteral("%1 on %2.%3")
                         .arg(NameOfKey(Event.Key, Event.Modifiers), NameOf(Form),
                              On.isEmpty() ? "(nothing)" : On);
        if (!Form || On.isEmpty())
            return Event;
        const bool IsAnswer = On.startsWith("RadioButton");
        switch (Event.Key) {
        case Qt::Key_Tab:
            Event.FocusOn = TabFrom(Form, On, !(Event.Modifiers & Qt::ShiftModifier));
            break;
        case Qt::Key_Space:
            Event.After.Press(Form, On);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter presses the button that has the focus; on an answer it does nothing.
            if (!IsAnswer)
                Event.After.Press(Form, On);
            break;
        case Qt::Key_Escape:
            break;
        default: {
            const bool Back = Event.Key == Qt::Key_Up || Event.Key == Qt::Key_Left;
            if (!IsAnswer) { // on a button the arrows go round the buttons beside it
                Event.FocusOn = BesideFrom(Form, On, !Back);
                break;
            }
            const int Here = On.back().digitValue() - 1;
            const int There = (Here + (Back ? 3 : 1)) % 4;
            Event.FocusOn = {Answer(There)};
            int& Chosen = Event.After.Chosen[std::size_t(Model.Step)];
            if (Chosen == Here)
                Chosen = There;
            break;
        }
        }
        return Event;
    }

    TEvent PlanClose() {
        const std::vector<const TForm*> Windows = WindowsInView();
        const TForm* Form = Windows[std::size_t(Draw(int(Windows.size())))];
        TEvent Event{.Kind = TEvent::TKind::Close, .Window = Native(Form), .After = Expected()};
        Event.Text = "close box of " + NameOf(Form);
        if (Form == AboutBox)
            Event.After.AboutOpen = false;
        else
            Event.After.Ended = true;
        return Event;
    }

    // "Дальше" twice in quick succession. Either the second click lands where the first did
    // on whichever window stands there by then, or both were on their way to the first window
    // before it went away.
    TEvent PlanDoubleNext() {
        QWidget* Window = Native(Current());
        TEvent Event{.Kind = TEvent::TKind::DoubleNext, .Window = Window, .After = Expected()};
        Event.At = CentreOf(Window, NativeWidget(*Current()->FindControl("BitBtn3")));
        Event.After.Next();
        if (Chance(50)) {
            Event.Queued = true;
            Event.Text = QStringLiteral("two clicks queued for %1.BitBtn3").arg(NameOf(Current()));
            return Event; // a window out of view, or behind the reminder, takes no clicks
        }
        const TForm* Second = QuizWindows()[std::size_t(Event.After.Step)];
        Event.Second = Native(Second);
        Event.Text = QStringLiteral("double click on %1.BitBtn3, then on %2")
                         .arg(NameOf(Current()), NameOf(Second));
        Event.After.Press(Second, ControlAt(Event.Second, Event.At));
        return Event;
    }

    TEvent PlanActivate() {
        const std::vector<const TForm*> Windows = WindowsInView();
        const TForm* Form = Windows[std::size_t(Draw(int(Windows.size())))];
        TEvent Event{.Kind = TEvent::TKind::Activate, .Window = Native(Form), .After = Expected()};
        Event.Text = "the person brings " + NameOf(Form) + " to the front";
        return Event;
    }

    // The next event of the sequence. Those that end the program are let through only now and
    // then, so that most sequences run their full length, and those that move on to the next
    // window less often than they come, so that the sequence stays a while on every window.
    TEvent Plan() {
        for (;;) {
            const int Kind = Draw(100);
            TEvent Event;
            if (Kind < 40)
                Event = PlanClick();
            else if (Kind < 85 && KeyboardWindow())
                Event = PlanKey();
            else if (Kind < 90 && Kind >= 85)
                Event = PlanClose();
            else if (Kind < 96 && Model.Step < ResultStep)
                Event = PlanDoubleNext();
            else
                Event = PlanActivate();
            if (Event.After.Ended ? Chance(1) : Event.After.Step == Model.Step || Chance(30))
                return Event;
        }
    }

    // The window system's side of Window, where its input arrives; null, with the fault noted,
    // for a window that never appeared.
    QWindow* Target(const QWidget* Window) {
        QWindow* Handle = Window->windowHandle();
        if (!Handle && Fault.isEmpty())
            Fault = Window->objectName() + " never appeared";
        return Handle;
    }

    void Perform(const TEvent& Event) {
        QWindow* Window = Target(Event.Window);
        if (!Window)
            return;
        switch (Event.Kind) {
        case TEvent::TKind::Click:
            // Clicking a window gives it the keyboard, then the click reaches the control.
            if (KeyboardWindow() != Event.Window)
                GiveKeyboardTo(Event.Window);
            QTest::mouseClick(Window, Qt::LeftButton, {}, Event.At);
            break;
        case TEvent::TKind::Key:
            QTest::keyClick(Window, Event.Key, Event.Modifiers);
            break;
        case TEvent::TKind::Close:
            Window->close();
            break;
        case TEvent::TKind::DoubleNext:
            if (Event.Queued) {
                Queue(Window, Event.At);
                Queue(Window, Event.At);
            } else {
                // Nothing runs between the two clicks but what the first one does at once.
                PressAndRelease(Window, Event.At);
                if (QWindow* Second = Target(Event.Second))
                    PressAndRelease(Second, Event.At);
            }
            QTest::lastMouseTimestamp += QGuiApplication::styleHints()->mouseDoubleClickInterval();
            break;
        case TEvent::TKind::Activate:
            GiveKeyboardTo(Event.Window);
            break;
        }
        QCoreApplication::processEvents();
    }

    static void PressAndRelease(QWindow* Window, QPoint At) {
        const QPointF Global = Window->mapToGlobal(QPointF(At));
        qt_handleMouseEvent(Window, At, Global, Qt::LeftButton, Qt::LeftButton,
                            QEvent::MouseButtonPress, Qt::NoModifier, ++QTest::lastMouseTimestamp);
        qt_handleMouseEvent(Window, At, Global, Qt::NoButton, Qt::LeftButton,
                            QEvent::MouseButtonRelease, Qt::NoModifier,
                            ++QTest::lastMouseTimestamp);
    }

    // A click posted to Window, to arrive after whatever is already on its way.
    static void Queue(QWindow* Window, QPoint At) {
        const QPointF Global = Window->mapToGlobal(QPointF(At));
        for (QEvent::Type Type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                Window,
                new QMouseEvent(Type, QPointF(At), Global, Qt::LeftButton,
                                Type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                Qt::NoModifier));
    }

    // What the desktop does when the window with the keyboard went away: the window that the
    // reminder stood over, or else the window in view that had the keyboard last, takes it
    // back. False when nothing was left to do.
    bool ReturnKeyboard() {
        QWidget* Owner = std::exchange(ReminderOwner, nullptr);
        if (Model.Ended)
            return false;
        if (QWidget* Active = KeyboardWindow()) {
            RecentlyActive.removeAll(Active);
            RecentlyActive.prepend(Active);
            return false;
        }
        QList<QWidget*> Candidates = RecentlyActive;
        if (Owner)
            Candidates.prepend(Owner);
        Candidates.append(Native(Current()));
        for (QWidget* Window : Candidates)
            if (Window->isVisible()) {
                Record("   the desktop gives " + Window->objectName() + " the keyboard");
                GiveKeyboardTo(Window);
                break;
            }
        return true;
    }

    // The invariants of the quiz, against the model; empty when they hold.
    QString Check(const TEvent& Event, int ScoreBefore, bool DesktopHelped) {
        if (!Fault.isEmpty())
            return Fault;
        std::vector<TForm*> Quiz;
        for (TForm1* Window : QuizWindows())
            if (Window->Visible())
                Quiz.push_back(Window);
        if (Model.Ended) {
            if (!App().Terminated() || !VisibleForms(App()).empty())
                return "the program goes on after it was told to end";
        } else {
            if (App().Terminated())
                return "the program ended";
            if (Quiz != std::vector<TForm*>{Current()})
                return QStringLiteral("%1 quiz windows in view, %2 expected alone")
                    .arg(Quiz.size())
                    .arg(NameOf(Current()));
        }
        if (Score != Model.Score)
            return QStringLiteral("the score is %1, %2 expected").arg(Score).arg(Model.Score);
        if (Score < ScoreBefore || Score > 27)
            return QStringLiteral("the score went from %1 to %2").arg(ScoreBefore).arg(Score);
        for (int Step = 0; Step < QuestionCount; ++Step) {
            const TForm1& Question = *QuizWindows()[std::size_t(Step)];
            const TRadioButton* Answers[] = {Question.RadioButton1, Question.RadioButton2,
                                             Question.RadioButton3, Question.RadioButton4};
            int Checked = -1;
            for (int Index = 0; Index < 4; ++Index)
                if (Answers[Index]->Checked())
                    Checked = Index;
            if (Checked != Model.Chosen[std::size_t(Step)])
                return QStringLiteral("%1 has answer %2 chosen, %3 expected")
                    .arg(NameOf(&Question))
                    .arg(Checked + 1)
                    .arg(Model.Chosen[std::size_t(Step)] + 1);
        }
        const std::vector<std::string> Verdicts =
            VisibleControls(*Form11, {"Label5", "Label6", "Label7", "Label8"});
        const std::vector<std::string> Markers =
            VisibleControls(*Form11, {"Image3", "Image4", "Image5", "Image6"});
        if (Model.Step == ResultStep) {
            const auto [Verdict, Marker] = Band(Score);
            if (Verdicts != std::vector{Verdict} || Markers != std::vector{Marker})
                return QStringLiteral("the result shows %1 verdicts and %2 markers, or the "
                                      "wrong ones, for %3")
                    .arg(Verdicts.size())
                    .arg(Markers.size())
                    .arg(Score);
        } else if (!Verdicts.empty() || !Markers.empty()) {
            return "a verdict shows before the result";
        }
        if (!Model.Ended && AboutBox->Visible() != Model.AboutOpen)
            return Model.AboutOpen ? "the about window is not open" : "the about window is open";
        if (Native(AboutBox)->windowModality() != Qt::NonModal || QApplication::activeModalWidget())
            return "a window blocks the others";
        for (QWidget* Window : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(Window) && Window->isVisible())
                return "a message box stays open";
        if (RemindersSeen != Model.Reminders)
            return QStringLiteral("%1 reminders shown, %2 expected")
                .arg(RemindersSeen)
                .arg(Model.Reminders);
        if (Browser.Opened.size() != Model.Addresses)
            return QStringLiteral("%1 addresses handed to the browser, %2 expected")
                .arg(Browser.Opened.size())
                .arg(Model.Addresses);
        if (const TForm* Front = Model.Front; Front && !Model.Ended) {
            if (KeyboardWindow() != Native(Front) || (Model.ShownInFront && DesktopHelped))
                return NameOf(Front) + " is not in front with the keyboard";
            if (!Model.FrontFocus.isEmpty() && FocusName() != Model.FrontFocus)
                return QStringLiteral("the focus is on %1, not on %2")
                    .arg(FocusName().isEmpty() ? "nothing" : FocusName(), Model.FrontFocus);
        }
        if (!Event.FocusOn.isEmpty() && !Event.FocusOn.contains(FocusName()))
            return QStringLiteral("the focus is on %1, not on %2")
                .arg(FocusName().isEmpty() ? "nothing" : FocusName(), Event.FocusOn.join(" or "));
        return {};
    }

    // Runs one seeded sequence inside the program's event loop, then ends the program with
    // "Выход" if the sequence did not.
    void RunSequence() {
        QTimer Reminders;
        Reminders.setInterval(0);
        connect(&Reminders, &QTimer::timeout, this, [this] { AnswerReminder(); });
        Reminders.start();
        ReturnKeyboard();
        for (Performed = 0; Performed < EventsPerSeed && !Model.Ended && Fault.isEmpty();
             ++Performed) {
            TEvent Event = Plan();
            if (Performed == EventsPerSeed - 1 && !Event.After.Ended) {
                // The last event ends the program.
                Event = TEvent{
                    .Kind = TEvent::TKind::Click, .Window = Native(Current()), .After = Expected()};
                Event.At = CentreOf(Event.Window, NativeWidget(*Current()->FindControl("BitBtn2")));
                Event.Text = "click " + NameOf(Current()) + ".BitBtn2";
                Event.After.Ended = true;
            }
            Record(QStringLiteral("%1: %2").arg(Performed).arg(Event.Text));
            const int ScoreBefore = Score;
            Perform(Event);
            Model = Event.After;
            const bool DesktopHelped = ReturnKeyboard();
            Fault = Check(Event, ScoreBefore, DesktopHelped);
        }
        Reminders.stop();
        if (!App().Terminated())
            App().Terminate();
    }

private slots:
    void initTestCase() { QuietenOffscreenPlatform(); }
    void init() {
        Browser.Opened.clear();
        Program = std::make_unique<TProgram>();
        Model = {};
        Events.clear();
        Fault.clear();
        RecentlyActive.clear();
        ReminderOwner = nullptr;
        RemindersSeen = 0;
    }
    void cleanup() {
        Program.reset();
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void randomInputKeepsTheQuizWhole_data() {
        QTest::addColumn<unsigned>("Seed");
        unsigned First = 1, Count = 20;
        const QStringList Seeds = qEnvironmentVariable("SMEKHOSKOP_SEEDS").split(':');
        if (Seeds.size() == 2) {
            First = Seeds[0].toUInt();
            Count = Seeds[1].toUInt();
        }
        for (unsigned Seed = First; Seed < First + Count; ++Seed)
            QTest::addRow("seed %u", Seed) << Seed;
    }
    void randomInputKeepsTheQuizWhole() {
        QFETCH(unsigned, Seed);
        Random.seed(Seed);
        Testing::Queue(App(), [this] { RunSequence(); });
        const int Status = App().Run();
        if (Fault.isEmpty() && Status != 0)
            Fault = QStringLiteral("the program ends with status %1").arg(Status);
        if (!Fault.isEmpty())
            QFAIL(qPrintable(
                QStringLiteral("seed %1, after %2 events: %3\n%4\nreplay: %5 "
                               "'randomInputKeepsTheQuizWhole:seed %1'")
                    .arg(Seed)
                    .arg(Performed)
                    .arg(Fault, Events.join('\n'), QCoreApplication::applicationFilePath())));
        QVERIFY(Model.Ended);
    }
};

QTEST_MAIN(TestRandomInput)
#include "tst_random.moc"
