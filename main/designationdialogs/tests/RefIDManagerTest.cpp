// The designation manager driven as a user would, through the dialog hook: views, selection,
// sorting, aspect panels and the edits, each checked against the project's store.

#include "designationdialogs/RefIDManager.h"

#include "datadialogs/SignalIDFrame.h"
#include "designationdialogs/RefIDInputForm.h"
#include "document/Drawing.h"
#include "document/RefIDDialogs.h"
#include "foundation/Language.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using TDlg = TRefIdDialog;

// Queues an answer for a form of class T. If another form appears the cast gives null and the
// assertion ends the callback before AFill is called. AFill is copied, but what it captured by
// reference must live until the form is shown.
template <class T, class F> void AnswerForm(TScriptedAnswerer& AAnswerer, int AResult, F AFill)
{
    AAnswerer.Then(TDialogKind::Form, AResult, [AFill](TDialogRequest& R) {
        auto* Form = qobject_cast<T*>(R.Form);
        ASSERT_NE(Form, nullptr);
        AFill(*Form);
    });
}

QStringList Ids(const TReferenceIDList* L)
{
    QStringList R;
    // A null list counts as empty, so callers need not check whether the aspect has a list.
    for (int I = 0; L && I < L->Count(); ++I)
        R << L->GetReferenceIDs(I)->ID();
    return R;
}

// The nodes of a tree in display order: depth as indent, then the node text.
QStringList Nodes(const QTreeWidget* T)
{
    // The iterator takes a non-const tree, hence the cast; the tree is only read.
    QStringList R;
    for (QTreeWidgetItemIterator It(const_cast<QTreeWidget*>(T)); *It; ++It) {
        // Counts the parents, so the root has no indent: =A2 below Plant gives " =A2" and its
        // child gives "  .K1".
        int Depth = 0;
        for (const QTreeWidgetItem* P = (*It)->parent(); P; P = P->parent())
            ++Depth;
        R << QString(Depth, u' ') + (*It)->text(0);
    }
    return R;
}

// Gives the first match in display order, or null. Nodes show only their own part, so a text such
// as .K1 can occur several times and the topmost one wins.
QTreeWidgetItem* NodeOf(QTreeWidget* T, const QString& AText)
{
    for (QTreeWidgetItemIterator It(T); *It; ++It)
        if ((*It)->text(0) == AText)
            return *It;
    return nullptr;
}

// Manage and Select open the dialog in the two modes and hand it to a lambda. Inside the lambda,
// Input and Message queue the answers for forms and messages that the next step opens, so they
// must be called before that step and in the order in which those appear.
class RefIDManagerTest : public ::testing::Test {
protected:
    RefIDManagerTest()
    {
        // The file's base name becomes the text of the root node, which is why the trees below
        // begin with Plant.
        D->FileName = QStringLiteral("/tmp/Plant.mrl");
        Page = doctest::AddNamedPage(*D, {"K1"});
        D->SetSaved(true);
    }
    // The dialogs the test main registered come back afterwards.
    ~RefIDManagerTest() override { SetRefIDDialogs(FOldDialogs); }
    // Taken when the fixture is built, before a test can register other dialogs.
    const TRefIDDialogs FOldDialogs = RefIDDialogs();
    TReferenceIDList* List(TAspectKind A) const { return D->ReferenceIDs()->List(A); }
    TReferenceID* Add(TAspectKind A, const QString& AID, const QString& ADis = {})
    {
        return D->ReferenceIDs()->AddID(A, AID, ADis);
    }
    // The page uses the designation.
    void Use(TReferenceID* R, TAspectKind A = asFunction)
    {
        // Comes first, as the next line works through the page's ReferenceID().
        Page->InitReferenceID();
        Page->ReferenceID()->SetItems(A, R);
    }
    template <class F> bool Manage(bool ATree, F AFill)
    {
        // The view kind is handed over as a stored setting, so it must be set before the dialog
        // opens.
        Defs()->SetBool(kk_RefIDsTreeView, ATree);
        AnswerForm<TDlg>(Answerer, 1, AFill);
        ShowRefIDManager(nullptr, D.get());
        // False if a queued form or message never appeared, so a true result also shows that each
        // expected question was asked.
        return Answerer.Pending() == 0;
    }
    template <class F>
    bool Select(bool ATree, int AResult, TObjectRefID* ARef, F AFill, QStringList* AList = nullptr)
    {
        Defs()->SetBool(kk_RefIDsTreeView, ATree);
        AnswerForm<TDlg>(Answerer, AResult, AFill);
        // Returns how the dialog was closed. Unlike Manage it does not look at pending answers.
        return SelectRefIDDialog(D.get(), ARef, AList);
    }
    // The next input form gets these texts and closes with OK (or Cancel).
    void Input(const QString& AText, const QString& ADescr = {}, bool AOk = true,
               QString* AProposed = nullptr)
    {
        AnswerForm<TFormInputRefID>(Answerer, AOk ? 1 : 0, [=](TFormInputRefID& F) {
            // The proposal is read before the typed text replaces it. AProposed is captured as a
            // pointer, so its target must live until the form closes.
            if (AProposed)
                *AProposed = F.LabeledEditDesignation->text();
            F.LabeledEditDesignation->setText(AText);
            F.LabeledEditDescription->setText(ADescr);
        });
    }
    void Message(int AButton, Word AText)
    {
        Answerer.ThenMessage(AButton, [AText](TDialogRequest& R) {
            // The longest fixed part of the text between its arguments.
            QString Part;
            // For example, "Delete %s now?" splits into "Delete " and " now?", and the first is
            // kept as the longer one. The arguments can then be anything. On equal length the
            // earlier part stays.
            for (const QString& P : GetLanguageTextNoHotkey(AText).split("%s"))
                if (P.size() > Part.size())
                    Part = P;
            EXPECT_TRUE(R.Text.contains(Part)) << R.Text.toStdString() << " is not text " << AText;
        });
    }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
    std::unique_ptr<TDrawing> D = doctest::NewDrawing();
    TDocPage* Page = nullptr;
};

