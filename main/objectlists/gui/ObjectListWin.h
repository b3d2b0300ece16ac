#pragma once

// The object list window: a floating tool window of one document window that shows one list of
// its project's objects at a time (or the net through one connection), kept current by the
// editing code's notifications, with sorting, framing by component, search, go-to, count mode,
// printing, saving and in-place edits of texts, page titles and data, net options and flags.

#include "objectlists/ObjectListContents.h"

#include "foundation/Counters.h"

#include <QStringList>
#include <QTreeWidget>
#include <QWidget>

#include <map>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QToolBar;
class QToolButton;
class TConnection;
class TDocPage;
class TDocWindow;
class TGdrSymbol;
class TObjectRefID;

// A row of the list view; it keeps the objects its cells carry.
class TObjectListItem : public QTreeWidgetItem {
public:
    explicit TObjectListItem(TObjectListRow ARow);
    // The object of column 0 (the row's data) or of a further column; nil beyond the row.
    TObject* CellObject(int AColumn) const;
    TObject* Data() const { return CellObject(0); }
    void PutRow(TObjectListRow ARow);
    void SetCellText(int AColumn, const String& AText);
    // A rewrite failed or the object is gone: the row keeps its texts and goes without its
    // objects.
    void DropData();

private:
    TObjectListRow FRow;
};

class TObjectListWin : public QWidget {
    Q_OBJECT

public:
    TObjectListWin(TDocWindow& AOwner);
    ~TObjectListWin() override;

    TDocWindow& Owner() const { return *FOwner; }
    void InitWindow(bool ADataNet, bool AIOData, TObjectRefID* ARefId);

    // List selection.
    void ShowSymbols(const String& AName, bool AFiltered);
    void ShowTerminals(const String& AName, bool AFiltered);
    void ShowCables(const String& AName, bool AFiltered);
    void ShowSignals(const String& AName, bool AFiltered);
    void ShowWireNumbers(const String& AName, bool AFiltered);
    void ShowTexts(const String* AText);
    void ShowPLCList(bool ARef);
    void ShowPages();
    void ShowRefFrames();
    void ShowLines();
    void ShowNetOf(bool ADataNet, TConnection* AConnection, TDocPage* APage, TGdrSymbol* ASymbol);

    void HandleNotification(int AKind, int AListKinds, TObject* AObject);
    void SortByColumn(int AColumn);
    bool GroupingActive() const;
    bool SameComponentRows(int AIndex1, int AIndex2) const;
    void GotoSelected();
    void FitWindowToList();

    // The kit the tests and the screenshot script drive.
    objlist::TLastCmd LastCmd() const { return FLastCmd; }
    QTreeWidget* ListView() const { return FListView; }
    QLineEdit* FindBox() const { return FFindBox; }
    QLineEdit* EditBox() const { return FEditBox; }
    QAction* DrawAction() const { return FAcDraw; }
    QAction* DatabaseAction() const { return FDBFill; }
    QAction* FindAction() const { return FAcFind; }
    QAction* FindAgainAction() const { return FFindAgain; }
    QAction* SearchModeAction() const { return FSearchMode; }
    QAction* GotoAction() const { return FGoto; }
    QAction* RefIdAction() const { return FRefId; }
    // The names offered to the designation dialog with the lock.
    const QStringList& FullNames() const { return FFullNames; }
    QCheckBox* UsedChk() const { return FUsedChk; }
    QCheckBox* GroupChk() const { return FGroupChk; }
    QCheckBox* ThroughTerminalsChk() const { return FThroughTerminals; }
    QCheckBox* ThroughBusBarsChk() const { return FThroughBusBars; }
    QLabel* CountLabel() const { return FCountLbl; }
    QLabel* InputCountLabel() const { return FInputCount; }
    QLabel* OutputCountLabel() const { return FOutputCount; }
    QPushButton* SaveButton() const { return FSaveBtn; }
    QPushButton* PrintButton() const { return FPrintBtn; }
    QMenuBar* MenuBar() const { return FMenuBar; }
    // The column list of a kind's view submenu and its item of a key.
    const std::vector<int>& ColumnList(objlist::TLastCmd AKind) const;
    QAction* ColumnAction(objlist::TLastCmd AKind, int AKey) const;
    void SetFindColumn(int AColumn);
    int SortColumn() const { return FColumnToSort; }
    bool SortAscending() const { return FSortInc; }
    // Edit mode: starts the edit of the box's cell, commits it with the given text.
    void StartCellEdit();
    void CommitEdit(bool AAutoNumber);
    void EndEditMode();
    int EditColumn() const { return FACol; }
    void SetEditColumn(int AColumn);
    // In edit mode the other selected rows show the edit cursor in the edit column: the text
    // typed goes to them too.
    bool ShowsEditCursor(const QTreeWidgetItem* ARow, int AColumn) const;

