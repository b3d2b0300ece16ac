/*
 * Runs a modal dialog over a working copy of a measurement's settings and writes the copy back
 * when the user accepts. The entry function loads the form's fields and widgets while a flag mutes
 * the change handlers, clears the flag, runs the form and then reads the results partly from
 * widgets and partly from fields. In between, the handlers store each choice in a field and
 * rebuild the caption or the two value labels from it. Figure states come from a callback
 * registered once for the whole program, so a symbol library can supply them without this code
 * depending on it.
 */
#include "datadialogs/MeasureDialog.h"

#include "datadialogs/DialogParts.h"
#include "datadialogs/TextDialog.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/Units.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"
#include "links/TextLink.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A function-local static is built on first use, so a source can be registered even during static
// initialisation. Returning a reference lets the setter replace the one shared instance.
TFigureStatesSource& FigureStates()
{
    static TFigureStatesSource Source;
    return Source;
}

// AKnown tells a missing font from one whose name is empty: it is false when there are no
// defaults, no font list, or the index is outside 0 to Count - 1.
String FontName(Integer AFont, bool& AKnown)
{
    TStringList* Fonts = Defs() ? Defs()->TextFonts() : nullptr;
    AKnown = Fonts && AFont >= 0 && AFont < Fonts->Count();
    return AKnown ? Fonts->Strings(AFont) : String();
}

} // namespace

void SetFigureStatesSource(TFigureStatesSource ASource)
{
    FigureStates() = std::move(ASource);
}