TEST_F(RefIDManagerTest, TreeNodesShowTheirPartBelowTheParentInNaturalOrder)
{
    // The order of adding is neither natural nor parent first, so both the sorting and the nesting
    // are the tree's work.
    Add(asFunction, "=A10", "ten");
    Add(asFunction, "=A2.K1", "relay");
    Add(asFunction, "=A2", "two");
    Add(asLocation, "+S1");
    EXPECT_TRUE(Manage(true, [](TDlg& F) {
        QTreeWidget* T = F.Controls(asFunction).TreeView;
        EXPECT_EQ(Nodes(T), (QStringList{"Plant", " =A2", "  .K1", " =A10"}));
        // The hint is the whole text.
        QTreeWidgetItem* K1 = NodeOf(T, ".K1");
        // The node shows .K1 alone; the full text puts the parent's =A2 back in front.
        EXPECT_EQ(F.NodeFullText(K1), "=A2.K1");
        // Sends the signal that the tree gives when the mouse enters an item, so no real pointer
        // is needed.
        emit T->itemEntered(K1, 0);
        EXPECT_EQ(T->toolTip(), "=A2.K1");
        // Only the aspects holding designations are shown once the store is in use.
        EXPECT_TRUE(F.PanelShown(asFunction));
        EXPECT_TRUE(F.PanelShown(asLocation));
        EXPECT_FALSE(F.PanelShown(asProduct));
        // Management mode: Close, no Cancel.
        EXPECT_EQ(F.RefIdOk->text(), GetLanguageText(75));
        EXPECT_TRUE(F.RefIdCancel->isHidden());
        EXPECT_TRUE(F.ActionSettings->isVisible());
    }));
}

TEST_F(RefIDManagerTest, EmptyAndLocationOnlyProjectsShowTheirPanels)
{
    // Nothing at all: all three panels, the root only (tree), no rows (list, management) or the
    // none row (list, selection).
    EXPECT_TRUE(Manage(true, [](TDlg& F) {
        for (TAspectKind A : TAspect::AllAspectKinds()) {
            EXPECT_TRUE(F.PanelShown(A));
            EXPECT_EQ(Nodes(F.Controls(A).TreeView), QStringList{"Plant"});
        }
    }));
    EXPECT_TRUE(Manage(false, [](TDlg& F) {
        for (TAspectKind A : TAspect::AllAspectKinds())
            EXPECT_EQ(F.Controls(A).ListView->topLevelItemCount(), 0);
    }));
    // Selection mode has one row more than management mode, the none row, which stands for picking
    // nothing. Row indexes therefore differ by one between the modes.
    Select(false, 0, nullptr, [](TDlg& F) {
        for (TAspectKind A : TAspect::AllAspectKinds()) {
            ASSERT_EQ(F.Controls(A).ListView->topLevelItemCount(), 1);
            EXPECT_EQ(F.Controls(A).ListView->topLevelItem(0)->text(1), GetLanguageText(1381));
        }
    });
    // One designation is enough to put the store in use, so the two empty aspects lose their
    // panels.
    Add(asLocation, "+S1");
    EXPECT_TRUE(Manage(false, [](TDlg& F) {
        EXPECT_FALSE(F.PanelShown(asFunction));
        EXPECT_TRUE(F.PanelShown(asLocation));
        EXPECT_FALSE(F.PanelShown(asProduct));
    }));
}

