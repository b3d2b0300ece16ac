/*
 * Builds a scrolling column of three collapsible sections of check boxes and translates between
 * the boxes and the visibility flags. Each section is a header panel with an arrow and a label,
 * followed by a content panel that starts hidden. Clicks arrive through one event filter, which
 * finds the section and flips its content; whether the content is hidden is the only record of
 * open or closed, and the arrow is drawn from it. Captions start in English and can be replaced
 * later by tool texts.
 */
#include "SymbolTextFrame.h"

#include "plugins/base/ToolLanguage.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

namespace {

// A check box with its text on the left and the box at its right end.
class TLeftTextCheckBox final : public QCheckBox {
public:
    // The fixed size gives all boxes the same right edge, so their indicators line up in a column.
    TLeftTextCheckBox(const QString& name, QWidget* parent) : QCheckBox(parent)
    {
        setObjectName(name);
        setFixedSize(250, 17);
    }

protected:
    // Paints the whole control itself, because the style would put the indicator on the left. The
    // style still supplies the size of the indicator and draws it.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        QRect box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
        // Only the position changes. In the 250 pixel width a 13 pixel indicator covers 237 to
        // 249, which leaves the text 235 pixels.
        box.moveRight(rect().right());
        // The copy keeps the state flags, so checked, disabled and hover looks still come from the
        // style.
        QStyleOptionButton indicator = option;
        indicator.rect = box;
        painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);
        const QRect textRect(0, 0, box.left() - 2, height());
        style()->drawItemText(&painter, textRect, Qt::AlignLeft | Qt::AlignVCenter, palette(),
                              isEnabled(), text(), QPalette::WindowText);
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = textRect;
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }
    // Makes the full width clickable; the inherited test follows the style's own layout, which
    // does not know of the moved indicator.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// Draws a triangle that points down for open and right for closed. The transparent fill comes
// first because a new pixmap has undefined contents.
QPixmap Arrow(bool open)
{
    QPixmap pixmap(9, 9);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const QPolygonF triangle =
        open ? QPolygonF{{0.5, 2}, {8.5, 2}, {4.5, 7}} : QPolygonF{{2, 0.5}, {2, 8.5}, {7, 4.5}};
    painter.drawPolygon(triangle);
    return pixmap;
}

// Indents a check box caption under its section header. Code that reads a caption back has to trim
// it before it passes through here again.
QString Blanked(const QString& text)
{
    return QString(10, u' ') + text;
}

} // namespace

