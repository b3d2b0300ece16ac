/*
 * Runs the dialog that builds a new cable plan or updates the plans of a project, as a wizard of
 * up to three pages: method, list of changes, included components. Initialize must run first, as
 * it decides between building and updating, finds the plans and sets the texts. The pages collect
 * their choices in FSelectedPlanData and in one configuration per plan; UpdateClick writes the
 * lists into the configuration, and DoUpdate passes copies with matching page records to
 * GeneratePlans. A silent update skips the pages and calls DoUpdate once it holds the lock. Both
 * ways finish in EndRun, which sets the program's exit code.
 */
#include "UpdateForm.h"

#include "PlanTestMenus.h"

#include "tools/plans/core/PlanRoutines.h"
#include "tools/toolclient/ClientReceiver.h"
#include "tools/toolclient/Kvn.h"
#include "tools/toolclient/ListBoxDrag.h"
#include "tools/toolclient/ListWindows.h"
#include "tools/toolclient/ManipulationForm.h"
#include "tools/toolclient/UpdateList.h"
#include "tools/toolkit/UICBase.h"

#include "platform/rtl/Classes.h"
#include "plugins/base/PlanGlobals.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace plan {

namespace {

const QColor BandColour(0xEF, 0xFF, 0xFF);

// A null list gives an empty result, so callers can pass a configuration's list without a check of
// their own.
QStringList ToQ(const TStrings* AList)
{
    QStringList Result;
    for (int K = 0; AList && K < AList->Count(); ++K)
        Result << (*AList)[K];
    return Result;
}

// Replaces the content and keeps the object, since the list belongs to the configuration. A null
// target is ignored and the values are then dropped.
void SetList(TStringList* ATarget, const QStringList& AValues)
{
    if (!ATarget)
        return;
    ATarget->Clear();
    for (const String& V : AValues)
        ATarget->Add(V);
}

std::unique_ptr<TStringList> NewList(const QStringList& AValues)
{
    auto List = std::make_unique<TStringList>();
    SetList(List.get(), AValues);
    return List;
}

// Compares whole entries, not parts of them: "w1" finds "W1" but not "W10". Component names are
// compared without case throughout this window.
bool ContainsNoCase(const QStringList& AList, const String& AText)
{
    return AList.contains(AText, Qt::CaseInsensitive);
}

// Two types share this name: the global one of the update list and the plan's own. The values are
// passed by position, so their order here must follow the fields of plan::TUpdateData.
TUpdateData ToPlanData(const ::TUpdateData& AData)
{
    return {AData.FFirstPageExistingPlan, AData.FLastPageExistingPlan, AData.FLeavesAsIsPagesFrom,
            AData.FLeavesAsIsPagesTo, AData.FAddedPages};
}

bool Batch()
{
    return PlanGlobals().BatchMode();
}

} // namespace

