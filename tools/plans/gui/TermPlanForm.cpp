#include "TermPlanForm.h"

#include "PlanTestMenus.h"
#include "SymbolSubstDlg.h"

#include "tools/plans/app/PlanStart.h"
#include "tools/plans/core/PlanTermSettings.h"
#include "tools/toolclient/ClientReceiver.h"
#include "tools/toolclient/FrameCriterias.h"
#include "tools/toolclient/Kvn.h"
#include "tools/toolkit/EditValid.h"
#include "tools/toolkit/MemCombobox.h"
#include "tools/toolkit/SymbolTextFrame.h"
#include "tools/toolkit/UICBase.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace plan {

namespace {

// The program's message when it terminates.

// A picture of the notation: terminals in a row, or cable lines.
QIcon NotationIcon(bool ACable)
{
    QPixmap Pixmap(32, 32);
    Pixmap.fill(Qt::white);
    QPainter P(&Pixmap);
    P.setPen(QPen(Qt::black, 1));
    if (ACable) {
        for (int y = 8; y <= 24; y += 8)
            P.drawLine(4, y, 28, y);
        P.drawLine(16, 4, 16, 28);
    } else {
        for (int y = 4; y < 28; y += 8)
            P.drawRect(12, y, 8, 6);
    }
    return QIcon(Pixmap);
}

QWidget* Page(QTabWidget* ATabs, const char* AName)
{
    auto* W = new QWidget(ATabs);
    W->setObjectName(QString::fromLatin1(AName));
    ATabs->addTab(W, String());
    return W;
}

} // namespace

