#include "model/ListLineActions.h"

#include <gtest/gtest.h>

TEST(ListLineActions, MovesReturnTheMovedLine)
{
    struct TRow {
        const char* Name;
        QStringList Lines;
        bool Up;
        int Caret;
        QStringList Expected;
        int NewCaret;
    };
    const QStringList ABC{"A", "B", "C"};
    for (const TRow& R : {
             TRow{"up on the first line", ABC, true, 0, ABC, 0},
             TRow{"down on the last line", ABC, false, 2, ABC, 2},
             TRow{"up", ABC, true, 2, {"A", "C", "B"}, 1},
             TRow{"down", ABC, false, 0, {"B", "A", "C"}, 1},
             TRow{"up in an empty edit", {}, true, 0, {}, 0},
             TRow{"down in an empty edit", {}, false, 0, {}, 0},
             TRow{"up beyond the lines", ABC, true, 5, ABC, 5},
             TRow{"down before the lines", ABC, false, -1, ABC, -1},
         }) {
        SCOPED_TRACE(R.Name);
        QStringList L = R.Lines;
        EXPECT_EQ(R.Up ? MoveLineUp(L, R.Caret) : MoveLineDown(L, R.Caret), R.NewCaret);
        EXPECT_EQ(L, R.Expected);
    }
}

TEST(ListLineActions, RepeatedUpClicksCarryOneLineToTheTop)
{
    QStringList L{"A", "B", "C", "D"};
    int Caret = 3;
    for (int I = 0; I < 5; ++I)
        Caret = MoveLineUp(L, Caret);
    EXPECT_EQ(L, (QStringList{"D", "A", "B", "C"}));
    EXPECT_EQ(Caret, 0);
    for (int I = 0; I < 5; ++I)
        Caret = MoveLineDown(L, Caret);
    EXPECT_EQ(L, (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(Caret, 3);
}

TEST(ListLineActions, NaturalSort)
{
    struct TRow {
        const char* Name;
        QStringList Lines, Expected;
    };
    for (const TRow& R : {
             TRow{"digit runs by length", {"X10", "X2", "X1"}, {"X1", "X2", "X10"}},
             TRow{"character codes: B before b", {"b", "B", "a", "A"}, {"A", "B", "a", "b"}},
             TRow{"leading zeros count", {"X01", "X1", "X001"}, {"X1", "X01", "X001"}},
             TRow{"empty lines first", {"A", "", "1"}, {"", "1", "A"}},
             TRow{"nothing to sort", {}, {}},
             TRow{"one line", {"Z"}, {"Z"}},
             TRow{"equal lines", {"K2", "K1", "K2", "K1"}, {"K1", "K1", "K2", "K2"}},
         }) {
        SCOPED_TRACE(R.Name);
        QStringList L = R.Lines;
        SortLinesNaturally(L);
        EXPECT_EQ(L, R.Expected);
    }
}