// Builds the three pages and connects the signals. Nothing here depends on the project or on the
// mode; the mode's texts and the hiding of controls follow in Initialize.
TFormUpdateDrawing::TFormUpdateDrawing(QWidget* AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("FormUpdateDrawing"));
    auto* Layout = new QVBoxLayout(this);
    PageControl1 = Named(new QStackedWidget(this), "PageControl1");
    Layout->addWidget(PageControl1);

    Tab1 = Named(new QWidget, "Tab1");
    auto* L1 = new QVBoxLayout(Tab1);
    GroupBoxUpdateMethod = Named(new QGroupBox(Tab1), "GroupBoxUpdateMethod");
    auto* LM = new QVBoxLayout(GroupBoxUpdateMethod);
    BtnUpdateMethodRebuild =
        Named(new QRadioButton(GroupBoxUpdateMethod), "BtnUpdateMethodRebuild");
    BtnUpdateMethodChanges =
        Named(new QRadioButton(GroupBoxUpdateMethod), "BtnUpdateMethodChanges");
    BtnUpdateMethodRebuild->setChecked(true);
    LM->addWidget(BtnUpdateMethodRebuild);
    LM->addWidget(BtnUpdateMethodChanges);
    L1->addWidget(GroupBoxUpdateMethod);
    ChkUpdateAllPlans = Named(new QCheckBox(Tab1), "ChkUpdateAllPlans");
    // Stays hidden until FindPlans has found more than one plan.
    ChkUpdateAllPlans->hide();
    L1->addWidget(ChkUpdateAllPlans);
    LabelInfoAboutPlans = Named(new QLabel(Tab1), "LabelInfoAboutPlans");
    L1->addWidget(LabelInfoAboutPlans);
    LabelWaiting = Named(new QLabel(Tab1), "LabelWaiting");
    LabelWaiting->hide();
    L1->addWidget(LabelWaiting);
    GroupBoxNoUndo = Named(new QGroupBox(Tab1), "GroupBoxNoUndo");
    auto* LN = new QVBoxLayout(GroupBoxNoUndo);
    for (Word Id : {Word(51097), Word(51098)}) {
        auto* Line = new QLabel(GetToolString(Id), GroupBoxNoUndo);
        Line->setAlignment(Qt::AlignCenter);
        LN->addWidget(Line);
    }
    L1->addWidget(GroupBoxNoUndo);
    BtnConfig = Named(new QPushButton(Tab1), "BtnConfig");
    // An auto-default button would take over the Enter key when it has the focus. This and the
    // others are switched off so that Enter stays with BtnUpdate.
    BtnConfig->setAutoDefault(false);
    L1->addWidget(BtnConfig, 0, Qt::AlignLeft);
    L1->addStretch();
    PageControl1->addWidget(Tab1);

    Tab2 = Named(new QWidget, "Tab2");
    auto* L2 = new QVBoxLayout(Tab2);
    LabelUpdateSelCaption = Named(new QLabel(Tab2), "LabelUpdateSelCaption");
    L2->addWidget(LabelUpdateSelCaption);
    ListView1 = Named(new QTreeWidget(Tab2), "ListView1");
    ListView1->setRootIsDecorated(false);
    ListView1->setColumnCount(4);
    L2->addWidget(ListView1, 1);
    MemoAction = Named(new QPlainTextEdit(Tab2), "MemoAction");
    MemoAction->setReadOnly(true);
    QFont Bold = MemoAction->font();
    Bold.setBold(true);
    MemoAction->setFont(Bold);
    MemoAction->setMaximumHeight(90);
    L2->addWidget(MemoAction);
    PageControl1->addWidget(Tab2);

    Tab3 = Named(new QWidget, "Tab3");
    auto* L3 = new QVBoxLayout(Tab3);
    GroupBoxIncludedCables = Named(new QGroupBox(Tab3), "GroupBoxIncludedCables");
    auto* LI = new QHBoxLayout(GroupBoxIncludedCables);
    ListBoxIncludedTerms = Named(new TListBoxDrag(GroupBoxIncludedCables), "ListBoxIncludedTerms");
    ListBoxIncludedTerms->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Entries can be dragged into an order of their own, which OnItemMoved below reports.
    ListBoxIncludedTerms->SetEnableItemDragging(true);
    LI->addWidget(ListBoxIncludedTerms, 1);
    auto* LB = new QVBoxLayout;
    BtnSorted = Named(new QPushButton(GroupBoxIncludedCables), "BtnSorted");
    BtnSorted->setCheckable(true);
    BtnSorted->setChecked(true);
    BtnSorted->setAutoDefault(false);
    BtnAddRemove = Named(new QPushButton(GroupBoxIncludedCables), "BtnAddRemove");
    BtnAddRemove->setAutoDefault(false);
    LB->addWidget(BtnSorted);
    LB->addWidget(BtnAddRemove);
    LB->addStretch();
    LI->addLayout(LB);
    L3->addWidget(GroupBoxIncludedCables);
    PageControl1->addWidget(Tab3);

    auto* Buttons = new QHBoxLayout;
    BtnPrev = Named(new QPushButton(this), "BtnPrev");
    BtnNext = Named(new QPushButton(this), "BtnNext");
    BtnCancel = Named(new QPushButton(this), "BtnCancel");
    BtnUpdate = Named(new QPushButton(this), "BtnUpdate");
    for (QPushButton* B : {BtnPrev, BtnNext, BtnCancel})
        B->setAutoDefault(false);
    BtnUpdate->setDefault(true);
    Buttons->addStretch();
    for (QPushButton* B : {BtnPrev, BtnNext, BtnCancel, BtnUpdate})
        Buttons->addWidget(B);
    Layout->addLayout(Buttons);

    PopupMenuTest = new QMenu(this);
    PopupMenuTest->setObjectName(QStringLiteral("PopupMenuTest"));
    PopupMenuTest->addAction(QStringLiteral("&About"), this, [] { ShowPlanVersionInfo(); });
    PopupMenuTest->addAction(QStringLiteral("ShowConfig"));
    PopupMenuTest->addAction(QStringLiteral("RemoveConfig"), this, [this] { RemoveConfigClick(); });
    PopupMenuTest->addAction(QStringLiteral("Free CableList, TermList, ConnList"), this,
                             [this] { FreeListsClick(); });

    connect(BtnPrev, &QPushButton::clicked, this, [this] { PrevClick(); });
    connect(BtnNext, &QPushButton::clicked, this, [this] { NextClick(); });
    // Cancel goes through close(), so that closeEvent is the one place that ends the program's
    // loop for a window the user leaves.
    connect(BtnCancel, &QPushButton::clicked, this, [this] { close(); });
    connect(BtnUpdate, &QPushButton::clicked, this, [this] { UpdateClick(); });
    connect(BtnConfig, &QPushButton::clicked, this, [this] {
        // New settings can change which components belong to the plan and in what order. The
        // method therefore goes back to a rebuild, and both the included list and the cached
        // component order are given up, to be worked out again on next use.
        if (ShowConfigDialog(false) == QDialog::Accepted) {
            BtnUpdateMethodChanges->setEnabled(false);
            // setChecked does not emit clicked, so MethodClicked does not run here.
            BtnUpdateMethodRebuild->setChecked(true);
            FIsSortingListboxUpdated = false;
            FSelectedPlanData.FAllDiagramKvnItemsSorted.reset();
        }
        // The settings window may have closed because the program ended.
        CallProgram([this] { Kvn().LockUserInterface(int32_t(PlanWindowToken()), true); });
    });
    connect(BtnUpdateMethodRebuild, &QRadioButton::clicked, this, [this] { MethodClicked(); });
    connect(BtnUpdateMethodChanges, &QRadioButton::clicked, this, [this] { MethodClicked(); });
    connect(ChkUpdateAllPlans, &QCheckBox::clicked, this, [this] { UpdateAllPlansClick(); });
    connect(BtnSorted, &QPushButton::clicked, this, [this] { SortedClick(); });
    connect(BtnAddRemove, &QPushButton::clicked, this, [this] { AddRemoveClick(); });
    // After a move by hand the order is no longer the project's. The raised button records that,
    // and UpdateClick stores it as StandardSorted.
    ListBoxIncludedTerms->OnItemMoved = [this] { BtnSorted->setChecked(false); };
    // itemChanged comes for each change of an item, also for one made by code, such as a new
    // background. The handler therefore looks at the column, and PaintBands blocks the signals.
    connect(ListView1, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* AItem, int AColumn) { ChangeListItemChanged(AItem, AColumn); });
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* AItem) { ChangeListDoubleClicked(AItem); });
    resize(520, 400);
}

// The manager was given ListView1, which the base class deletes later with the other child
// widgets. It goes first, while the list still exists.
TFormUpdateDrawing::~TFormUpdateDrawing()
{
    FUpdateListViewMan.reset();
}

// Creates the global connection on first use, so callers always get an object and need no check.
TKvn& TFormUpdateDrawing::Kvn()
{
    if (!GlobalKvn())
        CreateGlobalKvn(QStringLiteral("4.50"));
    return *GlobalKvn();
}

// The order matters: the strings and the mode come first, because LoadCaptions and FindPlans both
// branch on them, and the plans must be known before their page ranges can be shown.
void TFormUpdateDrawing::Initialize()
{
    FStrings = GetLanguageStrings();
    if (!GetAllowUpdateWithChanges()) {
        BtnUpdateMethodChanges->hide();
        BtnUpdateMethodChanges->setChecked(false);
        // Hiding the button is not enough: its checked state decides the path in NextClick and
        // UpdateClick, so the rebuild is set explicitly.
        BtnUpdateMethodRebuild->setChecked(true);
    }
    FSilentUpdate = IsSilentUpdateRun(FSilentUpdatePage);
    // A silent run is an update by definition; otherwise the page the user is on decides. Being on
    // a plan page means update, any other page means a new plan.
    FIsUpdateMode = IsPlanPageActive() || FSilentUpdate;
    (void)Kvn();
    LoadCaptions();
    ShowTab(Tab1);
    FindPlans();
    ShowPlansInfo();
    // A new plan has no earlier state to compare with or to lose, so the choice by changes, the
    // undo notice and the page ranges make no sense.
    if (!FIsUpdateMode) {
        BtnUpdateMethodChanges->hide();
        GroupBoxNoUndo->hide();
        LabelInfoAboutPlans->hide();
    }
    // Page -1 names no particular page, so the silent run takes all plans. With a page given, only
    // the plan that holds it is updated.
    if (FSilentUpdate && FSilentUpdatePage == -1)
        ChkUpdateAllPlans->setChecked(true);
    UpdateEnabled();
}