TFormMain::TFormMain(TPlanWindowHost& AHost, QWidget* AParent) : QDialog(AParent), FHost(AHost)
{
    setObjectName(QStringLiteral("FormMain"));
    auto* Outer = new QVBoxLayout(this);
    auto* Row = new QHBoxLayout;
    Outer->addLayout(Row, 1);
    PageControl = Named(new QTabWidget(this), "PageControl");
    PageControl->setUsesScrollButtons(false);
    Row->addWidget(PageControl, 1);

    const TSettingsButtons Buttons = AddSettingsButtons(this, Row, "BtnSaveDefaults");
    BtnOk = Buttons.Ok;
    BtnCancel = Buttons.Cancel;
    BtnLoadDefaults = Buttons.LoadDefaults;
    BtnSaveDefaults = Buttons.SaveDefaults;
    BtnLoadSystemDefaults = Buttons.LoadSystemDefaults;
    // Shown for an existing plan only.
    BtnLoadDefaults->hide();
    BtnSaveDefaults->hide();
    StatusBar = Named(new QStatusBar(this), "StatusBar");
    StatusBar->setSizeGripEnabled(false);
    Outer->addWidget(StatusBar);

    BuildConnTab();
    BuildCriteriasTab();
    BuildPagesTab();
    BuildSymbolsTab();
    BuildWiresTab();
    BuildRefineTabs();

    // The fields exist, so the window's own check texts can be set.
    SetValidationTexts();

    connect(BtnOk, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(BtnSaveDefaults, &QToolButton::clicked, this, [this] { SaveDefaultsClick(); });
    connect(BtnLoadDefaults, &QToolButton::clicked, this, [this] { LoadDefaultsClick(); });
    connect(BtnLoadSystemDefaults, &QToolButton::clicked, this, [this] { LoadDefaultsClick(); });

    PopupMenuTest = new QMenu(this);
    PopupMenuTest->setObjectName(QStringLiteral("PopupMenuTest"));
    PopupMenuTest->addAction(QStringLiteral("&About"), this, [] { ShowPlanVersionInfo(); });
    PopupMenuTest->addAction(QStringLiteral("&Show drawing area"), this, [this] {
        if (TKvn* Kvn = FHost.Facade())
            OutlineDrawingArea(*Kvn);
    });
    PopupMenuTest->addAction(QStringLiteral("TestDlg"), this, [this] {
        if (TKvn* Kvn = FHost.Facade())
            ShowSymbolTestWindow(*Kvn, this);
    });
    PopupMenuTest->addAction(QStringLiteral("&Show debug log"), this, [] { ShowDebugLog(); });
    PopupMenuTest->addAction(QStringLiteral("&Mem"), this,
                             [this] { setWindowTitle(MemCaption()); });
    PopupMenuTest->addAction(QStringLiteral("Free TermList, CableList, ConnList"), this, [this] {
        if (TKvn* Kvn = FHost.Facade()) {
            Kvn->FreeTermList();
            Kvn->FreeCableList();
            Kvn->FreeConnList();
        }
    });
    PopupMenuTest->addAction(QStringLiteral("Save config on page"), this, [this] {
        if (TKvn* Kvn = FHost.Facade())
            TermPageStore().SaveToPage(*Kvn, Kvn->GetCurrentPageIndex());
    });
    PopupMenuTest->addAction(QStringLiteral("Show Config"));
    PopupMenuTest->addAction(QStringLiteral("Save Config to inifile"));

    FHost.SendOnTerminate(this);
    PageControlPageHeaders->setCurrentIndex(0);
    LoadCaptions();
    PageControl->setCurrentIndex(0);
    if (!TTermUIC::GetConfig().Initialized)
        TTermUIC::LoadConfig();
    TTermWindowUIC::UpdateUIFromConfig(*this);
    UpdateEnable();
    UpdateHints();
}

TFormMain::~TFormMain() = default;

void TFormMain::BuildConnTab()
{
    TabConn = Page(PageControl, "TabConn");
    auto* L = new QVBoxLayout(TabConn);
    GroupNotation = Named(new QGroupBox(TabConn), "GroupNotation");
    auto* N = new QHBoxLayout(GroupNotation);
    BtnNotationOstrell = Named(new QToolButton(GroupNotation), "BtnNotationOstrell");
    BtnNotationCableplan = Named(new QToolButton(GroupNotation), "BtnNotationCableplan");
    auto* Notation = new QButtonGroup(this);
    for (QToolButton* B : {BtnNotationOstrell, BtnNotationCableplan}) {
        B->setCheckable(true);
        B->setIconSize(QSize(32, 32));
        B->setIcon(NotationIcon(B == BtnNotationCableplan));
        Notation->addButton(B);
        N->addWidget(B);
        connect(B, &QToolButton::clicked, this, [this] { UpdateEnable(); });
    }
    N->addStretch();
    BtnNotationOstrell->setChecked(true);
    L->addWidget(GroupNotation);

    GroupBoxDocOf = Named(new QGroupBox(TabConn), "GroupBoxDocOf");
    auto* D = new QVBoxLayout(GroupBoxDocOf);
    ChkExternal = Named(new QCheckBox(GroupBoxDocOf), "ChkExternal");
    ChkInternal = Named(new QCheckBox(GroupBoxDocOf), "ChkInternal");
    ChkExternal->setChecked(true);
    ChkInternal->setChecked(true);
    D->addWidget(ChkExternal);
    D->addWidget(ChkInternal);
    connect(ChkExternal, &QCheckBox::clicked, this, [this] { SideClicked(ChkExternal); });
    connect(ChkInternal, &QCheckBox::clicked, this, [this] { SideClicked(ChkInternal); });
    L->addWidget(GroupBoxDocOf);

    RadioGroupOrientation = Named(new TRadioGroup(TabConn), "RadioGroupOrientation");
    RadioGroupPlace = Named(new TRadioGroup(TabConn), "RadioGroupPlace");
    RadioGroupPlace->SetItems({String(), String()});
    RadioGroupPlace->SetItemIndex(0);
    L->addWidget(RadioGroupOrientation);
    L->addWidget(RadioGroupPlace);
    connect(RadioGroupOrientation, &TRadioGroup::Clicked, this, [this] { UpdateEnable(); });
    connect(RadioGroupPlace, &TRadioGroup::Clicked, this, [this] { UpdateEnable(); });

    ChkOnlyOncePerSignal = Named(new QCheckBox(TabConn), "ChkOnlyOncePerSignal");
    ChkOnlyOncePerSignalShowSignalOnly =
        Named(new QCheckBox(TabConn), "ChkOnlyOncePerSignalShowSignalOnly");
    L->addWidget(ChkOnlyOncePerSignal);
    L->addWidget(ChkOnlyOncePerSignalShowSignalOnly);
    L->addStretch();
    connect(ChkOnlyOncePerSignal, &QCheckBox::clicked, this, [this] { UpdateEnable(); });
}

void TFormMain::BuildCriteriasTab()
{
    TabCriterias = Page(PageControl, "TabCriterias");
    auto* L = new QVBoxLayout(TabCriterias);
    FrameCriterias = Named(new TFrameCriterias(TabCriterias), "FrameCriterias");
    FrameCriterias->SetEnabledFields({cf_name, cf_type, cf_article, cf_function, cf_refdes});
    L->addWidget(FrameCriterias);
    GroupIgnored = Named(new QGroupBox(TabCriterias), "GroupIgnored");
    auto* G = new QHBoxLayout(GroupIgnored);
    ListViewIgnored = Named(new QListWidget(GroupIgnored), "ListViewIgnored");
    BtnSelectIgnored = Named(new QPushButton(GroupIgnored), "BtnSelectIgnored");
    G->addWidget(ListViewIgnored, 1);
    G->addWidget(BtnSelectIgnored, 0, Qt::AlignTop);
    L->addWidget(GroupIgnored, 1);
    connect(BtnSelectIgnored, &QPushButton::clicked, this, [this] { SelectIgnoredClick(); });
}

void TFormMain::BuildPagesTab()
{
    TabPages = Page(PageControl, "TabPages");
    auto* L = new QVBoxLayout(TabPages);
    PageControlPageHeaders = Named(new QTabWidget(TabPages), "PageControlPageHeaders");
    L->addWidget(PageControlPageHeaders);
    ChkWithPageHeader = Named(new QCheckBox(TabPages), "ChkWithPageHeader");
    AddPageHeaderSheets(PageControlPageHeaders, CmbPageheader1, BtnBrowseHeader1, CmbPageheader2,
                        BtnBrowseHeader2, ChkWithPageHeader);
    connect(ChkWithPageHeader, &QCheckBox::clicked, this, [this] { UpdateEnable(); });
    connect(BtnBrowseHeader1, &QToolButton::clicked, this,
            [this] { BrowsePageHeader(FHost, this, CmbPageheader1); });
    connect(BtnBrowseHeader2, &QToolButton::clicked, this,
            [this] { BrowsePageHeader(FHost, this, CmbPageheader2); });

    GroupBoxCaption = Named(new QGroupBox(TabPages), "GroupBoxCaption");
    auto* C = new QFormLayout(GroupBoxCaption);
    MemComboBoxExtHeadline = Named(new TPlanMemCombobox(GroupBoxCaption), "MemComboBoxExtHeadline");
    MemComboBoxIntHeadline = Named(new TPlanMemCombobox(GroupBoxCaption), "MemComboBoxIntHeadline");
    MemComboBoxExtHeadline->setEditable(true);
    MemComboBoxIntHeadline->setEditable(true);
    C->addRow(new QLabel(GroupBoxCaption), MemComboBoxExtHeadline);
    C->addRow(new QLabel(GroupBoxCaption), MemComboBoxIntHeadline);
    L->addWidget(GroupBoxCaption);
    RadioPlacementMethod = Named(new TRadioGroup(TabPages), "RadioPlacementMethod");
    L->addWidget(RadioPlacementMethod);
    CheckboxNewPage = Named(new QCheckBox(TabPages), "CheckboxNewPage");
    ChkSetPageRefDes = Named(new QCheckBox(TabPages), "ChkSetPageRefDes");
    L->addWidget(CheckboxNewPage);
    L->addWidget(ChkSetPageRefDes);
    L->addStretch();
}

void TFormMain::BuildSymbolsTab()
{
    TabSymbols = Page(PageControl, "TabSymbols");
    auto* L = new QGridLayout(TabSymbols);
    GroupBoxSymbolTexts = Named(new QGroupBox(TabSymbols), "GroupBoxSymbolTexts");
    auto* T = new QVBoxLayout(GroupBoxSymbolTexts);
    GroupBoxCalcSpaceForSymTexts =
        Named(new QGroupBox(GroupBoxSymbolTexts), "GroupBoxCalcSpaceForSymTexts");
    auto* S = new QVBoxLayout(GroupBoxCalcSpaceForSymTexts);
    ChkAsInProject = Named(new QCheckBox(GroupBoxCalcSpaceForSymTexts), "ChkAsInProject");
    SymbolTextFrame = Named(new TSymbolTextFrame(GroupBoxCalcSpaceForSymTexts), "SymbolTextFrame");
    S->addWidget(ChkAsInProject);
    S->addWidget(SymbolTextFrame, 1);
    T->addWidget(GroupBoxCalcSpaceForSymTexts);
    L->addWidget(GroupBoxSymbolTexts, 0, 0, 3, 1);

    auto* Checks = new QVBoxLayout;
    ChkBoxRotation = Named(new QCheckBox(TabSymbols), "ChkBoxRotation");
    ChkSymbolScaling = Named(new QCheckBox(TabSymbols), "ChkSymbolScaling");
    ChkAllowTextManipulation = Named(new QCheckBox(TabSymbols), "ChkAllowTextManipulation");
    ChkNoReferences = Named(new QCheckBox(TabSymbols), "ChkNoReferences");
    for (QCheckBox* C :
         {ChkBoxRotation, ChkSymbolScaling, ChkAllowTextManipulation, ChkNoReferences})
        Checks->addWidget(C);
    L->addLayout(Checks, 0, 1);
    GroupBoxTermSymbol = Named(new QGroupBox(TabSymbols), "GroupBoxTermSymbol");
    auto* G = new QVBoxLayout(GroupBoxTermSymbol);
    MemComboBoxTermSymbol =
        Named(new TPlanMemCombobox(GroupBoxTermSymbol), "MemComboBoxTermSymbol");
    MemComboBoxTermSymbol->setEditable(true);
    G->addWidget(MemComboBoxTermSymbol);
    L->addWidget(GroupBoxTermSymbol, 1, 1);
    BtnSubst = Named(new QPushButton(TabSymbols), "BtnSubst");
    L->addWidget(BtnSubst, 2, 1, Qt::AlignTop);

    connect(ChkAsInProject, &QCheckBox::clicked, this, [this] {
        if (ChkAsInProject->isChecked())
            ChkAllowTextManipulation->setChecked(false);
        UpdateEnable();
    });
    const auto TextManipulation = [this] {
        if (ChkAllowTextManipulation->isChecked())
            ChkAsInProject->setChecked(false);
        UpdateEnable();
    };
    connect(ChkAllowTextManipulation, &QCheckBox::clicked, this, TextManipulation);
    connect(ChkNoReferences, &QCheckBox::clicked, this, TextManipulation);
    connect(MemComboBoxTermSymbol, &QComboBox::currentTextChanged, this, [this] { UpdateHints(); });
    connect(BtnSubst, &QPushButton::clicked, this, [this] { SubstClick(); });
}

void TFormMain::BuildWiresTab()
{
    TabWires = Page(PageControl, "TabWires");
    auto* L = new QVBoxLayout(TabWires);
    GroupBoxWireInfo = Named(new QGroupBox(TabWires), "GroupBoxWireInfo");
    auto* W = new QHBoxLayout(GroupBoxWireInfo);
    const auto Side = [this, W](const char* AName, QRadioButton*& ANone, QRadioButton*& ACable,
                                QRadioButton*& AWireNo) {
        auto* Box = Named(new QGroupBox(GroupBoxWireInfo), AName);
        auto* B = new QVBoxLayout(Box);
        ANone = new QRadioButton(Box);
        ACable = new QRadioButton(Box);
        AWireNo = new QRadioButton(Box);
        for (QRadioButton* R : {ANone, ACable, AWireNo})
            B->addWidget(R);
        ANone->setChecked(true);
        W->addWidget(Box);
        return Box;
    };
    GroupBoxWireInfoExt = Side("GroupBoxWireInfoExt", RadioWireInfoExtNone, RadioWireInfoExtCable,
                               RadioWireInfoExtWireNo);
    GroupBoxWireInfoInt = Side("GroupBoxWireInfoInt", RadioWireInfoIntNone, RadioWireInfoIntCable,
                               RadioWireInfoIntWireNo);
    RadioWireInfoExtCable->setObjectName(QStringLiteral("RadioWireInfoExtCable"));
    RadioWireInfoExtWireNo->setObjectName(QStringLiteral("RadioWireInfoExtWireNo"));
    RadioWireInfoIntCable->setObjectName(QStringLiteral("RadioWireInfoIntCable"));
    RadioWireInfoIntWireNo->setObjectName(QStringLiteral("RadioWireInfoIntWireNo"));
    L->addWidget(GroupBoxWireInfo);
    L->addStretch();
}

void TFormMain::BuildRefineTabs()
{
    TabRefine = Page(PageControl, "TabRefine");
    FRefineIndex = PageControl->indexOf(TabRefine);
    auto* L = new QVBoxLayout(TabRefine);
    GroupBoxRefineTab = Named(new QGroupBox(TabRefine), "GroupBoxRefineTab");
    auto* F = new QFormLayout(GroupBoxRefineTab);
    EditHorMargin = NewLengthEdit(GroupBoxRefineTab, "EditHorMargin", "5", 0, 500, 0);
    EditTopMargin = NewLengthEdit(GroupBoxRefineTab, "EditTopMargin", "5", 0, 500, 0);
    EditBottomMargin = NewLengthEdit(GroupBoxRefineTab, "EditBottomMargin", "5", 0, 500, 0);
    EditMinTermSpace = NewLengthEdit(GroupBoxRefineTab, "EditMinTermSpace", "5", 0, 100, 0);
    EditMinSymbolSpace = NewLengthEdit(GroupBoxRefineTab, "EditMinSymbolSpace", "5", 0, 100, 2.5);
    EditSpaceBtwTermRows =
        NewLengthEdit(GroupBoxRefineTab, "EditSpaceBtwTermRows", "", 0, 400, 2.5);
    EditSpaceBtwCablesTP =
        NewLengthEdit(GroupBoxRefineTab, "EditSpaceBtwCablesTP", "", 0, 600, 2.5);
    EditHeadlineHeight = NewLengthEdit(GroupBoxRefineTab, "EditHeadlineHeight", "2,5", 1, 15, 0);
    auto* Margins = new QHBoxLayout;
    for (auto [Label, Edit] : {std::pair{"l:", EditHorMargin}, std::pair{"m:", EditTopMargin},
                               std::pair{"n:", EditBottomMargin}}) {
        Margins->addWidget(new QLabel(QString::fromLatin1(Label), GroupBoxRefineTab));
        Margins->addWidget(Edit);
    }
    F->addRow(Named(new QLabel(GroupBoxRefineTab), "LabelMargins"), Margins);
    for (TEditValid* E : {EditMinTermSpace, EditMinSymbolSpace, EditSpaceBtwTermRows,
                          EditSpaceBtwCablesTP, EditHeadlineHeight})
        F->addRow(new QLabel(GroupBoxRefineTab), E);
    ChkBoxDottedLines = Named(new QCheckBox(GroupBoxRefineTab), "ChkBoxDottedLines");
    F->addRow(ChkBoxDottedLines);
    L->addWidget(GroupBoxRefineTab);
    L->addStretch();

    TabRefineCbl = Page(PageControl, "TabRefineCbl");
    auto* LC = new QVBoxLayout(TabRefineCbl);
    GroupboxRefineCbl = Named(new QGroupBox(TabRefineCbl), "GroupboxRefineCbl");
    auto* FC = new QFormLayout(GroupboxRefineCbl);
    EditMarginL = NewLengthEdit(GroupboxRefineCbl, "EditMarginL", "5", 0, 500, 0);
    EditMarginM = NewLengthEdit(GroupboxRefineCbl, "EditMarginM", "5", 0, 500, 0);
    EditMarginN = NewLengthEdit(GroupboxRefineCbl, "EditMarginN", "5", 0, 500, 0);
    EditMinSymbolSpaceCbl =
        NewLengthEdit(GroupboxRefineCbl, "EditMinSymbolSpaceCbl", "0", 0, 100, 2.5);
    EditSpaceBtwCablesCbl =
        NewLengthEdit(GroupboxRefineCbl, "EditSpaceBtwCablesCbl", "0", 0, 100, 2.5);
    EditSpaceSymToCableLine =
        NewLengthEdit(GroupboxRefineCbl, "EditSpaceSymToCableLine", "0", 5, 500, 0);
    auto* MarginsC = new QHBoxLayout;
    for (auto [Label, Edit] : {std::pair{"l:", EditMarginL}, std::pair{"m:", EditMarginM},
                               std::pair{"n:", EditMarginN}}) {
        MarginsC->addWidget(new QLabel(QString::fromLatin1(Label), GroupboxRefineCbl));
        MarginsC->addWidget(Edit);
    }
    FC->addRow(Named(new QLabel(GroupboxRefineCbl), "LabelMarginsCbl"), MarginsC);
    for (TEditValid* E : {EditMinSymbolSpaceCbl, EditSpaceBtwCablesCbl, EditSpaceSymToCableLine})
        FC->addRow(new QLabel(GroupboxRefineCbl), E);
    GroupLinesForCable = Named(new QGroupBox(GroupboxRefineCbl), "GroupLinesForCable");
    auto* G = new QGridLayout(GroupLinesForCable);
    CmbLineWidthHorCableLines = NewLineWidthBox(GroupLinesForCable, "CmbLineWidthHorCableLines");
    CmbLineWidthVerCableLines = NewLineWidthBox(GroupLinesForCable, "CmbLineWidthVerCableLines");
    ChkHorCablelineDotted = Named(new QCheckBox(GroupLinesForCable), "ChkHorCablelineDotted");
    G->addWidget(Named(new QLabel(GroupLinesForCable), "LabelLineWidth"), 0, 1);
    G->addWidget(Named(new QLabel(GroupLinesForCable), "LabelHorLine"), 1, 0);
    G->addWidget(CmbLineWidthHorCableLines, 1, 1);
    G->addWidget(ChkHorCablelineDotted, 1, 2);
    G->addWidget(Named(new QLabel(GroupLinesForCable), "LabelVerLine"), 2, 0);
    G->addWidget(CmbLineWidthVerCableLines, 2, 1);
    FC->addRow(GroupLinesForCable);
    LC->addWidget(GroupboxRefineCbl);
    LC->addStretch();
}

void TFormMain::LoadCaptions()
{
    const auto Tab = [this](QWidget* APage, const String& AText) {
        PageControl->setTabText(PageControl->indexOf(APage), AText);
    };
    BtnOk->setText(GetToolString(1));
    BtnCancel->setText(GetToolString(2));
    BtnLoadDefaults->setToolTip(GetKvnString(1027));
    BtnSaveDefaults->setToolTip(GetKvnString(586));
    BtnLoadSystemDefaults->setToolTip(GetToolString(15100).remove(u'?'));

    Tab(TabConn, GetToolString(15001));
    GroupNotation->setToolTip(GetToolString(15319));
    GroupBoxDocOf->setTitle(Colon(9013));
    ChkExternal->setText(GetToolString(15015));
    ChkInternal->setText(GetToolString(15016));
    RadioGroupOrientation->setTitle(Colon(15017));
    RadioGroupOrientation->SetItems({GetToolString(15018), GetToolString(15019)});
    RadioGroupPlace->setTitle(Colon(15066));
    ChkOnlyOncePerSignal->setText(GetKvnString(2945));
    ChkOnlyOncePerSignalShowSignalOnly->setText(GetKvnString(2946));

    Tab(TabCriterias, GetKvnString(1233));
    GroupIgnored->setTitle(Format(GetToolString(52001), {GetToolString(15315).toLower()}));
    BtnSelectIgnored->setText(GetToolString(15025));

    Tab(TabPages, GetToolString(4044));
    PageControlPageHeaders->setTabText(0, GetKvnString(2631));
    PageControlPageHeaders->setTabText(1, GetKvnString(2632));
    ChkWithPageHeader->setText(GetKvnString(604));
    GroupBoxCaption->setTitle(GetToolString(15027));
    auto* Caption = static_cast<QFormLayout*>(GroupBoxCaption->layout());
    static_cast<QLabel*>(Caption->itemAt(0, QFormLayout::LabelRole)->widget())
        ->setText(GetToolString(15028));
    static_cast<QLabel*>(Caption->itemAt(1, QFormLayout::LabelRole)->widget())
        ->setText(GetToolString(15029));
    RadioPlacementMethod->setTitle(GetToolString(15121));
    RadioPlacementMethod->SetItems({GetToolString(15119), GetToolString(15120)});
    CheckboxNewPage->setText(GetToolString(15026));
    ChkSetPageRefDes->setText(GetToolString(52026));

    Tab(TabSymbols, GetToolString(4020));
    GroupBoxSymbolTexts->setTitle(GetToolString(15087));
    GroupBoxCalcSpaceForSymTexts->setTitle(GetToolString(15035));
    ChkAsInProject->setText(GetToolString(15118));
    SymbolTextFrame->SetCaptionsFromToolTexts();
    ChkBoxRotation->setText(GetToolString(15065));
    ChkSymbolScaling->setText(GetToolString(51081));
    ChkAllowTextManipulation->setText(GetToolString(15098));
    String NoReferences;
    try {
        NoReferences = GetToolString(52027);
    } catch (const Exception&) {
    }
    ChkNoReferences->setText(NoReferences);
    ChkNoReferences->setVisible(!NoReferences.isEmpty());
    GroupBoxTermSymbol->setTitle(GetToolString(15034));
    BtnSubst->setText(GetToolString(51080));

    Tab(TabWires, GetToolString(51027));
    GroupBoxWireInfo->setTitle(Colon(51052));
    GroupBoxWireInfoExt->setTitle(Colon(15015));
    GroupBoxWireInfoInt->setTitle(Colon(15016));
    for (auto [None, Cable, WireNo] :
         {std::tuple{RadioWireInfoExtNone, RadioWireInfoExtCable, RadioWireInfoExtWireNo},
          std::tuple{RadioWireInfoIntNone, RadioWireInfoIntCable, RadioWireInfoIntWireNo}}) {
        None->setText(GetToolString(51053));
        Cable->setText(GetToolString(51054));
        WireNo->setText(GetToolString(51055));
    }

    Tab(TabRefine, GetToolString(4022));
    Tab(TabRefineCbl, GetToolString(4022));
    GroupBoxRefineTab->setTitle(Colon(51056));
    GroupboxRefineCbl->setTitle(Colon(51056));
    const auto Label = [](QWidget* AField) {
        auto* Form = static_cast<QFormLayout*>(AField->parentWidget()->layout());
        return static_cast<QLabel*>(Form->labelForField(AField));
    };
    findChild<QLabel*>(QStringLiteral("LabelMargins"))->setText(Colon(51031));
    findChild<QLabel*>(QStringLiteral("LabelMarginsCbl"))->setText(Colon(51031));
    Label(EditMinTermSpace)->setText(GetToolString(15040));
    Label(EditMinSymbolSpace)->setText(GetToolString(15042));
    Label(EditSpaceBtwTermRows)->setText(Colon(51057));
    Label(EditSpaceBtwCablesTP)->setText(GetToolString(51026));
    Label(EditHeadlineHeight)->setText(GetToolString(15043));
    ChkBoxDottedLines->setText(GetToolString(15086));
    Label(EditMinSymbolSpaceCbl)->setText(GetToolString(15042));
    Label(EditSpaceBtwCablesCbl)->setText(GetToolString(51026));
    Label(EditSpaceSymToCableLine)->setText(GetToolString(50007));
    GroupLinesForCable->setTitle(GetToolString(51051));
    findChild<QLabel*>(QStringLiteral("LabelLineWidth"))->setText(GetToolString(50008));
    findChild<QLabel*>(QStringLiteral("LabelHorLine"))->setText(GetToolString(51018));
    findChild<QLabel*>(QStringLiteral("LabelVerLine"))->setText(GetToolString(51019));
    ChkHorCablelineDotted->setText(GetToolString(50009));

    const String Title = FHost.ProjectTitle();
    setWindowTitle(GetToolString(15000) + QStringLiteral(" (") + ShortenPathText(Title, 35) + u')');
}

bool TFormMain::CableNotation() const
{
    return BtnNotationCableplan->isChecked();
}

void TFormMain::SetCableNotation(bool ACable)
{
    (ACable ? BtnNotationCableplan : BtnNotationOstrell)->setChecked(true);
}

void TFormMain::SideClicked(QCheckBox* AClicked)
{
    QCheckBox* Other = AClicked == ChkExternal ? ChkInternal : ChkExternal;
    if (!AClicked->isChecked() && !Other->isChecked())
        Other->setChecked(true);
    else if (AClicked->isChecked() && CableNotation())
        Other->setChecked(false);
    UpdateEnable();
}

void TFormMain::UpdateEnable()
{
    const bool Ext = ChkExternal->isChecked(), Int = ChkInternal->isChecked();
    const bool TopToBottom = RadioGroupOrientation->ItemIndex() == 1;
    const String External = GetToolString(15067), Internal = GetToolString(15068);
    const String Blank = QStringLiteral(" ");
    if (Ext && Int) {
        const String First = GetToolString(TopToBottom ? 15022 : 15050);
        const String Second = GetToolString(TopToBottom ? 15023 : 15060);
        const String Slash = TopToBottom ? QStringLiteral(" / ") : QStringLiteral(" /  ");
        RadioGroupPlace->SetItems({External + Blank + First + Slash + Internal + Blank + Second,
                                   Internal + Blank + First + Slash + External + Blank + Second});
    } else {
        const String Where = Blank + GetToolString(TopToBottom ? 15022 : 15050);
        const String Terminals = GetToolString(15069);
        if (Ext)
            RadioGroupPlace->SetItems({External + Where, Terminals + Where});
        else
            RadioGroupPlace->SetItems({Terminals + Where, Internal + Where});
    }

    SymbolTextFrame->SetEnabled(!ChkAsInProject->isChecked());
    NotationChanged();
    if (ChkAsInProject->isChecked())
        ChkAllowTextManipulation->setChecked(false);
    CmbPageheader2->setEnabled(ChkWithPageHeader->isChecked());
    ChkOnlyOncePerSignalShowSignalOnly->setVisible(ChkOnlyOncePerSignal->isChecked());
}

void TFormMain::ShowRefineTab(bool ACable)
{
    const int Terminal = PageControl->indexOf(TabRefine);
    const int Cable = PageControl->indexOf(TabRefineCbl);
    const bool WasActive = PageControl->currentIndex() == (ACable ? Terminal : Cable);
    PageControl->setTabVisible(ACable ? Cable : Terminal, true);
    PageControl->setTabVisible(ACable ? Terminal : Cable, false);
    if (WasActive)
        PageControl->setCurrentIndex(ACable ? Cable : Terminal);
}

void TFormMain::NotationChanged()
{
    const bool Cable = CableNotation();
    ShowRefineTab(Cable);
    GroupBoxCaption->setVisible(!Cable);
    GroupBoxWireInfoExt->setEnabled(!Cable);
    GroupBoxWireInfoInt->setEnabled(!Cable);
    if (Cable && ChkExternal->isChecked() && ChkInternal->isChecked())
        ChkInternal->setChecked(false);
    RadioPlacementMethod->setVisible(!Cable);
}

void TFormMain::SetPageHeader(int AIndex, const String& AHeader)
{
    SetPageHeaderIn(FHost, AIndex == 0 ? CmbPageheader1 : CmbPageheader2, AHeader);
}

void TFormMain::UpdateHints()
{
    const int Index = MemComboBoxTermSymbol->currentIndex();
    MemComboBoxTermSymbol->setToolTip(Index >= 0 ? MemComboBoxTermSymbol->itemText(Index)
                                                 : MemComboBoxTermSymbol->currentText());
}

bool TFormMain::Validate()
{
    // Only the notation's own adjustments are checked: the other tab's fields are not shown. A
    // wrong one is brought to the front so it can take the focus.
    QWidget* Tab = CableNotation() ? TabRefineCbl : TabRefine;
    for (TEditValid* Edit : Tab->findChildren<TEditValid*>()) {
        if (!Edit->Validate()) {
            PageControl->setCurrentWidget(Tab);
            Edit->setFocus();
            return false;
        }
    }
    if (CableNotation() && !ValidateComboboxes(GroupLinesForCable))
        return false;
    return ChkExternal->isChecked() || ChkInternal->isChecked();
}

void TFormMain::SetReadonly()
{
    FReadOnly = true;
    QPalette Grey = palette();
    Grey.setColor(QPalette::WindowText, Grey.color(QPalette::Disabled, QPalette::WindowText));
    setPalette(Grey);
    BtnCancel->hide();
    BtnOk->setText(GetToolString(6));
    BtnLoadDefaults->setEnabled(false);
    BtnLoadSystemDefaults->setEnabled(false);
    for (int i = 0; i < PageControl->count(); ++i)
        PageControl->widget(i)->setEnabled(false);
    GroupNotation->setEnabled(false);
}

int TFormMain::ShowConfigForm(const String& ACaption, bool AReadOnly,
                              const TUpdateData& AUpdateData, TCommonConfig* AConfig)
{
    FUpdateData = AUpdateData;
    if (FUpdateData.FFirstPageExistingPlan != -1) {
        BtnLoadDefaults->show();
        BtnSaveDefaults->show();
    }
    if (AReadOnly)
        SetReadonly();
    setWindowTitle(ACaption);
    if (!AConfig)
        throw Exception(QStringLiteral("Config=NIL not allowed"));
    TTermUIC::GetConfig().Assign(*AConfig);
    const int Result = exec();
    if (Result == Accepted)
        AConfig->Assign(TTermUIC::GetConfig());
    return Result;
}

void TFormMain::OkClick()
{
    if (FReadOnly) {
        done(Rejected);
        return;
    }
    if (!Validate())
        return;
    TTermWindowUIC::ReadConfig(*this);
    TTermWindowUIC::SaveNonConfig();
    if (FUpdateData.FFirstPageExistingPlan == -1)
        TTermUIC::SaveConfig(false);
    done(Accepted);
}

void TFormMain::SaveDefaultsClick()
{
    // A bad field keeps everything as it was.
    if (!Validate())
        return;
    TTermWindowUIC::ReadConfig(*this);
    TTermUIC::SaveConfig(false);
}

void TFormMain::LoadDefaultsClick()
{
    if (ToolMessageBox(GetToolString(52024) + u'\n' + GetToolString(15101), String(),
                       TToolDialogType::Confirmation, 0,
                       QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    TTermUIC::LoadConfig();
    TTermWindowUIC::UpdateUIFromConfig(*this);
}

void TFormMain::SelectIgnoredClick()
{
    if (!FListOfAllTermRows)
        FListOfAllTermRows = FHost.TerminalNames();
    SelectIgnoredItems(*FListOfAllTermRows, ListViewIgnored, GetToolString(15315));
}

void TFormMain::SubstClick()
{
    const TConfigTerm& Config = TTermUIC::GetConfig();
    const String File =
        Config.SymbolSubstFile.isEmpty() ? Config.Inifilename : Config.SymbolSubstFile;
    try {
        EditSymbolSubstitutions(File, this);
    } catch (const Exception& E) {
        ToolErrorBox(E.Message());
    }
}

void TFormMain::mousePressEvent(QMouseEvent* AEvent)
{
    if (PopupTestMenu(PopupMenuTest, AEvent))
        return;
    QDialog::mousePressEvent(AEvent);
    if (FReadOnly && AEvent->button() == Qt::LeftButton)
        ToolMessageBox(GetToolString(52016), String(), TToolDialogType::Information, 0,
                       QMessageBox::Ok);
}

bool TFormMain::event(QEvent* AEvent)
{
    if (AEvent->type() == TClientMessageEvent::EventType() &&
        static_cast<TClientMessageEvent*>(AEvent)->Message() == MsgProgramTerminates) {
        NoteProgramEnded();
        reject();
        QCoreApplication::quit();
        return true;
    }
    return QDialog::event(AEvent);
}

} // namespace plan
