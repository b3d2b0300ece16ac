// The project database: records of the project file, the field mapping, rows, runs of lookups
// and the fall-back to the component database of a locked project.

#include "library/DatabaseData.h"

#include "cadfile/tests/CadFileTestSupport.h"
#include "database/library/client/KvnDBDlg.h"
#include "document/Drawing.h"
#include "foundation/LogMessages.h"
#include "library/tests/LibraryTestSupport.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A table read from the three records of a project file.
std::unique_ptr<TDatabaseData> FromRecords(const String& AColumns, const String& AKinds,
                                           const QStringList& ARows)
{
    // The order matters: kinds belong to columns by position, and each row is checked against the
    // number of columns, so the columns must be set first.
    auto data = std::make_unique<TDatabaseData>(nullptr);
    data->SetColumnsText(AColumns);
    data->SetAssignedFieldsText(AKinds);
    for (const String& row : ARows)
        data->AddRowData(row);
    return data;
}

QStringList WrittenRows(const TDatabaseData& AData)
{
    // Rows are numbered from 1.
    QStringList rows;
    for (int i = 1; i <= AData.RowCount(); ++i)
        rows.append(AData.RowText(i, AData.ColumnNames()));
    return rows;
}

// Collects log lines for as long as it lives. The sink holds a pointer to this object, so the
// destructor must take it out again before the lines are gone.
struct TLogLines {
    TLogLines()
    {
        SetLogSink([this](const String& ALine) { Lines.append(ALine); });
    }
    ~TLogLines() { SetLogSink({}); }
    QStringList Lines;
};

TEST(ProjectDatabase, RecordsWithoutArticleRoleGetAnArticleColumn)
{
    // Neither 3 nor 23 is the article role, so a column ARTICLE is added, followed by the two
    // internal ones.
    auto data = FromRecords("TYP;DESCR", "3;23", {"Relay;x", "Timer;y"});
    EXPECT_EQ(data->ColumnNames(),
              QStringList({"TYP", "DESCR", "ARTICLE", "internalIsUsed", "internalRecIndex"}));
    EXPECT_EQ(data->GetAssignedField(dfArt), "ARTICLE");
    EXPECT_EQ(data->GetAssignedField(dfType), "TYP");
    // The index counts from 0 over all columns: 3 is internalIsUsed and 2 is the added ARTICLE,
    // which is an ordinary column.
    EXPECT_TRUE(data->IsInternalField(3));
    EXPECT_FALSE(data->IsInternalField(2));
    // The rows had two values for three columns.
    EXPECT_EQ(data->RecordCount(), 0);
}

TEST(ProjectDatabase, TheMappingKeepsKeyColumnsAndMovesDisplacedOnes)
{
    auto data = FromRecords("ART;ALT;TYP;DESCR;SLD", "1;2;3;0;0", {});
    // A key column cannot be given another role. The request leaves TYP in place and is remembered
    // only through the flag checked below.
    data->SetFieldAssignment("ART", dfType);
    EXPECT_EQ(data->GetAssignedField(dfType), "TYP");
    EXPECT_TRUE(data->IgnoreCheckTypeAssignment());
    data->SetFieldAssignment("ALT", dfDescription);
    EXPECT_EQ(data->GetAssignedField(dfDescription), "");

    // A role has one column at a time: DESCR takes the type role and TYP loses it.
    data->SetFieldAssignment("DESCR", dfType);
    EXPECT_EQ(data->GetAssignedField(dfType), "DESCR");
    // Starts at a value the call would not give, so an output left unset would show.
    int kind = 99;
    // Column names are matched without regard to case. True means that the column exists, even if
    // it has no role, which is reported as -1; an unknown column gives false with the same -1.
    EXPECT_TRUE(data->GetFieldAssignedTo("typ", kind));
    EXPECT_EQ(kind, -1);
    // A column that holds a slot does not become the single-line or sub-drawing symbol.
    data->SetFieldAssignment("TYP", dfSLDSymbol);
    EXPECT_EQ(data->GetAssignedField(dfSLDSymbol), "");
    data->SetFieldAssignment("SLD", dfSLDSymbol);
    EXPECT_EQ(data->GetAssignedField(dfSLDSymbol), "SLD");
    EXPECT_FALSE(data->GetFieldAssignedTo("nothing", kind));
    EXPECT_EQ(kind, -1);
    // Written in column order: ART 1, ALT 2, TYP 0 after losing its role, DESCR 3 and SLD 25.
    EXPECT_EQ(data->GetAssignedFields(nullptr), "1;2;0;3;25");
}