void TFormUpdateDrawing::LoadCaptions()
{
    setWindowTitle(FIsUpdateMode ? FStrings.UpdateCableplan : FStrings.BuildNewCableplan);
    BtnPrev->setText(QStringLiteral("< ") + GetToolString(19));
    BtnNext->setText(GetToolString(21) + QStringLiteral(" >"));
    BtnCancel->setText(GetToolString(2));
    BtnUpdate->setText(GetToolString(FIsUpdateMode ? 22 : 23));
    // Without an existing plan the same button stands for building a new one, as both go through
    // the rebuild path.
    BtnUpdateMethodRebuild->setText(FIsUpdateMode ? FStrings.RebuildCablePlan
                                                  : FStrings.BuildNewCableplan);
    if (GetAllowUpdateWithChanges())
        BtnUpdateMethodChanges->setText(FStrings.UpdateWithChanges);
    ChkUpdateAllPlans->setText(GetToolString(52025));
    BtnConfig->setText(GetToolString(17) + QStringLiteral("..."));
    LabelUpdateSelCaption->setText(FStrings.SelectionOfCables);
    ListView1->setHeaderLabels(
        {FStrings.Cables, GetToolString(51094), GetToolString(51095), GetToolString(51096)});
    GroupBoxIncludedCables->setTitle(FIsUpdateMode ? FStrings.IncludedCablesUpdated
                                                   : FStrings.IncludedCables);
    BtnSorted->setText(GetToolString(51028));
    BtnAddRemove->setText(GetToolString(15025));
}

// Fills FAllPlansInProject and picks the current plan, whose index is -1 when there is none. The
// code that uses this index has to allow for -1. For a new plan the list stays empty.
void TFormUpdateDrawing::FindPlans()
{
    FAllPlansInProject.clear();
    FNewPlan = TPlanPages();
    FCurrentPlanIndex = -1;
    if (!FIsUpdateMode)
        return;
    FAllPlansInProject = FindPlansInProject();
    const int Page = FSilentUpdate ? FSilentUpdatePage : Kvn().GetCurrentPageIndex();
    // Without a page the first plan becomes the current one, so that a silent run over all plans
    // does not count as having found none.
    if (Page == -1) {
        if (!FAllPlansInProject.empty())
            FCurrentPlanIndex = 0;
    } else {
        for (int K = 0; K < int(FAllPlansInProject.size()); ++K) {
            const TPlanPages& P = FAllPlansInProject[size_t(K)];
            // Both ends belong to the plan: one on pages 4 to 6 is current on page 4, 5 or 6, but
            // not on page 7. A page outside all plans leaves the index at -1.
            if (P.FFromPage <= Page && Page <= P.FToPage)
                FCurrentPlanIndex = K;
        }
    }
    ChkUpdateAllPlans->setVisible(FAllPlansInProject.size() > 1);
}

// Gives indexes into FAllPlansInProject: all of them, the current one, or none. The information
// text, the warnings and the update itself use this one choice, so they cannot differ about the
// plans meant.
std::vector<int> TFormUpdateDrawing::PlansConcerned() const
{
    std::vector<int> Plans;
    if (!FIsUpdateMode)
        return Plans;
    if (ChkUpdateAllPlans->isChecked()) {
        for (int K = 0; K < int(FAllPlansInProject.size()); ++K)
            Plans.push_back(K);
    } else if (FCurrentPlanIndex >= 0) {
        Plans.push_back(FCurrentPlanIndex);
    }
    return Plans;
}

void TFormUpdateDrawing::ShowPlansInfo()
{
    QStringList Lines, Hints;
    for (int K : PlansConcerned()) {
        const TPlanPages& P = FAllPlansInProject[size_t(K)];
        Lines << PageRangeText(Kvn(), P.FFromPage, P.FToPage);
        Hints << PlanSettingsHint(Kvn(), P.FFromPage, P.FToPage, P.FTimeStamp);
    }
    LabelInfoAboutPlans->setText(Lines.join(u'\n'));
    LabelInfoAboutPlans->setToolTip(Hints.join(u'\n'));
}

void TFormUpdateDrawing::WarnMissingConfigs()
{
    // A message box runs its own event loop, in which another activation can call this method
    // again. The flag keeps a second row of warnings from opening over the first.
    if (FInWarnings)
        return;
    FInWarnings = true;
    // Resets the flag on each way out, also when a call below throws; otherwise no warning would
    // ever appear again.
    const auto Done = qScopeGuard([this] { FInWarnings = false; });
    for (int K : PlansConcerned()) {
        const TPlanPages& P = FAllPlansInProject[size_t(K)];
        if (!P.FConfigIsNotAvailable)
            continue;
        const String Text =
            GetToolString(52020).replace(QStringLiteral("%s"),
                                         PageRangeText(Kvn(), P.FFromPage, P.FToPage)) +
            u'\r' + GetToolString(52021);
        // Closing the box activates this window again, which would start the same warnings anew.
        // Set before the box opens, the flag makes changeEvent pass over that one activation.
        FSkipActivation = !Batch();
        ToolMessageBox(Text, windowTitle(), TToolDialogType::Warning, 0, QMessageBox::Ok);
    }
}

// Derives the button states from the page shown and the check box, so it has to run after each
// change of either.
void TFormUpdateDrawing::UpdateEnabled()
{
    const QWidget* Shown = PageControl1->currentWidget();
    BtnPrev->setEnabled(Shown != Tab1);
    // Brackets round the caption tell that the plan's own configuration is not available: a
    // caption X becomes "(X)..." instead of "X...".
    if (FIsUpdateMode && FCurrentPlanIndex >= 0)
        BtnConfig->setText(FAllPlansInProject[size_t(FCurrentPlanIndex)].FConfigIsNotAvailable
                               ? u'(' + GetToolString(17) + QStringLiteral(")...")
                               : GetToolString(17) + QStringLiteral("..."));
    // With all plans chosen there is no single configuration to edit and no single list of changes
    // to show, so only a rebuild from the first page remains.
    const bool All = ChkUpdateAllPlans->isChecked();
    BtnConfig->setEnabled(!All);
    BtnUpdateMethodChanges->setEnabled(!All);
    BtnNext->setEnabled(!All && Shown != Tab3);
}