TEST_F(RefIDManagerTest, AspectsInUseCannotBeHiddenAndHidingAllShowsAllAgain)
{
    // A page refers to =G1, so the function aspect counts as in use; the other two designations
    // are unused.
    Use(Add(asFunction, "=G1"));
    Add(asLocation, "+S1");
    Add(asProduct, "-P1");
    EXPECT_TRUE(Manage(true, [](TDlg& F) {
        // Brings the enabled state of the menu items up to date, so it has to run before they are
        // checked.
        F.DropDownAspectsPopup();
        EXPECT_FALSE(F.DropDownItems[asFunction]->isEnabled());
        EXPECT_TRUE(F.DropDownItems[asLocation]->isEnabled());
        F.DropDownAspectsClick(asLocation, false);
        EXPECT_FALSE(F.PanelShown(asLocation));
        // Called directly, past the disabled menu item. Location is hidden already, so hiding
        // these two would leave no panel, and all three come back.
        F.DropDownAspectsClick(asFunction, false);
        F.DropDownAspectsClick(asProduct, false);
        for (TAspectKind A : TAspect::AllAspectKinds())
            EXPECT_TRUE(F.PanelShown(A));
    }));
}

TEST_F(RefIDManagerTest, UsedPagesShowAndTheViewSwitchKeepsTheSelection)
{
    TReferenceID* G1 = Add(asFunction, "=G1");
    TReferenceID* G2 = Add(asFunction, "=G2");
    Use(G1);
    EXPECT_TRUE(Manage(false, [&](TDlg& F) {
        F.SetActiveView(asFunction);
        F.SelectRefID(asFunction, G1);
        // Turns the list of using pages on; the selected =G1 has one page, hence "1 (=G1)".
        F.ShowIfPagesUsed(true);
        QListWidget* Box = F.Controls(asFunction).UsedBox;
        EXPECT_FALSE(Box->isHidden());
        ASSERT_EQ(Box->count(), 1);
        EXPECT_EQ(Box->item(0)->text(), GetLanguageText(1660) + ": 1 (=G1)");
        F.ShowUsedPagesOf(G2, asFunction);
        EXPECT_TRUE(Box->isHidden()) << "not used";
        // The selection is carried over by designation, not by row or node, so it holds in both
        // directions.
        F.SwitchView(true);
        EXPECT_EQ(F.SelectedRefID(asFunction), G1);
        EXPECT_EQ(F.CopyNode(), nullptr);
        F.SelectRefID(asFunction, G2);
        F.SwitchView(false);
        EXPECT_EQ(F.SelectedRefID(asFunction), G2);
    }));
    // The last switch was back to the list, so false is stored.
    EXPECT_FALSE(Defs()->GetBool(kk_RefIDsTreeView)) << "the view kind at closing is kept";
}

