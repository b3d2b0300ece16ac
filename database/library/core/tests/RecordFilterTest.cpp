// The lookup's approved, obsolete and manufacturer filters and the datasets' record filter.

#include "DBTestSupport.h"

#include "database/library/core/DBLookup.h"
#include "database/library/core/DataBaseSetup.h"

#include <gtest/gtest.h>

namespace {

class RecordFilter : public ::testing::Test {
protected:
    void SetUp() override
    {
        Setup.SetDBConnection(Folder.NewDatabase(
            "r.sqlite",
            {"CREATE TABLE Parts (ARTNO TEXT(20) PRIMARY KEY, STATE TEXT(20), OLD TEXT(20), "
             "MAKER TEXT(20), OK BOOLEAN, GONE BOOLEAN)",
             "INSERT INTO Parts VALUES ('P1', 'A', NULL, 'M1', 1, NULL)",
             "INSERT INTO Parts VALUES ('P2', 'b', 'X', 'M1', 1, 0)",
             "INSERT INTO Parts VALUES ('P3', 'B', 'Y', 'M2', 0, 1)",
             "INSERT INTO Parts VALUES ('P4', 'C', NULL, 'O''Neil', 1, 0)",
             "INSERT INTO Parts VALUES ('P5', 'x'' OR ''1''=''1', 'x', 'M2', NULL, NULL)"}));
        Setup.SetTableName("Parts");
        Setup.SetText("ArticleField", "ARTNO");
        Setup.SetText("FabrikatField", "MAKER");
    }
    void Map(const char* Approved, const char* ApprovedValues, const char* Obsolete,
             const char* ObsoleteValues)
    {
        Setup.SetText("ApprovedField", Approved);
        Setup.SetText("ApprovedValues", ApprovedValues);
        Setup.SetText("ObsoleteField", Obsolete);
        Setup.SetText("ObsoleteValues", ObsoleteValues);
        Dlg = std::make_unique<TDBDlg>(&Setup);
        ASSERT_TRUE(Dlg->TableOpen());
    }
    // The articles the shown dataset holds after the filter, in order.
    QString Shown()
    {
        TmrlDataset* d = Dlg->ShownDataset();
        QStringList articles;
        for (d->First(); !d->Eof(); d->Next())
            articles << d->FieldByName("ARTNO")->AsString();
        EXPECT_EQ(d->RecordCount(), articles.size());
        return articles.join(',');
    }
    TDBTestFolder Folder;
    TDataBaseSetup Setup;
    std::unique_ptr<TDBDlg> Dlg;
};

TEST_F(RecordFilter, BuildsTheFilterOfEachCase)
{
    Map("STATE", "A;B", "OLD", "X");
    const struct {
        TCheckBoxState Approved, Obsolete;
        bool Maker;
        int Case;
        const char* Text;
        const char* Articles;
    } rows[] = {
        {cbUnchecked, cbUnchecked, false, 0, "", "P1,P2,P3,P4,P5"},
        {cbChecked, cbUnchecked, false, 1, "[STATE] = 'A' OR [STATE] = 'B'", "P1,P2,P3"},
        {cbUnchecked, cbChecked, false, 2, "( [OLD] <> 'X' ) OR ( [OLD] = NULL )", "P1,P3,P4"},
        {cbChecked, cbChecked, false, 4,
         "([STATE] = 'A' AND [OLD] <> 'X') OR ([STATE] = 'A' AND [OLD] = NULL) OR "
         "([STATE] = 'B' AND [OLD] <> 'X') OR ([STATE] = 'B' AND [OLD] = NULL)",
         "P1,P3"},
        // Grayed is suspended.
        {cbGrayed, cbGrayed, false, 0, "", "P1,P2,P3,P4,P5"},
        {cbUnchecked, cbUnchecked, true, 3, "[MAKER]='M1'", "P1,P2"},
        {cbChecked, cbUnchecked, true, 6,
         "([STATE] = 'A' AND [MAKER]='M1') OR ([STATE] = 'B' "
         "AND [MAKER]='M1')",
         "P1,P2"},
        {cbUnchecked, cbChecked, true, 7,
         "( [OLD] <> 'X' AND [MAKER]='M1' ) OR ( [MAKER]='M1' AND [OLD] = NULL )", "P1"},
        {cbChecked, cbChecked, true, 5,
         "([STATE] = 'A' AND [OLD] <> 'X' AND [MAKER]='M1') OR ([STATE] = 'A' AND [OLD] = NULL "
         "AND [MAKER]='M1') OR ([STATE] = 'B' AND [OLD] <> 'X' AND [MAKER]='M1') OR ([STATE] = "
         "'B' AND [OLD] = NULL AND [MAKER]='M1')",
         "P1"},
    };
    Dlg->ShowAllRecords();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.Case);
        Dlg->Controls.chkApproved = r.Approved;
        Dlg->Controls.chkObsolete = r.Obsolete;
        Dlg->Controls.FabFilterChildSelected = r.Maker;
        Dlg->Controls.FabFilterSelected = "M1";
        Dlg->fSearchState = r.Maker ? sMenu : sAll;
        EXPECT_EQ(Dlg->FilterCase(), r.Case);
        EXPECT_EQ(Dlg->BuildRecordFilter().Text, r.Text);
        Dlg->ApplyRecordFilter();
        EXPECT_EQ(Dlg->ShownDataset()->Filtered(), r.Text[0] != 0);
        EXPECT_EQ(Shown(), r.Articles);
        if (r.Maker) {
            EXPECT_EQ(Dlg->selectedFabName, "M1");
        }
    }
}

