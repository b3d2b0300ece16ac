/*
 * Drives the terminal row editor and the automatic grouping setup through real windows, with
 * scripted answers in place of a user. Tests place terminals, open a row through the registered
 * service, act on tabs, boxes or buttons at computed points, and then compare the box numbers, the
 * symbols and the count of undo steps. The setup tests instead fill the dialog's form from a
 * callback and read the stored settings back. An answer has to be queued before the action that
 * asks for it.
 */
#include "TermRowFixture.h"

#include "commandcontrol/DocumentWindow.h"
#include "docwindow/DocCommandServices.h"
#include "platform/rtl/Exceptions.h"
#include "selection/SelectStatus.h"
#include "uikit/TabSet.h"
#include "wizard/AutoGroupSetup.h"
#include "wizard/RegisterWizard.h"
#include "wizard/TerminalRowDlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollBar>

using termtest::TermRowTest;

namespace {

class TerminalRowDlgTest : public TermRowTest {
protected:
    TerminalRowDlgTest() { RegisterWizard(); }
    ~TerminalRowDlgTest() override
    {
        // This body runs before the base destructor, so the editor is destroyed while its window
        // and the host still exist. Clearing the services afterwards keeps the registration from
        // reaching the next test.
        if (Window)
            DestroyTerminalRowDlg(*Window);
        SetTerminalRowServices({});
    }
    // The window's editor showing row ARow.
    TTerminalRowDlg& Open(TDocWindow& AWindow, const QString& ARow)
    {
        // Takes the way through the registered services instead of creating the editor directly. A
        // second call for the same window finds its editor again and shows it, even after it was
        // closed.
        TerminalRowServices().AddTerminalRow(AWindow, ARow);
        TTerminalRowDlg* E = TerminalRowDlgOf(AWindow);
        EXPECT_NE(E, nullptr);
        return *E;
    }
    static QPoint Inner(const TTerminalRowDlg& E, int ABox)
    {
        return E.BoxList()->BoxRect(ABox).center();
    }
    // A point 8 pixels to the right of the last box at half its height, which the editor takes as
    // the end of the row. It needs at least one box.
    static QPoint BehindLast(const TTerminalRowDlg& E)
    {
        const QRect R = E.BoxList()->BoxRect(int(E.Boxes().size()) - 1);
        return {R.right() + 8, R.center().y()};
    }
    static QPoint Centre(const TRect& R)
    {
        return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
    }
    static std::vector<QString> Numbers(const TTerminalRowDlg& E)
    {
        std::vector<QString> R;
        for (const TTerminalBoxListItem& B : E.Boxes())
            R.push_back(B.TerminalNo);
        return R;
    }
};

} // namespace

TEST_F(TerminalRowDlgTest, OnlyTheActiveWindowsEditorShowsAndAClosedOneStaysHidden)
{
    QWidget Plain;
    // The editor accepts only a document window as parent; a plain widget makes the constructor
    // throw.
    EXPECT_THROW({ TTerminalRowDlg Dlg(&Plain); }, EInvalidOperation);
    PutRow("X1", {{"1"}});
    auto Second = std::make_unique<TDocWindow>();
    Second->ChangePage(1, false, false);
    TTerminalRowDlg& E1 = Open(*Window, "X1");
    TTerminalRowDlg& E2 = Open(*Second, "X1");
    // Naming one window as active shows its editor and hides that of the other window, which the
    // next call checks the other way round.
    ShowTerminalRowDialogs(*Window, true);
    EXPECT_TRUE(E1.isVisible());
    EXPECT_FALSE(E2.isVisible());
    ShowTerminalRowDialogs(*Second, true);
    EXPECT_FALSE(E1.isVisible());
    EXPECT_TRUE(E2.isVisible());
    E2.close();
    // Closing leaves a mark that outlives changes of the active window: going to the first window
    // and back does not bring the editor up again.
    EXPECT_TRUE(E2.Hidden());
    ShowTerminalRowDialogs(*Window, true);
    ShowTerminalRowDialogs(*Second, true);
    EXPECT_FALSE(E2.isVisible());
    // The command shows it again; symbol design mode hides every editor.
    Open(*Second, "X1");
    EXPECT_TRUE(E2.isVisible());
    ShowTerminalRowDialogs(*Second, false);
    EXPECT_FALSE(E2.isVisible());
    // The window's end takes its editor along.
    DestroyTerminalRowDlg(*Second);
    Second.reset();
    // Looking up the first window still gives the same editor, so destroying the second one's left
    // it alone.
    EXPECT_EQ(TerminalRowDlgOf(*Window), &E1);
}

