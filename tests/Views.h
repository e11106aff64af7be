#pragma once

// Every window the program shows, reached as a user reaches it in a freshly started program:
// the nine questions, the reminder over the first, the result window for each of the four
// bands and the about window.

#include "Program.h"
#include "platform/qt/Native.h"

#include <QApplication>
#include <QString>

#include <algorithm>
#include <functional>
#include <vector>

using TLook = std::function<void(QWidget& Window)>;

struct TView {
    QString Name; // also its picture's
    // Brings the window into view and hands it to Look while it is there.
    std::function<void(const TLook& Look)> Show;
};

inline void LookAt(const Platform::TForm& Form, const TLook& Look) {
    QApplication::processEvents();
    Look(*Platform::NativeWidget(Form));
}

inline std::vector<TView> Views() {
    std::vector<TView> Views;
    for (std::size_t Number = 1; Number <= Questions().size(); ++Number)
        Views.push_back({QStringLiteral("question-%1").arg(Number), [Number](const TLook& Look) {
                             Platform::Application->ShowMainForm();
                             for (std::size_t Before = 0; Before + 1 < Number; ++Before)
                                 Answer(*Questions()[Before], 3);
                             LookAt(*Questions()[Number - 1], Look);
                         }});
    Views.push_back({QStringLiteral("reminder"), [](const TLook& Look) {
                         Platform::Application->Queue([&Look] {
                             if (QWidget* Box = QApplication::activeModalWidget()) {
                                 Look(*Box);
                                 Platform::Application->AnswerMessageBox();
                             }
                         });
                         Platform::Application->ShowMainForm();
                         Button(*Form1, "BitBtn3").Click();
                     }});
    // A total from each band, highest first.
    for (int Total : {27, 15, 8, 5})
        Views.push_back({QStringLiteral("result-%1").arg(Total), [Total](const TLook& Look) {
                             Platform::Application->ShowMainForm();
                             int Left = Total;
                             for (TForm1* Question : Questions()) {
                                 const int Points = std::min(Left, 3);
                                 Answer(*Question, Points);
                                 Left -= Points;
                             }
                             LookAt(*Form11, Look);
                         }});
    Views.push_back({QStringLiteral("about"), [](const TLook& Look) {
                         Platform::Application->ShowMainForm();
                         Button(*Form1, "BitBtn1").Click();
                         LookAt(*AboutBox, Look);
                     }});
    return Views;
}