TEST_F(RecordFilter, ValuesAreBoundAndComparedWithoutCase)
{
    // A value list of one rule: ";" only, trimmed; blanks inside a value stay.
    Map("STATE", " a ; x' OR '1'='1 ;", "", "");
    Dlg->ShowAllRecords();
    Dlg->Controls.chkApproved = cbChecked;
    Dlg->chkApprovedClick();
    EXPECT_FALSE(Dlg->Controls.chkApprovedAllowGrayed);
    EXPECT_EQ(Shown(), "P1,P5");
    EXPECT_EQ(Dlg->ApprovedSQLFilter().Display, "[STATE] = 'a' OR [STATE] = 'x'' OR ''1''=''1'");
    EXPECT_FALSE(Dlg->ApprovedSQLFilter().Sql.contains("1'"));
    EXPECT_EQ(Dlg->ApprovedSQLFilter().Params.size(), 2u);
    EXPECT_TRUE(Dlg->Controls.chkApprovedHint.contains("[STATE] = 'a'"));

    // A manufacturer with an apostrophe.
    Dlg->Controls.chkApproved = cbUnchecked;
    Dlg->Controls.FabFilterChildSelected = true;
    Dlg->Controls.FabFilterSelected = "o'neil";
    Dlg->fSearchState = sMenu;
    Dlg->ApplyRecordFilter();
    EXPECT_EQ(Shown(), "P4");

    // A lookup that suspends the boxes takes the filter off.
    Dlg->Controls.FabFilterChildSelected = false;
    Dlg->Controls.chkApproved = cbChecked;
    Dlg->fSearchState = sAll;
    Dlg->ApplyRecordFilter();
    ASSERT_EQ(Shown(), "P1,P5");
    EXPECT_EQ(Dlg->FindArticleRecord("P3"), 1);
    EXPECT_EQ(Dlg->Controls.chkApproved, cbGrayed);
    EXPECT_FALSE(Dlg->ShownDataset()->Filtered());
}