void TFormUpdateDrawing::MethodClicked()
{
    const bool Rebuild = BtnUpdateMethodRebuild->isChecked();
    BtnConfig->setEnabled(Rebuild);
    // The other half of the rule in UpdateEnabled: a run by changes works on one plan, so all
    // plans can be chosen only for a rebuild.
    ChkUpdateAllPlans->setEnabled(Rebuild);
    UpdateEnabled();
}

void TFormUpdateDrawing::UpdateAllPlansClick()
{
    // Checking the box can bring in plans that have not been warned about yet.
    WarnMissingConfigs();
    UpdateEnabled();
    ShowPlansInfo();
}

void TFormUpdateDrawing::ShowTab(QWidget* ATab)
{
    PageControl1->setCurrentWidget(ATab);
}

void TFormUpdateDrawing::NextClick()
{
    QWidget* Shown = PageControl1->currentWidget();
    // The list of changes is passed over for a rebuild and for a new plan, so Tab1 then leads
    // straight to Tab3.
    const bool PassChanges = BtnUpdateMethodRebuild->isChecked() || !FIsUpdateMode;
    if (Shown == Tab1 && !PassChanges) {
        ShowTab(Tab2);
        EnterChangeList();
    } else if (Shown == Tab1 || Shown == Tab2) {
        ShowTab(Tab3);
        EnterIncludedList();
    }
    UpdateEnabled();
    // On the last page the button just clicked is disabled and would lose the focus; it moves on
    // to the one step that is left.
    if (!BtnNext->isEnabled())
        BtnUpdate->setFocus();
}

void TFormUpdateDrawing::PrevClick()
{
    QWidget* Shown = PageControl1->currentWidget();
    // Going back to the changes drops what was derived from them. The next step forward, or
    // UpdateClick, then fills the included list afresh from the check marks.
    if (Shown == Tab3 && !BtnUpdateMethodRebuild->isChecked() && FIsUpdateMode) {
        ShowTab(Tab2);
        FSelectedPlanData.Clear();
        FIsSortingListboxUpdated = false;
    } else if (Shown != Tab1) {
        ShowTab(Tab1);
    }
    UpdateEnabled();
}

// Worked out once and kept until the configuration is edited or the selection cleared. The
// included components come first, in their stored order, then the rest of the project. With W3 and
// W9 included and W1, W2 and W3 in the project, W3 leads, W9 drops out, and W1 and W2 follow. The
// reference returned is valid only until the cached list is reset.
const QStringList& TFormUpdateDrawing::AllDiagramKvnItemsSorted()
{
    if (!FSelectedPlanData.FAllDiagramKvnItemsSorted) {
        const QStringList P = GetIncludedComponentsStart();
        const QStringList Q = GetItemsInProject();
        const QStringList N = ItemNamesOf(Q, false);
        QStringList Result;
        for (const String& E : P)
            if (ContainsNoCase(N, E))
                Result << E;
        // Project entries carry more than the name, so only the part before the colon is compared
        // with the included names.
        for (const String& Item : Q)
            if (!ContainsNoCase(P, TextBeforeColon(Item)))
                Result << Item;
        FSelectedPlanData.FAllDiagramKvnItemsSorted = Result;
    }
    return *FSelectedPlanData.FAllDiagramKvnItemsSorted;
}

// Compares the plan's content with the project's and shows the result with check marks. It needs a
// current plan. A failure is passed on to the caller after the cursor and BtnUpdate have been
// restored.
void TFormUpdateDrawing::EnterChangeList()
{
    FSelectedPlanData.FIgnoredComponents = GetIgnoredComponentsStart();
    // Both are off while the list is loaded. NextClick turns BtnNext on again through
    // UpdateEnabled, which does not touch BtnUpdate; that is why the latter is set back here on
    // both ways out.
    BtnNext->setEnabled(false);
    BtnUpdate->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    MemoAction->setPlainText(FStrings.GetsCablesInfo);
    try {
        // With no current plan the index -1 becomes a huge number, and at() throws instead of
        // reading past the end. Being inside the try, it still gets the cursor restored.
        const TPlanPages& Plan = FAllPlansInProject.at(size_t(FCurrentPlanIndex));
        std::vector<TPlanEntry> InPlan;
        for (const TPlanItem& I : GetItemsInExistingPlan())
            InPlan.push_back({I.Item, I.Page});
        QStringList Numbers;
        for (const TKvnPageInfo& Page : Kvn().Pages())
            Numbers << Page.Number;
        // The old manager has to go before the new one is built: the assignment alone would create
        // the new one first, and for a moment two would work on the same list.
        FUpdateListViewMan.reset();
        FUpdateListViewMan = std::make_unique<TUpdateListviewManager>(
            ListView1, Plan.FFromPage, Plan.FToPage, !Plan.FConfigIsNotAvailable, std::move(InPlan),
            AllDiagramKvnItemsSorted(), FStrings.AllPagesWillBeUpdated, FStrings.NoUpdateNeccesary,
            Numbers);
        FUpdateListViewMan->Update(GetIgnoredComponentsStart());
        PaintBands();
        if (ListView1->topLevelItemCount() > 0)
            ListView1->scrollToItem(ListView1->topLevelItem(ListView1->topLevelItemCount() - 1));
        MemoAction->setPlainText(FUpdateListViewMan->ActionText().join(u'\n'));
    } catch (...) {
        QApplication::restoreOverrideCursor();
        BtnUpdate->setEnabled(true);
        throw;
    }
    QApplication::restoreOverrideCursor();
    BtnUpdate->setEnabled(true);
}

// Colours the rows in alternating bands, one for each group of pages. Groups 0, 0, 1, 1, 2 give
// two white rows, two coloured ones and a white one.
void TFormUpdateDrawing::PaintBands()
{
    if (!FUpdateListViewMan || !FUpdateListViewMan->UpdateGrid())
        return;
    const TUpdateGrid& Grid = *FUpdateListViewMan->UpdateGrid();
    const std::vector<int>& Groups = Grid.PageGroups();
    bool Band = false;
    int GroupBefore = -1;
    for (int Row = 0; Row < ListView1->topLevelItemCount() && Row < Grid.Count(); ++Row) {
        // A row without pages starts no band: it takes the colour of the row above and does not
        // count as a change of group.
        if (Grid.GetPages(Row) && size_t(Row) < Groups.size()) {
            if (GroupBefore != -1 && Groups[size_t(Row)] != GroupBefore)
                Band = !Band;
            GroupBefore = Groups[size_t(Row)];
        }
        QTreeWidgetItem* Item = ListView1->topLevelItem(Row);
        // Setting a background emits itemChanged, which for column 0 would be taken for a click on
        // the check box.
        const QSignalBlocker Quiet(ListView1);
        for (int C = 0; C < ListView1->columnCount(); ++C)
            Item->setBackground(C, Band ? QBrush(BandColour) : QBrush(Qt::white));
    }
}

