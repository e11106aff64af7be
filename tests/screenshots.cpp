// Renders every window of the program, and the reminder box, to PNG files in the folder
// given on the command line, as they look on screen.

#include "Smekhoskop.h"
#include "Unit1.h"
#include "Unit11.h"
#include "Unit12.h"
#include "Unit2.h"
#include "platform/qt/Native.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <string>

using namespace Platform;

namespace {

QString Folder;

bool Save(QWidget& Widget, const QString& Name) {
    const QString Path = QDir(Folder).filePath(Name + QStringLiteral(".png"));
    if (!Widget.grab().save(Path)) {
        std::fprintf(stderr, "screenshots: cannot write %s\n", qPrintable(Path));
        return false;
    }
    return true;
}

bool Save(TForm& Form, const QString& Name) {
    Form.Show();
    QApplication::processEvents();
    return Save(*NativeWidget(Form), Name);
}

// Shows the result window afresh, as it looks after a quiz that totalled Total.
bool SaveResult(int Total) {
    Form11->Hide();
    for (TControl* Control : std::initializer_list<TControl*>{
             Form11->Label5, Form11->Label6, Form11->Label7, Form11->Label8, Form11->Image3,
             Form11->Image4, Form11->Image5, Form11->Image6})
        Control->SetVisible(false);
    Score = Total;
    return Save(*Form11, QStringLiteral("result-%1").arg(Total));
}

} // namespace

int main(int ArgumentCount, char** Arguments) {
    if (ArgumentCount != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", Arguments[0]);
        return 2;
    }
    Folder = QString::fromLocal8Bit(Arguments[1]);
    QDir().mkpath(Folder);

    TApplication Program;
    StartUp(Program);
    bool Saved = true;

    // The reminder, as Next with no answer chosen brings it up over question 1.
    Program.Queue([&] {
        if (QWidget* Box = QApplication::activeModalWidget()) {
            Saved = Save(*Box, QStringLiteral("reminder")) && Saved;
            Program.AnswerMessageBox();
        }
    });
    Form1->Show();
    static_cast<TButtonControl*>(Form1->FindControl("BitBtn3"))->Click();

    int Number = 1;
    for (TForm* Form : Program.Forms()) {
        if (Form == AboutBox || Form == Form11)
            continue;
        Saved = Save(*Form, QStringLiteral("question-%1").arg(Number++)) && Saved;
        Form->Hide();
    }
    Saved = Save(*AboutBox, QStringLiteral("about")) && Saved;
    AboutBox->Hide();
    Saved = SaveResult(27) && SaveResult(5) && Saved;
    return Saved ? 0 : 1;
}
