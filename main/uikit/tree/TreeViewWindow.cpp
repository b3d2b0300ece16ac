/*
 * Shows open projects as a dockable tree, reading the data through IProjectTreeSource and steering
 * the document windows through IProjectTreeHost. Nodes carry just a type and a handle; their
 * children are built on expansion, from ExpandNode through BuildChildrenOf to BuildChildren, and
 * are built afresh at the next expansion. A selection runs from CurrentChanged through a queued
 * call to ActivateNode, which shows the page or symbol. Nodes whose object has gone are deleted
 * when this is noticed, so node pointers can die during these calls. ShowTreeViewWindow creates
 * the one shared window, and CloseTreeViewWindow stores its place and deletes it.
 */
#include "uikit/tree/TreeViewWindow.h"

#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"
#include "foundation/SymbolTypeNames.h"
#include "foundation/gui/Gui.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"
#include "uikit/DockTrees.h"
#include "uikit/tree/SubDrawBrowser.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QRubberBand>
#include <QScreen>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

// Joins without a space, so "Plant" and "A1" give "Plant:A1". PreparePopupMenu cuts a row's text
// at the first colon to get the prompt back, so the separator must stay the same in both places.
String Fmt2(const String& A, const String& B)
{
    return A + QLatin1Char(':') + B;
}

// These types have no connection names in their tree text, and TreeSymbolText also ends their text
// early when they stand in a group of another type.
bool SignalLike(TSymbolType AType)
{
    return AType == st_Signal || AType == st_WireNumber || AType == st_TestPoint ||
           AType == st_MultiSignal || AType == st_Branch;
}

// Maps an aspect to the node type used both for the aspect's group node and for the IDs below it.
// Values other than function and location end up as product.
TTreeDataType AspectType(TAspectKind AAspect)
{
    switch (AAspect) {
    case asFunction:
        return dt_RefIDFunction;
    case asLocation:
        return dt_RefIDLocation;
    default:
        return dt_RefIDProduct;
    }
}

// The inverse of AspectType for the three designation types. Other node types would also come out
// as asProduct, so call it for those three only.
TAspectKind TypeAspect(TTreeDataType AType)
{
    return AType == dt_RefIDFunction   ? asFunction
           : AType == dt_RefIDLocation ? asLocation
                                       : asProduct;
}

// The cast is unchecked: items put into this tree must be TTreeNode objects. A null item stays
// null, which callers use to test for "no item".
TTreeNode* Node(QTreeWidgetItem* AItem)
{
    return static_cast<TTreeNode*>(AItem);
}

void SortAlphabetically(std::vector<QTreeWidgetItem*>& AList)
{
    // The texts are read once: an item's text goes through its data() on every read.
    std::vector<std::pair<String, QTreeWidgetItem*>> Keyed;
    Keyed.reserve(AList.size());
    for (QTreeWidgetItem* Item : AList)
        Keyed.emplace_back(Item->text(0), Item);
    // A stable sort keeps equal texts in the order they arrived. Designations are collected before
    // component names, so an ID "A1" stays ahead of a component "A1".
    std::stable_sort(Keyed.begin(), Keyed.end(), [](const auto& A, const auto& B) {
        return AnsiCompareText(A.first, B.first) < 0;
    });
    for (size_t i = 0; i < Keyed.size(); ++i)
        AList[i] = Keyed[i].second;
}

// The QPointer turns null by itself when the window is destroyed, also when its owner deletes it,
// so TreeViewWindow() then returns null and not a dangling pointer.
QPointer<TTreeViewWindow> GTreeViewWindow;
// Set inside the constructor, before GTreeViewWindow is assigned, and cleared in the destructor.
bool GTreeViewWindowExists = false;

} // namespace

// AHasData is kept apart from the handle because the aspect groups and the "none" group have no
// object behind them. They carry 0 and false, and searches and activation pass over them.
TTreeNode::TTreeNode(TTreeDataType AType, TTreeHandle AData, bool AHasData, const String& AText)
    : DataType(AType), Data(AData), HasData(AHasData)
{
    setText(0, AText);
}

// Gives an index into the small image list. Nodes without data and types without a picture of
// their own share index 134.
int TTreeNode::ImageIndex() const
{
    if (!HasData)
        return 134;
    switch (DataType) {
    case dt_Drawing:
        return 135;
    case dt_ProjectData:
        return 22;
    case dt_Pages:
    case dt_Page:
        return 0;
    case dt_Divider:
        // The result depends on the present expansion, so it must not be cached in the item.
        return isExpanded() ? 88 : 87;
    case dt_PageData:
        return 23;
    case dt_Symbols:
    case dt_Symbol:
        return 26;
    default:
        return 134;
    }
}

// Overrides just the picture of column 0. Without a Gui or its image list the base class answers,
// and the tree works without pictures.
QVariant TTreeNode::data(int AColumn, int ARole) const
{
    // Images are chosen while painting, so a divider's picture follows its expansion.
    if (ARole == Qt::DecorationRole && AColumn == 0 && Gui() && Gui()->SmallImagelist())
        return QPixmap::fromImage(Gui()->SmallImagelist()->Image(ImageIndex()));
    return QTreeWidgetItem::data(AColumn, ARole);
}

// Builds the text of a symbol leaf as seen from a group. In its own group, a normal symbol with
// connection names "1" starts with ":1 ", followed by the library's file name part and title. A
// different type is added in parentheses, with the second type after a comma when there is one.
String TreeSymbolText(const TTreeSymbolInfo& ASymbol, TSymbolType AGroup)
{
    String Text;
    if (!SignalLike(ASymbol.Type))
        Text = QStringLiteral(":") + ASymbol.ConnectionNames + QLatin1Char(' ');
    if (ASymbol.Type != AGroup) {
        // When the types differ and either is signal-like or a cable, the text ends here. A
        // st_Normal symbol with connection "1" in a st_Cable group gives ":1 ", and a st_Signal
        // symbol in a st_Normal group gives an empty text.
        if (SignalLike(ASymbol.Type) || ASymbol.Type == st_Cable || SignalLike(AGroup) ||
            AGroup == st_Cable)
            return Text;
        Text += QLatin1Char('(') + GetSymbolTypeName(ASymbol.Type);
        if (ASymbol.SecondType != st_None)
            Text += QLatin1Char(',') + GetSymbolTypeName(ASymbol.SecondType);
        Text += QStringLiteral(") ");
    }
    return Text + GetFileNamePart(0, ASymbol.LibraryFileName) + QLatin1Char(' ') +
           ASymbol.LibraryTitle;
}

