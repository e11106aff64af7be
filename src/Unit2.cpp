/*
 * Lays out the about window and handles its two buttons. Definition returns the layout, in which
 * TermsOfUse builds the three paragraphs of terms so that they share one look, and MethodAddress
 * resolves the handler names given there. Both handlers end by closing this window alone, so the
 * quiz goes on where it was. The code reads none of the controls back, so the class keeps no
 * pointers to them.
 */
#include "Unit2.h"

using namespace Platform;

// One window serves every press of "О программе": StartUp creates it, and TForm1::BitBtn1Click
// shows it.
TAboutBox* AboutBox = nullptr;

namespace {

// Name and Text are taken by value and moved into the definition, which then owns its strings.
// TabOrder is the place inside Panel1 and has to differ from that of the other texts and of
// BitBtn1, which follows them at 3.
TControlDef TermsOfUse(std::string Name, int Left, int Top, int Width, int Height, std::string Text,
                       int TabOrder) {
    // AutoSize is off, so the caller's Height has to hold the wrapped text. The boxes are stacked
    // closely: StaticText2 starts at 241 and is 89 high, so it ends at 330, and StaticText3 starts
    // at 342. A longer text needs a greater Height, and a greater Top for whatever lies below it.
    return {.Name = std::move(Name),
            .Kind = TControlKind::StaticText,
            .Parent = "Panel1",
            .Left = Left,
            .Top = Top,
            .Width = Width,
            .Height = Height,
            .Caption = std::move(Text),
            .Font = {.Name = "Times New Roman", .Height = 13, .Bold = false, .Color = clBlue},
            .Alignment = TAlignment::Center,
            .WordWrap = true,
            .AutoSize = false,
            .TabOrder = TabOrder};
}

} // namespace

const TFormDef& TAboutBox::Definition() {
    using enum TControlKind;
    // No OnCloseBox is given, so the title bar's close box just closes the window. OKButton is
    // both ActiveControl and Default: it has the focus when the window opens, and Enter presses
    // it. It lies outside Panel1, whose lower edge is at 8 + 473 = 481, so its Top of 492 counts
    // from the window.
    static const TFormDef Form{
        .ClassName = "TAboutBox",
        .Caption = "   О программе",
        .ClientWidth = 307,
        .ClientHeight = 525,
        .Color = clGradientActiveCaption,
        .Position = TPosition::ScreenCenter,
        .Font = {.Name = "MS Sans Serif", .Height = 11, .Bold = false, .Color = clWindowText},
        .ActiveControl = "OKButton",
        .Controls = {
            {.Name = "Panel1",
             .Kind = Panel,
             .Left = 8,
             .Top = 8,
             .Width = 289,
             .Height = 473,
             .Color = clSkyBlue,
             .TabOrder = 0},
            {.Name = "Image1",
             .Kind = Image,
             .Parent = "Panel1",
             .Left = 23,
             .Top = 12,
             .Width = 250,
             .Height = 41,
             .AutoSize = true,
             .Picture = "banner.jpg",
             .PictureLayout = TPictureLayout::Center,
             .Description = "Баннер сайта ZELTORAN"},
            {.Name = "ProductName",
             .Kind = Label,
             .Parent = "Panel1",
             .Left = 80,
             .Top = 75,
             .Width = 153,
             .Height = 22,
             .Caption = "Смехоскоп ",
             .Font = {.Name = "Times New Roman", .Height = 19, .Bold = false, .Color = clNavy},
             .Alignment = TAlignment::Center,
             .WordWrap = true,
             .AutoSize = true},
            {.Name = "Label1",
             .Kind = Label,
             .Parent = "Panel1",
             .Left = 40,
             .Top = 114,
             .Width = 216,
             .Height = 39,
             .Caption = "Программа создана автором специально для посетителей сайта ZELTORAN.",
             .Font = {.Name = "MS Sans Serif", .Height = 11, .Color = clBlue},
             .Alignment = TAlignment::Center,
             .WordWrap = true,
             .AutoSize = false},
            {.Name = "Image2",
             .Kind = Image,
             .Parent = "Panel1",
             .Left = 140,
             .Top = 168,
             .Width = 16,
             .Height = 16,
             .AutoSize = false,
             .Picture = "emblem.ico",
             .PictureLayout = TPictureLayout::Proportional,
             .Description = "Эмблема сайта ZELTORAN"},
            TermsOfUse("StaticText1", 32, 199, 233, 33,
                       "Смехоскоп бесплатен: его можно передавать другим без изменений.", 0),
            TermsOfUse("StaticText2", 49, 241, 199, 89,
                       "Тест — это шутка, а не психологическая диагностика. Не принимайте его "
                       "результат всерьёз и не делайте по нему выводов о себе или о других.",
                       1),
            TermsOfUse("StaticText3", 48, 342, 201, 83,
                       "Программа предоставляется «как есть», без каких-либо гарантий. Автор не "
                       "отвечает за последствия её использования.",
                       2),
            {.Name = "BitBtn1",
             .Kind = BitBtn,
             .Parent = "Panel1",
             .Left = 52,
             .Top = 429,
             .Width = 193,
             .Height = 25,
             .Caption = "Перейти на сайт ZELTORAN ",
             .Font = {.Name = "Times New Roman",
                      .Height = 13,
                      .Bold = true,
                      .Underline = true,
                      .Color = clBlue},
             .TabOrder = 3,
             .OnClick = "BitBtn1Click"},
            {.Name = "OKButton",
             .Kind = Button,
             .Left = 119,
             .Top = 492,
             .Width = 75,
             .Height = 25,
             .Caption = "OK",
             .Font = {.Name = "MS Sans Serif", .Height = 13, .Bold = true, .Color = clBlue},
             .TabOrder = 1,
             .Default = true,
             .OnClick = "OKButtonClick"},
        }};
    return Form;
}

// The strings must equal the OnClick values in the definition. BitBtn1Click means this class's own
// method here, apart from the TForm1 handler of the same name, since each class has its own table.
TNotifyEvent TAboutBox::MethodAddress(std::string_view Name) {
    return Published<TAboutBox>(
        *this, Name,
        {{"BitBtn1Click", &TAboutBox::BitBtn1Click}, {"OKButtonClick", &TAboutBox::OKButtonClick}});
}

void TAboutBox::BitBtn1Click(TComponent&) {
    // The address is fixed when the program is built: SMEKHOSKOP_WEBSITE has to be defined as a
    // string for the header to compile.
    Application->OpenDocument(WebSiteAddress);
    Close();
}

void TAboutBox::OKButtonClick(TComponent&) {
    Close();
}
