/*
 * Edits text attributes through a TTextLink: ShowTextDialog loads the link into the boxes, runs
 * the dialog and writes the boxes back only after OK. An attribute on which the texts differ stays
 * undecided, as a grey check box, an empty size or an index of -1, until the user settles it.
 * Sizes travel as millimetre texts and may be shown in inches. FFilling silences the change
 * handlers while code fills the boxes. Fonts must be listed before Fill, and FillSizeLists keeps
 * the sizes that Fill has shown.
 */
#include "datadialogs/TextDialog.h"

#include "datadialogs/DialogParts.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/Units.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"
#include "links/TextLink.h"
#include "model/DefTexts.h"
#include "model/GdrText.h"
#include "model/Texts.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "uikit/ColorPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr double MmPerInch = 25.4;
// Pictures of the justification list: the text's origin as a dot on a text bar.
QIcon OriginPicture(int AItem)
{
    QPixmap Map(28, 20);
    Map.fill(Qt::white);
    QPainter P(&Map);
    P.setPen(Qt::darkGray);
    P.drawRect(3, 4, 21, 11);
    // Items count from the bottom left, three to a row, upwards. Item 5 is column 2 of row 1, so X
    // = 3 + 42 / 2 = 24 and Y = 15 - 11 / 2 = 10 in whole numbers.
    const int X = 3 + (AItem % 3) * 21 / 2, Y = 15 - (AItem / 3) * 11 / 2;
    P.setBrush(Qt::red);
    P.setPen(Qt::red);
    P.drawEllipse(QPoint(X, Y), 2, 2);
    return QIcon(Map);
}

// Pictures of the frame list: none, circle, rectangle, rounded.
QIcon FramePicture(int AItem)
{
    QPixmap Map(28, 20);
    Map.fill(Qt::white);
    QPainter P(&Map);
    P.setPen(Qt::black);
    P.drawText(QRect(0, 0, 28, 20), Qt::AlignCenter, QStringLiteral("A"));
    const QRect Box(4, 2, 19, 15);
    // Item 0 matches no branch and keeps the bare letter.
    if (AItem == 1)
        P.drawEllipse(Box);
    else if (AItem == 2)
        P.drawRect(Box);
    else if (AItem == 3)
        P.drawRoundedRect(Box, 5, 5);
    return QIcon(Map);
}

QCheckBox* TriState(Word ATextNo, QWidget* AParent)
{
    auto* Box = new QCheckBox(GetLanguageText(ATextNo), AParent);
    // The third state stands for texts that differ; a check box has only two states unless this is
    // set.
    Box->setTristate(true);
    return Box;
}

String InchText(double AInch)
{
    // Two decimals lose precision: 2.5 mm is 0.0984 inch and shows as 0.10, which is why Fill
    // keeps the link's own text for WriteBack.
    return FormatFloat(QStringLiteral("0.00"), AInch);
}

void AddOnce(QComboBox* ABox, const String& AText)
{
    // Compares the shown texts, so a project size of 35 tenths and the standard 3.5 mm both give
    // "3.5" and make one entry.
    if (ABox->findText(AText) < 0)
        ABox->addItem(AText);
}

} // namespace

