/*
 * Drives a real tree window over a TTestProjectModel and a recording TTestTreeHost, then compares
 * node texts, model values and host calls with what is expected. A test fills the model and
 * expands nodes, which builds their children from it; it then changes the model behind the tree
 * and expands, activates or updates again to see stale nodes go. Selecting a node reaches the host
 * through the event queue, so tests run the pending events before they read those calls. Later
 * tests cover the dock window itself: its place, its panels, its settings and its pictures.
 */
#include "uikit/tree/TreeViewWindow.h"
#include "uikit/tree/TestProjectModel.h"
#include "uikit/tree/tests/TreeTestSupport.h"

#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/SymbolTypeNames.h"
#include "foundation/gui/Gui.h"
#include "model/tests/ModelTestSupport.h"
#include "uicore/tests/UikitCoreTestSupport.h"
#include "uikit/DockTrees.h"
#include "uikit/KvnDocking.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QScreen>
#include <QTabBar>
#include <QTreeWidget>
#include <QWindow>

namespace {

// The connections and the library are the same for each symbol, so expected texts can be written
// out: "13,14" gives ":13,14 ", and the library gives "Relays Relay", the file name without folder
// and extension followed by the title.
TTreeSymbolInfo Sym(const String& AName, int AObjectType = 0, TSymbolType AType = st_Normal)
{
    TTreeSymbolInfo S;
    S.ObjectType = AObjectType;
    S.FullName = AName;
    S.Type = AType;
    S.ConnectionNames = QStringLiteral("13,14");
    S.LibraryFileName = QStringLiteral("C:\\lib\\Relays.sym");
    S.LibraryTitle = QStringLiteral("Relay");
    return S;
}

QStringList Texts(QTreeWidgetItem* ANode)
{
    QStringList Result;
    for (int i = 0; i < ANode->childCount(); ++i)
        Result << ANode->child(i)->text(0);
    return Result;
}

// The window works on Model and Host, so the destructor deletes it in its body, before any member
// is destroyed. A test that deletes the window itself must set Window to nullptr, or it would be
// deleted twice.
class ProjectTree : public ::testing::Test {
protected:
    ProjectTree()
    {
        Project = Model.AddProject(QStringLiteral("C:\\p\\Plant.pro"), QStringLiteral("Plant"));
        // The entry in Shown is what gives the project a document window, here on page 1.
        // UpdateView removes a project that has none.
        Host.Shown[Project] = 1;
        Window = new TTreeViewWindow(Model, Host, &Host.Main);
    }
    ~ProjectTree() override { delete Window; }
    // Null while the tree is empty, since topLevelItem returns null for an index out of range.
    TTreeNode* Root() { return static_cast<TTreeNode*>(Window->TreeView->topLevelItem(0)); }
    // The child with the text, expanded.
    TTreeNode* Open(QTreeWidgetItem* AParent, const QString& AText)
    {
        // The first child whose whole text matches wins. The child is read again after the
        // expansion, so use this for nodes that survive it; a group that turns out empty can
        // remove itself when expanded.
        for (int i = 0; i < AParent->childCount(); ++i)
            if (AParent->child(i)->text(0) == AText) {
                Window->ExpandNode(AParent->child(i));
                return static_cast<TTreeNode*>(AParent->child(i));
            }
        // ASSERT macros cannot be used in a function that returns a value, so a miss is recorded
        // and the test runs on with a null pointer. Nested calls such as Open(Open(...)) rely on
        // the inner node being there.
        ADD_FAILURE() << "no node " << AText.toStdString() << " under "
                      << AParent->text(0).toStdString();
        return nullptr;
    }
    // Expanding the root builds its children from what the model holds now. Project data set later
    // appears when the root is expanded again.
    TTreeNode* AddedProject()
    {
        Window->AddProject(Project, QStringLiteral("C:\\p\\Plant.pro"));
        Window->ExpandNode(Root());
        return Root();
    }
    // Run this before checking the calls that a selection causes, and before clearing Host.Calls
    // if an earlier selection must not show up in the next check.
    void Settle() { QCoreApplication::processEvents(); }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts English;
    TTestProjectModel Model;
    TTestTreeHost Host;
    TTreeHandle Project = 0;
    TTreeViewWindow* Window = nullptr;
};

TEST_F(ProjectTree, ProjectNodesAreAddedOnceAndNamedAfterTheFile)
{
    Window->AddProject(Project, QStringLiteral("C:\\p\\Plant.pro:2"));
    // The same handle with another window number adds no second node and leaves the text at
    // "Plant:2". RenameProject is what changes it.
    Window->AddProject(Project, QStringLiteral("C:\\p\\Plant.pro:3"));
    ASSERT_EQ(Window->TreeView->topLevelItemCount(), 1);
    EXPECT_EQ(Root()->text(0), QStringLiteral("Plant:2"));
    EXPECT_EQ(Window->TreeView->currentItem(), Root());
    Window->RenameProject(Project, QStringLiteral("C:\\p\\Plant.pro:4"));
    EXPECT_EQ(Root()->text(0), QStringLiteral("Plant:4"));
    // Selecting activates the project: its window comes to the front.
    Settle();
    // One call in all: the repeated AddProject brings no second activation, and a project node
    // asks for no page or symbol.
    EXPECT_EQ(Host.Calls, std::vector<String>{QStringLiteral("front %1").arg(Project)});
    Window->RemoveItem(Project);
    EXPECT_EQ(Window->TreeView->topLevelItemCount(), 0);
}

TEST_F(ProjectTree, ProjectChildrenAndDataLeaves)
{
    Model.SetProjectData(Project, {QStringLiteral("Customer"), QStringLiteral("Site")},
                         {QStringLiteral("ACME"), QStringLiteral("Hall 3")});
    TTreeNode* Root = AddedProject();
    EXPECT_EQ(Texts(Root), (QStringList{GetLanguageText(421) + QStringLiteral(":Plant"),
                                        GetLanguageText(423), GetLanguageText(4201)}));
    TTreeNode* Data = Open(Root, GetLanguageText(421) + QStringLiteral(":Plant"));
    EXPECT_EQ(Texts(Data),
              (QStringList{QStringLiteral("Customer:ACME"), QStringLiteral("Site:Hall 3")}));
    // Without project data the group is left out.
    Model.SetProjectData(Project, {}, {});
    // Expanding a node that is already built builds it again, which is how the change in the model
    // gets into the tree.
    Window->ExpandNode(Root);
    EXPECT_EQ(Root->childCount(), 2);
}

TEST_F(ProjectTree, PagesGroupUnderDividersAndADividerShowsItsFirstPage)
{
    // The letter decides the kind, D being a divider, and the rest of the name is the page number.
    // The order of adding is the order in the project, so P3 and P4 fall under the divider before
    // them while P1 and P2 stay directly in the group.
    for (const char* Name : {"P1", "P2", "D1", "P3", "D2", "P4"})
        Model.AddPage(Project, QString::fromLatin1(Name).mid(1), QString::fromLatin1(Name),
                      Name[0] == 'D');
    TTreeNode* Pages = Open(AddedProject(), GetLanguageText(423));
    EXPECT_EQ(Texts(Pages), (QStringList{QStringLiteral("1:P1"), QStringLiteral("2:P2"),
                                         QStringLiteral("1:D1"), QStringLiteral("2:D2")}));
    TTreeNode* D1 = Open(Pages, QStringLiteral("1:D1"));
    EXPECT_EQ(Texts(D1), QStringList{QStringLiteral("3:P3")});
    EXPECT_EQ(Texts(Open(Pages, QStringLiteral("2:D2"))), QStringList{QStringLiteral("4:P4")});
    EXPECT_EQ(D1->ImageIndex(), 88);
    Host.Calls.clear();
    EXPECT_TRUE(Window->ActivateNode(D1));
    // Shown holds the position in the project, not the page number in the node's text: P3 has the
    // number 3 but is the fourth page, as the divider counts too.
    EXPECT_EQ(Host.Shown[Project], 4) << "D1 is page 3, P3 page 4";
    // A page that was removed takes its parent's rebuild.
    Model.RemovePage(static_cast<TTreeNode*>(D1->child(0))->Data);
    // The call fails and removes the child it was given, so the test looks at D1 afterwards and
    // not at that child.
    EXPECT_FALSE(Window->ActivateNode(D1->child(0)));
    EXPECT_EQ(D1->childCount(), 0);
}

TEST_F(ProjectTree, SymbolGroupsNamesAndTexts)
{
    const TTreeHandle Page = Model.AddPage(Project, QStringLiteral("1"), QStringLiteral("Power"));
    // Two normal symbols and a signal share the name K1, and L1 is a signal alone. That separates
    // the two rules below: which names a group lists, and which symbols hang under a name.
    Model.AddSymbol(Page, Sym(QStringLiteral("K1")));
    Model.AddSymbol(Page, Sym(QStringLiteral("K1")));
    Model.AddSymbol(Page, Sym(QStringLiteral("K1"), 1, st_Signal));
    Model.AddSymbol(Page, Sym(QStringLiteral("L1"), 1, st_Signal));
    TTreeNode* PageNode =
        Open(Open(AddedProject(), GetLanguageText(423)), QStringLiteral("1:Power"));
    // All three groups are there before anyone has looked for their symbols. Whether a group is
    // empty is found out when it is expanded.
    EXPECT_EQ(Texts(PageNode),
              (QStringList{GetLanguageText(171), GetLanguageText(426), GetLanguageText(427)}));
    // No cables on the page: that group goes when it is expanded.
    Window->ExpandNode(PageNode->child(1));
    EXPECT_EQ(PageNode->childCount(), 2);
    TTreeNode* Symbols = Open(PageNode, GetLanguageText(171));
    // The two K1 symbols share one name node. L1 is absent because no normal symbol has that name.
    EXPECT_EQ(Texts(Symbols), QStringList{QStringLiteral("K1")});
    // Both relays, and the signal of the same name with an empty text.
    EXPECT_EQ(Texts(Open(Symbols, QStringLiteral("K1"))),
              (QStringList{QStringLiteral(":13,14 Relays Relay"),
                           QStringLiteral(":13,14 Relays Relay"), QString()}));
    // In its own group a signal shows its library but not its connections.
    EXPECT_EQ(Texts(Open(Open(PageNode, GetLanguageText(427)), QStringLiteral("L1"))),
              QStringList{QStringLiteral("Relays Relay")});
}

TEST(TreeSymbolText, FollowsTypeAndGroup)
{
    modeltest::TEnglishTexts English;
    // Type and Second go into the symbol; Group is the type of the group the text is made for. The
    // same symbol can read differently in two groups.
    struct TCase {
        const char* Name;
        TSymbolType Type, Second, Group;
        QString Expected;
    };
    const QString Lib = QStringLiteral("Relays Relay");
    const std::vector<TCase> Cases = {
        {"same type", st_Normal, st_None, st_Normal, QStringLiteral(":13,14 ") + Lib},
        {"signal in its group", st_Signal, st_None, st_Signal, Lib},
        {"signal elsewhere", st_Signal, st_None, st_Normal, QString()},
        {"cable elsewhere", st_Cable, st_None, st_Normal, QStringLiteral(":13,14 ")},
        {"normal among signals", st_Normal, st_None, st_Signal, QStringLiteral(":13,14 ")},
        {"relay among normals", st_Relay, st_None, st_Normal,
         QStringLiteral(":13,14 (%1) ").arg(GetSymbolTypeName(st_Relay)) + Lib},
        {"two types", st_Relay, st_Plc, st_Normal,
         QStringLiteral(":13,14 (%1,%2) ")
                 .arg(GetSymbolTypeName(st_Relay), GetSymbolTypeName(st_Plc)) +
             Lib},
    };
    for (const TCase& C : Cases) {
        // Names the row in a failure message, since all rows share one EXPECT line.
        SCOPED_TRACE(C.Name);
        TTreeSymbolInfo S = Sym(QStringLiteral("K1"), 0, C.Type);
        S.SecondType = C.Second;
        EXPECT_EQ(TreeSymbolText(S, C.Group), C.Expected);
    }
}

// Two designated components (=F1 with a relay of two components, =F1.M2) and an undesignated one.
class ProjectTreeDesignations : public ProjectTree {
protected:
    ProjectTreeDesignations()
    {
        Page = Model.AddPage(Project, QStringLiteral("1"), QStringLiteral("Power"));
        Model.AddPage(Project, QStringLiteral("2"), QStringLiteral("Control"));
        // The two used aspects give two groups in the tree, and a third takes what has no
        // designation. asProduct gets no designation here.
        Model.SetUsedAspects(Project, {asFunction, asProduct});
        F1 = Model.AddID(Project, asFunction, 0, QStringLiteral("F1"));
        // M2 is created with F1 as its parent, so it belongs below F1 and not beside it.
        M2 = Model.AddID(Project, asFunction, F1, QStringLiteral("M2"));
        const TTreeHandle K1 = Model.AddEntity(Project, QStringLiteral("K1"), {{asFunction, F1}});
        Model.AddComponent(K1, {false, 1});
        Coil = Model.AddSymbol(Page, Sym(QStringLiteral("K1")));
        // The coil goes to the second component of K1 and the first stays without a symbol, so a
        // test can tell whether a symbol lands under the right component.
        Model.AttachSymbol(Model.AddComponent(K1, {false, 2}), Coil);
        const TTreeHandle Q1 = Model.AddEntity(Project, QStringLiteral("Q1"), {{asFunction, M2}});
        Model.AttachSymbol(Model.AddComponent(Q1),
                           Model.AddSymbol(Page, Sym(QStringLiteral("Q1"))));
        const TTreeHandle X1 = Model.AddEntity(Project, QStringLiteral("X1"));
        Terminal = Model.AddSymbol(Page, Sym(QStringLiteral("X1")));
        Model.AttachSymbol(Model.AddComponent(X1, {true, 0}), Terminal);
        // A0 is added after X1 and has neither a component nor a symbol; its name must be listed
        // all the same.
        Model.AddEntity(Project, QStringLiteral("A0"));
        // GotoObject has the active project and the current symbol of the host to go by. Current
        // stays 0 until a test sets it.
        Host.Active = Project;
    }
    TTreeHandle Page = 0, F1 = 0, M2 = 0, Coil = 0, Terminal = 0;
};

TEST_F(ProjectTreeDesignations, AspectsListIDsComponentsAndSymbols)
{
    TTreeNode* Aspects = Open(AddedProject(), GetLanguageText(4201));
    EXPECT_EQ(Texts(Aspects),
              (QStringList{GetLanguageText(4526), GetLanguageText(4528), GetLanguageText(4529)}));
    TTreeNode* Function = Open(Aspects, GetLanguageText(4526));
    EXPECT_EQ(Texts(Function), QStringList{QStringLiteral("F1")})
        << "the group lists no components";
    TTreeNode* F1Node = Open(Function, QStringLiteral("F1"));
    // Entities designated F1 and the designations below F1 stand side by side. Q1 belongs to M2,
    // so it is not listed at this level.
    EXPECT_EQ(Texts(F1Node), (QStringList{QStringLiteral("K1"), QStringLiteral("M2")}));
    TTreeNode* K1 = Open(F1Node, QStringLiteral("K1"));
    EXPECT_EQ(Texts(K1), (QStringList{GetLanguageText(2511) + QStringLiteral(" (") +
                                          GetLanguageText(724) + QStringLiteral(" 1)"),
                                      GetLanguageText(2511) + QStringLiteral(" (") +
                                          GetLanguageText(724) + QStringLiteral(" 2)")}));
    // child(1) is the component with number 2, where the coil was attached. In this branch the
    // symbol's text ends with its page, as the pages are not part of the path.
    EXPECT_EQ(Texts(Open(K1, K1->child(1)->text(0))),
              QStringList{QStringLiteral(":13,14 Relays Relay (Schematic 1)")});
    TTreeNode* None = Open(Aspects, GetLanguageText(4529));
    // Sorted by name: X1 was added before A0.
    EXPECT_EQ(Texts(None), (QStringList{QStringLiteral("A0"), QStringLiteral("X1")}));
    // A terminal with main group 0 has one component: its symbols hang from the name.
    EXPECT_EQ(Open(None, QStringLiteral("X1"))->childCount(), 1);
}

TEST_F(ProjectTreeDesignations, GoToFindsTheSymbolWithAndWithoutDesignation)
{
    AddedProject();
    Host.Current = Coil;
    // Just the root is expanded at this point, so GotoObject has to build the groups on the way
    // down before it can select the symbol.
    Window->GotoObject();
    auto* Found = static_cast<TTreeNode*>(Window->TreeView->currentItem());
    ASSERT_TRUE(Found);
    EXPECT_EQ(Found->DataType, dt_Symbol);
    EXPECT_EQ(Found->Data, Coil);
    // The path upwards from the coil is component, K1, F1. K1 has two components, so they form a
    // level of their own.
    EXPECT_EQ(Found->parent()->parent()->text(0), QStringLiteral("K1"));
    EXPECT_EQ(Found->parent()->parent()->parent()->text(0), QStringLiteral("F1"));
    Host.Current = Terminal;
    Window->GotoObject();
    Found = static_cast<TTreeNode*>(Window->TreeView->currentItem());
    EXPECT_EQ(Found->Data, Terminal);
    // X1 has no component level, so two steps up from its symbol is already the group for what has
    // no designation.
    EXPECT_EQ(static_cast<TTreeNode*>(Found->parent()->parent())->DataType, dt_RefIDNone);
    // Activation brings the window forward, shows the page and the symbol.
    Host.Calls.clear();
    // The symbol is on page 1. Setting another page as the shown one makes the page change
    // necessary, so that its call and its place between the other two can be checked.
    Host.Shown[Project] = 2;
    Settle();
    // Both selections were made before the events ran, yet no call for the coil turns up here: the
    // last selected node is the one activated.
    EXPECT_EQ(Host.Calls, (std::vector<String>{QStringLiteral("front %1").arg(Project),
                                               QStringLiteral("page 1"),
                                               QStringLiteral("symbol %1").arg(Terminal)}));
}

TEST_F(ProjectTreeDesignations, AFreedSymbolsNodeGoesOnActivation)
{
    TTreeNode* None = Open(Open(AddedProject(), GetLanguageText(4201)), GetLanguageText(4529));
    TTreeNode* X1 = Open(None, QStringLiteral("X1"));
    ASSERT_EQ(X1->childCount(), 1);
    // The node still carries the handle of the symbol. ActivateNode finds out from the model that
    // it is gone, removes the node, returns false and asks nothing of the host.
    Model.RemoveSymbol(Terminal);
    Host.Calls.clear();
    EXPECT_FALSE(Window->ActivateNode(X1->child(0)));
    EXPECT_EQ(X1->childCount(), 0);
    EXPECT_TRUE(Host.Calls.empty());
    // A component name that left the project goes when expanded.
    Model.RemoveEntity(X1->Data);
    // X1 is removed by its own expansion and must not be used after this line, so the check goes
    // through its parent.
    Window->ExpandNode(X1);
    EXPECT_EQ(Texts(None), QStringList{QStringLiteral("A0")});
}

TEST_F(ProjectTreeDesignations, AFailedBuildIsLoggedAndKeepsTheNode)
{
    QStringList Log;
    // The sink refers to the local Log, so it has to be taken away again before the test ends. No
    // ASSERT stands between the two calls, because it would leave the test with the sink still
    // set.
    SetLogSink([&Log](const String& Line) { Log << Line; });
    TTreeNode* Aspects = Open(AddedProject(), GetLanguageText(4201));
    // Switched on after the aspects are built, so that the failure hits the designations inside
    // the group and the group node itself exists.
    Model.FailChildIDs = true;
    TTreeNode* Function = Open(Aspects, GetLanguageText(4526));
    SetLogSink({});
    ASSERT_TRUE(Function);
    EXPECT_EQ(Function->childCount(), 0);
    ASSERT_EQ(Log.size(), 1);
    EXPECT_TRUE(Log[0].contains(QStringLiteral("The designation list is damaged")));
}

TEST_F(ProjectTree, UpdateViewKeepsDesignationsAndPrunesStaleNodes)
{
    const TTreeHandle P1 = Model.AddPage(Project, QStringLiteral("1"), QStringLiteral("Power"));
    const TTreeHandle P2 = Model.AddPage(Project, QStringLiteral("2"), QStringLiteral("Control"));
    // The designation becomes part of the page's text, after the title. The update below must put
    // it back when it writes the new title.
    Model.SetPageRefName(P1, QStringLiteral("=F1"));
    TTreeNode* Pages = Open(AddedProject(), GetLanguageText(423));
    const QString WithRef =
        QStringLiteral("1:Power. ") + GetLanguageText(2276) + QStringLiteral(":=F1");
    EXPECT_EQ(Texts(Pages), (QStringList{WithRef, QStringLiteral("2:Control")}));
    Model.SetPageTitle(P1, QStringLiteral("Mains"));
    Model.RemovePage(P2);
    // The first page's node is passed, but its siblings are checked as well: the node of the
    // removed P2 goes in the same call.
    Window->UpdateView(Pages->child(0));
    EXPECT_EQ(Texts(Pages), QStringList{QStringLiteral("1:Mains. ") + GetLanguageText(2276) +
                                        QStringLiteral(":=F1")});
    // A project whose window has closed goes.
    Host.Shown.clear();
    Window->UpdateView();
    EXPECT_EQ(Window->TreeView->topLevelItemCount(), 0);
}

TEST_F(ProjectTree, PopupMenuFollowsTheSelectedNode)
{
    Model.SetProjectData(Project, {QStringLiteral("Customer")}, {QStringLiteral("ACME")});
    TTreeNode* Root = AddedProject();
    TTreeNode* Data = Open(Root, GetLanguageText(421) + QStringLiteral(":Plant"));
    // The rows hold pointers to nodes built above, so nothing in the loop may rebuild those
    // groups.
    struct TCase {
        const char* Name;
        QTreeWidgetItem* Node;
        bool Enabled, CloseVisible;
        QString Caption;
    };
    const QString Props = GetLanguageText(1676);
    const std::vector<TCase> Cases = {
        {"project", Root, false, true, Props},
        {"project data", Data, true, false, Props + QLatin1Char(' ') + GetLanguageText(421)},
        {"data leaf", Data->child(0), true, false, Props + QStringLiteral(" Customer")},
        {"pages", Root->child(1), false, false, Props},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Window->TreeView->setCurrentItem(C.Node);
        // The menu is set up from the current item, so the selection has to come first.
        Window->PreparePopupMenu();
        EXPECT_TRUE(Window->PopupProperties->isVisible());
        EXPECT_EQ(Window->PopupProperties->isEnabled(), C.Enabled);
        EXPECT_EQ(Window->PopupClose->isVisible(), C.CloseVisible);
        EXPECT_EQ(Window->PopupProperties->text(), C.Caption);
    }
    Host.EditAvailable = false;
    // The pages node is still selected. Without a data command in the host the entry disappears,
    // where before it was shown disabled.
    Window->PreparePopupMenu();
    EXPECT_FALSE(Window->PopupProperties->isVisible());
    Settle();
}

TEST_F(ProjectTree, DataLeavesAreEditedFromProperties)
{
    Model.SetProjectData(Project, {QStringLiteral("Customer")}, {QStringLiteral("ACME")});
    const TTreeHandle P1 = Model.AddPage(Project, QStringLiteral("1"), QStringLiteral("Power"));
    const TTreeHandle P2 = Model.AddPage(Project, QStringLiteral("2"), QStringLiteral("Control"));
    Model.SetPagePrompts(Project, {QStringLiteral("Drawn by")});
    TTreeNode* Root = AddedProject();
    TTreeNode* Data = Open(Root, GetLanguageText(421) + QStringLiteral(":Plant"));
    // Open may have returned null, so this avoids reading through it and lets the assertion below
    // end the test.
    auto* Leaf = Data ? static_cast<TTreeNode*>(Data->child(0)) : nullptr;
    ASSERT_TRUE(Leaf);
    TScriptedAnswerer Answers;
    // The dialog opens and is answered inside PopupPropertiesClick, so its answer has to be queued
    // before the click. The handler runs on the request and fills in the new value.
    Answers.Then(TDialogKind::TextInput, 1,
                 [](TDialogRequest& R) { R.Value = QStringLiteral("Ωmega Ltd"); });
    Window->TreeView->setCurrentItem(Leaf);
    Window->PopupPropertiesClick();
    // The Greek letter shows that text outside Latin-1 gets through the dialog, the model and the
    // node unchanged.
    EXPECT_EQ(Model.ProjectValues(Project), std::vector<String>{QStringLiteral("Ωmega Ltd")});
    EXPECT_EQ(Leaf->text(0), QStringLiteral("Customer:Ωmega Ltd"));
    // An edit leaves the project marked as not saved.
    EXPECT_FALSE(Model.Saved(Project));
    // Page data: the box ticked writes every page.
    TTreeNode* PageData = Open(Open(Open(Root, GetLanguageText(423)), QStringLiteral("1:Power")),
                               GetLanguageText(424));
    ASSERT_TRUE(PageData);
    Answers.Then(TDialogKind::TextInput, 1, [](TDialogRequest& R) {
        EXPECT_EQ(R.Text, QStringLiteral("Drawn by"));
        EXPECT_TRUE(R.ShowCheckBox);
        R.Value = QStringLiteral("HB");
        R.Checked = true;
    });
    Window->TreeView->setCurrentItem(PageData->child(0));
    Window->PopupPropertiesClick();
    // P2 gets the value although the selected leaf belongs to P1, because the handler ticked the
    // box.
    EXPECT_EQ(Model.PageValues(P1), std::vector<String>{QStringLiteral("HB")});
    EXPECT_EQ(Model.PageValues(P2), std::vector<String>{QStringLiteral("HB")});
    EXPECT_EQ(PageData->child(0)->text(0), QStringLiteral("Drawn by:HB"));
    // Both queued answers were used, so each click did open its dialog.
    EXPECT_EQ(Answers.Pending(), 0);
    Settle();
}

TEST_F(ProjectTree, SymbolPropertiesRefreshTheNode)
{
    const TTreeHandle Page = Model.AddPage(Project, QStringLiteral("1"), QStringLiteral("Power"));
    const TTreeHandle K1 = Model.AddSymbol(Page, Sym(QStringLiteral("K1")));
    Model.AddSymbol(Page, Sym(QStringLiteral("K2")));
    TTreeNode* Symbols =
        Open(Open(Open(AddedProject(), GetLanguageText(423)), QStringLiteral("1:Power")),
             GetLanguageText(171));
    TTreeNode* Name = Open(Symbols, QStringLiteral("K1"));
    Window->TreeView->setCurrentItem(Name->child(0));
    // The data dialog renames the symbol: the group is rebuilt under the new name.
    Host.OnEditData = [&] { Model.SetSymbolName(K1, QStringLiteral("K9")); };
    Host.Calls.clear();
    Window->PopupPropertiesClick();
    // Checked at the two ends, since the selected node's activation may log calls in between. The
    // symbol command has to come before the data command.
    EXPECT_EQ(Host.Calls.front(), QStringLiteral("symbol command"));
    EXPECT_EQ(Host.Calls.back(), QStringLiteral("edit data"));
    // The group now lists K9 in place of K1, sorted after K2. The old name node may be gone with
    // the rebuild, so Name is not used again.
    EXPECT_EQ(Texts(Symbols), (QStringList{QStringLiteral("K2"), QStringLiteral("K9")}));
    Settle();
}

TEST_F(ProjectTree, DefaultPlaceOnThePrimaryScreen)
{
    const QSize Screen = QGuiApplication::primaryScreen()->size();
    Window->setFloating(true);
    // A width of 0 asks for the default place, and the point and the height given with it are
    // ignored. On a screen of 800 x 600 that is a quarter of the width and half the height, 200 x
    // 300, at x = 800 - 200 - 5 = 595 and y = 100.
    Window->SetPositionAndSize(QPoint(7, 9), 0, 300);
    const QRect R = Window->GetPositionAndSize();
    EXPECT_EQ(R.size(), QSize(Screen.width() / 4, Screen.height() / 2));
    EXPECT_EQ(R.topLeft(), QPoint(Screen.width() - Screen.width() / 4 - 5, 100));
    Window->SetPositionAndSize(QPoint(7, 9), 250, 300);
    EXPECT_EQ(Window->GetPositionAndSize(), QRect(7, 9, 250, 300));
}

TEST_F(ProjectTree, UpDownKeepTheFocusInTheTreeAndEscapeGivesItBack)
{
    Window->AddProject(Project, QStringLiteral("C:\\p\\Plant.pro"));
    const TTreeHandle Other = Model.AddProject(QStringLiteral("/d/Other.pro"), QStringLiteral("O"));
    // The second project needs its own document window, like the first one in the fixture.
    Host.Shown[Other] = 1;
    Window->AddProject(Other, QStringLiteral("/d/Other.pro"));
    Host.Main.addDockWidget(Qt::LeftDockWidgetArea, Window);
    Host.Main.show();
    Window->TreeView->setFocus();
    Window->TreeView->setCurrentItem(Root());
    // Lets the activation of the first root happen now, so that the call checked below can come
    // from the Down key alone.
    Settle();
    Host.Calls.clear();
    QKeyEvent Down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(Window->TreeView, &Down);
    Settle();
    // One call and no "focus": the other project comes to the front, but the tree does not hand
    // the focus to the document.
    EXPECT_EQ(Host.Calls, std::vector<String>{QStringLiteral("front %1").arg(Other)});
    QKeyEvent Escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(Window->TreeView, &Escape);
    // No events need to run here, as sendEvent delivers the key at once and the host is called
    // during it.
    EXPECT_EQ(Host.Calls.back(), QStringLiteral("focus"));
}

TEST_F(ProjectTree, ClosingHidesTheWindow)
{
    Window->setFloating(true);
    Window->show();
    Window->close();
    EXPECT_FALSE(Window->isVisible());
    // Closing hides the window without destroying it, so its members can still be read here.
    EXPECT_EQ(Window->Tag, 1);
}

TEST_F(ProjectTree, TheOverviewWindowDocksIntoTheTopAndBottomPanels)
{
    Window->resize(260, 400);
    Window->DockPanels->resize(260, 380);
    // Both dock windows live on the stack with Host.Main as parent. They are destroyed when the
    // test ends, before Host.Main, and a widget leaves its parent's list when it is destroyed.
    QDockWidget View(QStringLiteral("Overview"), &Host.Main);
    View.setObjectName(QStringLiteral("ViewWindow"));
    View.setWidget(new QWidget);
    View.widget()->resize(240, 120);
    QDockWidget Other(QStringLiteral("Symbols"), &Host.Main);
    // View carries the object name ViewWindow and Other has none.
    EXPECT_TRUE(TTreeViewWindow::PanelAccepts(&View));
    EXPECT_FALSE(TTreeViewWindow::PanelAccepts(&Other));
    const QPoint Origin = Window->DockPanels->mapToGlobal(QPoint(0, 0));
    // The rectangle takes the full width of the panels, 260, and the height of the overview's
    // content, 120, in screen coordinates. At the bottom it starts at 380 - 120 = 260 below the
    // origin. The sides are no place to dock and give an empty rectangle.
    EXPECT_EQ(Window->DockOverRect(Qt::TopDockWidgetArea, &View), QRect(Origin, QSize(260, 120)));
    EXPECT_EQ(Window->DockOverRect(Qt::BottomDockWidgetArea, &View),
              QRect(Origin.x(), Origin.y() + 380 - 120, 260, 120));
    EXPECT_TRUE(Window->DockOverRect(Qt::LeftDockWidgetArea, &View).isEmpty());

    // Moving the floating window over the top strip shows the rectangle; the release docks it.
    View.setFloating(true);
    // The three heights are chosen against those rectangles: 10 lies in the top one (0 to 120),
    // 375 in the bottom one (260 to 380) and 200 between them, where the drop rectangle must go
    // away again.
    Window->OverviewMoved(&View, Origin + QPoint(100, 10));
    EXPECT_FALSE(Window->DropRect->isHidden());
    Window->OverviewMoved(&View, Origin + QPoint(100, 200));
    EXPECT_TRUE(Window->DropRect->isHidden());
    Window->OverviewMoved(&View, Origin + QPoint(100, 375));
    // The release passes no position, so the area comes from the last move. Without that move
    // there would be nothing to dock to.
    Window->OverviewReleased(&View);
    EXPECT_EQ(Window->DockPanels->dockWidgetArea(&View), Qt::BottomDockWidgetArea);
    // Docking and undocking also write the new state to the settings.
    EXPECT_EQ(Settings->ViewWindowAlign(), va_DockBottom);
    Window->Undock(&View);
    EXPECT_TRUE(View.isFloating());
    EXPECT_EQ(Settings->ViewWindowAlign(), va_Undocked);
    // Another window is never taken.
    Window->DockDrop(Qt::TopDockWidgetArea, &Other);
    EXPECT_NE(Other.parentWidget(), Window->DockPanels);
}

TEST_F(ProjectTree, ShownAndClosedAsTheSettingsSay)
{
    // ShowTreeViewWindow makes the program's one tree window itself, so the fixture's window goes
    // first. The null pointer makes the delete in the fixture's destructor do nothing.
    delete Window;
    Window = nullptr;
    Settings->SetTreeViewWindowAlign(ta_DockRight);
    Settings->SetTreeViewWinPosition(TPoint{30, 40});
    Settings->SetTreeViewWinSize(TPoint{250, 420});
    Settings->SetSubDrawingWindowOn(false);
    TTreeViewWindow* Shown = ShowTreeViewWindow(Model, Host);
    EXPECT_EQ(TreeViewWindow(), Shown);
    EXPECT_TRUE(TreeViewWindowExists());
    EXPECT_EQ(Host.Main.dockWidgetArea(Shown), Qt::RightDockWidgetArea);
    // With the sub-drawing page switched off in the settings there is one page left to choose, and
    // the tabs are hidden.
    EXPECT_TRUE(Shown->PageControl->tabBar()->isHidden());
    EXPECT_EQ(ShowTreeViewWindow(Model, Host), Shown) << "one window";
    Shown->setFloating(true);
    Shown->SetPositionAndSize(QPoint(50, 60), 270, 410);
    CloseTreeViewWindow();
    EXPECT_EQ(TreeViewWindow(), nullptr);
    EXPECT_FALSE(TreeViewWindowExists());
    // The settings now hold the last floating place and size, not the 30, 40 and 250 x 420 set at
    // the start.
    EXPECT_EQ(Settings->TreeViewWinPosition(), (TPoint{50, 60}));
    EXPECT_EQ(Settings->TreeViewWinSize(), (TPoint{270, 410}));
}

TEST_F(ProjectTree, DataGroupsOpenTheOptionsDialog)
{
    Model.SetProjectData(Project, {QStringLiteral("Customer")}, {QStringLiteral("ACME")});
    Model.AddPage(Project, QStringLiteral("1"), QStringLiteral("Power"));
    Model.SetPagePrompts(Project, {QStringLiteral("Drawn by")});
    TTreeNode* Root = AddedProject();
    TTreeNode* Data = Open(Root, GetLanguageText(421) + QStringLiteral(":Plant"));
    Window->TreeView->setCurrentItem(Data);
    // The host's options dialogs return this value, and true tells the tree that the data changed
    // and its nodes have to be built again.
    Host.DataChanged = true;
    Host.Calls.clear();
    Window->PopupPropertiesClick();
    // The project comes to the front before its dialog opens. The activation queued by the
    // selection above has not run yet, so it adds nothing to the list.
    EXPECT_EQ(Host.Calls, (std::vector<String>{QStringLiteral("front %1").arg(Project),
                                               QStringLiteral("project data")}));
    EXPECT_EQ(Data->childCount(), 1) << "rebuilt while expanded";
    TTreeNode* Page = Open(Open(Root, GetLanguageText(423)), QStringLiteral("1:Power"));
    // Changed in the model alone, so the node still reads "1:Power". The new title in the last
    // check therefore proves that the page was refreshed after its dialog.
    Model.SetPageTitle(Model.Pages(Project).front(), QStringLiteral("Mains"));
    Window->TreeView->setCurrentItem(Open(Page, GetLanguageText(424)));
    Window->PopupPropertiesClick();
    EXPECT_EQ(Host.Calls.back(), QStringLiteral("page data"));
    EXPECT_EQ(Page->text(0), QStringLiteral("1:Mains"));
    Settle();
}

TEST_F(ProjectTree, GoldenTree)
{
    for (const char* Name : {"P1", "P2", "D1", "P3"})
        Model.AddPage(Project, QString::fromLatin1(Name).mid(1), QString::fromLatin1(Name),
                      Name[0] == 'D');
    const TTreeHandle Page = Model.Pages(Project).front();
    Model.AddSymbol(Page, Sym(QStringLiteral("K1")));
    // A signal, so the symbols group opened below does not list it; the page still offers its
    // groups.
    Model.AddSymbol(Page, Sym(QStringLiteral("-L+"), 1, st_Signal));
    TTreeNode* Pages = Open(AddedProject(), GetLanguageText(423));
    Open(Open(Pages, QStringLiteral("1:P1")), GetLanguageText(171));
    Open(Pages, QStringLiteral("1:D1"));
    TGui Images(qEnvironmentVariable("MRL_PROGRAM_DIR") + QStringLiteral("/Images/"));
    // SetGui is given the address of a local, so it has to be set back to nullptr before this test
    // returns.
    SetGui(&Images);
    // Font and size are fixed because the picture is compared with a stored one, and both would
    // otherwise depend on the machine.
    Window->setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    Window->resize(260, 360);
    Window->TreeView->setCurrentItem(Pages->child(0));
    // grab() renders the widget without showing it, so this test needs no visible window.
    modeltest::ExpectGolden(Window->grab().toImage(), QStringLiteral("projecttree"),
                            QStringLiteral("main/uikit/tree/tests/golden"));
    SetGui(nullptr);
    Settle();
}

} // namespace