TTreeViewWindow::TTreeViewWindow(IProjectTreeSource& ASource, IProjectTreeHost& AHost,
                                 QWidget* AOwner)
    : QDockWidget(AOwner), FSource(ASource), FHost(AHost)
{
    setObjectName(QStringLiteral("TreeViewWindow"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    // A main window nested inside the dock widget: its own top and bottom dock areas are where
    // DockDrop puts the overview window.
    DockPanels = new QMainWindow(nullptr, Qt::Widget);
    DockPanels->setDockOptions(QMainWindow::AnimatedDocks);
    auto* TreeViewPanel = new QWidget;
    auto* Layout = new QVBoxLayout(TreeViewPanel);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    ButtonGroup = new QWidget(TreeViewPanel);
    ButtonGroup->setObjectName(QStringLiteral("ButtonGroup"));
    Layout->addWidget(ButtonGroup);
    PageControl = new QTabWidget(TreeViewPanel);
    Layout->addWidget(PageControl, 1);
    TreeViewPage = new QWidget;
    auto* PageLayout = new QVBoxLayout(TreeViewPage);
    PageLayout->setContentsMargins(0, 0, 0, 0);
    PageLayout->setSpacing(0);
    ToolBar1 = new QToolBar(TreeViewPage);
    ActionGotoObject = ToolBar1->addAction(QString());
    if (Gui() && Gui()->SmallImagelist())
        ActionGotoObject->setIcon(QPixmap::fromImage(Gui()->SmallImagelist()->Image(133)));
    connect(ActionGotoObject, &QAction::triggered, this, [this] { GotoObject(); });
    PageLayout->addWidget(ToolBar1);
    TreeView = new QTreeWidget(TreeViewPage);
    // Scripts aim at the tree by this name.
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    TreeView->setIndentation(19);
    TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView->setFrameShape(QFrame::NoFrame);
    TreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    // Two filters are needed, because key presses arrive at the tree itself while mouse events
    // arrive at its viewport.
    TreeView->installEventFilter(this);
    TreeView->viewport()->installEventFilter(this);
    PageLayout->addWidget(TreeView, 1);
    SubDrawPage = new QWidget;
    auto* SubDrawLayout = new QVBoxLayout(SubDrawPage);
    SubDrawLayout->setContentsMargins(0, 0, 0, 0);
    SubDraw = new TSubDrawBrowser(FSource, FHost, SubDrawPage);
    SubDrawLayout->addWidget(SubDraw);
    PageControl->addTab(TreeViewPage, QString());
    PageControl->addTab(SubDrawPage, QString());
    DockPanels->setCentralWidget(TreeViewPanel);
    setWidget(DockPanels);

    // Created without a parent, so it is a top-level band that can be placed in screen
    // coordinates, which is what DockOverRect returns. For the same reason the destructor has to
    // delete it.
    DropRect = new QRubberBand(QRubberBand::Rectangle);
    PopupMenu = new QMenu(this);
    PopupProperties = PopupMenu->addAction(QString());
    PopupClose = PopupMenu->addAction(QString());
    connect(PopupProperties, &QAction::triggered, this, [this] { PopupPropertiesClick(); });
    connect(PopupClose, &QAction::triggered, this, [this] { PopupCloseClick(); });
    // The menu is set up again at each request, since its entries depend on the current node. The
    // position comes in viewport coordinates and is mapped from there.
    connect(TreeView, &QWidget::customContextMenuRequested, this, [this](QPoint At) {
        PreparePopupMenu();
        PopupMenu->popup(TreeView->viewport()->mapToGlobal(At));
    });
    // ExpandNode itself calls setExpanded, which sends this signal again. Without the FBuilding
    // test the node would be built a second time from inside its own expansion.
    connect(TreeView, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* Item) {
        if (!FBuilding)
            ExpandNode(Item);
    });
    connect(PageControl, &QTabWidget::currentChanged, this,
            [this] { SubDraw->CloseSubDrawWindow(); });
    connect(TreeView, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* Current) { CurrentChanged(Current); });

    SetUpButtonGroup();
    GTreeViewWindowExists = true;
    LoadResourceStrings();
    SetPanelsDockManager();
}

// The child widgets are still alive in the destructor's body, so the current tab can still be read
// here. It is stored only while there is a main window and the settings exist.
TTreeViewWindow::~TTreeViewWindow()
{
    delete DropRect;
    GTreeViewWindowExists = false;
    if (FHost.MainWindow() && Defs())
        Defs()->SetTreeViewWinPage(PageControl->currentIndex());
}

void TTreeViewWindow::SetUpButtonGroup()
{
    // Full-width buttons, one above the other, each with its command's large picture of the
    // image table beside its caption; a hidden command's button goes and the group shrinks.
    auto* Buttons = new QVBoxLayout(ButtonGroup);
    Buttons->setContentsMargins(0, 0, 0, 0);
    Buttons->setSpacing(0);
    // The host knows its commands as 0 to 3. A null action leaves its button out.
    for (int Button = 0; Button < 4; ++Button) {
        QAction* Action = FHost.ButtonAction(Button);
        if (!Action)
            continue;
        auto* Btn = new QToolButton(ButtonGroup);
        Btn->setDefaultAction(Action);
        Btn->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        Btn->setAutoRaise(true);
        Btn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        Btn->setIconSize(QSize(24, 24));
        // After the button's own update from the action, which takes the action's picture.
        const auto Follow = [Btn, Action] {
            Btn->setVisible(Action->isVisible());
            // A negative index leaves the picture that the button took from the action.
            const int Index = Action->property("ImageIndex").toInt();
            if (Gui() && Index >= 0)
                Btn->setIcon(Gui()->Icon(Index, true));
        };
        Follow();
        connect(Action, &QAction::changed, Btn, Follow);
        Buttons->addWidget(Btn);
    }
    if (Gui())
        Gui()->ThemeToolBar(ToolBar1);
    // A TColor keeps red in its lowest byte, so the parts are picked out one by one: the fallback
    // 0xD2E391 becomes red 0x91, green 0xE3, blue 0xD2, written "#91e3d2" in the style sheet.
    TColor Hover = Defs() ? Defs()->ThemeHoverColor() : TColor(0xD2E391);
    QColor HoverColor(Hover & 0xFF, (Hover >> 8) & 0xFF, (Hover >> 16) & 0xFF);
    ButtonGroup->setStyleSheet(
        QStringLiteral("QToolButton:hover { background: %1; }").arg(HoverColor.name()));
}

// Sets the fixed captions only. Node texts are made when nodes are built, and the caption of
// PopupProperties is made in PreparePopupMenu.
void TTreeViewWindow::LoadResourceStrings()
{
    setWindowTitle(GetLanguageText(420));
    PopupClose->setText(GetLanguageText(218));
    PageControl->setTabText(0, GetLanguageText(2303));
    PageControl->setTabText(1, GetLanguageText(2304));
    ActionGotoObject->setToolTip(GetLanguageText(4640));
    ActionGotoObject->setText(GetLanguageTextNoHotkey(4640));
}

// With a null AParent the node belongs to the caller until it is added to the tree. The builders
// use this to collect nodes in a list and insert them in one step.
TTreeNode* TTreeViewWindow::NewNode(QTreeWidgetItem* AParent, TTreeDataType AType,
                                    TTreeHandle AData, bool AHasData, const String& AText,
                                    bool AExpandable)
{
    auto* Result = new TTreeNode(AType, AData, AHasData, AText);
    // An expandable node shows its indicator instead of carrying a "+" child.
    if (AExpandable)
        Result->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    if (AParent)
        AParent->addChild(Result);
    return Result;
}

// AName is expected to begin with the full file name, and whatever follows it is kept. For the 14
// characters of "C:\p\plant.pro" and the name "C:\p\plant.pro *", the tail " *" is put after the
// short file name. A name no longer than the file name adds nothing.
String TTreeViewWindow::ProjectNodeText(TTreeHandle AProject, const String& AName) const
{
    const String FileName = FSource.ProjectFileName(AProject);
    return GetFileNamePart(0, FileName) + AName.mid(FileName.size());
}

String TTreeViewWindow::ProjectDataText(TTreeHandle AProject) const
{
    return Fmt2(GetLanguageText(421), FSource.ProjectTitle(AProject));
}

// Gives the number and title joined by a colon, such as "12:Motor". The labelled reference name
// follows after ". " only when it is not empty.
String TTreeViewWindow::PageNodeText(TTreeHandle APage) const
{
    const TTreePageInfo Info = FSource.PageInfo(APage);
    String Text = Fmt2(Info.Number, Info.FullTitle);
    if (!Info.TotalRefName.isEmpty())
        Text += QStringLiteral(". ") + Fmt2(GetLanguageText(2276), Info.TotalRefName);
    return Text;
}