TMeasureDialog::TMeasureDialog(QWidget* AParent) : TMrlDialog(AParent)
{
    setObjectName(QStringLiteral("MeasureDialog"));
    const auto Label = [this](Word ATextNo) { return new QLabel(GetLanguageText(ATextNo), this); };
    StartFigureBox = new QComboBox(this);
    EndFigureBox = new QComboBox(this);
    OverBtn = new QRadioButton(this);
    UnderBtn = new QRadioButton(this);
    SizeOverLbl = new QLabel(this);
    SizeUnderLbl = new QLabel(this);
    for (QLabel* L : {SizeOverLbl, SizeUnderLbl})
        L->setAlignment(Qt::AlignCenter);
    StartLineChk = new QCheckBox(GetLanguageText(2230), this);
    EndLineChk = new QCheckBox(this);
    EndLineLbl = Label(2231);
    // The check box has no text of its own, so clicks on this separate label are caught in
    // eventFilter and passed on to it.
    EndLineLbl->installEventFilter(this);
    WithUnitChk = new QCheckBox(GetLanguageText(2228), this);
    DecNoBox = new QComboBox(this);
    // The list index equals the digit, so index 2 means two decimals. Both the change handler and
    // the read-back after OK rely on this.
    for (char D = '0'; D <= '3'; ++D)
        DecNoBox->addItem(QString(QChar(D)));
    UnitBox = new QComboBox(this);
    // Units count from 1 and list entries from 0, so the unit is the index plus 1 wherever the two
    // are converted.
    for (int U = 1; U <= UnitCount; ++U)
        UnitBox->addItem(UnitSuffix(U));
    TextDataLabel = new QLabel(this);
    EditTextData = new QPushButton(QStringLiteral("..."), this);
    OKbtn = new QPushButton(GetLanguageText(119), this);
    OKbtn->setDefault(true);
    CancelBtn = new QPushButton(GetLanguageText(56), this);

    auto* Figures = new QGridLayout;
    Figures->addWidget(Label(2232), 0, 0);
    Figures->addWidget(Label(2233), 0, 2);
    Figures->addWidget(StartFigureBox, 2, 0);
    Figures->addWidget(EndFigureBox, 2, 2);
    auto* Over = new QHBoxLayout;
    Over->addWidget(OverBtn);
    Over->addWidget(SizeOverLbl, 1);
    auto* Under = new QHBoxLayout;
    Under->addWidget(UnderBtn);
    Under->addWidget(SizeUnderLbl, 1);
    Figures->addLayout(Over, 1, 1);
    Figures->addLayout(Under, 3, 1);
    Figures->setColumnMinimumWidth(1, 140);
    auto* EndLine = new QHBoxLayout;
    EndLine->addWidget(EndLineChk);
    EndLine->addWidget(EndLineLbl, 1);
    auto* Options = new QGridLayout;
    Options->addWidget(StartLineChk, 0, 0);
    Options->addLayout(EndLine, 0, 1);
    QLabel* UnitLbl = Label(2227);
    UnitLbl->setBuddy(UnitBox);
    QLabel* DecNoLbl = Label(2229);
    DecNoLbl->setBuddy(DecNoBox);
    EndLineLbl->setBuddy(EndLineChk);
    Options->addWidget(UnitLbl, 1, 0);
    Options->addWidget(UnitBox, 1, 1);
    Options->addWidget(DecNoLbl, 2, 0);
    Options->addWidget(DecNoBox, 2, 1);
    Options->addWidget(WithUnitChk, 3, 0);
    auto* Text = new QHBoxLayout;
    Text->addWidget(Label(401));
    Text->addWidget(TextDataLabel, 1);
    Text->addWidget(EditTextData);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    Buttons->addWidget(OKbtn);
    Buttons->addWidget(CancelBtn);
    auto* Column = new QVBoxLayout(this);
    Column->addLayout(Figures);
    Column->addLayout(Options);
    Column->addLayout(Text);
    Column->addLayout(Buttons);

    // The handlers are connected after the lists are filled, because adding the first item to an
    // empty combo box selects it and would otherwise overwrite the default decimals and unit.
    connect(WithUnitChk, &QCheckBox::clicked, this, [this] {
        if (SetData)
            return;
        WithUnit = WithUnitChk->isChecked();
        UpdateValueLabels();
    });
    // Unlike a check box's clicked signal, currentIndexChanged also fires when code sets the
    // index, so the SetData guard is what keeps loading from running this handler.
    connect(DecNoBox, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        if (SetData)
            return;
        DecimalNo = QChar(u'0' + AIndex);
        UpdateValueLabels();
    });
    connect(UnitBox, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        if (SetData)
            return;
        UnitNo = AIndex + 1;
        UpdateCaption();
        UpdateValueLabels();
    });
    // The two buttons exclude each other as siblings, so one choice toggles both and this runs for
    // each. It reads both states afresh, which makes the order of the two signals irrelevant.
    for (QRadioButton* B : {OverBtn, UnderBtn})
        connect(B, &QRadioButton::toggled, this, [this] {
            SizeOverLbl->setEnabled(OverBtn->isChecked());
            SizeUnderLbl->setEnabled(UnderBtn->isChecked());
        });
    // The extension lines are painted by paintEvent and are not widgets, so a repaint has to be
    // requested when their boxes change.
    for (QCheckBox* B : {StartLineChk, EndLineChk})
        connect(B, &QCheckBox::toggled, this, [this] { update(); });
    connect(EditTextData, &QPushButton::clicked, this, &TMeasureDialog::EditTextDataClick);
    connect(OKbtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    for (QComboBox* Box : {StartFigureBox, EndFigureBox})
        FitDropDownCountToScreen(Box);
    datadlg::RememberDialogPos(this, QStringLiteral("MeasureDialog"));
}

bool TMeasureDialog::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == EndLineLbl && AEvent->type() == QEvent::MouseButtonRelease)
        EndLineChk->toggle();
    return TMrlDialog::eventFilter(AWatched, AEvent);
}

void TMeasureDialog::UpdateCaption()
{
    // On opening the caption prefers the unit that fits the value (inch stays inch), and the
    // dialog takes that unit; a unit the user chose is kept.
    int Unit = !SetData ? UnitNo : UnitNo >= UnitInch ? UnitInch : 0;
    String Value;
    // The decimals passed here are fixed at 3 and do not follow DecimalNo, which is why the
    // decimals handler refreshes only the value labels.
    FormatLengthAutoUnit(SizeVal, u'3', true, Value, Unit);
    if (Unit >= 1)
        UnitNo = Unit;
    setWindowTitle(QStringLiteral("%1 [%2]").arg(GetLanguageTextNoHotkey(2220), Value));
}

