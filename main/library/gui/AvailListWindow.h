#pragma once

// The available-symbols window: for one document window, the components of its project that
// still have symbols to place, one row each (name, article, type, function), filtered by text,
// sorted, hidden row by row. A pick starts placing the component's next symbol. The window sits
// in a tool panel of the main window's right edge or floats; its bottom pane can hold the
// floating database pick window. Updates come from the editing operations, mostly deferred.

#include "document/DocNames.h"
#include "foundation/gui/FormPositions.h"
#include "platform/rtl/Types.h"

#include <QAbstractItemModel>
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QStatusBar;
class QToolBar;
class QTreeView;
class TAdvToolPanel;
class TAdvToolPanelTab;
class TDocWindow;
class TDrawing;
class TKvnAdvToolPanel;
class TObject;

enum TAvListUpdate {
    av_CurList,
    av_Name,
    av_NameList,
    av_All,
    av_Name_CurList,
    av_NameList_CurList
};
enum TAVListSortingMode {
    lsm_None,
    lsm_AtoZ,
    lsm_ZtoA,
    lsm_LocationAtoZ,
    lsm_LocationZtoA,
    lsm_FunctionAtoZ,
    lsm_FunctionZtoA,
    lsm_ComponentAtoZ,
    lsm_ComponentZtoA,
    lsm_ProAspAtoZ,
    lsm_ProAspZtoA
};
enum TAVListSortingFilter {
    lsf_FilterNone,
    lsf_FilterEquls,
    lsf_FilterNotEquals,
    lsf_FilterBegins,
    lsf_FilterNotBegins,
    lsf_FilterContains,
    lsf_FilterNotContains,
    lsf_FilterEnds,
    lsf_FilterNotEnds
};
// The caption (both lower-cased) passes the text filter.
bool AvailFilterMatch(TAVListSortingFilter AKind, const String& ACaption, const String& AFilter);

// A component name with its symbol's data (article, type, function).
struct TAvailName {
    String Name;
    QStringList Data;
};
using TAvailNames = std::vector<TAvailName>;

constexpr int AvailGroupShown = 0;
constexpr int AvailGroupFiltered = 90;
constexpr int AvailGroupHidden = 99;

// One row: the caption, its sub-items, the last pick index and its group.
struct TAvailRow {
    String Caption;
    QStringList SubItems; // article, type, function
    int PickIndex = 0;
    int Group = AvailGroupShown;
    bool Selected = false;
};

// The rows in a tree: the shown rows at the top, then the filtered-out and the hidden rows
// under their group headers (only while the group holds rows).
class TAvailListModel : public QAbstractItemModel {
public:
    using QAbstractItemModel::QAbstractItemModel;

    std::vector<TAvailRow>& Rows() { return FRows; }
    const std::vector<TAvailRow>& Rows() const { return FRows; }
    void SetHeaders(const QStringList& AHeaders);
    void SetGroupHeader(int AGroup, const String& AText);
    // Tells the views the rows changed.
    void Rebuild();
    int RowOf(const QModelIndex& AIndex) const;
    QModelIndex IndexOfRow(int ARow) const;

    QModelIndex index(int ARow, int AColumn, const QModelIndex& AParent = {}) const override;
    QModelIndex parent(const QModelIndex& AChild) const override;
    int rowCount(const QModelIndex& AParent = {}) const override;
    int columnCount(const QModelIndex& AParent = {}) const override;
    QVariant data(const QModelIndex& AIndex, int ARole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override;

private:
    struct TNode {
        int Row = -1;    // a row of FRows, -1 for a group header
        int Group = 0;   // of a header
        int Parent = -1; // the header's node, -1 at the top
        std::vector<int> Children;
    };
    std::vector<TAvailRow> FRows;
    QStringList FHeaders;
    String FHeader90, FHeader99;
    std::vector<TNode> FNodes; // the top nodes first
    std::vector<int> FTop;
    std::vector<int> FNodeOfRow;
};

class TAvailListWindow : public QWidget {
public:
    TAvailListWindow(TDocWindow* AOwner);
    ~TAvailListWindow() override;

    TDocWindow* Owner() const { return FOwner; }
    TDrawing* Drawing() const { return FDrawing; }
    void SetDrawing(TDrawing* ADrawing) { FDrawing = ADrawing; }
    TAvailListModel& Model() { return *FModel; }
    QTreeView* ListView() const { return FList; }
    QSplitter* Splitter() const { return FSplitter; }
    QWidget* DockPanelBottom() const { return FDockPanelBottom; }
    TKvnAdvToolPanel* ToolPanel() const;
    bool NeverUpdated() const { return FNeverUpdated; }
    String StatusText(int APanel) const;
    QAction* RefreshBtn() const { return FRefreshBtn; }
    QAction* HideSelectedBtn() const { return FHideBtn; }
    QAction* UnhideSelectedBtn() const { return FUnhideBtn; }

    // Names and data are the request's; they are released whatever happens.
    void UpdateList(TAvListUpdate AKind, const String& AName,
                    std::optional<TAvailNames> ANameList = std::nullopt,
                    std::optional<QStringList> ADataList = std::nullopt);
    void UpdateListAllAsync();
    void DataInvalidate();
    void SortItemsForEachGroup(TAVListSortingMode AMethod, bool AReverseSortInc);
    void ColumnClick(int AColumn);
    void SetTextFilter(TAVListSortingFilter AKind, const String& AText);
    void ClearFilter();
    void ApplyTextFilter();
    void UpdateGroupHeaders();
    void HideSelected();
    void UnhideSelected();
    void UnhideAll();
    void SelectRow(int ARow);
    int SelectedRow() const;
    void PickSelected();
    void Goto();
    void Refresh();
    void UpdateEnabled();
    void UpdateCaption();
    // The window is closed and freed (deferred), its owner forgets it.
    void CloseWindow();
    bool OwnerClosed() const { return FOwnerClosed; }
    void SetOwnerClosed(bool Value) { FOwnerClosed = Value; }
    TAVListSortingMode CurrentSortMethod() const { return FCurrentSortMethod; }
    bool SortInc() const { return FSortInc; }
    const String& FilterString() const { return FFilterString; }

