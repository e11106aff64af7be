#pragma once

// The program as its start-up code leaves it, for the tests: every window created from its
// definition, hidden, and the score at zero.

#include "Smekhoskop.h"
#include "Unit1.h"
#include "Unit10.h"
#include "Unit11.h"
#include "Unit12.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "Unit8.h"
#include "Unit9.h"
#include "platform/Testing.h"

#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

struct TProgram {
    TProgram() {
        Score = 0;
        StartUp(Application);
    }
    Platform::TApplication Application;
};

// The nine question windows, in the order of the quiz.
inline std::vector<TForm1*> Questions() {
    return {Form1, Form3, Form4, Form5, Form6, Form7, Form8, Form9, Form10};
}

// The windows the quiz goes through: the questions, then the result window.
inline std::vector<TForm1*> QuizWindows() {
    std::vector<TForm1*> Windows = Questions();
    Windows.push_back(Form11);
    return Windows;
}

// Every window with the definition it was made from, in the order of creation.
inline std::vector<std::pair<Platform::TForm*, const Platform::TFormDef*>> Definitions() {
    return {{Form1, &TForm1::Definition()},  {AboutBox, &TAboutBox::Definition()},
            {Form3, &TForm3::Definition()},  {Form4, &TForm4::Definition()},
            {Form5, &TForm5::Definition()},  {Form6, &TForm6::Definition()},
            {Form7, &TForm7::Definition()},  {Form8, &TForm8::Definition()},
            {Form9, &TForm9::Definition()},  {Form10, &TForm10::Definition()},
            {Form11, &TForm11::Definition()}};
}

inline const Platform::TFormDef& DefinitionOf(const Platform::TForm& Form) {
    for (auto [Window, Definition] : Definitions())
        if (Window == &Form)
            return *Definition;
    throw std::logic_error(Form.Name() + " is not a window of the program");
}

inline Platform::TButtonControl& Button(const Platform::TForm& Form, std::string_view Name) {
    return dynamic_cast<Platform::TButtonControl&>(*Form.FindControl(Name));
}

// The answer worth Points (3, 2, 1 or 0) on a question window.
inline Platform::TRadioButton& AnswerWorth(const TForm1& Question, int Points) {
    Platform::TRadioButton* const Answers[] = {Question.RadioButton4, Question.RadioButton3,
                                               Question.RadioButton2, Question.RadioButton1};
    return *Answers[Points];
}

// Chooses the answer worth Points and presses "Дальше".
inline void Answer(const TForm1& Question, int Points) {
    AnswerWorth(Question, Points).SetChecked(true);
    Button(Question, "BitBtn3").Click();
}

inline std::vector<Platform::TForm*> VisibleForms(const Platform::TApplication& Application) {
    std::vector<Platform::TForm*> Visible;
    for (Platform::TForm* Form : Application.Forms())
        if (Form->Visible())
            Visible.push_back(Form);
    return Visible;
}

inline std::vector<std::string> VisibleControls(const Platform::TForm& Form,
                                                std::initializer_list<std::string_view> Names) {
    std::vector<std::string> Visible;
    for (std::string_view Name : Names)
        if (Form.FindControl(Name)->Visible())
            Visible.emplace_back(Name);
    return Visible;
}