TEST(ProjectDatabase, AddFindsTheExistingRowOfAnArticle)
{
    auto data = FromRecords("ART;ALT;TYP", "1;2;3", {"K1;A;Relay", "K2;;Timer"});
    // Article and alternative number together identify a row, without regard to case: k1 with a is
    // row 1, while K1 with B is new and becomes row 3.
    EXPECT_EQ(data->Add("k1", "a"), 1);
    EXPECT_EQ(data->Add("K1", "B"), 3);
    EXPECT_EQ(data->RecordCount(), 3);
    EXPECT_EQ(data->GetIndexRowValue(1, "TYP"), "Relay");
    // The result is not a row number: 1 means found by article and 2 found by alternative number.
    // The row itself is in DataIndex, so b gives 2 and row 3.
    EXPECT_EQ(data->LocalFindArticle("k2"), 1);
    EXPECT_EQ(data->GetTypeVal(), "Timer");
    EXPECT_EQ(data->LocalFindArticle("b"), 2);
    EXPECT_EQ(data->DataIndex(), 3);
    EXPECT_EQ(data->LocalFindArticle("none"), 0);
    EXPECT_TRUE(data->LocalFindByType("TIMER"));
    EXPECT_EQ(data->DataIndex(), 2);

    TDatabaseData empty(nullptr);
    EXPECT_EQ(empty.LocalFindArticle("K1"), 0);
    // Without a component database there is no article column to make.
    EXPECT_THROW(empty.Add("K1", ""), Exception);
}

// A blank, a tab, the separator or a quote makes the value quoted, and quotes inside are doubled.
// An empty value is written as nothing at all.
TEST(ProjectDatabase, ValuesAreQuotedOnlyWhenTheyMustBe)
{
    struct TCase {
        const char* Value;
        const char* Written;
    };
    const TCase cases[] = {
        {"K1", "K1"},
        {"Relay 24 V", "\"Relay 24 V\""},
        {"a;b", "\"a;b\""},
        {"say \"x\"", "\"say \"\"x\"\"\""},
        {"tab\there", "\"tab\there\""},
        {"", ""},
    };
    auto data = FromRecords("ART;VAL", "1;0", {});
    for (const TCase& c : cases) {
        // The first pass makes the row and later ones find it again, so each case overwrites the
        // value of the one before.
        const int row = data->Add("A", "");
        data->IndexRowAddValue(row, "VAL", c.Value);
        const String line = data->GetFilteredDelimitedRowText(row, nullptr, std::nullopt);
        EXPECT_EQ(line, String("A;") + c.Written) << c.Value;
        // Read back, the value is the same.
        auto again = FromRecords("ART;VAL", "1;0", {line});
        EXPECT_EQ(again->GetIndexRowValue(1, "VAL"), c.Value) << line.toStdString();
    }
}

TEST(ProjectDatabase, BadRecordsAreReportedAndTheRestIsRead)
{
    modeltest::TEnglishTexts texts;
    TLogLines log;
    // The kind x is no number, K2 has one value and K3 has three for two columns. Each of these
    // gives one log line, and the two bad rows are left out.
    auto data = FromRecords("ART;TYP", "1;x", {"K1;Relay", "K2", "K3;Timer;extra", "K4;Lamp"});
    EXPECT_EQ(data->RecordCount(), 2);
    // Skipped rows leave no gap: K4 is the fourth record but row 2. The log, in contrast, numbers
    // the records as they stand in the file.
    EXPECT_EQ(data->GetIndexRowValue(2, "TYP"), "Lamp");
    ASSERT_EQ(log.Lines.size(), 3) << log.Lines.join("\n").toStdString();
    EXPECT_TRUE(log.Lines[0].contains("x") && log.Lines[0].contains("TYP"));
    EXPECT_TRUE(log.Lines[1].contains(" 2 "));
    EXPECT_TRUE(log.Lines[2].contains(" 3 "));
}

TEST(ProjectDatabase, CachesWorkOnlyInsideARun)
{
    TDatabaseData data(nullptr);
    data.AddToCacheOfNotFoundGlobalArticles("K1");
    EXPECT_FALSE(data.IsInCacheOfNotFoundGlobalArticles("K1"));
    EXPECT_FALSE(data.CheckMultibleDBLoopupCached("K1"));
    // Asked twice on purpose: outside a run nothing is remembered, so the second answer is false
    // as well.
    EXPECT_FALSE(data.CheckMultibleDBLoopupCached("K1"));
    data.BeginMultipleDBLookups(false);
    EXPECT_EQ(TDatabaseData::CurrentRun(), &data);
    // Inside a run the question itself records the article: the first answer is false and the next
    // is true, in either case of letters.
    EXPECT_FALSE(data.CheckMultibleDBLoopupCached("K1"));
    EXPECT_TRUE(data.CheckMultibleDBLoopupCached("k1"));
    data.AddToCacheOfNotFoundGlobalArticles("K2");
    EXPECT_TRUE(data.IsInCacheOfNotFoundGlobalArticles("K2"));
    data.EndMultipleDBLookups();
    EXPECT_EQ(TDatabaseData::CurrentRun(), nullptr);
    // Ending the run empties the caches, so an article that was missing then can be looked for
    // again.
    EXPECT_FALSE(data.IsInCacheOfNotFoundGlobalArticles("K2"));
}

