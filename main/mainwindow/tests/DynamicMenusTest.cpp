// The menus the main window fills as they open: the go-to list of the selected symbol's
// namesakes, the page's object groups and the branch states; and the pick menu's text pane.

#include "commandcontrol/tests/ControlTestSupport.h"

#include "commandcontrol/CmdCtrl.h"
#include "connectivity/tests/NetDrawing.h"
#include "datadialogs/SelectWindow.h"
#include "docwindow/DocWindow.h"
#include "editing/ObjGrpCommands.h"
#include "foundation/Language.h"
#include "links/TextLink.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/bars/SpeedBars.h"
#include "model/Lines.h"
#include "selection/SelectStatus.h"
#include "symbols/ObjectGroups.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTreeWidget>

using namespace controltest;

namespace {

struct DynamicMenusTest : ::testing::Test {
    TProgramFolder Folder;
    std::unique_ptr<TMainForm> Form;
    TDocWindow* Doc = nullptr;
    std::vector<TGdrSymbol*> K1;
    TGdrSymbol* K2 = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(CreateCmdCtrl());
        Form = std::make_unique<TMainForm>();
        Form->FormCreate();
        conntest::TNetDrawing D(3);
        // 30 parts of -K1 over three pages and one -K2.
        for (int I = 0; I < 30; ++I)
            K1.push_back(
                D.Place(I % 3, st_Normal, 2, {10000 + 5000 * I, 20000, 0}, QStringLiteral("-K1")));
        K2 = D.Place(0, st_Normal, 2, {10000, 90000, 0}, QStringLiteral("-K2"));
        Doc = Form->NewDocWindow();
        ASSERT_EQ(Form->ActiveTDocWindow(), Doc);
        Doc->SetDrawing(std::move(D.Drawing));
        Doc->SetCurPage(Doc->Drawing()->Pages()->Page(0));
    }
    void TearDown() override
    {
        Form.reset();
        FreeCmdCtrl();
    }
    void Select(TGdrSymbol* ASymbol)
    {
        Doc->SelectStatus()->CurSymbol = ASymbol;
        Doc->SelectStatus()->CurrentPage = Doc->CurPage();
    }
    QMenu* Submenu(const char* AItem)
    {
        QAction* Item = Form->PopupItem(AItem);
        return Item ? Item->menu() : nullptr;
    }
    static quintptr TagOf(const QAction* AItem) { return AItem->property("Tag").value<quintptr>(); }
};

} // namespace

TEST_F(DynamicMenusTest, TheGotoListNamesAtMost26NamesakesAndLeavesOutTheSelectedOne)
{
    QMenu* Main = Form->findChild<QMenu*>(QStringLiteral("ViewGotoSelectSymbolMenu"));
    ASSERT_TRUE(Main);
    QMenu* Popup = Submenu("PopupGotoSelectSymbol");
    ASSERT_TRUE(Popup);
    for (QMenu* Menu : {Main, Popup}) {
        Select(K1[4]);
        Form->FillGotoSelectMenu(*Menu);
        const QList<QAction*> Items = Menu->actions();
        ASSERT_EQ(Items.size(), 26);
        EXPECT_TRUE(Items.front()->text().startsWith(QStringLiteral("&A: ")))
            << Items.front()->text().toStdString();
        EXPECT_TRUE(Items.back()->text().startsWith(QStringLiteral("&Z: ")));
        for (const QAction* Item : Items)
            EXPECT_NE(TagOf(Item), quintptr(K1[4]));
        // The page number closes the caption.
        EXPECT_TRUE(Items.front()->text().endsWith(QStringLiteral(" 1)")))
            << Items.front()->text().toStdString();

        // A symbol alone in its name, and no selection: the placeholder.
        for (TGdrSymbol* Alone : {K2, static_cast<TGdrSymbol*>(nullptr)}) {
            Select(Alone);
            Form->FillGotoSelectMenu(*Menu);
            ASSERT_EQ(Menu->actions().size(), 1);
            EXPECT_EQ(Menu->actions().front()->text(), GetLanguageText(6));
            EXPECT_EQ(Menu->actions().front()->property("Tag").toInt(), 1);
        }
    }
}

