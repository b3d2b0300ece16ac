/*
 * Exercises SelectPage and the page dialog it opens: choosing, adding, moving and renumbering
 * pages, and the columns of the list. Run queues the dialog's answer and calls SelectPage, so the
 * fill function works on the form while it is open, and questions raised by its buttons can be
 * queued from inside it. The answer of SelectPage and the page number it writes are checked apart,
 * as one can change without the other. List items count from 0 and page numbers from 1.
 */
#include "dialogs/PageDialog.h"

#include "designations/ReferenceIDs.h"
#include "dialogs/NewPage.h"
#include "dialogs/RegisterDialogs.h"
#include "dialogs/tests/PageWindowFixture.h"
#include "editing/WindowUndo.h"
#include "foundation/Language.h"
#include "model/ObjectLists.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "uicore/Dialogs.h"

#include <QLineEdit>
#include <QPushButton>

#include <tuple>

namespace {

using dlgtest::PageWindowTest;

// Returns null after recording the failure, so callers must test the pointer. An ASSERT cannot be
// used here, because it needs a function returning void.
TPageDialog* Form(TDialogRequest& R)
{
    auto* F = qobject_cast<TPageDialog*>(R.Form);
    EXPECT_NE(F, nullptr);
    return F;
}

class PageDialogTest : public PageWindowTest {
protected:
    // The dialog for the window, answered by AFill with the result; the result of SelectPage.
    bool Run(int AResult, std::function<void(TPageDialog&)> AFill, int& APageNo,
             TDocPages* AOffered = nullptr, TDocWindow* AWindow = nullptr, bool AWithWindow = true)
    {
        Answerer.Then(TDialogKind::Form, AResult, [AFill](TDialogRequest& R) {
            if (TPageDialog* F = Form(R))
                AFill(*F);
        });
        // Without a window the call passes null and the dialog only lets pages be chosen. The
        // drawing is the fixture's in either case.
        return SelectPage(AWithWindow ? (AWindow ? AWindow : Window.get()) : nullptr, &D(), mo_None,
                          AOffered, APageNo);
    }
};

TEST_F(PageDialogTest, TheResultTellsAnotherPageOrAChangedProject)
{
    MakePages({"1"});
    int No = 0;
    EXPECT_FALSE(Run(
        1, [](TPageDialog&) {}, No))
        << "OK on the page that was current";
    // The number is written even though the answer is false: 0 went in and 1 came out.
    EXPECT_EQ(No, 1);

    MakePages({"1", "2", "3"});
    No = 0;
    EXPECT_TRUE(Run(
        1, [](TPageDialog& F) { F.SelectItem(2); }, No));
    // Item 2 of the list is page number 3.
    EXPECT_EQ(No, 3);
    No = 0;
    EXPECT_FALSE(Run(
        0, [](TPageDialog& F) { F.SelectItem(2); }, No))
        << "Cancel";

    // A page added, then Cancel (reading Close): true.
    No = 0;
    Answerer.Then(TDialogKind::Form, 0, [this](TDialogRequest& R) {
        TPageDialog* F = Form(R);
        Answerer.Then(TDialogKind::Form, 1); // the new page dialog: a normal page
        Answerer.Then(TDialogKind::Form, 1); // its template chooser: the empty page
        // The click returns only after both queued forms have been answered, so the checks below
        // see the finished page.
        F->PageAddClick();
        EXPECT_TRUE(F->CloseSet());
        EXPECT_EQ(F->CancelBtn->text(), GetLanguageText(75));
        EXPECT_EQ(F->ItemIndex(), 3) << "the new page is selected";
    });
    EXPECT_TRUE(SelectPage(Window.get(), &D(), mo_None, nullptr, No));
    EXPECT_EQ(Pages().Count(), 4);
    EXPECT_EQ(Answerer.Pending(), 0);
}

TEST_F(PageDialogTest, RenumberingIsOneStepAndDividersFollowOnlyWhenTicked)
{
    // Items 1 to 3 are renumbered from 8. Unticked, the divider keeps "D" and uses up no number,
    // giving 8, D, 9; ticked, it takes its turn, giving 8, 9, 10. Pages "1" and "5" lie outside
    // the range and stay.
    const struct {
        bool Tick;
        QStringList After;
    } Cases[] = {
        {false, {"1", "8", "D", "9", "5"}},
        {true, {"1", "8", "9", "10", "5"}},
    };
    for (const auto& C : Cases) {
        // Each case gets a new window, so neither the pages nor the undo steps of the case before
        // remain.
        Window = std::make_unique<TDocWindow>();
        // The slash marks a divider and is not part of its number, which reads back as "D".
        MakePages({"1", "2", "/D", "4", "5"});
        const int Steps = Window->MainUndoList()->Count();
        int No = 0;
        Run(
            1,
            [&](TPageDialog& F) {
                F.SelectRange(1, 3);
                // Capturing by reference works here because Run returns only after the dialog and
                // its questions are done.
                Answerer.Then(TDialogKind::TextInput, 1, [&](TDialogRequest& R) {
                    // The number of the first selected page is offered as the start.
                    EXPECT_EQ(R.Value, QStringLiteral("2"));
                    EXPECT_TRUE(R.ShowCheckBox) << "a divider is among them";
                    R.Value = "8";
                    R.Checked = C.Tick;
                });
                F.PagePageNumberClick();
            },
            No);
        EXPECT_EQ(Numbers(), C.After) << C.Tick;
        ASSERT_EQ(Window->MainUndoList()->Count(), Steps + 1);
        WindowUndo(*Window, 1);
        EXPECT_EQ(Numbers(), QStringList({"1", "2", "D", "4", "5"}));
    }

    // A number another page holds is a question; Cancel keeps the numbers.
    int No = 0;
    Run(
        1,
        [&](TPageDialog& F) {
            // The last undo left the page at item 1 with "2", so typing 5 collides with the last
            // page.
            F.SelectItem(1);
            Answerer.Then(TDialogKind::TextInput, 1, [](TDialogRequest& R) { R.Value = "5"; });
            Answerer.ThenMessage(2, [](TDialogRequest& R) {
                EXPECT_EQ(R.Text, Format(GetLanguageText(1701), {QStringLiteral("5")}));
            });
            F.PagePageNumberClick();
        },
        No);
    EXPECT_EQ(Numbers(), QStringList({"1", "2", "D", "4", "5"}));
    EXPECT_EQ(Answerer.Pending(), 0);
}

TEST_F(PageDialogTest, TypingFindsTheExactNumberFirstThenAPrefix)
{
    // "10" and "12" stand before "1" on purpose: a search by prefix alone would stop at item 0
    // when 1 is typed.
    MakePages({"10", "12", "1", "20"});
    int No = 0;
    Run(
        1,
        [](TPageDialog& F) {
            F.PageNoBox->clear();
            F.PageNoTyped(u'1');
            EXPECT_EQ(F.ItemIndex(), 2) << "the page numbered 1";
            EXPECT_EQ(F.PageNoBox->text(), QStringLiteral("1"));
            // The box now reads "12", which matches item 1 exactly, so there is no completed rest
            // to select.
            F.PageNoTyped(u'2');
            EXPECT_EQ(F.ItemIndex(), 1);
            EXPECT_EQ(F.PageNoBox->selectedText(), QString());
            F.PageNoBox->clear();
            // No page is numbered "2", so the first number starting with it is taken, and the box
            // is completed to "20".
            F.PageNoTyped(u'2');
            EXPECT_EQ(F.ItemIndex(), 3);
            EXPECT_EQ(F.PageNoBox->text(), QStringLiteral("20"));
            EXPECT_EQ(F.PageNoBox->selectedText(), QStringLiteral("0")) << "the rest selected";
            // The character replaces the selected "0", which gives "2x". No number starts with
            // that, so the list stays on item 3.
            F.PageNoTyped(u'x');
            EXPECT_EQ(F.ItemIndex(), 3) << "no match: the character is typed";
            EXPECT_EQ(F.PageNoBox->text(), QStringLiteral("2x"));
        },
        No);
    EXPECT_EQ(No, 4);
}

TEST_F(PageDialogTest, OfferedPagesComeBackAsTheSelectionInPageOrder)
{
    MakePages({"1", "2", "3", "4"});
    TBorrowedList<TDocPages> Offered(new TDocPages(nullptr));
    // The list is both input and result: it goes in with pages 2 and 4 and comes back with the
    // pages selected in the dialog, 1 and 4.
    Offered->Add(Pages().Page(1));
    Offered->Add(Pages().Page(3));
    int No = 0;
    const bool Ok = Run(
        1,
        [this](TPageDialog& F) {
            EXPECT_EQ(F.ListView->topLevelItem(0)->foreground(0).color(), QColor(0x80, 0x80, 0x80))
                << "not offered: greyed";
            EXPECT_NE(F.ListView->topLevelItem(1)->foreground(0).color(), QColor(0x80, 0x80, 0x80));
            // Page 4 is selected before page 1, so the order checked below comes from the pages
            // and not from the clicks. Page 1 can be selected although it is greyed.
            F.SelectRange(3, 3);
            F.ListView->topLevelItem(0)->setSelected(true);
            EXPECT_FALSE(F.PageAdd->isEnabled()) << "no window: choosing only";
        },
        No, Offered.get(), nullptr, false);
    EXPECT_TRUE(Ok);
    ASSERT_EQ(Offered->Count(), 2);
    EXPECT_EQ(Offered->Items(0), Pages().Page(0));
    EXPECT_EQ(Offered->Items(1), Pages().Page(3));
    // Cancel with a selection still hands it back, and answers false.
    EXPECT_FALSE(Run(
        0, [](TPageDialog& F) { F.SelectItem(2); }, No, Offered.get(), nullptr, false));
    ASSERT_EQ(Offered->Count(), 1);
    EXPECT_EQ(Offered->Items(0), Pages().Page(2));
}

TEST_F(PageDialogTest, APageDraggedOntoAnotherMovesAsOneStep)
{
    MakePages({"1", "2", "3"});
    // The page is held by pointer, since its index changes with the move.
    TDocPage* Third = Pages().Page(2);
    int No = 0;
    // The dialog is cancelled, yet the answer is true: the move has already changed the project.
    EXPECT_TRUE(Run(
        0,
        [&](TPageDialog& F) {
            // Moves the page at index 2 to index 0; the selection and the number box follow it.
            EXPECT_TRUE(F.MoveListPage(2, 0));
            EXPECT_EQ(F.ItemIndex(), 0);
            EXPECT_EQ(F.PageNoBox->text(), Third->PageNumber());
            EXPECT_TRUE(F.CloseSet());
            EXPECT_FALSE(F.MoveListPage(0, 0)) << "onto itself";
        },
        No));
    EXPECT_EQ(Pages().Page(0), Third);
    // One undo is enough, so the refused move onto itself has left no step behind.
    WindowUndo(*Window, 1);
    EXPECT_EQ(Pages().Page(2), Third);
}

TEST_F(PageDialogTest, DesignationColumnsAndHeaderStatesInTheTitle)
{
    MakePages({"1", "2", "3"});
    auto* Type = new TGdrLibType(QStringLiteral("FRAME-A"));
    // The titles belong to the type and the number of the current state to each symbol. Header 1
    // is in state 2 and header 2 in state 1, so the text follows the headers and reads
    // "Issued+Draft".
    Type->SetStateTitle(1, QStringLiteral("Draft"));
    Type->SetStateTitle(2, QStringLiteral("Issued"));
    auto* First = new TGdrSymbol(Type, true, true);
    First->SetState(2);
    (void)Pages().Page(0)->SetPageHeader(1, First);
    auto* Second = new TGdrSymbol(Type, true, true);
    Second->SetState(1);
    (void)Pages().Page(0)->SetPageHeader(2, Second);
    (void)Pages().Page(1)->SetPageHeader(1, new TGdrSymbol(Type, true, true)); // state 0

    int No = 0;
    Run(
        1,
        [](TPageDialog& F) {
            ASSERT_EQ(F.ListView->columnCount(), 5) << "no designations in use";
            EXPECT_EQ(F.ListView->topLevelItem(0)->text(4),
                      QStringLiteral("title 1 (Issued+Draft)"));
            // State 0 has no title, so the page title stands without brackets.
            EXPECT_EQ(F.ListView->topLevelItem(1)->text(4), QStringLiteral("title 2"));
        },
        No);

    TReferenceIDs* Store = D().ReferenceIDs();
    Store->AddID(asFunction, QStringLiteral("=A1"), QStringLiteral("Pumps"));
    Store->AddID(asLocation, QStringLiteral("+L1"), QStringLiteral("Cellar"));
    const auto Designate = [&](int APage, const char* AFunction) {
        TDocPage* P = Pages().Page(APage);
        P->ReplaceReferenceID(std::unique_ptr<TObjectRefID>(Store->MergeStringReferenceID(
            TAspectArray<String>{QString::fromLatin1(AFunction), QStringLiteral("+L1"), String()},
            P)));
    };
    Designate(0, "=A1");
    Designate(1, "=A1");
    // Page 3 gets another function designation than pages 1 and 2, which the article data check
    // below relies on.
    Designate(2, "=A2");
    Run(
        1,
        [](TPageDialog& F) {
            // Designations add four columns before the title: the combined text in 4 and the
            // descriptions of the three aspects in 5 to 7. The title moves from 4 to 8.
            ASSERT_EQ(F.ListView->columnCount(), 9);
            EXPECT_EQ(F.ListView->headerItem()->text(4), QStringLiteral("= + -"));
            EXPECT_EQ(F.ListView->headerItem()->text(8), GetLanguageText(176));
            QTreeWidgetItem* Row = F.ListView->topLevelItem(0);
            EXPECT_TRUE(Row->text(4).contains(QStringLiteral("=A1"))) << Row->text(4).toStdString();
            EXPECT_TRUE(Row->text(4).contains(QStringLiteral("+L1")));
            EXPECT_EQ(Row->text(5), QStringLiteral("Pumps"));
            EXPECT_EQ(Row->text(6), QStringLiteral("Cellar"));
            // No product designation is set, so its column is empty.
            EXPECT_EQ(Row->text(7), QString());
            EXPECT_EQ(Row->text(8), QStringLiteral("title 1 (Issued+Draft)"));
            // Article data for several pages only when they share the designation.
            F.SelectRange(0, 1);
            EXPECT_TRUE(F.PageArticleData->isEnabled());
            F.SelectRange(0, 2);
            EXPECT_FALSE(F.PageArticleData->isEnabled());
        },
        No);
}

} // namespace

