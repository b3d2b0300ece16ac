// The project tree window of the real main window on the shipped sample: opened from the View
// menu's toggle, it lists the sample's pages and symbols, shows what a node stands for and renames
// a symbol through its Properties; its buttons show their commands' pictures.

#include "SampleWindowTest.h"

#include "datadialogs/DataDialog.h"
#include "designations/RefIDStrings.h"
#include "designations/ReferenceIDs.h"
#include "docwindow/DocWindowServices.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "mainwindow/ProjectTree.h"
#include "mainwindow/bars/SpeedBars.h"
#include "selection/SelectStatus.h"
#include "symbols/ComponentRegistry.h"
#include "uikit/Gui.h"
#include "uikit/MrlEdit.h"
#include "uikit/tree/TreeViewWindow.h"

#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

struct ProjectTreeWindowTest : SampleWindowTest {
    TTreeViewWindow* Tree = nullptr;

    void OpenTree()
    {
        ASSERT_EQ(TreeViewWindow(), nullptr) << "the test program makes none at start-up";
        Action("ActViewTreeWindow")->trigger();
        QCoreApplication::processEvents();
        Tree = Form->ProjectTree();
        ASSERT_NE(Tree, nullptr);
        ASSERT_EQ(TreeViewWindow(), Tree);
    }
    static TTreeNode* Node(QTreeWidgetItem* AItem) { return static_cast<TTreeNode*>(AItem); }
    // The children of the node, expanded first; of the type when given.
    std::vector<TTreeNode*> Children(QTreeWidgetItem* ANode, int AType = -1)
    {
        Tree->ExpandNode(ANode);
        std::vector<TTreeNode*> Result;
        for (int I = 0; I < ANode->childCount(); ++I)
            if (AType < 0 || Node(ANode->child(I))->DataType == AType)
                Result.push_back(Node(ANode->child(I)));
        return Result;
    }
    TTreeNode* ProjectNode()
    {
        return Tree->TreeView->topLevelItemCount() == 1 ? Node(Tree->TreeView->topLevelItem(0))
                                                        : nullptr;
    }
    // The page node standing for the project's page AIndex (from 0), dividers looked into.
    TTreeNode* PageNode(int AIndex)
    {
        TDocumentTreeSource& Source = *Form->ProjectTreeSource();
        TDocPage* Wanted = Doc->Drawing()->Pages()->Page(AIndex);
        std::vector<TTreeNode*> Pages = Children(Children(ProjectNode(), dt_Pages).at(0));
        for (size_t I = 0; I < Pages.size(); ++I) {
            if (Source.Page(Pages[I]->Data) == Wanted)
                return Pages[I];
            if (Pages[I]->DataType == dt_Divider)
                for (TTreeNode* P : Children(Pages[I], dt_Page))
                    Pages.push_back(P);
        }
        return nullptr;
    }
    // The leaf of the symbol under the page node's groups; null when none shows it.
    TTreeNode* SymbolLeaf(TTreeNode* APage, const TGdrSymbol* ASymbol)
    {
        for (TTreeNode* Group : Children(APage, dt_Symbols))
            for (TTreeNode* Name : Children(Group, dt_SymbolName))
                for (TTreeNode* Leaf : Children(Name, dt_Symbol))
                    if (Form->ProjectTreeSource()->Symbol(Leaf->Data) == ASymbol)
                        return Leaf;
        return nullptr;
    }
    QToolButton* GroupButton(const char* AAction) const
    {
        for (QToolButton* Btn : Tree->ButtonGroup->findChildren<QToolButton*>())
            if (Btn->defaultAction() == Action(AAction))
                return Btn;
        return nullptr;
    }
    void Select(QTreeWidgetItem* ANode)
    {
        Tree->TreeView->setCurrentItem(ANode);
        // Activation runs after the selection change.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
};

TEST_F(ProjectTreeWindowTest, TheViewToggleOpensTheTreeOnTheOpenProjectAndItsNodesShowPages)
{
    OpenTree();
    EXPECT_TRUE(Tree->IsVisible());
    EXPECT_EQ(Tree->parentWidget(), Form.get());
    TTreeNode* Project = ProjectNode();
    ASSERT_NE(Project, nullptr) << "the sample's window was added when the tree came";
    EXPECT_EQ(Project->DataType, dt_Drawing);
    EXPECT_TRUE(Project->text(0).startsWith(QStringLiteral("MotorStarter")))
        << Project->text(0).toStdString();
    EXPECT_EQ(Form->ProjectTreeSource()->Project(Project->Data), Doc->Drawing());

    // Every page of the sample is listed, under its divider when it has one.
    const TDocPages* Pages = Doc->Drawing()->Pages();
    ASSERT_GE(Pages->Count(), 3);
    int Designated = 0;
    for (int I = 0; I < Pages->Count(); ++I) {
        SCOPED_TRACE(I);
        TTreeNode* Page = PageNode(I);
        ASSERT_NE(Page, nullptr);
        EXPECT_TRUE(Page->text(0).startsWith(Pages->Page(I)->PageNumber() + u':'))
            << Page->text(0).toStdString();
        // A designated page shows its designation.
        const String Designation = Pages->Page(I)->GetPageRefBet(DefaultRefIDSyntax());
        EXPECT_TRUE(Page->text(0).contains(Designation)) << Page->text(0).toStdString();
        Designated += !Designation.isEmpty();
    }
    EXPECT_GT(Designated, 0) << "the sample designates its pages";
    // Selecting a page node shows that page.
    ShowPage(1);
    Select(PageNode(2));
    EXPECT_EQ(Doc->CurPage(), Pages->Page(2));
    Select(PageNode(0));
    EXPECT_EQ(Doc->CurPage(), Pages->Page(0));

    // The toggle hides and shows the window; hidden by it, the tree keeps its nodes.
    Action("ActViewTreeWindow")->trigger();
    EXPECT_FALSE(Tree->IsVisible());
    EXPECT_EQ(Tree->Tag, 1);
    Action("ActViewTreeWindow")->trigger();
    EXPECT_TRUE(Tree->IsVisible());
    EXPECT_EQ(Tree->Tag, 0);
    EXPECT_EQ(ProjectNode(), Project);

    // A numbered caption, as a second window on the file gives, renames the project's node.
    Doc->setWindowTitle(Doc->Drawing()->FileName + QStringLiteral(":2"));
    Form->TreeRenameProject(*Doc);
    EXPECT_EQ(Project->text(0), QStringLiteral("MotorStarter:2"));
}

// The large buttons show the image table's pictures of their commands beside the whole caption,
// and the go-to button its own picture, also after the bars have given their buttons pictures
// (the bars gave these the initials of their captions) and after the commands changed.
TEST_F(ProjectTreeWindowTest, TheButtonsShowTheirCommandsPicturesBesideTheirCaptions)
{
    // The program's image module, over the pictures of the program folder.
    if (!Gui())
        SetGui(new TGui);
    OpenTree();
    Form->Bars()->UpdateToolBarLook();
    Action("ActFunctionsDBMenu")->setEnabled(false);
    Action("ActFunctionsDBMenu")->setEnabled(true);
    const auto Pixels = [](const QIcon& AIcon, int ASize) {
        return AIcon.pixmap(ASize, ASize).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    const std::pair<const char*, int> Buttons[] = {{"ActFunctionsSymbolMenu", 32},
                                                   {"ActFunctionsDBMenu", 36},
                                                   {"ActFunctionsObjectViewer", 113}};
    for (const auto& [Name, Index] : Buttons) {
        SCOPED_TRACE(Name);
        QToolButton* Btn = GroupButton(Name);
        ASSERT_NE(Btn, nullptr);
        EXPECT_TRUE(Btn->isVisibleTo(Tree));
        EXPECT_EQ(Btn->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        EXPECT_EQ(Btn->text(), Action(Name)->iconText());
        EXPECT_GT(Btn->text().size(), 2) << "a caption, not initials";
        EXPECT_EQ(Action(Name)->property("ImageIndex").toInt(), Index);
        EXPECT_TRUE(Gui()->Source(Index).startsWith(QStringLiteral("breeze:")))
            << Gui()->Source(Index).toStdString();
        const QImage Shown = Pixels(Btn->icon(), 24);
        EXPECT_EQ(Shown, Pixels(Gui()->Icon(Index, true), 24));
        // A picture whose file is missing draws as a transparent square.
        bool Drawn = false;
        for (int Y = 0; Y < Shown.height() && !Drawn; ++Y)
            for (int X = 0; X < Shown.width() && !Drawn; ++X)
                Drawn = qAlpha(Shown.pixel(X, Y)) > 0;
        EXPECT_TRUE(Drawn);
    }
    // The pipe-class command is not offered here: its button does not show.
    QToolButton* PipeClass = GroupButton("actFunctionsDravoPipeClassDBMenu");
    ASSERT_NE(PipeClass, nullptr);
    EXPECT_FALSE(PipeClass->isVisibleTo(Tree));
    auto* GoTo =
        qobject_cast<QToolButton*>(Tree->ToolBar1->widgetForAction(Tree->ActionGotoObject));
    ASSERT_NE(GoTo, nullptr);
    EXPECT_EQ(Pixels(GoTo->icon(), 16),
              Gui()->SmallImagelist()->Image(133).convertToFormat(QImage::Format_ARGB32));
}

TEST_F(ProjectTreeWindowTest, ASymbolIsShownAndRenamedFromItsNode)
{
    OpenTree();
    ShowPage(2);
    TGdrSymbol* K1 = Symbol(QStringLiteral("-K1"));
    ASSERT_NE(K1, nullptr);
    ShowPage(1);
    TTreeNode* Page = PageNode(1);
    ASSERT_NE(Page, nullptr);
    TTreeNode* Leaf = SymbolLeaf(Page, K1);
    ASSERT_NE(Leaf, nullptr) << "-K1 of page 2 is listed under its name";
    EXPECT_EQ(Leaf->parent()->text(0), QStringLiteral("-K1"));

    // Activating the leaf shows its page with the symbol current.
    Select(Leaf);
    EXPECT_EQ(Doc->CurPage(), Doc->Drawing()->Pages()->Page(1));
    EXPECT_EQ(Doc->SelectStatus()->CurSymbol, K1);

    // Properties opens the symbol's data dialog; the name given there is the symbol's.
    QStringList Forms;
    SetDialogAnswerer([&](TDialogRequest& R) {
        auto* F = qobject_cast<TDataDialog*>(R.Form);
        Forms << (R.Form ? R.Form->metaObject()->className() : QStringLiteral("-"));
        if (!F) {
            R.Result = 1;
            return;
        }
        F->NameBox->SetText(QStringLiteral("-K9"));
        R.Result = 1;
    });
    Tree->PreparePopupMenu();
    ASSERT_TRUE(Tree->PopupProperties->isVisible());
    ASSERT_TRUE(Tree->PopupProperties->isEnabled());
    Tree->PopupProperties->trigger();
    SetDialogAnswerer({});
    QCoreApplication::processEvents();
    EXPECT_TRUE(Forms.contains(QStringLiteral("TDataDialog"))) << Forms.join(u',').toStdString();
    EXPECT_EQ(Symbol(QStringLiteral("-K9")), K1);
    EXPECT_EQ(Doc->CurCommand(), c_Symbol);
    // The group was rebuilt: the symbol is listed under its new name.
    TTreeNode* Renamed = SymbolLeaf(PageNode(1), K1);
    ASSERT_NE(Renamed, nullptr);
    EXPECT_EQ(Renamed->parent()->text(0), QStringLiteral("-K9"));
}

// The location its component's own name carries; null when none.
TReferenceID* OwnLocation(const TGdrSymbol* ASymbol)
{
    const TElComponent* C = ASymbol ? ASymbol->Component() : nullptr;
    const TElComponentNameEntity* E = C ? C->NameEntity() : nullptr;
    const TObjectRefID* Ref = E && E->Name() ? E->Name()->GetObjectRefID() : nullptr;
    return Ref && Ref->Aspects() ? Ref->Aspects()->GetItem(asLocation) : nullptr;
}

TEST_F(ProjectTreeWindowTest, GoToObjectFindsASymbolUnderItsComponentsDesignations)
{
    OpenTree();
    TDocumentTreeSource& Source = *Form->ProjectTreeSource();
    // The aspects the sample's designations use, then the group of the undesignated.
    const std::vector<TTreeNode*> Groups = Children(Children(ProjectNode(), dt_Aspects).at(0));
    ASSERT_FALSE(Groups.empty());
    EXPECT_EQ(Groups.back()->DataType, dt_RefIDNone);
    EXPECT_EQ(Groups.size(), Source.UsedAspects(ProjectNode()->Data).size() + 1);
    EXPECT_GT(Groups.size(), 1u) << "the sample designates its components";

    // The -K1 contacts of page 2 are named without a designation of their own; another
    // component (the field motor) carries a location in its name.
    ShowPage(2);
    TGdrSymbol* Plain = Symbol(QStringLiteral("-K1"));
    ASSERT_NE(Plain, nullptr);
    ASSERT_EQ(OwnLocation(Plain), nullptr);
    TGdrSymbol* Located = nullptr;
    const TDocPages* Pages = Doc->Drawing()->Pages();
    for (int P = 0; P < Pages->Count() && !Located; ++P)
        for (int I = 0; I < Pages->Page(P)->SymbolCount() && !Located; ++I)
            if (TGdrSymbol* S = Pages->Page(P)->Symbols()->Symbol(I); OwnLocation(S))
                Located = S;
    ASSERT_NE(Located, nullptr);

    for (TGdrSymbol* S : {Plain, Located}) {
        SCOPED_TRACE(S == Plain ? "undesignated" : "located");
        ShowPage(Doc->Drawing()->Pages()->IndexOf(dynamic_cast<TDocPage*>(S->Page())) + 1);
        SelectionServices().SelectObject(*Doc->SelectStatus(), S, nullptr);
        ASSERT_EQ(Doc->SelectStatus()->CurSymbol, S);
        Tree->GotoObject();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        TTreeNode* Found = Node(Tree->TreeView->currentItem());
        ASSERT_NE(Found, nullptr);
        EXPECT_EQ(Found->DataType, dt_Symbol);
        EXPECT_EQ(Source.Symbol(Found->Data), S);
        const TTreeNode* Name = TTreeViewWindow::Ancestor(Found, {dt_CompName});
        ASSERT_NE(Name, nullptr);
        EXPECT_EQ(Source.ComponentName(Name->Data),
                  S->Component()->NameEntity()->Name()->GetComponentName());
        // Found through the designations, not the page (the search unfolds the project anew).
        const TTreeNode* Through = TTreeViewWindow::Ancestor(Found, {dt_Aspects});
        ASSERT_NE(Through, nullptr);
        EXPECT_EQ(Through->parent(), ProjectNode());
        // The group nodes carry no data, so they are looked for by type alone.
        bool UnderNone = false;
        for (QTreeWidgetItem* I = Found; I; I = I->parent())
            UnderNone = UnderNone || Node(I)->DataType == dt_RefIDNone;
        const TTreeNode* Location = TTreeViewWindow::Ancestor(Found, {dt_RefIDLocation});
        EXPECT_EQ(UnderNone, S == Plain);
        if (S == Located) {
            ASSERT_NE(Location, nullptr);
            EXPECT_EQ(Source.ID(Location->Data), OwnLocation(S));
        }
        EXPECT_EQ(Doc->SelectStatus()->CurSymbol, S) << "the found leaf shows its symbol";
    }
}

TEST_F(ProjectTreeWindowTest, AClosedProjectLeavesTheTreeAndItsHandlesReadAsMissing)
{
    OpenTree();
    TTreeNode* Page = PageNode(0);
    ASSERT_NE(Page, nullptr);
    const TTreeHandle ProjectHandle = ProjectNode()->Data;
    const TTreeHandle PageHandle = Page->Data;
    TDocumentTreeSource& Source = *Form->ProjectTreeSource();
    Doc->Drawing()->SetSaved(true);
    QMdiSubWindow* Sub = Form->MdiArea()->currentSubWindow();
    ASSERT_NE(Sub, nullptr);
    Sub->close();
    QCoreApplication::processEvents();
    Doc = nullptr;
    EXPECT_EQ(Tree->TreeView->topLevelItemCount(), 0);
    EXPECT_FALSE(Source.ProjectExists(ProjectHandle));
    EXPECT_EQ(Source.PageIndex(ProjectHandle, PageHandle), -1);
    EXPECT_TRUE(Source.Pages(ProjectHandle).empty());

    // A project opened again is a new project node with a new handle.
    Doc =
        Form->OpenFile(Dir.File(QStringLiteral("MotorStarter.PRO")), ls_Project, false, true, true);
    ASSERT_NE(Doc, nullptr);
    QCoreApplication::processEvents();
    ASSERT_NE(ProjectNode(), nullptr);
    EXPECT_NE(ProjectNode()->Data, ProjectHandle);
    EXPECT_EQ(Source.Project(ProjectNode()->Data), Doc->Drawing());
}

} // namespace
