#include "Native.h"

#include "../ControlKinds.h"

#include <QAbstractButton>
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

QString ToQString(const std::optional<std::string>& Text) {
    return QString::fromStdString(Text.value_or(std::string{}));
}

QFont ToQFont(const TFontDef& Font) {
    QFont Result(FontFamily(*Font.Name));
    Result.setPixelSize(*Font.Height);
    Result.setBold(*Font.Bold);
    Result.setUnderline(*Font.Underline);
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

// Labels that size themselves keep their width when they wrap and grow in height;
// otherwise they fit their text exactly, from their top-left corner.
QSize TextSize(const QLabel& Label) {
    const QFontMetrics Metrics(Label.font());
    if (!Label.wordWrap())
        return Metrics.size(Qt::TextSingleLine, Label.text());
    const QRect Needed =
        Metrics.boundingRect(QRect(0, 0, Label.width(), 100000),
                             int(Label.alignment()) | Qt::TextWordWrap, Label.text());
    return {Label.width(), Needed.height()};
}

// Every quiz window repeats the same labels, and laying a text out is the dearest part of
// making a label: each text is measured once for its font, width and alignment.
void FitToText(QLabel& Label) {
    const QString Key =
        QStringList{Label.font().key(), QString::number(Label.wordWrap() ? Label.width() : -1),
                    QString::number(int(Label.alignment())), Label.text()}
            .join(QLatin1Char('\n'));
    auto& Sizes = Application->Native().TextSizes;
    auto Found = Sizes.find(Key);
    if (Found == Sizes.end())
        Found = Sizes.emplace(Key, TextSize(Label)).first;
    Label.resize(Found->second);
}

void ShowPicture(QLabel& Image, const TControlDef& Definition) {
    QPixmap Picture = LoadPicture(*Definition.Picture);
    const QSize Box = Image.size();
    switch (*Definition.PictureLayout) {
    case TPictureLayout::TopLeft:
        Image.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        break;
    case TPictureLayout::Center:
        Image.setAlignment(Qt::AlignCenter);
        break;
    case TPictureLayout::Proportional:
        Image.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (Picture.width() > Box.width() || Picture.height() > Box.height())
            Picture = Picture.scaled(Box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        break;
    }
    Image.setPixmap(Picture);
    if (*Definition.AutoSize && !Picture.isNull())
        Image.resize(Picture.size());
}

QWidget* MakeWidget(const TControlDef& Definition, QWidget& Parent) {
    const QString Caption = ToQString(Definition.Caption);
    const Qt::Alignment Alignment = ToQAlignment(*Definition.Alignment);
    switch (*Definition.Kind) {
    case TControlKind::Panel: {
        auto* Panel = new QWidget(&Parent);
        if (Definition.Color) {
            Panel->setAutoFillBackground(true);
            SetColor(*Panel, {QPalette::Window}, *Definition.Color);
        }
        return Panel;
    }
    case TControlKind::Label:
    case TControlKind::StaticText: {
        auto* Label = new QLabel(Caption, &Parent);
        Label->setTextFormat(Qt::PlainText);
        Label->setAlignment(Alignment | Qt::AlignTop);
        Label->setWordWrap(*Definition.WordWrap);
        return Label;
    }
    case TControlKind::Image: {
        auto* Image = new QLabel(&Parent);
        Image->setAccessibleName(ToQString(Definition.Description));
        return Image;
    }
    case TControlKind::RadioButton: {
        auto* Radio = new TRadioButtonWidget(Caption, &Parent);
        Radio->WordWrap = *Definition.WordWrap;
        return Radio;
    }
    case TControlKind::BitBtn:
    case TControlKind::Button: {
        auto* Button = new QPushButton(Caption, &Parent);
        // Enter presses the button that has the focus, as on any desktop. The window's default
        // button is not one of those the focus makes default for a while: the toolkit would
        // take its mark away for good as soon as the focus left it.
        Button->setAutoDefault(!*Definition.Default);
        Button->setDefault(*Definition.Default);
        return Button;
    }
    }
    return nullptr;
}

} // namespace

bool TRadioButtonWidget::hitButton(const QPoint& Position) const {
    return rect().contains(Position);
}

// The arrow keys move through the answers of one panel in their tab order, Up and Left back,
// Down and Right on, round from the last to the first; a chosen answer goes along.
void TRadioButtonWidget::keyPressEvent(QKeyEvent* Event) {
    int Step = 0;
    switch (Event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        Step = -1;
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        Step = 1;
        break;
    default:
        QRadioButton::keyPressEvent(Event);
        return;
    }
    const QList<QRadioButton*> Group = GroupInTabOrder();
    const qsizetype Here = Group.indexOf(this);
    if (Group.size() < 2 || Here < 0) {
        Event->ignore();
        return;
    }
    QRadioButton* Next = Group[(Here + Step + Group.size()) % Group.size()];
    if (isChecked())
        Next->click();
    Next->setFocus(Step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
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

// The answers beside this one that a person can reach, in the window's tab order.
QList<QRadioButton*> TRadioButtonWidget::GroupInTabOrder() const {
    QList<QRadioButton*> Group;
    const QWidget* Window = window();
    for (QWidget* Widget = Window->nextInFocusChain(); Widget != Window;
         Widget = Widget->nextInFocusChain()) {
        auto* Answer = qobject_cast<QRadioButton*>(Widget);
        if (Answer && Answer->parentWidget() == parentWidget() && Answer->autoExclusive() &&
            !Answer->isHidden() && Answer->isEnabled())
            Group.append(Answer);
    }
    return Group;
}

QRect TRadioButtonWidget::TextRect() const {
    QStyleOptionButton Option;
    initStyleOption(&Option);
    const int Indent = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &Option, this) +
                       style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &Option, this);
    return rect().adjusted(Indent, 0, 0, 0);
}

void FitToText(const TControl& Control) {
    TControl::TNative& Native = Control.Native();
    if (!Native.FitPending)
        return;
    Native.FitPending = false;
    FitToText(static_cast<QLabel&>(*Native.Widget));
}

std::unique_ptr<TControl> CreateControl(const TControlDef& Definition, QWidget& Parent) {
    QWidget* Widget = MakeWidget(Definition, Parent);
    Widget->setObjectName(QString::fromStdString(Definition.Name));
    Widget->setFont(ToQFont(Definition.Font));
    SetColor(*Widget, {QPalette::WindowText, QPalette::ButtonText}, *Definition.Font.Color);
    Widget->setGeometry(*Definition.Left, *Definition.Top, *Definition.Width, *Definition.Height);
    auto* Label = qobject_cast<QLabel*>(Widget);
    if (Label && Definition.Picture)
        ShowPicture(*Label, Definition);
    if (!qobject_cast<QAbstractButton*>(Widget))
        Widget->setFocusPolicy(Qt::NoFocus);
    // Screen readers read a control by its caption, without the spaces that place it.
    if (const QString Caption = ToQString(Definition.Caption).trimmed(); !Caption.isEmpty())
        Widget->setAccessibleName(Caption);
    Widget->setVisible(*Definition.Visible);

    auto Native = std::make_unique<TControl::TNative>(TControl::TNative{Widget});
    Native->FitPending = Label && !Definition.Picture && *Definition.AutoSize;
    return MakeControl(Definition.Name, *Definition.Kind, std::move(Native));
}

void BindClick(TControl& Control, TNotifyEvent OnClick) {
    auto* Button = qobject_cast<QAbstractButton*>(NativeWidget(Control));
    if (!Button)
        throw EDefinitionError(Control.Name() + " cannot be clicked");
    QObject::connect(Button, &QAbstractButton::clicked, Button,
                     [&Control, OnClick = std::move(OnClick)] { OnClick(Control); });
}

QWidget* NativeWidget(const TControl& Control) {
    return Control.Native().Widget;
}

TControl::TControl(std::string Name, TControlKind Kind, std::unique_ptr<TNative> Native)
    : TComponent(std::move(Name)), FKind(Kind), FNative(std::move(Native)) {}

TControl::~TControl() = default;

bool TControl::Visible() const {
    return !FNative->Widget->isHidden();
}

void TControl::SetVisible(bool Visible) {
    FNative->Widget->setVisible(Visible);
}

bool TControl::Showing() const {
    return FNative->Widget->isVisible();
}

TRect TControl::BoundsRect() const {
    FitToText(*this);
    const QRect Box = FNative->Widget->geometry();
    return {Box.left(), Box.top(), Box.width(), Box.height()};
}

std::string TControl::Caption() const {
    if (auto* Label = qobject_cast<QLabel*>(FNative->Widget))
        return Label->text().toStdString();
    if (auto* Button = qobject_cast<QAbstractButton*>(FNative->Widget))
        return Button->text().toStdString();
    return {};
}

bool TControl::Focused() const {
    return FNative->Widget->hasFocus();
}

void TControl::SetFocus() {
    FNative->Widget->setFocus(Qt::OtherFocusReason);
}

bool TImage::HasPicture() const {
    const auto* Label = static_cast<const QLabel*>(NativeWidget(*this));
    return !Label->pixmap().isNull();
}

bool TRadioButton::Checked() const {
    return static_cast<const QRadioButton*>(NativeWidget(*this))->isChecked();
}

void TRadioButton::SetChecked(bool Checked) {
    static_cast<QRadioButton*>(NativeWidget(*this))->setChecked(Checked);
}

void TButtonControl::Click() {
    static_cast<QAbstractButton*>(NativeWidget(*this))->click();
}

bool TButton::Default() const {
    return static_cast<const QPushButton*>(NativeWidget(*this))->isDefault();
}

} // namespace Platform
