// The project tree window of the real main window on the shipped sample: opened from the View
// menu's toggle, it lists the sample's pages and symbols, shows what a node stands for and renames
// a symbol through its Properties; its buttons show their commands' pictures.

#include "SampleWindowTest.h"

#include "cadfile/ProjectFileIo.h"
#include "cadfile/SelectAreaFiles.h"
#include "datadialogs/DataDialog.h"
#include "designations/RefIDStrings.h"
#include "designations/ReferenceIDs.h"
#include "docwindow/DocWindowServices.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/gui/Gui.h"
#include "mainwindow/FileDialogs.h"
#include "mainwindow/ProjectTree.h"
#include "mainwindow/bars/SpeedBars.h"
#include "model/ApplicationData.h"
#include "selection/SelectStatus.h"
#include "symbols/ComponentRegistry.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uikit/MrlEdit.h"
#include "uikit/tree/SubDrawBrowser.h"
#include "uikit/tree/TreeViewWindow.h"

#include <QDir>
#include <QFileInfo>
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
        // Symbol leaves under components name their page's kind.
        const TDocPage* Shown = Pages->Page(I);
        const String Kind = Form->ProjectTreeSource()->PageInfo(Page->Data).TypeFunctionName;
        EXPECT_FALSE(Kind.isEmpty());
        EXPECT_EQ(Kind, PageTypeFunctionCode(Shown->MasterPage(), Shown->PageType(),
                                             Shown->PageFunction()));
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

// Memory freed by one symbol and taken by the next is another symbol: the old handle finds
// nothing and the new symbol gets a handle of its own.
TEST_F(ProjectTreeWindowTest, ASymbolMadeWhereAFreedOneLayHasANewHandle)
{
    OpenTree();
    TDocumentTreeSource& Source = *Form->ProjectTreeSource();
    ShowPage(2);
    TGdrSymbol* K1 = Symbol(QStringLiteral("-K1"));
    ASSERT_NE(K1, nullptr);
    auto* Page = dynamic_cast<TDocPage*>(K1->Page());
    ASSERT_NE(Page, nullptr);
    TGdrLibType* Type = K1->LibType();
    auto* First = new TGdrSymbol(Type, true, false);
    First->SetPage(Page);
    Page->Symbols()->Add(First);
    const TTreeHandle Old = Source.SymbolHandle(First);
    ASSERT_NE(Old, 0u);
    ASSERT_EQ(Source.Symbol(Old), First);

    // The allocator would hand the address out again only by chance; made in place it does.
    Page->Symbols()->Extract(First);
    First->~TGdrSymbol();
    auto* Again = new (First) TGdrSymbol(Type, true, false);
    Again->SetPage(Page);
    Page->Symbols()->Add(Again);
    EXPECT_EQ(Source.Symbol(Old), nullptr) << "the freed symbol's handle finds its successor";
    const TTreeHandle New = Source.SymbolHandle(Again);
    EXPECT_NE(New, 0u);
    EXPECT_NE(New, Old);
    EXPECT_EQ(Source.Symbol(New), Again);
    EXPECT_EQ(Source.SymbolHandle(K1), Source.SymbolHandle(K1)) << "a living symbol keeps its own";
    Page->Symbols()->Extract(Again);
    delete Again;
    Doc->Drawing()->SetSaved(true);
}

} // namespace