TSymbolTextFrame::TSymbolTextFrame(QWidget* parent) : QFrame(parent)
{
    // Both pictures must exist before the header lambda runs, as it puts the closed one on every
    // arrow label.
    FArrows[0] = Arrow(false);
    FArrows[1] = Arrow(true);
    resize(595, 355);
    auto* frameLayout = new QVBoxLayout(this);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    // Lets the inner widget follow the width of the scroll area; scroll bars appear only when its
    // minimum size no longer fits.
    ScrollBox->setWidgetResizable(true);
    frameLayout->addWidget(ScrollBox);
    // Has no parent yet; the scroll area takes ownership in setWidget at the end.
    auto* inside = new QWidget;
    auto* column = new QVBoxLayout(inside);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Builds one header row and adds it to the column. The label and image members are passed by
    // reference and set here, while the panel is returned. Label and image are placed by hand,
    // without a layout, so the label needs adjustSize whenever its text changes.
    const auto header = [&](const char* panel, const char* label, const char* image,
                            const QString& caption, QLabel*& labelOut, QLabel*& imageOut) {
        auto* frame = new QFrame(inside);
        frame->setObjectName(QString::fromLatin1(panel));
        frame->setFixedHeight(18);
        frame->setFrameShape(QFrame::StyledPanel);
        imageOut = new QLabel(frame);
        imageOut->setObjectName(QString::fromLatin1(image));
        imageOut->setGeometry(4, 3, 9, 9);
        imageOut->setPixmap(FArrows[0]);
        labelOut = new QLabel(caption, frame);
        labelOut->setObjectName(QString::fromLatin1(label));
        labelOut->move(18, 1);
        labelOut->adjustSize();
        column->addWidget(frame);
        return frame;
    };
    const auto content = [&](const char* name) {
        auto* frame = new QFrame(inside);
        frame->setObjectName(QString::fromLatin1(name));
        auto* rows = new QVBoxLayout(frame);
        rows->setContentsMargins(4, 2, 4, 2);
        rows->setSpacing(2);
        // Hidden from the start, to match the closed arrow that the header shows.
        frame->hide();
        column->addWidget(frame);
        return frame;
    };
    // Adds a box to the panel's own layout, so the order of the calls below is the order on
    // screen.
    const auto check = [](QFrame* panel, const char* name, const QString& caption) {
        auto* box = new TLeftTextCheckBox(QString::fromLatin1(name), panel);
        box->setText(Blanked(caption));
        panel->layout()->addWidget(box);
        return static_cast<QCheckBox*>(box);
    };
    const auto separator = [](QFrame* panel) {
        auto* line = new QFrame(panel);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setFixedWidth(250);
        panel->layout()->addWidget(line);
    };

    PanelTerms = header("PanelTerms", "LabelTxtTerms", "ImageTerms", QStringLiteral("Terminals"),
                        LabelTxtTerms, ImageTerms);
    PanelTxtTerms = content("PanelTxtTerms");
    ChkTermsName = check(PanelTxtTerms, "ChkTermsName", QStringLiteral("name"));
    ChkTermsFunction = check(PanelTxtTerms, "ChkTermsFunction", QStringLiteral("function"));
    ChkTermsType = check(PanelTxtTerms, "ChkTermsType", QStringLiteral("type"));
    ChkTermsArticle = check(PanelTxtTerms, "ChkTermsArticle", QStringLiteral("article no"));
    ChkOnceOnly = check(PanelTxtTerms, "ChkOnceOnly", QStringLiteral("Once per page only"));
    separator(PanelTxtTerms);
    ChkTermsConnName = check(PanelTxtTerms, "ChkTermsConnName", QStringLiteral("Connection name"));

    PanelCable = header("PanelCable", "LabelTxtCable", "ImageCables", QStringLiteral("Cables"),
                        LabelTxtCable, ImageCables);
    PanelTxtCables = content("PanelTxtCables");
    ChkCablesFunction = check(PanelTxtCables, "ChkCablesFunction", QStringLiteral("function"));
    ChkCablesType = check(PanelTxtCables, "ChkCablesType", QStringLiteral("type"));
    ChkCablesArticle = check(PanelTxtCables, "ChkCablesArticle", QStringLiteral("article no"));

    PanelOthers = header("PanelOthers", "LabelTxtOthers", "ImageOthers",
                         QStringLiteral("Other symbols"), LabelTxtOthers, ImageOthers);
    PanelTxtOthers = content("PanelTxtOthers");
    ChkOthersName = check(PanelTxtOthers, "ChkOthersName", QStringLiteral("name"));
    ChkOthersFunction = check(PanelTxtOthers, "ChkOthersFunction", QStringLiteral("function"));
    ChkOthersType = check(PanelTxtOthers, "ChkOthersType", QStringLiteral("type"));
    ChkOthersArticle = check(PanelTxtOthers, "ChkOthersArticle", QStringLiteral("article no"));
    separator(PanelTxtOthers);
    ChkOthersConnName =
        check(PanelTxtOthers, "ChkOthersConnName", QStringLiteral("Connection name"));
    // Takes up the spare height; without it the headers and open panels would be spread over the
    // frame.
    column->addStretch(1);
    // Comes after the layout is filled, since the scroll area expects a widget that already has
    // its layout.
    ScrollBox->setWidget(inside);

    // Labels and arrows of every header open and close their section, and so do the cable and
    // other-symbol header panels themselves; tabbing into the cable header opens everything.
    for (QObject* clickable :
         std::initializer_list<QObject*>{LabelTxtTerms, ImageTerms, LabelTxtCable, ImageCables,
                                         LabelTxtOthers, ImageOthers, PanelCable, PanelOthers})
        clickable->installEventFilter(this);
    // A plain frame takes no focus by default, so Tab would never reach the FocusIn branch of
    // eventFilter. With TabFocus alone a mouse click does not focus the panel, and so flips one
    // section instead of opening all.
    PanelCable->setFocusPolicy(Qt::TabFocus);
}