void TFormUpdateDrawing::ChangeListItemChanged(QTreeWidgetItem* AItem, int AColumn)
{
    // The check marks are in column 0. Without a manager, as while a new one is being built,
    // changes of the list mean nothing yet.
    if (AColumn != 0 || !FUpdateListViewMan)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ListView1->setUpdatesEnabled(false);
    FUpdateListViewMan->HandleCheckboxClick(AItem);
    ListView1->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    MemoAction->setPlainText(FUpdateListViewMan->ActionText().join(u'\n'));
    // The included list was made from the old check marks. With the flag off, UpdateClick fills it
    // again even if the user never opens the third page.
    FIsSortingListboxUpdated = false;
}

// Lists the items of one component and how plan and project differ. An item in both stands alone,
// one that only the project has gets an added text, and one that only the plan has is marked as
// deleted.
void TFormUpdateDrawing::ChangeListDoubleClicked(QTreeWidgetItem* AItem)
{
    if (!AItem)
        return;
    const String Component = AItem->text(0);
    std::vector<TPlanItem> InPlan = GetItemsInExistingPlan();
    QStringList PlanItems;
    for (const TPlanItem& I : InPlan)
        PlanItems << I.Item;
    QStringList Lines;
    const QStringList& All = AllDiagramKvnItemsSorted();
    for (const String& Item : All)
        if (TextBeforeColon(Item).compare(Component, Qt::CaseInsensitive) == 0)
            Lines << (ContainsNoCase(PlanItems, Item)
                          ? Item
                          : Item + QStringLiteral("\t\t") + GetToolString(15304));
    // A second pass is needed because items that have left the project do not occur in the first
    // list.
    for (const String& Item : PlanItems)
        if (TextBeforeColon(Item).compare(Component, Qt::CaseInsensitive) == 0 &&
            !ContainsNoCase(All, Item))
            Lines << Item + QStringLiteral("\t\tdeleted");
    ShowListWindowModal(Component, Lines, 0);
}

void TFormUpdateDrawing::EnterIncludedList()
{
    FSelectedPlanData.FIgnoredComponents = GetIgnoredComponentsStart();
    const TStringList* Included = GetConfig().IncludedKvnItems();
    // A stored list carries an order that may have been set by hand, so the button is down only
    // when there is none.
    BtnSorted->setChecked(!Included || Included->Count() == 0);
    FillIncludedList();
}

// Fills the list box from the project for a rebuild or a new plan, and from the check marks for a
// run by changes. In both cases the ignored components are left out: W1, W2 and W3 with W2 ignored
// give W1 and W3.
void TFormUpdateDrawing::FillIncludedList()
{
    QStringList Resulting = FUpdateListViewMan
                                ? FUpdateListViewMan->CreateListOfSelectedComponents()
                                : ItemNamesOf(AllDiagramKvnItemsSorted(), true);
    ListBoxIncludedTerms->clear();
    if (BtnUpdateMethodRebuild->isChecked() || !FUpdateListViewMan) {
        // The ignored components may have been edited in AddRemoveClick, so they are read from the
        // configuration only when none are held yet.
        if (!FSelectedPlanData.FIgnoredComponents)
            FSelectedPlanData.FIgnoredComponents = GetIgnoredComponentsStart();
        QStringList Kept;
        for (const String& C : Resulting)
            if (!ContainsNoCase(*FSelectedPlanData.FIgnoredComponents, C))
                Kept << C;
        Resulting = Kept;
        ListBoxIncludedTerms->addItems(Resulting);
    } else {
        // In a run by changes the check marks decide what is ignored, so the manager's list
        // replaces the one from the configuration.
        FSelectedPlanData.FIgnoredComponents = FUpdateListViewMan->CreateListOfIgnoredComponents();
        Resulting.clear();
        for (int K = 0; K < ListView1->topLevelItemCount(); ++K) {
            const QTreeWidgetItem* Item = ListView1->topLevelItem(K);
            if (Item->checkState(0) == Qt::Checked &&
                !ContainsNoCase(*FSelectedPlanData.FIgnoredComponents, Item->text(0))) {
                ListBoxIncludedTerms->addItem(Item->text(0));
                Resulting << Item->text(0);
            }
        }
    }
    FSelectedPlanData.FResultingKvnComponents = Resulting;
    // From here on the list box counts as the user's own: UpdateClick does not fill it again,
    // which would undo a changed order or selection.
    FIsSortingListboxUpdated = true;
}

QStringList TFormUpdateDrawing::IncludedEntries() const
{
    QStringList Entries;
    for (int K = 0; K < ListBoxIncludedTerms->count(); ++K)
        Entries << ListBoxIncludedTerms->item(K)->text();
    return Entries;
}

void TFormUpdateDrawing::AddRemoveClick()
{
    std::unique_ptr<TStringList> Included = NewList(IncludedEntries());
    if (!FSelectedPlanData.FIgnoredComponents)
        FSelectedPlanData.FIgnoredComponents = GetIgnoredComponentsStart();
    QStringList Excluded;
    // Only ignored components that the project still has are offered. Others stay on the ignored
    // list without being shown.
    for (const String& C : ItemNamesOf(AllDiagramKvnItemsSorted(), true))
        if (ContainsNoCase(*FSelectedPlanData.FIgnoredComponents, C))
            Excluded << C;
    std::unique_ptr<TStringList> ExcludedList = NewList(Excluded);
    if (ManipulateLists(Included, ExcludedList, FStrings.SelectUnselectCables,
                        FStrings.CablesIncluded, FStrings.CablesNotIncluded) == QDialog::Accepted) {
        const QStringList In = ToQ(Included.get());
        ListBoxIncludedTerms->clear();
        ListBoxIncludedTerms->addItems(In);
        // The list is changed entry by entry and not replaced, so that ignored names missing from
        // the project survive. With W2 and W9 ignored, W9 not in the project, moving W2 in and W1
        // out leaves W9 and W1.
        QStringList& Ignored = *FSelectedPlanData.FIgnoredComponents;
        for (const String& E : ToQ(ExcludedList.get()))
            if (!ContainsNoCase(Ignored, E))
                Ignored << E;
        for (const String& E : In)
            Ignored.removeIf(
                [&E](const String& I) { return I.compare(E, Qt::CaseInsensitive) == 0; });
    }
    // The dialog can return the entries in another order; with the button down they go back to the
    // project's order.
    if (BtnSorted->isChecked())
        SortIncludedList();
    UpdateEnabled();
}

