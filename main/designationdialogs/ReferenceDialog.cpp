/*
 * Runs the settings dialog for the two rulers of one page and edits the page's own reference
 * directly, so the preview can draw the real page. One flag picks a ruler throughout: Tab gives
 * its controls and Ruler its data. LoadControls carries values from the page to the controls while
 * FLoading is set; UpdateData, PositionNewValue and the click handlers carry them back and end in
 * DrawPreview. ShowReferenceSettingsDialog copies the reference before the dialog opens, then
 * either reports what changed or puts the copy back.
 */
#include "designationdialogs/ReferenceDialog.h"

#include "datadialogs/TextDialog.h"
#include "document/DocPage.h"
#include "document/DocRenaming.h"
#include "document/Drawing.h"
#include "docwindow/DocWindowHost.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "links/TextLink.h"
#include "model/DefTexts.h"
#include "model/GdrText.h"
#include "options/MeasureEdits.h"
#include "options/OptionsDialog.h"
#include "platform/rtl/SysUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Lengths here count 1000 to the millimetre, so 10000000 is 10000 mm. It is the upper limit for
// both typed and spun values in PositionNewValue.
constexpr Integer MaxLength = 10000000; // 10 m

// Takes the part after the last '|' of a language text: "Save|Save as default" gives "Save as
// default". A text without '|' comes back whole.
String Hint(Word ATextNo)
{
    return GetLanguageText(ATextNo).section(u'|', -1);
}

QToolButton* ToolButton(QWidget* AParent, QStyle::StandardPixmap AIcon, Word AHint)
{
    auto* B = new QToolButton(AParent);
    B->setAutoRaise(true);
    B->setIcon(AParent->style()->standardIcon(AIcon));
    B->setToolTip(Hint(AHint));
    return B;
}

// Lengths are typed with two decimals (three in inch) and shown with three when filled.
int EditDecimals()
{
    return MainLengthUnits().InchMode() ? 3 : 2;
}

// Gives the texts of the program settings, as opposed to those of the drawing; null when there are
// no settings.
TDefTexts* SettingsTexts()
{
    return Defs() ? Defs()->Texts() : nullptr;
}

} // namespace