TTextDialog::TTextDialog(QWidget* AParent) : TMrlDialog(AParent)
{
    setObjectName(QStringLiteral("TextDialog"));
    SetCaptionText(648);
    auto* Grid = new QGridLayout;
    int Row = 0;
    // Puts a label and its field on the next grid row. The label is handed out only where it is
    // needed later, to be disabled or to hold the field width's state.
    const auto AddRow = [&](Word ATextNo, QWidget* AField, QLabel** ALabel = nullptr) {
        auto* Label = new QLabel(GetLanguageText(ATextNo), this);
        Label->setBuddy(AField);
        Grid->addWidget(Label, Row, 0);
        Grid->addWidget(AField, Row++, 1);
        if (ALabel)
            *ALabel = Label;
    };
    StdTextTypeBox = new QComboBox(this);
    AddRow(814, StdTextTypeBox, &StdLbl);
    FontBox = new QComboBox(this);
    AddRow(1711, FontBox);
    ProportionalBox = TriState(2558, this);
    // Has no label in front, so it bypasses AddRow and has to advance the row itself.
    Grid->addWidget(ProportionalBox, Row++, 1);
    AdvDropDownColorTextColorBox = new TAdvDropDownColor(this);
    AddRow(653, AdvDropDownColorTextColorBox);
    TextHeightBox = new QComboBox(this);
    TextHeightBox->setEditable(true);
    AddRow(649, TextHeightBox);
    TextWidthBox = new QComboBox(this);
    TextWidthBox->setEditable(true);
    AddRow(650, TextWidthBox);
    TextOriginBox = new QComboBox(this);
    // The position in the list is the value stored in the link, here and in the frame list, so the
    // items must keep their order.
    for (int i = 0; i < 9; ++i)
        TextOriginBox->addItem(OriginPicture(i), String());
    AddRow(651, TextOriginBox, &OriginLbl);
    TextOutLineBox = new QComboBox(this);
    for (int i = 0; i < 4; ++i)
        TextOutLineBox->addItem(FramePicture(i), String());
    AddRow(652, TextOutLineBox, &FrameLbl);
    for (QComboBox* Box : {TextOriginBox, TextOutLineBox})
        Box->setIconSize(QSize(28, 20));
    FieldWidthBox = new QLineEdit(this);
    AddRow(1899, FieldWidthBox, &FieldWidthLabel);
    // A click that changes no text sends no textEdited, so the dialog has to watch the box's
    // events as well.
    FieldWidthBox->installEventFilter(this);

    auto* Checks = new QGridLayout;
    BoldTextBox = TriState(654, this);
    ItalicTextBox = TriState(1317, this);
    UnderLineTextBox = TriState(2817, this);
    VisibleTextBox = TriState(655, this);
    FixedTextBox = TriState(656, this);
    TranslateLockBox = TriState(657, this);
    WrapTextBox = TriState(1319, this);
    SuppressLineBreakChk = TriState(2559, this);
    const QCheckBox* Order[] = {BoldTextBox,    ItalicTextBox,       UnderLineTextBox,
                                VisibleTextBox, FixedTextBox,        TranslateLockBox,
                                WrapTextBox,    SuppressLineBreakChk};
    // Fills four rows and then the second column: index 5, the translation lock, lands on row 1,
    // column 1.
    for (int i = 0; i < 8; ++i)
        Checks->addWidget(const_cast<QCheckBox*>(Order[i]), i % 4, i / 4);

    FontLbl = new QLabel(QStringLiteral("AaBbYyZz"), this);
    FontLbl->setAlignment(Qt::AlignCenter);
    FontLbl->setMinimumHeight(40);
    FontLbl->setFrameShape(QFrame::StyledPanel);
    OkBtn = new QPushButton(GetLanguageText(119), this);
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(GetLanguageText(56), this);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    Buttons->addWidget(OkBtn);
    Buttons->addWidget(CancelBtn);

    auto* Column = new QVBoxLayout(this);
    Column->addLayout(Grid);
    Column->addLayout(Checks);
    Column->addWidget(FontLbl);
    Column->addLayout(Buttons);

    // After a change by hand the settings may no longer match the chosen standard type, so the
    // choice is dropped. setCurrentIndex does not emit activated, so this does not start
    // StdTextTypeBoxChange.
    const auto ClearStd = [this] {
        if (!FFilling)
            StdTextTypeBox->setCurrentIndex(-1);
    };
    // A fill does not redraw the preview for each box, so the callers of Fill run UpdatePreview
    // once afterwards.
    const auto PreviewAndClear = [this, ClearStd] {
        if (FFilling)
            return;
        UpdatePreview();
        ClearStd();
    };
    connect(FontBox, &QComboBox::currentIndexChanged, this, PreviewAndClear);
    connect(AdvDropDownColorTextColorBox, &TAdvDropDownColor::Changed, this, PreviewAndClear);
    // The clicked signal comes from the user alone, whereas currentIndexChanged and
    // editTextChanged also fire when code sets a value and depend on the FFilling test.
    for (QCheckBox* Box : {BoldTextBox, ItalicTextBox, UnderLineTextBox})
        connect(Box, &QCheckBox::clicked, this, PreviewAndClear);
    for (QCheckBox* Box :
         {ProportionalBox, VisibleTextBox, FixedTextBox, TranslateLockBox, SuppressLineBreakChk})
        connect(Box, &QCheckBox::clicked, this, ClearStd);
    connect(TextWidthBox, &QComboBox::editTextChanged, this, ClearStd);
    connect(TextOriginBox, &QComboBox::currentIndexChanged, this, ClearStd);
    connect(TextOutLineBox, &QComboBox::currentIndexChanged, this, ClearStd);
    // A new height puts the width back to AUTO, so a width of one's own has to be entered after
    // the height.
    connect(TextHeightBox, &QComboBox::editTextChanged, this, [this, ClearStd] {
        if (FFilling)
            return;
        ClearStd();
        TextWidthBox->setEditText(QStringLiteral("AUTO"));
    });
    // setText does not emit textEdited, so Fill can show a text without marking the field width as
    // decided.
    connect(FieldWidthBox, &QLineEdit::textEdited, this,
            [this] { EnableBox(FieldWidthLabel, true); });
    connect(StdTextTypeBox, &QComboBox::activated, this, &TTextDialog::StdTextTypeBoxChange);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    for (QComboBox* Box : {TextHeightBox, TextWidthBox, StdTextTypeBox})
        FitDropDownCountToScreen(Box);
    AdvDropDownColorTextColorBox->SetSelectedColor(clBlack);
    datadlg::RememberDialogPos(this, QStringLiteral("TextDialog"));
}