// Gathers the widgets of one section, so that the code for toggling and expanding is written once.
// Any index other than 0 and 1 gives the other symbols; callers count from 0 to 2. The pointers
// are valid once the constructor has built all sections, which is why it installs the event
// filters last.
TSymbolTextFrame::TSection TSymbolTextFrame::Sections(int index) const
{
    switch (index) {
    case 0:
        return {PanelTerms, LabelTxtTerms, ImageTerms, PanelTxtTerms};
    case 1:
        return {PanelCable, LabelTxtCable, ImageCables, PanelTxtCables};
    default:
        return {PanelOthers, LabelTxtOthers, ImageOthers, PanelTxtOthers};
    }
}

bool TSymbolTextFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched == PanelCable) {
        PanelCableEnter();
        // Not consumed: the panel still gets its own focus event.
        return false;
    }
    if (event->type() != QEvent::MouseButtonPress)
        return QFrame::eventFilter(watched, event);
    for (int k = 0; k < 3; ++k) {
        const TSection section = Sections(k);
        // The terminal header panel is compared too, but the constructor installs no filter on it,
        // so there only the label and the arrow react.
        if (watched == section.Header || watched == section.Label || watched == section.Image) {
            Toggle(section);
            // Consuming the press keeps it from going on from a label or arrow to the header
            // panel, where the filter would flip the section a second time.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void TSymbolTextFrame::Toggle(const TSection& section)
{
    // isHidden is the panel's own flag. isVisible would not do, as it is also false while the
    // window around the frame is not shown, and sections can be opened before that.
    section.Content->setVisible(section.Content->isHidden());
    ShowArrow(section);
}

void TSymbolTextFrame::ShowArrow(const TSection& section)
{
    // Must follow each change of the content's visibility, since the picture is not updated by
    // itself.
    section.Image->setPixmap(FArrows[section.Content->isHidden() ? 0 : 1]);
}

void TSymbolTextFrame::FullExpand()
{
    for (int k = 0; k < 3; ++k) {
        const TSection section = Sections(k);
        // Toggle flips, so an open section has to be skipped or it would close.
        if (section.Content->isHidden())
            Toggle(section);
    }
}

// Like its two siblings it opens the sections first, so that the check box is no longer in a
// hidden panel when it takes the focus.
void TSymbolTextFrame::PanelTermsEnter()
{
    FullExpand();
    ChkTermsName->setFocus(Qt::OtherFocusReason);
}

void TSymbolTextFrame::PanelCableEnter()
{
    FullExpand();
    ChkCablesFunction->setFocus(Qt::OtherFocusReason);
}

void TSymbolTextFrame::PanelOthersEnter()
{
    FullExpand();
    ChkOthersName->setFocus(Qt::OtherFocusReason);
}

void TSymbolTextFrame::SetEnabled(bool value)
{
    setEnabled(value);
    // A widget disabled by its own call stays disabled when its parent is enabled again, so
    // enabling has to walk all descendants as well. This also overrides a control that was
    // switched off singly.
    for (QWidget* control : findChildren<QWidget*>())
        control->setEnabled(value);
    // Only the arrow labels are hidden; open sections stay open, and the arrows return with the
    // pictures they had.
    for (int k = 0; k < 3; ++k)
        Sections(k).Image->setVisible(value);
}

// Replaces captions one by one; a tool text that comes back empty leaves the present caption, so
// the English defaults remain as a fallback. May be called repeatedly.
void TSymbolTextFrame::SetCaptionsFromToolTexts()
{
    const auto caption = [](Word id, const QString& fallback) {
        const QString text = TlGetLanguageText(id);
        return text.isEmpty() ? fallback : text;
    };
    const auto section = [&](QLabel* label, Word id) {
        label->setText(caption(id, label->text()));
        label->adjustSize();
    };
    section(LabelTxtTerms, 15069);
    section(LabelTxtCable, 15091);
    section(LabelTxtOthers, 15092);
    // Boxes of the same kind share an id across the sections: 15094 labels the function box in all
    // three.
    const std::pair<QCheckBox*, Word> boxes[] = {
        {ChkTermsName, 15093},      {ChkTermsFunction, 15094},  {ChkTermsType, 15096},
        {ChkTermsArticle, 15095},   {ChkTermsConnName, 15097},  {ChkOnceOnly, 15085},
        {ChkCablesFunction, 15094}, {ChkCablesType, 15096},     {ChkCablesArticle, 15095},
        {ChkOthersName, 15093},     {ChkOthersFunction, 15094}, {ChkOthersType, 15096},
        {ChkOthersArticle, 15095},  {ChkOthersConnName, 15097}};
    // Without trimmed a kept caption would gain ten more blanks on each call, 20 after the first.
    for (const auto& [box, id] : boxes)
        box->setText(Blanked(caption(id, box->text().trimmed())));
}

TTextVisible TSymbolTextFrame::TextsVisibleTerminals() const
{
    // Filled by position, in the order of the struct's fields. All are bool, so a swapped pair
    // would compile unnoticed; the once-only box stands before the connection box on screen but
    // comes last here.
    return {ChkTermsName->isChecked(),    ChkTermsFunction->isChecked(), ChkTermsType->isChecked(),
            ChkTermsArticle->isChecked(), ChkTermsConnName->isChecked(), ChkOnceOnly->isChecked()};
}

void TSymbolTextFrame::SetTextsVisibleTerminals(const TTextVisible& value)
{
    ChkTermsName->setChecked(value.NameText);
    ChkTermsFunction->setChecked(value.FunctionText);
    ChkTermsType->setChecked(value.TypeText);
    ChkTermsArticle->setChecked(value.ArticleText);
    ChkTermsConnName->setChecked(value.ConnText);
    ChkOnceOnly->setChecked(value.OnceOnly);
}

TTextVisible TSymbolTextFrame::TextsVisibleCables() const
{
    // Starts with all flags false and sets the three that have a box. A value written with
    // NameText set therefore does not compare equal to what is read back.
    TTextVisible value;
    value.FunctionText = ChkCablesFunction->isChecked();
    value.TypeText = ChkCablesType->isChecked();
    value.ArticleText = ChkCablesArticle->isChecked();
    return value;
}

void TSymbolTextFrame::SetTextsVisibleCables(const TTextVisible& value)
{
    ChkCablesFunction->setChecked(value.FunctionText);
    ChkCablesType->setChecked(value.TypeText);
    ChkCablesArticle->setChecked(value.ArticleText);
}

TTextVisible TSymbolTextFrame::TextsVisibleOthers() const
{
    return {ChkOthersName->isChecked(),     ChkOthersFunction->isChecked(),
            ChkOthersType->isChecked(),     ChkOthersArticle->isChecked(),
            ChkOthersConnName->isChecked(), false};
}

void TSymbolTextFrame::SetTextsVisibleOthers(const TTextVisible& value)
{
    ChkOthersName->setChecked(value.NameText);
    ChkOthersFunction->setChecked(value.FunctionText);
    ChkOthersType->setChecked(value.TypeText);
    ChkOthersArticle->setChecked(value.ArticleText);
    ChkOthersConnName->setChecked(value.ConnText);
}
