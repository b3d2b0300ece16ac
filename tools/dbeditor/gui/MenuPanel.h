#pragma once

// The main window's menu-tree panel: the menu of the open component table as a tree that, while
// active, narrows the grid to the selected entry; the Menu commands; records given an entry by a
// drop or by Move record and Insert record; and the list of link codes no entry stands for.

#include "tools/dbeditor/core/EditorFolders.h"

#include <QDockWidget>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QTableView;
class TDBTreeViewMenu;
class TmrlDataset;
class TmrlDBConnection;
class TmrlQuery;
class TmrlTable;

namespace kvndb {

class TDBTreeViewMenuEditor;

// What the panel needs of its window.
struct TMenuPanelHost {
    std::function<TmrlTable*()> Table;
    std::function<TmrlDBConnection*()> Connection;
    std::function<TmrlDataset*()> Shown;
    std::function<void(TmrlDataset*)> ShowDataset;
    std::function<void()> PostPending;
    std::function<void()> RefreshShown;
    // Menu, Settings changed the set-up: the table closed and opened again.
    std::function<void()> ReopenTable;
    // The window's flat look and Help commands for the menu editor.
    std::function<void(TDBTreeViewMenuEditor&)> PrepareEditor;
    // The tree was switched on or off (Sort is for the table alone).
    std::function<void(bool)> TreeSwitched;
    // The tree's progress bar stands over the window's hint while the tree loads.
    std::function<void(bool)> ShowProgress;
};

class TMenuPanel : public QDockWidget {
    Q_OBJECT
public:
    TMenuPanel(TMenuPanelHost AHost, const TEditorFolders& AFolders, bool AIsFafge,
               QWidget* AParent = nullptr);
    ~TMenuPanel() override;

    // The Menu menu's entries; the tree's pop-up holds the same actions.
    void FillMenu(QMenu* AMenu);
    // Drags from the grid's rows onto the tree.
    void AttachGrid(QTableView* AGrid);

    // After a table opened: the tree's result code (0 opened; -8 the menu table is missing).
    int OpenMenuForTable();
    void EnableMenuCommands(bool AOn);
    // Before the table closes: the tree and what was built on the table go.
    void TableClosing();
    // The database closed: commands off, tree hidden.
    void DatabaseClosed();
    // The filter bar hides the panel and disables the Menu menu.
    void SetFilterMode(bool AOn);

    void SetShow(bool AOn);
    void SetActive(bool AOn);
    void SetShowUsed(bool AOn);
    bool Reload();
    void SetShowHidden(bool AOn);
    void ShowHiddenCode(const String& ACode);
    void MenuSettings();
    void MenuEditor();
    // The pending update of the rows equal to the current record, and running it with the
    // selected entry's code.
    void MoveRecord();
    void InsertRecord();
    // A drop on the entry with the code (no entry: null); from the value list every record of the
    // selected code.
    void DropFromGrid(const QVariant& ALinkCode);
    void DropFromValueList(const QVariant& ALinkCode);
    // An inserted record without a link code takes the selected entry's (the window's
    // before-post rule while the panel shows).
    void ApplyLinkRule(TmrlDataset* ADataset) const;

    // The link codes of the table that no entry of the menu has.
    QStringList HiddenCodes() const;

    // The width the panel takes when it is first shown (the window's saved one).
    int InitialWidth = -1;
    TDBTreeViewMenu* TreeMenu = nullptr;
    QListWidget* CheckListGrid = nullptr;
    QAction *acMenuShow = nullptr, *acMenuActive = nullptr, *acMenuShowUsed = nullptr,
            *acMenuRefresh = nullptr, *acMenuHidden = nullptr, *acMenuSettings = nullptr,
            *acMenuEditor = nullptr, *acMoveRecord = nullptr, *acInsertRecord = nullptr;
    QMenu* TreePopup = nullptr;
    TmrlQuery* HiddenQuery() const { return DBQuery.get(); }
    bool HasPendingMove() const { return !FMoveSql.isEmpty(); }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;

private:
    void StartDrag(bool AFromList);
    // The whole tree read again (or updated, keeping its state) under the progress bar.
    bool LoadTree(bool AUpdate);
    void DropAt(const QPoint& APos, bool AFromList);

    TMenuPanelHost FHost;
    TEditorFolders FFolders;
    QTableView* FGrid = nullptr;
    QLabel* FListTitle = nullptr;
    QWidget* FListPanel = nullptr;
    QMenu* FMenu = nullptr;
    std::unique_ptr<TmrlQuery> DBQuery;
    String FMoveSql;
    std::vector<QVariant> FMoveParams;
    QPoint FPressAt;
    QObject* FPressed = nullptr;
};

} // namespace kvndb