// Sorted means in the order of the project, not of the alphabet: the project's names are walked
// through and those in the list box are kept. Entries W3 and W1 become W1 and W3 if the project
// has W1 first. An entry unknown to the project is lost here.
void TFormUpdateDrawing::SortIncludedList()
{
    if (!BtnSorted->isChecked())
        return;
    const QStringList Project = ItemNamesOf(GetItemsInProject(), true);
    const QStringList Entries = IncludedEntries();
    QStringList Sorted;
    for (const String& C : Project)
        if (ContainsNoCase(Entries, C))
            Sorted << C;
    ListBoxIncludedTerms->clear();
    ListBoxIncludedTerms->addItems(Sorted);
    BtnSorted->setChecked(true);
}

void TFormUpdateDrawing::SortedClick()
{
    // The click toggled it: down now means it was up.
    if (BtnSorted->isChecked())
        SortIncludedList();
    // A click never leaves the button up. Only a moved entry or a stored list does that, so a
    // second click on a button that is down changes nothing.
    BtnSorted->setChecked(true);
}

void TFormUpdateDrawing::UpdateClick()
{
    // A silent update runs once it has its turn: a batch run's click on the default button
    // does not start another.
    if (FSilentUpdate)
        return;
    // For a new plan the method buttons do not count, so the mode is asked as well.
    const bool Changes = BtnUpdateMethodChanges->isChecked() && FIsUpdateMode;
    // Update pressed on the first page: the changes have to be loaded first, as the included list
    // is made from their check marks. This moves on to the second page, even though the user never
    // asked to see it.
    if (Changes && PageControl1->currentWidget() == Tab1)
        NextClick();
    if (!FIsSortingListboxUpdated)
        FillIncludedList();
    // An empty plan is not generated. The message differs according to whether the project has
    // nothing to offer or everything in it is ignored.
    if (ListBoxIncludedTerms->count() == 0) {
        const bool NothingIgnored = !FSelectedPlanData.FIgnoredComponents ||
                                    FSelectedPlanData.FIgnoredComponents->isEmpty();
        const String Text =
            NothingIgnored ? GetToolString(53509).replace(QStringLiteral("%s"), FStrings.Cables)
                           : GetToolString(15116);
        ToolMessageBox(Text, windowTitle(), TToolDialogType::Information, 0, QMessageBox::Ok);
        if (Changes && PageControl1->currentWidget() == Tab1)
            NextClick();
        FIsSortingListboxUpdated = false;
        // In a batch run nobody can correct the selection, so it ends as failed; otherwise the
        // window stays open for another choice.
        if (Batch())
            EndRun(1);
        return;
    }
    // With a current plan, or for a new one, this is the object that DoUpdate copies afterwards,
    // so the lists have to be written before that call.
    TCommonConfig& Config = GetConfig();
    const QStringList Included = IncludedEntries();
    SetList(Config.IncludedKvnItems(), Included);
    QStringList Ignored = FSelectedPlanData.FIgnoredComponents.value_or(QStringList());
    // No component may be in both lists, and the list box has the last word: with W1 and W2
    // ignored and W2 included, only W1 stays ignored.
    Ignored.removeIf([&Included](const String& I) { return ContainsNoCase(Included, I); });
    SetList(Config.IgnoredKvnItems(), Ignored);
    Config.StandardSorted = BtnSorted->isChecked();
    FSelectedPlanData.FResultingKvnComponents = Included;
    hide();
    const bool Ok = DoUpdate();
    // Asked after a successful run too, because the program may have ended meanwhile. Without it
    // there is nothing left to try again on, and the window does not come back.
    const bool Connected = ReconnectAfterRun();
    // A failed run has said why: its window comes back for other settings and another try.
    if (!Ok && Connected && !Batch() && !FRunEnded) {
        show();
        activateWindow();
        return;
    }
    EndRun(Ok ? 0 : 1);
}

// The project itself is not needed: the call is a probe whose exception tells that the program no
// longer answers.
bool TFormUpdateDrawing::ReconnectAfterRun()
{
    try {
        (void)Kvn().GetActiveProject();
        return true;
    } catch (const Exception& E) {
        ToolMessageBox(E.Message(), windowTitle(), TToolDialogType::Error, 0, QMessageBox::Ok);
        return false;
    }
}

// Describes the pages of the current plan for the run; a new plan gets the default record. For a
// rebuild of a plan on pages 4 to 6 it is 4, 6, -1, -1, 0: the plan's range, no range left as it
// is, and no added pages.
TUpdateData TFormUpdateDrawing::GetUpdateDataRecSelected()
{
    if (!FIsUpdateMode || FCurrentPlanIndex < 0)
        return {};
    const TPlanPages& Plan = FAllPlansInProject[size_t(FCurrentPlanIndex)];
    if (BtnUpdateMethodRebuild->isChecked())
        return {Plan.FFromPage, Plan.FToPage, -1, -1, 0};
    if (!FUpdateListViewMan)
        return {0, 0, 0, 0, 0};
    // The manager's figures may be older than the selection, so they are brought up to date before
    // the record is taken.
    if (!FUpdateListViewMan->IsUpdated())
        FUpdateListViewMan->Update(FSelectedPlanData.FIgnoredComponents.value_or(QStringList()));
    return ToPlanData(FUpdateListViewMan->GetUpdateDataPartialUpdate());
}

TUpdateDataArray TFormUpdateDrawing::GetUpdateDataRecArray()
{
    TUpdateDataArray Records;
    if (!FIsUpdateMode)
        return {TUpdateData()};
    for (int K : PlansConcerned()) {
        const TPlanPages& P = FAllPlansInProject[size_t(K)];
        // Only the current plan can be updated in part, since the list of changes belongs to it.
        // The others get the record for a rebuild.
        Records.push_back(K == FCurrentPlanIndex ? GetUpdateDataRecSelected()
                                                 : TUpdateData{P.FFromPage, P.FToPage, -1, -1, 0});
    }
    return Records;
}

