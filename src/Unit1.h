#pragma once

#include "platform/Forms.h"

// The question window: question 1, and the template of every other question window and
// of the result window.
class TForm1 : public Platform::TForm {
public:
    Platform::TRadioButton* RadioButton1 = nullptr;
    Platform::TRadioButton* RadioButton2 = nullptr;
    Platform::TRadioButton* RadioButton3 = nullptr;
    Platform::TRadioButton* RadioButton4 = nullptr;

    static const Platform::TFormDef& Definition();

    // About: shows the about window beside this one.
    void BitBtn1Click(Platform::TComponent& Sender);
    // Exit: closes the main window, which ends the program.
    void BitBtn2Click(Platform::TComponent& Sender);
    // Next: each question window knows its own successor.
    virtual void BitBtn3Click(Platform::TComponent& Sender);

protected:
    Platform::TNotifyEvent MethodAddress(std::string_view Name) override;
    void BindControls() override;
    // Scores the chosen answer, shows Next and takes this window away with Leave; with no
    // answer chosen it only reminds the user.
    void Advance(Platform::TForm* Next, void (Platform::TForm::*Leave)());

private:
    bool ScoreAnswer();
};

extern TForm1* Form1;
