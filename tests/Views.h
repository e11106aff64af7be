#pragma once

// Every window the program shows, reached as a user reaches it in a freshly started program:
// the nine questions, the reminder over the first, the result window for each of the four
// bands and the about window.

#include "Program.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// Looks at a window while it is in view: one of the program's, or none for the message box in
// front.
using TLook = std::function<void(const Platform::TForm* Window)>;

struct TView {
    std::string Name; // also its picture's
    // Brings the window into view and hands it to Look while it is there.
    std::function<void(const TLook& Look)> Show;
};

inline void LookAt(const Platform::TForm& Form, const TLook& Look) {
    Platform::Testing::ProcessMessages(*Platform::Application);
    Look(&Form);
}

inline std::vector<TView> Views() {
    using Platform::Application;
    std::vector<TView> Views;
    for (std::size_t Number = 1; Number <= Questions().size(); ++Number)
        Views.push_back({"question-" + std::to_string(Number), [Number](const TLook& Look) {
                             Application->ShowMainForm();
                             for (std::size_t Before = 0; Before + 1 < Number; ++Before)
                                 Answer(*Questions()[Before], 3);
                             LookAt(*Questions()[Number - 1], Look);
                         }});
    Views.push_back({"reminder", [](const TLook& Look) {
                         Platform::Testing::Queue(*Application, [&Look] {
                             if (Application->ActiveMessageBox()) {
                                 Look(nullptr);
                                 Platform::Testing::AnswerMessageBox(*Application);
                             }
                         });
                         Application->ShowMainForm();
                         Button(*Form1, "BitBtn3").Click();
                     }});
    // A total from each band, highest first.
    for (int Total : {27, 15, 8, 5})
        Views.push_back({"result-" + std::to_string(Total), [Total](const TLook& Look) {
                             Application->ShowMainForm();
                             int Left = Total;
                             for (TForm1* Question : Questions()) {
                                 const int Points = std::min(Left, 3);
                                 Answer(*Question, Points);
                                 Left -= Points;
                             }
                             LookAt(*Form11, Look);
                         }});
    Views.push_back({"about", [](const TLook& Look) {
                         Application->ShowMainForm();
                         Button(*Form1, "BitBtn1").Click();
                         LookAt(*AboutBox, Look);
                     }});
    return Views;
}