// Loads a plan's configuration on first use and then keeps it, so that edits from the settings
// window last until the run. A plan is found by its first page, which therefore has to be the
// exact start and not just a page within it.
TCommonConfig& TFormUpdateDrawing::GetPlanConfig(int AFromPage)
{
    if (!FIsUpdateMode) {
        if (!FNewPlan.FConfig)
            FNewPlan.FConfig = LoadConfigFromPage(-1).Copy();
        return *FNewPlan.FConfig;
    }
    for (TPlanPages& P : FAllPlansInProject) {
        if (P.FFromPage != AFromPage)
            continue;
        if (!P.FConfig) {
            // A copy of its own for each plan: changing one plan's settings does not reach
            // another's.
            P.FConfig = LoadConfigFromPage(AFromPage).Copy();
            // Over the bus the page's headers cannot be read: the loaded ones stay.
            if (AFromPage != -1 && Kvn().InProcess()) {
                const kvn::KvnPtr<kvn::IKvnDocument> Doc = Kvn().GetActiveOleProject();
                const String H1 = Kvn().GetPageHeaderFilename(Doc.Get(), AFromPage, 0);
                const String H2 = Kvn().GetPageHeaderFilename(Doc.Get(), AFromPage, 1);
                // An empty name means the page tells nothing about this header, and the one from
                // the loaded configuration is kept.
                if (!H1.isEmpty())
                    P.FConfig->PageHeader1 = H1;
                if (!H2.isEmpty())
                    P.FConfig->PageHeader2 = H2;
            }
        }
        return *P.FConfig;
    }
    // No plan starts on this page. The caller gets the loaded configuration itself, which is not
    // kept with any plan.
    return LoadConfigFromPage(AFromPage);
}

// The configuration the window works on: that of the current plan, the one loaded without a page
// when an update has no current plan, or that of the new plan. It is returned by reference, so
// changes made through it last.
TCommonConfig& TFormUpdateDrawing::GetConfig()
{
    if (FIsUpdateMode && FCurrentPlanIndex >= 0)
        return GetPlanConfig(FAllPlansInProject[size_t(FCurrentPlanIndex)].FFromPage);
    if (FIsUpdateMode)
        return LoadConfigFromPage(-1);
    return GetPlanConfig(-1);
}

QStringList TFormUpdateDrawing::GetIgnoredComponentsStart()
{
    return ToQ(GetConfig().IgnoredKvnItems());
}

QStringList TFormUpdateDrawing::GetIncludedComponentsStart()
{
    return ToQ(GetConfig().IncludedKvnItems());
}

// Configs and Records run in parallel, with one entry per plan in the same order. GeneratePlans
// works on copies, so a failed run leaves the window's own settings as they were for another try.
bool TFormUpdateDrawing::DoUpdate()
{
    std::vector<std::unique_ptr<TCommonConfig>> Copies;
    TCommonConfigArray Configs;
    TUpdateDataArray Records;
    if (!FIsUpdateMode) {
        Copies.push_back(GetPlanConfig(-1).Copy());
        Records.push_back(TUpdateData());
    } else {
        for (int K : PlansConcerned()) {
            const TPlanPages& P = FAllPlansInProject[size_t(K)];
            Copies.push_back(GetPlanConfig(P.FFromPage).Copy());
            Records.push_back(K == FCurrentPlanIndex
                                  ? GetUpdateDataRecSelected()
                                  : TUpdateData{P.FFromPage, P.FToPage, -1, -1, 0});
        }
    }
    // An update without any plan concerned counts as failed, not as done.
    if (Copies.empty())
        return false;
    // Plain pointers only: Copies owns the objects and has to live until GeneratePlans has
    // returned.
    for (const auto& C : Copies)
        Configs.push_back(C.get());
    return GeneratePlans(FIsUpdateMode, Configs, Records);
}

String TFormUpdateDrawing::GetPlanCaption()
{
    String Caption =
        GetToolString(54060).replace(QStringLiteral("%s"), FStrings.CablePlanShort) + u' ';
    if (FIsUpdateMode && FCurrentPlanIndex >= 0) {
        // The plan holds page indexes, while the user knows page numbers, so both ends are
        // translated.
        const TPlanPages& P = FAllPlansInProject[size_t(FCurrentPlanIndex)];
        Caption += QStringLiteral(" (%1 %2 - %3)")
                       .arg(GetToolString(15088), Kvn().GetPageNumber(P.FFromPage),
                            Kvn().GetPageNumber(P.FToPage));
    }
    return Caption;
}

int TFormUpdateDrawing::ShowConfigDialog(bool AReadOnly)
{
    TCommonConfig& Config = FIsUpdateMode ? GetConfig() : GetPlanConfig(-1);
    IFormConfigPlan* Form = nullptr;
    // GetConfigForm sets Form to the interface of the window it returns. Window owns it, so Form
    // is valid only as long as Window lives.
    const std::unique_ptr<QDialog> Window = GetConfigForm(Form);
    // In a run by changes the settings can be looked at but not altered, since part of the plan
    // was drawn with them and stays.
    const int Result =
        Form->ShowConfigForm(GetPlanCaption(), AReadOnly || BtnUpdateMethodChanges->isChecked(),
                             GetUpdateDataRecSelected(), &Config);
    // Accepted settings of a new plan become the defaults for later ones; those of an existing
    // plan stay with that plan.
    if (Result == QDialog::Accepted && !FIsUpdateMode)
        SaveConfigAsDefault();
    return Result;
}

void TFormUpdateDrawing::ShowConfigDlg(bool AReadOnly)
{
    (void)ShowConfigDialog(AReadOnly);
}

// The silent update.

void TFormUpdateDrawing::showEvent(QShowEvent* AEvent)
{
    QDialog::showEvent(AEvent);
    // The window is shown again after a failed run. The flag keeps the registration and the silent
    // start to the first time.
    if (FSilentStarted)
        return;
    FSilentStarted = true;
    try {
        // Asks for the message that event() handles. A failure is only logged, because the window
        // can work without it.
        Kvn().SendOnTerminate(int32_t(PlanWindowToken()), int32_t(MsgProgramTerminates));
    } catch (const Exception& E) {
        LogMessage(QStringLiteral("The program does not tell its end: ") + E.Message());
    }
    // Started from the event loop, so that the window is fully shown before the work begins.
    if (FSilentUpdate)
        QTimer::singleShot(0, this, [this] { DoSilentUpdate(); });
}