// The file browser's commands reach the program: the selection is saved as a sub-drawing, which
// opens for editing as a one-page sub-drawing, is placed into the sample as the area that follows
// the mouse, and whose tag values update the placed copies that have as many values.
TEST_F(ProjectTreeWindowTest, SubDrawingsAreSavedOpenedPlacedAndUpdatedFromTheBrowser)
{
    OpenTree();
    IProjectTreeHost& Host = *Form->ProjectTreeHost();
    TDocumentTreeSource& Source = *Form->ProjectTreeSource();
    const String SubFolder = Dir.File(QStringLiteral("sub"));
    ASSERT_TRUE(QDir().mkpath(SubFolder));
    const String Motor = SubFolder + QStringLiteral("/Motor.PRO");
    QStringList Offered;
    SetFileDialogRunner([&](TFileDialogSetup& ASetup) {
        Offered << ASetup.InitialDir;
        ASetup.Files = QStringList{Motor};
        return true;
    });

    // Nothing selected and five pages: there is nothing to save.
    EXPECT_FALSE(Host.HoldsSelectionArea());
    EXPECT_FALSE(Host.SaveSubDrawingAs(SubFolder));
    EXPECT_FALSE(QFileInfo::exists(Motor));
    {
        TLoadAreaOptions Options;
        Options.WholeDrawing = true;
        TLoadedArea Sample =
            LoadFileAsSelectArea(Dir.File(QStringLiteral("MotorStarter.PRO")), Options);
        ASSERT_TRUE(Sample.Whole());
        Doc->SetCurrentArea(PageAsSelectArea(*Sample.Drawing, nullptr));
        EXPECT_TRUE(Host.HoldsSelectionArea());
        EXPECT_FALSE(Host.CarriesSubDrawing());
        EXPECT_TRUE(Host.SaveSubDrawingAs(SubFolder));
        Doc->SetCurrentArea(nullptr);
    }
    SetFileDialogRunner({});
    EXPECT_EQ(Offered, QStringList{SubFolder});
    ASSERT_TRUE(QFileInfo::exists(Motor));
    std::optional<TSubDrawingContent> Read = Source.ReadSubDrawing(Motor);
    ASSERT_TRUE(Read);
    EXPECT_EQ(Read->PageCount, 1);
    EXPECT_TRUE(Read->TagValues.empty());
    EXPECT_FALSE(Source.ReadSubDrawing(SubFolder + QStringLiteral("/missing.PRO")));

    // Edit opens it as a one-page sub-drawing; its tag values are given and saved there.
    const int Windows = Form->AllDocWindows().size();
    Host.OpenSubDrawing(Motor);
    QCoreApplication::processEvents();
    ASSERT_EQ(Form->AllDocWindows().size(), Windows + 1);
    TDocWindow* Sub = Form->FileNameFindWindow(Motor);
    ASSERT_NE(Sub, nullptr);
    EXPECT_EQ(Sub->ProjectType(), ls_SubDrawing);
    EXPECT_FALSE(Sub->MultiPage());
    Sub->Drawing()->Pages()->Page(0)->ApplicationData()->WriteString(
        QStringLiteral("[TagValues]"), QStringLiteral("Power"), QStringLiteral("7.5kW"));
    Sub->Drawing()->Pages()->Page(0)->ApplicationData()->WriteString(
        QStringLiteral("[TagValues]"), QStringLiteral("Voltage"), QStringLiteral("400V"));
    String Name = Motor;
    ASSERT_TRUE(SaveProjectFile(Name, *Sub->Drawing(), Sub->CurPage(), true));
    Read = Source.ReadSubDrawing(Motor);
    ASSERT_TRUE(Read);
    EXPECT_EQ(Read->TagValues,
              (std::vector<String>{QStringLiteral("Power=7.5kW"), QStringLiteral("Voltage=400V")}));
    Host.BringToFront(Source.ProjectHandle(Doc->Drawing()));
    QCoreApplication::processEvents();

    // Copies of it on pages 2 and 3 of the sample; the one on page 3 has another count of values.
    TDocPages* Pages = Doc->Drawing()->Pages();
    TApplicationData* P2 = Pages->Page(1)->ApplicationData();
    P2->WriteString(QStringLiteral("[DataTemplates]"), QStringLiteral("Sec3"),
                    QStringLiteral("Motor"));
    P2->WriteString(QStringLiteral("[TagValues3]"), QStringLiteral("Power"), QStringLiteral("?"));
    P2->WriteString(QStringLiteral("[TagValues3]"), QStringLiteral("Voltage"), QStringLiteral("?"));
    TApplicationData* P3 = Pages->Page(2)->ApplicationData();
    P3->WriteString(QStringLiteral("[DataTemplates]"), QStringLiteral("Sec1"),
                    QStringLiteral("Motor"));
    P3->WriteString(QStringLiteral("[TagValues1]"), QStringLiteral("Power"), QStringLiteral("?"));
    Doc->Drawing()->SetSaved(true);
    ASSERT_EQ(Host.ActiveProject(), Source.ProjectHandle(Doc->Drawing()));
    EXPECT_TRUE(Tree->SubDraw->SubdrawingFoundInActualProject(Motor));
    std::vector<String> Results;
    EXPECT_TRUE(Tree->SubDraw->UpdateDrawingModelData(Motor, Results));
    ASSERT_EQ(Results.size(), 1u);
    EXPECT_TRUE(Results[0].contains(Pages->Page(1)->PageNumber())) << Results[0].toStdString();
    EXPECT_EQ(P2->ReadString(QStringLiteral("[TagValues3]"), QStringLiteral("Power"), String()),
              QStringLiteral("7.5kW"));
    EXPECT_EQ(P2->ReadString(QStringLiteral("[TagValues3]"), QStringLiteral("Voltage"), String()),
              QStringLiteral("400V"));
    EXPECT_EQ(P3->ReadString(QStringLiteral("[TagValues1]"), QStringLiteral("Power"), String()),
              QStringLiteral("?"));
    EXPECT_FALSE(Doc->Drawing()->Saved());

    // Placing: the file follows the mouse in the sample's window as its current area.
    Host.BeginPlaceSubDrawing(Motor);
    QCoreApplication::processEvents();
    ASSERT_NE(Doc->CurrentArea(), nullptr);
    EXPECT_TRUE(Host.CarriesSubDrawing());
    EXPECT_FALSE(Host.HoldsSelectionArea());
    Key(Qt::Key_Escape);

    // New: a sub-drawing whose window saves into the browsed folder.
    const int Before = Form->AllDocWindows().size();
    Host.NewSubDrawing(SubFolder);
    QCoreApplication::processEvents();
    ASSERT_EQ(Form->AllDocWindows().size(), Before + 1);
    TDocWindow* Made = Form->ActiveTDocWindow();
    ASSERT_NE(Made, nullptr);
    EXPECT_NE(Made, Doc);
    EXPECT_EQ(Made->ProjectType(), ls_SubDrawing);
    EXPECT_EQ(Made->FilePath(), SubFolder);
    EXPECT_TRUE(Questions.isEmpty()) << Questions.join(u'|').toStdString();
}