TTextDialog::~TTextDialog() = default;

bool TTextDialog::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // A click into the field width settles it, also to an empty text.
    if (AWatched == FieldWidthBox && AEvent->type() == QEvent::MouseButtonPress)
        EnableBox(FieldWidthLabel, true);
    // The click is only observed and still reaches the box, where it places the cursor.
    return TMrlDialog::eventFilter(AWatched, AEvent);
}

void TTextDialog::Fill(const TTextLink& ALink)
{
    FFilling = true;
    // A font number beyond the list shows as no choice, and WriteBack gives -1 unless the user
    // picks a font.
    FontBox->setCurrentIndex(ALink.DFontNo < FontBox->count() ? ALink.DFontNo : -1);
    AdvDropDownColorTextColorBox->SetSelectedColor(TColor(ALink.DPenIndex));
    TextOutLineBox->setCurrentIndex(ALink.DOutLine);
    TextOriginBox->setCurrentIndex(ALink.DOrigin);
    // Kept beside the shown texts so that WriteBack can tell an untouched size from a typed one
    // and return it unrounded.
    FLinkHeight = ALink.DHeight;
    FLinkWidth = ALink.DWidth;
    // In inch mode 3.5 mm is 3.5 / 25.4 = 0.138 and shows as 0.14. AUTO is a word, not a number,
    // and passes through.
    const auto Shown = [this](const String& AMm) {
        // An empty text is undecided (the texts differ) and stays empty.
        if (!InInch() || AMm.isEmpty() || AMm == QLatin1String("AUTO"))
            return AMm;
        return InchText(StrToFloatDef(AMm, 0) / MmPerInch);
    };
    FShownHeight = Shown(ALink.DHeight);
    FShownWidth = Shown(ALink.DWidth);
    TextHeightBox->setEditText(FShownHeight);
    TextWidthBox->setEditText(FShownWidth);
    SetCheckOrGrey(ProportionalBox, ALink.DProportionalEnabled, ALink.DProportional);
    SetCheckOrGrey(BoldTextBox, ALink.DBoldEnabled, ALink.DBold);
    SetCheckOrGrey(ItalicTextBox, ALink.DItalicEnabled, ALink.DItalic);
    SetCheckOrGrey(UnderLineTextBox, ALink.DUnderlineEnabled, ALink.DUnderline);
    SetCheckOrGrey(VisibleTextBox, ALink.DVisibleEnabled, ALink.DVisible);
    SetCheckOrGrey(FixedTextBox, ALink.DFixedEnabled, ALink.DFixed);
    SetCheckOrGrey(TranslateLockBox, ALink.DTranslateLockEnabled, ALink.DTranslateLock);
    SetCheckOrGrey(WrapTextBox, ALink.DWrapTextEnabled, ALink.DWrapText);
    SetCheckOrGrey(SuppressLineBreakChk, ALink.DSuppressLineBreakEnabled, ALink.DSuppressLineBreak);
    FieldWidthBox->setText(ALink.DFieldWidth);
    // The label holds whether the field width is decided, since an empty text can be a decision
    // too. WriteBack reads it from there.
    EnableBox(FieldWidthLabel, ALink.DFieldWidthEnabled);
    FFilling = false;
}