TEST_F(RecordFilter, BooleanFieldsAndBoxes)
{
    Setup.SetFlag("ApprovedFilter", true);
    Setup.SetFlag("LockObsoleteFilter", true);
    Map("OK", "", "GONE", "");
    // Boxes from the mapping.
    EXPECT_EQ(Dlg->Controls.chkApproved, cbChecked);
    EXPECT_TRUE(Dlg->Controls.chkApprovedVisible);
    EXPECT_TRUE(Dlg->Controls.chkApprovedEnabled);
    EXPECT_EQ(Dlg->Controls.chkObsolete, cbUnchecked);
    EXPECT_FALSE(Dlg->Controls.chkObsoleteEnabled);
    EXPECT_EQ(Dlg->ApprovedValue(), "true");
    // The Boolean obsolete condition keeps null fields.
    EXPECT_TRUE(Dlg->ObsoleteSQLFilter().Sql.contains("IS NULL"));
    Dlg->Controls.chkObsolete = cbChecked;
    EXPECT_EQ(Dlg->BuildRecordFilter().Text,
              "([OK] = TRUE AND [GONE] = false) OR ([OK] = TRUE AND [GONE] = NULL)");
    Dlg->ShowAllRecords();
    Dlg->ApplyRecordFilter();
    EXPECT_EQ(Shown(), "P1,P2,P4");
    // The conditions run in a statement of their own.
    TDBCondition both = Dlg->ApprovedSQLFilter();
    both.Append(Dlg->ObsoleteSQLFilter(), " AND ");
    TmrlQuery q(Setup.DBConnection());
    q.SetSQLText("SELECT ARTNO FROM Parts WHERE " + both.Sql + " ORDER BY ARTNO");
    for (const auto& [name, value] : both.Params)
        q.SetParamByName(name, value);
    q.Open();
    EXPECT_EQ(q.RecordCount(), 3);
}

TEST_F(RecordFilter, UnmappedOrMissingFieldsFilterNothing)
{
    Map("NOSUCH", "A", "", "");
    EXPECT_TRUE(Dlg->Controls.chkApprovedVisible);
    EXPECT_FALSE(Dlg->Controls.chkObsoleteVisible);
    EXPECT_TRUE(Dlg->ApprovedSQLFilter().IsEmpty());
    Dlg->Controls.chkApproved = cbChecked;
    Dlg->Controls.chkObsolete = cbChecked;
    EXPECT_EQ(Dlg->FilterCase(), 1);
    EXPECT_TRUE(Dlg->BuildRecordFilter().IsEmpty());
}

TEST(DatasetFilter, FiltersInTheDatabaseAndInMemory)
{
    TDBTestFolder folder;
    auto conn = folder.NewDatabase(
        "d.sqlite", {"CREATE TABLE T (K TEXT(5), V TEXT(5))", "INSERT INTO T VALUES ('1', 'a')",
                     "INSERT INTO T VALUES ('2', 'B')", "INSERT INTO T VALUES ('3', NULL)",
                     "INSERT INTO T VALUES ('4', 'b')"});
    TRecordFilter filter;
    filter.Text = "[V] = 'b' OR [V] = NULL";
    filter.Alternatives = {{{"V", TRecordFilterTerm::opEqual, QString("b"), true}},
                           {{"V", TRecordFilterTerm::opIsNull, QVariant(), false}}};
    TmrlTable table(conn.get());
    table.SetTableName("T");
    table.Open();
    table.SetFilter(filter);
    EXPECT_EQ(table.RecordCount(), 4);
    table.SetFiltered(true);
    EXPECT_EQ(table.RecordCount(), 3);
    // Keyless SQLite tables stay editable by rowid through the filter.
    EXPECT_TRUE(table.CanModify());
    table.SetSort("K DESC");
    EXPECT_EQ(table.FieldByName("K")->AsString(), "4");
    EXPECT_FALSE(table.Locate("K", {"1"}, 0));

    // The cache filters its rows itself; an added row is shown.
    TmrlMemDataset cache;
    cache.CreateLike(table);
    for (table.First(); !table.Eof(); table.Next())
        cache.AppendFrom(table);
    cache.SetFilter(filter);
    cache.SetFiltered(true);
    EXPECT_EQ(cache.RecordCount(), 3);
    filter.Alternatives.pop_back();
    filter.Text = "[V] = 'b'";
    cache.SetFilter(filter);
    EXPECT_EQ(cache.RecordCount(), 2);
    EXPECT_FALSE(cache.LocateNoCase("K", "3"));
    EXPECT_TRUE(cache.LocateNoCase("K", "2"));
    cache.SetFiltered(false);
    EXPECT_EQ(cache.RecordCount(), 3);
}

} // namespace