// The build order matters: the horizontal tab must get index 0 and the vertical one index 1,
// because LoadControls selects tabs by number. The controls are filled last, when they exist and
// DrawControl is there for the preview.
TReferenceDlg::TReferenceDlg(QWidget* AOwner, TDrawing* ADrawing, TDocPage* APage)
    : TMrlDialog(AOwner), FDrawing(ADrawing), FPage(APage),
      FSpare(std::make_unique<TPageReference>()), FBuffer(1, 1)
{
    setObjectName(QStringLiteral("ReferenceDlg"));
    setWindowTitle(GetLanguageText(776));
    auto* Layout = new QVBoxLayout(this);
    auto* Body = new QHBoxLayout;
    Layout->addLayout(Body);
    ReferenceSetup = new QTabWidget(this);
    Body->addWidget(ReferenceSetup);
    BuildTab(true);
    BuildTab(false);

    auto* Defaults = new QWidget;
    auto* DefaultsLayout = new QGridLayout(Defaults);
    UpdateAllPages = new QPushButton(GetLanguageText(1180), Defaults);
    DefaultsLayout->addWidget(UpdateAllPages, 0, 0);
    DefaultsLayout->addWidget(new QLabel(GetLanguageText(1181) + u'\n' + GetLanguageText(1182)), 0,
                              1);
    UpdateMemo = new QPlainTextEdit(Defaults);
    UpdateMemo->setReadOnly(true);
    DefaultsLayout->addWidget(UpdateMemo, 1, 0, 1, 2);
    SaveAsDefaultToolBtn = ToolButton(Defaults, QStyle::SP_DialogSaveButton, 586);
    DefaultsLayout->addWidget(SaveAsDefaultToolBtn, 2, 0, Qt::AlignRight);
    DefaultsLayout->addWidget(new QLabel(GetLanguageText(1183) + u'\n' + GetLanguageText(1184)), 2,
                              1);
    ReferenceSetup->addTab(Defaults, GetLanguageText(1179));

    auto* Side = new QVBoxLayout;
    Body->addLayout(Side, 1);
    PageNoLabel = new QLabel(this);
    PaperSizeLabel = new QLabel(this);
    PageDisplay = new QLabel(this);
    PageDisplay->setMinimumSize(340, 240);
    PageDisplay->setFrameShape(QFrame::StyledPanel);
    ActionLabel = new QLabel(this);
    ContinuedOn = new QCheckBox(GetLanguageText(827), this);
    for (QWidget* W : std::initializer_list<QWidget*>{PageNoLabel, PaperSizeLabel})
        Side->addWidget(W);
    Side->addWidget(PageDisplay, 1);
    Side->addWidget(ActionLabel);
    Side->addWidget(ContinuedOn);

    auto* Buttons = new QHBoxLayout;
    Ok = new QPushButton(GetLanguageText(119), this);
    Ok->setDefault(true);
    Cancel = new QPushButton(GetLanguageText(56), this);
    Buttons->addStretch();
    Buttons->addWidget(Ok);
    Buttons->addWidget(Cancel);
    Layout->addLayout(Buttons);

    connect(Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Closes the dialog as OK does, but leaves a flag that ShowReferenceSettingsDialog turns into
    // prc_AllOfSize. The flag is set before accept() so that it stands when the dialog ends.
    connect(UpdateAllPages, &QPushButton::clicked, this, [this] {
        UpdateAllUsedPages = true;
        accept();
    });
    connect(SaveAsDefaultToolBtn, &QToolButton::clicked, this, &TReferenceDlg::SaveAsDefault);
    // clicked fires for the user's clicks but not for setChecked, so LoadControls can set the box
    // without running the handler.
    connect(ContinuedOn, &QCheckBox::clicked, this, &TReferenceDlg::ContinuedOnClick);
    connect(ReferenceSetup, &QTabWidget::currentChanged, this, &TReferenceDlg::SetRefPosVisibility);

    // DrawPreview returns early without a DrawControl, so this has to come before LoadControls for
    // the first preview to be drawn.
    DrawControl = std::make_unique<TDrawControl>(nullptr, &FBuffer.Canvas());
    SaveAsDefaultToolBtn->setEnabled(CheckSettingsWritable(false));
    SetCaptions();
    LoadControls(0);
}

TReferenceDlg::~TReferenceDlg() = default;

// Creates the controls of one ruler and connects them with AHorizontal captured by value, so that
// one set of handlers serves both tabs. The page is added to ReferenceSetup at the end.
void TReferenceDlg::BuildTab(bool AHorizontal)
{
    TRulerTab& T = Tab(AHorizontal);
    T.Page = new QWidget;
    auto* Grid = new QGridLayout(T.Page);
    T.Active = new QCheckBox(GetLanguageText(767), T.Page);
    T.MainReference = new QCheckBox(GetLanguageText(768), T.Page);
    Grid->addWidget(T.Active, 0, 0, 1, 2);
    Grid->addWidget(T.MainReference, 0, 2, 1, 2);
    auto* Count = new QGroupBox(GetLanguageText(770), T.Page);
    auto* CountLayout = new QHBoxLayout(Count);
    T.UpCount = Count;
    T.CountUp = new QRadioButton(GetLanguageText(AHorizontal ? 771 : 773), Count);
    T.CountDown = new QRadioButton(GetLanguageText(AHorizontal ? 772 : 774), Count);
    CountLayout->addWidget(T.CountUp);
    CountLayout->addWidget(T.CountDown);
    Grid->addWidget(Count, 1, 0, 1, 4);
    int Row = 2;
    // AEntry is a pointer to a member, which lets the same code build whichever length entry is
    // named, and later tells PositionNewValue which value to change. The outer lambda captures by
    // reference and advances Row; the slots outlive BuildTab and therefore capture by value.
    const auto AddLength = [&](TLengthEntry TRulerTab::*AEntry, Word ALabel) {
        TLengthEntry& E = T.*AEntry;
        E.Label = new QLabel(GetLanguageText(ALabel), T.Page);
        E.Edit = new QLineEdit(T.Page);
        E.Up = new QToolButton(T.Page);
        E.Up->setArrowType(Qt::UpArrow);
        E.Down = new QToolButton(T.Page);
        E.Down->setArrowType(Qt::DownArrow);
        Grid->addWidget(E.Label, Row, 0);
        Grid->addWidget(E.Edit, Row, 1);
        Grid->addWidget(E.Up, Row, 2);
        Grid->addWidget(E.Down, Row, 3);
        ++Row;
        // The step is read once, when the tab is built. Without a drawing it is 0, and
        // PositionNewValue then handles an arrow click like finished typing.
        const Integer Snap = FDrawing ? FDrawing->DIANormalSnap() : 0;
        connect(E.Edit, &QLineEdit::editingFinished, this,
                [this, AHorizontal, AEntry] { PositionNewValue(AHorizontal, AEntry, 0); });
        connect(E.Up, &QToolButton::clicked, this,
                [this, AHorizontal, AEntry, Snap] { PositionNewValue(AHorizontal, AEntry, Snap); });
        connect(E.Down, &QToolButton::clicked, this, [this, AHorizontal, AEntry, Snap] {
            PositionNewValue(AHorizontal, AEntry, -Snap);
        });
    };
    AddLength(&TRulerTab::YPosition, 762);
    AddLength(&TRulerTab::XPosition, 763);
    AddLength(&TRulerTab::Spacing, 764);
    T.NumberLabel = new QLabel(GetLanguageText(765), T.Page);
    T.Number = new QSpinBox(T.Page);
    // FillTab caps the number it shows at the same 1000.
    T.Number->setRange(0, 1000);
    Grid->addWidget(T.NumberLabel, Row, 0);
    Grid->addWidget(T.Number, Row++, 1);
    T.FirstRefLabel = new QLabel(GetLanguageText(766), T.Page);
    T.FirstRef = new QLineEdit(QStringLiteral("1"), T.Page);
    Grid->addWidget(T.FirstRefLabel, Row, 0);
    Grid->addWidget(T.FirstRef, Row++, 1);
    T.RefSymbLabel = new QLabel(GetLanguageText(828), T.Page);
    Grid->addWidget(T.RefSymbLabel, Row++, 0, 1, 4);
    AddLength(&TRulerTab::RefSymbPosition, 829);
    auto* Tools = new QHBoxLayout;
    T.TextDataSetupToolBtn = ToolButton(T.Page, QStyle::SP_FileDialogDetailedView, 775);
    T.LoadDefaultsToolBtn = ToolButton(T.Page, QStyle::SP_DialogOpenButton, 1027);
    T.ShowDefaultsToolBtn = ToolButton(T.Page, QStyle::SP_FileDialogInfoView, 585);
    for (QToolButton* B : {T.TextDataSetupToolBtn, T.LoadDefaultsToolBtn, T.ShowDefaultsToolBtn})
        Tools->addWidget(B);
    Tools->addStretch();
    Grid->addLayout(Tools, Row++, 0, 1, 4);
    Grid->setRowStretch(Row, 1);
    ReferenceSetup->addTab(T.Page, GetLanguageText(AHorizontal ? 759 : 760));

    connect(T.Active, &QCheckBox::clicked, this, [this, AHorizontal] { ActiveClick(AHorizontal); });
    connect(T.MainReference, &QCheckBox::clicked, this,
            [this, AHorizontal] { MainReferenceClick(AHorizontal); });
    for (QRadioButton* B : {T.CountUp, T.CountDown})
        connect(B, &QRadioButton::clicked, this, [this, AHorizontal] { UpdateData(AHorizontal); });
    connect(T.FirstRef, &QLineEdit::textEdited, this,
            [this, AHorizontal] { UpdateData(AHorizontal); });
    // Unlike clicked and textEdited, valueChanged also fires when code sets the value. Without the
    // FLoading check, FillTab's setValue would start an update while the other controls are still
    // half filled.
    connect(T.Number, &QSpinBox::valueChanged, this, [this, AHorizontal] {
        if (!FLoading)
            UpdateData(AHorizontal);
    });
    connect(T.TextDataSetupToolBtn, &QToolButton::clicked, this,
            [this, AHorizontal] { ChangeTextData(AHorizontal); });
    connect(T.LoadDefaultsToolBtn, &QToolButton::clicked, this,
            [this, AHorizontal] { LoadDefaults(AHorizontal); });
    // pressed and released are used in place of clicked, so the defaults show just as long as the
    // button is held down.
    connect(T.ShowDefaultsToolBtn, &QToolButton::pressed, this,
            [this, AHorizontal] { ShowDefaults(AHorizontal, true); });
    connect(T.ShowDefaultsToolBtn, &QToolButton::released, this,
            [this, AHorizontal] { ShowDefaults(AHorizontal, false); });
}

// Fills the texts that depend on the page and the length unit. Without a page the number stays
// empty and the paper size is not set.
void TReferenceDlg::SetCaptions()
{
    PageNoLabel->setText(GetLanguageText(67) +
                         Format(QStringLiteral(" %s"), {FPage ? FPage->PageNumber() : String()}));
    if (FPage) {
        const bool Inch = MainLengthUnits().InchMode();
        // Inches get two decimals and millimetres are rounded to whole ones: 279400 gives "11.00"
        // in inch mode, 297000 gives "297" otherwise.
        const auto Size = [Inch](Integer AValue) {
            return Inch ? QString::number(AValue / 25400.0, 'f', 2)
                        : QString::number(std::lround(AValue / 1000.0));
        };
        PaperSizeLabel->setText(GetLanguageText(574) + QStringLiteral(" (") +
                                Format(QStringLiteral("%s %s x %s %s"),
                                       {FPage->SizeName().section(u'|', 0, 0),
                                        Size(FPage->DisplayWidth()), Size(FPage->DisplayHeight()),
                                        Inch ? QStringLiteral("in") : QStringLiteral("mm")}) +
                                u')');
    }
    const Word MemoTexts[] = {1346, 574};
    // The help text is put together from language texts that also caption the controls, such as
    // 767, 768 and 827 for the check boxes, so it names them as the user sees them.
    QStringList Memo{String(), GetLanguageText(MemoTexts[0]), GetLanguageText(MemoTexts[1]) + u','};
    Memo << Format(GetLanguageText(1347), {GetLanguageText(602), GetLanguageText(676)})
         << Format(GetLanguageText(1348), {GetLanguageText(576), GetLanguageText(713)}) << String()
         << Format(GetLanguageText(1349), {GetLanguageText(767), GetLanguageText(768)})
         << Format(GetLanguageText(1350), {GetLanguageText(827)}) << GetLanguageText(1352);
    UpdateMemo->setPlainText(Memo.join(u'\n'));
}

// Null without a page or a page reference. The handlers use the result unchecked, which holds
// because ShowReferenceSettingsDialog opens no dialog for a page without a reference.
TBasePageRef* TReferenceDlg::Ruler(bool AHorizontal) const
{
    TPageReference* R = FPage ? FPage->PageReference() : nullptr;
    return R ? (AHorizontal ? R->XRef() : R->YRef()) : nullptr;
}

void TReferenceDlg::LoadControls(int AShow)
{
    TPageReference* R = FPage ? FPage->PageReference() : nullptr;
    if (!R)
        return;
    // Held until the end so that signals raised by filling the controls do not write half-loaded
    // values back through UpdateData.
    FLoading = true;
    FillTab(true);
    FillTab(false);
    // The box is the inverse of MasterRef: a page that continues another one is not a master.
    ContinuedOn->setChecked(!R->MasterRef());
    ReferenceSetup->setCurrentIndex(AShow);
    // These calls read the check boxes and not the ruler data, so they must follow both FillTab
    // calls. SetControls also sets the page's main direction and draws the preview.
    SetControls();
    SetActionLabel();
    SetRefPosVisibility();
    FLoading = false;
}

// Copies one ruler into its tab. It also writes to the ruler: negative values are raised to 0 in
// the page's data itself, so a position of (-500, 2000) becomes (0, 2000) there and in the edits.
void TReferenceDlg::FillTab(bool AHorizontal)
{
    TBasePageRef* Ref = Ruler(AHorizontal);
    TRulerTab& T = Tab(AHorizontal);
    const TMainRefDir Dir = AHorizontal ? mr_Horizontal : mr_Vertical;
    T.MainReference->setChecked(FPage->PageReference()->MainRef() == Dir);
    T.Active->setChecked(Ref->Active());
    // Values read from old files may be negative.
    Ref->SetPosition({std::max(0, Ref->Position().X), std::max(0, Ref->Position().Y)});
    Ref->SetSpacing(std::max(0, Ref->Spacing()));
    Ref->SetNumber(std::max(0, Ref->Number()));
    Ref->SetRefPosition(std::max(0, Ref->RefPosition()));
    SetEditMeasureText(T.XPosition.Edit, Ref->Position().X, 3);
    SetEditMeasureText(T.YPosition.Edit, Ref->Position().Y, 3);
    SetEditMeasureText(T.Spacing.Edit, Ref->Spacing(), 3);
    SetEditMeasureText(T.RefSymbPosition.Edit, Ref->RefPosition(), 3);
    // A ruler number of 2500 shows as 1000, the upper end of the spin box.
    T.Number->setValue(int(std::min<Integer>(Ref->Number(), 1000)));
    // With a drawing, the first label is looked up by direction and page and not taken from the
    // ruler. ShowReferenceSettingsDialog hands the text back through SetMasterFirstRef when a
    // continued page is accepted.
    T.FirstRef->setText(FDrawing ? FDrawing->GetMasterFirstRef(Dir, FPage) : Ref->FirstRef());
    (Ref->UpCount() ? T.CountUp : T.CountDown)->setChecked(true);
}

void TReferenceDlg::SetControls()
{
    const TPageReference* R = FPage->PageReference();
    // Only a page with a master before it in the chain has something to continue.
    ContinuedOn->setEnabled(R->PrevMaster() != nullptr);
    SetTabControls(true);
    SetTabControls(false);
    SetReferenceSystemStatus();
}

// Follows the tab's Active box and not the ruler data. The length edits and their arrows are not
// in the list, so they stay usable while the ruler is off.
void TReferenceDlg::SetTabControls(bool AHorizontal)
{
    TRulerTab& T = Tab(AHorizontal);
    const bool On = T.Active->isChecked();
    for (QWidget* W : std::initializer_list<QWidget*>{
             T.MainReference, T.UpCount, T.TextDataSetupToolBtn, T.YPosition.Label,
             T.XPosition.Label, T.Spacing.Label, T.RefSymbLabel, T.RefSymbPosition.Label,
             T.NumberLabel, T.FirstRefLabel})
        W->setEnabled(On);
}

// Works out the main direction from the four check boxes and stores it in the page. It starts from
// the present direction, which is kept when both rulers are off: a vertical main direction
// survives switching both off.
void TReferenceDlg::SetReferenceSystemStatus()
{
    TMainRefDir Dir = FPage->PageReference()->MainRef();
    const bool HOn = H.Active->isChecked(), VOn = V.Active->isChecked();
    const bool HMain = H.MainReference->isChecked(), VMain = V.MainReference->isChecked();
    // Vertical is tested first and horizontal second, so horizontal wins if both rulers are on and
    // marked as main.
    if (VOn && VMain)
        Dir = mr_Vertical;
    if (HOn && HMain)
        Dir = mr_Horizontal;
    // A ruler is on but neither box marks a main one, so the page has no main direction.
    if ((HOn || VOn) && !HMain && !VMain)
        Dir = mr_None;
    FPage->SetMainRef(Dir);
    SetActionLabel();
    DrawPreview();
}

// Picks one of three texts: 867 with no active ruler, 866 with an active ruler but no main one,
// 761 otherwise.
void TReferenceDlg::SetActionLabel()
{
    const bool AnyActive = H.Active->isChecked() || V.Active->isChecked();
    const bool AnyMain = H.MainReference->isChecked() || V.MainReference->isChecked();
    ActionLabel->setText(GetLanguageText(!AnyActive ? 867 : !AnyMain ? 866 : 761));
}

// The position of the reference symbol applies to the main ruler, so its controls are hidden on a
// tab whose MainReference box is not checked.
void TReferenceDlg::SetRefPosVisibility()
{
    for (TRulerTab* T : {&H, &V}) {
        const bool Shown = T->MainReference->isChecked();
        for (QWidget* W : std::initializer_list<QWidget*>{
                 T->RefSymbPosition.Edit, T->RefSymbPosition.Up, T->RefSymbPosition.Down,
                 T->RefSymbPosition.Label, T->RefSymbLabel})
            W->setVisible(Shown);
    }
}

void TReferenceDlg::ActiveClick(bool AHorizontal)
{
    if (FLoading)
        return;
    // The ruler is switched before SetControls, because that call ends in a preview which must
    // already show the new state.
    Ruler(AHorizontal)->SetActive(Tab(AHorizontal).Active->isChecked());
    SetControls();
}

void TReferenceDlg::MainReferenceClick(bool AHorizontal)
{
    // Keeps at most one main ruler. setChecked does not raise clicked, so this does not call the
    // handler again for the other tab.
    if (Tab(AHorizontal).MainReference->isChecked())
        Tab(!AHorizontal).MainReference->setChecked(false);
    // Must run before UpdateData, which compares the page's main direction with its own to decide
    // how the first label is made.
    SetReferenceSystemStatus();
    SetRefPosVisibility();
    UpdateData(true);
    UpdateData(false);
}

void TReferenceDlg::ContinuedOnClick()
{
    // Stored first, then both rulers are updated, since a first label is worked out differently
    // for a continued page.
    FPage->PageReference()->SetMasterRef(!ContinuedOn->isChecked());
    UpdateData(true);
    UpdateData(false);
}

// Writes count direction, first label and number from the tab to the ruler. Lengths are not
// handled here but in PositionNewValue.
void TReferenceDlg::UpdateData(bool AHorizontal)
{
    if (FLoading)
        return;
    TRulerTab& T = Tab(AHorizontal);
    TBasePageRef* Ref = Ruler(AHorizontal);
    const TMainRefDir Dir = AHorizontal ? mr_Horizontal : mr_Vertical;
    Ref->SetUpCount(T.CountUp->isChecked());
    const String Text = T.FirstRef->text();
    // Just the main ruler of a continued page gets its first label from the chain. The drawing
    // then works it out from the typed text; in other cases the text is stored as typed.
    const bool Chained = FPage->PageReference()->MainRef() == Dir && ContinuedOn->isChecked();
    Ref->SetFirstRef(Chained && FDrawing ? FDrawing->GetFirstRef(Dir, FPage, Text) : Text);
    // While the user has emptied the number box, the ruler keeps its last number.
    if (!T.Number->cleanText().trimmed().isEmpty())
        Ref->SetNumber(T.Number->value());
    DrawPreview();
}

// Reads the present length, lets a measure helper check or step it within 0 to MaxLength, and
// stores the result. AEntry selects the value; what is none of X, Y or spacing is the reference
// symbol position.
void TReferenceDlg::PositionNewValue(bool AHorizontal, TLengthEntry TRulerTab::*AEntry,
                                     Integer AStep)
{
    TBasePageRef* Ref = Ruler(AHorizontal);
    TRulerTab& T = Tab(AHorizontal);
    const bool IsX = AEntry == &TRulerTab::XPosition, IsY = AEntry == &TRulerTab::YPosition;
    const bool IsSpacing = AEntry == &TRulerTab::Spacing;
    Integer Value = IsX         ? Ref->Position().X
                    : IsY       ? Ref->Position().Y
                    : IsSpacing ? Ref->Spacing()
                                : Ref->RefPosition();
    QLineEdit* Edit = (T.*AEntry).Edit;
    // The sign of AStep gives the direction and its absolute value the size: -500 spins down by
    // 500.
    if (AStep == 0)
        NormalizeMeasureEdit(Edit, 0, MaxLength, EditDecimals(), Value);
    else
        SpinMeasureEdit(Edit, AStep > 0, 0, EditDecimals(), Value, std::abs(AStep), MaxLength);
    if (IsX || IsY) {
        // Position is stored as a pair, so the other coordinate is read and written back
        // unchanged.
        TLongPoint P = Ref->Position();
        (IsX ? P.X : P.Y) = Value;
        Ref->SetPosition(P);
    } else if (IsSpacing) {
        Ref->SetSpacing(Value);
    } else if (AHorizontal) {
        FPage->SetXRefPosition(Value);
    } else {
        FPage->SetYRefPosition(Value);
    }
    DrawPreview();
}

// Edits the text style of one ruler, which belongs to the drawing's default texts and not to the
// page reference. Without a drawing or its texts nothing happens.
void TReferenceDlg::ChangeTextData(bool AHorizontal)
{
    TDefTexts* Texts = FDrawing ? FDrawing->DefTexts() : nullptr;
    if (!Texts)
        return;
    TGdrText* Text = Texts->GetText(AHorizontal ? tt_XPageRef : tt_YPageRef);
    IDocWindowHost* Host = DocWindowHost();
    // The link stands between the style and the text dialog. Text is set from it after the dialog
    // is confirmed; on cancel the method returns before that.
    TTextLink Link;
    Link.SetCompareData(false);
    Link.GetText(Text);
    Link.TransferData(true, false, 1.0);
    if (!ShowTextDialog(Texts, &Link, Defs() ? Defs()->TextFonts() : nullptr,
                        Host && Host->BackgroundColor() == clBlack,
                        Host ? Host->MeasureUnitIndex() : 2, false))
        return;
    Link.TransferData(false, false, 1.0);
    Link.SetText(Text, false);
    DrawPreview();
}

void TReferenceDlg::LoadDefaults(bool AHorizontal)
{
    if (!CheckSettingsWritable(true))
        return;
    const TPageReference* Default = Defs() ? Defs()->PageReference() : nullptr;
    if (!Default)
        return;
    // Overwrites the page's ruler with the default one; the controls are reloaded from it
    // afterwards.
    Ruler(AHorizontal)->CopyDefParms(AHorizontal ? Default->XRef() : Default->YRef(), true);
    // The reference symbols follow the main ruler, so they are placed anew only when that is the
    // ruler just replaced.
    if (FPage->PageReference()->MainRef() == (AHorizontal ? mr_Horizontal : mr_Vertical))
        FPage->SetRefSymbolPositions();
    LoadControls(AHorizontal ? 0 : 1);
    DrawPreview();
}

// Swaps the defaults into the page's real ruler while the button is down, so that the normal
// loading and drawing code shows them. Each press needs its release, which brings the saved values
// back.
void TReferenceDlg::ShowDefaults(bool AHorizontal, bool APressed)
{
    const TPageReference* Default = Defs() ? Defs()->PageReference() : nullptr;
    if (!Default)
        return;
    TBasePageRef* Spare = AHorizontal ? FSpare->XRef() : FSpare->YRef();
    if (APressed) {
        // The present values must go to FSpare before the next line overwrites them.
        Spare->CopyDefParms(Ruler(AHorizontal), true);
        Ruler(AHorizontal)->CopyDefParms(AHorizontal ? Default->XRef() : Default->YRef(), true);
    } else {
        Ruler(AHorizontal)->CopyDefParms(Spare, true);
    }
    LoadControls(AHorizontal ? 0 : 1);
    DrawPreview();
}

void TReferenceDlg::SaveAsDefault()
{
    if (!CheckSettingsWritable(true) || !Defs())
        return;
    // The settings get a copy of their own with a matching deleter, so further edits in the dialog
    // do not reach the stored defaults.
    Defs()->SetPageReference(TDefsObject::TOwned<TPageReference>(
        FPage->PageReference()->Copy(), [](TPageReference* P) { delete P; }));
    TDefTexts* Project = FDrawing ? FDrawing->DefTexts() : nullptr;
    // Default rulers also need their text styles, so both are copied from the drawing to the
    // settings and saved type by type. Without a drawing this part is skipped.
    if (TDefTexts* Settings = SettingsTexts(); Project && Settings)
        for (TMainTextType Type : {tt_XPageRef, tt_YPageRef}) {
            Settings->SetText(Project->GetText(Type));
            Defs()->SaveTextDataSection(Type);
        }
    // Saved after the new reference has been set, since it takes no argument and works on what
    // Defs() holds.
    Defs()->SavePageReferenceSection();
}

void TReferenceDlg::resizeEvent(QResizeEvent* AEvent)
{
    TMrlDialog::resizeEvent(AEvent);
    DrawPreview();
}

void TReferenceDlg::DrawPreview()
{
    // A page without a sheet size has nothing to show.
    if (!FPage || !DrawControl || FPage->DisplayWidth() <= 0 || FPage->DisplayHeight() <= 0)
        return;
    // At least 1 by 1, so the buffer never gets an empty size.
    const QSize Size = PageDisplay->contentsRect().size().expandedTo(QSize(1, 1));
    // The buffer is resized only when the label's size has changed, and the draw control is then
    // given the canvas again.
    if (FBuffer.Width() != Size.width() || FBuffer.Height() != Size.height()) {
        FBuffer.SetSize(Size.width(), Size.height());
        DrawControl->SetCanvas(&FBuffer.Canvas());
    }
    // The rulers draw in the project's ruler text styles.
    const TDefTexts* Texts = FDrawing ? FDrawing->DefTexts() : nullptr;
    // Set on each drawing, because ChangeTextData may have altered the styles since the last one.
    SetPageRefTextStyles(Texts ? Texts->GetText(tt_XPageRef) : nullptr,
                         Texts ? Texts->GetText(tt_YPageRef) : nullptr);
    // A preview that cannot be drawn must not keep the dialog from opening.
    try {
        DrawControl->GetReferenceIDs(nullptr, nullptr);
        FPage->ImageDraw(DrawControl.get(), Size.width(), Size.height(), true, false, true);
    } catch (const std::exception& E) {
        LogMessage(QStringLiteral("The page preview could not be drawn: ") +
                   String::fromUtf8(E.what()));
    }
    // Also reached after a caught exception, so the label then shows whatever the buffer holds.
    PageDisplay->setPixmap(QPixmap::fromImage(FBuffer.Image()));
}

Byte ShowReferenceSettingsDialog(QWidget* AOwner, TDrawing* ADrawing, TDocPage* APage)
{
    TPageReference* Edited = APage ? APage->PageReference() : nullptr;
    if (!Edited)
        return 0;
    // Taken before the dialog exists, because loading the controls can already change the page's
    // data. It serves as the basis for both the comparison and the way back.
    const std::unique_ptr<TPageReference> Original(Edited->Copy());
    // The copy has no chain links; Cancel gives them back.
    TDocPage* const PrevMaster = Edited->PrevMaster();
    TDocPage* const NextSlave = Edited->NextSlave();
    Byte Result = 0;
    {
        TReferenceDlg Dialog(AOwner, ADrawing, APage);
        // The inner block destroys the dialog before the pending events are processed below.
        if (RunForm(&Dialog, QStringLiteral("TReferenceDlg"))) {
            const TPageReference* R = APage->PageReference();
            // The first label of a continued page belongs to the master of its chain, so the text
            // of the main direction's tab is passed on through the drawing. Without a main
            // direction there is no tab to take it from.
            if (ADrawing && Dialog.ContinuedOn->isChecked() && R->MainRef() != mr_None)
                ADrawing->SetMasterFirstRef(
                    R->MainRef(), APage,
                    (R->MainRef() == mr_Horizontal ? Dialog.H : Dialog.V).FirstRef->text());
            // Compared after the label has been passed on. If nothing differs and the update
            // button closed the dialog, the result can still carry prc_AllOfSize.
            Result = Original->GetChangeStatus(R);
            if (Dialog.UpdateAllUsedPages)
                Result |= prc_AllOfSize;
        } else {
            // A second copy is handed over, because Original is still read below for the main
            // direction.
            std::unique_ptr<TPageReference> Back(Original->Copy());
            // The links are set before the page takes the object, so the chain is complete again
            // when it is in place.
            Back->SetPrevMaster(PrevMaster);
            Back->SetNextSlave(NextSlave);
            (void)APage->SetPageReference(std::move(Back));
            APage->SetMainRef(Original->MainRef());
            APage->SetRefSymbolPositions();
        }
    }
    // Lets waiting events, such as repaints of windows the dialog covered, run before the caller
    // goes on.
    QApplication::processEvents();
    return Result;
}