TEST_F(RefIDManagerTest, SelectionPreselectsTheLastPickAndCancelKeepsEdits)
{
    TReferenceID* G1 = Add(asFunction, "=G1");
    TReferenceID* G2 = Add(asFunction, "=G2");
    TReferenceID* S1 = Add(asLocation, "+S1");
    // Holds no designation yet, so what is in it after the dialog comes from the picks.
    TObjectRefID Ref(nullptr, false);
    // Tree: the picks are the selected nodes; the root is none.
    EXPECT_TRUE(Select(true, 1, &Ref, [&](TDlg& F) {
        F.SelectRefID(asFunction, G2);
        F.SelectRefID(asLocation, S1);
        F.SetActiveView(asFunction);
        // The caption joins the picks of the aspects, here =G2 and +S1.
        EXPECT_EQ(F.windowTitle(), GetLanguageText(1375) + " [=G2+S1]");
        // Moves the location from +S1 to the root, which takes that pick back before OK.
        F.Controls(asLocation)
            .TreeView->setCurrentItem(F.Controls(asLocation).TreeView->topLevelItem(0));
    }));
    EXPECT_EQ(Ref.Items(asFunction), G2);
    EXPECT_EQ(Ref.Items(asLocation), nullptr);
    // The list remembers the pick as an index: 1 is =G2, after =G1 at 0.
    EXPECT_EQ(List(asFunction)->ListIndex(), 1);

    // Empty designations in: the remembered pick is preselected; the none row is no pick.
    TObjectRefID Empty(nullptr, false);
    EXPECT_TRUE(Select(false, 1, &Empty, [&](TDlg& F) {
        EXPECT_EQ(F.SelectedRefID(asFunction), G2) << "remembered";
        QTreeWidget* L = F.Controls(asFunction).ListView;
        // Row 0 is the none row, so OK both returns no designation and resets the remembered index
        // to -1.
        L->setCurrentItem(L->topLevelItem(0));
    }));
    EXPECT_EQ(Empty.Items(asFunction), nullptr);
    EXPECT_EQ(List(asFunction)->ListIndex(), -1);

    // Cancel leaves the caller's designations but keeps the edits.
    TObjectRefID Kept(nullptr, false);
    // =G1 is handed in so that it can be told from a remembered pick.
    Kept.SetItems(asFunction, G1);
    EXPECT_FALSE(Select(false, 0, &Kept, [&](TDlg& F) {
        EXPECT_EQ(F.SelectedRefID(asFunction), G1) << "the caller's designation comes first";
        F.SetActiveView(asFunction);
        Input("=G3");
        F.AddDesignation(true);
    }));
    EXPECT_EQ(Kept.Items(asFunction), G1);
    // =G3 was added while =G1 was selected and stands right after it, not at the end.
    EXPECT_EQ(Ids(List(asFunction)), (QStringList{"=G1", "=G3", "=G2"}));
    // Adding changes the store at once, so the drawing is unsaved although the dialog was
    // cancelled.
    EXPECT_FALSE(D->Saved());
    // Full names: the selected node and everything below it; the root gives all.
    Add(asFunction, "=G2.K1");
    QStringList Names;
    EXPECT_TRUE(Select(
        true, 1, nullptr,
        [&](TDlg& F) {
            // =G2 brings =G2.K1 with it but leaves out =G1 and =G3; the location root brings +S1.
            F.SelectRefID(asFunction, G2);
            F.Controls(asLocation)
                .TreeView->setCurrentItem(F.Controls(asLocation).TreeView->topLevelItem(0));
        },
        &Names));
    EXPECT_EQ(Names, (QStringList{"=G2", "=G2.K1", "+S1"}));
    // The list view answers the same (the none row stands for the root).
    EXPECT_TRUE(Select(
        false, 1, nullptr,
        [&](TDlg& F) {
            // The rows are flat here, yet =G2 must still bring =G2.K1. Names is passed a second
            // time and has to hold just this answer, not both.
            F.SelectRefID(asFunction, G2);
            QTreeWidget* L = F.Controls(asLocation).ListView;
            L->setCurrentItem(L->topLevelItem(0));
        },
        &Names));
    EXPECT_EQ(Names, (QStringList{"=G2", "=G2.K1", "+S1"}));
}

TEST_F(RefIDManagerTest, HeaderClicksSortTheStoreAscendingThenDescending)
{
    // The descriptions run in another order than the texts, so a sort by either column can be told
    // apart.
    Add(asFunction, "=A10", "b");
    Add(asFunction, "=A9", "c");
    Add(asFunction, "=A1", "a");
    EXPECT_TRUE(Manage(false, [&](TDlg& F) {
        // The click reorders the store itself, not just the rows. =A9 precedes =A10 because the
        // numbers are compared by value.
        F.ListColumnClick(asFunction, 0);
        EXPECT_EQ(Ids(List(asFunction)), (QStringList{"=A1", "=A9", "=A10"}));
        EXPECT_TRUE(F.Sorting(asFunction).Increasing);
        // A second click on the same column turns the direction round.
        F.ListColumnClick(asFunction, 0);
        EXPECT_EQ(Ids(List(asFunction)), (QStringList{"=A10", "=A9", "=A1"}));
        EXPECT_FALSE(F.Sorting(asFunction).Increasing);
        EXPECT_EQ(F.Controls(asFunction).ListView->topLevelItem(0)->text(0), "=A10");
        // Another column keeps the direction.
        F.ListColumnClick(asFunction, 1);
        // Descending by description gives c, b, a, which is =A9, =A10, =A1.
        EXPECT_EQ(Ids(List(asFunction)), (QStringList{"=A9", "=A10", "=A1"}));
        EXPECT_EQ(F.Sorting(asFunction).ColumnToSort, 1);
    }));
}

