#include "Native.h"

#include "../Layout.h"
#include "../Names.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace Platform {
namespace {

QColor ToQColor(TColor Color) {
    return QColor(Color.Red, Color.Green, Color.Blue);
}

QFont ToQFont(const TResolvedFont& Font) {
    QFont Result(FontFamily(Font.Name));
    Result.setPixelSize(Font.Height);
    Result.setBold(Font.Bold);
    Result.setUnderline(Font.Underline);
    return Result;
}

Qt::Alignment ToQAlignment(TAlignment Alignment) {
    return Alignment == TAlignment::Center ? Qt::AlignHCenter : Qt::AlignLeft;
}

// One change of palette for all the roles, and none where the widget has the colour already
// from its parent: every change copies the palette and tells the widget and its children.
void SetColor(QWidget& Widget, std::initializer_list<QPalette::ColorRole> Roles, TColor Color) {
    const QColor Wanted = ToQColor(Color);
    QPalette Palette = Widget.palette();
    if (std::ranges::all_of(Roles, [&](QPalette::ColorRole Role) {
            return Palette.color(QPalette::Active, Role) == Wanted &&
                   Palette.color(QPalette::Inactive, Role) == Wanted;
        }))
        return;
    for (const QPalette::ColorRole Role : Roles)
        Palette.setColor(Role, Wanted);
    Widget.setPalette(Palette);
}

// Every quiz window repeats the same labels, and laying a text out is the dearest part of
// making a label: each text is measured once for its font, width and alignment.
void FitToText(QLabel& Label, const TResolvedControl& Definition) {
    const TSize Fitted = FitLabel(Definition, {Label.width(), Label.height()}, [&](int Width) {
        const QString Key = QStringList{Label.font().key(), QString::number(Width),
                                        QString::number(int(Label.alignment())), Label.text()}
                                .join(QLatin1Char('\n'));
        auto& Sizes = Application->Native().TextSizes;
        auto Found = Sizes.find(Key);
        if (Found == Sizes.end()) {
            const QFontMetrics Metrics(Label.font());
            const QSize Size =
                Width < 0
                    ? Metrics.size(Qt::TextSingleLine, Label.text())
                    : Metrics
                          .boundingRect(QRect(0, 0, Width, 100000),
                                        int(Label.alignment()) | Qt::TextWordWrap, Label.text())
                          .size();
            Found = Sizes.emplace(Key, Size).first;
        }
        return TSize{Found->second.width(), Found->second.height()};
    });
    Label.resize(Fitted.Width, Fitted.Height);
}

} // namespace

TPictureWidget::TPictureWidget(const TResolvedControl& Definition, QWidget& Parent)
    : QLabel(&Parent), FDefinition(Definition) {
    // Its box comes from the picture's own size, the same at every density.
    FOwn = devicePixelRatioF() == 1 ? LoadPicture(Definition.Picture).size()
                                    : PictureSize(Definition.Picture);
    const TSize Box = FitPicture(Definition, {Definition.Width, Definition.Height},
                                 {FOwn.width(), FOwn.height()});
    setGeometry(Definition.Left, Definition.Top, Box.Width, Box.Height);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Draw();
}

// A window that moves to another screen tells every widget in it.
bool TPictureWidget::event(QEvent* Event) {
    if (Event->type() == QEvent::ScreenChangeInternal)
        Draw();
    return QLabel::event(Event);
}

// Where the layout places the picture in its box, the part outside the box cut off.
void TPictureWidget::Draw() {
    const qreal Ratio = devicePixelRatioF();
    if (Ratio == FRatio || FOwn.isEmpty())
        return;
    FRatio = Ratio;
    const TRect Place =
        PictureRect(FDefinition.PictureLayout, {width(), height()}, {FOwn.width(), FOwn.height()});
    const QRect Placed(Place.Left, Place.Top, Place.Width, Place.Height);
    QPixmap Picture = LoadPicture(FDefinition.Picture, Placed.size(), Ratio);
    // The label cuts off what lies beyond its right and bottom edges; what lies before its
    // left and top edges is cut off here, in the picture's own pixels.
    const QPoint Corner(std::max(Place.Left, 0), std::max(Place.Top, 0));
    if (!Picture.isNull() && Corner != Placed.topLeft()) {
        const qreal Own = Picture.devicePixelRatio();
        Picture = Picture.copy(QRect((Corner - Placed.topLeft()) * Own, Picture.size()));
        Picture.setDevicePixelRatio(Own);
    }
    setContentsMargins(Corner.x(), Corner.y(), 0, 0);
    setPixmap(Picture);
}