TEST(ProjectDatabase, UsageMarksPurgeTheUnusedRows)
{
    auto data = FromRecords("ART;TYP", "1;3", {"K1;a", "K2;b", "K3;c"});
    // Marks count between start and end; the end drops the rows that were not marked.
    data->CheckUsedStart();
    data->SetUsed("K1");
    data->SetUsed("k3");
    data->CheckUsedEnd();
    // The rows left keep their numbers, so 1 and 3 remain and row 2 can no longer be deleted.
    EXPECT_EQ(data->RowNumbers(), (std::vector<int>{1, 3}));
    EXPECT_FALSE(data->DeleteAt(2));
    EXPECT_TRUE(data->DeleteAt(3));
    EXPECT_EQ(WrittenRows(*data), QStringList({"K1;a"}));
}

// A locked project asks the component database for an article it has no row of.
TEST(ProjectDatabase, ALockedProjectFallsBackToTheComponentDatabase)
{
    modeltest::TTestSettings settings;
    ASSERT_TRUE(kvndbdlg::LoadDatabaseLibrary(HOLLIN_STUB_NOURL_DIR));
    // The stub library answers with this text, which tells its values from those of the project's
    // own row.
    librarytest::StubSet(HOLLIN_STUB_NOURL_DIR, "GetTypeVal", "From the database");

    TStringList none;
    TDrawing drawing(&none, &none, nullptr, nullptr, false, nullptr);
    auto* data = dynamic_cast<TDatabaseData*>(drawing.DatabaseData());
    ASSERT_NE(data, nullptr);
    data->SetColumnsText("ART;TYP");
    data->SetAssignedFieldsText("1;3");
    data->AddRowData("K9;Local");
    drawing.SetLockProjectDb(true);

    // The project's own row comes first, and GlobalData tells which source the values were taken
    // from. K9 has a row and gives Local; A1 has none and is answered by the component database.
    EXPECT_EQ(data->FindArticle("K9"), 1);
    EXPECT_FALSE(data->GlobalData());
    EXPECT_EQ(data->GetTypeVal(), "Local");
    EXPECT_EQ(data->FindArticle("A1"), 1);
    EXPECT_TRUE(data->GlobalData());
    EXPECT_EQ(data->GetTypeVal(), "From the database");
    // The miss is looked up inside a run, since outside one it would not be kept in the cache.
    data->BeginMultipleDBLookups(false);
    EXPECT_EQ(data->FindArticle("missing"), 0);
    EXPECT_TRUE(data->IsInCacheOfNotFoundGlobalArticles("missing"));
    data->EndMultipleDBLookups();
    kvndbdlg::FreeDatabaseLibrary();
}

class ProjectDatabaseFile : public cadtest::ProjectFileTest {};

// The database records of a saved project file.
QStringList DatabaseRecords(const QByteArray& AFile)
{
    QStringList records;
    // Covers the column, index and row records, which share this beginning; trimming also takes
    // off a carriage return at the end of the line.
    for (const QByteArray& line : AFile.split('\n'))
        if (line.startsWith(".Db"))
            records.append(QString::fromUtf8(line).trimmed());
    return records;
}

TEST_F(ProjectDatabaseFile, RowsTravelUnchangedAlsoAfterDeletions)
{
    FSettings->SetDBFieldsInPro(3);
    auto drawing = LoadShippedSample();
    auto* data = dynamic_cast<TDatabaseData*>(drawing->DatabaseData());
    ASSERT_NE(data, nullptr);
    data->SetColumnsText("ART;TYP;DESCR");
    data->SetAssignedFieldsText("1;3;23");
    // The values are given as the writer would quote them, so they can serve as the expected
    // records without change.
    const QStringList rows = {"K1;Relay;\"Relay 24 V\"",
                              "K2;Timer;x",
                              "K3;Lamp;\"a;b\"",
                              "K4;Fuse;\"say \"\"hi\"\"\"",
                              "K5;Motor;m",
                              "K6;Valve;v",
                              "K7;Coil;\"\""};
    for (const String& row : rows)
        data->AddRowData(row);
    ASSERT_EQ(data->RecordCount(), 7);
    ASSERT_TRUE(data->DeleteAt(2));
    // Deleting row 2 does not move the others, so 5 is still K5. K1, K3, K4, K6 and K7 remain,
    // which are indexes 0, 2, 3, 5 and 6 of the list.
    ASSERT_TRUE(data->DeleteAt(5));

    const QByteArray first = SaveProject(*drawing, "db.pro");
    const QStringList records = DatabaseRecords(first);
    QStringList expected = {".DbColumns ART;TYP;DESCR", ".DbIndex 1;3;23"};
    for (int i : {0, 2, 3, 5, 6})
        expected.append(".DbRow " + rows[i]);
    ASSERT_GE(records.size(), 2);
    EXPECT_EQ(records.mid(0, 2), expected.mid(0, 2));
    EXPECT_EQ(records.size(), expected.size()) << records.join("\n").toStdString();

    auto loaded = LoadProject("db.pro", String());
    auto* read = dynamic_cast<TDatabaseData*>(loaded->DatabaseData());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->RecordCount(), 5);
    // Saving the loaded project again must give the same records, so neither reading nor writing
    // alters a row.
    const QByteArray second = SaveProject(*loaded, "db2.pro");
    EXPECT_EQ(DatabaseRecords(second), records);
}

} // namespace
