// The object-group manager: its modes over a selection, and create, merge, remove, rename and
// explode as one undo step each.

#include "dialogs/ObjGrpManager.h"

#include "dialogs/RegisterEditorDialogs3.h"
#include "docwindow/DocWindowServices.h"
#include "editing/MainUndoList.h"
#include "editing/ObjGrpCommands.h"
#include "editing/RegisterEditing.h"
#include "editing/WindowUndo.h"
#include "foundation/Language.h"
#include "main/dialogs/tests/FormAnswer.h"
#include "main/dialogs/tests/PageWindowFixture.h"
#include "model/Line.h"
#include "platform/rtl/SysUtils.h"
#include "selection/AreaLists.h"
#include "selection/SelectStatus.h"
#include "symbols/ObjectGroups.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// Gives each test one page with four two-pin symbols in a row, none of them grouped. Tests name
// the symbols by their index in Symbols, group or select some of them, and then let a scripted
// answer press the manager's buttons.
class ObjGrpManagerTest : public dlgtest::PageWindowTest {
protected:
    ObjGrpManagerTest()
    {
        RegisterEditing();
        RegisterEditorDialogs3();
        TDocWindow::SetObjectGroupHints(true);
        MakePages({"1"});
        for (int I = 0; I < 4; ++I)
            Symbols.push_back(undotest::AddTwoPin(Page(), {10000 * (I + 1), 20000, 0}));
    }
    // The switch is static and outlives the window, so it is turned off again for later tests.
    ~ObjGrpManagerTest() override { TDocWindow::SetObjectGroupHints(false); }
    TDocPage& Page() const { return *Window->CurPage(); }
    TSelectStatus& Sel() const { return *Window->SelectStatus(); }
    TObjGrps& Groups() const { return *Page().ObjGrps(); }
    // The page's group AId named AName holding the symbols of AIndexes.
    void Group(Integer AId, const String& AName, std::initializer_list<int> AIndexes)
    {
        // A group is stored in two places: an entry with ID and name in the page's list, and the
        // ID on each member symbol, where 0 means no group. The tests therefore check both
        // Groups() and Ids().
        Groups().AddObjGrp(AId, AName);
        for (const int I : AIndexes)
            Symbols[size_t(I)]->SetObjGrpID(AId);
    }
    // An area selection of these symbols.
    void SelectArea(std::initializer_list<int> AIndexes)
    {
        // The area is emptied first, so a second call in one test replaces the selection instead
        // of adding to it.
        selection_detail::ReplaceSymbols(*Sel().CurArea, nullptr);
        for (const int I : AIndexes)
            selection_detail::AddSymbol(*Sel().CurArea, Symbols[size_t(I)]);
        Sel().HiLiArea = true;
    }
    // The manager's form is asked first: queue it before the answers of what it asks.
    template <class F> void Expect(F AFill)
    {
        // The manager always closes with Rejected. Its buttons change the drawing while it is
        // open, so closing it this way loses nothing.
        dlgtest::AnswerForm<TObjGrpManager>(Answerer, QDialog::Rejected, AFill);
    }
    void Show() { SymbolDialogServices().ShowObjGrpManager(*Window); }
    template <class F> void Open(F AFill)
    {
        Expect(AFill);
        Show();
    }
    std::vector<Integer> Ids() const
    {
        // The IDs come in the order of Symbols, so {4, 0, 0, 0} means that only the first symbol
        // is in group 4.
        std::vector<Integer> V;
        for (const TGdrSymbol* S : Symbols)
            V.push_back(S->ObjGrpID());
        return V;
    }
    String LastTitle() const
    {
        const TMainUndoList& H = *Window->MainUndoList();
        // Steps count from 0 and the newest is last, so at least one step must exist.
        return H.StepTitle(H.Count() - 1);
    }
    std::vector<TGdrSymbol*> Symbols;
};

TEST_F(ObjGrpManagerTest, APageWithoutGroupsAndNothingSelected)
{
    // The checks sit in a lambda that would pass silently if it never ran; this flag proves that
    // the form was opened.
    bool Shown = false;
    Open([&](TObjGrpManager& F) {
        Shown = true;
        EXPECT_EQ(F.SelectionMode, sm_NothingSelected);
        // Row 0 is the header. A page without groups still has one row below it, and that row's
        // group ID is 0.
        EXPECT_EQ(F.AdvStringGridObjGrpOnPage->rowCount(), 2);
        EXPECT_EQ(F.GroupIdOfRow(1), 0);
        for (QPushButton* B : {F.ButtonSelectObjGrp, F.ButtonRenameObjGrp, F.ButtonExplodeObjGrp,
                               F.ButtonCreateRemoveObjGrp})
            EXPECT_FALSE(B->isEnabled()) << B->text().toStdString();
        EXPECT_FALSE(F.PanelObjGrpOnPage->isHidden());
    });
    EXPECT_TRUE(Shown);
    // Without object groups the command shows nothing.
    TDocWindow::SetObjectGroupHints(false);
    // No answer is queued for this call, because no form may open.
    SymbolDialogServices().ShowObjGrpManager(*Window);
}