namespace {

QWidget* NewWidget(const TResolvedControl& Definition, QWidget& Parent) {
    const QString Caption = QString::fromStdString(Definition.Caption);
    const Qt::Alignment Alignment = ToQAlignment(Definition.Alignment);
    switch (Definition.Kind) {
    case TControlKind::Panel: {
        auto* Panel = new QWidget(&Parent);
        if (const std::optional<TColor>& Color = Definition.Color) {
            Panel->setAutoFillBackground(true);
            SetColor(*Panel, {QPalette::Window}, *Color);
        }
        return Panel;
    }
    case TControlKind::Label:
    case TControlKind::StaticText: {
        auto* Label = new QLabel(Caption, &Parent);
        Label->setTextFormat(Qt::PlainText);
        Label->setAlignment(Alignment | Qt::AlignTop);
        Label->setWordWrap(Definition.WordWrap);
        return Label;
    }
    case TControlKind::Image:
        return new TPictureWidget(Definition, Parent);
    case TControlKind::RadioButton: {
        auto* Radio = new TRadioButtonWidget(Caption, &Parent);
        Radio->WordWrap = Definition.WordWrap;
        return Radio;
    }
    case TControlKind::BitBtn:
    case TControlKind::Button: {
        auto* Button = new QPushButton(Caption, &Parent);
        // Enter presses the button that has the focus, as on any desktop. The window's default
        // button is not one of those the focus makes default for a while: the toolkit would
        // take its mark away for good as soon as the focus left it.
        Button->setAutoDefault(!Definition.Default);
        Button->setDefault(Definition.Default);
        return Button;
    }
    }
    return nullptr;
}

// A panel as a screen reader reads it: a group named by its question while it is a group of
// answers, else the plain area it is, with no name.
class TPanelAccessible : public QAccessibleWidget {
public:
    explicit TPanelAccessible(QWidget* Panel) : QAccessibleWidget(Panel, QAccessible::Client) {}
    QAccessible::Role role() const override {
        return AnswerGroupQuestion(Panel()) ? QAccessible::Grouping : QAccessible::Client;
    }
    QString text(QAccessible::Text Text) const override {
        return Text == QAccessible::Name ? QString::fromStdString(AccessibleName(Panel()))
                                         : QAccessibleWidget::text(Text);
    }
    // The question is the group's label.
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation Match) const override {
        auto Relations = QAccessibleWidget::relations(Match);
        if (const TLabel* Question = AnswerGroupQuestion(Panel());
            Question && (Match & QAccessible::Label))
            Relations.emplace_back(QAccessible::queryAccessibleInterface(NativeWidget(*Question)),
                                   QAccessible::Label);
        return Relations;
    }

private:
    const TControl& Panel() const { return *ControlOf(widget()); }
};

} // namespace

QAccessibleInterface* PanelAccessible(QObject* Object) {
    const TControl* Control = ControlOf(Object);
    return Control && Control->Kind() == TControlKind::Panel
               ? new TPanelAccessible(static_cast<QWidget*>(Object))
               : nullptr;
}

bool TRadioButtonWidget::hitButton(const QPoint& Position) const {
    return rect().contains(Position);
}

void TRadioButtonWidget::paintEvent(QPaintEvent*) {
    QStylePainter Painter(this);
    QStyleOptionButton Option;
    initStyleOption(&Option);
    QRect Indicator = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &Option, this);
    Indicator.moveTop((height() - Indicator.height()) / 2);
    QStyleOptionButton IndicatorOption = Option;
    IndicatorOption.rect = Indicator;
    Painter.drawPrimitive(QStyle::PE_IndicatorRadioButton, IndicatorOption);

    const QRect TextBox = TextRect();
    const int Flags = Qt::AlignLeft | Qt::AlignVCenter | (WordWrap ? Qt::TextWordWrap : 0);
    Painter.setPen(palette().color(QPalette::WindowText));
    Painter.drawText(TextBox, Flags, text());
    if (hasFocus()) {
        QStyleOptionFocusRect Focus;
        Focus.initFrom(this);
        Focus.rect = fontMetrics().boundingRect(TextBox, Flags, text()).adjusted(-1, 0, 1, 0);
        Painter.drawPrimitive(QStyle::PE_FrameFocusRect, Focus);
    }
}