TEST_F(RefIDManagerTest, AddProposesByTheSyntaxAndRefusesTakenTexts)
{
    TReferenceID* A1 = Add(asFunction, "=A1", "drive");
    struct TCase {
        const char* Name;
        bool DotIsPrefix;
        const char* Proposal;
        const char* Typed;
    };
    // The typed text is put behind the selected =A1: ".M1" gives =A1.M1 and "2" gives =A12. The
    // proposal follows the syntax, "." where the dot is a prefix and "=" where it is not.
    for (const TCase& Case :
         {TCase{"dot prefix", true, ".", ".M1"}, TCase{"no dot", false, "=", "2"}}) {
        TRefIDSyntax Syntax = D->ReferenceIDs()->Syntax();
        Syntax.SetDotIsPrefix(Case.DotIsPrefix);
        // The changed copy has to be put back into the store before the dialog opens.
        D->ReferenceIDs()->SetSyntax(Syntax);
        QString Proposed;
        EXPECT_TRUE(Manage(true, [&](TDlg& F) {
            F.SelectRefID(asFunction, A1);
            F.SetActiveView(asFunction);
            Input(Case.Typed, "", true, &Proposed);
            F.AddDesignation(true);
        })) << Case.Name;
        EXPECT_EQ(Proposed, Case.Proposal) << Case.Name;
    }
    // Both were added with =A1 selected and each goes right after it, so the later =A12 comes
    // before =A1.M1.
    EXPECT_EQ(Ids(List(asFunction)), (QStringList{"=A1", "=A12", "=A1.M1"}));
    // The new designation does not take over "drive" from the selected one.
    EXPECT_EQ(List(asFunction)->GetReferenceIDs(1)->Discription(), "");
    // A taken text selects the existing designation and says so; blank or cancelled: nothing.
    EXPECT_TRUE(Manage(false, [&](TDlg& F) {
        F.SetActiveView(asFunction);
        Input("=A12");
        Message(1, 2003);
        F.AddDesignation(true);
        // The message does not end the matter: the designation that holds the text is selected.
        EXPECT_EQ(F.SelectedRefID(asFunction)->ID(), "=A12");
        // Blank text closed with OK adds nothing, just as Cancel does below with a usable text;
        // the count stays at 3.
        Input("   ");
        F.AddDesignation(true);
        Input("=X", "", false);
        F.AddDesignation(true);
    }));
    EXPECT_EQ(List(asFunction)->Count(), 3);
}

TEST_F(RefIDManagerTest, RenamingReachesDesignationsThatBeginWithTheOldText)
{
    // =A10 is no child of =A1 but begins with the same characters, so the renaming reaches it as
    // well as =A1.K1.
    TReferenceID* A1 = Add(asFunction, "=A1");
    TReferenceID* A10 = Add(asFunction, "=A10");
    TReferenceID* Child = Add(asFunction, "=A1.K1");
    // Renames A1 to ATo in the chosen view. AAnswer is the button for the question about the other
    // designations, and 0 queues no answer for it.
    const auto Rename = [&](bool ATree, const QString& ATo, int AAnswer) {
        return Manage(ATree, [&](TDlg& F) {
            F.SetActiveView(asFunction);
            F.SelectRefID(asFunction, A1);
            // Queued before the message, since the input form appears first and the question
            // follows from what was typed.
            Input(ATo, "new");
            if (AAnswer)
                Message(AAnswer, 2019);
            F.EditItem();
            if (ATree) {
                // These texts are those of the =D1 renaming, the one call that uses the tree.
                EXPECT_EQ(Nodes(F.Controls(asFunction).TreeView),
                          (QStringList{"Plant", " =D1", "  .K1", " =D10"}));
            }
        });
    };
    // List view: the question; No leaves the others as they were, Yes renames each one.
    EXPECT_TRUE(Rename(false, "=B1", 2));
    EXPECT_EQ(Ids(List(asFunction)), (QStringList{"=B1", "=A10", "=A1.K1"}));
    EXPECT_EQ(A1->Discription(), "new");
    // Gives the designation its old text back, so that the other two begin with it again for the
    // next renaming.
    A1->SetID("=A1");
    EXPECT_TRUE(Rename(false, "=C1", 1));
    // The beginning is exchanged and the rest kept: =A10 becomes =C10 and =A1.K1 becomes =C1.K1.
    EXPECT_EQ(Ids(List(asFunction)), (QStringList{"=C1", "=C10", "=C1.K1"}));
    // Tree view: silently, and the unrelated node shows its new text at once.
    EXPECT_TRUE(Rename(true, "=D1", 0));
    EXPECT_EQ(A10->ID(), "=D10");
    EXPECT_EQ(Child->ID(), "=D1.K1");
}