// The list set-up's page buttons go through the registered chooser: the page chosen on OK, the
// current one too; nothing on Cancel.
TEST_F(PageDialogTest, TheRegisteredPageChooserGivesAnyPageChosenOnOk)
{
    // The chooser is reached through a registered hook, so registration has to come before the
    // first call.
    RegisterDialogs();
    ASSERT_TRUE(HasShowPageChooserDialog());
    MakePages({"1", "2", "3"});
    // Each entry holds the dialog result, the item selected and the index of the page expected,
    // with -1 for none. The first one takes the current page with OK, which counts as a choice
    // here, whereas SelectPage answers false to it.
    for (const auto& [Result, Item, Expected] :
         {std::tuple{1, 0, 0}, std::tuple{1, 2, 2}, std::tuple{0, 1, -1}}) {
        SCOPED_TRACE(Item);
        // Item is a structured binding, which C++17 does not let a lambda capture directly, hence
        // the copy under the same name.
        Answerer.Then(TDialogKind::Form, Result, [Item = Item](TDialogRequest& R) {
            if (TPageDialog* F = Form(R))
                F->SelectItem(Item);
        });
        // Starts as null in every round, so a page from the round before cannot pass for the
        // result of Cancel.
        TObject* Chosen = nullptr;
        EXPECT_EQ(ShowPageChooserDialog(&D(), Chosen), Expected >= 0);
        EXPECT_EQ(Chosen, Expected >= 0 ? Pages().Page(Expected) : nullptr);
    }
    EXPECT_EQ(Answerer.Pending(), 0);
}
