#pragma once

// The object lister: a tool window of a document window that lists the objects of one kind of
// its project in a grid, one tab per view. In full mode it lists every object of the view; in
// selection mode only the symbols selected when it opened (and those of the same full names), in
// the view that fits them, without tabs.

#include "objectlists/ObjectListerColumns.h"
#include "objectlists/ObjectListerTypes.h"

#include "platform/rtl/Classes.h"

#include <QPoint>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QTabBar;
class QToolBar;
class TDocWindow;
class TGdrSymbol;
class TKvnColumnGrid;
class TObjectListerModel;
class TObjectListerProvider;
class TObjectRefID;
class TSelectStatus;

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
    QLabel* CountLbl = nullptr;
    QLabel* LabelInputCount = nullptr;
    QLabel* LabelOutputCount = nullptr;
    QCheckBox* MinimizeChk = nullptr;
    QMenu* PopupHeader = nullptr;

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

protected:
    void closeEvent(QCloseEvent* AEvent) override;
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
};

// Makes AForm for the owner when it is nil, sets it up for the view and the lock and shows it.
void ShowObjectLister(TDocWindow& AOwner, TObjectListerForm*& AForm,
                      objlister::TObjectListerView AView, TObjectRefID* ARefID);
// A new window on a PLC view each time (the I/O data command of one PLC symbol).
TObjectListerForm* ShowNewObjectLister(TDocWindow& AOwner, objlister::TObjectListerView AView);
