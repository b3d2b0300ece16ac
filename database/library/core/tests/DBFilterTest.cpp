/*
 * Checks how filter functions become SQL with bound values and which rows they select. The ten
 * rows of T are picked so that wildcards, quotes, letter case, empty strings and NULL each change
 * some count. Single conditions go through Run, while combined conditions and duplicate searches
 * are called on the filter directly.
 */
#include "DBTestSupport.h"

#include "database/library/core/DBFilter.h"

#include <gtest/gtest.h>

namespace {

class DBFilter : public ::testing::Test {
protected:
    void SetUp() override
    {
        Conn = Folder.NewDatabase(
            "f.sqlite",
            {"CREATE TABLE T (A TEXT(10) PRIMARY KEY, N INTEGER, S TEXT(20))",
             "INSERT INTO T VALUES ('a1', 1, 'It''s')", "INSERT INTO T VALUES ('a2', 2, '100%')",
             "INSERT INTO T VALUES ('a3', 3, '100 x')", "INSERT INTO T VALUES ('a4', 4, 'a_b')",
             "INSERT INTO T VALUES ('a5', 5, 'axb')", "INSERT INTO T VALUES ('a6', 6, 'Dup')",
             "INSERT INTO T VALUES ('a7', 7, 'DUP')", "INSERT INTO T VALUES ('a8', 8, '')",
             "INSERT INTO T VALUES ('a9', 9, '')", "INSERT INTO T VALUES ('b1', 10, NULL)"});
        Filter = std::make_unique<TFilterDB>(Conn.get());
        Filter->TableName = "T";
    }
    // Filters on column S only. Function is a position in the function list, not one of the fid
    // identifiers that FunctionByID takes.
    int Run(int Function, const QString& V1, const QString& V2 = QString(), bool IgnoreCase = false)
    {
        Filter->ApplyFilter(*Filter->Function(Function), "S", V1, V2, IgnoreCase);
        return Filter->RecordCount();
    }
    TDBTestFolder Folder;
    std::unique_ptr<TmrlDBConnection> Conn;
    std::unique_ptr<TFilterDB> Filter;
};

TEST_F(DBFilter, FunctionsBindTheirValues)
{
    ASSERT_EQ(Filter->FunctionCount(), 21);
    EXPECT_EQ(Filter->GetFunctionIndex(fidQuery), 1);
    // Positions on either side of the valid range 0 to 20 give 0 and no error.
    EXPECT_EQ(Filter->GetFunctionValuesCount(-1), 0);
    EXPECT_EQ(Filter->GetFunctionValuesCount(21), 0);
    const struct {
        int Function;
        const char* V1;
        const char* V2;
        bool IgnoreCase;
        int Rows;
    } cases[] = {
        {0, "%", "", false, 1},
        {0, "_", "", false, 1},
        {0, "'", "", false, 1},
        {2, "100", "", false, 2},
        {2, "100%", "", false, 1},
        {4, "It's", "", false, 1},
        {4, "dup", "", true, 2},
        {4, "dup", "", false, 0},
        {16, "a_b", "", false, 2},
        {14, "%", "", false, 1},
        {10, "'Dup', axb,'It''s'", "", false, 3},
        {12, "a", "b", false, 2},
        {18, "", "", false, 1},
        {19, "", "", false, 9},
        {1, "x", "", false, 7},
    };
    // Function 0 takes % and _ literally, so each finds one row, whereas function 16 lets _ match
    // any character and finds both a_b and axb. Function 1 with "x" gives 7: nine rows have a
    // value, two of them contain x, and the NULL row is not counted.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Function) + " " + c.V1);
        EXPECT_EQ(Run(c.Function, QString::fromUtf8(c.V1), QString::fromUtf8(c.V2), c.IgnoreCase),
                  c.Rows);
    }
    // Upper-case form only for values with letters.
    QVariantList params;
    EXPECT_EQ(Filter->Function(4)->SQLClause("WHERE", "[N]", "12", "", true, params),
              "WHERE [N] = :F0");
    // One value with a letter is enough to compare in upper case, and then both are converted.
    // Numbering goes on from the parameters already in the list, hence F1 and F2 after F0.
    EXPECT_EQ(Filter->Function(12)->SQLClause("AND", "[S]", "1", "b", true, params),
              "AND UPPER([S]) BETWEEN :F1 AND :F2");
    EXPECT_EQ(params[1].toString(), "1");
    EXPECT_EQ(params[2].toString(), "B");
}

TEST_F(DBFilter, MultiFilterSkipsEmptyConditionsAndSorts)
{
    Filter->ApplyMultiFilter();
    EXPECT_EQ(Filter->RecordCount(), 10);
    EXPECT_EQ(Filter->SQLText(), "Select *\nFROM [T]");
    // The first condition has no value and the third lacks its lower bound. S beginning with "a"
    // finds a4 and a5, and the last condition does not narrow that to a5 alone.
    Filter->MultiFilter = {{Filter->FunctionByID(fidBeginWith), "A", "", "", false, true},
                           {Filter->FunctionByID(fidBeginWith), "S", "a", "", false, true},
                           {Filter->Function(12), "N", "", "4", false, false},
                           {Filter->FunctionByID(fidEqual), "A", "a5", "", false, false}};
    Filter->ApplyMultiFilter(true);
    // Sorted by S although A stands first in the list, because the condition on A is empty. 'a_b'
    // sorts before 'axb', so a4 comes first.
    EXPECT_TRUE(Filter->SQLText().endsWith("Order By [S]"));
    EXPECT_EQ(Filter->RecordCount(), 2);
    EXPECT_EQ(Filter->FieldByName("A")->AsString(), "a4");
}

TEST_F(DBFilter, DuplicateValues)
{
    // Ignoring case, Dup and DUP merge into one upper-case entry and the two empty strings are
    // left out. With case kept, the empty strings are the only repeated value.
    EXPECT_EQ(Filter->GetDobbeltRecordList("S", false, true), QStringList{"DUP"});
    EXPECT_EQ(Filter->GetDobbeltRecordList("S", false, false), QStringList{""});
    // Asked for again so that the search ignoring case is the latest one; DobbeltRecordQuery has
    // no such argument itself, yet must find both rows for "dup".
    Filter->GetDobbeltRecordList("S", false, true);
    Filter->DobbeltRecordQuery("dup");
    EXPECT_EQ(Filter->RecordCount(), 2);
}

} // namespace