TEST_F(TerminalRowDlgTest, TabsAreFoundByNameInAnyCaseAndTheLastCannotBeClosed)
{
    PutRow("X1", {{"1"}, {"2"}});
    PutRow("X2", {{"5"}});
    TTerminalRowDlg& E = Open(*Window, "X1");
    E.AddTerminalRow("X2", false);
    // "x1" matches the existing tab "X1", so no third tab appears. The true selects the tab, while
    // the false above adds X2 without leaving X1.
    E.AddTerminalRow("x1", true);
    EXPECT_EQ(E.Tabs()->Tabs(), (QStringList{"X1", "X2"}));
    // Tab rectangles are read in this test only after the strip has been painted to an image; keep
    // that order after tabs are added or closed.
    E.Tabs()->PaintToImage();
    EXPECT_EQ(E.Tabs()->TabIndex(), 0);
    EXPECT_EQ(E.Boxes().size(), 2u);
    const QPoint OverTab = Centre(E.Tabs()->ItemRect(1));
    // Preparing the menu over a tab also selects it, so the boxes change to row X2 and CloseTab
    // then acts on that tab.
    E.PrepareTabMenu(OverTab);
    EXPECT_TRUE(E.PopupCloseTab->isEnabled());
    EXPECT_TRUE(E.PopupCloseTab->isVisible());
    EXPECT_EQ(E.Tabs()->TabIndex(), 1);
    EXPECT_EQ(Numbers(E), (std::vector<QString>{"5"}));
    E.CloseTab();
    EXPECT_EQ(E.Tabs()->Tabs(), (QStringList{"X1"}));
    E.Tabs()->PaintToImage();
    EXPECT_EQ(Numbers(E), (std::vector<QString>{"1", "2"}));
    E.PrepareTabMenu(Centre(E.Tabs()->ItemRect(0)));
    EXPECT_FALSE(E.PopupCloseTab->isEnabled());
    // Two pixels from the right edge there is no tab, and the entry is hidden. Over the last
    // remaining tab it is only disabled.
    E.PrepareTabMenu(QPoint(E.Tabs()->width() - 2, 2));
    EXPECT_FALSE(E.PopupCloseTab->isVisible());
}

TEST_F(TerminalRowDlgTest, BoxesDropInFrontOfATargetOrAtTheEndButNotJustBehindThemselves)
{
    PutRow("X1", {{"1"}, {"2"}, {"3"}, {"4"}});
    TTerminalRowDlg& E = Open(*Window, "X1");
    E.SelectBoxes({0});
    // A drop goes in front of the target. Box 0 on itself or in front of box 1 would stay where it
    // is, so both are refused; box 2 is the first real move.
    EXPECT_FALSE(E.CanDropBoxes(Inner(E, 0)));
    EXPECT_FALSE(E.CanDropBoxes(Inner(E, 1)));
    EXPECT_TRUE(E.CanDropBoxes(Inner(E, 2)));
    EXPECT_TRUE(E.CanDropBoxes(BehindLast(E)));
    E.DropBoxes(BehindLast(E));
    EXPECT_EQ(Numbers(E), (std::vector<QString>{"2", "3", "4", "1"}));
    E.SelectBoxes({3});
    // Box 3 is now the "1" moved before. In front of box 1, the "3", it turns 2 3 4 1 into 2 1 3
    // 4.
    E.DropBoxes(Inner(E, 1));
    EXPECT_EQ(Numbers(E), (std::vector<QString>{"2", "1", "3", "4"}));
    EXPECT_EQ(Steps(), 2);
    WindowUndo(*Window, 1);
    // The undo works on the drawing, so the editor reloads its current row before the boxes are
    // compared. Only the second move is taken back.
    E.UpdateCurrent();
    EXPECT_EQ(Numbers(E), (std::vector<QString>{"2", "3", "4", "1"}));
}