void TMeasureDialog::UpdateValueLabels()
{
    String Text = FormatLengthInUnit(SizeVal, DecimalNo, UnitNo);
    if (WithUnit)
        Text += UnitSuffix(UnitNo);
    SizeOverLbl->setText(Text);
    SizeUnderLbl->setText(Text);
}

void TMeasureDialog::UpdateTextSample()
{
    bool Known = false;
    const String Name = FontName(TextFont, Known);
    // Font 0 is drawn in Arial whatever its listed name. An unknown font is drawn in Arial too,
    // but struck out and with an empty name in the caption.
    QFont Font(Known && TextFont != 0 ? Name : QStringLiteral("Arial"));
    Font.setStrikeOut(!Known);
    Font.setBold(TextStatus & 1);
    Font.setItalic(TextStatus & 2);
    String FontText = StripHotkey(GetLanguageText(1711));
    if (FontText.endsWith(u':'))
        FontText.chop(1);
    // TextHeight is in tenths of a millimetre: 25 gives 25 / 10.0 = 2.5 mm, or 25 / 254.0, about
    // 0.098 inch.
    const String Caption =
        MainUnit >= UnitInch
            ? Format(QStringLiteral("%s: %s %f\""), {FontText, Name, TextHeight / 254.0})
            : Format(QStringLiteral("%s: %s %f mm"), {FontText, Name, TextHeight / 10.0});
    TextDataLabel->setText(Caption);
    for (QLabel* L : {TextDataLabel, SizeOverLbl, SizeUnderLbl}) {
        L->setFont(Font);
        QPalette P = L->palette();
        // The mask keeps the low 24 bits of the colour and drops any flags above them.
        P.setColor(QPalette::WindowText, ToQColor(TColor(TextColor) & 0xFFFFFF));
        L->setPalette(P);
    }
}

// The text settings travel through a temporary link object, and the fields change only if the text
// dialog is accepted. They reach the caller's data later, when this dialog is accepted as well.
void TMeasureDialog::EditTextDataClick()
{
    TTextLink Link;
    Link.SetCompareData(false);
    Link.SetFontNo(Word(TextFont));
    Link.SetPenIndex(TextColor);
    Link.SetHeight(Word(TextHeight));
    Link.SetWidth(Word(TextWidth));
    Link.SetBold(TextStatus & 1);
    Link.SetItalic(TextStatus & 2);
    Link.TransferData(true, false, 1.0);
    if (!ShowTextDialog(nullptr, &Link, Defs() ? Defs()->TextFonts() : nullptr, BlackBackground,
                        MainUnit, false))
        return;
    Link.TransferData(false, false, 1.0);
    TextFont = Link.FontNo();
    TextColor = Link.PenIndex();
    TextHeight = Link.Height();
    TextWidth = Link.Width();
    // Only bits 0 (bold) and 1 (italic) are replaced. A status of 5 with italic alone chosen
    // becomes 4 | 2 = 6, so bit 2 survives.
    TextStatus = (TextStatus & ~3) | (Link.Bold() ? 1 : 0) | (Link.Italic() ? 2 : 0);
    UpdateTextSample();
}

void TMeasureDialog::FillFigureList(QComboBox* ABox, const String& AFileName, Integer AState)
{
    ABox->clear();
    std::vector<Integer> States;
    // The first test is needed because calling an empty std::function throws. Returning here
    // leaves the list empty with index -1, which the caller takes as a sign to keep the old state.
    if (!FigureStates() || !FigureStates()(AFileName, States))
        return;
    ABox->addItem(QStringLiteral("0"), 0);
    for (Integer S : States)
        ABox->addItem(String::number(S), S);
    // State 0 is listed first, so it is the fallback. With states 1 and 2, AState 2 selects index
    // 2, while AState 5 is not found and selects 0, which OK then stores.
    const int Found = ABox->findData(AState);
    ABox->setCurrentIndex(Found >= 0 ? Found : 0);
}

