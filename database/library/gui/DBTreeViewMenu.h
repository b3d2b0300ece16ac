#pragma once

// The component menu as a tree: the menu table's points (dblib_core's TDBMenuTable) as nodes,
// the menu link of the component table, and the range query that lists the components of the
// selected point. Editing operations change the menu table at once, each in one transaction; a
// failure reloads the tree from the table.

#include "database/library/core/DBMenuTable.h"

#include <QTreeWidget>

#include <functional>
#include <memory>

class QProgressBar;
class TmrlDataset;
class TmrlQuery;
class TmrlTable;

// A node of the menu tree with its point.
class TMenuNode : public QTreeWidgetItem {
public:
    explicit TMenuNode(const TMenuPoint& APoint) : Point(APoint) {}
    TMenuPoint Point;
};

class TDBTreeViewMenu : public QTreeWidget {
    Q_OBJECT
public:
    explicit TDBTreeViewMenu(QWidget* AOwner = nullptr);
    ~TDBTreeViewMenu() override;

    using TNotifyEvent = std::function<void(TDBTreeViewMenu* Sender)>;

    bool SingleRoot = false;
    String RootName = QStringLiteral("Blank");
    bool ShowRoot = true;
    bool ShowLink = false;
    String NewItemText = QStringLiteral("New Item");
    String MenuAlias;
    String HomeDir;
    String SystemDir;
    QProgressBar* Gauge = nullptr;
    QProgressBar* ProgressBar = nullptr;
    TNotifyEvent BeforeActivate, AfterActivate, BeforeDeActivate, AfterDeActivate;
    // After the range query was opened on another entry or condition.
    TNotifyEvent AfterRange;
    // The range query edits the component table's records by its key (or row id); else it is
    // read-only.
    bool EditThroughTable = false;
    // An extra condition of the range query; a filter text kept for the owner.
    TDBCondition SQLFilter;
    String Filter;

    // The menu table's logic: connection, table and column names, IsFafge.
    TDBMenuTable& Menu() { return FMenu; }
    bool IsFafge() const { return FMenu.IsFafge; }
    void SetIsFafge(bool AValue) { FMenu.IsFafge = AValue; }
    String MenuTableName() const { return FMenu.MenuTableName; }
    TmrlDBConnection* DBConnection() const { return FMenu.DBConnection; }
    bool SharedDBCOnnection() const { return FShared; }
    void SetSharedDBCOnnection(bool AValue) { FShared = AValue; }
    TmrlTable* Table() const { return FTable; }
    void SetTable(TmrlTable* ATable) { FTable = ATable; }
    const String& DBLinkName() const { return FDBLinkName; }
    // An empty name deactivates the tree.
    void SetDBLinkName(const String& AValue);
    int MenuLinkWidth() const { return FLinkWidth; }
    bool Updating() const { return FUpdating; }

    // Result codes: 0 done, -1 nothing to read or write, -2 settings file not written, -4 no link
    // column in the component table, -5/-6/-7 no link/text/index column in the menu table, -8 no
    // menu table, -9 none named, -12 an alias or a file without table in the menu link.
    int OpenMenu(const String& ASysDir, const String& AHomeDir, TmrlTable* ATable);
    int OpenMenuTable(const String& AMenuTable, TmrlDBConnection* ADBConnection);
    int Open();
    int CloseMenu();
    int ReadDBInfo();
    int SaveDBInfo();
    int ReadMenuInfo();
    int SaveMenuInfo();

    // Rebuilds the tree; with Showall false only points with components (after the filter) and
    // their ancestors.
    void LoadMenu(bool AShowall, const TDBCondition& AMenuFilter = {});
    // LoadMenu; false (the tree as far as it came) when loading failed.
    bool UpdateMenu(bool AShowall, const TDBCondition& AMenuFilter = {});
    void LoadChildMenu(QTreeWidgetItem* AtNode);
    void ClearChildMenu(QTreeWidgetItem* AtNode);
    void ClearMenu();

    // The range query over the component table follows the selection while active.
    bool Active() const { return FActive; }
    void SetActive(bool AValue);
    TmrlDataset* dataset() const;
    void SetRange();

    TMenuNode* SelectedNode() const;
    TMenuPoint* SelectedMenu() const;
    String StartRange() const;
    String LinkCode() const { return StartRange(); }
    String EndRange() const { return TDBMenuTable::EndRange(StartRange(), FLinkWidth); }
    String GetDBLinkCode() const;
    String GetDBLinkCodeAtPos(int X, int Y) const;
    String MenuText() const;
    void SetMenuText(const String& AValue);
    int Level() const;
    void UpdateMenuPoint();
    void SelectMenuByLink(const String& ALinkCode);
    void SelectNodeWithMenuIndex(const String& AMenuIndex);
    String GetMenuLinkText(const String& ALinkCode) const;
    String GetDBandTableName() const;
    String GetTableIDBFile() const;
    String GetMEnuTableIDBFile() const;
    int NodeLevel(const QTreeWidgetItem* ANode) const;

    // Editing (the whole menu loaded, the root hidden).
    String GetNextFreeMenuIndex(const String& AStartIndex) const
    {
        return FMenu.GetNextFreeMenuIndex(AStartIndex);
    }
    QStringList GetFreeLinkCodes(QTreeWidgetItem* ANode) const;
    void AddMenuPoint(const String& AMIndex);
    void AddSubMenuPoint(const String& AMIndex);
    void InsertMenuPoint(QTreeWidgetItem* AtNode);
    void InsertMenuPoint(QTreeWidgetItem* AtNode, TMenuPoint APoint);
    void DeleteMenuPoint(QTreeWidgetItem* ANode);
    void ReIndexMenuIndex();

private:
    int Offset() const { return SingleRoot ? 1 : 0; }
    bool IsTopLevelPoint(const QTreeWidgetItem* ANode) const;
    String ParentCodeOf(const QTreeWidgetItem* ANode) const;
    TMenuNode* AddNode(const TMenuPoint& APoint, TMenuNode* ALast);
    void AddPoint(const String& AMIndex, bool AAsChild);
    // Runs an editing step; on failure the tree is reloaded from the table and the error passed on.
    void Edit(const std::function<void()>& AStep);
    void SetProgress(int AMax, int APosition);
    void SetInactiveLook(bool AInactive);
    void FreeOwnConnection();
    void OnSelectionChanged();
    QTreeWidgetItem* FindNode(const std::function<bool(const TMenuNode&)>& AMatch) const;

    TDBMenuTable FMenu;
    std::unique_ptr<TmrlDBConnection> FOwnConnection;
    bool FShared = false;
    TmrlTable* FTable = nullptr;
    String FDBLinkName;
    int FLinkWidth = 10;
    bool FUpdating = false;
    bool FActive = false;
    std::unique_ptr<TmrlQuery> FRange;
};