// Searches the nodes built so far, parents before children, and returns the first match. Order
// matters here: the data, pages and aspects nodes carry the same handle as their project, and the
// project node is met before them.
TTreeNode* TTreeViewWindow::FindNode(TTreeHandle AData) const
{
    for (QTreeWidgetItemIterator It(TreeView); *It; ++It) {
        TTreeNode* N = Node(*It);
        if (N->HasData && N->Data == AData)
            return N;
    }
    return nullptr;
}

// Looks only at the top level and checks the type as well, so nodes that share the project's
// handle further down cannot be returned.
TTreeNode* TTreeViewWindow::ProjectNode(TTreeHandle AProject) const
{
    for (int i = 0; i < TreeView->topLevelItemCount(); ++i) {
        TTreeNode* N = Node(TreeView->topLevelItem(i));
        if (N->DataType == dt_Drawing && N->Data == AProject)
            return N;
    }
    return nullptr;
}

// A project that already has a node is left alone. Making the new node current leads through
// CurrentChanged to its activation, which brings the project's document window to the front.
void TTreeViewWindow::AddProject(TTreeHandle AProject, const String& AName)
{
    if (FindNode(AProject))
        return;
    TTreeNode* N =
        NewNode(nullptr, dt_Drawing, AProject, true, ProjectNodeText(AProject, AName), true);
    TreeView->addTopLevelItem(N);
    TreeView->setCurrentItem(N);
}

void TTreeViewWindow::RenameProject(TTreeHandle AProject, const String& AName)
{
    TTreeNode* N = FindNode(AProject);
    if (!N)
        return;
    N->setText(0, ProjectNodeText(AProject, AName));
    // Selecting the node also activates it, so a rename does this only while the tree's window is
    // the active one.
    if (isActiveWindow())
        TreeView->setCurrentItem(N);
}

// Deleting the item takes it out of the tree together with its children, and deleting null does
// nothing. Just the first node found for the handle goes.
void TTreeViewWindow::RemoveItem(TTreeHandle AObject)
{
    delete FindNode(AObject);
}

// Ignored while BringProjectToFront raises a window on behalf of a page or symbol node; otherwise
// the selection would jump from that node up to its project.
void TTreeViewWindow::SelectProject(TTreeHandle AProject)
{
    if (fIsUpdating)
        return;
    if (TTreeNode* N = FindNode(AProject))
        TreeView->setCurrentItem(N);
}

// The search starts with the node itself and returns the nearest match, so for {dt_Page,
// dt_Divider} a page below a divider gives the page. Nodes without data are skipped.
TTreeNode* TTreeViewWindow::Ancestor(QTreeWidgetItem* ANode,
                                     std::initializer_list<TTreeDataType> ATypes)
{
    for (QTreeWidgetItem* P = ANode; P; P = P->parent()) {
        TTreeNode* N = Node(P);
        if (N->HasData && std::find(ATypes.begin(), ATypes.end(), N->DataType) != ATypes.end())
            return N;
    }
    return nullptr;
}

// Returns 0 when no project node lies above. For a project node it returns that node's own handle.
TTreeHandle TTreeViewWindow::ProjectOf(QTreeWidgetItem* ANode) const
{
    TTreeNode* N = Ancestor(ANode, {dt_Drawing});
    return N ? N->Data : 0;
}

// Rebuilds the children from the source and leaves the node expanded. The node may be deleted on
// the way when its object has gone, so a pointer kept by the caller may be invalid afterwards.
void TTreeViewWindow::ExpandNode(QTreeWidgetItem* ANode)
{
    if (!ANode)
        return;
    TTreeNode* N = Node(ANode);
    FBuilding = true;
    const bool Kept = BuildChildrenOf(N);
    // This test must come before any further use of N, since BuildChildrenOf returns false after
    // deleting the node.
    if (Kept) {
        if (N->childCount() == 0)
            N->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
        N->setExpanded(true);
    }
    FBuilding = false;
}

// Old children go first, so repeated expansion does not double them. A false from BuildChildren
// means that the node stands for nothing any more: it is deleted here and false is passed on. An
// exception counts as "kept".
bool TTreeViewWindow::BuildChildrenOf(TTreeNode* ANode)
{
    qDeleteAll(ANode->takeChildren());
    try {
        if (!BuildChildren(ANode)) {
            delete ANode;
            return false;
        }
    } catch (const std::exception& E) {
        // The node keeps what was built before the failure; the cause goes to the log.
        LogMessage(QStringLiteral("Project tree: building the children of \"%1\" failed: %2")
                       .arg(ANode->text(0), QString::fromUtf8(E.what())));
    }
    return true;
}

void TTreeViewWindow::AddSymbolLeaves(TTreeNode* AParent, TTreeHandle AComponent)
{
    QList<QTreeWidgetItem*> Leaves;
    for (TTreeHandle Symbol : FSource.ComponentSymbols(AComponent)) {
        const std::optional<TTreeSymbolInfo> Info = FSource.SymbolInfo(Symbol);
        // A symbol the source no longer knows gets no leaf.
        if (!Info)
            continue;
        // The symbol's own type is passed as its group, so no type in parentheses appears here;
        // the page's function name takes that place when the symbol has a page.
        String Text = TreeSymbolText(*Info, Info->Type);
        if (Info->Page)
            Text += QStringLiteral(" (") + FSource.PageInfo(Info->Page).TypeFunctionName +
                    QLatin1Char(')');
        Leaves.append(NewNode(nullptr, dt_Symbol, Symbol, true, Text, false));
    }
    // Inserting the list at once makes the view handle one insertion instead of one for each leaf.
    AParent->addChildren(Leaves);
}

// Appends the matching entities to AList, which then owns them until they are added to a node.
// With AUndesignated set, AAspect and AID are ignored and only entities without an ID in all three
// aspects match. Otherwise the ID must be exactly AID; entities of IDs below it are listed under
// those.
void TTreeViewWindow::AddComponentNameNodes(std::vector<QTreeWidgetItem*>& AList,
                                            TTreeHandle AProject, TAspectKind AAspect,
                                            TTreeHandle AID, bool AUndesignated)
{
    for (TTreeHandle Entity : FSource.ComponentNames(AProject)) {
        bool Match;
        if (AUndesignated)
            Match = !FSource.EntityRefID(Entity, asFunction) &&
                    !FSource.EntityRefID(Entity, asLocation) &&
                    !FSource.EntityRefID(Entity, asProduct);
        else
            Match = FSource.EntityRefID(Entity, AAspect) == AID;
        if (Match)
            AList.push_back(
                NewNode(nullptr, dt_CompName, Entity, true, FSource.ComponentName(Entity), true));
    }
}