TEST_F(RefIDManagerTest, DeletingGuardsUsedDesignationsAndKeepsTheSelectionNearby)
{
    // =C is unused itself but has the used =C.K1 below it, which matters in the tree and not in
    // the list.
    Add(asFunction, "=A");
    TReferenceID* C = Add(asFunction, "=C");
    TReferenceID* Used = Add(asFunction, "=C.K1");
    Add(asFunction, "=D");
    Use(Used);
    // List: a used one is refused; the last row goes and the row above is selected.
    EXPECT_TRUE(Manage(false, [&](TDlg& F) {
        F.SetActiveView(asFunction);
        F.SelectRefID(asFunction, Used);
        EXPECT_FALSE(F.ActionDeleteItem->isEnabled());
        // DeleteItem is called although its action is disabled, and it still refuses with a
        // message of its own.
        Message(1, 1382);
        F.DeleteItem();
        QTreeWidget* L = F.Controls(asFunction).ListView;
        // Management mode has no none row, so index 3 is the fourth designation, =D.
        L->setCurrentItem(L->topLevelItem(3));
        Message(1, 1383);
        F.DeleteItem();
        // =D was the last row, so the selection goes up to =C.K1.
        EXPECT_EQ(F.SelectedRefID(asFunction), Used);
    }));
    EXPECT_EQ(Ids(List(asFunction)), (QStringList{"=A", "=C", "=C.K1"}));
    EXPECT_FALSE(D->Saved());
    // Tree: a subtree with a used designation below stays, and the used one is selected.
    EXPECT_TRUE(Manage(true, [&](TDlg& F) {
        F.SetActiveView(asFunction);
        F.SelectRefID(asFunction, C);
        // Two messages in this order: first the question about deleting =C, then the refusal once
        // the used =C.K1 is found below it.
        Message(1, 1383);
        Message(1, 1382);
        F.DeleteItem();
        EXPECT_EQ(F.SelectedRefID(asFunction), Used);
    }));
    EXPECT_EQ(List(asFunction)->Count(), 3);
}

TEST_F(RefIDManagerTest, PastingTwiceCountsAndCutMovesTheSubtree)
{
    // Only =A and its child carry descriptions, so a pasted copy can be recognised by "area".
    TReferenceID* A = Add(asFunction, "=A", "area");
    Add(asFunction, "=A.K1", "relay");
    TReferenceID* B = Add(asFunction, "=B");
    EXPECT_TRUE(Manage(true, [&](TDlg& F) {
        QTreeWidget* T = F.Controls(asFunction).TreeView;
        F.SetActiveView(asFunction);
        F.SelectRefID(asFunction, A);
        F.CopyItem();
        for (int I = 0; I < 3; ++I) {
            // =B is selected again before each paste, so the copies become its children and not
            // children of one another.
            F.SelectRefID(asFunction, B);
            F.PasteItem();
        }
        // The first copy keeps its text; the next ones find it taken and become =A(1) and =A(2).
        // The children need no number, as their full texts already differ.
        EXPECT_EQ(Nodes(T), (QStringList{"Plant", " =A", "  .K1", " =B", "  =A", "   .K1",
                                         "  =A(1)", "   .K1", "  =A(2)", "   .K1"}));
        // Cut and paste moves: the old subtree goes; never into itself.
        F.SelectRefID(asFunction, B);
        // =B stays selected after the cut, so pasting now would put the subtree into itself.
        F.CutItem();
        F.PrepareEditPopup(asFunction);
        EXPECT_FALSE(F.PopupPaste->isEnabled());
        // Finds the .K1 below the first =A, as that node comes before the copies in display order.
        T->setCurrentItem(NodeOf(T, ".K1"));
        F.PrepareEditPopup(asFunction);
        EXPECT_TRUE(F.PopupPaste->isEnabled());
        F.PasteItem();
        // A cut subtree can be pasted once, so nothing is left to paste.
        EXPECT_EQ(F.CopyNode(), nullptr);
    }));
    const QStringList After = Ids(List(asFunction));
    // The full text is the chain of parts: =A.K1, then =B, =A(2) and .K1. The texts that began
    // with =B directly are gone.
    EXPECT_TRUE(After.contains("=A.K1=B=A(2).K1")) << After.join(' ').toStdString();
    EXPECT_FALSE(After.contains("=B"));
    EXPECT_FALSE(After.contains("=B=A(1)"));
    // The description came along through both the copy and the move.
    EXPECT_EQ(List(asFunction)->TextFindReferenceID("=A.K1=B=A(1)")->Discription(), "area");
}