TEST_F(TerminalRowDlgTest, AButtonJoinsOnlyItsOwnNumberAndBehindTheLastBoxStandsAlone)
{
    PutRow("X1", {{"3", 1}, {"4", 2}});
    PutRow("X1", {{"4"}}, AddPage("2"));
    TTerminalRowDlg& E = Open(*Window, "X1");
    // Group 0 comes before the numbered groups, so the "4" from the second page is box 0, followed
    // by "3" of group 1 and "4" of group 2.
    ASSERT_EQ(Numbers(E), (std::vector<QString>{"4", "3", "4"}));
    EXPECT_FALSE(E.CanDropButton(1, Inner(E, 1).x()));
    Answerer.ThenMessage(1);
    // The arguments are the box, the button within it and the x position of the drop. "3" on "4"
    // differs in number, so the message appears and no step is added.
    E.DropButton(1, 0, Inner(E, 2).x());
    ASSERT_EQ(Answerer.Asked().size(), 1u);
    EXPECT_EQ(Answerer.Asked()[0].Text,
              "Only terminals with the same terminal number can form one group.");
    EXPECT_EQ(Steps(), 0);
    // The ungrouped "4" joins the component of the other "4", then leaves it for the end.
    E.DropButton(0, 0, Inner(E, 2).x());
    EXPECT_EQ(Numbers(E), (std::vector<QString>{"3", "4"}));
    // Box 1 now holds both "4" symbols, and its second button leaves. Behind the last box it
    // becomes a terminal of its own, which makes three boxes again; the two accepted drops are the
    // two steps.
    E.DropButton(1, 1, BehindLast(E).x());
    EXPECT_EQ(Numbers(E), (std::vector<QString>{"3", "4", "4"}));
    EXPECT_EQ(Steps(), 2);
}

TEST_F(TerminalRowDlgTest, TheLogOfAGroupingThatChangedNothingSaysSo)
{
    PutRow("X1", {{"1"}, {"2"}});
    TTerminalRowDlg& E = Open(*Window, "X1");
    // With both joining and splitting off, the remaining defaults find nothing to do: "1" and "2"
    // are already in natural order, have no article and no fixed level count is set.
    Settings->SetAutoGroupDifferendTermNosEqualsDifferendComponents(false);
    Settings->SetAutoGroupSameTermNoEqualsSameComponent(false);
    Answerer.Then(TDialogKind::ListWindow, 1);
    E.AutoGroupShown(true);
    ASSERT_EQ(Answerer.Asked().size(), 1u);
    EXPECT_EQ(Answerer.Asked()[0].Caption, "Autogroup Log: ");
    EXPECT_EQ(Answerer.Asked()[0].Items, QStringList{"No change!"});
    EXPECT_EQ(Steps(), 0);
}

TEST_F(TerminalRowDlgTest, GroupingAllShownRowsIsOneStepAndShowsTheTabSelectedBefore)
{
    const std::vector<TGdrSymbol*> X1 = PutRow("X1", {{"1"}, {"1"}, {"2"}});
    const std::vector<TGdrSymbol*> X2 = PutRow("X2", {{"7"}, {"7"}});
    // Tabs stand in the order they were opened, X2 at 0 and X1 at 1. The last call names a tab
    // that exists and passes false, so X1 stays selected and must still be shown after the
    // grouping.
    TTerminalRowDlg& E = Open(*Window, "X2");
    E.AddTerminalRow("X1", true);
    E.AddTerminalRow("X2", false);
    Answerer.ThenMessage(1);
    E.AutoGroupAllShown();
    EXPECT_EQ(Answerer.Asked().at(0).Text, "The terminal rows have been grouped.");
    EXPECT_EQ(E.Tabs()->TabIndex(), 1);
    // The two "1" joined are one terminal now.
    ASSERT_EQ(Numbers(E), (std::vector<QString>{"1", "2"}));
    EXPECT_NE(E.Boxes()[0].GroupID, 0);
    EXPECT_EQ(E.Handler().Terminals(0).SymbolsCount(), 2);
    // X2 is not the shown tab, so its result is read from the symbols. They must share a group
    // other than 0.
    EXPECT_NE(X2[0]->MainGroupIndex(), 0);
    EXPECT_EQ(X2[0]->MainGroupIndex(), X2[1]->MainGroupIndex());
    EXPECT_EQ(Steps(), 1);
    WindowUndo(*Window, 1);
    // One undo has to bring back both rows, since they were grouped in the same step.
    EXPECT_EQ(Groups(X1), (std::vector<Integer>{0, 0, 0}));
    EXPECT_EQ(Groups(X2), (std::vector<Integer>{0, 0}));
}

