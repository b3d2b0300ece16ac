#pragma once
// The plan program's main window: the plans of one kind in the project, a new plan or an update
// of the current one (rebuild, changed pages only, or every plan), the settings window and the
// run; a silent update ("/UPDATE:<page>") runs it unattended after its turn at the lock.

#include "PlanPages.h"
#include "PlanWindows.h"

#include "tools/plans/app/PlanStart.h"

#include <QDialog>

#include <memory>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TKvn;
class TListBoxDrag;
class TUpdateListviewManager;

namespace plan {

struct TUpdateFormStrings {
    String CablePlanShort, UpdateCableplan, BuildNewCableplan, RebuildCablePlan, UpdateWithChanges,
        IncludedCables, IncludedCablesUpdated, Cables, SelectionOfCables, GetsCablesInfo,
        CablesIncluded, CablesNotIncluded, SelectUnselectCables, AllPagesWillBeUpdated,
        NoUpdateNeccesary;
};

// The lists a selection is made of; none until made.
struct TSelectedPlanData {
    std::optional<QStringList> FAllDiagramKvnItemsSorted, FIgnoredComponents,
        FResultingKvnComponents;
    void Clear() { *this = TSelectedPlanData(); }
};

class TFormUpdateDrawing : public QDialog, public IPlanMainWindow {
    Q_OBJECT
public:
    // Call Initialize once made: it runs the plan kind's operations.
    explicit TFormUpdateDrawing(QWidget* AParent = nullptr);
    ~TFormUpdateDrawing() override;
    // The creation handler: mode, lock, captions, the plans and the current one.
    void Initialize();

    // The plan kind's operations.
    virtual bool IsPlanPageActive() = 0;
    virtual std::unique_ptr<QDialog> GetConfigForm(IFormConfigPlan*& AForm) = 0;
    virtual bool GetAllowUpdateWithChanges() { return true; }
    virtual TUpdateFormStrings GetLanguageStrings() = 0;
    virtual std::vector<TPlanItem> GetItemsInExistingPlan() = 0;
    virtual QStringList GetIgnoredComponentsStart();
    virtual void SaveConfigAsDefault() = 0;
    virtual TPlanPagesArray FindPlansInProject() = 0;
    virtual QStringList GetItemsInProject() = 0;
    virtual QStringList GetIncludedComponentsStart();
    virtual TCommonConfig& LoadConfigFromPage(int APage) = 0;
    // Generates the plans concerned; true when every one was.
    virtual bool DoUpdate();

    void ShowConfigDlg(bool AReadOnly) override;
    int ShowConfigDialog(bool AReadOnly);
    TUpdateData GetUpdateDataRecSelected();
    TUpdateDataArray GetUpdateDataRecArray();
    TCommonConfig& GetConfig();
    TCommonConfig& GetPlanConfig(int AFromPage);
    String GetPlanCaption();
    const QStringList& AllDiagramKvnItemsSorted();

    bool IsUpdateMode() const { return FIsUpdateMode; }
    bool IsSilentUpdate() const { return FSilentUpdate; }
    int CurrentPlanIndex() const { return FCurrentPlanIndex; }
    const TPlanPagesArray& AllPlansInProject() const { return FAllPlansInProject; }
    bool IsSortingListboxUpdated() const { return FIsSortingListboxUpdated; }
    // The plans an update concerns: the current one, or all while ChkUpdateAllPlans is checked.
    std::vector<int> PlansConcerned() const;

    // The window's steps, for the buttons and the tests.
    void NextClick();
    void PrevClick();
    void UpdateClick();
    void AddRemoveClick();
    void SortedClick();
    void UpdateAllPlansClick();
    void UpdateEnabled();
    void SortIncludedList();
    void FillIncludedList();
    // The plans without their settings, one warning each.
    void WarnMissingConfigs();
    QStringList IncludedEntries() const;
    // The exit code of the run once it ended: 0 when every plan was generated.
    int ExitCode() const { return FExitCode; }

    QStackedWidget* PageControl1 = nullptr;
    QWidget *Tab1 = nullptr, *Tab2 = nullptr, *Tab3 = nullptr;
    QPushButton *BtnPrev = nullptr, *BtnNext = nullptr, *BtnCancel = nullptr, *BtnUpdate = nullptr,
                *BtnConfig = nullptr, *BtnSorted = nullptr, *BtnAddRemove = nullptr;
    QGroupBox *GroupBoxUpdateMethod = nullptr, *GroupBoxNoUndo = nullptr,
              *GroupBoxIncludedCables = nullptr;
    QRadioButton *BtnUpdateMethodRebuild = nullptr, *BtnUpdateMethodChanges = nullptr;
    QCheckBox* ChkUpdateAllPlans = nullptr;
    QLabel *LabelInfoAboutPlans = nullptr, *LabelUpdateSelCaption = nullptr,
           *LabelWaiting = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QPlainTextEdit* MemoAction = nullptr;
    TListBoxDrag* ListBoxIncludedTerms = nullptr;
    QMenu* PopupMenuTest = nullptr;

protected:
    TKvn& Kvn();
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    // Escape closes the window as Cancel does: the run ends.
    void reject() override;
    void changeEvent(QEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    bool event(QEvent* AEvent) override;

private:
    void LoadCaptions();
    void FindPlans();
    void ShowPlansInfo();
    void MethodClicked();
    void ShowTab(QWidget* ATab);
    void EnterChangeList();
    void EnterIncludedList();
    void PaintBands();
    void ChangeListItemChanged(QTreeWidgetItem* AItem, int AColumn);
    void ChangeListDoubleClicked(QTreeWidgetItem* AItem);
    void DoSilentUpdate();
    void SilentLockAnswered(TSilentUpdateLock::TResult AResult);
    // Ends the run: the window goes and the event loop ends with ACode.
    void EndRun(int ACode);
    void SilentFailure(const String& AText);
    // False when the program no longer answers (its box said so).
    bool ReconnectAfterRun();
    void RemoveConfigClick();
    void FreeListsClick();

    bool FSilentUpdate = false;
    int FSilentUpdatePage = 0;
    int FCurrentPlanIndex = -1;
    std::unique_ptr<TUpdateListviewManager> FUpdateListViewMan;
    bool FIsSortingListboxUpdated = false;
    TSelectedPlanData FSelectedPlanData;
    TPlanPages FNewPlan;
    bool FIsUpdateMode = false;
    TPlanPagesArray FAllPlansInProject;
    TUpdateFormStrings FStrings;
    std::unique_ptr<TSilentUpdateLock> FSilentLock;
    bool FSilentStarted = false;
    bool FRunEnded = false;
    // The warnings' own boxes give the activation back: that one warns no more.
    bool FInWarnings = false;
    bool FSkipActivation = false;
    int FExitCode = 0;
};

} // namespace plan
