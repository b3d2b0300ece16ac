#pragma once

// The terminal row editor: a tool window of one document window that shows one row at a time
// as a strip of terminal boxes framed by component, one tab per opened row, with a button per
// symbol under its box. Menus and drag and drop group, split, reorder and layer the terminals;
// each change is one step of the window's history.

#include "platform/rtl/Types.h"
#include "wizard/TerminalRowModel.h"

#include <QListView>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QAction;
class QMenu;
class QScrollArea;
class QToolButton;
class TDocWindow;
class TKvnTabSet;
class TObject;
class TTerminalRowDlg;

struct TTerminalBoxListItem {
    String TerminalNo;
    bool IsTerminal = false;
    bool IsSupport = false;
    Integer GroupID = -1;
    Integer PosNo = 0;
    bool WillBeDeleted = false;
    int InternalIndex = -1;
    void Assign(const TTerminalBoxListItem& A)
    {
        TerminalNo = A.TerminalNo;
        GroupID = A.GroupID;
        InternalIndex = A.InternalIndex;
    }
};

// The widths tabs take when they share AAvailable pixels (their edges already taken off): as
// they are when all fit, else the widest cut to one common width, never below AMinimum.
std::vector<int> ShrinkTabWidths(const std::vector<int>& AWidths, int AAvailable, int AMinimum);

// The private drag formats: the selected boxes, and one symbol button ("terminal,index").
inline constexpr char TermBoxesMime[] = "application/x-mrlcad-terminal-boxes";
inline constexpr char TermButtonMime[] = "application/x-mrlcad-terminal-button";

// The box list: one item per terminal, drawn by the window's delegate.
class TTerminalBoxList : public QListView {
    Q_OBJECT
public:
    explicit TTerminalBoxList(TTerminalRowDlg& AOwner);
    // The box's bounds (item coordinates of the viewport), or an empty rectangle.
    QRect BoxRect(int ABox) const;
    // The box under the point (viewport coordinates), -1 for none.
    int BoxAt(const QPoint& APos) const;
    // The strips above and below the terminal rectangle.
    static bool InFrameBand(const QRect& ABounds, const QPoint& APos);
    void PlaceBoxes();

protected:
    void startDrag(Qt::DropActions ASupported) override;
    void dragEnterEvent(QDragEnterEvent* AEvent) override;
    void dragMoveEvent(QDragMoveEvent* AEvent) override;
    void dragLeaveEvent(QDragLeaveEvent* AEvent) override;
    void dropEvent(QDropEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    bool viewportEvent(QEvent* AEvent) override;
    void contextMenuEvent(QContextMenuEvent* AEvent) override;

private:
    TTerminalRowDlg& FOwner;
};

class TTerminalRowDlg : public QWidget {
    Q_OBJECT
public:
    // "Owner must be TDocWindow" (EInvalidOperation) for any other owner.
    explicit TTerminalRowDlg(QWidget* AOwner);
    ~TTerminalRowDlg() override;

    TDocWindow* DocWin() const { return FDocWin; }
    bool Hidden() const { return FHidden; }
    int GroupWhichIsDraggedOver() const { return FGroupWhichIsDraggedOver; }
    TTerminalRowDlgHandler& Handler() const { return *FHandler; }
    const std::vector<TTerminalBoxListItem>& Boxes() const { return FBoxes; }
    TKvnTabSet* Tabs() const { return FTabs; }
    TTerminalBoxList* BoxList() const { return FBoxList; }
    QWidget* ButtonStrip() const { return FButtonStrip; }

    // A tab for the row unless one of that name (any case) exists; with ASelect it is selected
    // and its row loaded.
    void AddTerminalRow(const String& ATermRowName, bool ASelect);
    void UpdateCurrent();
    void UpdateData(const String& ATerminalRowName);

    // The internal indexes of the selected boxes, in list order.
    TIntegerArray SelectedIndexes() const;
    void SelectBoxes(const TIntegerArray& AIndexes);

    // The menu commands.
    void JoinSelected(bool ALayered);
    void SplitSelected();
    void SetSelectedLayered(bool ALayered);
    void AutoGroupShown(bool ALog);
    void AutoGroupAllShown();
    void CloseTab();
    void AddAllTerminals();
    // The tab menu at a point of the tab strip, and the box list menu, as they open.
    void PrepareTabMenu(const QPoint& APos);
    void PrepareBoxMenu();
    void ShowAutoGroupSettings();

    // Drag and drop on the box list (viewport coordinates) and the button strip (an x).
    void DragBoxesOver(const QPoint& APos);
    bool CanDropBoxes(const QPoint& APos) const;
    void DropBoxes(const QPoint& APos);
    bool CanDropButton(int ATerminal, int AX) const;
    void DropButton(int ATerminal, int ASymbol, int AX);
    void EndBoxDrag();
    // A button's click: its symbol shown and selected in the document window.
    void GotoSymbol(int ATerminal, int ASymbol);
    // The document window's selection changed.
    void SelectionChanged(TObject* ASender);
    // The lines of the automatic-grouping log of the last step.
    QStringList AutoGroupLog() const;

    QAction* PopupJoinInOneGroup;
    QAction* PopupJoinInOneGroupLayered;
    QAction* PopupSplitInSeperateGroups;
    QAction* PopupLayered;
    QAction* PopupCloseTab;
    QAction* PopupAddAllTerminals;
    QAction* PopupAutoGroupSettings;
    QAction* PopupAutoGroupAllShown;
    QToolButton* BtnAutoGroup;
    QMenu* BoxMenu;
    QMenu* TabMenu;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    // The box whose horizontal span holds AX (viewport coordinates of the list), -1 for none.
    int BoxAtX(int AX) const;
    bool RightOfLastBox(int AX) const;
    void LayOut();
    void PlaceButtons();
    void LoadSelectedTab();
    // The width of tab AIndex when all tabs share the strip (ShrinkTabWidths).
    int FittedTabWidth(int AIndex) const;
    String RowName() const;
    int FindTab(const String& AName, bool AExact) const;

    std::unique_ptr<TTerminalRowDlgHandler> FHandler;
    bool FHidden = false;
    TDocWindow* FDocWin;
    int FGroupWhichIsDraggedOver = -1;
    std::vector<TTerminalBoxListItem> FBoxes;
    TKvnTabSet* FTabs;
    TTerminalBoxList* FBoxList;
    QWidget* FButtonStrip;
    QWidget* FPanel;
    QScrollArea* FScroll;
    class TTerminalBoxModel* FModel;
    bool FLoadingTab = false;
    bool FDragStepOpen = false;
};

// The editor of a document window (nil when it has none) and the program's editors.
TTerminalRowDlg* TerminalRowDlgOf(const TDocWindow& AWindow);
// Only AWindow's editor is visible, with AShow, unless its user closed it.
void ShowTerminalRowDialogs(TDocWindow& AWindow, bool AShow);
// The show-terminal-row command: an editor for the window, a tab for each selected terminal.
void ShowTermRowForSelection(TDocWindow& AWindow);
void DestroyTerminalRowDlg(TDocWindow& AWindow);
