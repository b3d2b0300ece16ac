/*
 * Checks which text groups a program type offers, which text type a group's entry selects, and the
 * summary line of a symbol type set. Group and entry positions depend on the program type, so the
 * tests pass it along with each position.
 */
#include "optionrules/TextStandards.h"

#include "foundation/Language.h"

#include <gtest/gtest.h>

namespace {

TEST(TextStandardsTest, GroupsAndTypesByProgramType)
{
    EXPECT_EQ(TextGroupsOfProgram(0), (QList<TTextGroup>{tg_Free, tg_Symbol}));
    EXPECT_EQ(TextGroupsOfProgram(1), (QList<TTextGroup>{tg_Free, tg_Symbol}));
    // Program type 4: the fourth entry is the lines group.
    ASSERT_EQ(TextGroupsOfProgram(4).size(), 4);
    EXPECT_EQ(TextGroupsOfProgram(4)[3], tg_Lines);
    EXPECT_EQ(TextGroupsOfProgram(2).size(), 5);

    // Entry is the position within the group. A position past the end, such as 4 in tg_Symbol, or
    // -1 for no selection gives tt_None.
    struct TRow {
        TTextGroup Group;
        int Entry;
        int Program;
        TMainTextType Type;
    };
    const TRow Rows[] = {
        {tg_Free, 1, 0, tt_DataField},       {tg_Symbol, 1, 0, tt_SymbolType},
        {tg_Symbol, 2, 0, tt_SymbolArticle}, {tg_Connection, 3, 2, tt_PinDescription},
        {tg_References, 4, 3, tt_YPageRef},  {tg_Lines, 0, 4, tt_LineName},
        {tg_Lines, 3, 4, tt_LineFunction},   {tg_Symbol, 4, 0, tt_None},
        {tg_Free, -1, 0, tt_None},
    };
    for (const TRow& R : Rows)
        EXPECT_EQ(SelectedTextType(R.Group, R.Entry, R.Program), R.Type)
            << R.Group << "/" << R.Entry;
    // The multiple reference is named by its own text in program type 2.
    EXPECT_EQ(TextGroupEntries(tg_References, 2)[2].first, 1098);
    EXPECT_EQ(TextGroupEntries(tg_References, 3)[2].first, 573);
}

TEST(TextStandardsTest, CurrentPathSummaryNamesTheSetInItsOrder)
{
    TSymbolTypeSet Set;
    Set.Include(st_Relay);
    // Relay goes in before Normal, and Terminal, added last, is expected in front: the order comes
    // from the set and not from the calls. Names are joined by a bare comma, with their hotkey
    // marks removed.
    Set.Include(st_Normal);
    EXPECT_EQ(CurrentPathSummary(Set),
              GetLanguageTextNoHotkey(255) + u',' + GetLanguageTextNoHotkey(258));
    Set.Include(st_Terminal);
    EXPECT_TRUE(CurrentPathSummary(Set).startsWith(GetLanguageTextNoHotkey(266) + u','));
    EXPECT_EQ(CurrentPathSummary(TSymbolTypeSet()), "");
}

} // namespace