// Creates one level of children for a node, according to its type. Returning false asks
// BuildChildrenOf to delete the node, so it is used where the page, name or group has nothing
// behind it any more. Types without a case, such as symbol leaves and prompt rows, simply get no
// children.
bool TTreeViewWindow::BuildChildren(TTreeNode* ANode)
{
    const TTreeHandle Project = ProjectOf(ANode);
    const TTreeHandle Data = ANode->Data;
    switch (ANode->DataType) {
    case dt_Drawing:
        if (!FSource.ProjectValues(Data).empty())
            NewNode(ANode, dt_ProjectData, Data, true, ProjectDataText(Data), true);
        NewNode(ANode, dt_Pages, Data, true, GetLanguageText(423), true);
        NewNode(ANode, dt_Aspects, Data, true, GetLanguageText(4201), true);
        break;
    case dt_ProjectData: {
        const std::vector<String> Prompts = FSource.ProjectPrompts(Project);
        const std::vector<String> Values = FSource.ProjectValues(Project);
        // The prompts decide how many rows there are, and a missing value shows as empty. Rows
        // must stay in prompt order without gaps, because PopupPropertiesClick uses a row's
        // position as the index of its prompt and value.
        for (size_t i = 0; i < Prompts.size(); ++i)
            NewNode(ANode, dt_Invalid, Project, true,
                    Fmt2(Prompts[i], i < Values.size() ? Values[i] : String()), false);
        break;
    }
    // Pages ahead of the first divider are listed directly, while later pages belong under their
    // divider. For the pages P1, P2, D1, P3, D2, P4 this level shows P1, P2, D1, D2.
    case dt_Pages: {
        bool AfterDivider = false;
        QList<QTreeWidgetItem*> Children;
        for (TTreeHandle Page : FSource.Pages(Project)) {
            const bool Divider = FSource.PageInfo(Page).IsDivider;
            AfterDivider = AfterDivider || Divider;
            if (Divider || !AfterDivider)
                Children.append(NewNode(nullptr, Divider ? dt_Divider : dt_Page, Page, true,
                                        PageNodeText(Page), true));
        }
        ANode->addChildren(Children);
        break;
    }
    // Lists the pages after the divider up to the next divider or the end. With P1, D1, P2, P3, D2
    // the divider D1 has index 1 and gets the pages at 2 and 3.
    case dt_Divider: {
        const int Index = FSource.PageIndex(Project, Data);
        if (Index < 0)
            return false;
        const TTreeHandles Pages = FSource.Pages(Project);
        QList<QTreeWidgetItem*> Children;
        for (size_t i = size_t(Index) + 1; i < Pages.size(); ++i) {
            if (FSource.PageInfo(Pages[i]).IsDivider)
                break;
            Children.append(
                NewNode(nullptr, dt_Page, Pages[i], true, PageNodeText(Pages[i]), true));
        }
        ANode->addChildren(Children);
        break;
    }
    case dt_Page:
        if (FSource.PageIndex(Project, Data) < 0)
            return false;
        if (!FSource.PageValues(Data).empty())
            NewNode(ANode, dt_PageData, Data, true, GetLanguageText(424), true);
        // The three groups have the same type and the same page handle, so their caption is what
        // tells them apart when they are expanded.
        if (!FSource.PageSymbols(Data).empty())
            for (Word Text : {171, 426, 427})
                NewNode(ANode, dt_Symbols, Data, true, GetLanguageText(Text), true);
        break;
    case dt_PageData: {
        if (FSource.PageIndex(Project, Data) < 0)
            return false;
        const std::vector<String> Prompts = FSource.PagePrompts(Project);
        const std::vector<String> Values = FSource.PageValues(Data);
        for (size_t i = 0; i < Prompts.size(); ++i)
            NewNode(ANode, dt_Invalid, Data, true,
                    Fmt2(Prompts[i], i < Values.size() ? Values[i] : String()), false);
        break;
    }
    case dt_Symbols: {
        // The caption selects the symbols' ObjectType. It has to be compared with the same text
        // numbers that the dt_Page case used to create the groups.
        const String Text = ANode->text(0);
        const int ObjectType = Text == GetLanguageText(171)   ? 0
                               : Text == GetLanguageText(426) ? 5
                               : Text == GetLanguageText(427) ? 1
                                                              : -1;
        // Sorted by name, duplicates ignored: each name keeps its first symbol.
        std::map<String, TTreeHandle> Names;
        for (TTreeHandle Symbol : FSource.PageSymbols(Data)) {
            const std::optional<TTreeSymbolInfo> Info = FSource.SymbolInfo(Symbol);
            if (Info && Info->ObjectType == ObjectType)
                Names.emplace(Info->FullName, Symbol);
        }
        // A group without symbols removes itself when it is expanded.
        if (Names.empty())
            return false;
        QList<QTreeWidgetItem*> Children;
        for (const auto& [Name, Symbol] : Names)
            Children.append(NewNode(nullptr, dt_SymbolName, Symbol, true, Name, true));
        ANode->addChildren(Children);
        break;
    }
    // Symbols that share a full name were folded into one name node; here each of them gets a leaf
    // of its own. The node's text is the full name, so it serves as the search key.
    case dt_SymbolName: {
        TTreeNode* Group = Ancestor(ANode, {dt_Symbols});
        if (!Group)
            break;
        const String GroupText = Group->text(0);
        const TSymbolType GroupType = GroupText == GetLanguageText(426)   ? st_Cable
                                      : GroupText == GetLanguageText(427) ? st_Signal
                                                                          : st_Normal;
        QList<QTreeWidgetItem*> Children;
        for (TTreeHandle Symbol : FSource.PageSymbols(Group->Data)) {
            const std::optional<TTreeSymbolInfo> Info = FSource.SymbolInfo(Symbol);
            if (Info && Info->FullName == ANode->text(0))
                Children.append(NewNode(nullptr, dt_Symbol, Symbol, true,
                                        TreeSymbolText(*Info, GroupType), false));
        }
        ANode->addChildren(Children);
        break;
    }
    // The caption is found by adding the aspect's enum value to 4526, so the order of the enum and
    // of the language texts must agree. These nodes have no data, which marks them as groups.
    case dt_Aspects: {
        for (TAspectKind Aspect : FSource.UsedAspects(Data))
            NewNode(ANode, AspectType(Aspect), 0, false, GetLanguageText(Word(4526 + int(Aspect))),
                    true);
        NewNode(ANode, dt_RefIDNone, 0, false, GetLanguageText(4529), true);
        break;
    }
    // Serves both the group node of an aspect and the IDs below it. A group has no data and asks
    // for the children of 0, the topmost IDs.
    case dt_RefIDFunction:
    case dt_RefIDLocation:
    case dt_RefIDProduct: {
        const TAspectKind Aspect = TypeAspect(ANode->DataType);
        const TTreeHandle ID = ANode->HasData ? Data : 0;
        std::vector<QTreeWidgetItem*> Children;
        for (TTreeHandle Child : FSource.ChildIDs(Project, Aspect, ID))
            Children.push_back(
                NewNode(nullptr, ANode->DataType, Child, true, FSource.IDLeafText(Child), true));
        // The group node itself lists no components.
        if (ID)
            AddComponentNameNodes(Children, Project, Aspect, ID, false);
        SortAlphabetically(Children);
        ANode->addChildren(QList<QTreeWidgetItem*>(Children.begin(), Children.end()));
        break;
    }
    case dt_RefIDNone: {
        std::vector<QTreeWidgetItem*> Children;
        AddComponentNameNodes(Children, Project, asFunction, 0, true);
        SortAlphabetically(Children);
        ANode->addChildren(QList<QTreeWidgetItem*>(Children.begin(), Children.end()));
        break;
    }
    case dt_CompName: {
        // A renamed or removed entity may still have a node here, so its name is checked before
        // anything is listed.
        if (!FSource.HasComponentName(Project, Data))
            return false;
        const TTreeHandles Components = FSource.Components(Data);
        // A sole component gets no node of its own; its symbols hang directly under the name.
        // GotoObject allows for both shapes.
        if (Components.size() == 1) {
            AddSymbolLeaves(ANode, Components.front());
            break;
        }
        for (TTreeHandle Component : Components) {
            const TTreeComponentInfo Info = FSource.ComponentInfo(Component);
            String Text = GetLanguageText(2511);
            // The group number is left out only for a terminal in main group 0. A terminal in
            // group 2 and a non-terminal in group 0 both show theirs.
            if (!(Info.IsTerminal && Info.MainGroupIndex == 0))
                Text += QStringLiteral(" (") + GetLanguageText(724) + QLatin1Char(' ') +
                        String::number(Info.MainGroupIndex) + QLatin1Char(')');
            NewNode(ANode, dt_Component, Component, true, Text, true);
        }
        break;
    }
    case dt_Component:
        AddSymbolLeaves(ANode, Data);
        break;
    default:
        break;
    }
    return true;
}