TEST_F(RefIDManagerTest, DeleteUnusedDiffersBetweenListAndTree)
{
    // An unused parent of a used child; the location list holds one designation.
    Add(asFunction, "=P");
    Use(Add(asFunction, "=P.K1"));
    Add(asFunction, "=Q");
    Add(asLocation, "+S1");
    // Tree: every aspect with a designation is processed; the parent stays.
    EXPECT_TRUE(Manage(true, [&](TDlg& F) {
        // One question for the function list and one for the location list; the product list is
        // empty and asks nothing.
        Message(1, 2397);
        Message(1, 2397);
        F.DelAllUnused();
    }));
    // =P is unused but has the used =P.K1 below it, so in the tree just =Q goes.
    EXPECT_EQ(Ids(List(asFunction)), (QStringList{"=P", "=P.K1"}));
    EXPECT_EQ(Ids(List(asLocation)), QStringList{});
    // List: the location list's one row is skipped; the parent goes.
    Add(asLocation, "+S1");
    EXPECT_TRUE(Manage(false, [&](TDlg& F) {
        // A single question: the location list with its one row is passed over. If a second one
        // came, no answer would be queued for it.
        Message(1, 2397);
        F.DelAllUnused();
    }));
    EXPECT_EQ(Ids(List(asFunction)), QStringList{"=P.K1"});
    EXPECT_EQ(Ids(List(asLocation)), QStringList{"+S1"});
}

TEST_F(RefIDManagerTest, DragMovesTheDesignationInTheStore)
{
    Add(asLocation, "+A");
    Add(asLocation, "+B");
    Add(asLocation, "+C");
    // Selection mode puts the none row at 0, so +A, +B and +C are rows 1 to 3.
    Select(false, 0, nullptr, [&](TDlg& F) {
        F.MoveListRow(asLocation, 0, 2); // from the none row: nothing
        // Row 1 is the first place after the none row, which makes +C the first designation in the
        // store. The move stays although the dialog is cancelled.
        F.MoveListRow(asLocation, 3, 1);
        EXPECT_EQ(F.Controls(asLocation).ListView->topLevelItem(1)->text(0), "+C");
        EXPECT_EQ(F.SelectedRefID(asLocation)->ID(), "+C");
    });
    EXPECT_EQ(Ids(List(asLocation)), (QStringList{"+C", "+A", "+B"}));
}

TEST_F(RefIDManagerTest, TheDataDialogsRecordLetsGoOfDeletedDesignations)
{
    // Puts the manager into the hooks, so the calls below go through them rather than straight to
    // the dialog.
    RegisterRefIDManager();
    ASSERT_TRUE(HasSelectRefIDDialog());
    ASSERT_TRUE(RefIDDialogs().ShowRefIDManager);
    TReferenceID* G1 = Add(asFunction, "=G1");
    TReferenceID* S1 = Add(asLocation, "+S1");
    TRefIDRec Rec;
    Rec.SetAspect(asFunction, G1);
    Rec.SetAspect(asLocation, S1);
    Defs()->SetBool(kk_RefIDsTreeView, false);
    AnswerForm<TDlg>(Answerer, 0, [&](TDlg& F) {
        // Nothing is selected by hand: =G1 is the current row because the record holds it.
        F.SetActiveView(asFunction);
        Message(1, 1383);
        F.DeleteItem();
    });
    EXPECT_FALSE(ShowSelectRefIDDialog(D.get(), Rec, TAspectKindSet{asFunction}));
    // The record is changed in spite of Cancel, since it would otherwise keep pointing to a
    // deleted designation. +S1 still exists and stays.
    EXPECT_EQ(Rec.GetAspect(asFunction), nullptr);
    EXPECT_EQ(Rec.GetAspect(asLocation), S1);
    // OK: only the enabled aspects take the picks.
    AnswerForm<TDlg>(Answerer, 1, [&](TDlg& F) {
        QTreeWidget* L = F.Controls(asLocation).ListView;
        L->setCurrentItem(L->topLevelItem(0));
    });
    // The lambda picks the none row for the location, but that aspect is not in the set, so the
    // record keeps +S1.
    EXPECT_TRUE(ShowSelectRefIDDialog(D.get(), Rec, TAspectKindSet{asFunction}));
    EXPECT_EQ(Rec.GetAspect(asLocation), S1);
    // Cleared here, because the destructor puts back only the dialogs held in RefIDDialogs().
    SetSelectRefIDDialog({});
}

