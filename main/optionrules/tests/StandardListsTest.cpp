/*
 * Checks the standard lists page's rules: which entries each program type offers, which list kind
 * an entry position stands for, and how reference symbols and symbol type sets turn into text.
 * Position links the first two, so an entry inserted in the middle shifts the kinds after it.
 */
#include "optionrules/StandardLists.h"

#include "foundation/SymbolTypeNames.h"

#include <gtest/gtest.h>

namespace {

TEST(StandardListsTest, EntriesAndTheirListsByProgramType)
{
    EXPECT_EQ(StandardListEntries(1, true), (QList<Word>{2631, 2632}));
    EXPECT_EQ(StandardListEntries(4, true), (QList<Word>{2631, 2632, 1043, 1044}));
    EXPECT_EQ(StandardListEntries(2, false),
              (QList<Word>{2631, 2632, 1043, 1044, 1036, 1469, 1037}));
    // The line-data-field entry 4693 goes in before the last one. The flag alone is not enough:
    // types 1 and 4 are also called with true and do not get it.
    EXPECT_EQ(StandardListEntries(3, true),
              (QList<Word>{2631, 2632, 1043, 1044, 1036, 1469, 4693, 1037}));

    // Program type 1 binds nothing, type 4 the first four only; the line-data-field entry
    // moves the reference symbols one down.
    struct TRow {
        int Program;
        bool LineFields;
        QList<TStandardListKind> Kinds; // entries 0..7
    };
    const TRow Rows[] = {
        {1, true, QList<TStandardListKind>(8, lk_None)},
        {4,
         true,
         {lk_PageHeaders1, lk_PageHeaders2, lk_SignalSymbols, lk_SignalNames, lk_None, lk_None,
          lk_None, lk_None}},
        {2,
         false,
         {lk_PageHeaders1, lk_PageHeaders2, lk_SignalSymbols, lk_SignalNames, lk_JoinSignalSymbols,
          lk_SymbolDataFields, lk_ReferenceSymbols, lk_None}},
        {3,
         true,
         {lk_PageHeaders1, lk_PageHeaders2, lk_SignalSymbols, lk_SignalNames, lk_JoinSignalSymbols,
          lk_SymbolDataFields, lk_LineDataFields, lk_ReferenceSymbols}},
    };
    for (const TRow& R : Rows) {
        QList<TStandardListKind> Got;
        // Eight positions cover the longest list; those past the end of a shorter one must give
        // lk_None, as must -1 below.
        for (int E = 0; E < 8; ++E)
            Got << SymbolDefaultListKind(E, R.Program, R.LineFields);
        EXPECT_EQ(Got, R.Kinds) << R.Program << "/" << R.LineFields;
    }
    EXPECT_EQ(SymbolDefaultListKind(-1, 2, false), lk_None);
}

TEST(StandardListsTest, ReferenceSymbolsSplitAndJoin)
{
    EXPECT_EQ(SplitReferenceSymbols("REFA;REFB"), (QStringList{"REFA", "REFB"}));
    // A single name still yields two fields, the second one empty, whereas a blank text yields no
    // fields.
    EXPECT_EQ(SplitReferenceSymbols("REFA"), (QStringList{"REFA", ""}));
    EXPECT_EQ(SplitReferenceSymbols("  "), QStringList());
    // Joining strips the folder and only the last extension, so "ref.a.sym" keeps "ref.a". A blank
    // second name leaves no trailing ";".
    EXPECT_EQ(JoinReferenceSymbols({"$(SYM)/refs/REFA.SYM", " "}), "REFA");
    EXPECT_EQ(JoinReferenceSymbols({"C:\\lib\\ref.a.sym", "/lib/REFB"}), "ref.a;REFB");
}

TEST(StandardListsTest, SymbolTypeSetText)
{
    TSymbolTypeSet Types;
    Types.Include(st_Head);
    Types.Include(st_Normal);
    const String Both = SymbolTypeSetText(Types);
    // Compared through GetSymbolTypeName, so the test holds in whatever language is loaded.
    EXPECT_TRUE(Both.contains(GetSymbolTypeName(st_Normal)));
    EXPECT_TRUE(Both.contains(QStringLiteral(", ")));
    EXPECT_EQ(SymbolTypeSetText(TSymbolTypeSet()), "");
}

} // namespace