// Needs a current plan, then waits for the lock. The method returns at once; SilentLockAnswered
// goes on when the answer comes.
void TFormUpdateDrawing::DoSilentUpdate()
{
    if (FCurrentPlanIndex < 0) {
        // The text about the page is used only when there are plans and a page was named;
        // otherwise the project is said to hold none.
        SilentFailure(FAllPlansInProject.empty() || FSilentUpdatePage == -1
                          ? QStringLiteral("The project holds no %1").arg(FStrings.CablePlanShort)
                          : QStringLiteral("Page %1 lies in no %2")
                                .arg(FSilentUpdatePage)
                                .arg(FStrings.CablePlanShort));
        return;
    }
    // BtnCancel is left out, so the user can still give up while waiting.
    for (QPushButton* B : {BtnPrev, BtnNext, BtnUpdate, BtnConfig})
        B->setEnabled(false);
    LabelWaiting->setText(QStringLiteral("Waiting for another plan update to end..."));
    LabelWaiting->show();
    // A member and not a local, because the lock has to outlive this method and is held until the
    // run is over.
    FSilentLock = std::make_unique<TSilentUpdateLock>();
    FSilentLock->Acquire(SilentUpdateWaitMs(), this, [this](TSilentUpdateLock::TResult AResult) {
        SilentLockAnswered(AResult);
    });
}

void TFormUpdateDrawing::SilentLockAnswered(TSilentUpdateLock::TResult AResult)
{
    LabelWaiting->hide();
    if (AResult == TSilentUpdateLock::TResult::Failed) {
        SilentFailure(FSilentLock->Error());
        return;
    }
    if (AResult == TSilentUpdateLock::TResult::TimedOut) {
        SilentFailure(QStringLiteral("Cannot update plan now"));
        return;
    }
    hide();
    bool Ok = false;
    try {
        Ok = DoUpdate();
    } catch (...) {
        // Released before the exception goes on, so that a failed run does not keep other updates
        // waiting.
        FSilentLock->Release();
        EndRun(1);
        throw;
    }
    // The lock goes before the connection is checked, as that can open a message box and would
    // hold up the next update for as long as it stays open.
    FSilentLock->Release();
    ReconnectAfterRun();
    EndRun(Ok ? 0 : 1);
}

void TFormUpdateDrawing::SilentFailure(const String& AText)
{
    // In a batch run a message box would wait for an answer nobody gives, so the text goes to the
    // log.
    if (Batch())
        WriteLog(AText);
    else
        ToolMessageBox(AText, windowTitle(), TToolDialogType::Error, 0, QMessageBox::Ok);
    EndRun(1);
}

void TFormUpdateDrawing::EndRun(int ACode)
{
    // The first result counts. If the program's end has already set 0 during a run, the 1 from the
    // failed run that follows changes nothing.
    if (FRunEnded)
        return;
    FRunEnded = true;
    FExitCode = ACode;
    // Hidden, not closed: a closed last window would end the loop with 0.
    hide();
    QCoreApplication::exit(ACode);
}

void TFormUpdateDrawing::closeEvent(QCloseEvent* AEvent)
{
    // Closed by the user before any run has ended. After EndRun the code is already set and is not
    // sent a second time.
    if (!FRunEnded) {
        FRunEnded = true;
        QCoreApplication::exit(FExitCode);
    }
    // Not QDialog's: it would reject, which closes.
    QWidget::closeEvent(AEvent);
}

// The Esc key comes here. Going through close() gives it the same path as BtnCancel, with
// closeEvent ending the loop.
void TFormUpdateDrawing::reject()
{
    close();
}

// Checks for missing configurations each time the window becomes active, as the user may have
// changed the project in between.
void TFormUpdateDrawing::changeEvent(QEvent* AEvent)
{
    QDialog::changeEvent(AEvent);
    if (AEvent->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    // An activation caused by the window's own message box is passed over. The skip holds for one
    // time only, so the next real return to the window warns again.
    if (FSkipActivation || FInWarnings) {
        FSkipActivation = false;
        return;
    }
    // Put off until the activation has been dealt with, since a message box opened from inside it
    // would take the activation away again.
    QTimer::singleShot(0, this, [this] { WarnMissingConfigs(); });
}

bool TFormUpdateDrawing::event(QEvent* AEvent)
{
    // The type has to be compared before the cast, as only this event type has a Message(). Other
    // client messages go on to QDialog.
    if (AEvent->type() == TClientMessageEvent::EventType() &&
        static_cast<TClientMessageEvent*>(AEvent)->Message() == MsgProgramTerminates) {
        NoteProgramEnded();
        // The program's end is no failure of the plan, hence 0. A run still in progress finds
        // FRunEnded set and does not bring the window back.
        EndRun(0);
        return true;
    }
    return QDialog::event(AEvent);
}

// Test functions: only with "/TEST".

void TFormUpdateDrawing::mousePressEvent(QMouseEvent* AEvent)
{
    if (PopupTestMenu(PopupMenuTest, AEvent))
        return;
    // Without the test menu a plain right click still offers the version information; with a
    // modifier key held the click goes on to QDialog.
    if (AEvent->button() == Qt::RightButton && AEvent->modifiers() == Qt::NoModifier) {
        QMenu Menu(this);
        Menu.addAction(QStringLiteral("&About"), this, [] { ShowPlanVersionInfo(); });
        Menu.exec(AEvent->globalPosition().toPoint());
        return;
    }
    QDialog::mousePressEvent(AEvent);
}

void TFormUpdateDrawing::keyPressEvent(QKeyEvent* AEvent)
{
    // The three modifiers must be held exactly, and the switch is asked last, so the key does
    // nothing in normal use.
    if (AEvent->key() == Qt::Key_F12 &&
        AEvent->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier) &&
        IsCmdSwitch(QStringLiteral("TEST"))) {
        close();
        throw Exception(QStringLiteral("Useractivated error"));
    }
    QDialog::keyPressEvent(AEvent);
}

void TFormUpdateDrawing::RemoveConfigClick()
{
    bool Ok = false;
    const String Section = QInputDialog::getText(this, QStringLiteral("Remove config"),
                                                 QStringLiteral("Enter section"), QLineEdit::Normal,
                                                 QStringLiteral("OSTRELL"), &Ok);
    // Ok stays false on Cancel, and then nothing is removed. The page meant is the one current at
    // this moment, which need not belong to the plan chosen in this window.
    if (Ok)
        RemovePageConfigSection(Kvn(), Section, Kvn().GetCurrentPageIndex());
}

void TFormUpdateDrawing::FreeListsClick()
{
    Kvn().FreeCableList();
    Kvn().FreeTermList();
    Kvn().FreeConnList();
}

} // namespace plan