namespace {

using TSetupFill = std::function<void(TFormTerminalRowAutoGroupSetup&)>;

class AutoGroupSetupTest : public TermRowTest {
protected:
    // Opens the dialog, lets AFill act as the user and closes it.
    void Close(const TSetupFill& AFill)
    {
        // The answer is queued first, because ShowAutoGroupSetup runs the dialog to its end. The
        // callback gets the live form, and the result 1 then closes it with its values stored. A
        // failed ASSERT_NE leaves only the callback, so AFill is not called with null.
        Answerer.Then(TDialogKind::Form, 1, [AFill](TDialogRequest& R) {
            auto* F = qobject_cast<TFormTerminalRowAutoGroupSetup*>(R.Form);
            ASSERT_NE(F, nullptr);
            AFill(*F);
        });
        ShowAutoGroupSetup(nullptr);
    }
};

} // namespace

TEST_F(AutoGroupSetupTest, DefaultsShowAndStayAfterClosing)
{
    Close([](TFormTerminalRowAutoGroupSetup& F) {
        EXPECT_TRUE(F.ChkAlfaNumSort->isChecked());
        EXPECT_TRUE(F.ChkDifferendTermNosEqualsDifferendComponents->isChecked());
        EXPECT_TRUE(F.ChkSameTermNoEqualsSameComponent->isChecked());
        EXPECT_TRUE(F.ChkLayeringUsingDB->isChecked());
        EXPECT_FALSE(F.ChkLayered->isChecked());
        // The field offers 1 although levels are off. What gets stored in that state is 0, as the
        // last line of the section shows.
        EXPECT_EQ(F.EditNumberOfLayersPrComponent->text(), "1");
        EXPECT_EQ(F.windowTitle(), "Automatic grouping");
    });
    // Closing wrote all five keys, the defaults too; every read goes to the file.
    TStringList Keys;
    Settings->ReadUserSection(QStringLiteral("ShowTermRowWindow"), &Keys);
    QStringList Lines;
    for (int I = 0; I < Keys.Count(); ++I)
        Lines << Keys.Strings(I);
    EXPECT_EQ(Lines, QStringList({"AutoGroupAlfaNumSort=1",
                                  "AutoGroupDifferendTermNosEqualsDifferendComponents=1",
                                  "AutoGroupSameTermNoEqualsSameComponent=1",
                                  "AutoGroupLayeringUsingDB=1", "NumberOfLayersPrComponent=0"}));
    const TAutoGroupSettings S = StoredAutoGroupSettings();
    EXPECT_TRUE(S.AlfaNumSort && S.DifferendTermNosEqualsDifferendComponents &&
                S.SameTermNoEqualsSameComponent && S.LayeringUsingDB);
    EXPECT_EQ(S.NumberOfLayersPrComponent, 0);
}

TEST_F(AutoGroupSetupTest, TheNumberOfLevelsIsStoredOnlyWhenChecked)
{
    const struct {
        bool Checked;
        const char* Text;
        Integer Stored;
    } Cases[] = {{true, "abc", 1}, {true, "3", 3}, {false, "5", 0}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Text);
        Close([&](TFormTerminalRowAutoGroupSetup& F) {
            F.ChkLayered->setChecked(C.Checked);
            F.EditNumberOfLayersPrComponent->setText(C.Text);
            F.ChkAlfaNumSort->setChecked(false);
        });
        EXPECT_EQ(Settings->AutoGroupNumberOfLayersPrComponent(), C.Stored);
        // A second, unrelated box is cleared as well, to see that the level count is not the only
        // value written.
        EXPECT_FALSE(Settings->AutoGroupAlfaNumsort());
        EXPECT_EQ(StoredAutoGroupSettings().NumberOfLayersPrComponent, C.Stored);
    }
}

