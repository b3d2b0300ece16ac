#pragma once

// The object lister: a tool window of a document window that lists the objects of one kind of
// its project in a grid, one tab per view. In full mode it lists every object of the view; in
// selection mode only the symbols selected when it opened (and those of the same full names), in
// the view that fits them, without tabs.

#include "objectlists/ObjectListerColumns.h"
#include "objectlists/ObjectListerTypes.h"
#include "objectlists/ObjectListerViewConfig.h"
#include "objectlists/gui/KvnColumnGrid.h"

#include "foundation/Counters.h"
#include "handlers/ClipboardShortcuts.h"
#include "platform/rtl/Classes.h"
#include "platform/spreadsheet/Spreadsheet.h"

#include <QPoint>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTabBar;
class QToolBar;
class TDocWindow;
class TGdrSymbol;
class TObjectListerModel;
class TObjectListerProvider;
class TKvnFormSize;
class TObjectRefID;
class TSelectStatus;
class TXPrinter;

// Column types the window treats apart.
namespace olform {
constexpr TColumnType ctTypeText = 2;
constexpr TColumnType ctArticleText = 3;
constexpr TColumnType ctFunctionText = 4;
constexpr TColumnType ctPlcIoAddress = 74;
constexpr TColumnType ctComponent = 86;
constexpr TColumnType ctComponentId = 90;
} // namespace olform

enum TObjectListerMode {
    omFull,
    omSelectedSymbols
};

class TObjectListerForm : public QWidget, public TObject {
    Q_OBJECT
public:
    // The owner is the document window; the window is its tool window and goes with it.
    explicit TObjectListerForm(TDocWindow* AOwner);
    ~TObjectListerForm() override;

    // The current symbol (none for a branch), else every symbol of the current area.
    static std::vector<TGdrSymbol*> CollectSelectedSymbols(const TSelectStatus* ASelectStatus);
    static TObjectListerMode GetModeBySelectStatus(const TSelectStatus* ASelectStatus);
    // The view that fits the selected symbols: by their common first symbol type (the PLC views
    // only for the I/O data command), the symbols view when they have none.
    static objlister::TObjectListerView ViewOfSymbols(const std::vector<TGdrSymbol*>& ASymbols,
                                                      bool APLCIoData);

    // Makes the provider on first use, then picks mode, static filter and view from the window's
    // selection; AView lc_None keeps the view last shown (symbols at first).
    void Init(TDocWindow* ADocument, bool APLCIoData, objlister::TObjectListerView AView);
    // The lock uses ARefID (not owned); it is in force when ARefID holds a designation.
    void SetLockedToRefID(TObjectRefID* ARefID);

    TObjectListerMode Mode() const { return FMode; }
    TObjectListerProvider* Provider() const { return FProvider.get(); }
    TDocWindow* DocWindow() const { return FDocWindow; }
    // The tab of a view; -1 when it has none.
    int TabIndexOf(objlister::TObjectListerView AView) const;

    // Called when the window closes, with the window.
    std::function<void(TObjectListerForm* ASender)> OnFormClose;

    // The controls, named as the form names them.
    TKvnColumnGrid* Grid = nullptr;
    QTabBar* TabSetView = nullptr;
    QToolBar* ToolBar = nullptr;
    QAction* ActionUpdate = nullptr;
    QAction* ActionGoto = nullptr;
    QAction* ActionLockedRefID = nullptr;
    QAction* ActionEdit = nullptr;
    QAction* ActionDBLookup = nullptr;
    QAction* ActionFind = nullptr;
    QAction* ActionFindAgain = nullptr;
    QAction* ActionSearchModeContains = nullptr;
    QAction* ActionExport = nullptr;
    QAction* ActionExportToExcel = nullptr;
    QAction* ActionPrint = nullptr;
    QAction* ActionActivateInplaceEdit = nullptr;
    QAction* PopupExportToFile = nullptr;
    QLineEdit* FindBox = nullptr;
    QLabel* CountLbl = nullptr;
    QLabel* LabelInputCount = nullptr;
    QLabel* LabelOutputCount = nullptr;
    QCheckBox* MinimizeChk = nullptr;
    QMenu* PopupHeader = nullptr;
    QMenu* PopupMenuGrid = nullptr;
    QMenu* PopupMenuSearchColumns = nullptr;
    QMenu* PopupMenuExport = nullptr;