TEST_F(RefIDManagerTest, AnImportShowsTheAspectsItFilled)
{
    Add(asLocation, "+S1");
    // The process id keeps test runs going on at the same time from sharing one file.
    const QString File = QDir::temp().filePath(
        QStringLiteral("refman-import-%1.txt").arg(QCoreApplication::applicationPid()));
    {
        // The block ends the life of the QFile, which writes out and closes the file before the
        // import reads it.
        QFile F(File);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("=G1,Pumps\n-M1,Motor\n");
    }
    EXPECT_TRUE(Manage(true, [&](TDlg& F) {
        EXPECT_FALSE(F.PanelShown(asFunction));
        EXPECT_TRUE(F.ActionImportItem->isVisible()) << "offered in management mode";
        // Two answers for one click: the chooser gets the file, then the preview is accepted as it
        // is.
        Answerer.Then(TDialogKind::Form, 1, [File](TDialogRequest& R) {
            auto* Chooser = qobject_cast<QFileDialog*>(R.Form);
            ASSERT_NE(Chooser, nullptr);
            Chooser->selectFile(File);
        });
        Answerer.Then(TDialogKind::Form, 1);
        F.ImportData->trigger();
        // Function and product had no designations when the dialog opened; the import filled them,
        // so their panels appear while it is still open.
        EXPECT_TRUE(F.PanelShown(asFunction));
        EXPECT_TRUE(F.PanelShown(asProduct));
        EXPECT_EQ(Nodes(F.Controls(asProduct).TreeView), (QStringList{"Plant", " -M1"}));
        EXPECT_TRUE(F.ExportData->isEnabled());
    }));
    EXPECT_FALSE(D->Saved());
    QFile::remove(File);
}

TEST(RefIDInputFormTest, TextsComeBackAsTypedAndTheWidthIsKept)
{
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
    // Both answers are queued up front and used in this order, OK by the first call and Cancel by
    // the second.
    AnswerForm<TFormInputRefID>(Answerer, 1, [](TFormInputRefID& F) {
        EXPECT_EQ(F.windowTitle(), "Caption");
        EXPECT_EQ(F.LabeledEditDesignation->text(), "=A");
        // The blanks are typed on purpose: the form gives the text back untrimmed, and any
        // trimming is left to the caller.
        F.LabeledEditDesignation->setText("  =B ");
        F.LabeledEditDescription->setText("typed");
        F.resize(700, F.height());
    });
    AnswerForm<TFormInputRefID>(Answerer, 0, [](TFormInputRefID& F) {
        // The width set in the first form carries over to the second, which opens with a height of
        // 180.
        EXPECT_EQ(F.width(), 700);
        EXPECT_EQ(F.height(), 180);
        F.LabeledEditDesignation->setText("=C");
        F.LabeledEditDescription->setText("other");
    });
    String Text = "=A", Descr = "old";
    EXPECT_TRUE(InputReferenceDesignation("Caption", Text, Descr));
    EXPECT_EQ(Text, "  =B ");
    EXPECT_EQ(Descr, "typed");
    // Cancel returns false and leaves both strings as the first call set them, though the form
    // held other texts.
    EXPECT_FALSE(InputReferenceDesignation("Caption", Text, Descr));
    EXPECT_EQ(Text, "  =B ");
    EXPECT_EQ(Descr, "typed");
    EXPECT_EQ(InputRefIDFormWidth(), 700);
}

} // namespace