TEST_F(ObjGrpManagerTest, UngroupedObjectsBecomeANewGroupInOneStep)
{
    SelectArea({0, 2});
    const int Steps = Window->MainUndoList()->Count();
    Expect([](TObjGrpManager& F) {
        EXPECT_EQ(F.SelectionMode, sm_ItemsNotInObjGrp);
        // Opened over a selection, only the selection list shows.
        EXPECT_TRUE(F.PanelObjGrpOnPage->isHidden());
        EXPECT_EQ(F.ButtonCreateRemoveObjGrp->text(), GetLanguageText(4713));
        // The header and one row for each of the two selected symbols.
        EXPECT_EQ(F.AdvStringGridCurrentSelection->rowCount(), 3);
        EXPECT_TRUE(F.AdvStringGridCurrentSelection->item(1, 0)->text().startsWith(
            GetLanguageText(4728) + u'.'));
        F.ButtonCreateRemoveObjGrpClick();
    });
    Answerer.Then(TDialogKind::TextInput, 1, [](TDialogRequest& R) { R.Value = "Pumps"; });
    Show();
    ASSERT_EQ(Groups().Count(), 1);
    // The program picks the new ID, so it is read back rather than assumed.
    const Integer Id = Groups().GetItem(0)->ObjGrpID();
    EXPECT_EQ(Groups().GetItem(0)->ObjGrpName(), QStringLiteral("Pumps"));
    EXPECT_EQ(Ids(), (std::vector<Integer>{Id, 0, Id, 0}));
    EXPECT_EQ(Window->MainUndoList()->Count(), Steps + 1);
    EXPECT_EQ(LastTitle(), TMainUndoList::MakeTitle(4709, 4716, QStringLiteral("\"Pumps\"")));
    // One undo must take back both halves: the entry in the list and the IDs on the symbols.
    WindowUndo(*Window, 1);
    EXPECT_EQ(Groups().Count(), 0);
    EXPECT_EQ(Ids(), (std::vector<Integer>{0, 0, 0, 0}));
}

TEST_F(ObjGrpManagerTest, NamesAreRefusedBlankOrTakenInAnyCase)
{
    Group(1, QStringLiteral("Pumps"), {1});
    // The first name is only blanks, and the second differs from the existing "Pumps" in case
    // alone.
    for (const char* Name : {"  ", "pUMPS"}) {
        SelectArea({0});
        Expect([](TObjGrpManager& F) { F.ButtonCreateRemoveObjGrpClick(); });
        Answerer.Then(TDialogKind::TextInput, 1, [Name](TDialogRequest& R) { R.Value = Name; });
        // Answers the message that refuses the name. Nothing more is queued: after a refusal the
        // name is not asked for again.
        Answerer.ThenMessage(1);
        ShowObjGrpManager(&Sel(), &Page(), Window->DrawControl(), Window.get());
        EXPECT_EQ(Groups().Count(), 1) << Name;
    }
    // The message quotes the name in capitals: "pUMPS" appears as "PUMPS".
    EXPECT_EQ(Answerer.Asked().back().Text,
              Format(GetLanguageText(4735), {QStringLiteral("PUMPS")}))
        << Answerer.Asked().back().Text.toStdString();
    // No value means that the name is accepted.
    EXPECT_EQ(ObjGrpNameRefusal(&Groups(), QStringLiteral("Fans")), std::nullopt);
}

TEST_F(ObjGrpManagerTest, OneGroupWithUngroupedObjectsOffersRemoval)
{
    Group(4, QStringLiteral("Motor"), {0, 1});
    SelectArea({0, 1, 2});
    Expect([this](TObjGrpManager& F) {
        EXPECT_EQ(F.SelectionMode, sm_OneObjGrpSelected);
        EXPECT_EQ(F.ButtonCreateRemoveObjGrp->text(), GetLanguageText(4727));
        // The second symbol's row only, which becomes the drawing's selection.
        F.AdvStringGridCurrentSelection->selectRow(2);
        const TSymbols* Chosen = Sel().CurArea->Symbols();
        ASSERT_TRUE(Chosen && Chosen->Count() == 1);
        EXPECT_EQ(Chosen->GetItem(0), Symbols[1]);
        F.ButtonCreateRemoveObjGrpClick();
    });
    Answerer.ThenMessage(1);
    Show();
    // Only the chosen symbol leaves. Symbol 0 stays in group 4, and the group keeps its entry.
    EXPECT_EQ(Ids(), (std::vector<Integer>{4, 0, 0, 0}));
    EXPECT_EQ(LastTitle(), TMainUndoList::MakeTitle(4709, 4720, String()));
    EXPECT_EQ(Groups().Count(), 1);
}

