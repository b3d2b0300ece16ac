#pragma once

// The dockable project tree window: the open projects unfolded into project data, pages under
// their dividers, the symbols of each page and the components by reference-designation aspect.
// Children are built from the model whenever a node is expanded; selecting a node shows its
// project, page or symbol in the document window.

#include "uikit/tree/ProjectTreeSource.h"

#include "platform/graphics/GraphicsTypes.h"

#include <QDockWidget>
#include <QPointer>
#include <QTreeWidgetItem>

class QAction;
class QMainWindow;
class QMenu;
class QRubberBand;
class QTabWidget;
class QToolBar;
class QTreeWidget;
class TSubDrawBrowser;

// Declared order; the ordinal is what a node's data holds.
enum TTreeDataType : std::uint8_t {
    dt_Invalid,
    dt_Drawing,
    dt_ProjectData,
    dt_Pages,
    dt_Page,
    dt_Components,
    dt_Divider,
    dt_PageData,
    dt_Symbols,
    dt_SymbolName,
    dt_Symbol,
    dt_CompName,
    dt_Component,
    dt_RefID,
    dt_RefIDFunction,
    dt_RefIDLocation,
    dt_RefIDProduct,
    dt_RefIDNone,
    dt_Aspects
};

// One tree node and its data; the data goes with the node.
class TTreeNode : public QTreeWidgetItem {
public:
    TTreeNode(TTreeDataType AType, TTreeHandle AData, bool AHasData, const String& AText);
    TTreeDataType DataType;
    TTreeHandle Data;
    bool HasData;
    // The image index the tree shows for the node now.
    int ImageIndex() const;
    QVariant data(int AColumn, int ARole) const override;
};

// The text of a symbol in a group of type AGroup.
String TreeSymbolText(const TTreeSymbolInfo& ASymbol, TSymbolType AGroup);

class TTreeViewWindow : public QDockWidget {
    Q_OBJECT
public:
    TTreeViewWindow(IProjectTreeSource& ASource, IProjectTreeHost& AHost, QWidget* AOwner);
    ~TTreeViewWindow() override;

    void AddProject(TTreeHandle AProject, const String& AName);
    void RenameProject(TTreeHandle AProject, const String& AName);
    // Deletes the first node in tree order that stands for the object, with its children.
    void RemoveItem(TTreeHandle AObject);
    void SelectProject(TTreeHandle AProject);
    // Prunes stale project and page nodes and refreshes page texts from AStart (null: the
    // first node) through the visible nodes.
    void UpdateView(QTreeWidgetItem* AStart = nullptr);
    void SavePositionAndSize();
    QRect GetPositionAndSize() const;
    // A width of 0 or less gives the default place on the primary screen.
    void SetPositionAndSize(QPoint APosition, int AWidth, int AHeight);
    void SetPanelsDockManager();
    bool IsVisible() const;
    void SetIsVisible(bool AValue);
    void SetDocked(bool AValue) { FDocked = AValue; }
    bool Docked() const { return FDocked; }
    void SetBackColor(TColor AColor);
    void LoadResourceStrings();
    // Maps the floating window again once AOwner (its main window, not yet shown) is first
    // activated: the window manager manages it by then and keeps the tool window above it.
    void MapAgainAfterActivationOf(QWidget* AOwner);

    // Rebuilds the node's children from the model and expands it.
    void ExpandNode(QTreeWidgetItem* ANode);
    // Shows what the node stands for; true when something was done.
    bool ActivateNode(QTreeWidgetItem* ANode);
    // Selects the deepest node that shows the active window's current symbol.
    void GotoObject();
    // Sets the pop-up menu's items for the selected node.
    void PreparePopupMenu();
    void PopupPropertiesClick();
    void PopupCloseClick();

    QTreeWidget* TreeView = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* TreeViewPage = nullptr;
    QWidget* SubDrawPage = nullptr;
    TSubDrawBrowser* SubDraw = nullptr;
    // The large buttons of the main window's commands above the pages.
    QWidget* ButtonGroup = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QAction* ActionGotoObject = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* PopupProperties = nullptr;
    QAction* PopupClose = nullptr;
    // The inner window whose top and bottom dock areas take the overview window.
    QMainWindow* DockPanels = nullptr;
    int Tag = 0;