    // The shared counter settings of numbering several rows (step, number system, mode 0 none,
    // 1 up, 2 down).
    static TTextCountRec& Counter();

protected:
    void showEvent(QShowEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    // The document window's activation and program state: the window shows only with its
    // document window active and not designing a symbol.
    void DocActivated(TObject*);
    void DocDeactivated(TObject*);
    // The main window's view-scrolling actions: off while this window has the arrow keys.
    void SetViewScrolling(bool AEnabled) const;
    // Lets go of the document window (its events, its main window's actions) and the registry.
    void Detach();
    TObjectListSource Source() const;
    void BuildMenus();
    void LoadColumnMenus();
    void ToggleColumn(objlist::TLastCmd AKind, int AKey, bool AChecked);
    void ShowCurrent(bool ARestrictToFindName);
    void BeginList();
    void EndList(const TObjectListContents& AList);
    void UpdateControlsAfterList();
    void SetSymbolButtons(bool AEditable, bool ADatabase);
    void ShowSymbolLike(objlist::TLastCmd AKind, const String& AName, bool AFiltered);
    void RewriteRows(TObject* AObject);
    void AddRowFor(TObject* AObject);
    String WindowCaption() const;
    void HeaderClicked(int AColumn);
    void HeaderMenu(const QPoint& APos);
    void FindChanged();
    void SwitchFind(bool AOn);
    void FindFrom(QTreeWidgetItem* AStart, bool AIncludeStart);
    void FindAgain();
    void ToggleSearchMode();
    void MarkFindColumn(bool AOn);
    void ToggleEditMode(bool AOn);
    int FirstEditColumn();
    bool ColumnEditable(int AColumn) const;
    void PlaceEditBox(QTreeWidgetItem* ARow, int AColumn);
    bool ApplyEdit(TObjectListItem* ARow, String& ANewText, String& AOldText, int& AHandled,
                   bool AAutoNumber, int ASelected);
    TObject* CommitCell(TObjectListItem* ARow);
    void ChangeObjectText(TGdrText* AText, TDocPage* APage, const String& AValue,
                          TConnection* AConnection);
    void RefreshLinkedTextCells(Integer ALinkID);
    void BeginStep();
    void CountModeDoubleClick(QTreeWidgetItem* AItem);
    void NetOptionClicked();
    void FillFromDatabase();
    // The reference designation dialog on a copy of the lock.
    void ChooseLock();
    void SaveList();
    void PrintList();

    TDocWindow* FOwner;
    objlist::TLastCmd FLastCmd = objlist::lc_None;
    std::map<objlist::TLastCmd, std::vector<int>> FColumnLists;
    std::map<objlist::TLastCmd, std::vector<QAction*>> FColumnActions;
    std::map<objlist::TLastCmd, QMenu*> FViewMenus;
    TGdrSymbol* FCurSymbol = nullptr;
    TConnection* FCurConn = nullptr;
    TDocPage* FCurPage = nullptr;
    String FFindName;
    TObjectRefID* FLockToRefID = nullptr;
    QStringList FFullNames;
    bool FSettingCtrls = false;
    int FColumnToSort = -1;
    bool FSortInc = true;
    bool FSortedByName = false;
    std::vector<bool> FColDataSort;
    int FFindCol = 0;
    int FTypeCol = -1, FArtCol = -1, FFuncCol = -1;
    bool FStoreSize = true;
    bool FShowingNet = false;
    // Edit mode: the edit cursor's column, the row and column under the box, the pending edit.
    int FACol = -1;
    QTreeWidgetItem* FCurItem = nullptr;
    int FCurIndex = -2;
    QTreeWidgetItem* FEditItem = nullptr;
    int FEditIndex = -2;
    bool FSessionOpen = false;
    String FPendingTitle;
    int FPendingTitleId2 = 0;

    QMenuBar* FMenuBar = nullptr;
    QToolBar* FToolBar = nullptr;
    QToolBar* FToolBarShowNet = nullptr;
    QTreeWidget* FListView = nullptr;
    QLineEdit* FEditBox = nullptr;
    QLineEdit* FFindBox = nullptr;
    QAction* FRefresh = nullptr;
    QAction* FGoto = nullptr;
    QAction* FAcDraw = nullptr;
    QAction* FDBFill = nullptr;
    QAction* FRefId = nullptr;
    QAction* FAcFind = nullptr;
    QAction* FFindAgain = nullptr;
    QAction* FSearchMode = nullptr;
    QCheckBox* FUsedChk = nullptr;
    QAction* FUsedAction = nullptr;
    std::vector<QAction*> FSeparators;
    bool FFitOnShow = false;
    bool FDetached = false;
    QCheckBox* FGroupChk = nullptr;
    QCheckBox* FThroughTerminals = nullptr;
    QCheckBox* FThroughBusBars = nullptr;
    QCheckBox* FMinimizeChk = nullptr;
    QLabel* FCountLbl = nullptr;
    QLabel* FInputCount = nullptr;
    QLabel* FOutputCount = nullptr;
    QPushButton* FSaveBtn = nullptr;
    QPushButton* FPrintBtn = nullptr;
    QPushButton* FCloseBtn = nullptr;
};

// One window per document window at most.
TObjectListWin* OpenObjectListWindow(TDocWindow& ADocWindow, bool ADataNet, bool AIOData,
                                     TObjectRefID* ARefId);
TObjectListWin* ObjectListWindowOf(const TDocWindow& ADocWindow);
void CloseObjectListWindowsOf(TDocWindow& ADocWindow);
void ShowObjectListWindowOf(TDocWindow& ADocWindow, bool AShow);
// The editing code's notification: kind 0 reload, 1 changed object (nil: all rows), 2 added
// object, 4 the PLC lists; the list kinds as a mask (0 all).
void ObjectListWindowNotifyOf(TDocWindow& ADocWindow, int AKind, int AListKinds, TObject* AObject);
// The main window's modal bracket switches the windows' style, the options dialog previews
// their translucency.
void SetObjectListWindowsStayOnTop(bool AOnTop);
void SetObjectListWindowsAlphaBlend(bool AOn, int AValue);

// Fills the document window's seams: the notifications, the net viewer and the area tool's
// notification of placed objects.
void RegisterObjectListWin();