// Also expands a collapsed node, so callers that want to keep it collapsed test isExpanded first.
void TTreeViewWindow::RebuildNode(QTreeWidgetItem* ANode)
{
    if (ANode)
        ExpandNode(ANode);
}

// AProjectNode is true when the project node itself was chosen, in which case SelectProject may
// act as usual. Nothing happens for a project without a document window.
void TTreeViewWindow::BringProjectToFront(TTreeHandle AProject, bool AProjectNode)
{
    if (!FHost.HasDocumentWindow(AProject))
        return;
    // The document window calls SelectProject when it becomes active: keep this node.
    const bool WasUpdating = fIsUpdating;
    fIsUpdating = !AProjectNode;
    FHost.BringToFront(AProject);
    fIsUpdating = WasUpdating;
    // Raising a document window can take the focus away. After an Up or Down key the tree gets it
    // back, so that the user can go on stepping through nodes, and the flag is used up.
    if (fKeyUpDownActionFlag && TreeView->isEnabled() && TreeView->isVisible())
        TreeView->setFocus();
    fKeyUpDownActionFlag = false;
}

// Brings the project forward and, if the node lies below a page or divider, turns to that page.
// Nodes of the aspects branch have no page above them and stop after the first step.
void TTreeViewWindow::ShowPageOf(TTreeNode* ANode)
{
    const TTreeHandle Project = ProjectOf(ANode);
    BringProjectToFront(Project, false);
    if (!FHost.HasDocumentWindow(Project))
        return;
    TTreeNode* Page = Ancestor(ANode, {dt_Page, dt_Divider});
    if (!Page)
        return;
    const int Index = FSource.PageIndex(Project, Page->Data);
    // The index counts from 0 and the host's pages from 1, so index 0 is compared with page 1. The
    // page is not changed when it is already shown.
    if (Index >= 0 && FHost.ShownPage(Project) != Index + 1)
        FHost.ChangePage(Project, Index + 1);
}

// Shows what the node stands for and returns true when a project, page or symbol was brought up. A
// false result may also mean that the node was deleted as stale, so the caller must not use the
// item after it.
bool TTreeViewWindow::ActivateNode(QTreeWidgetItem* AItem)
{
    if (!AItem || !FHost.MainWindow())
        return false;
    TTreeNode* N = Node(AItem);
    if (!N->HasData)
        return false;
    const TTreeHandle Project = ProjectOf(N);
    switch (N->DataType) {
    case dt_Drawing:
        BringProjectToFront(N->Data, true);
        return FHost.HasDocumentWindow(N->Data);
    case dt_Page:
    case dt_Divider: {
        const int Index = FSource.PageIndex(Project, N->Data);
        // The page has gone. Rebuilding the parent replaces its whole list, this node included.
        if (Index < 0) {
            RebuildNode(N->parent());
            return false;
        }
        BringProjectToFront(Project, false);
        if (!FHost.HasDocumentWindow(Project))
            return false;
        if (FHost.ShownPage(Project) != Index + 1) {
            int Shown = Index;
            // A divider opens the page after it, if there is one that is not a divider too. A
            // divider at index 2 followed by a page leads to ChangePage with 4; followed by
            // another divider, it leads to 3.
            if (N->DataType == dt_Divider) {
                const TTreeHandles Pages = FSource.Pages(Project);
                if (size_t(Index) + 1 < Pages.size() &&
                    !FSource.PageInfo(Pages[size_t(Index) + 1]).IsDivider)
                    Shown = Index + 1;
            }
            FHost.ChangePage(Project, Shown + 1);
        }
        return true;
    }
    case dt_Symbol: {
        const std::optional<TTreeSymbolInfo> Info = FSource.SymbolInfo(N->Data);
        // Under a page the node above names the page; in the aspects branch there is none, and the
        // symbol's own information has to supply it.
        TTreeNode* PageNode = Ancestor(N, {dt_Page, dt_Divider});
        const TTreeHandle Page = PageNode ? PageNode->Data : (Info ? Info->Page : 0);
        const TTreeHandles Symbols = Page ? FSource.PageSymbols(Page) : TTreeHandles();
        const int Index = Page ? FSource.PageIndex(Project, Page) : -1;
        // The symbol must still exist and still be on that page, and the page must still be in the
        // project. If one of these fails, the leaf is stale and is deleted.
        if (!Info || Index < 0 ||
            std::find(Symbols.begin(), Symbols.end(), N->Data) == Symbols.end()) {
            delete N;
            return false;
        }
        BringProjectToFront(Project, false);
        if (!FHost.HasDocumentWindow(Project))
            return false;
        if (FHost.ShownPage(Project) != Index + 1)
            FHost.ChangePage(Project, Index + 1);
        // Comes after the page change, so the page with the symbol is already the one shown.
        FHost.ShowSymbol(Project, N->Data, *Info);
        return true;
    }
    // Groups, data rows and component nodes only bring up their project and page, which does not
    // count as an activation.
    default:
        ShowPageOf(N);
        return false;
    }
}

void TTreeViewWindow::CurrentChanged(QTreeWidgetItem* ANode)
{
    if (!ANode || !Node(ANode)->HasData)
        return;
    // Activation may delete the node: run it after the selection change has finished, once
    // for the node that is current by then.
    if (FActivatePending)
        return;
    FActivatePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the activation, so a selection change that happens during it can
            // queue a call of its own.
            FActivatePending = false;
            if (QTreeWidgetItem* Current = TreeView->currentItem())
                ActivateNode(Current);
        },
        Qt::QueuedConnection);
}

// Finds a direct child, or a top-level node when AParent is null, and expands it so that the next
// level exists for a further search. An AData of 0 accepts the first node of the type, which is
// how the aspect groups without a handle are found.
TTreeNode* TTreeViewWindow::FindChild(QTreeWidgetItem* AParent, TTreeDataType AType,
                                      TTreeHandle AData)
{
    const int Count = AParent ? AParent->childCount() : TreeView->topLevelItemCount();
    for (int i = 0; i < Count; ++i) {
        TTreeNode* N = Node(AParent ? AParent->child(i) : TreeView->topLevelItem(i));
        if (N->DataType == AType && (!AData || (N->HasData && N->Data == AData))) {
            ExpandNode(N);
            return N;
        }
    }
    return nullptr;
}