void TMeasureDialog::paintEvent(QPaintEvent* AEvent)
{
    TMrlDialog::paintEvent(AEvent);
    QPainter P(this);
    P.setPen(Qt::black);
    const QRect S = StartFigureBox->geometry(), E = EndFigureBox->geometry();
    // The dimension line joins the facing edges of the two figure boxes at mid-height, running
    // through the grid row between the upper and lower value labels.
    P.drawLine(S.right(), S.center().y(), E.left(), E.center().y());
    const auto Extension = [&P](const QRect& ABox) {
        // A box with left edge 10 and width 120 gets its mark at x = 10 + (120 - 20) / 2 = 60,
        // from 10 to 4 pixels above its top.
        const int X = ABox.left() + (ABox.width() - 20) / 2;
        P.drawLine(X, ABox.top() - 10, X, ABox.top() - 4);
    };
    if (StartLineChk->isChecked())
        Extension(S);
    if (EndLineChk->isChecked())
        Extension(E);
}

bool ShowMeasureDialog(bool AExisting, Integer ASizeValue, TMeasureData& AData, int AMainUnit,
                       bool ABlackBackground)
{
    bool Ok = false;
    {
        TMeasureDialog Form;
        Form.SetData = true;
        Form.MainUnit = AMainUnit;
        Form.BlackBackground = ABlackBackground;
        Form.SizeVal = ASizeValue;
        Form.DecimalNo = AData.DecimalNo;
        Form.UnitNo = AData.UnitNo;
        // This may change UnitNo, so it has to come after SizeVal and UnitNo are set and before
        // the unit list and value labels use the unit.
        Form.UpdateCaption();
        Form.FillFigureList(Form.StartFigureBox, AData.StartFig, AData.StartState);
        Form.FillFigureList(Form.EndFigureBox, AData.EndFig, AData.EndState);
        // The field is set separately because setChecked does not emit clicked, so the handler
        // would not copy the value.
        Form.WithUnit = AData.WithUnit;
        Form.WithUnitChk->setChecked(AData.WithUnit);
        Form.OverBtn->setChecked(AData.TextOver);
        Form.UnderBtn->setChecked(!AData.TextOver);
        Form.OverBtn->setVisible(!AExisting);
        Form.UnderBtn->setVisible(!AExisting);
        Form.DecNoBox->setCurrentIndex(Form.DecNoBox->findText(QString(AData.DecimalNo)));
        Form.UnitBox->setCurrentIndex(Form.UnitNo - 1);
        Form.StartLineChk->setChecked(AData.StartLine);
        Form.EndLineChk->setChecked(AData.EndLine);
        Form.TextFont = AData.TextFont;
        Form.TextColor = Integer(AData.TextColor);
        Form.TextHeight = AData.TextHeight;
        Form.TextWidth = AData.TextWidth;
        Form.TextStatus = AData.TextStatus;
        Form.UpdateTextSample();
        Form.UpdateValueLabels();
        // From here on the handlers act on the user's changes, and the caption keeps the chosen
        // unit.
        Form.SetData = false;
        Ok = RunForm(&Form, QStringLiteral("TMeasureDialog"));
        if (Ok) {
            if (Form.StartFigureBox->currentIndex() >= 0)
                AData.StartState = Form.StartFigureBox->currentData().toInt();
            if (Form.EndFigureBox->currentIndex() >= 0)
                AData.EndState = Form.EndFigureBox->currentData().toInt();
            if (!AExisting)
                AData.TextOver = Form.OverBtn->isChecked();
            AData.StartLine = Form.StartLineChk->isChecked();
            AData.EndLine = Form.EndLineChk->isChecked();
            AData.WithUnit = Form.WithUnitChk->isChecked();
            // This is the unit the dialog settled on when opening unless the user picked another,
            // so OK without any change can still store a different unit.
            AData.UnitNo = Form.UnitBox->currentIndex() + 1;
            // With no entry selected the index is -1, and the max turns that into '0' instead of
            // the character before it.
            AData.DecimalNo = QChar(u'0' + std::max(0, Form.DecNoBox->currentIndex()));
            AData.TextFont = Form.TextFont;
            AData.TextColor = TColor(Form.TextColor);
            AData.TextHeight = Form.TextHeight;
            AData.TextWidth = Form.TextWidth;
            AData.TextStatus = Form.TextStatus;
        }
    }
    // The inner block has already destroyed the form, so pending messages are handled with the
    // dialog gone.
    ProcessMessagesGuarded();
    return Ok;
}

bool HasFigureStatesSource()
{
    return bool(FigureStates());
}