    // ---- hosting and placement
    static TDockedIn LoadDockedIn();
    static void SaveDockedIn(TDockedIn APlace);
    static TDockedIn LoadDefaultDockedIn();
    static void SaveDefaultDockedIn(TDockedIn APlace);
    static bool LoadToolPanelLocked();
    static void SaveToolPanelLocked(bool ALocked);
    static void ToolPanelRollInInstant();
    static void ToolPanelDockedChanged(TAdvToolPanel* APanel);
    static void ParentToolPanelClosed(TAdvToolPanel* APanel);
    static void ToolPanelLockedChanged(TAdvToolPanel* APanel);
    void DockDefault();
    void CopyLayoutFrom(TAvailListWindow* AOther);
    void CheckFloatingDBPickWindowDockedToWindow();
    void AdjustDockPanelBottomToContents();
    void StorePlacement();
    void LoadPlacement();
    void SavePlacement();
    void CheckPos();
    // The widget whose placement is kept (the window, or the panel or frame that hosts it).
    QWidget* OuterHost() const;
    String GetDebugString() const;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

    // The owner's events: only the active document window's list shows; a page change updates
    // the enabled state.
    void OwnerActivated(TObject* ASender);
    void OwnerPageChanged(TObject* ASender);

private:
    void LoadTexts();
    void UpdateHideButtons();
    void SetColumnMark(int AColumn, int AMark);
    void Sort();
    int Compare(const TAvailRow& A, const TAvailRow& B) const;
    String SortText(const TAvailRow& ARow) const;
    void UpdateOneName(const String& AName, const QStringList& AData, TAvailOptions AOptions);
    bool Recheck(const TAvailRow& ARow);
    void AddItem(const String& AName, const QStringList& AData);
    void ShowSortingMenu(int AColumn);
    void AskTextFilter(TAVListSortingFilter AKind, const String& ACaption);
    void SetEnabledState(bool AValue);
    void ToolPanelDockedOrUndocked();

    TDocWindow* FOwner;
    TDrawing* FDrawing = nullptr;
    bool FNeverUpdated = true;
    bool FWasDocked = false;
    bool FFirstShow = true;
    bool FInCheckPos = false;
    bool FOwnerClosed = false;
    int FColumnToSort = -1;
    bool FSortInc = true;
    String FFilterString;
    TAVListSortingFilter FCurrentFilter = lsf_FilterNone;
    TAVListSortingMode FCurrentSortMethod = lsm_None;
    int FCurColumn = 0;
    std::vector<int> FMarks;

    std::unique_ptr<TAvailListModel> FModel;
    QToolBar* FToolBar;
    QAction *FRefreshBtn, *FGotoBtn, *FHideBtn, *FUnhideBtn;
    QTreeView* FList;
    QSplitter* FSplitter;
    QWidget* FDockPanelBottom;
    QLabel* FStatus0;
    QLabel* FStatus1;
    QMenu* FSortMenu;
    QAction* FClearFilter;
};

// The routines the document window and the editing operations call.
TAvailListWindow* ShowAvailListWindow(TDocWindow* AOwner, TDrawing* ADrawing, bool AMakeVisible,
                                      bool AUpdateNow);
void ActivateAvailListWindow(TDocWindow* AOwner, bool AShow);
bool AvailListWindowOpen(TDocWindow* AOwner);
TAvailListWindow* AvailListWindowOf(TDocWindow* AOwner);
void AvailListWindowSetUpdate(TDocWindow* AOwner, TAvListUpdate AKind, const String& AName,
                              std::optional<TAvailNames> ANameList,
                              std::optional<QStringList> ADataList);
// Only av_All; another kind raises "Parameters missing".
void AvailListWindowSetUpdate(TDocWindow* AOwner, TAvListUpdate AKind);
// Only av_NameList; another kind raises "Parameters missing".
void AvailListWindowSetUpdate(TDocWindow* AOwner, TAvListUpdate AKind, TAvailNames ANameList);
void UpdateEnabledOf(TDocWindow* AOwner);
void CloseAvailListWindowsOf(TDocWindow* AOwner);
void CloseAllAvailListWindows();
void SetAvailListWindowsAlphaBlend(bool AEnabled, int AValue);
void ResetSizingCursor();
// Set once a window or its tool panel was closed by the user.
bool AvailListWindowWasClosed();
const std::vector<TAvailListWindow*>& AvailListWindows();

// What the window needs of the main window. Absent: the window floats, Goto does nothing.
struct TAvailListHostServices {
    // The main window's right tool-panel tab.
    std::function<TAdvToolPanelTab*()> RightToolPanelTab;
    // Selects every placed object of the component.
    std::function<void(TDocWindow& AWindow, const String& AName)> SelectAllName;
    // The shortcut text of the command that shows the window.
    std::function<String()> ShowCommandShortcut;
};
void SetAvailListHostServices(TAvailListHostServices AServices);
const TAvailListHostServices& AvailListHostServices();

// The project whose names the database pick search runs on while a window lists them.
TDrawing* AvailSearchDrawing();