// Selects the node of the document's current symbol in the aspects branch, building each level on
// the way down. Nothing happens without an active project and a current symbol.
void TTreeViewWindow::GotoObject()
{
    const TTreeHandle Project = FHost.ActiveProject();
    const TTreeHandle Symbol = FHost.CurrentSymbol();
    if (!Project || !Symbol)
        return;
    TTreeNode* ProjectNode = FindChild(nullptr, dt_Drawing, Project);
    TTreeNode* Aspects = ProjectNode ? FindChild(ProjectNode, dt_Aspects, Project) : nullptr;
    if (!Aspects)
        return;
    const TTreeHandle Entity = FSource.SymbolEntity(Symbol);
    const TTreeHandle Component = FSource.SymbolComponent(Symbol);
    // From a node, down to the component name, its component (when listed) and the symbol.
    auto DescendToSymbol = [&](TTreeNode* From) {
        TTreeNode* At = From;
        if (TTreeNode* Name = FindChild(At, dt_CompName, Entity)) {
            At = Name;
            if (TTreeNode* Comp = FindChild(At, dt_Component, Component))
                At = Comp;
            if (TTreeNode* Leaf = FindChild(At, dt_Symbol, Symbol))
                At = Leaf;
        }
        return At;
    };
    TTreeNode* Found = nullptr;
    bool Designated = false;
    // Each aspect in which the entity has an ID is tried, and a later one replaces the earlier
    // result: with both a function and a location found, the location node is selected.
    for (TAspectKind Aspect : {asFunction, asLocation, asProduct}) {
        const TTreeHandle ID = Entity ? FSource.EntityRefID(Entity, Aspect) : 0;
        if (!ID)
            continue;
        Designated = true;
        TTreeNode* At = FindChild(Aspects, AspectType(Aspect), 0);
        if (!At)
            continue;
        // Follows the ID's branch one step at a time, each step a child of the one before. At a
        // missing step the search goes on from the last node reached.
        for (TTreeHandle Step : FSource.IDBranch(ID)) {
            TTreeNode* Next = FindChild(At, AspectType(Aspect), Step);
            if (!Next)
                break;
            At = Next;
        }
        Found = DescendToSymbol(At);
    }
    // Tested by Designated and not by Found, so an entity that has an ID is not looked for among
    // those without one.
    if (!Designated)
        if (TTreeNode* None = FindChild(Aspects, dt_RefIDNone, 0))
            Found = DescendToSymbol(None);
    if (Found)
        TreeView->setCurrentItem(Found);
}

// Walks down the visible rows from AStart, or from the first project, renewing page texts and
// removing pages, prompt rows and projects that have gone. The first row of another kind ends the
// walk.
void TTreeViewWindow::UpdateView(QTreeWidgetItem* AStart)
{
    QTreeWidgetItem* Item = AStart ? AStart : TreeView->topLevelItem(0);
    if (!Item || Item->isHidden())
        return;
    // Below a collapsed parent the start is not a visible row, and itemBelow steps through visible
    // rows only.
    for (QTreeWidgetItem* P = Item->parent(); P; P = P->parent())
        if (!P->isExpanded())
            return;
    while (Item && FHost.MainWindow()) {
        TTreeNode* N = Node(Item);
        bool Remove = false;
        if (N->DataType == dt_Invalid)
            Remove = true;
        else if (!N->HasData)
            return;
        else if (N->DataType == dt_Drawing)
            Remove = !FHost.HasDocumentWindow(N->Data);
        else if (N->DataType == dt_Page && FSource.PageIndex(ProjectOf(N), N->Data) >= 0)
            N->setText(0, PageNodeText(N->Data));
        else if (N->DataType == dt_Page)
            Remove = true;
        else
            return;
        if (Remove) {
            // Collapsed first, so the next visible node lies after its children.
            FBuilding = true;
            N->setExpanded(false);
            FBuilding = false;
            Item = TreeView->itemBelow(N);
            delete N;
        } else {
            Item = TreeView->itemBelow(N);
        }
    }
}

// Works on the current node. Close starts hidden and Properties disabled, so that state remains
// when there is no current node or its type has no case below.
void TTreeViewWindow::PreparePopupMenu()
{
    PopupClose->setVisible(false);
    PopupProperties->setVisible(FHost.EditDataAvailable());
    PopupProperties->setEnabled(false);
    TTreeNode* N = Node(TreeView->currentItem());
    if (!N)
        return;
    const String Props = GetLanguageText(1676);
    auto Set = [this](bool AEnabled, const String& ACaption) {
        PopupProperties->setEnabled(AEnabled);
        PopupProperties->setText(ACaption);
    };
    switch (N->DataType) {
    case dt_Drawing:
        Set(false, Props);
        PopupClose->setVisible(true);
        break;
    case dt_ProjectData:
        Set(true, Props + QLatin1Char(' ') + GetLanguageText(421));
        break;
    case dt_Pages:
    case dt_Page:
    case dt_Divider:
    case dt_Symbols:
    case dt_SymbolName:
    case dt_CompName:
    case dt_Component:
        Set(false, Props);
        break;
    case dt_PageData:
        Set(true, Props + QLatin1Char(' ') + GetLanguageText(424));
        break;
    case dt_Symbol:
        Set(true, Props + QLatin1Char(' ') + GetLanguageText(1677));
        break;
    case dt_Invalid:
        // A prompt row is named by the text before its first colon: "Plant:A1" puts "Plant" into
        // the caption.
        if (N->HasData)
            Set(true, Props + QLatin1Char(' ') + N->text(0).section(QLatin1Char(':'), 0, 0));
        break;
    default:
        break;
    }
}

void TTreeViewWindow::PopupCloseClick()
{
    TTreeNode* N = Node(TreeView->currentItem());
    if (N && N->DataType == dt_Drawing)
        FHost.CloseProject(N->Data);
}

// Runs the editor that fits the current node, then updates its text or rebuilds the part of the
// tree that the edit has changed. Cases that activate first do so to have the right project and
// page in front of the host's dialog.
void TTreeViewWindow::PopupPropertiesClick()
{
    TTreeNode* N = Node(TreeView->currentItem());
    if (!N || !N->HasData)
        return;
    const TTreeHandle Project = ProjectOf(N);
    switch (N->DataType) {
    case dt_ProjectData:
        ActivateNode(Ancestor(N, {dt_Drawing}));
        if (FHost.OptionsProjectData(Project)) {
            N->setText(0, ProjectDataText(Project));
            if (N->isExpanded())
                RebuildNode(N);
        }
        break;
    case dt_PageData: {
        TTreeNode* Page = Ancestor(N, {dt_Page, dt_Divider});
        if (!Page)
            break;
        ActivateNode(Page);
        if (FHost.OptionsPageData(Project)) {
            // The page's own text is renewed as well, as it is made from the page's number and
            // title.
            Page->setText(0, PageNodeText(Page->Data));
            if (N->isExpanded())
                RebuildNode(N);
        }
        break;
    }
    case dt_Symbol: {
        FHost.ChangeToSymbolCommand();
        if (!ActivateNode(N))
            break; // a stale node has gone
        FHost.EditDataClick();
        const std::optional<TTreeSymbolInfo> Info = FSource.SymbolInfo(N->Data);
        QTreeWidgetItem* Parent = N->parent();
        // A new name no longer belongs under the old name node, so the level above that node is
        // rebuilt. This deletes N and its parent, and the code must leave without touching them.
        if (!Info || (Parent && Info->FullName != Parent->text(0))) {
            RebuildNode(Parent ? Parent->parent() : nullptr);
            break;
        }
        // Pairs object types with groups just as the dt_Symbols and dt_SymbolName cases do, so
        // that the new text is comparable with the one made there. Other object types keep their
        // text.
        const TSymbolType Group = Info->ObjectType == 0   ? st_Normal
                                  : Info->ObjectType == 1 ? st_Signal
                                  : Info->ObjectType == 5 ? st_Cable
                                                          : st_None;
        if (Group != st_None) {
            const String Text = TreeSymbolText(*Info, Group);
            if (Text != N->text(0))
                N->setText(0, Text);
        }
        break;
    }
    case dt_Invalid: {
        TTreeNode* Parent = Node(N->parent());
        if (!Parent)
            break;
        // The row's position is the index of its prompt. It is checked against the prompts read
        // now, since these can have become fewer since the row was built.
        const int Index = Parent->indexOfChild(N);
        if (Parent->DataType == dt_ProjectData) {
            const std::vector<String> Prompts = FSource.ProjectPrompts(Project);
            std::vector<String> Values = FSource.ProjectValues(Project);
            if (Index >= int(Prompts.size()))
                break;
            String Value = Index < int(Values.size()) ? Values[size_t(Index)] : String();
            if (!InputText(GetLanguageText(1676), Prompts[size_t(Index)], false, Value, false))
                break;
            FSource.SetProjectValue(Project, Index, Value);
            N->setText(0, Fmt2(Prompts[size_t(Index)], Value));
            FSource.MarkUnsaved(Project);
        } else if (Parent->DataType == dt_PageData) {
            const TTreeHandle Page = Parent->Data;
            const std::vector<String> Prompts = FSource.PagePrompts(Project);
            const std::vector<String> Values = FSource.PageValues(Page);
            if (Index >= int(Prompts.size()))
                break;
            TTextInputDialogArgs Args;
            Args.Caption = GetLanguageText(1676);
            Args.Prompt = Prompts[size_t(Index)];
            Args.CheckText = GetLanguageText(1713);
            Args.Value = Index < int(Values.size()) ? Values[size_t(Index)] : String();
            if (!ShowTextInputDialog(Args))
                break;
            // With the box checked, this one field is set on all pages of the project; the other
            // fields of those pages stay as they are.
            if (Args.Checked) {
                for (TTreeHandle Each : FSource.Pages(Project))
                    FSource.SetPageValue(Each, Index, Args.Value);
            } else {
                FSource.SetPageValue(Page, Index, Args.Value);
            }
            // The value is read again, so the row shows what the source holds after the change and
            // not simply what was typed.
            const std::vector<String> Now = FSource.PageValues(Page);
            N->setText(0, Fmt2(Prompts[size_t(Index)],
                               Index < int(Now.size()) ? Now[size_t(Index)] : String()));
            FSource.MarkUnsaved(Project);
        }
        break;
    }
    default:
        break;
    }
}