void TTextDialog::WriteBack(TTextLink& ALink) const
{
    // With no font chosen this is -1, and the same holds for frame and origin below.
    ALink.DFontNo = FontBox->currentIndex();
    ALink.DProportionalEnabled = !IsCheckGrey(ProportionalBox);
    ALink.DProportional = ProportionalBox->checkState() == Qt::Checked;
    ALink.DPenIndex = Integer(AdvDropDownColorTextColorBox->SelectedColor());
    ALink.DOutLine = TextOutLineBox->currentIndex();
    ALink.DOrigin = TextOriginBox->currentIndex();
    // Untouched boxes give back the link's own texts at full precision; typed inches become
    // millimetres, an empty box stays undecided.
    const auto Back = [this](const String& AText, const String& AShown, const String& ALinkText,
                             double AFallback) {
        // In millimetres the typed text goes back as it stands, without a check that it is a
        // number.
        if (!InInch() || AText == QLatin1String("AUTO") || AText.isEmpty())
            return AText;
        // With 2.5 mm shown as 0.10, an untouched box returns 2.5 and not 0.10 * 25.4 = 2.54.
        if (AText == AShown)
            return ALinkText;
        // A typed 0.20 becomes 5.08 mm. Text that is no number takes the fallback, for the height
        // 0.07 inch or 1.778 mm.
        return FormatFloatShort(StrToFloatDef(AText, AFallback) * MmPerInch);
    };
    ALink.DHeight = Back(TextHeightBox->currentText(), FShownHeight, FLinkHeight, 0.07);
    ALink.DWidth = Back(TextWidthBox->currentText(), FShownWidth, FLinkWidth, 0.05);
    // A grey box yields false for both, so the value means something only while its enabled flag
    // is true.
    const auto Check = [](const QCheckBox* ABox, bool& AValue, bool& AEnabled) {
        AValue = ABox->checkState() == Qt::Checked;
        AEnabled = !IsCheckGrey(ABox);
    };
    Check(BoldTextBox, ALink.DBold, ALink.DBoldEnabled);
    Check(ItalicTextBox, ALink.DItalic, ALink.DItalicEnabled);
    Check(UnderLineTextBox, ALink.DUnderline, ALink.DUnderlineEnabled);
    Check(VisibleTextBox, ALink.DVisible, ALink.DVisibleEnabled);
    Check(FixedTextBox, ALink.DFixed, ALink.DFixedEnabled);
    ALink.DFieldWidth = FieldWidthBox->text();
    ALink.DFieldWidthEnabled = IsBoxEnabled(FieldWidthLabel);
    Check(WrapTextBox, ALink.DWrapText, ALink.DWrapTextEnabled);
    Check(SuppressLineBreakChk, ALink.DSuppressLineBreak, ALink.DSuppressLineBreakEnabled);
    Check(TranslateLockBox, ALink.DTranslateLock, ALink.DTranslateLockEnabled);
}

