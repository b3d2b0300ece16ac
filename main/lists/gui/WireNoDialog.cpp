/*
 * Edits a drawing's wire number settings in a four-tab modal dialog and reports which button ended
 * it; the numbering itself is left to the caller. ShowWireNoDialog creates the form, sets the
 * captions, loads the data, runs it and stores the result unless it was cancelled. SetCaptions has
 * to come before Load, because it fills the combo boxes and radio groups whose indexes Load
 * selects. While the dialog is open, ControlRule decides what is enabled or visible, and Example
 * then refreshes the preview and rebuilds the format string that Store writes.
 * RegisterWireNoDialog connects this to the document windows and translates the result code into
 * their choice structure.
 */
#include "lists/gui/WireNoDialog.h"

#include "connectivity/DesignCheck.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "foundation/Language.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"
#include "lists/gui/DataFieldOptions.h"
#include "model/ApplicationData.h"
#include "model/Joins.h"
#include "model/SymbolTexts.h"
#include "model/WireNoData.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <set>

namespace {

// Section and key of the numbering method in the drawing's application data. Reading and writing
// share them; with a changed name, values already saved would no longer be found.
const String MethodSection = QStringLiteral("WireNoDataNumberingMethod");
const String MethodKey = QStringLiteral("NumberingMethod");

// Holder of the one symbol browser shared by the dialogs. The static is created on first use, so
// registration does not depend on the initialisation order of other globals.
TWireNoSymbolBrowser& SymbolBrowser()
{
    static TWireNoSymbolBrowser Browser;
    return Browser;
}

// One position for successive dialogs: the constructor loads from it and the destructor saves to
// it.
TFormPos& FormPos()
{
    static TFormPos Pos;
    return Pos;
}

// Answers false for empty text, other characters or a value outside the int range, and then leaves
// AValue untouched. " 12 " gives 12. Store relies on the false answer to keep the old setting.
bool IsNumber(const String& AText, Integer& AValue)
{
    bool Ok = false;
    const int V = AText.trimmed().toInt(&Ok);
    if (Ok)
        AValue = V;
    return Ok;
}

QPushButton* Button(const String& AText, QWidget* AParent)
{
    return new QPushButton(AText, AParent);
}

QToolButton* Spin(const String& AText, QWidget* AParent)
{
    auto* B = new QToolButton(AParent);
    B->setText(AText);
    return B;
}

// Copies the texts in display order, so the result stays valid when the list changes later.
QStringList Items(const QListWidget* AList)
{
    QStringList R;
    for (int i = 0; i < AList->count(); ++i)
        R << AList->item(i)->text();
    return R;
}

} // namespace

// Replaces the previous browser; an empty callable removes it. Load reads it to enable the browse
// button, so an open dialog does not pick up a change in that button.
void SetWireNoSymbolBrowser(TWireNoSymbolBrowser ABrowser)
{
    SymbolBrowser() = std::move(ABrowser);
}

bool HasWireNoSymbolBrowser()
{
    return bool(SymbolBrowser());
}

