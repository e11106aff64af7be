// Renders every window of the program, and the reminder box, to bitmap files in the folder
// given on the command line, as the windows paint themselves.

#include "Capture.h"
#include "Smekhoskop.h"
#include "Unit1.h"
#include "Unit11.h"
#include "Unit12.h"
#include "Unit2.h"
#include "platform/win32/Native.h"

#include <cstdio>
#include <string>

using namespace Platform;

namespace {

std::string Folder;

bool Save(HWND Window, const std::string& Name) {
    const std::string Path = Folder + "/" + Name + ".bmp";
    if (!Capture(Window).Save(Path)) {
        std::fprintf(stderr, "screenshots: cannot write %s\n", Path.c_str());
        return false;
    }
    return true;
}

bool Save(TForm& Form, const std::string& Name) {
    Form.Show();
    Application->ProcessMessages();
    return Save(NativeWindow(Form), Name);
}

// Shows the result window afresh, as it looks after a quiz that totalled Total.
bool SaveResult(int Total) {
    Form11->Hide();
    for (TControl* Control : std::initializer_list<TControl*>{
             Form11->Label5, Form11->Label6, Form11->Label7, Form11->Label8, Form11->Image3,
             Form11->Image4, Form11->Image5, Form11->Image6})
        Control->SetVisible(false);
    Score = Total;
    return Save(*Form11, "result-" + std::to_string(Total));
}

} // namespace

int main(int ArgumentCount, char** Arguments) {
    if (ArgumentCount != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", Arguments[0]);
        return 2;
    }
    Folder = Arguments[1];
    CreateDirectoryA(Folder.c_str(), nullptr);

    TApplication Program;
    StartUp(Program);
    bool Saved = true;

    // The reminder, as Next with no answer chosen brings it up over question 1.
    Program.Queue([&] {
        if (Program.ActiveMessageBox()) {
            HWND Box = FindWindowW(L"#32770", L"Information");
            ShowWindow(Box, SW_SHOW);
            UpdateWindow(Box);
            Saved = Save(Box, "reminder") && Saved;
            Program.AnswerMessageBox();
        }
    });
    Form1->Show();
    static_cast<TButtonControl*>(Form1->FindControl("BitBtn3"))->Click();

    int Number = 1;
    for (TForm* Form : Program.Forms()) {
        if (Form == AboutBox || Form == Form11)
            continue;
        Saved = Save(*Form, "question-" + std::to_string(Number++)) && Saved;
        Form->Hide();
    }
    Saved = Save(*AboutBox, "about") && Saved;
    AboutBox->Hide();
    Saved = SaveResult(27) && SaveResult(5) && Saved;
    return Saved ? 0 : 1;
}
