/*
 * Takes a project's page list through inserting, moving, swapping, removing, clearing and
 * counting, and checks what happens to the page numbers and to the links between pages. AddPages
 * builds the list from strings, in which a leading "/" makes a divider page and is not part of its
 * number. A page removed without being freed belongs to the test again, which is why such pages
 * end up in a unique_ptr. The history of visited pages is tested on its own, with pages of no
 * project.
 */
#include "DocumentTestHelpers.h"

#include "document/PageHistory.h"
#include "document/PageReference.h"
#include "model/GdrText.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

using namespace doctest;

TEST(PageOperations, NewPageNumbers)
{
    struct TCase {
        QStringList Pages;
        int Index;
        const char* Expected;
    };
    // The number follows the nearest page before the index that is not a divider: behind A9, x and
    // y it is A10. The last digits count up and a letter behind them stays, so 12a gives 13a. With
    // no such page the answer is 1; what comes behind the index has no say, as 9 and 3 give 10.
    const TCase Cases[] = {
        {{}, 0, "1"},           {{"5"}, 0, "1"},
        {{"/1", "/2"}, 2, "1"}, {{"A9", "/x", "/y"}, 3, "A10"},
        {{"12a"}, 1, "13a"},    {{"9", "3"}, 1, "10"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(qPrintable(C.Pages.join(',') + " at " + QString::number(C.Index)));
        auto D = NewDrawing();
        AddPages(*D, C.Pages);
        String N;
        D->GetNewPageNumber(N, C.Index, false);
        EXPECT_EQ(N, C.Expected);
    }
}

TEST(PageOperations, InsertPageAtRenumbersTheRunBehind)
{
    auto D = NewDrawing();
    AddPages(*D, {"1", "2", "3", "4", "7"});
    // The pages behind the new one count up by one as long as they would clash. The gap before 7
    // ends that, so 7 keeps its number; in the second project the gap before 5 does the same at
    // once.
    D->InsertPageAt(NewPage("new"), 2, false, false);
    EXPECT_EQ(PageNumbers(*D), (QStringList{"1", "2", "3", "4", "5", "7"}));
    EXPECT_TRUE(IndexesInStep(*D));

    auto E = NewDrawing();
    AddPages(*E, {"1", "2", "5"});
    E->InsertPageAt(NewPage("new"), 2, false, false);
    EXPECT_EQ(PageNumbers(*E), (QStringList{"1", "2", "3", "5"}));
}

TEST(PageOperations, CollisionPassSkipsDividersOnly)
{
    auto D = NewDrawing();
    AddPages(*D, {"5", "/5", "6", "x", "7"});
    // The divider 5 keeps its number and is passed over, so the 6 behind it still becomes 7. The
    // page x is not passed over: the last page stays 7, which then stands twice.
    D->RenumberPages("5", 0, 4, true);
    EXPECT_EQ(PageNumbers(*D), (QStringList{"6", "5", "7", "x", "7"}));
}

TEST(PageOperations, InsertNewPageAtGivesDividersTheirNumber)
{
    auto D = NewDrawing();
    AddPages(*D, {"1", "2", "3"});
    // The position counts from 1 here: 2 puts the divider at index 1. It takes the given title and
    // leaves the numbers behind it alone.
    TDocPage* Div = D->InsertNewPageAt("A4|ISOA", pt_Schematic, pf_Divider, 1.0, 0, 2500, 0, 2,
                                       nullptr, "Chapter", false);
    EXPECT_EQ(Div->PageNumber(), "Chapter");
    // A normal page ignores the title. At position 4 it follows page 2, becomes 3 and pushes the
    // old 3 to 4.
    TDocPage* P = D->InsertNewPageAt("A4|ISOA", pt_Schematic, pf_Normal, 1.0, 0, 2500, 0, 4,
                                     nullptr, "ignored", false);
    EXPECT_EQ(P->PageNumber(), "3");
    EXPECT_EQ(PageNumbers(*D), (QStringList{"1", "Chapter", "2", "3", "4"}));
    // This page gets a code with a counter instead of the next plain number.
    TDocPage* Term =
        D->InsertNewPageAt("A4|ISOA", pt_Schematic, pf_Term, 1.0, 0, 2500, 0, 1, nullptr, "", true);
    EXPECT_EQ(Term->PageNumber(), "KLM(1)");
    EXPECT_TRUE(IndexesInStep(*D));
}

TEST(PageOperations, MovePagesMovesTheBlockInOrder)
{
    auto D = NewDrawing();
    QStringList Twelve;
    for (int I = 0; I < 12; ++I)
        Twelve << QString::number(I);
    AddPages(*D, Twelve);
    // The target lies inside the block of indexes 2 to 4, so nothing moves.
    D->MovePages(2, 4, 3);
    EXPECT_EQ(PageNumbers(*D), Twelve);
    // Moving towards the end, the target is where the last page of the block lands: 2, 3 and 4 go
    // to indexes 8 to 10. Numbers travel with their pages.
    D->MovePages(2, 10, 3);
    EXPECT_EQ(PageNumbers(*D).mid(8, 3), (QStringList{"2", "3", "4"}));
    EXPECT_EQ(PageNumbers(*D).mid(2, 6), (QStringList{"5", "6", "7", "8", "9", "10"}));
    // Moving towards the front, the target is where the first page of the block lands.
    D->MovePages(8, 1, 3);
    EXPECT_EQ(PageNumbers(*D),
              (Twelve.mid(0, 1) + QStringList{"2", "3", "4", "1"} + Twelve.mid(5)));
    EXPECT_TRUE(IndexesInStep(*D));
}

TEST(PageOperations, SwapKeepsNumbersInPositionOrder)
{
    auto D = NewDrawing();
    AddPages(*D, {"1", "2", "3", "4"});
    TDocPage* First = D->Pages()->Page(0);
    D->SwapPages(0, 3);
    EXPECT_EQ(PageNumbers(*D), (QStringList{"1", "2", "3", "4"}));
    // The pages themselves have changed places; the numbers stayed behind, so First now carries 4.
    EXPECT_EQ(D->Pages()->Page(3), First);
    EXPECT_TRUE(IndexesInStep(*D));
}

namespace {

// A page of no project.
TDocPage* Stranger(const TDrawing&)
{
    return NewPage("s");
}

} // namespace

TEST(PageOperations, RemovingRenumbersOnlyAnX1Run)
{
    auto D = NewDrawing();
    AddPages(*D, {"1", "X1", "/c", "X2", "9"});
    D->RemovePage(D->Pages()->Page(0), true);
    EXPECT_EQ(PageNumbers(*D), (QStringList{"X2", "c", "X3", "9"}));
    EXPECT_TRUE(IndexesInStep(*D));

    auto E = NewDrawing();
    AddPages(*E, {"1", "2", "3", "4", "5"});
    // RemovePages with false does not free the pages, so these pointers take them over.
    std::unique_ptr<TDocPage> P3(E->Pages()->Page(3)), P1(E->Pages()->Page(1));
    TDocPages Gone(nullptr);
    Gone.Add(P3.get());
    Gone.Add(P1.get());
    E->RemovePages(&Gone, false);
    // The list only borrowed the two pages; they are still used below, after it has been emptied.
    Gone.Clear();
    EXPECT_EQ(P3->Drawing(), nullptr);
    EXPECT_EQ(PageNumbers(*E), (QStringList{"1", "3", "5"}));
    EXPECT_TRUE(IndexesInStep(*E));

    // Freed pages leave the caller's list, which stays safe to release.
    auto* Freed = new TDocPages(nullptr);
    Freed->Add(E->Pages()->Page(2));
    Freed->Add(Stranger(*E));
    E->RemovePages(Freed, true);
    // The project's own page was freed and dropped from the list, while the stranger stays in it
    // and still has to be freed by the test.
    EXPECT_EQ(Freed->Count(), 1);
    EXPECT_EQ(PageNumbers(*E), (QStringList{"1", "3"}));
    std::unique_ptr<TDocPage> Left(Freed->Page(0));
    // Releases the list object but not the page, which Left owns.
    Freed->FreeKeepObjects();
}

TEST(PageOperations, PagesNotOfTheProjectAreRefused)
{
    auto D = NewDrawing();
    AddPages(*D, {"1", "2"});
    std::unique_ptr<TDocPage> Stranger(NewPage("s"));
    EXPECT_THROW(D->RemovePage(Stranger.get(), false), EListError);
    EXPECT_THROW(D->MovePage(0, 5), EListError);
    EXPECT_THROW(D->SwapPages(-1, 1), EListError);
    EXPECT_EQ(PageNumbers(*D), (QStringList{"1", "2"}));

    // A page belongs to one project at a time.
    auto Other = NewDrawing();
    EXPECT_THROW(Other->AddPage(D->Pages()->Page(0)), EInvalidOpException);
    EXPECT_THROW(Other->InsertPageAt(D->Pages()->Page(1), 0, true, true), EInvalidOpException);
    // The refusal comes before any change: the other project stays empty and the page keeps its
    // owner.
    EXPECT_EQ(Other->Pages()->Count(), 0);
    EXPECT_EQ(D->Pages()->Page(0)->Drawing(), D.get());
}

TEST(PageOperations, ALeavingPageIsForgotten)
{
    auto D = NewDrawing();
    AddPages(*D, {"1", "2", "3"});
    TDocPage* Master = D->Pages()->Page(0);
    TDocPage* Slave = D->Pages()->Page(2);
    // The two pages point at each other. Removing the master must clear the slave's pointer, or it
    // would dangle once the master is freed.
    Slave->PageReference()->SetPrevMaster(Master);
    Master->PageReference()->SetNextSlave(Slave);
    D->RemovePage(Master, false);
    std::unique_ptr<TDocPage> Kept(Master);
    EXPECT_EQ(Slave->PageReference()->PrevMaster(), nullptr);
    EXPECT_EQ(Kept->Drawing(), nullptr);
    EXPECT_EQ(Kept->PageIndex(), 0);
    // Without an owner it can go into another project.
    auto Other = NewDrawing();
    // The release hands the page over to the new project.
    Other->AddPage(Kept.release());
    EXPECT_TRUE(IndexesInStep(*Other));
}

TEST(PageOperations, NewPageMakesOnlyTheNextOne)
{
    auto D = NewDrawing();
    AddPages(*D, {"1"});
    TDocPage* Cur = nullptr;
    // With one page only position 2 can be made. Position 3 would leave a hole, so nothing is
    // added and Cur stays null.
    D->NewPage("A4|ISOA", pt_Schematic, 1.0, 0, 2500, 0, 3, nullptr, true, Cur);
    EXPECT_EQ(Cur, nullptr);
    EXPECT_EQ(D->Pages()->Count(), 1);
    D->NewPage("A4|ISOA", pt_Schematic, 1.0, 0, 2500, 0, 2, nullptr, true, Cur);
    ASSERT_NE(Cur, nullptr);
    EXPECT_EQ(Cur->PageNumber(), "2");
    EXPECT_EQ(D->PageIndex(), 2);
    // Unlike NewPage, this fills up to the position asked for, making 3 and 4, and returns the
    // last one.
    D->NewPages("A4|ISOA", pt_Schematic, 1.0, 0, 2500, 0, 4, nullptr, true, Cur);
    EXPECT_EQ(PageNumbers(*D), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(Cur, D->Pages()->Page(3));
}

TEST(PageOperations, ClearKeepsOneEmptyPage)
{
    auto D = NewDrawing();
    D->Clear(); // nothing to clear
    AddPages(*D, {"1", "2", "3"});
    TEventRecorder Removed;
    D->OnPageRemovedMC().Include(Removed.Handler());
    D->Clear();
    EXPECT_EQ(D->Pages()->Count(), 1);
    // One event for each page that goes: 3 - 1 = 2.
    EXPECT_EQ(Removed.Calls.size(), 2u);
    EXPECT_TRUE(D->Empty());
}

TEST(PageOperations, ChaptersAndUsedPages)
{
    auto D = NewDrawing();
    AddPages(*D, {"1", "/c1", "2", "3", "4", "/c2", "5", "6"});
    // A page counts as used once it holds something; 3 stays empty, 4 is excluded.
    for (int I : {0, 1, 2, 4, 6, 7}) {
        auto* T = new TGdrText("t", 0, 25, 0, to_LB, 0, {0, 0, 0});
        T->SetTextType(tt_FreeText);
        D->Pages()->Page(I)->InsertText(T);
    }
    D->Pages()->Page(4)->SetExcludeUsedCount(true);
    // Filled are indexes 0, 1, 2, 4, 6 and 7; without the excluded 4 that makes five.
    EXPECT_EQ(D->UsedPages(), 5); // the filled divider counts here
    D->Pages()->Page(2)->SetMarkedAsLastUsedPage(true);
    // Counting now ends at the marked index 2, leaving 0, 1 and 2.
    EXPECT_EQ(D->UsedPages(), 3);
    // In a chapter the divider does not count, 3 is empty and 4 is excluded, so only index 2
    // remains.
    EXPECT_EQ(D->UsedPagesInChapter(3), 1);
    EXPECT_EQ(D->FirstLastUsedPagesInChapter(true, 4), 2);
    EXPECT_EQ(D->FirstLastUsedPagesInChapter(false, 1), 2);
    EXPECT_EQ(D->FirstLastUsedPagesInChapter(true, 1), 2);
    EXPECT_EQ(D->FirstLastUsedPagesInChapter(false, 6), 7);
    EXPECT_EQ(D->FindChapterPage(4), 1);
    EXPECT_EQ(D->FindChapterPage(0), -1);
    // The empty page 3 is passed over, but page 4 is found although it is excluded from the count.
    EXPECT_EQ(D->NextUsedPage(2, true, false), 4);
    EXPECT_EQ(D->NextUsedPage(4, true, true), 6);
    EXPECT_EQ(D->NextUsedPage(4, true, false), 6);
    EXPECT_EQ(D->NextUsedPage(2, false, true), 0);
    EXPECT_EQ(D->NextUsedPage(-1, true, true), -1);

    TDocPages* Chapter = nullptr;
    // The divider itself is not in the list. The caller releases the list with FreeKeepObjects,
    // since the pages still belong to the project.
    D->FindChapterPages(1, Chapter);
    ASSERT_NE(Chapter, nullptr);
    EXPECT_EQ(Chapter->Count(), 3);
    EXPECT_EQ(Chapter->Owner(), nullptr);
    Chapter->FreeKeepObjects();
    D->FindChapterPages(0, Chapter);
    ASSERT_NE(Chapter, nullptr);
    EXPECT_EQ(Chapter->Count(), 1);
    Chapter->FreeKeepObjects();
    // Chapter still points at the released list, so a failed search has to set it to null.
    D->FindChapterPages(99, Chapter);
    EXPECT_EQ(Chapter, nullptr);
}

TEST(DocPages, NumbersAndSuffixes)
{
    auto D = NewDrawing();
    AddPages(*D, {"1", "/3", "3", "7(2)", "7(3)", "KLM(1)", "KLM(2)"});
    // The divider 3 comes first; with true for the second argument dividers are passed over.
    EXPECT_EQ(D->PageNumberFindPage("3", false, false), 1);
    EXPECT_EQ(D->PageNumberFindPage("3", true, false), 2);
    EXPECT_EQ(D->PageNumberFindPage("none", false, false), -1);
    struct TCase {
        const char* From;
        const char* Expected;
    };
    // A number in brackets at the end counts as a copy suffix only with text before it. For 7(2)
    // the next free one is 7(4), because 7(3) exists; A(x) and (5) are taken whole and get (1).
    for (const TCase& C : {TCase{"A(x)", "A(x)(1)"}, TCase{"(5)", "(5)(1)"}, TCase{"7(2)", "7(4)"},
                           TCase{"12", "12(1)"}, TCase{"", "(1)"}}) {
        SCOPED_TRACE(C.From);
        EXPECT_EQ(D->Pages()->GetCopySuffixPageNumber(C.From, nullptr), C.Expected);
    }
    EXPECT_EQ(D->Pages()->GetAddPageSuffixPageNumber(pt_Schematic, pf_Term), "KLM(3)");
    EXPECT_EQ(D->Pages()->GetAddPageSuffixPageNumber(pt_Schematic, pf_Normal), "DIA(1)");
    EXPECT_EQ(PageTypeFunctionCode(false, pt_Schematic, pf_Part), "stk");
    EXPECT_EQ(PageTypeFunctionCode(true, pt_Schematic, pf_Part), "STK");
    EXPECT_EQ(PageTypeFunctionCode(false, pt_ISOmetric, pf_Normal), "ISO");
}

TEST(PageHistory, BackForwardAndLimits)
{
    // The histories store plain pointers, so the pages are declared first and outlive them.
    std::vector<std::unique_ptr<TDocPage>> Pages;
    for (int I = 0; I < 12; ++I)
        Pages.emplace_back(NewPage(QString::number(I)));
    const auto P = [&](int I) { return Pages[size_t(I)].get(); };

    TPageHistory Off;
    Off.SetMaxPages(0);
    Off.NewPage(P(1));
    EXPECT_FALSE(Off.PrevAvailable() || Off.NextAvailable() || Off.PagesAvailable());

    TPageHistory H;
    H.NewPage(P(1));
    H.NewPage(P(2));
    EXPECT_EQ(H.Count(), 2);
    EXPECT_EQ(H.CurIndex(), 2);
    // CurIndex stands one behind the newest page after a visit. PrevPage steps back first and then
    // returns the page there, here index 1.
    EXPECT_EQ(H.PrevPage(), P(2));
    EXPECT_TRUE(H.IsLastPage());
    // AddPage appends without moving the current position, which is why a next page becomes
    // available.
    H.AddPage(P(3));
    EXPECT_TRUE(H.NextAvailable());
    EXPECT_EQ(H.NextPage(), P(3));
    H.SetCurIndex(H.CurIndex());
    EXPECT_EQ(H.CurIndex(), 2);

    TPageHistory Twice;
    Twice.NewPage(P(1));
    Twice.NewPage(P(1));
    EXPECT_EQ(Twice.Count(), 1);

    TPageHistory Full;
    for (int I = 0; I < 11; ++I)
        Full.NewPage(P(I));
    EXPECT_EQ(Full.Count(), 10);
    // The eleventh page pushes out the oldest, P(0).
    EXPECT_EQ(Full.Page(0), P(1));

    TPageHistory Branch;
    for (int I = 1; I <= 4; ++I)
        Branch.NewPage(P(I));
    Branch.PrevPage();
    Branch.PrevPage();
    // Two steps back lead to P(3). Visiting it again cuts off P(4) behind it and does not store
    // P(3) twice, so three pages remain.
    Branch.NewPage(P(3));
    EXPECT_EQ(Branch.Count(), 3);
    EXPECT_EQ(Branch.Page(2), P(3));
    EXPECT_EQ(Branch.CurIndex(), 3);

    // A page the project removed leaves the history, so no freed page comes back.
    Branch.PageRemoved(P(2));
    EXPECT_EQ(Branch.Count(), 2);
    EXPECT_EQ(Branch.CurIndex(), 2);
    EXPECT_EQ(Branch.PrevPage(), P(3));
    EXPECT_EQ(Branch.PrevPage(), P(1));
}
