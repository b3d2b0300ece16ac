/*
 * Checks which items the drawing's pop-up menu offers for a given selection, and when a click or a
 * held key leads to something other than that menu. The fixture supplies the selection facts
 * itself and replaces the showing of a menu with a counter, so nothing waits for a user. A test
 * changes the facts, opens the menu and reads the items back from the form. The last test follows
 * a right click to an outside command program, which is told by a message and later has its own
 * menu opened.
 */
#include "commandcontrol/tests/ControlTestSupport.h"

#include "commandcontrol/CmdCtrl.h"
#include "docwindow/DocWindow.h"
#include "docwindow/SelectionFacts.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/dialogs/PopupFavoritesDialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>

using namespace controltest;

namespace {

// The form owns the window that Doc points to, so Doc is no longer valid once Form is reset. Facts
// is copied anew at each request, so a test can change one field and open the menu again.
struct PopupMenuTest : ::testing::Test {
    TProgramFolder Folder;
    std::unique_ptr<TMainForm> Form;
    TSelectionFacts Facts;
    int Shown = 0;
    TDocWindow* Doc = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(CreateCmdCtrl());
        Form = std::make_unique<TMainForm>();
        Form->FormCreate();
        SetSelectionFactsProvider(
            [this](const TDocWindow&, TSelectionFacts& AFacts) { AFacts = Facts; });
        // Stands in place of showing the menu. Shown tells whether a menu would have opened, and
        // no item is ever chosen from it.
        SetPopupMenuRunner([this](QMenu*, const QPoint&) { ++Shown; });
        Doc = Form->NewDocWindow();
    }
    void TearDown() override
    {
        // The hooks refer to this fixture or to local variables of a test, so they are emptied
        // before the next test. The program type is global too and goes back to 0.
        SetPopupMenuRunner({});
        SetPopupPluginProvider({});
        SetSelectionFactsProvider({});
        Form.reset();
        FreeCmdCtrl();
        SetProgramType(0);
    }
    QAction* Item(const char* AName) { return Form->PopupItem(AName); }
    // The position among all actions of the menu, hidden ones included, or -1 if the item is not
    // there. The settings for the favourite keys hold this same number.
    int IndexOf(const char* AName)
    {
        return int(Form->StdPopupMenu()->actions().indexOf(Item(AName)));
    }
    // The menus are brought up to date from the current facts before the pop-up is asked for,
    // since the tests read visibility and text straight from the items. AMods are the keys held
    // during the click.
    void Open(Qt::KeyboardModifiers AMods = Qt::NoModifier)
    {
        Form->Updatemenus(false);
        Form->EditMenuHook(*Doc, 0);
        Form->MenusHook(*Doc);
        Doc->StandardPopup(QPoint(10, 10), AMods);
    }
};

} // namespace

TEST_F(PopupMenuTest, NothingSelectedOffersThePageAndTheToolSwitches)
{
    // With the line command current, PopupLines is hidden while the symbol, text and data switches
    // are offered.
    Doc->SetCurCommand(c_Line);
    Open();
    EXPECT_EQ(Shown, 1);
    for (const char* Name : {"PopupPageInfo", "PopupProjectInfo", "PopupStartEndFunction",
                             "PopupSymbols", "PopupTexts", "PopupData"})
        EXPECT_TRUE(Item(Name)->isVisible()) << Name;
    EXPECT_FALSE(Item("PopupLines")->isVisible());
    EXPECT_FALSE(Item("PopupCut")->isVisible());
    EXPECT_FALSE(Item("PopupInfo")->isVisible());
    EXPECT_EQ(Item("PopupData")->text(), GetLanguageText(513));
    // Start, and End while drawing.
    EXPECT_EQ(Item("PopupStartEndFunction")->text(), GetLanguageText(2494));
    // An action reports itself as checked only if it is checkable, so this has to be set as well.
    Form->Action("ActEditDraw")->setCheckable(true);
    Form->Action("ActEditDraw")->setChecked(true);
    Open();
    EXPECT_EQ(Item("PopupStartEndFunction")->text(), GetLanguageText(2495));
}