void TTextDialog::FillSizeLists()
{
    FFilling = true;
    // Adding the first item to an empty combo box selects it and overwrites the edit text, so the
    // shown sizes are saved here and put back at the end.
    const String Height = TextHeightBox->currentText(), Width = TextWidthBox->currentText();
    TextWidthBox->addItem(QStringLiteral("AUTO"));
    const auto Size = [this](Integer ATenths) {
        // The project's sizes count tenths of a millimetre: 35 gives 3.5 mm, or 35 / 254 = 0.14
        // inch.
        return InInch() ? InchText(ATenths / 254.0)
                        : FormatFloat(QStringLiteral("0.0"), ATenths / 10.0);
    };
    // Without project definitions the lists hold just AUTO and the standard sizes; a text type
    // that is missing is skipped.
    TDefsObject* D = Defs();
    if (D && D->Texts())
        for (Integer Type = 1; Type <= 10; ++Type)
            if (const TGdrText* T = D->Texts()->GetText(Type)) {
                AddOnce(TextHeightBox, Size(T->Height()));
                AddOnce(TextWidthBox, Size(T->Width()));
            }
    static const double Mm[] = {1.0, 2.0, 3.0, 3.5, 4.0, 5.0, 8.0, 10.0};
    // Round inch sizes, not conversions: 10 mm would be 0.39, while the last entry is 0.50. The
    // loop below needs eight entries in both tables.
    static const double Inch[] = {0.04, 0.08, 0.12, 0.14, 0.20, 0.30, 0.40, 0.50};
    for (int i = 0; i < 8; ++i) {
        const String T = InInch() ? InchText(Inch[i]) : FormatFloat(QStringLiteral("0.0"), Mm[i]);
        AddOnce(TextHeightBox, T);
        AddOnce(TextWidthBox, T);
    }
    TextHeightBox->setEditText(Height);
    TextWidthBox->setEditText(Width);
    FFilling = false;
}

void TTextDialog::UpdatePreview()
{
    const int Font = FontBox->currentIndex();
    FontLbl->setVisible(Font >= 0);
    // The proportional choice belongs to the first font alone, which the preview draws in Tahoma.
    ProportionalBox->setVisible(Font == 0);
    // A width can be entered for the first font or while the font is undecided. For later fonts
    // the box is off and set to AUTO below, and WriteBack stores that.
    TextWidthBox->setEnabled(Font <= 0);
    if (Font < 0)
        return;
    QFont Preview(Font == 0 ? QStringLiteral("Tahoma") : FontBox->currentText());
    if (Font > 0)
        TextWidthBox->setEditText(QStringLiteral("AUTO"));
    Preview.setBold(BoldTextBox->checkState() == Qt::Checked);
    Preview.setItalic(ItalicTextBox->checkState() == Qt::Checked);
    Preview.setUnderline(UnderLineTextBox->checkState() == Qt::Checked);
    // The size is fixed, so the sample shows style and colour but not the chosen height.
    Preview.setPointSize(14);
    FontLbl->setFont(Preview);
    const TColor Shown =
        AdvDropDownColorTextColorBox->ColorForm()->SelectedSwatch()->DisplayColor();
    // Starting from the label's present palette keeps the black background that ShowTextDialog may
    // have set.
    QPalette P = FontLbl->palette();
    P.setColor(QPalette::WindowText, ToQColor(Shown & 0xFFFFFF));
    FontLbl->setPalette(P);
}

