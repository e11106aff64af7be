/*
 * Turns the template question window into the result window by hiding the question, the answers
 * and the Next button and adding verdict texts, a scale of faces and arrows. Verdicts and arrows
 * start hidden; when the window is shown, FormShow reads Score and reveals one pair. BindControls
 * must have filled the label and image pointers by then. The Exit and About handlers come from
 * TForm1.
 */
#include "Unit11.h"

#include "Unit12.h"

using namespace Platform;

TForm11* Form11 = nullptr;

namespace {

// The four verdicts share one place in Panel1, so no more than one may be visible at a time.
TControlDef Verdict(std::string Name, std::string Text, int Width, int Height, bool AutoSize) {
    return {.Name = std::move(Name),
            .Kind = TControlKind::Label,
            .Parent = "Panel1",
            .Left = 64,
            .Top = 32,
            .Width = Width,
            .Height = Height,
            .Visible = false,
            .Caption = std::move(Text),
            .Font = {.Name = "Arial", .Height = 13, .Bold = true, .Color = clNavy},
            .Alignment = TAlignment::LeftJustify,
            .WordWrap = true,
            .AutoSize = AutoSize};
}

// The arrows sit in a row just above the scale: Top 136 plus Height 49 ends at 185, and Image2
// starts at 192. Callers vary Left in steps of 64, one step per face.
TControlDef Marker(std::string Name, int Left, std::string Description) {
    return {.Name = std::move(Name),
            .Kind = TControlKind::Image,
            .Parent = "Panel1",
            .Left = Left,
            .Top = 136,
            .Width = 49,
            .Height = 49,
            .Visible = false,
            .AutoSize = false,
            .Picture = "marker.jpg",
            .PictureLayout = TPictureLayout::TopLeft,
            .Description = std::move(Description)};
}

} // namespace

const TFormDef& TForm11::Definition() {
    // Entries with inherited names change the template's controls, and the rest add new ones.
    // Hiding BitBtn3 leaves no Next button to press, so this class needs no BitBtn3Click of its
    // own.
    static const TFormDef Form{
        .ClassName = "TForm11",
        .Base = &TForm1::Definition(),
        .OnShow = "FormShow",
        // A screen reader reads the verdict with the window.
        .DescribedBy = {{"Label5", "Label6", "Label7", "Label8"}},
        .Controls = {
            {.Name = "RadioButton1", .Visible = false},
            {.Name = "RadioButton2", .Visible = false},
            {.Name = "RadioButton3", .Visible = false},
            {.Name = "RadioButton4", .Visible = false},
            {.Name = "Label1", .Visible = false},
            {.Name = "BitBtn1", .Left = 64},
            {.Name = "BitBtn2", .Left = 408},
            {.Name = "BitBtn3", .Visible = false},
            Verdict("Label5",
                    "Юмор в Вас просто бурлит. Даже перехлестывает через края. Так что будьте "
                    "посдержаннее, иначе Ваше поведение можно истолковать не так, как Вам бы "
                    "хотелось.",
                    258, 80, true),
            Verdict("Label6",
                    "Обладаете здоровым, реальным чувством юмора, в шутках не перебарщиваете. "
                    "Ваше остроумие не задевает и не утомляет окружающих.",
                    265, 73, false),
            Verdict("Label7",
                    "Даже в хорошем настроении Вы слишком практичны, трезвы в суждениях, а это "
                    "никого не развеселит, скорее утомит окружающих.",
                    265, 73, false),
            Verdict("Label8",
                    "Вы мрачный человек, и от этого Вам не весело, и друзьям тоже. Не "
                    "удивляйтесь, если Вашего общества иногда избегают.",
                    265, 73, false),
            {.Name = "Image2",
             .Kind = TControlKind::Image,
             .Parent = "Panel1",
             .Left = 72,
             .Top = 192,
             .Width = 249,
             .Height = 65,
             .AutoSize = false,
             .Picture = "scale.jpg",
             .PictureLayout = TPictureLayout::TopLeft,
             .Description = "Шкала из четырёх лиц, от хмурого до смеющегося"},
            Marker("Image3", 80, "Стрелка над первым, хмурым лицом"),
            Marker("Image4", 144, "Стрелка над вторым лицом, с лёгкой улыбкой"),
            Marker("Image5", 208, "Стрелка над третьим лицом, с широкой улыбкой"),
            Marker("Image6", 272, "Стрелка над четвёртым, смеющимся лицом"),
            {.Name = "Label4",
             .Kind = TControlKind::Label,
             .Parent = "Panel2",
             .Left = 120,
             .Top = 24,
             .Width = 119,
             .Height = 29,
             .Caption = "Результат",
             .Font = {.Name = "Arial", .Height = 24, .Bold = true, .Color = clNavy},
             .AutoSize = true},
        }};
    return Form;
}

// Searches its own table first, then the inherited one: FormShow is found here, while BitBtn2Click
// gives an empty event here and is resolved by TForm1. Without the second lookup the Exit and
// About buttons would have no handler.
TNotifyEvent TForm11::MethodAddress(std::string_view Name) {
    if (TNotifyEvent Found = Published<TForm11>(*this, Name, {{"FormShow", &TForm11::FormShow}}))
        return Found;
    return TForm1::MethodAddress(Name);
}

void TForm11::BindControls() {
    TForm1::BindControls();
    Bind(Label5, "Label5");
    Bind(Label6, "Label6");
    Bind(Label7, "Label7");
    Bind(Label8, "Label8");
    Bind(Image3, "Image3");
    Bind(Image4, "Image4");
    Bind(Image5, "Image5");
    Bind(Image6, "Image6");
}

// Reveals but never hides, so it depends on the definition having started the verdicts and markers
// invisible.
void TForm11::FormShow(TComponent&) {
    struct TBand {
        int Low;
        int High;
        TLabel* Verdict;
        TImage* Marker;
    };
    // From the highest band down; only the band's own label and marker are touched.
    const TBand Bands[] = {{21, 30, Label5, Image6},
                           {11, 20, Label6, Image5},
                           {6, 10, Label7, Image4},
                           {0, 5, Label8, Image3}};
    // The bands cover 0 to 30 without gap or overlap, both bounds included. Score 17 fails 21 to
    // 30, fits 11 to 20 and shows Label6 with Image5. Labels run from the highest band down but
    // images from the lowest face up, hence the crossed pairs. A score outside 0 to 30 shows
    // nothing.
    for (const TBand& Band : Bands) {
        if (Score >= Band.Low && Score <= Band.High) {
            Band.Verdict->SetVisible(true);
            Band.Marker->SetVisible(true);
            return;
        }
    }
}