TEST_F(PopupMenuTest, ASelectedSignalIsNoSymbolForTheGotoItems)
{
    Doc->SetCurCommand(c_Symbol);
    Facts.ObjectCmd = c_Symbol;
    Facts.AnyObjectSelected = true;
    Facts.HasSymbol = true;
    Facts.SymbolType = st_Normal;
    Open();
    EXPECT_TRUE(Item("PopupInfo")->isVisible());
    EXPECT_TRUE(Item("PopupGotoNextSymbol")->isVisible());
    EXPECT_EQ(Item("PopupData")->isVisible(), Form->Action("ActEditData")->isEnabled());
    // Only the symbol type changes between the two openings, so the hidden items are due to it
    // alone.
    Facts.SymbolType = st_Signal;
    Open();
    EXPECT_FALSE(Item("PopupGotoNextSymbol")->isVisible());
    EXPECT_FALSE(Item("PopUpPlaceMecAccessory")->isVisible());
}

TEST_F(PopupMenuTest, SixPluginsBindTheFirstFiveAndAFavouriteRunsAtOnce)
{
    std::vector<int> Runs(6, 0);
    SetPopupPluginProvider([&Runs] {
        std::vector<TPopupPlugin> List;
        for (int I = 0; I < 6; ++I)
            List.push_back({QStringLiteral("Plug-in %1").arg(I + 1), true, true, {}, [&Runs, I] {
                                ++Runs[size_t(I)];
                            }});
        return List;
    });
    Open();
    for (int I = 1; I <= 5; ++I) {
        QAction* Plugin = Item(QStringLiteral("PopupPlugin%1").arg(I).toLatin1().constData());
        EXPECT_TRUE(Plugin->isVisible()) << I;
        EXPECT_EQ(Plugin->text(), QStringLiteral("Plug-in %1").arg(I));
    }
    // Shift bound to the second plug-in: it runs and no menu shows.
    Defs()->SetInt(kk_PopUpShift, IndexOf("PopupPlugin2"));
    Shown = 0;
    Open(Qt::ShiftModifier);
    EXPECT_EQ(Shown, 0);
    EXPECT_EQ(Runs, (std::vector<int>{0, 1, 0, 0, 0, 0}));
    // A favourite whose item is hidden now runs nothing: the menu shows.
    Defs()->SetInt(kk_PopUpCtrl, IndexOf("PopupCut"));
    Open(Qt::ControlModifier);
    EXPECT_EQ(Shown, 1);
    EXPECT_EQ(Runs[1], 1);
    // Ctrl after Shift wins when its item can run.
    Defs()->SetInt(kk_PopUpCtrl, IndexOf("PopupPlugin3"));
    // Both keys are bound to plug-ins that can run. Only the third one does: Runs[2] becomes 1 and
    // Runs[1] stays at 1.
    Open(Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(Runs, (std::vector<int>{0, 1, 1, 0, 0, 0}));
}

TEST_F(PopupMenuTest, AnEmbeddedObjectHasOneVerbMenuAfterTwoOpenings)
{
    Facts.AnyObjectSelected = true;
    Facts.HasPicture = true;
    Facts.OleVerbs = QStringList{QStringLiteral("Edit"), QStringLiteral("Open")};
    Open();
    // The second opening must replace the verb menu of the first and not add another.
    Open();
    int OleMenus = 0;
    for (QAction* A : Form->StdPopupMenu()->actions())
        OleMenus += A->objectName() == u"OleMenu";
    EXPECT_EQ(OleMenus, 1);
    EXPECT_EQ(Form->StdPopupMenu()->actions().last()->menu()->actions().size(), 2);
    // The verbs stay in Facts, so it is the missing picture that takes the verb menu away.
    Facts.HasPicture = false;
    Open();
    EXPECT_NE(Form->StdPopupMenu()->actions().last()->objectName(), QStringLiteral("OleMenu"));
}

TEST_F(PopupMenuTest, TheFavouritesDialogShowsNoneForAnIndexPastTheMenu)
{
    Open();
    QMenu* Menu = Form->StdPopupMenu();
    const int Cut = IndexOf("PopupCut");
    {
        // 9999 lies past the last action, so the Shift box stands on its first entry, for which
        // IndexOf gives -1.
        TPopupFavoritesDialog Dialog(Menu, 9999, Cut, Cut);
        EXPECT_EQ(Dialog.ShiftBox()->currentIndex(), 0);
        EXPECT_EQ(Dialog.IndexOf(Dialog.ShiftBox()), -1);
        // Two keys may be bound to one command.
        EXPECT_EQ(Dialog.IndexOf(Dialog.CtrlBox()), Cut);
        EXPECT_EQ(Dialog.IndexOf(Dialog.AltBox()), Cut);
        EXPECT_EQ(Dialog.ShiftBox()->findText(CleanMenuCaption(GetLanguageText(1154))) >= 0, true);
    }
    // Program type 1 offers no net commands.
    SetProgramType(1);
    TPopupFavoritesDialog Dialog(Menu, -1, -1, -1);
    EXPECT_LT(Dialog.ShiftBox()->findText(CleanMenuCaption(GetLanguageText(1154))), 0);
    EXPECT_LT(Dialog.ShiftBox()->findText(CleanMenuCaption(GetLanguageText(1778))), 0);
}

TEST_F(PopupMenuTest, NothingOpensWhileTheProgramWaitsForATool)
{
    // The whole way through Open is taken, but the runner is not called until ApplicationIdleOff.
    // The search state must have ended by then.
    Form->ApplicationIdle();
    Open();
    EXPECT_EQ(Shown, 0);
    Form->ApplicationIdleOff();
    Open();
    EXPECT_EQ(Shown, 1);
    EXPECT_EQ(Form->SearchState(), ss_EndSearch);
}

// While an outside command program asks for the drawing's pop-up, a right click tells it instead
// of opening the standard menu; the menu it fills by name then opens at the click.
TEST_F(PopupMenuTest, ARightClickGoesToTheOutsideProgramWhoseMenuOpensAtTheClick)
{
    TRecordingTransport Transport;
    std::vector<std::pair<QMenu*, QPoint>> Opened;
    // Replaces the fixture's counter, because this test must know which menu opened and where.
    SetPopupMenuRunner([&Opened](QMenu* AMenu, const QPoint& AAt) {
        Opened.push_back({AMenu, AAt});
    });
    Form->Updatemenus(false);
    Doc->FormMouseDown(mbRight, Qt::NoModifier, 40, 30);
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Opened[0].first, Form->StdPopupMenu());
    // From now on a right click posts message 0x9200 to 55 and opens nothing, so Opened stays at
    // 1.
    ASSERT_TRUE(CmdCtrl()->SetExtPopupCmd(55, 0x9200));
    Doc->FormMouseDown(mbRight, Qt::NoModifier, 40, 30);
    EXPECT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Transport.Posted, (std::vector<TPosted>{{55, 0x9200, 0, 0}}));
    auto* Outside = Form->findChild<QMenu*>(QStringLiteral("ExtPopupMenu"));
    ASSERT_TRUE(Outside);
    Outside->addAction(QStringLiteral("Client command"));
    // No position is passed: the menu opens at the point of the last right click, 40, 30 in the
    // window, turned into screen coordinates.
    Form->ShowExtPopupMenu();
    ASSERT_EQ(Opened.size(), 2u);
    EXPECT_EQ(Opened[1].first, Outside);
    EXPECT_EQ(Opened[1].second, Doc->mapToGlobal(QPoint(40, 30)));
    // Message 0 ends the request. The next click opens a menu directly again, and Posted keeps its
    // single entry.
    ASSERT_TRUE(CmdCtrl()->SetExtPopupCmd(55, 0));
    Doc->FormMouseDown(mbRight, Qt::NoModifier, 40, 30);
    EXPECT_EQ(Opened.size(), 3u);
    EXPECT_EQ(Transport.Posted.size(), 1u);
}
