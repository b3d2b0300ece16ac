/*
 * Runs the page operations of a document window, such as insert, remove, copy, paste, move and
 * renumber, and compares the project before and after them. The fixture installs a paste host and
 * a dialog answerer that takes typed texts and button results from queues, then fills the window
 * with pages that differ in number, title and wire. Print and RefTexts turn the project into text,
 * so whole states can be compared across undo and redo. Host, answerer and dialog services are set
 * outside the window, so a test that replaces them puts them back. The last test works on a bare
 * drawing without a window.
 */
#include "docwindow/commands/PageCommands.h"

#include "designations/ReferenceIDs.h"
#include "document/DocDataFields.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/PageReference.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/commands/InsertPages.h"
#include "editing/MainUndoList.h"
#include "editing/WindowUndo.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "main/docwindow/tests/DocWindowTestHost.h"
#include "main/editing/tests/UndoTestPages.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/model/tests/ModelTestSupport.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <deque>
#include <functional>
#include <memory>
#include <random>

namespace {

using doctest::TPasteHost;

class PageCommandsTest : public ::testing::Test {
protected:
    PageCommandsTest()
    {
        // Host and answerer are in place before the window is made, and the destructor goes the
        // other way round, so the window never runs without them.
        SetDocWindowHost(&Host);
        SetDialogAnswerer([this](TDialogRequest& R) {
            Asked.push_back(R.Text);
            // With nothing queued, a text dialog keeps the value it was opened with.
            if (R.Kind == TDialogKind::TextInput && !Typed.empty()) {
                R.Value = Typed.front();
                Typed.pop_front();
            }
            // An empty queue answers 1, which accepts. Tests queue 0 to cancel or 2 to refuse, and
            // each answer serves one dialog.
            R.Result = Answers.empty() ? 1 : Answers.front();
            if (!Answers.empty())
                Answers.pop_front();
        });
        Window = std::make_unique<TDocWindow>();
    }
    ~PageCommandsTest() override
    {
        Window.reset();
        SetDialogAnswerer({});
        SetDocWindowHost(nullptr);
    }
    // Looked up through Window at each call, because some tests replace the window halfway.
    TDrawing& D() const { return *Window->Drawing(); }
    TDocPages& Pages() const { return *D().Pages(); }
    // Pages numbered 1 to ACount ("/" before a number: a divider), each with a wire of its own.
    void MakePages(const QStringList& ANumbers)
    {
        // A new window already has a page. It takes the first number, and pages are created for
        // the others.
        TDocPage* First = Pages().Page(0);
        for (int I = 0; I < ANumbers.size(); ++I) {
            // "/D" becomes a divider numbered "D", while "5" becomes a normal page numbered "5".
            const bool Divider = ANumbers[I].startsWith(u'/');
            const String Number = Divider ? ANumbers[I].mid(1) : ANumbers[I];
            TDocPage* P = I == 0 ? First : doctest::NewPage(Number);
            P->SetPageNumber(Number);
            P->SetPageFunction(Divider ? pf_Divider : pf_Normal);
            P->SetTitle(QStringLiteral("title ") + Number);
            // The wire's X follows the place in the list: the third page gets 3000. Pages
            // therefore stay distinguishable in Print even when an operation gives two of them the
            // same number.
            undotest::AddWire(*P, {{1000 * (I + 1), 0, 0}, {1000 * (I + 1), 5000, 0}});
            if (I > 0)
                D().AddPage(P);
        }
        // ChangePage counts pages from 1, whereas Pages().Page counts from 0.
        Window->ChangePage(1, false, false);
    }
    // Order, number, title, function and objects of every page.
    std::string Print() const
    {
        std::string R;
        for (int I = 0; I < Pages().Count(); ++I) {
            const TDocPage* P = Pages().Page(I);
            R += "== " + P->PageNumber().toStdString() + " | " + P->Title().toStdString() + " | " +
                 std::to_string(int(P->PageFunction())) + "\n" + undotest::PageFingerprint(*P);
        }
        return R;
    }
    // Pages 1 to 6 with a horizontal ruler of one label each: masters on pages 1 and 4 start
    // their chains at 1 and 50, the others continue them.
    void MakeChainedPages()
    {
        MakePages({"1", "2", "3", "4", "5", "6"});
        const char* First[] = {"1", "2", "3", "50", "51", "52"};
        for (int I = 0; I < 6; ++I) {
            TPageReference* R = Pages().Page(I)->PageReference();
            R->SetMainRef(mr_Horizontal);
            // Indexes 0 and 3 are pages 1 and 4. Pages 2 and 3 hang on the first master, 5 and 6
            // on the second.
            R->SetMasterRef(I == 0 || I == 3);
            R->XRef()->SetActive(true);
            R->XRef()->SetUpCount(true);
            R->XRef()->SetSpacing(10000);
            R->XRef()->SetNumber(1);
            R->XRef()->SetPosition({0, 0});
            R->XRef()->SetFirstRef(QString::fromLatin1(First[I]));
        }
        // Run once from each master, so both chains are worked out before a test reads a label.
        D().FindRefMasterSlave(false, true, true, Pages().Page(0));
        D().FindRefMasterSlave(false, true, true, Pages().Page(3));
    }
    QStringList Refs() const
    {
        // An entry such as "3:2" is page number 3 whose first label is 2.
        QStringList R;
        for (int I = 0; I < Pages().Count(); ++I)
            R << Pages().Page(I)->PageNumber() + u':' +
                     Pages().Page(I)->PageReference()->MainFirstref();
        return R;
    }
    // Each page's reference as the chain left it: number, master ("M") or continued ("s"),
    // active ("A") or not ("-"), first and last label.
    QStringList RefTexts() const
    {
        QStringList R;
        for (int I = 0; I < Pages().Count(); ++I) {
            const TDocPage* P = Pages().Page(I);
            const TPageReference* Ref = P->PageReference();
            // Page 2 of the chained pages begins with "2sA": number 2, continued, active. Unlike
            // Refs, this text also shows a change of master that leaves the labels alone.
            R << P->PageNumber() + (Ref->MasterRef() ? u'M' : u's') +
                     (Ref->Active() ? u'A' : u'-') + u' ' + Ref->MainFirstref() +
                     QStringLiteral("..") + Ref->MainLastRef();
        }
        return R;
    }
    QStringList Numbers() const
    {
        QStringList N;
        for (int I = 0; I < Pages().Count(); ++I)
            N << Pages().Page(I)->PageNumber();
        return N;
    }
    // The operation is one step: undone twice and redone twice, the project is as before and
    // after it.
    void ExpectOneStep(const std::function<void()>& AOperation)
    {
        const std::string Before = Print();
        const int Steps = Window->MainUndoList()->Count();
        AOperation();
        const std::string After = Print();
        // An operation that changed nothing would pass the comparisons below without proving
        // anything.
        ASSERT_NE(After, Before);
        ASSERT_EQ(Window->MainUndoList()->Count(), Steps + 1);
        // The second round starts from a redone state, so it also shows that redo leaves the step
        // ready to be undone again.
        for (int K = 0; K < 2; ++K) {
            WindowUndo(*Window, 1);
            ASSERT_EQ(Print(), Before) << "undo " << K;
            WindowRedo(*Window);
            ASSERT_EQ(Print(), After) << "redo " << K;
        }
    }
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TPasteHost Host;
    std::unique_ptr<TDocWindow> Window;
    // Texts of the dialogs in the order they came up, whatever their kind.
    QStringList Asked;
    std::deque<String> Typed;
    std::deque<int> Answers;
};

TEST_F(PageCommandsTest, EveryPageOperationIsOneStepThatUndoesAndRedoesExactly)
{
    // The divider sits at index 3, so page 5 has index 4 and page 6 has index 5. The cases below
    // rely on this.
    MakePages({"1", "2", "3", "/D", "5", "6"});
    struct TCase {
        const char* What;
        std::function<void()> Run;
        QStringList Numbers;
    };
    // Insert positions count from 1: the divider at 3 lands at index 2, between pages 2 and 3. In
    // the list page case the numbers run on to 4 before the divider, while 5 and 6 behind it stay.
    const std::vector<TCase> Cases = {
        {"a list page at 2",
         [&] { InsertListPage(*Window, 2, pf_Part, false); },
         {"1", "2", "3", "4", "D", "5", "6"}},
        {"a divider at 3",
         [&] {
             // Queued inside the case, since the dialog of this very operation takes the text out
             // again.
             Typed = {QStringLiteral("Motors")};
             InsertDividerPage(*Window, 3);
         },
         {"1", "2", "Motors", "3", "D", "5", "6"}},
        {"removing two pages",
         [&] {
             // Indexes 1 and 4 are pages 2 and 5. The first flag asks for an undo step; without it
             // the removal cannot be undone.
             RemovePages(*Window, {Pages().Page(1), Pages().Page(4)}, true, false, false);
         },
         {"1", "3", "D", "6"}},
        {"copying page 2 in front of 5",
         [&] {
             TCopyPageArgs A;
             A.Source = Pages().Page(1);
             A.CopySuffix = true;
             A.Confirm = false;
             // The target counts from 0 and names the page to insert in front of: index 4 is page
             // 5, because the divider takes index 3.
             A.TargetIndex = 4;
             CopyPage(*Window, A);
         },
         {"1", "2", "3", "D", "2(1)", "5", "6"}},
        {"copying pages 2 and 3 past the end",
         [&] {
             // Six pages have indexes 0 to 5, so target 6 appends. Both copies keep their order
             // and get the suffix.
             CopyPages(*Window, {Pages().Page(1), Pages().Page(2)}, 6, false, false);
         },
         {"1", "2", "3", "D", "5", "6", "2(1)", "3(1)"}},
        {"moving page 2 in front of 5",
         [&] { MovePage(*Window, 1, 4); },
         {"1", "3", "D", "2", "5", "6"}},
        {"moving page 5 in front of 2",
         [&] { MovePage(*Window, 4, 1); },
         {"1", "5", "2", "3", "D", "6"}},
        {"renumbering page 3",
         [&] {
             // The typed text replaces the number of the page at index 2, and the pages behind it
             // are not renumbered.
             Typed = {QStringLiteral("30")};
             RenumberPage(*Window, 2);
         },
         {"1", "2", "30", "D", "5", "6"}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        const std::string Start = Print();
        ExpectOneStep(Case.Run);
        EXPECT_EQ(Numbers(), Case.Numbers);
        // ExpectOneStep ends with the operation redone. Undoing it here lets the next case start
        // from the same six pages.
        WindowUndo(*Window, 1);
        ASSERT_EQ(Print(), Start);
    }
}

TEST_F(PageCommandsTest, UndoingARemovalGivesBackTheReferencesItRenewed)
{
    MakeChainedPages();
    const QStringList Before = Refs();
    // These are pages 2, 4 and 5, and page 4 is the second master. Page 6 loses its chain and
    // joins the first, so its label falls from 52 to 3, and page 3 moves from label 3 to 2.
    RemovePages(*Window, {Pages().Page(1), Pages().Page(3), Pages().Page(4)}, true, false, false);
    EXPECT_EQ(Refs(), (QStringList{"1:1", "3:2", "6:3"})) << "the chain of page 1 goes on";
    WindowUndo(*Window, 1);
    EXPECT_EQ(Refs(), Before);
}

// The page after a removed or cut master becomes the master of the chain; undo gives it back
// its continued reference, and so does the undo of a paste in front of a chain.
TEST_F(PageCommandsTest, UndoGivesBackWhetherAPageReferenceIsAMaster)
{
    const auto Walk = [this](const char* AWhat, const std::function<void()>& AOperation) {
        SCOPED_TRACE(AWhat);
        // The host is emptied before the window is replaced, so no copied page or source window is
        // left over from the walk before.
        Host.Pages.clear();
        Host.Source = nullptr;
        Window = std::make_unique<TDocWindow>();
        MakeChainedPages();
        const QStringList Before = RefTexts();
        // Page 2 has to begin as a continued reference, or giving that back would prove nothing.
        ASSERT_TRUE(Before[1].startsWith(QStringLiteral("2sA")));
        AOperation();
        const QStringList After = RefTexts();
        WindowUndo(*Window, 1);
        EXPECT_EQ(RefTexts(), Before);
        WindowRedo(*Window);
        EXPECT_EQ(RefTexts(), After);
        // Undone a second time, because the redo in between has made the page a master again.
        WindowUndo(*Window, 1);
        EXPECT_EQ(RefTexts(), Before);
    };
    Walk("remove", [this] {
        // Page 1 is the first master, so page 2 moves to index 0 and must show "M" at once, before
        // Walk undoes anything.
        RemovePages(*Window, {Pages().Page(0)}, true, false, false);
        EXPECT_TRUE(RefTexts()[0].startsWith(QStringLiteral("2MA")))
            << RefTexts().join(' ').toStdString();
    });
    Walk("cut", [this] {
        // Cutting works on the page the window shows, so page 1 is brought up first.
        Window->ChangePage(1, false, false);
        DeleteCutPage(*Window, true);
    });
    Walk("paste of page 1 at 2", [this] {
        Window->ChangePage(1, false, false);
        PagesMenuCopyClick(*Window, nullptr);
        // Paste positions count from 0, so 1 puts the copy between page 1 and page 2, inside the
        // chain.
        ASSERT_TRUE(PagePaste(*Window, 1));
    });
    Walk("remove two of a chain", [this] {
        // Indexes 0 and 3 are the two masters, so both chains lose their head in one step.
        RemovePages(*Window, {Pages().Page(0), Pages().Page(3)}, true, false, false);
    });
}

TEST_F(PageCommandsTest, MovesAndPastesUndoneInReverseRestoreTheProject)
{
    MakePages({"1", "2", "3", "4"});
    const std::string Start = Print();
    // Moves the first page in front of the one at index 3, which gives the order 2, 3, 1, 4.
    MovePage(*Window, 0, 3);
    PagesMenuCopyClick(*Window, nullptr);
    ASSERT_TRUE(PagePaste(*Window, 1));
    RemovePages(*Window, {Pages().Page(0)}, true, false, false);
    MovePage(*Window, 2, 0);
    const std::string End = Print();
    // Four steps were recorded: move, paste, remove and move. Copying changes no page and adds
    // none. The four are undone in one call but redone singly.
    WindowUndo(*Window, 4);
    EXPECT_EQ(Print(), Start);
    for (int K = 0; K < 4; ++K)
        WindowRedo(*Window);
    EXPECT_EQ(Print(), End);
}

// Seeded walks of page operations over two reference chains: cut, copy, paste, move, renumber,
// divider and list pages and removals at random places, now and then a few steps undone before
// it goes on; undoing step by step passes every recorded state back to the start, and redoing
// passes them again.
TEST_F(PageCommandsTest, ASeededPageWalkUndoesAndRedoesThroughEveryState)
{
    for (unsigned Seed = 1; Seed <= 100; ++Seed) {
        // Names the seed in a failure message; the same seed repeats the same walk.
        SCOPED_TRACE("seed " + std::to_string(Seed));
        Host.Pages.clear();
        Host.Source = nullptr;
        Window = std::make_unique<TDocWindow>();
        MakeChainedPages();
        std::mt19937 Random(Seed);
        // Gives 0 to ACount - 1, and 0 for a count of 0, where the modulus would otherwise be a
        // division by zero. The number sequence of mt19937 is fixed by the C++ standard, so a seed
        // means the same walk on any platform.
        const auto Pick = [&Random](int ACount) {
            return int(Random() % unsigned(std::max(ACount, 1)));
        };
        const auto State = [this] { return Print() + RefTexts().join(u' ').toStdString(); };
        // States holds one entry more than Done: States[0] is the start and States[K] is the
        // project after Done[K - 1]. The loops at the end depend on this pairing.
        std::vector<std::string> States = {State()};
        std::vector<std::string> Done;
        for (int Step = 0; Step < 20; ++Step) {
            const int Count = Pages().Count();
            const int Steps = Window->MainUndoList()->Count();
            std::string What;
            // About one turn in six goes back, provided there is something to undo. The turn
            // counts towards the twenty, so Done never grows longer than that.
            if (!Done.empty() && Pick(6) == 0) {
                // Back a few steps: the walk goes on from there, its redo list dropped.
                for (int K = 1 + Pick(3); K > 0 && !Done.empty(); --K) {
                    WindowUndo(*Window, 1);
                    // State and step are dropped together, which leaves the state the undo must
                    // have reached at the back of the list.
                    States.pop_back();
                    Done.pop_back();
                    ASSERT_EQ(State(), States.back()) << "undo within the walk";
                }
                continue;
            }
            // Values 0 to 6 have a case each, and 7 falls to the removal in the default branch.
            switch (Pick(8)) {
            case 0: {
                const int Page = Pick(Count);
                What = "cut " + std::to_string(Page);
                Window->ChangePage(Page + 1, false, false);
                DeleteCutPage(*Window, true);
                break;
            }
            case 1: {
                const int Page = Pick(Count);
                What = "copy " + std::to_string(Page);
                Window->ChangePage(Page + 1, false, false);
                PagesMenuCopyClick(*Window, nullptr);
                break;
            }
            case 2:
                What = "paste";
                // The host may hold no pages yet. The position runs from 0 to Count, so pasting
                // behind the last page is tried too.
                if (CanPastePages(*Window))
                    PagePaste(*Window, Pick(Count + 1));
                break;
            case 3: {
                const int From = Pick(Count);
                // From and To may be equal or neighbours. Such a move changes nothing and adds no
                // step, which the check below allows.
                const int To = Pick(Count);
                What = "move " + std::to_string(From) + " " + std::to_string(To);
                MovePage(*Window, From, To);
                break;
            }
            case 4: {
                const int Page = Pick(Count);
                What = "renumber " + std::to_string(Page);
                // At step 7 this is 107, so no two renumberings of one walk type the same number.
                Typed = {QString::number(100 + Step)};
                RenumberPage(*Window, Page);
                break;
            }
            case 5: {
                const int At = Pick(Count + 1);
                What = "divider at " + std::to_string(At);
                Typed = {QStringLiteral("Chapter %1").arg(Step)};
                InsertDividerPage(*Window, At);
                break;
            }
            case 6: {
                const int At = Pick(Count + 1);
                What = "list page at " + std::to_string(At);
                InsertListPage(*Window, At, pf_Part, false);
                break;
            }
            default: {
                // Pages are gathered first and removed in one call, since removing them singly
                // would shift the indexes still to come. Each is taken with a chance of one in
                // three, so the list may be empty or hold the whole project.
                std::vector<TDocPage*> Gone;
                for (int I = 0; I < Count; ++I)
                    if (Pick(3) == 0)
                        Gone.push_back(Pages().Page(I));
                What = "remove " + std::to_string(Gone.size());
                if (!Gone.empty())
                    RemovePages(*Window, Gone, true, false, false);
                break;
            }
            }
            // A turn without a step records no state either, otherwise States would run ahead of
            // the undo list.
            const int Added = Window->MainUndoList()->Count() - Steps;
            ASSERT_LE(Added, 1) << What;
            if (Added == 1) {
                States.push_back(State());
                Done.push_back(What);
            }
        }
        // After three steps, K = 3 undoes the third and expects States[2]. K = 1 ends at
        // States[0], the start.
        for (size_t K = Done.size(); K > 0; --K) {
            WindowUndo(*Window, 1);
            ASSERT_EQ(State(), States[K - 1]) << "undo of " << Done[K - 1] << " (step " << K << ")";
        }
        // K starts at 1, because redoing the first step leads from States[0] to States[1].
        for (size_t K = 1; K <= Done.size(); ++K) {
            WindowRedo(*Window);
            ASSERT_EQ(State(), States[K]) << "redo of " << Done[K - 1] << " (step " << K << ")";
        }
    }
}

TEST_F(PageCommandsTest, MovesOntoTheNextTabOrIntoTheirOwnChapterChangeNothing)
{
    MakePages({"1", "/D", "3", "4", "5"});
    Pages().Page(1)->SetDividerCollapsed(true);
    const std::string Start = Print();
    // The target is the page to move in front of. Index 2 in front of index 3 is where the page
    // already stands, so the call returns false before it asks anything.
    EXPECT_FALSE(MovePage(*Window, 2, 3));
    EXPECT_TRUE(Asked.isEmpty());
    // The collapsed chapter offers moving whole; into itself it stays.
    EXPECT_FALSE(MovePage(*Window, 1, 3));
    EXPECT_EQ(Print(), Start);
    // Before page 1 the whole chapter moves as one step.
    ExpectOneStep([&] { MovePage(*Window, 1, 0); });
    // Page 3, 4 and 5 follow the collapsed divider, and page 1 ends up last.
    EXPECT_EQ(Numbers(), (QStringList{"D", "3", "4", "5", "1"}));
}

TEST_F(PageCommandsTest, CuttingShowsTheNeighbourAndTheLastPageIsClearedNotRemoved)
{
    MakePages({"1", "2", "3"});
    Window->ChangePage(3, false, false);
    DeleteCutPage(*Window, true);
    EXPECT_EQ(Numbers(), (QStringList{"1", "2"}));
    // The last page was cut, so nothing moved up into its place and the page before it is shown.
    EXPECT_EQ(Window->CurPage(), Pages().Page(1));
    // The cut page went to the paste host, marked as cut, so that a later paste can keep its
    // number.
    ASSERT_EQ(Host.Pages.size(), 1u);
    EXPECT_TRUE(Host.Cut);
    WindowUndo(*Window, 1);
    Window->ChangePage(1, false, false);
    DeleteCutPage(*Window, true);
    // Cutting the first page shows the one that moved up to index 0, which is page 2.
    EXPECT_EQ(Window->CurPage(), Pages().Page(0));
    EXPECT_EQ(Window->CurPage()->PageNumber(), QStringLiteral("2"));

    // The pop-up's delete needs two pages; removing every page leaves the first, cleared.
    ExpectOneStep([&] {
        RemovePages(*Window, {Pages().Page(0), Pages().Page(1)}, true, false, false);
    });
    // A project keeps at least one page. Here both remaining pages were named for removal and one
    // is left, emptied.
    ASSERT_EQ(Pages().Count(), 1);
    EXPECT_TRUE(Pages().Page(0)->Empty());
    const int Steps = Window->MainUndoList()->Count();
    // One page is left, so this delete must not even record a step.
    DeleteCutPage(*Window, false);
    EXPECT_EQ(Window->MainUndoList()->Count(), Steps);
}

TEST_F(PageCommandsTest, RemovingWithoutUndoFreesThePagesAfterTheWindowLeftThem)
{
    MakePages({"1", "2", "3"});
    Window->ChangePage(2, false, false);
    const int Steps = Window->MainUndoList()->Count();
    // The first flag is false, so no undo step keeps the pages. Page 2, at index 1, is both shown
    // and removed, so the window has to move to another page.
    ASSERT_TRUE(RemovePages(*Window, {Pages().Page(1), Pages().Page(2)}, false, false, false));
    EXPECT_EQ(Numbers(), (QStringList{"1"}));
    EXPECT_EQ(Window->CurPage(), Pages().Page(0));
    // The sole page is emptied even without undo, so the count stays at 1.
    ASSERT_TRUE(RemovePages(*Window, {Pages().Page(0)}, false, false, false));
    ASSERT_EQ(Pages().Count(), 1);
    EXPECT_TRUE(Pages().Page(0)->Empty());
    EXPECT_EQ(Window->MainUndoList()->Count(), Steps);
}

TEST_F(PageCommandsTest, PasteKeepsCutNumbersAndGivesCopiesSuffixesAfterOneQuestion)
{
    MakePages({"1", "2", "3"});
    std::vector<const TDocPage*> Two = {Pages().Page(0), Pages().Page(1)};
    // Pages 1 and 2 are offered as copies, not as cut pages. The Cut mark is set further down to
    // compare the two ways.
    Host.SetPastePages(*Window, Two, false, false);
    // The 2 refuses the paste, so the pages must be unchanged after the question.
    Answers = {2};
    EXPECT_FALSE(PagePaste(*Window, 3));
    ASSERT_EQ(Asked.size(), 1);
    // Position 3 is past the end, and the question names the last page, 3. Pasting at 2 asks with
    // another text, which names page 3 as the one in front of which the pages go.
    EXPECT_EQ(Asked.back(), Format(GetLanguageText(2265), {"1", "2", "3"}));
    EXPECT_EQ(Numbers(), (QStringList{"1", "2", "3"}));
    ExpectOneStep([&] { EXPECT_TRUE(PagePaste(*Window, 2)); });
    EXPECT_EQ(Asked.back(), Format(GetLanguageText(1906), {"1", "2", "3"}));
    // The answer queue is empty by now, so the question is accepted by default. Both copies stand
    // together at index 2.
    EXPECT_EQ(Numbers(), (QStringList{"1", "2", "1(1)", "2(1)", "3"}));
    WindowUndo(*Window, 1);
    Host.Cut = true;
    ASSERT_TRUE(PagePaste(*Window, 3));
    // The same pages, now marked as cut, keep their numbers 1 and 2 even though pages with these
    // numbers are still in the project.
    EXPECT_EQ(Numbers(), (QStringList{"1", "2", "3", "1", "2"}));
    // A source window that closed leaves nothing to paste.
    Host.Source = nullptr;
    EXPECT_FALSE(CanPastePages(*Window));
    EXPECT_FALSE(PagePaste(*Window, 0));
}

TEST_F(PageCommandsTest, ABlankDividerNameIsTheDefaultNameAndItsNumber)
{
    MakePages({"1"});
    // A name made of blanks counts as no name at all.
    Typed = {QStringLiteral("  ")};
    InsertDividerPage(*Window, 2);
    ASSERT_EQ(Pages().Count(), 2);
    const TDocPage* P = Pages().Page(1);
    // The divider went in at position 2 counted from 1, which is index 1, behind the only page.
    EXPECT_EQ(P->PageFunction(), pf_Divider);
    EXPECT_EQ(P->PageNumber(), GetLanguageText(1700));
    EXPECT_EQ(P->Title(), GetLanguageText(1700));
    // Cancel inserts nothing.
    Answers = {0};
    InsertDividerPage(*Window, 1);
    EXPECT_EQ(Pages().Count(), 2);
}

TEST_F(PageCommandsTest, PagesOfTheDefaultPageSetupGetTheirPaperSize)
{
    // The paper tables ship in the program folder.
    const String Program = ProgramFolder();
    // The program folder is shared by the whole test program, so the old one is kept and put back.
    SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR") + QLatin1Char('/'));
    MakePages({"1"});
    InsertListPage(*Window, 2, pf_Part, false);
    Typed = {QStringLiteral("Chapter")};
    InsertDividerPage(*Window, 3);
    // Put back before the first ASSERT, which could otherwise leave the test with the changed
    // folder in force.
    SetProgramFolder(Program);
    ASSERT_EQ(Pages().Count(), 3);
    // Just the two inserted pages are measured; the page at index 0 came with the window.
    for (const int I : {1, 2}) {
        const TDocPage* P = Pages().Page(I);
        EXPECT_EQ(P->PageWidth(), 297000) << I;
        EXPECT_EQ(P->PageHeight(), 210000) << I;
    }
}

TEST_F(PageCommandsTest, CopyingPastTheLastPageNumbersTheCopy)
{
    MakePages({"1", "2"});
    struct TCase {
        bool Suffix;
        const char* Number;
    };
    // With the suffix the copy is named after its source, 1(1). Without it the copy takes the
    // number after the last page, 3.
    for (const TCase& Case : {TCase{true, "1(1)"}, TCase{false, "3"}}) {
        TCopyPageArgs A;
        A.Source = Pages().Page(0);
        A.CopySuffix = Case.Suffix;
        // The copy goes behind the last page. Confirm is not switched off in this test, since the
        // wording of the question is checked too.
        A.TargetIndex = Pages().Count();
        ASSERT_TRUE(CopyPage(*Window, A));
        EXPECT_EQ(Asked.back(), Format(GetLanguageText(2268), {"1", "2"}));
        EXPECT_EQ(Pages().Page(Pages().Count() - 1)->PageNumber(),
                  QString::fromLatin1(Case.Number));
        // The second round needs the two original pages again, or it would count on from the first
        // copy.
        WindowUndo(*Window, 1);
    }
}

TEST_F(PageCommandsTest, ATitleBlockChosenForAPageGoesOntoItAndThePaperStays)
{
    // The library's title block on an A3 page of a project without the fields it asks for,
    // the question answered Yes (the fields added) or No (placed without them); Cancel keeps
    // the page as it was.
    modeltest::StrokeFont();
    const String File = mrltest::SourceDir() + QStringLiteral("/data/Symbols/TITLE_A3.SYM");
    for (const int Answer : {MissingFieldsYes, MissingFieldsNo, MissingFieldsCancel}) {
        // A new window for each answer, because the fields added by Yes would spare the next round
        // its question.
        Window = std::make_unique<TDocWindow>();
        TDocPage* P = Pages().Page(0);
        P->SetSize(QStringLiteral("A3|ISOA"));
        int Questions = 0;
        // The answer function refers to variables of this loop round, so it is unregistered before
        // the round ends.
        SetMissingFieldsDialog([&](const TStrings*, const TStrings*) {
            ++Questions;
            return Answer;
        });
        const bool Placed = CheckReplaceHeaders(*Window, 1, File, -1, false, hc_Update);
        SetMissingFieldsDialog({});
        // The missing fields are asked about together, in a single question.
        EXPECT_EQ(Questions, 1);
        EXPECT_EQ(P->SizeName(), QStringLiteral("A3|ISOA")) << Answer;
        if (Answer == MissingFieldsCancel) {
            EXPECT_FALSE(Placed);
            EXPECT_EQ(P->GetPageHeaders(1), nullptr);
            continue;
        }
        EXPECT_TRUE(Placed) << Answer;
        const TGdrSymbol* H = P->GetPageHeaders(1);
        ASSERT_NE(H, nullptr) << Answer;
        EXPECT_EQ(QFileInfo(H->LibType()->LibName()).fileName(), QStringLiteral("TITLE_A3.SYM"));
        // In the frame's lower right corner.
        EXPECT_EQ(H->Position().X, P->GetMarginRect().Right);
        EXPECT_EQ(H->Position().Y, P->GetMarginRect().Bottom);
        // The field is in the project exactly when the answer was Yes. After No the title block
        // stands on the page without it.
        EXPECT_EQ(D().ProjectAskData()->IndexOf(QStringLiteral("Drawn by")) >= 0,
                  Answer == MissingFieldsYes);
    }
}

TEST_F(PageCommandsTest, HeadersAreReplacedOnlyOnPagesOfTheCurrentHeadersType)
{
    MakePages({"1", "2", "3"});
    auto Header = [](const char* AName) {
        auto* L = new TGdrLibType(QString::fromLatin1(AName));
        return new TGdrSymbol(L, true, true);
    };
    TGdrSymbol* H1 = Header("FRAME-A");
    (void)Pages().Page(0)->SetPageHeader(1, H1);
    // Shares the library type of H1, so pages 1 and 2 have headers of one type and page 3 has
    // another.
    auto* Same = new TGdrSymbol(H1->LibType(), true, true);
    (void)Pages().Page(1)->SetPageHeader(1, Same);
    TGdrSymbol* Other = Header("FRAME-B");
    (void)Pages().Page(2)->SetPageHeader(1, Other);
    EXPECT_TRUE(CheckReplaceHeaders(*Window, 1, QStringLiteral("FRAME-A"), 3, true, hc_Check));
    // The 3 handed to the call turns up as the State of both FRAME-A headers, and so tells a page
    // that was handled from one that was passed over.
    EXPECT_EQ(H1->State(), 3);
    EXPECT_EQ(Same->State(), 3);
    EXPECT_NE(Other->State(), 3);
    bool Escape = false;
    EXPECT_FALSE(CheckPageHeader(*Window, 0, 1, Escape, -1, false, hc_None, QString()));
}

TEST_F(PageCommandsTest, PagesDroppedFromAnotherWindowAreCopiedAndAChapterComesWhole)
{
    MakePages({"1", "2"});
    TDocWindow Other;
    TDocPages& Theirs = *Other.Drawing()->Pages();
    Theirs.Page(0)->SetPageNumber(QStringLiteral("7"));
    Theirs.Page(0)->SetTitle(QStringLiteral("theirs"));
    Other.Drawing()->AddPage(doctest::NewPage(QStringLiteral("C"), pf_Divider));
    Other.Drawing()->AddPage(doctest::NewPage(QStringLiteral("8")));
    Other.Drawing()->AddPage(doctest::NewPage(QStringLiteral("9")));
    // Source index 0 is their page 7, and target index 1 puts it in front of page 2. The question
    // checked next names both, together with the other project's file name.
    ExpectOneStep([&] { DropPagesFromWindow(*Window, Other, 0, 1); });
    EXPECT_EQ(Asked.back(),
              Format(GetLanguageText(74),
                     {"7", QFileInfo(Other.Drawing()->FileName).completeBaseName(), "2"}));
    ASSERT_EQ(Pages().Count(), 3);
    EXPECT_EQ(Pages().Page(1)->Title(), QStringLiteral("theirs"));
    WindowUndo(*Window, 1);
    // The divider has to be collapsed for its pages 8 and 9 to come along when it is dropped.
    Theirs.Page(1)->SetDividerCollapsed(true);
    ExpectOneStep([&] { DropPagesFromWindow(*Window, Other, 1, 2); });
    EXPECT_EQ(Numbers(), (QStringList{"1", "2", "C", "8", "9"}));
    // Dropping copies: the other window still has its four pages, although a chapter of three was
    // taken over.
    EXPECT_EQ(Theirs.Count(), 4);
}

TEST_F(PageCommandsTest, ACopiedRelayTakesANameTheProjectsRelaysDoNotUse)
{
    MakePages({"1", "2"});
    TGdrSymbol* K = undotest::AddTwoPin(*Pages().Page(0), {10000, 10000, 0});
    K->SetSymbolType(st_Relay, st_None);
    K->SymbolTexts()->SetName(QStringLiteral("K1"));
    TCopyPageArgs A;
    A.Source = Pages().Page(0);
    A.CopySuffix = true;
    A.Confirm = false;
    A.TargetIndex = 2;
    TDocPage* Copy = CopyPage(*Window, A);
    ASSERT_TRUE(Copy && Copy->Symbols() && Copy->Symbols()->Count() == 1);
    // Which new name the copy gets is left open. It just has to differ from K1, while the original
    // keeps its name.
    EXPECT_NE(Copy->Symbols()->Symbol(0)->SymbolTexts()->StringName(), QStringLiteral("K1"));
    EXPECT_EQ(K->SymbolTexts()->StringName(), QStringLiteral("K1"));
}

// The rename dialog of a copied page: Cancel drops the copy, OK renames it, and the answer
// (here: do not ask again) stays with the window for the next copy.
TEST_F(PageCommandsTest, TheRenameDialogOfACopyCancelsItOrRenamesItAndIsRemembered)
{
    MakePages({"1", "2"});
    TGdrSymbol* K = undotest::AddTwoPin(*Pages().Page(0), {10000, 10000, 0});
    K->SymbolTexts()->SetName(QStringLiteral("-A1"));
    const TEditorDialogs2Services Kept = EditorDialogs2Services();
    // The destructor puts the old dialogs back even when an ASSERT leaves the test early.
    struct TRestore {
        const TEditorDialogs2Services& Services;
        ~TRestore() { SetEditorDialogs2Services(Services); }
    } Restore{Kept};
    // The first dialog is cancelled, the second accepted. With the list used up, a further dialog
    // counts as cancelled.
    std::deque<bool> Accept = {false, true};
    std::vector<Word> StatusIn;
    TEditorDialogs2Services Dialogs = Kept;
    Dialogs.ShowRenameSymbolsDialog = [&](TDocWindow&, TRenameDialogRequest& R) {
        StatusIn.push_back(R.Status);
        // Written whether or not the dialog is then accepted. The window must take over this 129
        // after OK and keep its 3 after Cancel.
        R.Status = Word(1 | 128);
        const bool Ok = !Accept.empty() && Accept.front();
        if (!Accept.empty())
            Accept.pop_front();
        return Ok;
    };
    SetEditorDialogs2Services(Dialogs);
    // With status 3 the dialog comes up. It is shown the window's value, which StatusIn records.
    Window->SetSymbRenameStatus(3);
    auto Copy = [&] {
        TCopyPageArgs A;
        A.Source = Pages().Page(0);
        A.CopySuffix = true;
        A.Confirm = false;
        A.TargetIndex = Pages().Count();
        return CopyPage(*Window, A);
    };
    EXPECT_EQ(Copy(), nullptr);
    EXPECT_EQ(Pages().Count(), 2);
    EXPECT_EQ(StatusIn, std::vector<Word>{3});
    EXPECT_EQ(Window->SymbRenameStatus(), 3u) << "a cancelled dialog leaves the status";

    TDocPage* First = Copy();
    ASSERT_TRUE(First && First->Symbols() && First->Symbols()->Count() == 1);
    EXPECT_EQ(Pages().Count(), 3);
    EXPECT_NE(First->Symbols()->Symbol(0)->SymbolTexts()->StringName(), QStringLiteral("-A1"));
    EXPECT_EQ(Window->SymbRenameStatus(), 129u);
    // Remembered: the next copy is renamed without the dialog.
    TDocPage* Second = Copy();
    ASSERT_TRUE(Second && Second->Symbols() && Second->Symbols()->Count() == 1);
    // Still two dialogs after three copies, so the last one used the remembered answer.
    EXPECT_EQ(StatusIn.size(), 2u);
    // With four pages, the indexes read are 0, then 4 - 3 + 1 = 2 and 4 - 3 + 2 = 3: the source
    // and its two copies. Page 2 at index 1 is left out, because it has no symbol.
    QStringList Names;
    for (int I = 0; I < 3; ++I)
        Names << Pages()
                     .Page(I == 0 ? 0 : Pages().Count() - 3 + I)
                     ->Symbols()
                     ->Symbol(0)
                     ->SymbolTexts()
                     ->StringName();
    Names.removeDuplicates();
    // Three names remain just when the original and both copies all differ.
    EXPECT_EQ(Names.size(), 3) << Names.join(u' ').toStdString();
    // A run of pages asks once for all of them; Cancel copies none.
    Window->SetSymbRenameStatus(3);
    Accept = {false};
    // Both source pages hold a symbol, yet StatusIn grows by one, from two to three, and no page
    // is added.
    EXPECT_FALSE(CopyPages(*Window, {Pages().Page(0), Pages().Page(2)}, 1, false, false));
    EXPECT_EQ(Pages().Count(), 4);
    EXPECT_EQ(StatusIn.size(), 3u);
}

// The rename dialog of a copy is shown the copy's designations and maps one to a designation
// of its own making: the copy takes it as the project's, the original keeps its own.
TEST_F(PageCommandsTest, TheRenameDialogMapsACopysDesignationsAndTheProjectTakesThemOver)
{
    MakePages({"1", "2"});
    TReferenceID* A1 = D().ReferenceIDs()->AddID(asFunction, QStringLiteral("=A1"), String());
    TGdrSymbol* K = undotest::AddTwoPin(*Pages().Page(0), {10000, 10000, 0});
    K->SymbolTexts()->SetName(QStringLiteral("-K1"));
    auto NameOf = [](const TGdrSymbol* S) {
        // The cast gives null for a name text of another class, which the ASSERT below rules out
        // for the original.
        return dynamic_cast<TNameText*>(S->SymbolTexts()->NameText());
    };
    ASSERT_TRUE(NameOf(K));
    // The reference must be set up before a designation can be put into it on the next line.
    NameOf(K)->InitReferenceID();
    NameOf(K)->ReferenceID()->SetItems(asFunction, A1);
    // A list of its own, outside the project, so the project does not know B2 when the dialog
    // hands it over.
    TReferenceIDs Made(true);
    TReferenceID* B2 = Made.AddID(asFunction, QStringLiteral("=B2"), String());
    const TEditorDialogs2Services Kept = EditorDialogs2Services();
    struct TRestore {
        const TEditorDialogs2Services& Services;
        ~TRestore() { SetEditorDialogs2Services(Services); }
    } Restore{Kept};
    int Shown = 0;
    TEditorDialogs2Services Dialogs = Kept;
    Dialogs.ShowRenameSymbolsDialog = [&](TDocWindow&, TRenameDialogRequest& R) {
        ++Shown;
        TReferenceIDs* Used = R.Area ? R.Area->ReferenceIDs() : nullptr;
        // The dialog must be offered the designations the copy uses, and A1 is the one set on the
        // original.
        EXPECT_TRUE(Used && Used->List(asFunction) && Used->List(asFunction)->IndexOf(A1) >= 0);
        if (TReferenceIDList* Pairs = Used ? Used->LastIDList(asFunction) : nullptr) {
            // A mapping is two entries in a row, the old designation and then the new one.
            // TList::Add is named outright, so the plain list function runs and not one of the
            // derived class.
            Pairs->TList::Add(A1);
            Pairs->TList::Add(B2);
        }
        R.Status = 128;
        return true;
    };
    SetEditorDialogs2Services(Dialogs);
    Window->SetSymbRenameStatus(3);
    TCopyPageArgs A;
    A.Source = Pages().Page(0);
    A.CopySuffix = true;
    A.Confirm = false;
    A.TargetIndex = Pages().Count();
    const TDocPage* Copy = CopyPage(*Window, A);
    ASSERT_TRUE(Copy && Copy->Symbols() && Copy->Symbols()->Count() == 1);
    EXPECT_EQ(Shown, 1);
    // The copy must not share its reference with the original, or the mapping would have changed
    // this one too.
    EXPECT_EQ(NameOf(K)->ReferenceID()->Items(asFunction), A1);
    const TObjectRefID* Given = NameOf(Copy->Symbols()->Symbol(0))->ReferenceID();
    ASSERT_TRUE(Given && Given->Items(asFunction));
    TReferenceID* Taken = Given->Items(asFunction);
    EXPECT_EQ(Taken->ID(), QStringLiteral("=B2"));
    // B2 lives in a local list that ends with this test. The copy therefore needs an object with
    // the same text that belongs to the project's list, as the next check confirms.
    EXPECT_NE(Taken, B2) << "the project's own designation, not the dialog's";
    EXPECT_GE(D().ReferenceIDs()->List(asFunction)->IndexOf(Taken), 0);
}

TEST(PartLineNamesTest, InsertedPartLinesTakeTheLowestFreeNumberOfTheirBase)
{
    modeltest::TTestSettings Settings;
    auto D = doctest::NewDrawing();
    TDocPage* P = doctest::NewPage(QStringLiteral("1"));
    D->AddPage(P);
    // Each call puts a new named line on the page. The lines made first stand for those already in
    // the project, and the ones gathered in New for those just inserted.
    auto Line = [P](const char* AName) {
        TGdrLine* L = undotest::AddWire(*P, {{0, 0, 0}, {1000, 0, 0}});
        L->SetLineTexts(new TLineTexts(nullptr));
        L->LineTexts()->SetLineString(tt_SymbolName, QString::fromLatin1(AName));
        return L;
    };
    Line("P1");
    Line("p2");
    Line("Q");
    std::vector<TGdrLine*> New = {Line("P1"), Line("P7"), Line("q"), Line(""), Line("X12")};
    // The inserted lines are already on the page, so their own old numbers must not count as
    // taken.
    RenumberInsertedPartLines(*D, New);
    QStringList Names;
    for (TGdrLine* L : New)
        Names << L->ComponentName();
    // P1 and p2 take numbers 1 and 2, as case does not matter, so the new P1 becomes P3 and P7
    // drops to P4. The name q has no number and gets 1, an empty name stays empty, and X12 becomes
    // X1 because no other X is there.
    EXPECT_EQ(Names, (QStringList{"P3", "P4", "q1", "", "X1"}));
}

} // namespace