void TTextDialog::StdTextTypeBoxChange()
{
    if (StdTextTypeBox->currentIndex() < 0 || !DefTexts)
        return;
    // A working link, made on first use and then kept. The caller's link stays unchanged until
    // WriteBack.
    if (!WTextLink)
        WTextLink = std::make_unique<TTextLink>();
    // The type is found by its caption, so the list must show the captions exactly as
    // FillTextTypeCaptions gives them.
    const TMainTextType Type = TextTypeFromCaption(StdTextTypeBox->currentText());
    WTextLink->SetCompareData(false);
    WTextLink->GetText(DefTexts->GetText(Type));
    WTextLink->TransferData(true, false, 1.0);
    const int Chosen = StdTextTypeBox->currentIndex();
    // Fill also replaces the kept size texts, so an untouched inch size now returns the standard
    // type's millimetres.
    Fill(*WTextLink);
    StdTextTypeBox->setCurrentIndex(Chosen);
    UpdatePreview();
}

bool ShowTextDialog(TDefTexts* ADefTexts, TTextLink* ALink, TStrings* AFonts,
                    bool ASwopBlackAndWhite, int AMeasureIndex, bool AAllFields)
{
    if (!ALink)
        return false;
    bool Ok = false;
    {
        // The inner block destroys the form before the pending messages are processed.
        TTextDialog Form;
        TAdvDropDownColor* Color = Form.AdvDropDownColorTextColorBox;
        Color->SetCaptions(GetLanguageText(4642), GetLanguageText(4643), GetLanguageText(4644),
                           GetLanguageText(4646), GetLanguageText(4647));
        if (TDefsObject* D = Defs()) {
            Color->SetCustomColors(&D->CustomColors());
            Color->SetOtherColors(&D->OtherColors());
        }
        Color->SetSwopBlackAndWhite(ASwopBlackAndWhite);
        if (ASwopBlackAndWhite) {
            // A label does not paint its own background by default, so without this the black
            // would not show.
            Form.FontLbl->setAutoFillBackground(true);
            QPalette P = Form.FontLbl->palette();
            P.setColor(QPalette::Window, Qt::black);
            Form.FontLbl->setPalette(P);
        }
        Form.FTheMeasureIndex = AMeasureIndex;
        if (AFonts)
            for (int i = 0; i < AFonts->Count(); ++i)
                Form.FontBox->addItem(AFonts->Strings(i));
        Form.DefTexts = ADefTexts;
        Form.Fill(*ALink);
        // Leaves font, colour, size and style open to change; the other boxes keep what Fill
        // loaded but take no input.
        if (!AAllFields)
            for (QWidget* W : std::initializer_list<QWidget*>{
                     Form.TextOutLineBox, Form.FrameLbl, Form.TextOriginBox, Form.OriginLbl,
                     Form.VisibleTextBox, Form.FixedTextBox, Form.TranslateLockBox,
                     Form.FieldWidthBox, Form.FieldWidthLabel, Form.WrapTextBox,
                     Form.SuppressLineBreakChk})
                W->setEnabled(false);
        Form.FillSizeLists();
        if (ADefTexts) {
            TStringList Captions;
            FillTextTypeCaptions(false, &Captions);
            for (int i = 0; i < Captions.Count(); ++i)
                Form.StdTextTypeBox->addItem(Captions.Strings(i));
            // The first caption added becomes current by itself, which would claim a standard type
            // the link's text need not have.
            Form.StdTextTypeBox->setCurrentIndex(-1);
        } else {
            Form.StdTextTypeBox->setEnabled(false);
            Form.StdLbl->setEnabled(false);
        }
        Form.UpdatePreview();
        Ok = RunForm(&Form, QStringLiteral("TTextDialog"));
        if (Ok)
            Form.WriteBack(*ALink);
    }
    ProcessMessagesGuarded();
    return Ok;
}