TEST_F(ObjGrpManagerTest, OpenedOverOneGroupTheCaptionNamesIt)
{
    Group(2, QStringLiteral("Valves"), {1, 3});
    // The selection is exactly the two members of group 2, with no loose symbol among them; the
    // button offers removal here as well.
    SelectArea({1, 3});
    Open([](TObjGrpManager& F) {
        EXPECT_EQ(F.CurrentlyViewingObjGrpId(), 2);
        EXPECT_TRUE(F.windowTitle().endsWith(QStringLiteral(" : Valves")));
        EXPECT_EQ(F.ButtonCreateRemoveObjGrp->text(), GetLanguageText(4727));
    });
}

TEST_F(ObjGrpManagerTest, TwoGroupsMergeIntoANewOneAndKeepTheirEntries)
{
    Group(1, QStringLiteral("A"), {0});
    Group(2, QStringLiteral("B"), {1});
    SelectArea({0, 1, 2});
    Expect([](TObjGrpManager& F) {
        EXPECT_EQ(F.SelectionMode, sm_MultipleObjGrpSelected);
        F.ButtonCreateRemoveObjGrpClick();
    });
    Answerer.ThenMessage(1);
    Answerer.Then(TDialogKind::TextInput, 1, [](TDialogRequest& R) { R.Value = "AB"; });
    Show();
    ASSERT_EQ(Groups().Count(), 3);
    // Asked() runs in the order of the questions: 0 is the manager's form, 1 the merge question
    // and 2 the name.
    EXPECT_EQ(Answerer.Asked()[1].Text,
              QStringLiteral("Merge selected ObjGrps to one new ObjGrp?"));
    // The new group gets ID 3, after 1 and 2. The loose symbol 2 joins it too, while the entries
    // of A and B stay in the list without members, hence the count of 3.
    EXPECT_EQ(Ids(), (std::vector<Integer>{3, 3, 3, 0}));
    // No to the question changes nothing.
    SelectArea({0, 3});
    // Symbol 0 is in group 3 by now; with symbol 3 in group 1 the selection spans two groups
    // again, so the merge question comes back.
    Symbols[3]->SetObjGrpID(1);
    Expect([](TObjGrpManager& F) { F.ButtonCreateRemoveObjGrpClick(); });
    // 2 is the No answer. No name is queued, since the refusal ends the command.
    Answerer.ThenMessage(2);
    Show();
    EXPECT_EQ(Groups().Count(), 3);
}

TEST_F(ObjGrpManagerTest, ExplodeAndRenameAreOneStepEach)
{
    Group(5, QStringLiteral("Pumps"), {0, 2});
    Group(6, QStringLiteral("Fans"), {3});
    Expect([](TObjGrpManager& F) {
        ASSERT_EQ(F.AdvStringGridObjGrpOnPage->rowCount(), 3);
        // Over no selection the group buttons wait for a group row's click.
        EXPECT_FALSE(F.ButtonExplodeObjGrp->isEnabled());
        F.AdvStringGridObjGrpOnPage->setCurrentCell(1, 0);
        // setCurrentCell only moves the cell, so the test calls ViewObjGrp itself to take the
        // click's place.
        F.ViewObjGrp(false);
        EXPECT_TRUE(F.ButtonExplodeObjGrp->isEnabled());
        F.ButtonExplodeObjGrpClick();
        EXPECT_EQ(F.AdvStringGridObjGrpOnPage->rowCount(), 2);
        // With Pumps gone, Fans has moved up from row 2 to row 1, so the same cell now stands for
        // the other group and has to be viewed again.
        F.AdvStringGridObjGrpOnPage->setCurrentCell(1, 0);
        F.ViewObjGrp(false);
        F.ButtonRenameObjGrpClick();
        EXPECT_EQ(F.AdvStringGridObjGrpOnPage->item(1, 0)->text(), QStringLiteral("Blowers"));
    });
    // The answers are used in the order of the buttons: first the question before exploding, then
    // the new name.
    Answerer.ThenMessage(1);
    Answerer.Then(TDialogKind::TextInput, 1, [](TDialogRequest& R) { R.Value = "Blowers"; });
    Show();
    // The question names the group by its ID, 5.
    EXPECT_TRUE(Answerer.Asked()[1].Text.contains(QStringLiteral(" = 5")));
    EXPECT_EQ(Ids(), (std::vector<Integer>{0, 0, 0, 6}));
    EXPECT_EQ(Groups().GetItem(0)->ObjGrpName(), QStringLiteral("Blowers"));
    // Undo runs backwards: the first takes back the renaming, the second brings group 5 back with
    // its name and its members.
    WindowUndo(*Window, 1);
    EXPECT_EQ(Groups().FindObjGrp(6)->ObjGrpName(), QStringLiteral("Fans"));
    WindowUndo(*Window, 1);
    ASSERT_NE(Groups().FindObjGrp(5), nullptr);
    EXPECT_EQ(Groups().FindObjGrp(5)->ObjGrpName(), QStringLiteral("Pumps"));
    EXPECT_EQ(Ids(), (std::vector<Integer>{5, 0, 5, 6}));
}

} // namespace
