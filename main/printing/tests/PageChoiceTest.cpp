/*
 * Checks which pages a print rule ticks and how many of the ticked pages are then counted for
 * printing. One builder makes a fixed ten-page choice with an optional mark, and a helper turns
 * its ticks into a string of x and dots, so expected results read as pictures of the page list.
 * The tests apply rules to such a choice, compare the picture, and in one case go on to count,
 * which itself changes the ticks.
 */
#include "printing/PageChoice.h"

#include <gtest/gtest.h>

namespace {

// Ten pages: C chapter, L list page, * changed, states "Draft"/"Issued", times by day.
//   0 C   1     2 *Draft   3 L   4 C   5 *   6 Issued   7 C   8 L   9 Draft
TPageChoice TenPages(int AMark = -1, bool AMarkInUse = false)
{
    TPageChoice C;
    const char* Kinds[] = {"C", "", "*D", "L", "C", "*", "I", "C", "L", "D"};
    for (int i = 0; i < 10; ++i) {
        TPageChoiceInfo P;
        const String K = QString::fromLatin1(Kinds[i]);
        P.Chapter = K.contains(u'C');
        P.List = K.contains(u'L');
        P.Changed = K.contains(u'*');
        if (K.contains(u'D'))
            P.States << QStringLiteral("Draft");
        if (K.contains(u'I'))
            P.States << QStringLiteral("Issued");
        P.PageTime = EncodeDate(2024, 1, Word(i + 1));
        C.Pages.push_back(P);
    }
    C.Mark = AMark;
    C.MarkInUse = AMarkInUse;
    // Mark and MarkInUse must be set before this, since ListCount() depends on them: with mark 3
    // in use the list has 4 entries, with the mark unused it has 10.
    C.Selected.assign(std::size_t(C.ListCount()), false);
    return C;
}

// The string has one character per entry of Selected, so comparing it checks the length of the
// list as well as the ticks.
String Picked(const TPageChoice& C)
{
    String S;
    for (bool B : C.Selected)
        S += B ? u'x' : u'.';
    return S;
}

} // namespace

TEST(PageChoice, RulesOnTenPages)
{
    struct TCase {
        const char* Name;
        TPageRule Rule;
        int Current;
        const char* State;
        int Mark;
        bool MarkInUse;
        const char* Expected;
    };
    // Positions count from 0 but Even and Odd go by page number from 1, so Even ticks index 1
    // first. From page 5, the current chapter runs back to the C at 4 and forward to just before
    // the C at 7. A mark's own page still belongs: mark 5 keeps 4 and 5 and drops 6.
    const TCase Cases[] = {
        {"current page", TPageRule::CurrentPage, 5, "", -1, false, ".....x...."},
        {"current chapter", TPageRule::CurrentChapter, 5, "", -1, false, "....xxx..."},
        {"current chapter from before any chapter", TPageRule::CurrentChapter, 0, "", -1, false,
         "xxxx......"},
        {"current chapter stops at the mark", TPageRule::CurrentChapter, 4, "", 5, false,
         "....xx...."},
        {"chapter pages", TPageRule::ChapterPages, 0, "", -1, false, "x...x..x.."},
        {"all", TPageRule::All, 0, "", -1, false, "xxxxxxxxxx"},
        {"even", TPageRule::Even, 0, "", -1, false, ".x.x.x.x.x"},
        {"odd", TPageRule::Odd, 0, "", -1, false, "x.x.x.x.x."},
        {"changed", TPageRule::Changed, 0, "", -1, false, "..x..x...."},
        {"with a state", TPageRule::WithState, 0, "Draft", -1, false, "..x......x"},
        {"without a state", TPageRule::WithoutState, 0, "", -1, false, "xx.xxx.xx."},
        {"all but list pages", TPageRule::AllButLists, 0, "", -1, false, "xxx.xxx..x"},
        {"the list ends with the mark in use", TPageRule::All, 0, "", 3, true, "xxxx"},
        {"with a state stops at the mark in use", TPageRule::WithState, 0, "Draft", 6, true,
         "..x...."},
    };
    for (const TCase& C : Cases) {
        // A fresh choice per row, because Apply can leave earlier ticks standing beyond the mark,
        // as the next test shows.
        TPageChoice P = TenPages(C.Mark, C.MarkInUse);
        P.Apply(C.Rule, C.Current, QString::fromLatin1(C.State));
        EXPECT_EQ(Picked(P), QString::fromLatin1(C.Expected)) << C.Name;
    }
}

TEST(PageChoice, ChapterPagesBeforeTheMarkLeaveLaterEntriesAlone)
{
    TPageChoice P = TenPages(5, false);
    // Ticks all ten despite the mark, which is not in use; ChapterPages then rewrites only entries
    // 0 to 5, so 6 to 9 keep their x.
    P.Apply(TPageRule::All);
    P.Apply(TPageRule::ChapterPages);
    EXPECT_EQ(Picked(P), QStringLiteral("x...x.xxxx"));
}

TEST(PageChoice, CountingWithChaptersLeftOutTheDateFilterAndTheMark)
{
    TPageChoice P = TenPages();
    P.ExcludeDividers = true;
    P.Apply(TPageRule::All);
    // Ten ticked less the chapters at 0, 4 and 7. The count also unticks those three, so the next
    // count starts from the reduced selection.
    EXPECT_EQ(P.CountToPrint(), 7);
    EXPECT_EQ(Picked(P), QStringLiteral(".xxx.xx.xx"));

    // Changed on or after 6 January: pages 5 to 9 that are still selected.
    P.SelectedDateTime = EncodeDate(2024, 1, 6);
    EXPECT_EQ(P.CountToPrint(), 4);
    EXPECT_EQ(Picked(P), QStringLiteral(".....xx.xx"));

    TPageChoice M = TenPages(4, true);
    M.Apply(TPageRule::All);
    EXPECT_EQ(M.CountToPrint(), 5);
    TPageChoice Unused = TenPages(4, false);
    Unused.Apply(TPageRule::All);
    EXPECT_EQ(Unused.CountToPrint(), 5); // the count stops at the mark either way
}

TEST(PageChoice, StateTitlesInPageOrder)
{
    // Draft stands on pages 2 and 9 but is listed once.
    EXPECT_EQ(TenPages().StateTitles(), QStringList({"Draft", "Issued"}));
}