    // The overview window (a dock widget named "ViewWindow") in the top and bottom panels.
    static bool PanelAccepts(const QWidget* AClient);
    // Where the overview window would go in the panel (screen coordinates); empty for another
    // area.
    QRect DockOverRect(Qt::DockWidgetArea APanel, const QDockWidget* AView) const;
    void DockDrop(Qt::DockWidgetArea APanel, QDockWidget* AView);
    void Undock(QDockWidget* AView);
    // Follows the overview window's floating moves: over a panel's strip the drop rectangle
    // shows, and the release there docks it.
    void WatchOverviewWindow(QDockWidget* AView);
    // The panel whose strip lies under the screen point; NoDockWidgetArea for none.
    Qt::DockWidgetArea PanelAt(QPoint AScreen) const;
    void OverviewMoved(QDockWidget* AView, QPoint ACursor);
    void OverviewReleased(QDockWidget* AView);
    QRubberBand* DropRect = nullptr;

    // Page node text: number and full title, with the designation when the page has one.
    String PageNodeText(TTreeHandle APage) const;
    // The nearest ancestor (or the node) of the type; null when none.
    static TTreeNode* Ancestor(QTreeWidgetItem* ANode, std::initializer_list<TTreeDataType> ATypes);

protected:
    void closeEvent(QCloseEvent* AEvent) override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    TTreeNode* NewNode(QTreeWidgetItem* AParent, TTreeDataType AType, TTreeHandle AData,
                       bool AHasData, const String& AText, bool AExpandable);
    // False when the node's object has left the project.
    bool BuildChildren(TTreeNode* ANode);
    // False when the node was deleted as stale.
    bool BuildChildrenOf(TTreeNode* ANode);
    void AddSymbolLeaves(TTreeNode* AParent, TTreeHandle AComponent);
    void AddComponentNameNodes(std::vector<QTreeWidgetItem*>& AList, TTreeHandle AProject,
                               TAspectKind AAspect, TTreeHandle AID, bool AUndesignated);
    void BringProjectToFront(TTreeHandle AProject, bool AProjectNode);
    void ShowPageOf(TTreeNode* ANode);
    void RebuildNode(QTreeWidgetItem* ANode);
    TTreeNode* FindChild(QTreeWidgetItem* AParent, TTreeDataType AType, TTreeHandle AData);
    TTreeNode* ProjectNode(TTreeHandle AProject) const;
    TTreeNode* FindNode(TTreeHandle AData) const;
    String ProjectNodeText(TTreeHandle AProject, const String& AName) const;
    String ProjectDataText(TTreeHandle AProject) const;
    TTreeHandle ProjectOf(QTreeWidgetItem* ANode) const;
    void CurrentChanged(QTreeWidgetItem* ANode);
    void SetUpButtonGroup();

    IProjectTreeSource& FSource;
    IProjectTreeHost& FHost;
    bool FDocked = false;
    bool fIsUpdating = false;
    bool fKeyUpDownActionFlag = false;
    bool FBuilding = false;
    bool FActivatePending = false;
    Qt::DockWidgetArea FDropPanel = Qt::NoDockWidgetArea;
    QPointer<QDockWidget> FOverview;
    QPointer<QWidget> FMapAfter;
    // A page node pressed with the left button: a drag from it is refused with a word (pages
    // are moved on the page tabs).
    QPoint FPageDragStart;
    bool FPageDragArmed = false;
};

// The single window, created by the main window; null when none exists.
TTreeViewWindow* TreeViewWindow();
bool TreeViewWindowExists();
// Creates the window in the host's main window, places and docks it as the settings say and
// shows it.
TTreeViewWindow* ShowTreeViewWindow(IProjectTreeSource& ASource, IProjectTreeHost& AHost);
// Stores the place and frees the window.
void CloseTreeViewWindow();
