/*
 * Creates the program's windows once, before the event loop runs, so that their handlers can reach
 * one another through global pointers such as AboutBox and Form3 without a check for null.
 */
#include "Smekhoskop.h"

#include "Unit1.h"
#include "Unit10.h"
#include "Unit11.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "Unit8.h"
#include "Unit9.h"

void StartUp(Platform::TApplication& Application) {
    Application.Initialize();
    Application.SetTitle("Смехоскоп");
    Application.SetTexts({.CloseBox = "Закрыть",
                          // As the desktop the program was made for captions it.
                          .InformationCaption = "Information",
                          .InformationCaptionLanguage = "en",
                          .Ended = "Смехоскоп завершил работу.",
                          .StartAgain = "Начать снова"});
    Application.SetIcon("smekhoskop.ico");
    // The order of creation is also the order in which DestroyForms takes the windows down, so
    // Form1 goes first and Form11 last.
    Application.CreateForm(Form1);
    Application.CreateForm(AboutBox);
    Application.CreateForm(Form3);
    Application.CreateForm(Form4);
    Application.CreateForm(Form5);
    Application.CreateForm(Form6);
    Application.CreateForm(Form7);
    Application.CreateForm(Form8);
    Application.CreateForm(Form9);
    Application.CreateForm(Form10);
    Application.CreateForm(Form11);
}