// Handles three things: docking the dragged overview window, showing a floating tree window again
// after its owner's first activation, and the mouse and keys of the tree. Events it does not
// consume go on to QDockWidget.
bool TTreeViewWindow::eventFilter(QObject* AObject, QEvent* AEvent)
{
    // This filter sees every event of the program, also those of an overview window in its
    // destructor: the window is looked at only for the two events that concern it.
    if (AEvent->type() == QEvent::Move && FOverview && AObject == FOverview)
        OverviewMoved(FOverview, QCursor::pos());
    // The drag of a floating dock widget ends with a release wherever the pointer is.
    if (AEvent->type() == QEvent::MouseButtonRelease && FDropPanel != Qt::NoDockWidgetArea &&
        FOverview)
        OverviewReleased(FOverview);
    if (AEvent->type() == QEvent::WindowActivate && FMapAfter && AObject == FMapAfter) {
        // Works once: the filter and the pointer are dropped at the first activation, so later
        // ones do not hide and show the window again.
        FMapAfter->removeEventFilter(this);
        FMapAfter = nullptr;
        // Only a window the window manager manages is activated: mapped again at the show, the
        // tool window could still come before it on a busy machine.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (isFloating() && isVisible()) {
                    hide();
                    show();
                }
            },
            Qt::QueuedConnection);
    }
    if (TreeView && AObject == TreeView->viewport()) {
        switch (AEvent->type()) {
        case QEvent::MouseButtonPress: {
            const auto* E = static_cast<QMouseEvent*>(AEvent);
            const TTreeNode* N = Node(TreeView->itemAt(E->position().toPoint()));
            // Only a left press on a page or divider can start a page drag. The start point is
            // kept to measure the distance moved.
            FPageDragArmed = E->button() == Qt::LeftButton && N &&
                             (N->DataType == dt_Page || N->DataType == dt_Divider);
            FPageDragStart = E->position().toPoint();
            break;
        }
        case QEvent::MouseMove: {
            const auto* E = static_cast<QMouseEvent*>(AEvent);
            if (FPageDragArmed && (E->buttons() & Qt::LeftButton) &&
                (E->position().toPoint() - FPageDragStart).manhattanLength() >=
                    QApplication::startDragDistance()) {
                // Disarmed before the message opens, so further movement in the same press does
                // not bring it up again.
                FPageDragArmed = false;
                MessageDlgOk(ProgramTitle(), GetLanguageText(65473), mtInformation);
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            FPageDragArmed = false;
            break;
        default:
            break;
        }
    }
    if (AObject == TreeView && AEvent->type() == QEvent::KeyPress) {
        const int Key = static_cast<QKeyEvent*>(AEvent)->key();
        // Set anew at each key press, so another key after an arrow clears it before
        // BringProjectToFront looks at it.
        fKeyUpDownActionFlag = Key == Qt::Key_Up || Key == Qt::Key_Down;
        if (Key == Qt::Key_F5) {
            SubDraw->CloseSubDrawWindow();
            SubDraw->SubDrawWindowUpdate();
            return true;
        }
        if (Key == Qt::Key_Escape) {
            FHost.FocusActiveDocument();
            return true;
        }
        // Activates directly, without waiting for a selection change. That lets the user return to
        // the page of a node that is already current.
        if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
            ActivateNode(TreeView->currentItem());
            return true;
        }
    }
    return QDockWidget::eventFilter(AObject, AEvent);
}

void TTreeViewWindow::MapAgainAfterActivationOf(QWidget* AOwner)
{
    // A window manager keeps a tool window above its owner only when the owner was managed
    // first; mapped before it, the tool window is stacked as a window of its own and the
    // maximised main window that comes after covers it.
    FMapAfter = AOwner;
    AOwner->installEventFilter(this);
}

QRect TTreeViewWindow::GetPositionAndSize() const
{
    return QRect(pos(), size());
}

// The size is stored in a point, width as X and height as Y. ShowTreeViewWindow reads it back in
// that order.
void TTreeViewWindow::SavePositionAndSize()
{
    if (!FHost.MainWindow() || !Defs())
        return;
    const QRect R = GetPositionAndSize();
    Defs()->SetTreeViewWinPosition(TPoint{R.left(), R.top()});
    Defs()->SetTreeViewWinSize(TPoint{R.width(), R.height()});
}

// A width of 0 or less means that no usable size is stored, and a default is worked out. On a 1920
// by 1080 screen that is 480 by 540 at x = 1920 - 480 - 5 = 1435 and y = 100.
void TTreeViewWindow::SetPositionAndSize(QPoint APosition, int AWidth, int AHeight)
{
    if (AWidth > 0) {
        move(APosition);
        resize(AWidth, AHeight);
        return;
    }
    const QSize Screen = QGuiApplication::primaryScreen()->size();
    const int Width = Screen.width() / 4;
    const int Height = Screen.height() / 2;
    move(Screen.width() - Width - 5, 100);
    resize(Width, Height);
}

void TTreeViewWindow::SetPanelsDockManager()
{
    SetCmsDockTree(DockPanels);
}

// The overview window is recognised by its object name, so the name must match wherever that
// window is created.
bool TTreeViewWindow::PanelAccepts(const QWidget* AClient)
{
    return qobject_cast<const QDockWidget*>(AClient) &&
           AClient->objectName() == QStringLiteral("ViewWindow");
}