TEST_F(DynamicMenusTest, AGotoEntryGoesToItsSymbol)
{
    Select(K1[0]);
    QMenu* Popup = Submenu("PopupGotoSelectSymbol");
    ASSERT_TRUE(Popup);
    Form->FillGotoSelectMenu(*Popup);
    QAction* Entry = nullptr;
    for (QAction* Item : Popup->actions())
        if (TagOf(Item) == quintptr(K1[2])) // on page 3
            Entry = Item;
    ASSERT_TRUE(Entry);
    Form->Action("ActViewGotoSelectSymbol")->setEnabled(true);
    Entry->trigger();
    EXPECT_EQ(Doc->CurPage(), Doc->Drawing()->Pages()->Page(2));
}

TEST_F(DynamicMenusTest, TheGroupMenuFollowsThePagesGroupsAndAddsToTheChosenOne)
{
    QMenu* AddTo = Submenu("PopupAddToObjGrp");
    ASSERT_TRUE(AddTo);
    TObjGrps* Groups = Doc->CurPage()->ObjGrps();
    Groups->AddObjGrp(4, QStringLiteral("Motor"));
    Groups->AddObjGrp(9, QStringLiteral("Lamp"));
    Form->FillObjGrpMenu(*AddTo);
    ASSERT_EQ(AddTo->actions().size(), 2);
    EXPECT_EQ(AddTo->actions().at(0)->text(), QStringLiteral("Motor"));
    EXPECT_EQ(AddTo->actions().at(1)->property("Tag").toInt(), 9);
    QAction* Lamp = AddTo->actions().at(1);
    // Unchanged groups keep the items; a renamed one rebuilds them.
    Form->FillObjGrpMenu(*AddTo);
    EXPECT_EQ(AddTo->actions().at(1), Lamp);
    Groups->FindObjGrp(9)->SetObjGrpName(QStringLiteral("Lamps"));
    Form->FillObjGrpMenu(*AddTo);
    EXPECT_EQ(AddTo->actions().at(1)->text(), QStringLiteral("Lamps"));

    // The chosen group goes to the selected symbol, one undo step.
    Doc->SetCurCommand(c_Symbol);
    Select(K1[0]);
    Form->Action("ActFunctionsAddToObjGrp")->setEnabled(true);
    AddTo->actions().at(0)->trigger();
    EXPECT_EQ(ObjGrpIDOf(K1[0]), 4);
}

TEST_F(DynamicMenusTest, TheBranchStateOfTheSelectedSymbolIsTicked)
{
    QMenu* Branch = Submenu("PopupBranch");
    ASSERT_TRUE(Branch);
    const auto Ticked = [Branch] {
        QList<int> Tags;
        for (const QAction* Item : Branch->actions())
            if (Item->isChecked())
                Tags << Item->property("Tag").toInt();
        return Tags;
    };
    K1[0]->SetState(3);
    Select(K1[0]);
    Form->UpdateBranchStateItems(*Branch);
    EXPECT_EQ(Ticked(), QList<int>{3});
    K1[0]->SetState(7);
    Form->UpdateBranchStateItems(*Branch);
    EXPECT_EQ(Ticked(), QList<int>{7});
    // Nothing selected is state 0: no item holds it.
    Select(nullptr);
    Form->UpdateBranchStateItems(*Branch);
    EXPECT_TRUE(Ticked().isEmpty());
}

TEST_F(DynamicMenusTest, TheTextPaneFillsTheTextBarAndReadsItBack)
{
    Form->GetPickMenuText(2, 350, TColor(5), 0);
    TTextLink* Link = Doc->TextLink();
    ASSERT_TRUE(Link);
    EXPECT_EQ(Link->Height(), 350);
    Integer Font = -1, Height = -1, Width = -1;
    TColor Color = 0;
    Form->GetPickMenuTextData(Font, Height, Color, Width);
    EXPECT_EQ(Font, 2);
    EXPECT_EQ(Height, 350);
    EXPECT_EQ(Width, 0);
    EXPECT_EQ(Color, TColor(5));
}

TEST_F(DynamicMenusTest, ALanguageChangeRenamesTheSelectWindowsColumnsOfWhatItLists)
{
    TSelectWindow& Select = GetSelectWindow(Form.get());
    TLines Lines;
    Select.ShowLines(QStringLiteral("Wires"), &Lines, Doc->CurPage(), Doc);
    Select.ListView->headerItem()->setText(1, QStringLiteral("stale"));
    Form->ChangeLanguage();
    // Line captions: name, type (65), article.
    EXPECT_EQ(Select.ListView->headerItem()->text(1), GetLanguageTextNoHotkey(65));
    Select.DoHide();
}