    // Sorts through the grid, so that the header shows the mark: by the full name in the symbol
    // and PLC views, by the reference in the frame view, not at all in the others.
    void ApplyDefaultSort();
    // Goes to the object of the grid row, minimizing the window first when asked to.
    void GotoRowObject(int ARow);
    // F5: the rows again, in their default order.
    void ActionUpdateExecute();
    // Fills the header menu: one item per column type, checked when shown; AColumn is the
    // default item.
    void BuildHeaderMenu(int AColumn);
    // Shows or hides every column of the type; the last shown column is never hidden.
    void ToggleColumn(TColumnType AType);
    int VisibleColumnCount() const;
    void ChangeViewByTab(int AIndex);
    // Narrows a selection over several columns to ACol, its rows kept.
    void RestrictSelectionToColumn(int ACol);

    // View settings: what the grid shows now, and storing it under the view's name.
    TViewConfig GetCurrentViewConfig() const;
    void SaveCurrentViewConfig();

    // Search in the find column (a provider column; -1 for none). One step: true on a hit,
    // which becomes the current and only selected cell with AutoGoto.
    bool DoSearch(bool AutoGoto, bool ARestart);
    bool SearchOn() const;
    void SetSearchOn(bool AOn);
    int FindColIndex() const { return FFindColIndex; }
    void SetFindColIndex(int ACol);
    // The part of a cell's text drawn on yellow while the search is on; start -1 for none.
    std::pair<int, int> HighlightFoundText(int ACol, int ARow, const QString& AText) const;

    // One line per row (the header first), one text per shown column in display order; with
    // ASelectedRows only the rows from the top to the bottom of the selection.
    TGrid GetGridTexts(bool ASelectedRows) const;
    // Asks before overwriting; false when nothing was written.
    bool ExportToFile(const String& AFileName);
    void ExportExecute();
    void ShowInSpreadsheet();
    // The shown columns of every row (of the selection's rows when several cells are selected);
    // APreview opens the preview in place of the printer dialog.
    void PrintGrid(bool APreview);
    // The same on a printer of the caller's: the header on every page, shrunk to the paper's
    // width (10 mm left, 5 mm right), numbered at the bottom right.
    void PrintGridTo(TXPrinter& APrinter);