// Gives, in screen coordinates, the area that the overview would take when docked, at the full
// width of the panel. With a panel 600 high and a view 200 high, the bottom area starts 400 below
// the panel's top. Other areas give an empty rectangle.
QRect TTreeViewWindow::DockOverRect(Qt::DockWidgetArea APanel, const QDockWidget* AView) const
{
    const int Height = AView->widget() ? AView->widget()->height() : AView->height();
    const QPoint TopLeft = DockPanels->mapToGlobal(QPoint(0, 0));
    const int Width = DockPanels->width();
    if (APanel == Qt::TopDockWidgetArea)
        return QRect(TopLeft, QSize(Width, Height));
    // The bottom panel's rectangle reaches upwards from its top edge.
    if (APanel == Qt::BottomDockWidgetArea)
        return QRect(TopLeft.x(), TopLeft.y() + DockPanels->height() - Height, Width, Height);
    return QRect();
}

void TTreeViewWindow::DockDrop(Qt::DockWidgetArea APanel, QDockWidget* AView)
{
    if (!PanelAccepts(AView) ||
        (APanel != Qt::TopDockWidgetArea && APanel != Qt::BottomDockWidgetArea))
        return;
    // The height is taken before docking changes it, and resizeDocks then asks for it again with 2
    // pixels more.
    const int Height = AView->widget() ? AView->widget()->height() : AView->height();
    AView->setFloating(false);
    DockPanels->addDockWidget(APanel, AView);
    AView->show();
    DockPanels->resizeDocks({AView}, {Height + 2}, Qt::Vertical);
    if (FHost.MainWindow() && Defs())
        Defs()->SetViewWindowAlign(APanel == Qt::TopDockWidgetArea ? va_DockTop : va_DockBottom);
    SetPanelsDockManager();
}

// A floating dock widget keeps its main window as parent, so the parent alone does not show that
// the view is docked and both tests are needed.
void TTreeViewWindow::Undock(QDockWidget* AView)
{
    if (AView->parentWidget() != DockPanels || AView->isFloating())
        return;
    AView->setFloating(true);
    if (FHost.MainWindow() && Defs())
        Defs()->SetViewWindowAlign(va_Undocked);
}

Qt::DockWidgetArea TTreeViewWindow::PanelAt(QPoint AScreen) const
{
    // The strips: the top and bottom 24 pixels of the tree window's content.
    const QRect Content(DockPanels->mapToGlobal(QPoint(0, 0)), DockPanels->size());
    if (!Content.contains(AScreen))
        return Qt::NoDockWidgetArea;
    // With the content's top at 100 and a height of 400, the top strip covers y 100 to 123 and the
    // bottom strip 476 to 499, as bottom() is 499. In content too low for both strips the top one
    // wins.
    if (AScreen.y() < Content.top() + 24)
        return Qt::TopDockWidgetArea;
    if (AScreen.y() > Content.bottom() - 24)
        return Qt::BottomDockWidgetArea;
    return Qt::NoDockWidgetArea;
}

// Follows the drag: remembers the strip under the pointer for the release and shows the future
// place. Leaving the strips, or being docked, cancels the pending drop.
void TTreeViewWindow::OverviewMoved(QDockWidget* AView, QPoint ACursor)
{
    FDropPanel = AView->isFloating() ? PanelAt(ACursor) : Qt::NoDockWidgetArea;
    if (FDropPanel == Qt::NoDockWidgetArea) {
        DropRect->hide();
        return;
    }
    DropRect->setGeometry(DockOverRect(FDropPanel, AView));
    DropRect->show();
    DropRect->raise();
}

void TTreeViewWindow::OverviewReleased(QDockWidget* AView)
{
    const Qt::DockWidgetArea Panel = FDropPanel;
    // Cleared before DockDrop, so events that the docking itself causes do not find the drop still
    // pending.
    FDropPanel = Qt::NoDockWidgetArea;
    DropRect->hide();
    if (Panel != Qt::NoDockWidgetArea)
        DockDrop(Panel, AView);
}

// Calling it again for the same view is harmless to the event flow, since Qt moves a filter that
// is already installed and does not add a second one.
void TTreeViewWindow::WatchOverviewWindow(QDockWidget* AView)
{
    if (!PanelAccepts(AView))
        return;
    AView->installEventFilter(this);
    qApp->installEventFilter(this);
    FOverview = AView;
}

bool TTreeViewWindow::IsVisible() const
{
    return isVisible();
}

void TTreeViewWindow::SetIsVisible(bool AValue)
{
    // A Qt dock area shows and hides with its dock widgets, splitter included.
    if (isVisible() != AValue)
        setVisible(AValue);
}

void TTreeViewWindow::SetBackColor(TColor AColor)
{
    // A colour of 0 stands for white and not for black. Red is again in the lowest byte, so
    // 0x0000FF gives pure red.
    const TColor Color = AColor == 0 ? TColor(0xFFFFFF) : AColor;
    const QColor Q(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
    QPalette P = palette();
    P.setColor(QPalette::Window, Q);
    P.setColor(QPalette::Base, Q);
    setPalette(P);
    TreeView->setPalette(P);
}

// Since the event is ignored, the window object stays alive, and TreeViewWindow() goes on
// returning it.
void TTreeViewWindow::closeEvent(QCloseEvent* AEvent)
{
    // Closing hides the window; the main window reads Tag when it decides to show it again.
    AEvent->ignore();
    SetIsVisible(false);
    Tag = 1;
}

TTreeViewWindow* TreeViewWindow()
{
    return GTreeViewWindow.data();
}

bool TreeViewWindowExists()
{
    return GTreeViewWindowExists;
}

// Returns the present window unchanged if there is one; the arguments are then not used. Otherwise
// it creates the window, applies the stored place and tab, and shows it last.
TTreeViewWindow* ShowTreeViewWindow(IProjectTreeSource& ASource, IProjectTreeHost& AHost)
{
    if (GTreeViewWindow)
        return GTreeViewWindow;
    QMainWindow* Main = AHost.MainWindow();
    auto* Window = new TTreeViewWindow(ASource, AHost, Main);
    GTreeViewWindow = Window;
    if (Defs()) {
        const TPoint Pos = Defs()->TreeViewWinPosition();
        const TPoint Size = Defs()->TreeViewWinSize();
        Window->SetPositionAndSize(QPoint(Pos.X, Pos.Y), Size.X, Size.Y);
        const TTreeViewWindowAlignment Align = Defs()->TreeViewWindowAlign();
        // Without a main window there is nothing to dock to, so the window floats whatever the
        // stored alignment says.
        if (Main && Align != ta_Undocked) {
            Main->addDockWidget(
                Align == ta_DockLeft ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea, Window);
            SetCmsDockTree(Main);
            Window->SetDocked(true);
        } else {
            Window->setFloating(true);
        }
        // With the sub-drawing page switched off, the tab bar is hidden and the tree page is
        // forced, because the user could not leave the other page. Otherwise a stored tab other
        // than 1 gives the tree.
        if (!Defs()->SubDrawingWindowOn()) {
            Window->PageControl->tabBar()->hide();
            Window->PageControl->setCurrentIndex(0);
        } else {
            Window->PageControl->setCurrentIndex(Defs()->TreeViewWinPage() == 1 ? 1 : 0);
            Window->SubDraw->Prepare();
        }
    }
    Window->SetPanelsDockManager();
    Window->show();
    // Applies when the owner is not on screen yet: a floating tree window has then been mapped
    // before it and must be shown again later.
    if (Main && !Main->isVisible() && Window->isFloating())
        Window->MapAgainAfterActivationOf(Main);
    return Window;
}

// The geometry has to be saved while the window still exists. The stored tab is taken care of by
// the destructor, and the global pointer turns null by itself.
void CloseTreeViewWindow()
{
    if (!GTreeViewWindow)
        return;
    GTreeViewWindow->SavePositionAndSize();
    delete GTreeViewWindow.data();
}