namespace {

// The main window with the tree docked left, a tool panel rolled out at the right edge and a
// floating window with a captioned dock, on a real display: run under Xvfb with
// MRL_SCREENSHOT_DIR set; scripts/uikit_tree_screenshot.sh does it.
TEST_F(ProjectTree, Screenshot)
{
    const String Folder = qEnvironmentVariable("MRL_SCREENSHOT_DIR");
    // An ordinary test run has no such folder and stops here, before any window is shown.
    if (Folder.isEmpty())
        GTEST_SKIP() << "MRL_SCREENSHOT_DIR not set";
    TGui Images(qEnvironmentVariable("MRL_PROGRAM_DIR") + QStringLiteral("/Images/"));
    SetGui(&Images);
    for (const char* Name : {"P1", "P2", "D1", "P3"})
        Model.AddPage(Project, QString::fromLatin1(Name).mid(1), QString::fromLatin1(Name),
                      Name[0] == 'D');
    Model.AddSymbol(Model.Pages(Project).front(), Sym(QStringLiteral("K1")));
    Host.Main.setWindowTitle(QStringLiteral("mrlcad"));
    Host.Main.resize(1000, 640);
    Host.Main.move(20, 20);
    auto* Mdi = new QWidget;
    Mdi->setAutoFillBackground(true);
    Mdi->setPalette(QPalette(QColor(0x80, 0x80, 0x80)));
    Host.Main.setCentralWidget(Mdi);
    Host.Main.addDockWidget(Qt::LeftDockWidgetArea, Window);
    SetCmsDockTree(&Host.Main);
    TTreeNode* Pages = Open(AddedProject(), GetLanguageText(423));
    Open(Open(Pages, QStringLiteral("1:P1")), GetLanguageText(171));
    Open(Pages, QStringLiteral("1:D1"));
    Window->TreeView->setCurrentItem(Pages->child(0));

    auto* Tab = new TAdvToolPanelTab(Mdi, Qt::RightEdge);
    // Without an animation the panel is fully out when the picture is taken.
    Tab->SlideSpeed = ssInstant;
    auto* Symbols = new QLabel(QStringLiteral("K1 relay\nK2 relay\nQ1 motor switch"));
    Symbols->setWindowTitle(QStringLiteral("Available symbols"));
    Symbols->setStyleSheet(QStringLiteral("color: black"));
    TKvnAdvToolPanel* Panel = DockIntoToolPanel(Symbols, Tab, {}, {}, {});
    Panel->ManualDock();
    Panel->Color = QColor(0xF4, 0xF4, 0xF4);
    Panel->ColorTo = Panel->Color;
    Panel->CaptionUnfocused = {QColor(Qt::black), QColor(0xD8, 0xD8, 0xD8),
                               QColor(0xEC, 0xEC, 0xEC)};
    // The tab holds the one panel docked above, so its index is 0.
    Tab->RollOut(Tab->Panels(0));

    // Qt::Tool makes this a window of its own although it has a parent. Living on the stack, it is
    // destroyed before Host.Main.
    QMainWindow Floating(&Host.Main, Qt::Tool);
    Floating.setWindowTitle(QStringLiteral("Symbol selection"));
    Floating.setCentralWidget(new QLabel(QStringLiteral("  symbols of the library")));
    auto* Captioned = new QDockWidget(QStringLiteral("Pick list"), &Floating);
    Captioned->setWidget(new QLabel(QStringLiteral("  -K1\n  -K2")));
    Floating.addDockWidget(Qt::BottomDockWidgetArea, Captioned);
    SetCaptionedDockTree(&Floating);
    Floating.setGeometry(560, 380, 360, 240);

    Host.Main.show();
    Floating.show();
    // The display server decides when a window becomes visible, and a picture taken earlier would
    // miss it. windowHandle() exists by now because both windows were shown. The limit of 200
    // rounds keeps the test from hanging if a window is never exposed.
    for (QWidget* Shown : {static_cast<QWidget*>(&Host.Main), static_cast<QWidget*>(&Floating)})
        for (int i = 0; i < 200 && !Shown->windowHandle()->isExposed(); ++i)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // Being exposed does not mean being painted, so a few more rounds let the paint and layout
    // events through.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Taken from the screen and not from a widget, so both windows come out as they overlap. The
    // main window covers 20 to 1020 across and 20 to 660 down without its frame, which fits into
    // 1040 x 680.
    const QPixmap Shot = Host.Main.screen()->grabWindow(0, 0, 0, 1040, 680);
    EXPECT_TRUE(Shot.save(Folder + QStringLiteral("/uikit_tree_panels.png")));
    SetGui(nullptr);
    // The label was created without a parent. If docking gave it one, deleting it here takes it
    // out of that parent, so it is not deleted a second time.
    delete Symbols;
}

} // namespace