// A change of language renames the open tree's window, tabs and commands.
TEST_F(ProjectTreeWindowTest, ALanguageChangeRenamesTheOpenTree)
{
    OpenTree();
    Tree->setWindowTitle(QStringLiteral("stale"));
    Tree->PageControl->setTabText(0, QStringLiteral("stale"));
    Tree->ActionGotoObject->setToolTip(QStringLiteral("stale"));
    Form->ChangeLanguage();
    EXPECT_EQ(Tree->windowTitle(), GetLanguageText(420));
    EXPECT_EQ(Tree->PageControl->tabText(0), GetLanguageText(2303));
    EXPECT_EQ(Tree->ActionGotoObject->toolTip(), GetLanguageText(4640));
    EXPECT_NE(GetLanguageText(2303), QStringLiteral("stale"));
}

// Page Up and Page Down pressed in the tree page the document: the focus goes to its window.
TEST_F(ProjectTreeWindowTest, PagingKeysInTheTreeGiveTheFocusToTheDocument)
{
    OpenTree();
    for (Qt::Key Paging : {Qt::Key_PageDown, Qt::Key_PageUp}) {
        Tree->activateWindow();
        Tree->TreeView->setFocus();
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return Tree->isAncestorOf(QApplication::focusWidget()); }));
        QTest::keyClick(Tree->TreeView, Qt::Key_Down);
        EXPECT_TRUE(Tree->isAncestorOf(QApplication::focusWidget())) << "other keys stay";
        QTest::keyClick(Tree->TreeView, Paging);
        const bool Moved = QTest::qWaitFor([this] {
            QWidget* F = QApplication::focusWidget();
            return F == Doc || Doc->isAncestorOf(F);
        });
        QWidget* Focus = QApplication::focusWidget();
        EXPECT_TRUE(Moved) << (Focus ? Focus->metaObject()->className() : "none");
    }
}