// Builds the widgets without translated texts and then connects them. The dialog is usable only
// after SetCaptions and Load.
TWireNoDialog::TWireNoDialog(QWidget* AParent) : TMrlDialog(AParent)
{
    setObjectName(QStringLiteral("WireNoDialog"));
    auto* Main = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    Main->addWidget(PageControl);

    // ---- tab 0: function
    auto* TabFunction = new QWidget;
    auto* FL = new QGridLayout(TabFunction);
    SinglePotGrp = new TOptionRadioGroup(TabFunction);
    ThrueTermsChk = new QCheckBox(TabFunction);
    CableWiresChk = new QCheckBox(TabFunction);
    FunctionGrp = new TOptionRadioGroup(TabFunction);
    auto* CornerGrp = new QGroupBox(TabFunction);
    // The group boxes that are not members are found again by object name in SetCaptions, so the
    // name here and the one given to findChild must stay equal.
    CornerGrp->setObjectName(QStringLiteral("CornerGrp"));
    auto* CL = new QGridLayout(CornerGrp);
    // Radio buttons exclude one another within their parent. Separate group boxes for corner and
    // main direction therefore keep two independent choices.
    LeftHiChk = new QRadioButton(QStringLiteral("\u2196"), CornerGrp);
    RightHiChk = new QRadioButton(QStringLiteral("\u2197"), CornerGrp);
    LeftLoChk = new QRadioButton(QStringLiteral("\u2199"), CornerGrp);
    RightLoChk = new QRadioButton(QStringLiteral("\u2198"), CornerGrp);
    CL->addWidget(LeftHiChk, 0, 0);
    CL->addWidget(RightHiChk, 0, 1);
    CL->addWidget(LeftLoChk, 1, 0);
    CL->addWidget(RightLoChk, 1, 1);
    auto* MainDirGrp = new QGroupBox(TabFunction);
    MainDirGrp->setObjectName(QStringLiteral("MainDirGrp"));
    auto* ML = new QVBoxLayout(MainDirGrp);
    HorizontalChk = new QRadioButton(MainDirGrp);
    VerticalChk = new QRadioButton(MainDirGrp);
    ML->addWidget(HorizontalChk);
    ML->addWidget(VerticalChk);
    LockedChk = new QCheckBox(TabFunction);
    LabelInfo = new QLabel(TabFunction);
    LabelInfo->setObjectName(QStringLiteral("LabelInfo"));
    auto* WarningGrp = new QGroupBox(TabFunction);
    WarningGrp->setObjectName(QStringLiteral("WarningGrp"));
    auto* WL = new QVBoxLayout(WarningGrp);
    Line1 = new QLabel(WarningGrp);
    Line2 = new QLabel(WarningGrp);
    WL->addWidget(Line1);
    WL->addWidget(Line2);
    LblNumbering = new QLabel(TabFunction);
    CmbNumbering = new QComboBox(TabFunction);
    FL->addWidget(SinglePotGrp, 0, 0, 2, 1);
    FL->addWidget(ThrueTermsChk, 0, 1);
    FL->addWidget(CableWiresChk, 1, 1);
    FL->addWidget(LblNumbering, 2, 0);
    FL->addWidget(CmbNumbering, 2, 1);
    FL->addWidget(FunctionGrp, 3, 0, 2, 1);
    FL->addWidget(CornerGrp, 3, 1);
    FL->addWidget(MainDirGrp, 4, 1);
    FL->addWidget(LockedChk, 5, 0);
    FL->addWidget(LabelInfo, 5, 1);
    FL->addWidget(WarningGrp, 6, 0, 1, 2);
    PageControl->addTab(TabFunction, QString());

    // ---- tab 1: format
    auto* TabFormat = new QWidget;
    auto* FmL = new QGridLayout(TabFormat);
    PrefixLbl = new QLabel(TabFormat);
    PrefixBox = new QLineEdit(TabFormat);
    // The limit also cuts text set by the program: a stored prefix of more than five characters is
    // shortened on loading and saved that way.
    PrefixBox->setMaxLength(5);
    StartValLbl = new QLabel(TabFormat);
    StartValBox = new QLineEdit(TabFormat);
    StartValBox->setObjectName(QStringLiteral("StartValBox"));
    StartValUp = Spin(QStringLiteral("+"), TabFormat);
    StartValDown = Spin(QStringLiteral("-"), TabFormat);
    FixDigitsChk = new QCheckBox(TabFormat);
    DigitsBox = new QLineEdit(TabFormat);
    // Read-only, so after loading the value changes through DigitsSpin alone and stays within its
    // limits.
    DigitsBox->setReadOnly(true);
    DigitsUp = Spin(QStringLiteral("+"), TabFormat);
    DigitsDown = Spin(QStringLiteral("-"), TabFormat);
    PageChk = new QCheckBox(TabFormat);
    SepChk = new QCheckBox(TabFormat);
    SepBox = new QLineEdit(TabFormat);
    RestartChk = new QCheckBox(TabFormat);
    SpareNoLbl = new QLabel(TabFormat);
    SparesNoBox = new QLineEdit(TabFormat);
    ChkRestartRefID = new QCheckBox(TabFormat);
    CmbRestartRefID = new QComboBox(TabFormat);
    ExampleLbl = new QLabel(TabFormat);
    Page1Lbl = new QLabel(TabFormat);
    Page1ResultLbl = new QLabel(TabFormat);
    Page2Lbl = new QLabel(TabFormat);
    Page2ResultLbl = new QLabel(TabFormat);
    FmL->addWidget(PrefixLbl, 0, 0);
    FmL->addWidget(PrefixBox, 0, 1);
    FmL->addWidget(StartValLbl, 1, 0);
    FmL->addWidget(StartValBox, 1, 1);
    FmL->addWidget(StartValUp, 1, 2);
    FmL->addWidget(StartValDown, 1, 3);
    FmL->addWidget(FixDigitsChk, 2, 0);
    FmL->addWidget(DigitsBox, 2, 1);
    FmL->addWidget(DigitsUp, 2, 2);
    FmL->addWidget(DigitsDown, 2, 3);
    FmL->addWidget(PageChk, 3, 0);
    FmL->addWidget(SepChk, 4, 0);
    FmL->addWidget(SepBox, 4, 1);
    FmL->addWidget(RestartChk, 5, 0);
    FmL->addWidget(SpareNoLbl, 6, 0);
    FmL->addWidget(SparesNoBox, 6, 1);
    FmL->addWidget(ChkRestartRefID, 7, 0);
    FmL->addWidget(CmbRestartRefID, 7, 1);
    FmL->addWidget(ExampleLbl, 8, 0);
    FmL->addWidget(Page1Lbl, 9, 0);
    FmL->addWidget(Page1ResultLbl, 9, 1, 1, 3);
    FmL->addWidget(Page2Lbl, 10, 0);
    FmL->addWidget(Page2ResultLbl, 10, 1, 1, 3);
    PageControl->addTab(TabFormat, QString());

    // ---- tab 2: symbol
    auto* TabSymbol = new QWidget;
    auto* SL = new QGridLayout(TabSymbol);
    SymbolLbl = new QLabel(TabSymbol);
    SymbolBox = new QLineEdit(TabSymbol);
    SymbolBox->setReadOnly(true);
    BrowseBtn = Button(String(), TabSymbol);
    VertLinePosGrp = new TOptionRadioGroup(TabSymbol);
    SL->addWidget(SymbolLbl, 0, 0);
    SL->addWidget(SymbolBox, 1, 0);
    SL->addWidget(BrowseBtn, 1, 1);
    SL->addWidget(VertLinePosGrp, 2, 0, 1, 2);
    SL->setRowStretch(3, 1);
    PageControl->addTab(TabSymbol, QString());

    // ---- tab 3: signals
    auto* TabSignals = new QWidget;
    auto* GL = new QGridLayout(TabSignals);
    SrcLabel = new QLabel(TabSignals);
    DstLabel = new QLabel(TabSignals);
    SrcList = new QListWidget(TabSignals);
    SrcList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The source list sorts itself, so signals moved back fall into alphabetical place. The
    // excluded list is not sorted and shows its entries in the order they were added.
    SrcList->setSortingEnabled(true);
    DstList = new QListWidget(TabSignals);
    DstList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* Moves = new QVBoxLayout;
    IncludeBtn = Button(QStringLiteral(">"), TabSignals);
    IncAllBtn = Button(QStringLiteral(">>"), TabSignals);
    ExcludeBtn = Button(QStringLiteral("<"), TabSignals);
    ExAllBtn = Button(QStringLiteral("<<"), TabSignals);
    // Nothing can be moved back until SetButtons has looked at the lists, which first happens when
    // the signals tab is opened.
    ExcludeBtn->setEnabled(false);
    ExAllBtn->setEnabled(false);
    for (QPushButton* B : {IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn})
        Moves->addWidget(B);
    Moves->addStretch();
    GL->addWidget(SrcLabel, 0, 0);
    GL->addWidget(DstLabel, 0, 2);
    GL->addWidget(SrcList, 1, 0);
    GL->addLayout(Moves, 1, 1);
    GL->addWidget(DstList, 1, 2);
    PageControl->addTab(TabSignals, QString());

    // ---- buttons
    auto* Buttons = new QHBoxLayout;
    AllBtn = Button(String(), this);
    PageBtn = Button(String(), this);
    PagesBtn = Button(String(), this);
    CloseBtn = Button(String(), this);
    CancelBtn = Button(String(), this);
    CloseBtn->setDefault(true);
    for (QPushButton* B : {AllBtn, PageBtn, PagesBtn, CloseBtn, CancelBtn})
        Buttons->addWidget(B);
    Main->addLayout(Buttons);

    // ---- events
    const auto RuleAndExample = [this] {
        ControlRule();
        Example();
    };
    connect(SinglePotGrp, &TOptionRadioGroup::ItemClicked, this, [this] { SinglePotGrpClick(); });
    // clicked, like activated below, reports user actions and not changes made by code, so Load
    // can set these controls without running the rule each time.
    for (QCheckBox* C : {PageChk, SepChk, FixDigitsChk, RestartChk, ChkRestartRefID})
        connect(C, &QCheckBox::clicked, this, RuleAndExample);
    connect(LockedChk, &QCheckBox::clicked, this, [this] { ControlRule(); });
    connect(CmbNumbering, &QComboBox::activated, this, RuleAndExample);
    for (QLineEdit* E : {StartValBox, PrefixBox})
        connect(E, &QLineEdit::textChanged, this, [this] { Example(); });
    // textEdited reports typing and not setText. The handler can therefore correct the text
    // without calling itself, while textChanged still refreshes the example after the correction.
    connect(SparesNoBox, &QLineEdit::textEdited, this,
            [this](const QString& T) { SparesNoBoxEdited(T); });
    connect(SparesNoBox, &QLineEdit::textChanged, this, [this] { Example(); });
    connect(SepBox, &QLineEdit::textEdited, this, [this](const QString& T) { SepBoxEdited(T); });
    connect(SepBox, &QLineEdit::textChanged, this, [this] { Example(); });
    connect(DigitsUp, &QToolButton::clicked, this, [this] { DigitsSpin(true); });
    connect(DigitsDown, &QToolButton::clicked, this, [this] { DigitsSpin(false); });
    connect(StartValUp, &QToolButton::clicked, this, [this] { StartValSpin(true); });
    connect(StartValDown, &QToolButton::clicked, this, [this] { StartValSpin(false); });
    connect(PageControl, &QTabWidget::currentChanged, this,
            [this](int I) { PageControlChange(I); });
    connect(IncludeBtn, &QPushButton::clicked, this, [this] { MoveSelected(SrcList, DstList); });
    connect(ExcludeBtn, &QPushButton::clicked, this, [this] { MoveSelected(DstList, SrcList); });
    connect(IncAllBtn, &QPushButton::clicked, this, [this] { MoveAll(SrcList, DstList); });
    connect(ExAllBtn, &QPushButton::clicked, this, [this] { MoveAll(DstList, SrcList); });
    connect(BrowseBtn, &QPushButton::clicked, this, [this] { BrowseBtnClick(); });
    connect(AllBtn, &QPushButton::clicked, this, [this] { Close(wnr_All); });
    connect(PageBtn, &QPushButton::clicked, this, [this] { Close(wnr_Page); });
    connect(PagesBtn, &QPushButton::clicked, this, [this] { Close(wnr_Pages); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { Close(wnr_Close); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { Close(wnr_Cancel); });
    PageControl->setCurrentIndex(0);
    LoadFormPos(this, FormPos());
}

TWireNoDialog::~TWireNoDialog()
{
    // Runs before the base class and the child widgets are destroyed, so the geometry is still
    // there to save, whichever way the dialog was closed.
    SaveFormPos(this, FormPos());
}

void TWireNoDialog::SetCaptions()
{
    const auto T = [](Word N) { return GetLanguageText(N); };
    SetCaptionText(1284);
    LockedChk->setText(T(2361));
    // In tab order: function, format, symbol, signals. PageControlChange depends on signals
    // staying at index 3.
    const Word Tabs[] = {1285, 1291, 1286, 1287};
    for (int i = 0; i < 4; ++i)
        PageControl->setTabText(i, T(Tabs[i]));
    findChild<QGroupBox*>(QStringLiteral("WarningGrp"))->setTitle(T(1288));
    Line1->setText(T(1289));
    Line2->setText(T(1290));
    PageChk->setText(T(1292));
    SepChk->setText(T(1644));
    FixDigitsChk->setText(T(1293));
    RestartChk->setText(T(1294));
    PrefixLbl->setText(T(1964));
    StartValLbl->setText(T(1295));
    SpareNoLbl->setText(T(1296));
    ExampleLbl->setText(T(1297));
    Page1Lbl->setText(T(1298));
    Page2Lbl->setText(T(1299));
    SinglePotGrp->setTitle(T(1300));
    // Index 1 is the single wire setting; Load, Store and ControlRule test for that position.
    SinglePotGrp->SetItems({T(1301), T(1302)});
    SinglePotGrp->LayOutItems();
    ThrueTermsChk->setText(T(1303));
    CableWiresChk->setText(T(1313));
    FunctionGrp->setTitle(T(1314));
    // The entries must follow the numeric order of TWireNoMode, because the item index is
    // converted directly to and from it.
    FunctionGrp->SetItems({T(1304), T(1305), T(1306), T(1307), T(1308)});
    FunctionGrp->LayOutItems();
    findChild<QGroupBox*>(QStringLiteral("CornerGrp"))->setTitle(T(1647));
    findChild<QGroupBox*>(QStringLiteral("MainDirGrp"))->setTitle(T(1648));
    HorizontalChk->setText(T(1649));
    VerticalChk->setText(T(1650));
    SymbolLbl->setText(T(1309));
    BrowseBtn->setText(T(1073));
    VertLinePosGrp->setTitle(T(1604));
    VertLinePosGrp->SetItems({T(1605), T(1606)});
    VertLinePosGrp->LayOutItems();
    SrcLabel->setText(T(1310));
    DstLabel->setText(T(1311));
    ChkRestartRefID->setText(T(4387));
    // Cleared first so that a repeated call does not double the entries.
    CmbRestartRefID->clear();
    // The order is fixed by the index mapping in Load and the Parts array in Store: rrFuncID,
    // rrLocID, rrProdID, rrFullRefID.
    CmbRestartRefID->addItems({T(4389), T(4388), T(4538), T(4390)});
    LblNumbering->setText(T(4446));
    CmbNumbering->clear();
    CmbNumbering->addItems({T(4447), T(4448)});
    AllBtn->setText(T(1645));
    PageBtn->setText(T(1646));
    PagesBtn->setText(T(634) + QStringLiteral("..."));
    CloseBtn->setText(T(75));
    CancelBtn->setText(T(56));
}

bool TWireNoDialog::Consecutive() const
{
    // An index of -1, meaning nothing is selected, also counts as consecutive.
    return CmbNumbering->currentIndex() <= 0;
}

// Fills the controls from AData. The project may be null, but if given it must outlive the dialog,
// because the pointer is kept for the signal scan, the reference checks and the mounting mode
// check.
void TWireNoDialog::Load(TDrawing* AProject, const TWireNoData& AData, bool APageIsSchematic)
{
    FProject = AProject;
    FPageIsSchematic = APageIsSchematic;
    SinglePotGrp->SetItemIndex(AData.SingleWire() ? 1 : 0);
    ThrueTermsChk->setChecked(AData.ThroughTerms());
    ThrueTermsChk->setEnabled(!AData.SingleWire());
    CableWiresChk->setChecked(AData.InclCables());
    FunctionGrp->SetItemIndex(int(AData.WireNoMode()));
    // The direction packs two choices into one number: corner times two, plus one for horizontal.
    // Direction 5 gives corner 5 / 2 = 2, RightHiChk, and remainder 1, HorizontalChk; Store puts 2
    // * 2 + 1 = 5 together again. The corner array here must keep the same order as in Store, and
    // the value must lie between 0 and 7.
    FLoadedDir = int(AData.WireNoDir());
    QRadioButton* Corners[] = {LeftLoChk, LeftHiChk, RightHiChk, RightLoChk};
    Corners[FLoadedDir / 2]->setChecked(true);
    (FLoadedDir % 2 ? HorizontalChk : VerticalChk)->setChecked(true);
    LockedChk->setChecked(AData.Locked());
    PrefixBox->setText(AData.Prefix());
    StartValBox->setText(QString::number(AData.StartValue()));
    FixDigitsChk->setChecked(AData.FixDigits());
    DigitsBox->setText(QString::number(AData.DigitsNo()));
    PageChk->setChecked(AData.InclPageNo());
    SepChk->setChecked(AData.PageSep());
    SepBox->setText(String(AData.Separator()));
    RestartChk->setChecked(AData.PageRestart());
    SparesNoBox->setText(QString::number(AData.PageSpares()));
    // In a drawing that does not use reference designations the box stays unticked, and a later
    // Store then writes rrNone.
    const bool UsesRefs = AProject && AProject->ReferenceIDs() && AProject->ReferenceIDs()->InUse();
    ChkRestartRefID->setChecked(AData.RefIDRestartPart() != rrNone && UsesRefs);
    switch (AData.RefIDRestartPart()) {
    case rrFuncID:
        CmbRestartRefID->setCurrentIndex(0);
        break;
    case rrProdID:
        CmbRestartRefID->setCurrentIndex(2);
        break;
    case rrFullRefID:
        CmbRestartRefID->setCurrentIndex(3);
        break;
    // Covers rrLocID and also rrNone, so ticking the restart box for the first time starts with
    // rrLocID.
    default:
        CmbRestartRefID->setCurrentIndex(1);
    }
    CmbNumbering->setCurrentIndex(AData.Numbering() == wn_NetNameConnection ? 1 : 0);
    SymbolBox->setText(AData.SymbolName());
    VertLinePosGrp->SetItemIndex(AData.RotateRight() ? 1 : 0);
    // Exclusions are loaded straight away; the signals still included are collected when their tab
    // is first opened.
    DstList->clear();
    if (const TStringList* Exc = AData.ExcSignals())
        for (int i = 0; i < Exc->Count(); ++i)
            DstList->addItem(Exc->Strings(i));
    // The setText calls above may already have run Example on half-loaded controls, so the stored
    // format is put back here. The closing Example call rebuilds it for consecutive numbering;
    // with connection numbering it returns early and the stored format remains.
    FFormatStr = AData.FormatStr();
    LabelInfo->setText(GetWNInfo());
    BrowseBtn->setEnabled(bool(SymbolBrowser()));
    ControlRule();
    Example();
}

// Shows a substitute text in parentheses when there is no project or no number has been used yet.
String TWireNoDialog::GetWNInfo() const
{
    const String Last = FProject ? FProject->GetLastUsedWireNo() : String();
    return Format(GetLanguageText(4229),
                  {Last.isEmpty() ? u'(' + GetLanguageText(6) + u')' : Last});
}

// Writes the controls back to AData after the dialog has closed. It may ask isEnabled, which
// closing does not change, but not isVisible, which is false for a hidden dialog.
void TWireNoDialog::Store(TWireNoData& AData) const
{
    AData.SetSingleWire(SinglePotGrp->ItemIndex() == 1);
    // Through terminals do not combine with single wire. The check reads the value set one line
    // above, so the order matters.
    AData.SetThroughTerms(!AData.SingleWire() && ThrueTermsChk->isChecked());
    AData.SetInclCables(CableWiresChk->isChecked());
    // Without a selection the index is -1; max turns that into the first mode.
    AData.SetWireNoMode(TWireNoMode(std::max(0, FunctionGrp->ItemIndex())));
    // Stays -1 when no corner is selected, and the stored direction is then left alone.
    int Dir = -1;
    const QRadioButton* Corners[] = {LeftLoChk, LeftHiChk, RightHiChk, RightLoChk};
    for (int i = 0; i < 4; ++i)
        if (Corners[i]->isChecked())
            Dir = 2 * i;
    if (Dir >= 0)
        AData.SetWireNoDir(TWireNoDirection(Dir + (HorizontalChk->isChecked() ? 1 : 0)));
    AData.SetLocked(LockedChk->isChecked());
    AData.SetPrefix(PrefixBox->text().trimmed());
    Integer N = 0;
    // Text that is not a number leaves the stored start value as it was; digits and spares below
    // are treated likewise.
    if (IsNumber(StartValBox->text(), N))
        AData.SetStartValue(N);
    AData.SetFixDigits(FixDigitsChk->isChecked());
    if (IsNumber(DigitsBox->text(), N))
        AData.SetDigitsNo(N);
    // ControlRule disables boxes without unticking them, so a ticked but disabled box counts as
    // off. With fixed digits switched off, for example, the page number is stored as false
    // although its tick is still there.
    AData.SetInclPageNo(PageChk->isChecked() && PageChk->isEnabled());
    AData.SetPageSep(SepChk->isChecked() && SepChk->isEnabled());
    // The separator is exactly one character, a space if the box is empty.
    AData.SetSeparator(SepBox->text().isEmpty() ? u' ' : SepBox->text().at(0));
    AData.SetPageRestart(RestartChk->isChecked() && RestartChk->isEnabled());
    if (IsNumber(SparesNoBox->text(), N))
        AData.SetPageSpares(N);
    if (!ChkRestartRefID->isChecked()) {
        AData.SetRefIDRestartPart(rrNone);
    } else {
        const TRefIDPart Parts[] = {rrFuncID, rrLocID, rrProdID, rrFullRefID};
        // Clamping turns a missing selection, -1, into the first part and keeps the index inside
        // the array.
        AData.SetRefIDRestartPart(Parts[std::clamp(CmbRestartRefID->currentIndex(), 0, 3)]);
    }
    AData.SetNumbering(CmbNumbering->currentIndex() == 1 ? wn_NetNameConnection
                                                         : wn_ConsecutiveNumbering);
    AData.SetSymbolName(SymbolBox->text().trimmed());
    AData.SetRotateRight(VertLinePosGrp->ItemIndex() == 1);
    // The exclusions are written only after a move button was used; otherwise the stored list is
    // not touched.
    if (FSignalsChanged) {
        TStringList List;
        for (const String& S : Items(DstList))
            List.Add(S);
        AData.SetExcSignals(&List);
    }
    // The setters above drop the format whenever a part of it changed; the dialog's own goes
    // in last.
    AData.SetFormatStr(FFormatStr);
    AData.SetSplitVariants(false);
}

// Applies the dependencies between the options: fixed digits allow the page number, and the page
// number allows separator and restart per page. Each state is set before the next one reads it, so
// the order of the lines counts. Connection numbering hides the whole group.
void TWireNoDialog::ControlRule()
{
    const bool Cons = Consecutive();
    const bool Fixed = FixDigitsChk->isEnabled() && FixDigitsChk->isChecked() && Cons;
    DigitsBox->setVisible(Fixed && Cons);
    DigitsUp->setVisible(Fixed && Cons);
    DigitsDown->setVisible(Fixed && Cons);
    PageChk->setEnabled(Fixed);
    // Page options and the restart by reference part exclude each other: a ticked restart makes
    // PageNo false here, and a true PageNo disables the restart box below.
    const bool PageNo =
        PageChk->isChecked() && PageChk->isEnabled() && !ChkRestartRefID->isChecked();
    RestartChk->setEnabled(PageNo && Cons);
    SepChk->setEnabled(PageNo && Cons);
    SepBox->setVisible(PageNo && SepChk->isChecked() && Cons);
    const TReferenceIDs* Refs = FProject ? FProject->ReferenceIDs() : nullptr;
    // Needs a drawing whose reference designations are in use and whose options put them on wire
    // numbers.
    ChkRestartRefID->setEnabled(!PageNo && Refs && Refs->InUse() &&
                                Refs->RefGenerelOption().fRefOnWireNos && Cons);
    CmbRestartRefID->setVisible(ChkRestartRefID->isChecked() && Cons);
    for (QWidget* W : std::initializer_list<QWidget*>{
             StartValLbl, StartValBox, StartValUp, StartValDown, FixDigitsChk, RestartChk,
             SpareNoLbl, SparesNoBox, PageChk, SepChk, ChkRestartRefID})
        W->setVisible(Cons);
    // Single wire permits consecutive numbering only. setCurrentIndex does not emit activated, so
    // this does not call the rule again.
    if (SinglePotGrp->ItemIndex() == 1)
        CmbNumbering->setCurrentIndex(0);
    CmbNumbering->setEnabled(SinglePotGrp->ItemIndex() == 0);
    // The lock blocks the three buttons that start numbering; closing and saving the settings
    // remains possible. Numbering one page also needs a schematic as the current page.
    const bool Free = !LockedChk->isChecked();
    AllBtn->setEnabled(Free);
    PagesBtn->setEnabled(Free);
    PageBtn->setEnabled(Free && FPageIsSchematic);
    CloseBtn->setEnabled(true);
}

// Does more than show a preview: it rebuilds FFormatStr, which Store saves. A new control that
// affects the format must therefore lead here as well.
void TWireNoDialog::Example()
{
    if (!Consecutive()) {
        const String P = PrefixBox->text();
        // Connection numbers do not use the number format, so fixed samples are shown. Prefix "W"
        // gives "W-Q1:2, W-K5:3, W-Q7:2".
        Page1Lbl->setText(Format(QStringLiteral("%s-Q1:2, %s-K5:3, %s-Q7:2"), {P, P, P}));
        Page1ResultLbl->clear();
        Page2Lbl->clear();
        Page2ResultLbl->clear();
        return;
    }
    // The other branch overwrites or clears these labels, so they are set again when the method
    // changes back.
    Page1Lbl->setText(GetLanguageText(1298));
    Page2Lbl->setText(GetLanguageText(1299));
    const bool PageNo = PageChk->isChecked() && PageChk->isEnabled();
    const bool Sep = SepChk->isChecked() && SepChk->isEnabled();
    const QChar SepChar = SepBox->text().isEmpty() ? u' ' : SepBox->text().at(0);
    Integer Digits = 0;
    // If the digits cannot be read, the previous format stays in force.
    if (IsNumber(DigitsBox->text(), Digits))
        FFormatStr = BuildWireNoFormat(PrefixBox->text().trimmed(), FixDigitsChk->isChecked(),
                                       PageNo, Digits, SepChar, Sep);
    const bool Restart =
        FixDigitsChk->isChecked() && PageNo && RestartChk->isEnabled() && RestartChk->isChecked();
    Integer S = 0;
    if (!IsNumber(StartValBox->text(), S))
        S = 0;
    // When Format raises an exception the number is shown as empty text, so the exception does not
    // leave a Qt slot.
    const auto Number = [this](Integer AValue, const String& APage) {
        try {
            return Format(FFormatStr, {AValue, APage});
        } catch (const Exception&) {
            return String();
        }
    };
    // The example assumes 25 numbers on the first page: a start value of 1 shows 1 to 25 in the
    // current format.
    Page1ResultLbl->setText(Number(S, "1") + QStringLiteral(" - ") + Number(S + 24, "1"));
    Integer Spares = 0;
    // Without a restart the second page continues after the 25 numbers and the spares: start 1
    // with 5 spares gives 1 + 25 + 5 = 31, shown up to 50. With a restart it begins at 1 again and
    // ends at 20. Unreadable spares count as 0.
    const Integer Start2 =
        Restart ? S : S + 25 + (IsNumber(SparesNoBox->text(), Spares) ? Spares : 0);
    Page2ResultLbl->setText(Number(Start2, "2") + QStringLiteral(" - ") + Number(Start2 + 19, "2"));
}

void TWireNoDialog::SinglePotGrpClick()
{
    ThrueTermsChk->setEnabled(SinglePotGrp->ItemIndex() == 0);
    // Must happen before ControlRule, which reads the numbering method at its start to decide what
    // is visible.
    if (SinglePotGrp->ItemIndex() == 1)
        CmbNumbering->setCurrentIndex(0);
    ControlRule();
    Example();
}

// Keeps the value between 2 and 9; unreadable text becomes 2 without a further step. The digits
// box has no textChanged connection, so Example has to be called here.
void TWireNoDialog::DigitsSpin(bool AUp)
{
    Integer V = 0;
    if (!IsNumber(DigitsBox->text(), V))
        V = 2;
    else if (AUp && V < 9)
        ++V;
    else if (!AUp && V > 2)
        --V;
    DigitsBox->setText(QString::number(V));
    Example();
}

// Counting down stops at 1 and counting up at the largest Integer; unreadable text becomes 0. No
// call to Example is needed, because setText triggers it through textChanged.
void TWireNoDialog::StartValSpin(bool AUp)
{
    Integer V = 0;
    if (!IsNumber(StartValBox->text(), V))
        V = 0;
    else if (AUp && V < std::numeric_limits<Integer>::max())
        ++V;
    else if (!AUp && V > 1)
        --V;
    StartValBox->setText(QString::number(V));
}

// Replaces whatever is not an ASCII digit by 0 and keeps two characters: "a5" becomes "05" and
// "123" becomes "12". Empty text stays empty, and Store then keeps the old number of spares.
void TWireNoDialog::SparesNoBoxEdited(const String& AText)
{
    String T;
    for (QChar C : AText)
        T += C.isDigit() && C.unicode() < 128 ? C : u'0';
    T = T.left(2);
    // Set only when it differs, because setText moves the cursor to the end.
    if (T != AText)
        SparesNoBox->setText(T);
}

void TWireNoDialog::SepBoxEdited(const String& AText)
{
    String T = AText;
    // The separator becomes part of a format string, where a percent sign would begin a
    // placeholder. Replacing comes before cutting, so "%-" ends up as a single space.
    T.replace(u'%', u' ');
    T = T.left(1);
    if (T != AText)
        SepBox->setText(T);
}

void TWireNoDialog::PageControlChange(int AIndex)
{
    // The scan over the pages runs once per dialog. A second run would add signals again that are
    // already in the list.
    if (AIndex != 3 || FSignalsLoaded)
        return;
    // The set merges a signal that occurs on several pages into one entry.
    std::set<String> Names;
    for (int p = 0; FProject && p < FProject->Pages()->Count(); ++p) {
        const TDocPage* Page = FProject->Pages()->Page(p);
        if (Page->PageFunction() != pf_Normal || Page->PageType() != pt_Schematic)
            continue;
        for (int s = 0; s < Page->SymbolCount(); ++s) {
            TGdrSymbol* S = Page->Symbols()->Symbol(s);
            if (S->SymbolType1() == st_Signal && S->SymbolTexts())
                Names.insert(S->SymbolTexts()->StringFullName());
        }
    }
    // Names already excluded are left out, so a signal does not appear on both sides. Exclusions
    // that no longer occur in the drawing remain in their list.
    const QStringList Excluded = Items(DstList);
    for (const String& N : Names)
        if (!Excluded.contains(N))
            SrcList->addItem(N);
    SetButtons();
    FSignalsLoaded = true;
}

void TWireNoDialog::MoveSelected(QListWidget* ASource, QListWidget* ADest)
{
    int First = -1;
    // Goes from the bottom up because takeItem shifts the rows behind it. First ends as the
    // topmost row moved, and takeItem and addItem pass the ownership of the item from one list to
    // the other.
    for (int i = ASource->count() - 1; i >= 0; --i)
        if (ASource->item(i)->isSelected()) {
            First = i;
            ADest->addItem(ASource->takeItem(i));
        }
    ASource->clearSelection();
    if (ASource->count() > 0) {
        // Selects the row that moved up into the gap, so the button can be pressed repeatedly.
        // Moving row 2 of three rows leaves two, and min(2, 1) selects row 1.
        const int At = std::min(std::max(First, 0), ASource->count() - 1);
        ASource->item(At)->setSelected(true);
        ASource->setCurrentRow(At);
    }
    FSignalsChanged = true;
    SetButtons();
}

void TWireNoDialog::MoveAll(QListWidget* ASource, QListWidget* ADest)
{
    while (ASource->count() > 0)
        ADest->addItem(ASource->takeItem(0));
    FSignalsChanged = true;
    SetButtons();
}

// Depends on the lists having entries, not on a selection, and must run after each change to them.
void TWireNoDialog::SetButtons()
{
    IncludeBtn->setEnabled(SrcList->count() > 0);
    IncAllBtn->setEnabled(SrcList->count() > 0);
    ExcludeBtn->setEnabled(DstList->count() > 0);
    ExAllBtn->setEnabled(DstList->count() > 0);
}

// Asks for confirmation when single wire numbering meets a join that fails its mounting mode
// check. Removing numbers, the other wire setting or a missing project need no check and answer
// true.
bool TWireNoDialog::MountingModeConfirmed()
{
    if (FunctionGrp->ItemIndex() == int(wm_Remove) || SinglePotGrp->ItemIndex() != 1 || !FProject)
        return true;
    bool Fails = false;
    // One failing join is enough, so both loops stop at the first.
    for (int p = 0; !Fails && p < FProject->Pages()->Count(); ++p) {
        const TDocPage* Page = FProject->Pages()->Page(p);
        if (!Page->NormalOrPowerSchematic() || !Page->Joins())
            continue;
        for (int j = 0; !Fails && j < Page->Joins()->Count(); ++j)
            if (const TJoin* J = Page->Joins()->Items(j); J && !J->CheckMountingMode(nullptr))
                Fails = true;
    }
    return !Fails || AskOkCancel(GetLanguageText(1284), GetLanguageText(1315), mtWarning) == 1;
}

// A declined warning returns before FResult is set and leaves the dialog open. Close and cancel
// skip the check because they start no numbering.
void TWireNoDialog::Close(int AResult)
{
    if ((AResult == wnr_All || AResult == wnr_Page || AResult == wnr_Pages) &&
        !MountingModeConfirmed())
        return;
    FResult = AResult;
    if (AResult == wnr_Cancel)
        reject();
    else
        accept();
}

void TWireNoDialog::BrowseBtnClick()
{
    // FDocWindow is set by ShowWireNoDialog after construction; without it, or when the password
    // check fails, the click has no effect.
    if (!SymbolBrowser() || !FDocWindow || !FDocWindow->CheckSavePassword(false, false))
        return;
    String File = SymbolBox->text();
    TSymbolType Type = st_Normal;
    if (!SymbolBrowser()(*FDocWindow, File, Type) || File.isEmpty())
        return;
    // Only a wire number symbol is taken over; any other type brings an error message and leaves
    // the box unchanged.
    if (Type == st_WireNumber)
        SymbolBox->setText(File);
    else
        ErrorMessageBox(GetLanguageText(1312));
}

// Gives the method as the number of a TWireNoNumbering value, with 0 as the default when there is
// no application data or no entry.
int ReadNumberingMethod(const TDrawing& AProject)
{
    const TApplicationData* D = AProject.ApplicationData();
    return D ? D->ReadInteger(MethodSection, MethodKey, 0) : 0;
}

void WriteNumberingMethod(TDrawing& AProject, int AMethod)
{
    if (TApplicationData* D = AProject.ApplicationData())
        D->WriteInteger(MethodSection, MethodKey, AMethod);
}

int ShowWireNoDialog(TDocWindow& AWindow, TWireNoData& AData)
{
    int Result = wnr_Cancel;
    TDrawing* Project = AWindow.Drawing();
    {
        // The inner block destroys the form, and so saves its position, before the pending
        // messages are processed below.
        TWireNoDialog Form;
        Form.FDocWindow = &AWindow;
        Form.SetCaptions();
        // The method kept with the drawing takes precedence over the one in AData and is set
        // before Load shows it. This also remains after a cancel.
        if (Project)
            AData.SetNumbering(TWireNoNumbering(ReadNumberingMethod(*Project)));
        Form.Load(Project, AData, AWindow.CurPage() && AWindow.CurPage()->NormalSchematic());
        if (RunForm(&Form, QStringLiteral("TWireNoDialog")))
            Result = Form.Result();
        // Plain closing saves the settings too. The file is marked as changed in these cases even
        // if the user altered nothing.
        if (Result == wnr_All || Result == wnr_Page || Result == wnr_Pages || Result == wnr_Close) {
            Form.Store(AData);
            if (Project)
                WriteNumberingMethod(*Project, int(AData.Numbering()));
            AWindow.FileHasChanged();
        }
    }
    ProcessMessagesGuarded();
    return Result;
}

// Checks for duplicate wire numbers alone and returns the messages; the window appears only if
// there are any.
QStringList ShowWirenumbersDesignCheckErrors(TDrawing& AProject)
{
    TDesignCheckOptions Options;
    Options.CheckKinds = TDesignCheckKinds({dcWireNoDublets});
    Options.MaxConns = 2;
    Options.MaxJumpers = 2;
    QStringList Messages;
    TDesignCheck Check(&AProject);
    Check.CheckNet(Options, [&Messages](TDesignCheckKind, TObject*, TDocPage*, const String& AMsg) {
        // The same message can be reported more than once; it is listed once, ignoring upper and
        // lower case.
        if (!Messages.contains(AMsg, Qt::CaseInsensitive))
            Messages << AMsg;
    });
    if (!Messages.isEmpty())
        ShowTextWindow(Format(GetLanguageText(2912), {int(Messages.size())}), Messages, 380, 400);
    return Messages;
}

void RegisterWireNoDialog()
{
    SetWireNumberDialog([](TDocWindow& AWindow) {
        TWireNumberChoice Choice;
        TDrawing* Project = AWindow.Drawing();
        // The choice is returned in its default state here, just as after a cancel.
        if (!Project || !Project->WireNoData())
            return Choice;
        switch (ShowWireNoDialog(AWindow, *Project->WireNoData())) {
        case wnr_All:
            Choice.Button = TWireNumberChoice::All;
            // Called later by the receiver, so the window must still exist then. The drawing is
            // fetched anew instead of keeping the Project pointer.
            Choice.AfterAllPages = [&AWindow] {
                if (AWindow.Drawing())
                    ShowWirenumbersDesignCheckErrors(*AWindow.Drawing());
            };
            break;
        case wnr_Page:
            Choice.Button = TWireNumberChoice::Page;
            break;
        case wnr_Pages: {
            Choice.Button = TWireNumberChoice::Pages;
            TStringList Names;
            std::vector<TDocPage*> Pages;
            // Names and Pages grow together, so a position in the selection list leads to its
            // page. If the drawing holds a schematic, a list and a schematic, position 1 is the
            // third page.
            for (int p = 0; p < Project->Pages()->Count(); ++p)
                if (TDocPage* Page = Project->Pages()->Page(p); Page->PageType() == pt_Schematic) {
                    Names.Add(Page->PageNumber());
                    Pages.push_back(Page);
                }
            int Index = -1;
            QList<int> Chosen;
            // If the selection is cancelled, the button is still Pages but ChosenPages stays
            // empty.
            if (SelectFromList(GetLanguageText(1284), GetLanguageText(634), Names, true, true,
                               Index, true, &Chosen))
                for (int I : Chosen)
                    if (I >= 0 && I < int(Pages.size()))
                        Choice.ChosenPages.push_back(Pages[size_t(I)]);
            break;
        }
        case wnr_Close:
            Choice.Button = TWireNumberChoice::Close;
            break;
        default:
            break;
        }
        return Choice;
    });
}
