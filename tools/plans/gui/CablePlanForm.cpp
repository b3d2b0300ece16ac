/*
 * Shows the cable plan's settings in a tabbed window and carries them between the fields and the
 * configuration held by TCableUIC. The constructor builds the tabs, sets their texts, loads the
 * configuration if nobody has yet and copies it into the fields; UpdateEnable then derives which
 * fields can be used. OK validates, reads the fields back and closes, and ShowConfigForm hands the
 * result to its caller only when the window was accepted. The default buttons go the other way,
 * from stored or built-in values to the fields. A termination message, or a run started for a
 * named project, can close the window without a click.
 */
#include "CablePlanForm.h"

#include "PlanTestMenus.h"
#include "SymbolSubstDlg.h"

#include "tools/plans/app/PlanStart.h"
#include "tools/plans/core/PlanCableSettings.h"
#include "tools/toolclient/ClientReceiver.h"
#include "tools/toolclient/FrameCriterias.h"
#include "tools/toolclient/Kvn.h"
#include "tools/toolkit/EditValid.h"
#include "tools/toolkit/SymbolTextFrame.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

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
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace plan {

namespace {

// The tab starts without a caption; SetLanguageTexts finds it again through the returned widget.
QWidget* Page(QTabWidget* ATabs, const char* AName)
{
    auto* W = Named(new QWidget(ATabs), AName);
    ATabs->addTab(W, String());
    return W;
}

} // namespace

TFormMainCable::TFormMainCable(TPlanWindowHost& AHost, QWidget* AParent)
    : QDialog(AParent), FHost(AHost)
{
    setObjectName(QStringLiteral("FormMainCable"));
    setMinimumSize(541, 413);
    auto* Row = new QHBoxLayout(this);
    PageControl = Named(new QTabWidget(this), "PageControl");
    Row->addWidget(PageControl, 1);
    const TSettingsButtons Buttons = AddSettingsButtons(this, Row, "BtnSaveDefaults");
    BtnOk = Buttons.Ok;
    BtnCancel = Buttons.Cancel;
    BtnLoadDefaults = Buttons.LoadDefaults;
    BtnSaveDefaults = Buttons.SaveDefaults;
    BtnLoadSystemDefaults = Buttons.LoadSystemDefaults;
    // Shown for an existing plan only.
    BtnSaveDefaults->hide();

    // The tabs must be complete before the connections, texts and values that follow, since all of
    // these use the widgets made here.
    BuildConnTab();
    BuildCriteriasTab();
    BuildPagesTab();
    BuildSymbolsTab();
    BuildRefineTab();
    SetValidationTexts();

    connect(BtnOk, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(BtnSaveDefaults, &QToolButton::clicked, this, [this] { SaveDefaultsClick(); });
    connect(BtnLoadDefaults, &QToolButton::clicked, this, [this] { LoadDefaultsClick(); });
    connect(BtnLoadSystemDefaults, &QToolButton::clicked, this,
            [this] { LoadSystemDefaultsClick(); });

    PopupMenuTest = new QMenu(this);
    PopupMenuTest->setObjectName(QStringLiteral("PopupMenuTest"));
    PopupMenuTest->addAction(QStringLiteral("&About"), this, [] { ShowPlanVersionInfo(); });
    PopupMenuTest->addAction(QStringLiteral("&Show drawing area"), this, [this] {
        if (TKvn* Kvn = FHost.Facade())
            OutlineDrawingArea(*Kvn);
    });
    PopupMenuTest->addAction(QStringLiteral("Test &Line Direction"), this, [this] {
        // Over this window, not in its place: hiding a dialog ends its own loop.
        if (TKvn* Kvn = FHost.Facade()) {
            TTestLineDirForm Test(*Kvn, this);
            Test.exec();
        }
    });
    PopupMenuTest->addAction(QStringLiteral("Show config"));

    // Signs the window up for the message that event() answers when the program ends.
    FHost.SendOnTerminate(this);
    // Must come before the configuration is copied in: it refills the sort box, which loses the
    // selection, and sets the captions of the radio groups.
    SetLanguageTexts();
    // The ten usual widths, in the user's notation.
    for (TComboboxValid* Box : {CmbLineWidthHorCableLines, CmbLineWidthVerCableLines}) {
        // The entries also go in before the stored values, because a QComboBox selects its first
        // entry when items are added to it while empty.
        for (int32_t Width : {180, 250, 350, 500, 700, 1000, 2000, 3000, 5000, 10000})
            Box->addItem(LengthText(Width));
    }
    PageControl->setCurrentIndex(0);
    // Loaded only if nothing has been loaded yet, so settings already in memory are not replaced
    // by those of the file.
    if (!TCableUIC::GetConfig().Initialized)
        TCableUIC::LoadConfig();
    TCableWindowUIC::UpdateUIFromConfig(*this);
    // Needed as a call of its own: the handlers listen to clicked, which Qt does not emit when
    // code changes a check box.
    UpdateEnable();
}

TFormMainCable::~TFormMainCable() = default;

void TFormMainCable::BuildConnTab()
{
    TabConn = Page(PageControl, "TabConn");
    auto* L = new QVBoxLayout(TabConn);
    RadioGroupOrientation = Named(new TRadioGroup(TabConn), "RadioGroupOrientation");
    RadioGroupPlace = Named(new TRadioGroup(TabConn), "RadioGroupPlace");
    // Two blank entries make index 0 valid from the start. Their texts depend on the orientation
    // and are put in by UpdateEnable.
    RadioGroupPlace->SetItems({String(), String()});
    RadioGroupPlace->SetItemIndex(0);
    L->addWidget(RadioGroupOrientation);
    L->addWidget(RadioGroupPlace);
    connect(RadioGroupOrientation, &TRadioGroup::Clicked, this, [this] { UpdateEnable(); });
    GroupDocOf = Named(new QGroupBox(TabConn), "GroupDocOf");
    auto* D = new QVBoxLayout(GroupDocOf);
    ChkFromSide = Named(new QCheckBox(GroupDocOf), "ChkFromSide");
    ChkToSide = Named(new QCheckBox(GroupDocOf), "ChkToSide");
    D->addWidget(ChkFromSide);
    D->addWidget(ChkToSide);
    // Both boxes share one handler, which keeps at least one side chosen.
    connect(ChkFromSide, &QCheckBox::clicked, this, [this] { SideClicked(ChkFromSide); });
    connect(ChkToSide, &QCheckBox::clicked, this, [this] { SideClicked(ChkToSide); });
    L->addWidget(GroupDocOf);
    auto* Sort = new QHBoxLayout;
    Sort->addWidget(Named(new QLabel(TabConn), "LabelSort"));
    CmbSortOrder = Named(new QComboBox(TabConn), "CmbSortOrder");
    Sort->addWidget(CmbSortOrder, 1);
    L->addLayout(Sort);
    ChkSortWithinSymbol = Named(new QCheckBox(TabConn), "ChkSortWithinSymbol");
    L->addWidget(ChkSortWithinSymbol);
    L->addStretch();
}

void TFormMainCable::BuildCriteriasTab()
{
    TabCriterias = Page(PageControl, "TabCriterias");
    auto* L = new QVBoxLayout(TabCriterias);
    FrameCriterias = Named(new TFrameCriterias(TabCriterias), "FrameCriterias");
    // Restricts the criteria to these five fields.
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

void TFormMainCable::BuildPagesTab()
{
    TabPages = Page(PageControl, "TabPages");
    auto* L = new QVBoxLayout(TabPages);
    PageControlPageHeaders = Named(new QTabWidget(TabPages), "PageControlPageHeaders");
    L->addWidget(PageControlPageHeaders);
    ChkWithPageHeader = Named(new QCheckBox(TabPages), "ChkWithPageHeader");
    // Creates the header boxes and their browse buttons and stores them in the members passed in,
    // so the connections to those buttons can only follow this call.
    AddPageHeaderSheets(PageControlPageHeaders, CmbPageheader1, BtnBrowseHeader1, CmbPageheader2,
                        BtnBrowseHeader2, ChkWithPageHeader);
    connect(ChkWithPageHeader, &QCheckBox::clicked, this, [this] { UpdateEnable(); });
    // The box is read from the member at the time of the click, not when the connection is made.
    connect(BtnBrowseHeader1, &QToolButton::clicked, this,
            [this] { BrowsePageHeader(FHost, this, CmbPageheader1); });
    connect(BtnBrowseHeader2, &QToolButton::clicked, this,
            [this] { BrowsePageHeader(FHost, this, CmbPageheader2); });
    ChkNewPage = Named(new QCheckBox(TabPages), "ChkNewPage");
    ChkSetPageRefDes = Named(new QCheckBox(TabPages), "ChkSetPageRefDes");
    L->addWidget(ChkNewPage);
    L->addWidget(ChkSetPageRefDes);
    L->addStretch();
    connect(ChkNewPage, &QCheckBox::clicked, this, [this] { UpdateEnable(); });
}

void TFormMainCable::BuildSymbolsTab()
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
    // The text group fills the left column over three rows; the check boxes, the terminal symbol
    // and the substitution button take one row each on the right.
    L->addWidget(GroupBoxSymbolTexts, 0, 0, 3, 1);

    auto* Checks = new QVBoxLayout;
    ChkBoxRotation = Named(new QCheckBox(TabSymbols), "ChkBoxRotation");
    ChkScaling = Named(new QCheckBox(TabSymbols), "ChkScaling");
    ChkAllowTextManipulation = Named(new QCheckBox(TabSymbols), "ChkAllowTextManipulation");
    ChkNoReferences = Named(new QCheckBox(TabSymbols), "ChkNoReferences");
    ChkShowWireNo = Named(new QCheckBox(TabSymbols), "ChkShowWireNo");
    for (QCheckBox* C :
         {ChkBoxRotation, ChkScaling, ChkAllowTextManipulation, ChkNoReferences, ChkShowWireNo})
        Checks->addWidget(C);
    L->addLayout(Checks, 0, 1);
    GroupBoxTermSymbol = Named(new QGroupBox(TabSymbols), "GroupBoxTermSymbol");
    auto* G = new QVBoxLayout(GroupBoxTermSymbol);
    ChkUseAltTermSymbol = Named(new QCheckBox(GroupBoxTermSymbol), "ChkUseAltTermSymbol");
    CmbTermSymbol = Named(new TPlanMemCombobox(GroupBoxTermSymbol), "CmbTermSymbol");
    // Editable, so a symbol that is not in the list can be typed in.
    CmbTermSymbol->setEditable(true);
    G->addWidget(ChkUseAltTermSymbol);
    G->addWidget(CmbTermSymbol);
    L->addWidget(GroupBoxTermSymbol, 1, 1);
    BtnSymbolSubst = Named(new QPushButton(TabSymbols), "BtnSymbolSubst");
    L->addWidget(BtnSymbolSubst, 2, 1, Qt::AlignTop);

    // Project texts and text manipulation exclude each other: switching one on switches the other
    // off, though both may be off. The two handlers cannot set each other going, because
    // setChecked does not emit clicked.
    connect(ChkAsInProject, &QCheckBox::clicked, this, [this] {
        if (ChkAsInProject->isChecked())
            ChkAllowTextManipulation->setChecked(false);
        UpdateEnable();
    });
    connect(ChkAllowTextManipulation, &QCheckBox::clicked, this, [this] {
        if (ChkAllowTextManipulation->isChecked())
            ChkAsInProject->setChecked(false);
        UpdateEnable();
    });
    connect(ChkUseAltTermSymbol, &QCheckBox::clicked, this, [this] { UpdateEnable(); });
    connect(CmbTermSymbol, &QComboBox::currentTextChanged, this, [this] {
        // The index is -1 while the text matches no chosen entry; the typed text then serves as
        // the tooltip instead of an entry's.
        const int Index = CmbTermSymbol->currentIndex();
        CmbTermSymbol->setToolTip(Index >= 0 ? CmbTermSymbol->itemText(Index)
                                             : CmbTermSymbol->currentText());
    });
    connect(BtnSymbolSubst, &QPushButton::clicked, this, [this] { SymbolSubstClick(); });
}

void TFormMainCable::BuildRefineTab()
{
    TabRefine = Page(PageControl, "TabRefine");
    auto* L = new QVBoxLayout(TabRefine);
    auto* F = new QFormLayout;
    L->addLayout(F);
    // The checked length fields are all made on this tab, which is why ValidateFields turns to it
    // when one of them is wrong.
    EditMinSymbolSpace = NewLengthEdit(TabRefine, "EditMinSymbolSpace", "0", 0, 100, 2.5);
    EditHorMargin = NewLengthEdit(TabRefine, "EditHorMargin", "5", 0, 500, 0);
    EditTopMargin = NewLengthEdit(TabRefine, "EditTopMargin", "5", 0, 500, 0);
    EditBottomMargin = NewLengthEdit(TabRefine, "EditBottomMargin", "5", 0, 500, 0);
    EditSpaceSymToCableLine = NewLengthEdit(TabRefine, "EditSpaceSymToCableLine", "20", 5, 500, 0);
    EditSpaceBtwCables = NewLengthEdit(TabRefine, "EditSpaceBtwCables", "5", 5, 100, 2.5);
    F->addRow(Named(new QLabel(TabRefine), "LabelMinSpaceSyms"), EditMinSymbolSpace);
    auto* Margins = new QHBoxLayout;
    // The three margins share one form row. Their short labels are fixed and carry no object name,
    // so SetLanguageTexts does not touch them.
    for (auto [Label, Edit] : {std::pair{"l:", EditHorMargin}, std::pair{"m:", EditTopMargin},
                               std::pair{"n:", EditBottomMargin}}) {
        Margins->addWidget(new QLabel(QString::fromLatin1(Label), TabRefine));
        Margins->addWidget(Edit);
    }
    F->addRow(Named(new QLabel(TabRefine), "LabelHorMargin"), Margins);
    F->addRow(Named(new QLabel(TabRefine), "LabelSpaceSymToCableline"), EditSpaceSymToCableLine);
    F->addRow(Named(new QLabel(TabRefine), "LabelSpaceBtwCables"), EditSpaceBtwCables);
    GroupLinesForCable = Named(new QGroupBox(TabRefine), "GroupLinesForCable");
    auto* G = new QGridLayout(GroupLinesForCable);
    // The width boxes are created empty; the constructor adds their entries after the language
    // texts are set.
    CmbLineWidthHorCableLines = NewLineWidthBox(GroupLinesForCable, "CmbLineWidthHorCableLines");
    CmbLineWidthVerCableLines = NewLineWidthBox(GroupLinesForCable, "CmbLineWidthVerCableLines");
    ChkHorCablelineDotted = Named(new QCheckBox(GroupLinesForCable), "ChkHorCablelineDotted");
    G->addWidget(Named(new QLabel(GroupLinesForCable), "LabelLineWidth"), 0, 1);
    G->addWidget(Named(new QLabel(GroupLinesForCable), "LabelHorLine"), 1, 0);
    G->addWidget(CmbLineWidthHorCableLines, 1, 1);
    G->addWidget(ChkHorCablelineDotted, 1, 2);
    G->addWidget(Named(new QLabel(GroupLinesForCable), "LabelVerLine"), 2, 0);
    G->addWidget(CmbLineWidthVerCableLines, 2, 1);
    L->addWidget(GroupLinesForCable);
    L->addStretch();
}

void TFormMainCable::SetLanguageTexts()
{
    // Finds the tab by its widget instead of a number, so captions stay right when the tabs are
    // built in another order.
    const auto Tab = [this](QWidget* APage, const String& AText) {
        PageControl->setTabText(PageControl->indexOf(APage), AText);
    };
    // AName must be the object name the label was given when its tab was built. The label is used
    // at once, so renaming one means changing it in both places.
    const auto Label = [this](const char* AName, const String& AText) {
        findChild<QLabel*>(QString::fromLatin1(AName))->setText(AText);
    };
    const String Title = FHost.ProjectTitle();
    setWindowTitle(GetToolString(51020) + QStringLiteral("  (") + ShortenPathText(Title, 35) +
                   u')');
    Tab(TabConn, GetToolString(15001));
    Tab(TabPages, GetToolString(4044));
    Tab(TabSymbols, GetToolString(4020));
    Tab(TabRefine, GetToolString(4022));
    Tab(TabCriterias, GetKvnString(1233));
    RadioGroupOrientation->setTitle(Colon(51012));
    RadioGroupOrientation->SetItems({GetToolString(15018), GetToolString(15019)});
    RadioGroupPlace->setTitle(Colon(51060));
    GroupDocOf->setTitle(Colon(9013));
    ChkFromSide->setText(GetToolString(51014));
    ChkToSide->setText(GetToolString(51015));
    Label("LabelSort", GetKvnString(1374));
    // Emptied first so that a second call would not double the entries. The selection is lost with
    // them, and UpdateUIFromConfig has to set it again.
    CmbSortOrder->clear();
    CmbSortOrder->addItems({GetKvnString(2055), GetKvnString(2056), GetKvnString(2057)});
    ChkSortWithinSymbol->setText(GetKvnString(2054));

    GroupIgnored->setTitle(Format(GetToolString(52001), {GetToolString(15091)}));
    BtnSelectIgnored->setText(GetToolString(15025));

    // These two tabs are addressed by number, 0 for the first header and 1 for the second, and so
    // depend on the order in which AddPageHeaderSheets makes them.
    PageControlPageHeaders->setTabText(0, GetKvnString(2631));
    PageControlPageHeaders->setTabText(1, GetKvnString(2632));
    ChkWithPageHeader->setText(GetKvnString(604));
    ChkNewPage->setText(GetToolString(50001));
    ChkSetPageRefDes->setText(GetToolString(52026));

    GroupBoxSymbolTexts->setTitle(Colon(15087));
    GroupBoxCalcSpaceForSymTexts->setTitle(GetToolString(15035));
    ChkAsInProject->setText(GetToolString(15118));
    SymbolTextFrame->SetCaptionsFromToolTexts();
    ChkBoxRotation->setText(GetToolString(15065));
    ChkScaling->setText(GetToolString(51081));
    ChkAllowTextManipulation->setText(GetToolString(15098));
    String NoReferences;
    // A missing text throws here. The string then stays empty and the check box is hidden, so a
    // language without this text loses one option and not the whole window.
    try {
        NoReferences = GetToolString(52027);
    } catch (const Exception&) {
    }
    ChkNoReferences->setText(NoReferences);
    ChkNoReferences->setVisible(!NoReferences.isEmpty());
    GroupBoxTermSymbol->setTitle(GetToolString(15034));
    ChkUseAltTermSymbol->setText(GetToolString(50004));
    BtnSymbolSubst->setText(GetToolString(51080));
    ChkShowWireNo->setText(GetToolString(51083));

    Label("LabelMinSpaceSyms", GetToolString(15042));
    Label("LabelHorMargin", Colon(51031));
    Label("LabelSpaceSymToCableline", GetToolString(50007));
    Label("LabelSpaceBtwCables", GetToolString(51026));
    GroupLinesForCable->setTitle(Colon(51051));
    Label("LabelLineWidth", GetToolString(50008));
    Label("LabelHorLine", GetToolString(51018));
    Label("LabelVerLine", GetToolString(51019));
    ChkHorCablelineDotted->setText(GetToolString(50009));

    BtnOk->setText(GetToolString(1));
    BtnCancel->setText(GetToolString(2));
    BtnSaveDefaults->setToolTip(GetKvnString(586));
    BtnLoadDefaults->setToolTip(GetKvnString(1027));
    // The same text is the question asked by LoadSystemDefaultsClick; as a tooltip it loses the
    // question mark.
    BtnLoadSystemDefaults->setToolTip(GetToolString(15100).remove(u'?'));
}

// Keeps at least one side chosen. With only the from side on, a click that clears it turns the to
// side on; when both are on, clearing one leaves the other as it is.
void TFormMainCable::SideClicked(QCheckBox* AClicked)
{
    QCheckBox* Other = AClicked == ChkFromSide ? ChkToSide : ChkFromSide;
    if (!AClicked->isChecked() && !Other->isChecked())
        Other->setChecked(true);
    UpdateEnable();
}

// Brings the dependent fields into line with the current choices. It reads nothing but the
// widgets, so it can be called again after any change.
void TFormMainCable::UpdateEnable()
{
    CmbTermSymbol->setEnabled(ChkUseAltTermSymbol->isChecked());
    // The two places are named according to the direction, so their captions are swapped whenever
    // the orientation changes; index 1 gets the first pair of texts.
    if (RadioGroupOrientation->ItemIndex() == 1)
        RadioGroupPlace->SetItems({GetToolString(51061), GetToolString(51062)});
    else
        RadioGroupPlace->SetItems({GetToolString(51063), GetToolString(51064)});
    // Repeated here although the click handlers do it too, because values copied in from a
    // configuration set both boxes without a click. Project texts win in that case.
    if (ChkAsInProject->isChecked())
        ChkAllowTextManipulation->setChecked(false);
    CmbPageheader2->setEnabled(ChkWithPageHeader->isChecked());
}

// Index 0 means the first page's header; any other value goes to the second.
void TFormMainCable::SetPageHeader(int AIndex, const String& AHeader)
{
    SetPageHeaderIn(FHost, AIndex == 0 ? CmbPageheader1 : CmbPageheader2, AHeader);
}

// Stops at the first wrong field, brings up its tab and puts the cursor there, so the user sees
// what to correct. Callers must not read the fields into the configuration when this returns
// false.
bool TFormMainCable::ValidateFields()
{
    // Searches the whole window, so a new field of this type is checked without being listed.
    // Placed on another tab, it would also need its own tab shown here.
    for (TEditValid* Edit : findChildren<TEditValid*>()) {
        if (!Edit->Validate()) {
            PageControl->setCurrentWidget(TabRefine);
            Edit->setFocus();
            return false;
        }
    }
    // The two width boxes are named one by one; a third would have to be added to this list.
    for (TComboboxValid* Box : {CmbLineWidthHorCableLines, CmbLineWidthVerCableLines}) {
        if (!Box->Validate()) {
            PageControl->setCurrentWidget(TabRefine);
            Box->setFocus();
            return false;
        }
    }
    return true;
}

// Turns the window into a mere display. No method here turns it back, so a window shown this way
// is not for editing later.
void TFormMainCable::SetReadonly()
{
    FReadOnly = true;
    QPalette Grey = palette();
    // Labels and titles take the colour of disabled text, to match the greyed fields.
    Grey.setColor(QPalette::WindowText, Grey.color(QPalette::Disabled, QPalette::WindowText));
    setPalette(Grey);
    BtnCancel->hide();
    BtnLoadDefaults->setEnabled(false);
    BtnLoadSystemDefaults->setEnabled(false);
    BtnOk->setText(GetToolString(6));
    // The pages are disabled one by one and not the tab control itself, so the user can still turn
    // from tab to tab.
    for (int i = 0; i < PageControl->count(); ++i)
        PageControl->widget(i)->setEnabled(false);
}

int TFormMainCable::ShowConfigForm(const String& ACaption, bool AReadOnly,
                                   const TUpdateData& AUpdateData, TCommonConfig* AConfig)
{
    FUpdateMode = true;
    FUpdateData = AUpdateData;
    // A first page of -1 means that there is no existing plan; any other value brings out the
    // button the constructor hid.
    if (FUpdateData.FFirstPageExistingPlan != -1)
        BtnSaveDefaults->show();
    BtnLoadDefaults->show();
    if (AReadOnly)
        SetReadonly();
    // Replaces the title with the project name that SetLanguageTexts gave the window.
    setWindowTitle(ACaption);
    SetCurrentCableConfig(AConfig);
    const int Result = exec();
    // AConfig is assigned only after an accepted OK. Cancel, and the OK button of a read-only
    // window, both end as rejected and skip this step.
    if (Result == Accepted)
        AConfig->Assign(TCableUIC::GetConfig());
    return Result;
}

void TFormMainCable::OkClick()
{
    // A wrong field keeps the window open with nothing read.
    if (!ValidateFields())
        return;
    TCableWindowUIC::ReadConfig(*this);
    TCableWindowUIC::SaveNonConfig();
    // In a read-only window this button merely closes it, and Rejected keeps ShowConfigForm from
    // copying anything to the caller.
    done(FReadOnly ? Rejected : Accepted);
}

void TFormMainCable::SaveDefaultsClick()
{
    // Every field is checked first: a wrong one stores nothing.
    if (!ValidateFields())
        return;
    // The fields go into the shared configuration before it is saved, and the window stays open.
    // Cancelling afterwards takes back neither the stored values nor those in memory.
    TCableWindowUIC::ReadConfig(*this);
    TCableUIC::SaveConfig(false);
}

void TFormMainCable::LoadDefaultsClick()
{
    // Loading overwrites what was typed in the fields, so any answer except Yes, a closed box
    // included, leaves them alone.
    if (ToolMessageBox(GetToolString(52024) + u'\n' + GetToolString(15101), String(),
                       TToolDialogType::Confirmation, 0,
                       QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    TCableUIC::LoadConfig();
    TCableWindowUIC::UpdateUIFromConfig(*this);
}

void TFormMainCable::LoadSystemDefaultsClick()
{
    if (ToolMessageBox(GetToolString(15100) + u'\r' + GetToolString(15101), String(),
                       TToolDialogType::Confirmation, 0,
                       QMessageBox::Yes | QMessageBox::Cancel) != QMessageBox::Yes)
        return;
    TCableUIC::ResetConfig(true);
    // The built-in values are stored at once, without waiting for OK, so the user's earlier
    // defaults are gone even if the window is then cancelled.
    TCableUIC::SaveConfig(false);
    TCableWindowUIC::UpdateUIFromConfig(*this);
    UpdateEnable();
}

void TFormMainCable::SelectIgnoredClick()
{
    // The names are fetched on the first click and reused after that; cables added in the meantime
    // do not appear in the selection.
    if (!AllKvnCablesSorted)
        AllKvnCablesSorted = FHost.CableNames();
    SelectIgnoredItems(*AllKvnCablesSorted, ListViewIgnored, GetToolString(15091));
}

// The substitution file that SymbolSubstClick falls back on when the configuration names none.
String TFormMainCable::GetInifilename()
{
    return GetHomeDir() + QStringLiteral("CblPlan.INI");
}

void TFormMainCable::SymbolSubstClick()
{
    // Taken from the configuration and not from a field of this window.
    const String Subst = TCableUIC::GetConfig().SymbolSubstFile;
    try {
        EditSymbolSubstitutions(Subst.isEmpty() ? GetInifilename() : Subst, this);
    } catch (const Exception& E) {
        // The error ends here in a message box, because an exception must not travel out through
        // Qt's signal handling.
        ToolErrorBox(E.Message());
    }
}

void TFormMainCable::mousePressEvent(QMouseEvent* AEvent)
{
    // A press that opened the test menu is used up and must not also bring the read-only notice.
    if (PopupTestMenu(PopupMenuTest, AEvent))
        return;
    QDialog::mousePressEvent(AEvent);
    // Qt hands a press on a disabled widget on to its parent, so a click on a greyed field arrives
    // here and the user is told why it does not react.
    if (FReadOnly && AEvent->button() == Qt::LeftButton)
        ToolMessageBox(GetToolString(52016), String(), TToolDialogType::Information, 0,
                       QMessageBox::Ok);
}

bool TFormMainCable::event(QEvent* AEvent)
{
    // The type is tested first, since the cast is valid only for an event of that class.
    if (AEvent->type() == TClientMessageEvent::EventType() &&
        static_cast<TClientMessageEvent*>(AEvent)->Message() == MsgProgramTerminates) {
        // The end is noted before the window closes; reject ends the dialog's own loop, and quit
        // then ends the application's.
        NoteProgramEnded();
        reject();
        QCoreApplication::quit();
        return true;
    }
    // A run for a named project confirms the settings as soon as the window is there.
    if (AEvent->type() == QEvent::WindowActivate && !FConfirmed &&
        !GetCmdSwitchValue(QStringLiteral("PROJECT")).isEmpty()) {
        // A window is activated again each time it regains the focus, for instance after a message
        // box. Setting the mark before the click limits the automatic OK to one; if a field fails
        // its check, the window stays open for the user.
        FConfirmed = true;
        OkClick();
    }
    // The activation event still goes to the base class, even after OkClick has closed the window.
    return QDialog::event(AEvent);
}

} // namespace plan