// The command opens the row of the selected terminal (named without its sub name); the editor
// then follows the drawing's selection to the tab and boxes of the selected symbols.
TEST_F(TerminalRowDlgTest, TheCommandOpensTheSelectedRowAndTheEditorFollowsTheSelection)
{
    const std::vector<TGdrSymbol*> X1 = PutRow("X1", {{"1"}, {"2"}});
    const std::vector<TGdrSymbol*> X2 = PutRow("X2", {{"5"}, {"6"}});
    X1[1]->SymbolTexts()->SetStringNameSubName("2");
    TSelectStatus* Sel = Window->SelectStatus();
    ASSERT_NE(Sel, nullptr);
    // Setting CurSymbol does not tell the editor anything by itself. The command reads it when
    // called, while the later changes need OnSelectionChangedMC fired by hand.
    Sel->CurSymbol = X1[1];
    CallDocHandler(Window.get(), "FunctionsShowTermRow", nullptr);
    TTerminalRowDlg* E = TerminalRowDlgOf(*Window);
    ASSERT_NE(E, nullptr);
    EXPECT_EQ(E->Tabs()->Tabs(), QStringList{"X1"});
    EXPECT_EQ(Numbers(*E), (std::vector<QString>{"1", "2"}));
    E->AddTerminalRow("X2", false);
    Sel->CurSymbol = X2[1];
    Window->OnSelectionChangedMC()->Fire(Window.get());
    EXPECT_EQ(E->Tabs()->TabIndex(), 1);
    // The selected symbol is the "6", the second terminal of X2, hence tab 1 and box 1.
    EXPECT_EQ(E->SelectedIndexes(), TIntegerArray{1});
    // With no symbol selected the editor clears its box selection instead of keeping the old one.
    Sel->CurSymbol = nullptr;
    Window->OnSelectionChangedMC()->Fire(Window.get());
    EXPECT_TRUE(E->SelectedIndexes().empty());
}

// Narrow tabs keep their width and the widest are cut to one common width. For 30, 100 and 90 in
// 150, the 30 stays and the other two share 120, so 60 each. The minimum of 25 wins over the
// space: 80 and 90 in 20 give 25 each, more than is available.
TEST(ShrinkTabWidths, TheWidestShareWhatTheNarrowOnesLeave)
{
    const struct {
        const char* Name;
        std::vector<int> Widths;
        int Available;
        std::vector<int> Want;
    } Cases[] = {
        {"all fit", {30, 50, 40}, 120, {30, 50, 40}},
        {"the widest cut", {30, 100, 90}, 150, {30, 60, 60}},
        {"all cut", {80, 90}, 100, {50, 50}},
        {"not below the minimum", {80, 90}, 20, {25, 25}},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(ShrinkTabWidths(C.Widths, C.Available, 25), C.Want) << C.Name;
}

TEST_F(TerminalRowDlgTest, TabsOfLongRowNamesShrinkToFitInsteadOfScrolling)
{
    PutRow("X1", {{"1"}});
    TTerminalRowDlg& E = Open(*Window, QStringLiteral("X1"));
    const QString Long = QStringLiteral("=PLANT+CABINET-X");
    for (int I = 2; I <= 4; ++I)
        E.AddTerminalRow(Long + QString::number(I), false);
    // 260 pixels are too narrow for the three long names, so these are cut to one width while all
    // four tabs remain visible. The caption is measured with a space on either side, and the wide
    // strip below must give exactly that width.
    E.Tabs()->resize(260, E.Tabs()->height());
    E.Tabs()->PaintToImage();
    EXPECT_EQ(E.Tabs()->VisibleTabs(), 4);
    EXPECT_TRUE(E.Tabs()->Scroller()->isHidden());
    const std::vector<TTabPos>& Tabs = E.Tabs()->TabPositions();
    ASSERT_EQ(Tabs.size(), 4u);
    EXPECT_LT(Tabs[1].Width,
              E.Tabs()->fontMetrics().horizontalAdvance(u' ' + Long + QStringLiteral("2 ")));
    EXPECT_EQ(Tabs[1].Width, Tabs[3].Width);
    EXPECT_LE(Tabs[3].StartPos + Tabs[3].Width, 260);
    // A wide strip gives every tab its whole caption.
    E.Tabs()->resize(900, E.Tabs()->height());
    E.Tabs()->PaintToImage();
    EXPECT_EQ(E.Tabs()->TabPositions()[1].Width,
              E.Tabs()->fontMetrics().horizontalAdvance(u' ' + Long + QStringLiteral("2 ")));
}