QRect TRadioButtonWidget::TextRect() const {
    QStyleOptionButton Option;
    initStyleOption(&Option);
    const int Indent = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &Option, this) +
                       style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &Option, this);
    return rect().adjusted(Indent, 0, 0, 0);
}

void FitToText(const TControl& Control) {
    QWidget* Widget = NativeWidget(Control);
    TControl::TNative& Native = Control.Native();
    if (!Native.FitPending)
        return;
    Native.FitPending = false;
    FitToText(static_cast<QLabel&>(*Widget), Control.Definition());
}

void MakeWidget(TControl& Control, QWidget& Parent) {
    const TResolvedControl& Definition = Control.Definition();
    QWidget* Widget = NewWidget(Definition, Parent);
    Widget->setObjectName(QString::fromStdString(Definition.Name));
    SetColor(*Widget, {QPalette::WindowText, QPalette::ButtonText}, Definition.Font.Color);
    // A picture's box may be its picture's.
    if (Definition.Kind != TControlKind::Image)
        Widget->setGeometry(Definition.Left, Definition.Top, Definition.Width, Definition.Height);
    // Before anything a screen reader may hear of: it reads a panel as the panel's control says.
    Widget->setProperty("control", QVariant::fromValue(static_cast<void*>(&Control)));
    if (!qobject_cast<QAbstractButton*>(Widget))
        Widget->setFocusPolicy(Qt::NoFocus);
    // A panel's name comes with the answers in view: see TPanelAccessible.
    if (Definition.Kind != TControlKind::Panel)
        Widget->setAccessibleName(QString::fromStdString(AccessibleName(Control)));
    Widget->setVisible(Control.Visible());
    if (auto* Button = qobject_cast<QAbstractButton*>(Widget)) {
        QObject::connect(Button, &QAbstractButton::clicked, Button,
                         [&Control] { Control.RunOnClick(); });
        Button->installEventFilter(Parent.window());
    }
    if (auto* Radio = qobject_cast<QRadioButton*>(Widget)) {
        auto& Answer = static_cast<TRadioButton&>(Control);
        Radio->setChecked(Answer.Checked());
        // Qt groups an answer with those beside it in its panel, as the core does. A click
        // clears the answer chosen before, then tells of the one chosen now, before the click
        // itself; told of it, the core clears the other too.
        QObject::connect(Radio, &QAbstractButton::toggled, Radio, [&Answer](bool Checked) {
            if (Checked && !Answer.Checked())
                AnswerChosen(Answer);
        });
    }
    Control.Native() = {Widget, Widget->inherits("QLabel") && Definition.Picture.empty() &&
                                    Definition.AutoSize};
}

void SetFont(const TControl& Control) {
    Control.Native().Widget->setFont(ToQFont(Control.Definition().Font));
}

QWidget* NativeWidget(const TControl& Control) {
    NativeWidget(Control.Form());
    return Control.Native().Widget;
}

TControl* ControlOf(const QObject* Widget) {
    return Widget ? static_cast<TControl*>(Widget->property("control").value<void*>()) : nullptr;
}

void Backend::SetVisible(TControl& Control, bool Visible) {
    if (QWidget* Widget = Control.Native().Widget)
        Widget->setVisible(Visible);
}

TRect Backend::Bounds(const TControl& Control) {
    FitToText(Control);
    const QRect Box = NativeWidget(Control)->geometry();
    return {Box.left(), Box.top(), Box.width(), Box.height()};
}

bool Backend::Focused(const TControl& Control) {
    return NativeWidget(Control)->hasFocus();
}

bool Backend::HasPicture(const TImage& Image) {
    const auto* Label = static_cast<const QLabel*>(NativeWidget(Image));
    return !Label->pixmap().isNull();
}

void Backend::ShowChecked(const TRadioButton& Answer) {
    auto* Radio = static_cast<QRadioButton*>(Answer.Native().Widget);
    if (!Radio)
        return;
    // Qt keeps one of the answers beside each other chosen, and would refuse to clear it; a
    // screen reader calls an answer that is in no such group a check box.
    Radio->setAutoExclusive(false);
    Radio->setChecked(Answer.Checked());
    Radio->setAutoExclusive(true);
}

void Backend::Click(TButtonControl& Button) {
    static_cast<QAbstractButton*>(NativeWidget(Button))->click();
}

} // namespace Platform