    // Editing.
    bool EditMode() const;
    void SetEditMode(bool AOn);
    bool GridCanEditCell(int ACol, int ARow) const;
    TKvnEditorType GridGetEditorType(int ACol, int ARow) const;
    // The value of a closed in-place editor; false when refused.
    bool GridCellValidate(int ACol, int ARow, const String& AValue);
    // Whether every selected cell of the current column can be edited (the current cell is
    // selected when none is); the value of the last, whether they differ, how many.
    bool SelectionCanEdit(String& AStringBefore, bool& AValuesVaries, int& ACount);
    // One value into every selected cell of the current column as one undo step, numbered
    // from top to bottom by ATextCount.
    void SetValueSelectedCells(const String& AValue, const TTextCountRec& ATextCount,
                               bool ADoubleNoSys);
    // With an object every cell takes the object (the column's SetDataObject) in place of the
    // value; AValue then only titles the step.
    void SetValueSelectedCells(const String& AValue, const TTextCountRec& ATextCount,
                               TObject* ADataObject, bool ADoubleNoSys);
    // "old" > "new" (count); a text over 13 characters is cut to 10 and "...".
    static String BuildUndoTitle(const String& AOld, bool AVaries, const String& ANew, int ACount);
    // F2: the value dialog for several cells, the name dialog for a full name.
    bool EditSelectedCells();
    void EditCellValues(int ACol, int ARow);
    void EditFullRefID(int ACol, int ARow);
    // Type, function and article into the selected rows as one undo step.
    void SetArticleData(const String& ATitle, const String& AArticle, const String& AFunction,
                        const String& AType);
    void LookUpArticleInDatabase();
    // Activation takes the main window's clipboard keys and drawing moves and makes the window
    // opaque; deactivation gives them back, stores the view's settings and makes it translucent
    // again when blending is on.
    void FormActivate();
    void FormDeactivate();
    // The main window's clipboard shortcuts taken while the window is active.
    const TSavedClipboardShortcuts& DisabledMainFormClipboardShortCuts() const
    {
        return FDisabledMainFormClipboardShortCuts;
    }
    // Whether the cell of the component column continues the group of the row above.
    bool IsComponentContinuation(int ACol, int ARow) const;
    // In edit mode a selected editable cell shows the edit image at its right; the component
    // column draws each group of rows as one cell, its text in the first row only (black while
    // sorted by the full name or the component, gray otherwise).
    void GridCustomCellDraw(TKvnColumnGrid::TCellDraw& ACell) const;

protected:
    void closeEvent(QCloseEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void LoadLanguageTexts();
    void ApplySelection(const TSelectStatus* ASelectStatus, objlister::TObjectListerView AView,
                        bool APLCIoData);
    void FitHeightToRows();
    void DataChanged();
    void ColumnsChanged();
    void GridSort(bool& AHandled);
    void UpdateCaption();
    void UpdateCountLabels();
    // The input and output counts are shown in the PLC views only.
    void ShowPlcCounts();
    void UpdateColumns();
    void UpdateHeaderIconFind();
    void BuildSearchColumnsMenu();
    void FindBoxChange();
    void ActionFindExecute();
    void ActionFindAgainExecute();
    void UpdateDBLookupState();
    // The selected cells of the current column, top to bottom (the current cell when none).
    std::vector<int> SelectedRowsOfColumn(int ACol) const;
    std::vector<int> GetSelectedRows() const;
    void ReselectColumnCells(int ACol, const std::vector<int>& ARows);
    void ShowExportError(const std::exception& AError, const String& AFileName);
    // A check box clicked: one undo step of its own.
    bool ToggleCheckCell(int ACol, int ARow, const String& AValue);
    void ActivateInplaceEdit();
    void ShowConfigWindow();
    // Visible in full mode, enabled while the project uses designations.
    void UpdateLockAction();
    // The designation dialog on a copy of the lock's; an empty choice ends the lock.
    void SelectLockedRefID();
    void DocActivated(TObject* ASender);
    void DocDeactivated(TObject* ASender);
    void DocProgramStateChanged(TObject* ASender);

    TDocWindow* FDocWindow;
    std::unique_ptr<TObjectListerProvider> FProvider;
    TObjectListerModel* FModel = nullptr;
    TObjectListerMode FMode = omFull;
    bool FInDataChanged = false;
    bool FIsUpdatingColumns = false;
    std::vector<int> FTabIndexes;
    std::vector<objlister::TObjectListerView> FTabViews;
    int FHeaderMenuColumn = -1;
    QPoint FHeaderMenuAt;
    int FFindColIndex = -1;
    int FLastFoundRowIndex = -1;
    int FEditCol = -1;
    bool FLocalizedTrueFalseString = false;
    bool FInSearch = false;
    TTextCountRec FTextCountRec{1, ns10, gs_Same};
    TSavedClipboardShortcuts FDisabledMainFormClipboardShortCuts;
    // Widths of hidden columns, which the header no longer gives.
    std::vector<Integer> FHiddenWidths;
    TKvnFormSize* FFormSize = nullptr;
};

// Makes AForm for the owner when it is nil, sets it up for the view and the lock and shows it.
void ShowObjectLister(TDocWindow& AOwner, TObjectListerForm*& AForm,
                      objlister::TObjectListerView AView, TObjectRefID* ARefID);
// A new window on a PLC view each time (the I/O data command of one PLC symbol).
TObjectListerForm* ShowNewObjectLister(TDocWindow& AOwner, objlister::TObjectListerView AView);
