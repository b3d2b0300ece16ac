/*
 * Drives the import engine and the CSV exporter end to end: small source files are written to a
 * temporary directory, a TDBImpRecord is set up and opened on them, and a TImportRun carries its
 * records into a table. The outcome is judged by run counts, log lines and callbacks, and for
 * written data mostly by python3, which reads the database or file independently of the tested
 * code. Type, delimiter and title flag are set before the source is opened, and the field map
 * before the run. The tests on the component database work on their own copy of it and need the
 * MRL_SOURCE_DIR environment variable.
 */
#include "tools/dbeditor/core/ImportEngine.h"
#include "tools/dbeditor/core/CsvExport.h"
#include "tools/dbeditor/core/ImportRun.h"

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBDataset.h"
#include "platform/rtl/IniFiles.h"
#include "platform/spreadsheet/Spreadsheet.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace kvndb;

namespace {

// WriteOnly truncates, so a test can write new content under the same name. A failed open is
// recorded as a failure but leaves just this helper; the calling test goes on.
void WriteBytes(const QString& Path, const QByteArray& Bytes)
{
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes are flushed when f is destroyed at the end of the function, before the caller
    // opens the file again.
    f.write(Bytes);
}

// Runs a python3 script with the arguments and answers what it prints.
QString Python(const QString& Script, const QStringList& Args = {})
{
    QProcess p;
    // The arguments go to the process as a list, without a shell, so SQL text with quotes and
    // blanks arrives in sys.argv unchanged.
    p.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), Script} + Args);
    p.waitForFinished(-1);
    // A failing script marks the test as failed and shows its stderr; what it printed until then
    // is still returned.
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // Trimming removes the newline of the last print, so expected texts are written without one.
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// An unset variable reads as an empty string, which turns the path into "/data/".
QString SourceData()
{
    return qEnvironmentVariable("MRL_SOURCE_DIR") + QStringLiteral("/data/");
}

// A copy of the shipped component database, with its Parts table open.
struct TPartsFixture {
    // Members are destroyed in reverse order: the table before the connection it points to, and
    // the connection before the directory holding its file.
    QTemporaryDir Dir;
    QString File;
    std::unique_ptr<TmrlDBConnection> Conn;
    std::unique_ptr<TmrlTable> Table;

    TPartsFixture()
    {
        File = Dir.filePath(QStringLiteral("Components.sqlite"));
        QFile::copy(SourceData() + QStringLiteral("Database/Components.sqlite"), File);
        // QFile::copy takes the permissions along, so a read-only source would give a copy the
        // imports could not write to.
        QFile::setPermissions(File, QFile::ReadOwner | QFile::WriteOwner);
        Conn = std::make_unique<TmrlDBConnection>(File, ctAccess);
        Conn->Open();
        Table = std::make_unique<TmrlTable>(Conn.get());
        Table->SetTableName(QStringLiteral("Parts"));
        Table->Open();
    }
    // Compares names with their exact case and answers the table's field index, or -1 when there
    // is none. Callers use the result as a vector index, so they must ask for a field the table
    // has.
    int Field(const QString& Name) const
    {
        for (int i = 0; i < Table->FieldCount(); ++i)
            if (Table->Fields(i)->FieldName() == Name)
                return i;
        return -1;
    }
    // Maps target fields to source columns; the first is the key.
    void Map(TDBImpRecord& Rec, const std::vector<std::pair<QString, int>>& Columns) const
    {
        // The list has one entry per table field. Assigning all of it drops the mappings of an
        // earlier call, and fields not named in Columns keep the default entry.
        Rec.ImpRecord()->MapList.assign(size_t(Table->FieldCount()), TimpFieldno());
        for (const auto& [name, column] : Columns)
            Rec.ImpRecord()->MapList[size_t(Field(name))].impFromfield = column;
        // The key is given as a table field index, not as a source column. Columns must hold at
        // least one pair.
        Rec.SetSearchField(Field(Columns.front().first));
    }
    // Runs in another process with its own connection, so it sees committed data alone. Values are
    // joined with '|'; a NULL prints as None and a REAL of 2 as 2.0, which the expected texts rely
    // on.
    QString Query(const QString& Sql) const
    {
        return Python(
            QStringLiteral("import sqlite3,sys\n"
                           "c=sqlite3.connect(sys.argv[1])\n"
                           "for r in c.execute(sys.argv[2]): print('|'.join(map(str,r)))"),
            {File, Sql});
    }
};

// Reads until GetNextRecord answers something other than 0, so the end of the source and an error
// both end the loop. When RecordNos is given, it grows in step with the returned rows.
std::vector<QStringList> ReadAll(TDBImpRecord& Rec, std::vector<int>* RecordNos = nullptr)
{
    std::vector<QStringList> rows;
    bool first = true;
    // The loop sets first once and does not clear it; moving on to the second record is left to
    // GetNextRecord.
    while (Rec.GetNextRecord(first) == 0) {
        rows.push_back(Rec.Values());
        if (RecordNos)
            RecordNos->push_back(Rec.RecordNo());
    }
    return rows;
}

} // namespace

// The cases fix the quoting rules. Both quote characters can enclose a value, and a doubled quote
// inside stands for one. After a value in single quotes, the double quotes around y are plain
// text. A quote without its partner encloses nothing, so the whole of "open,b stays one value with
// its quote and comma.
TEST(ImportEngine, DelimitedGrammar)
{
    struct TCase {
        QByteArray Line;
        QStringList Values;
    } cases[] = {
        {"a,b,c", {"a", "b", "c"}},    {"a,,c", {"a", "", "c"}},      {"a,b,", {"a", "b", ""}},
        {"\"x, y\",z", {"x, y", "z"}}, {"z,\"x, y\"", {"z", "x, y"}}, {"\"a\"\"b\"", {"a\"b"}},
        {"'x',\"y\"", {"x", "\"y\""}}, {"\"open,b", {"\"open,b"}},    {"   ", {"   "}},
    };
    QTemporaryDir dir;
    for (const TCase& c : cases) {
        const QString file = dir.filePath(QStringLiteral("t.csv"));
        WriteBytes(file, c.Line + "\r\n");
        // A new record per case keeps state from leaking between them. No delimiter is set, so the
        // comma has to be the default.
        TDBImpRecord rec;
        rec.SetImportFileName(file);
        rec.SetImportType(impCSV);
        ASSERT_EQ(rec.OpenImportFile(), 0);
        bool first = true;
        ASSERT_EQ(rec.GetNextRecord(first), 0) << c.Line.toStdString();
        EXPECT_EQ(rec.Values(), c.Values) << c.Line.toStdString();
    }
}

// The file has five lines: titles, a record, an empty line, a record and a line of three blanks.
// That makes three records and one skipped line.
TEST(ImportEngine, TitleLineAndEmptyLines)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("t.csv"));
    WriteBytes(file, "NO;NAME\r\n1;one\r\n\r\n2;two\r\n   \r\n");
    TDBImpRecord rec;
    rec.SetImportFileName(file);
    rec.SetImportType(impCSV);
    rec.SetDelimit(u';');
    rec.FieldNamesInFirstRecord = true;
    QStringList skipped;
    // The callback collects the messages and hands the code back unchanged, which for an empty
    // line does not stop the reading.
    rec.errorproc = [&](int Code, const QString& Msg, TErrorTypes) {
        skipped << Msg;
        return Code;
    };
    ASSERT_EQ(rec.OpenImportFile(), 0);
    std::vector<int> numbers;
    const auto rows = ReadAll(rec, &numbers);
    // The empty line is passed over with a note, the run goes on; blanks stay a record.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], QStringList({"1", "one"}));
    EXPECT_EQ(numbers[0], 2);
    EXPECT_EQ(rows[1], QStringList({"2", "two"}));
    EXPECT_EQ(rows[2], QStringList({"   "}));
    EXPECT_EQ(skipped, QStringList({"Empty line 3 skipped"}));
    // The titles can be read after the whole file has been consumed. They take the place of the
    // last record in Values(), while rows holds its own copies.
    ASSERT_EQ(rec.ReadFieldNames(), 0);
    EXPECT_EQ(rec.Values(), QStringList({"NO", "NAME"}));
}

// A number field with Decimals gets its decimal sign by position: with 2, "000012345" splits into
// 0000123 and 45 and loses its leading zeros, giving "123.45". One zero stays when the integer
// part has digits, so "005" becomes "0.05", but a bare "5" is filled up to ".05". With 0 decimals,
// the leading blank in " 007" keeps the value as it is.
TEST(ImportEngine, FormatFieldsAndLayoutLines)
{
    // The expected texts use '.' as decimal sign, so the default locale is fixed. The setting
    // holds for the whole process, including tests that run later.
    QLocale::setDefault(QLocale::c());
    struct TCase {
        int Decimals;
        QString In, Out;
    } cases[] = {{2, "000012345", "123.45"}, {2, "005", "0.05"}, {2, "5", ".05"},
                 {2, "0000", "0.00"},        {2, "", ".00"},     {3, "1", ".001"},
                 {0, "00042", "42"},         {0, "000", "0"},    {0, " 007", " 007"}};
    QTemporaryDir dir;
    for (const TCase& c : cases) {
        const QString file = dir.filePath(QStringLiteral("n.txt"));
        // The '|' adds a second, empty field. Without it, the case with an empty value would write
        // an empty line, which is skipped instead of read as a record.
        WriteBytes(file, (c.In + "|\r\n").toUtf8());
        TDBImpRecord rec;
        rec.SetImportFileName(file);
        rec.SetImportType(impCSV);
        rec.SetDelimit(u'|');
        TimpField f;
        f.fType = fNumber;
        f.Decimals = c.Decimals;
        // Two definitions match the two fields of the line: the number under test and a default
        // one for the empty field behind the '|'.
        rec.ImpRecord()->impFields = {f, TimpField()};
        ASSERT_EQ(rec.OpenImportFile(), 0);
        bool first = true;
        ASSERT_EQ(rec.GetNextRecord(first), 0);
        // Changes the current record's values in place, so it has to follow GetNextRecord.
        rec.FormatFields();
        EXPECT_EQ(rec.Values().value(0), c.Out) << c.In.toStdString() << " " << c.Decimals;
    }

    // A layout value is a type letter, optional decimals after ':' and the length after ','.
    // "N:2,10" gives a number with 2 decimals and length 10, unreadable decimals as in "N:x,6"
    // count as 0, and a bare "30" is a string of that length.
    struct TLayout {
        QString Value;
        TFieldTypes Type;
        int Decimals, Length;
    } layouts[] = {{"N,6", fNumber, 0, 6},
                   {"N:x,6", fNumber, 0, 6},
                   {"N:2,10", fNumber, 2, 10},
                   {"C,30", fString, 0, 30},
                   {"30", fString, 0, 30}};
    for (const TLayout& l : layouts) {
        const TimpField f = ParseLayoutField(QStringLiteral("F"), l.Value);
        EXPECT_EQ(f.fType, l.Type) << l.Value.toStdString();
        EXPECT_EQ(f.Decimals, l.Decimals) << l.Value.toStdString();
        EXPECT_EQ(f.Length, l.Length) << l.Value.toStdString();
    }

    // A '*' goes in front of every extension, and a trailing ';' stays without producing an empty
    // mask.
    TImpFilterRec filter;
    filter.DefaultExt = QStringLiteral(".TXT;");
    EXPECT_EQ(filter.GetFilterStr(), "*.TXT;");
    filter.DefaultExt = QStringLiteral(".TXT;.CSV");
    EXPECT_EQ(filter.GetFilterStr(), "*.TXT;*.CSV");
    // The word "tab" stands for the tabulator, a single character for itself, and an empty text
    // falls back to the list separator.
    EXPECT_EQ(TextToDelimiter("tab"), QChar(u'\t'));
    EXPECT_EQ(TextToDelimiter(";"), QChar(u';'));
    EXPECT_EQ(TextToDelimiter(""), ListSeparator());
    // Words are accepted in more than one language, and a number other than 1 also counts as true.
    // An unknown word or an empty text is false, not an error.
    for (const char* yes : {"Ja", "sand", "2", "TRUE"})
        EXPECT_TRUE(TextToBoolean(yes)) << yes;
    for (const char* no : {"maybe", "Nej", "0", ""})
        EXPECT_FALSE(TextToBoolean(no)) << no;
}

// Saves two setups into one definition file, checks the stored keys, then loads them into a fresh
// record. Each import file name has its own section, import_ followed by the name.
TEST(ImportEngine, DefinitionFileSections)
{
    TPartsFixture db;
    const QString idb = db.Dir.filePath(QStringLiteral("Components_Parts.IDB"));
    {
        TDBImpRecord rec;
        // Both folders point into the temporary directory, so the definition file is created
        // there. Its name joins the database's base name and the table: Components and Parts give
        // Components_Parts.IDB.
        rec.SystemFolder = rec.HomeFolder = db.Dir.path() + u'/';
        ASSERT_EQ(rec.DefinitionFile(db.Table.get()), idb);
        rec.SetImportFileName(db.Dir.filePath(QStringLiteral("PARTS.TXT")));
        rec.SetDelimit(u'\t');
        rec.DoUpdate = false;
        rec.TimeStampField = QStringLiteral("STATUS");
        db.Map(rec, {{"ARTNO", 0}, {"PRICE", 3}});
        ASSERT_TRUE(rec.SaveSetup(db.Table.get()));
        // The same record is saved again under another file name, now without a time stamp field,
        // so the two sections differ in their revision keys.
        rec.TimeStampField.clear();
        rec.SetImportFileName(db.Dir.filePath(QStringLiteral("other.txt")));
        ASSERT_TRUE(rec.SaveSetup(db.Table.get()));
    }
    TMemIniFile ini(idb);
    EXPECT_EQ(ini.ReadString("import_PARTS.TXT", "$TimeStamp", ""), "STATUS");
    // The default "x" differs from the expected "0", so the check passes only if the key was
    // really written.
    EXPECT_EQ(ini.ReadString("import_PARTS.TXT", "$RevControl", "x"), "0");
    // Nothing of the revision keys is left when no field is set.
    EXPECT_FALSE(ini.ValueExists("import_other.txt", "$TimeStamp"));
    EXPECT_FALSE(ini.ValueExists("import_other.txt", "$RevControl"));

    TDBImpRecord rec;
    rec.SystemFolder = rec.HomeFolder = db.Dir.path() + u'/';
    // The section is found by the bare file name without regard to case: the folder is dropped,
    // and parts.txt matches import_PARTS.TXT.
    ASSERT_TRUE(rec.LoadSetup(db.Table.get(), QStringLiteral("/else/where/parts.txt")));
    EXPECT_EQ(rec.Delimit(), QChar(u'\t'));
    EXPECT_FALSE(rec.DoUpdate);
    EXPECT_EQ(rec.SearchField(), db.Field("ARTNO"));
    EXPECT_EQ(rec.ImpRecord()->MapList[size_t(db.Field("PRICE"))].impFromfield, 3);
    // TYP was not mapped when the setup was saved, and -1 marks a field without a source column.
    EXPECT_EQ(rec.ImpRecord()->MapList[size_t(db.Field("TYP"))].impFromfield, -1);

    // A key that is not imported leaves no key; a missing delimiter reads the list separator.
    TIniFile raw(idb);
    // TYP is named as the key but has no column entry in this section, while ARTNO has one and
    // PRICE is stored as -1.
    raw.WriteString("import_k.txt", "$KeyField", "TYP");
    raw.WriteString("import_k.txt", "ARTNO", "0");
    raw.WriteString("import_k.txt", "PRICE", "-1");
    // The record still holds the setup loaded above, so loading must also reset: the delimiter may
    // not stay a tab, the key may not stay ARTNO, and PRICE may not stay at column 3.
    EXPECT_TRUE(rec.LoadSetup(db.Table.get(), QStringLiteral("k.txt")));
    EXPECT_EQ(rec.SearchField(), -1);
    EXPECT_EQ(rec.Delimit(), ListSeparator());
    EXPECT_EQ(rec.ImpRecord()->MapList[size_t(db.Field("PRICE"))].impFromfield, -1);
}

// DEL-K1001 is in the shipped data and the two NEW keys are not, so the first run adds 2 and skips
// 1 of 3.
TEST(ImportEngine, RunCountsAndLogs)
{
    TPartsFixture db;
    const QString file = db.Dir.filePath(QStringLiteral("in.csv"));
    WriteBytes(file,
               "NEW-1;Part one;1.5\r\nDEL-K1001;Contactor K01;264.02\r\nNEW-2;Part two;2\r\n");
    TDBImpRecord rec;
    rec.SetImportFileName(file);
    rec.SetImportType(impCSV);
    rec.SetDelimit(u';');
    // With updates off, a record whose key exists is logged and skipped, even where its values
    // differ.
    rec.DoUpdate = false;
    db.Map(rec, {{"ARTNO", 0}, {"TYP", 1}, {"PRICE", 2}});
    ASSERT_EQ(rec.OpenImportFile(), 0);
    TImportRun run(rec, *db.Table);
    EXPECT_TRUE(run.Run(false));
    EXPECT_EQ(run.Counts().TotalNr, 3);
    EXPECT_EQ(run.Counts().AddNr, 2);
    EXPECT_EQ(run.Counts().SkipNr, 1);
    EXPECT_EQ(run.Log(), QStringList({"Record Exists Skip DEL-K1001"}));
    EXPECT_EQ(db.Query("select ARTNO, TYP, PRICE from Parts where ARTNO like 'NEW-%' order by 1"),
              "NEW-1|Part one|1.5\nNEW-2|Part two|2.0");

    // The same again with updates: nothing changed, every record skipped, the run goes on.
    rec.DoUpdate = true;
    // A time stamp field alone is no reason to write: with equal values the record counts as
    // skipped, and the query below finds no stamp.
    rec.TimeStampField = QStringLiteral("DATASHEET");
    // A new run starts again at the first record of the open source, with its own counts and an
    // empty log.
    TImportRun again(rec, *db.Table);
    EXPECT_TRUE(again.Run(false));
    EXPECT_EQ(again.Counts().SkipNr, 3);
    EXPECT_EQ(again.Log().value(0), "Nothing to update NEW-1");
    EXPECT_EQ(
        db.Query("select count(*) from Parts where ARTNO like 'NEW-%' and DATASHEET is not null"),
        "0");
}

// Sends awkward values through updates of two existing parts and one insert: words for a boolean,
// a text that is too long, empty values, and a column mapped to the time stamp field.
TEST(ImportEngine, ValueRulesOnTheSQLRoute)
{
    TPartsFixture db;
    const QString file = db.Dir.filePath(QStringLiteral("in.csv"));
    // MENULINK holds 10 characters.
    WriteBytes(file, "DEL-K1001;Ja;123456789012;;9\r\n"
                     "BRA-KA1002;maybe;;x;8\r\n"
                     "NEW-3;sand;short;;7\r\n");
    TDBImpRecord rec;
    rec.SetImportFileName(file);
    rec.SetImportType(impCSV);
    rec.SetDelimit(u';');
    // With this set, the empty third value of BRA-KA1002 leaves its MENULINK at 0102. In the new
    // record NEW-3 the empty MAKER ends as NULL, printed as None.
    rec.IgnoreNullValues = true;
    rec.Revision = QStringLiteral("R2");
    // Lower case here and upper case in the next line reach the same column, as field names match
    // without regard to case.
    rec.UpdateRevField = QStringLiteral("status");
    rec.AddRevField = QStringLiteral("STATUS");
    rec.TimeStampField = QStringLiteral("DATASHEET");
    db.Map(rec, {{"ARTNO", 0}, {"APPROVED", 1}, {"MENULINK", 2}, {"MAKER", 3}, {"DATASHEET", 4}});
    int tooLong = 0;
    // The message holds field, allowed length and actual length. Answering impSkip keeps the
    // record and stores the value cut to 10 characters: 123456789012 becomes 1234567890.
    rec.errorproc = [&](int Code, const QString& Msg, TErrorTypes Type) {
        EXPECT_EQ(Code, impValueTooLong);
        EXPECT_EQ(Type, EimpRec);
        EXPECT_EQ(Msg, "MENULINK;10;12");
        ++tooLong;
        return impSkip;
    };
    ASSERT_EQ(rec.OpenImportFile(), 0);
    TImportRun run(rec, *db.Table);
    EXPECT_TRUE(run.Run(false));
    EXPECT_EQ(tooLong, 1);
    EXPECT_EQ(run.Counts().UpDateNr, 2);
    EXPECT_EQ(run.Counts().AddNr, 1);
    const QString rows =
        db.Query("select ARTNO, APPROVED, MENULINK, MAKER, STATUS, DATASHEET like '20%' from "
                 "Parts where ARTNO in ('DEL-K1001','BRA-KA1002','NEW-3') order by 1");
    // Empty values leave the fields alone; the time stamp wins over its column.
    EXPECT_EQ(rows, "BRA-KA1002|0|0102|x|R2|1\nDEL-K1001|1|1234567890|Delmarin|R2|1\n"
                    "NEW-3|1|short|None|R2|1");

    // The second answer refuses the record: nothing of it is written.
    WriteBytes(file, "DEL-K1001;Nej;abcdefghijkl;;9\r\n");
    // Handing the code back instead of impSkip stops the run, which then answers false and keeps
    // the code as its StopCode.
    rec.errorproc = [](int Code, const QString&, TErrorTypes) { return Code; };
    ASSERT_EQ(rec.OpenImportFile(), 0);
    TImportRun refused(rec, *db.Table);
    EXPECT_FALSE(refused.Run(false));
    EXPECT_EQ(refused.StopCode(), impValueTooLong);
    // APPROVED is still 1 although "Nej" was a valid value: the fields before the refused one are
    // not stored either.
    EXPECT_EQ(db.Query("select APPROVED, MENULINK from Parts where ARTNO='DEL-K1001'"),
              "1|1234567890");
}

// Update statements are kept per set of changed fields. The three records change PRICE, MAKER and
// MAKER again, so the last one needs no new statement.
TEST(ImportEngine, UpdateStatementsPerChangedFieldSet)
{
    TPartsFixture db;
    const QString file = db.Dir.filePath(QStringLiteral("in.csv"));
    WriteBytes(file, "DEL-K1001;1;\r\nBRA-KA1002;;new maker\r\nDEL-K1001;;other\r\n");
    TDBImpRecord rec;
    rec.SetImportFileName(file);
    rec.SetImportType(impCSV);
    rec.SetDelimit(u';');
    // Empty columns count as unchanged, which is what gives the records different field sets.
    rec.IgnoreNullValues = true;
    db.Map(rec, {{"ARTNO", 0}, {"PRICE", 1}, {"MAKER", 2}});
    ASSERT_EQ(rec.OpenImportFile(), 0);
    TImportRun run(rec, *db.Table);
    EXPECT_TRUE(run.Run(false));
    EXPECT_EQ(run.Counts().UpDateNr, 3);
    // Find, one update for PRICE, one for MAKER, reused by the third record.
    EXPECT_EQ(rec.Counters().Prepares, 3);
    // The price comes from the first record and the maker from the third, so the later update left
    // PRICE alone.
    EXPECT_EQ(db.Query("select PRICE, MAKER from Parts where ARTNO='DEL-K1001'"), "1.0|other");
}

// Column names with a blank, a comma and a bracket must work in the generated SQL, with values
// bound to the right columns.
TEST(ImportEngine, NamesHoldingQuotesAndPositionalValues)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("q.sqlite"));
    {
        // This connection serves just to create the file. It is closed at the end of the block,
        // before the file is opened for work.
        TmrlDBConnection create(QString(), ctADOConnectString);
        create.CreateAccessDatabase(file, 0);
    }
    TmrlDBConnection conn(file, ctAccess);
    conn.Open();
    QSqlQuery q(conn.Database());
    // Two names that one parameter naming would make the same, and a closing bracket in a name.
    ASSERT_TRUE(q.exec("CREATE TABLE Tx (K TEXT PRIMARY KEY, \"A B\" TEXT, \"A,B\" TEXT, "
                       "\"c]d\" TEXT)"));
    TmrlTable table(&conn);
    table.SetTableName(QStringLiteral("Tx"));
    table.Open();
    const QString csv = dir.filePath(QStringLiteral("in.csv"));
    WriteBytes(csv, "k1,first,second,third\r\n");
    TDBImpRecord rec;
    rec.SetImportFileName(csv);
    rec.SetImportType(impCSV);
    // Target field and source column have the same index here. The map has to cover all four
    // fields of Tx, in table order.
    rec.ImpRecord()->MapList = {{0, {}}, {1, {}}, {2, {}}, {3, {}}};
    rec.SetSearchField(0);
    ASSERT_EQ(rec.OpenImportFile(), 0);
    TImportRun run(rec, table);
    EXPECT_TRUE(run.Run(false));
    ASSERT_TRUE(q.exec("SELECT \"A B\", \"A,B\", \"c]d\" FROM Tx"));
    ASSERT_TRUE(q.next());
    // The three values differ, so two parameters sharing one name would show up as a repeated or
    // misplaced value.
    EXPECT_EQ(q.value(0).toString(), "first");
    EXPECT_EQ(q.value(1).toString(), "second");
    EXPECT_EQ(q.value(2).toString(), "third");
}

// The first character of a line selects the record type; behind it follow the key in 20
// characters, the price in 10 digits and the maker in 20.
TEST(ImportEngine, MultiRecordFixedWidthThroughTheShippedLayout)
{
    TPartsFixture db;
    const QString file = db.Dir.filePath(QStringLiteral("changes.txt"));
    // HEADER, UPDATE of an existing and a new part, CHANGE, DELETE; then an unknown id ends.
    WriteBytes(file, "HPRICES 2026  \r\n"
                     "UDEL-K1001           0000030000Delmarin            \r\n"
                     "UNEW-9               0000000150Newmaker            \r\n"
                     "CBRA-KA1002          0000001234Brannholt           \r\n"
                     "DNEW-9               \r\n"
                     "XNEW-10              0000000001Nobody              \r\n"
                     "UNEW-11              0000000001Late                \r\n");
    TImpFilterRec format;
    format.FileName = SourceData() + QStringLiteral("Parts.FLT");
    format.imptype = ImpFixed;
    format.filtertype = ftMultiRecord;
    // One character of each line is the record id, so the fields begin at the second character.
    format.idlength = 1;
    TDBImpRecord rec;
    rec.SystemFolder = rec.HomeFolder = db.Dir.path() + u'/';
    rec.SetImportFileName(file);
    rec.SetImportType(ImpFixed);
    ASSERT_EQ(rec.OpenImportFile(), 0);
    ASSERT_EQ(rec.LoadFilterSetup(db.Table.get(), format), 3);
    // The mappings, as the set-up window stores them.
    for (auto& type : rec.ImpRecords()) {
        type->MapList.assign(size_t(db.Table->FieldCount()), TimpFieldno());
        auto map = [&](const QString& Target, const QString& Source) {
            // IndexOf looks the source field up in this type's own layout, as positions may differ
            // between types.
            type->MapList[size_t(db.Field(Target))].impFromfield = type->IndexOf(Source);
        };
        map("ARTNO", "ARTNO");
        // A delete record carries nothing but the key, which is enough to find the row.
        if (type->Cmd != DeleteCmd) {
            map("PRICE", "PRICE");
            map("MAKER", "MAKER");
        }
        type->SetSearchField(db.Field("ARTNO"));
    }
    ASSERT_TRUE(rec.SaveFilterSetup(db.Table.get()));
    // Loading again after the save makes the run use the stored mappings instead of those set in
    // the loop.
    ASSERT_EQ(rec.LoadFilterSetup(db.Table.get(), format), 3);
    ASSERT_EQ(rec.GetImpRecord(UpdateCmd)->SearchField, db.Field("ARTNO"));
    QLocale::setDefault(QLocale::c());
    TImportRun run(rec, *db.Table);
    // The answer of Run is not checked, because the unknown id X ends it early. The counts tell
    // how far it came: U twice, C and D make 4.
    run.Run(true);
    EXPECT_EQ(run.Counts().UpDateNr, 2);
    EXPECT_EQ(run.Counts().AddNr, 1);
    EXPECT_EQ(run.Counts().DeleteNr, 1);
    EXPECT_EQ(run.Counts().TotalNr, 4);
    // NEW-9 was added and then deleted, and NEW-11 stands behind the unknown id, so neither is
    // found. The digits 0000001234 arrive as 12.34, with two implied decimals.
    EXPECT_EQ(db.Query("select ARTNO, PRICE, MAKER from Parts where ARTNO in "
                       "('DEL-K1001','BRA-KA1002','NEW-9','NEW-11') order by 1"),
              "BRA-KA1002|12.34|Brannholt\nDEL-K1001|300.0|Delmarin");
}

// A volume test mixing updates and inserts in one run, with revision and time stamp written to
// every row.
TEST(ImportEngine, TenThousandLinesIntoComponents)
{
    TPartsFixture db;
    const QString file = db.Dir.filePath(QStringLiteral("prices.csv"));
    QByteArray text = "ARTNO;PRICE;MAKER\r\n";
    const QStringList existing = db.Query("select ARTNO from Parts order by 1").split(u'\n');
    for (int i = 0; i < 10000; ++i) {
        // The first lines take the keys already in the table and the rest get BULK- with their
        // line index. All 10000 keys differ, so the table ends with exactly 10000 rows.
        const QString key = i < existing.size() ? existing[i] : QStringLiteral("BULK-%1").arg(i);
        text += QStringLiteral("%1;%2;Bulk\r\n").arg(key).arg(i + 0.5).toUtf8();
    }
    WriteBytes(file, text);
    TDBImpRecord rec;
    rec.SetImportFileName(file);
    rec.SetImportType(impCSV);
    rec.SetDelimit(u';');
    rec.FieldNamesInFirstRecord = true;
    rec.Revision = QStringLiteral("7");
    rec.AddRevField = rec.UpdateRevField = QStringLiteral("STATUS");
    rec.TimeStampField = QStringLiteral("DATASHEET");
    db.Map(rec, {{"ARTNO", 0}, {"PRICE", 1}, {"MAKER", 2}});
    QLocale::setDefault(QLocale::c());
    ASSERT_EQ(rec.OpenImportFile(), 0);
    TImportRun run(rec, *db.Table);
    EXPECT_TRUE(run.Run(false));
    EXPECT_EQ(run.Counts().UpDateNr, existing.size());
    EXPECT_EQ(run.Counts().AddNr, 10000 - existing.size());
    // A comparison gives 0 or 1 in SQLite, so each sum counts the rows that meet its condition,
    // and all four numbers must be 10000.
    EXPECT_EQ(db.Query("select count(*), sum(STATUS='7'), sum(DATASHEET is not null), "
                       "sum(MAKER='Bulk') from Parts"),
              "10000|10000|10000|10000");
    // The last line has index 9999 and the price 9999 + 0.5.
    EXPECT_EQ(db.Query("select PRICE from Parts where ARTNO='BULK-9999'"), "9999.5");
}

// A workbook from the program's own writer as a table source: the titles come from its first
// row, the empty rows 5 to 7 are passed over and the import goes on at row 8.
TEST(ImportEngine, WorkbookSourceTakesItsTitlesAndSkipsEmptyRows)
{
    TPartsFixture db;
    // A key taken from the table itself makes one of the four records an update, whatever the
    // shipped data holds.
    const QString existing = db.Query("select min(ARTNO) from Parts");
    const QString book = db.Dir.filePath(QStringLiteral("prices.xlsx"));
    // Row 7 holds an empty text and a blank and still counts as empty here, unlike a line of
    // blanks in a CSV source, which stays a record.
    const TGrid cells = {
        {"ARTNO", "PRICE"}, {existing, "1.5"}, {"XL-3", "3.5"}, {"XL-4", "4.5"}, {}, {},
        {"", " "},          {"XL-8", "8.5"}};
    WriteWorkbook(book,
                  {{QStringLiteral("Prices"), &cells, {TColumnKind::Text, TColumnKind::Number}}});
    // Sets up two records alike: one to look at the source directly, one for the import.
    const auto source = [&](TDBImpRecord& ARec) {
        ARec.SetDBConnection(new TmrlDBConnection(book, ctUnknown), false);
        ARec.DBConnection()->Open();
        ARec.SetImportType(impExcel);
        ARec.SetImportFilterType(ftTable);
        // For a table source this is the name of the sheet, Prices, followed by '$', not a path.
        ARec.SetImportFileName(QStringLiteral("Prices$"));
        db.Map(ARec, {{"ARTNO", 0}, {"PRICE", 1}});
    };
    TDBImpRecord rec;
    source(rec);
    ASSERT_EQ(rec.OpenImportFileEx(), 0);
    QStringList names;
    rec.GetSourceFieldNames(names);
    EXPECT_EQ(names, (QStringList{"ARTNO", "PRICE"}));
    QStringList keys;
    for (bool first = true; rec.GetNextRecord(first) == 0;)
        keys << rec.SourceTable()->Fields(0)->AsString();
    EXPECT_EQ(keys, (QStringList{existing, "XL-3", "XL-4", "XL-8"}));
    // Releases the workbook before the second record opens it.
    rec.CloseImportFile();

    TDBImpRecord run;
    source(run);
    ASSERT_EQ(run.OpenImportFileEx(), 0);
    TImportRun import(run, *db.Table);
    QLocale::setDefault(QLocale::c());
    EXPECT_TRUE(import.Run(false));
    EXPECT_EQ(import.Counts().UpDateNr, 1);
    EXPECT_EQ(import.Counts().AddNr, 3);
    // Ordering by price puts the updated part with 1.5 before XL-8 with 8.5.
    EXPECT_EQ(db.Query("select ARTNO, PRICE from Parts where ARTNO in ('" + existing +
                       "', 'XL-8') order by PRICE"),
              existing + "|1.5\nXL-8|8.5");
}

// Ten rows are exported as plain files, as a zip and as a preview. The query's position has to
// survive each of them, including the failed exports.
TEST(CsvExport, QuotingEncodingsZipAndPreview)
{
    TPartsFixture db;
    TmrlQuery q(db.Conn.get());
    q.SetSQLText(QStringLiteral("select ARTNO, TYP, PINS from Parts order by ARTNO limit 10"));
    q.Open();
    TCSVExport exp;
    exp.Delimit = u';';
    // Values that need no quotes are then written bare; the preview check expects the key directly
    // followed by ';'.
    exp.AllWaysUsePing = false;
    exp.FieldNamesInFirstRecord = true;
    const QString file = db.Dir.filePath(QStringLiteral("out.csv"));
    q.First();
    q.Next();
    // The query stands on its second record, so an export that stopped at the end or went back to
    // the start would be noticed.
    const int at = q.RecNo();
    for (int page : {65002, 1200}) {
        exp.CodePage = page;
        ASSERT_EQ(exp.ExportDatasetToFile(file, q), 0);
        EXPECT_EQ(q.RecNo(), at);
        // The script picks the encoding from the byte order mark. A file without one gets 'none',
        // which Python does not know, so the script fails and the test with it.
        const QString rows =
            Python(QStringLiteral("import csv,sys\n"
                                  "raw=open(sys.argv[1],'rb').read()\n"
                                  "enc='utf-8-sig' if raw[:3]==b'\\xef\\xbb\\xbf' else "
                                  "('utf-16' if raw[:2]==b'\\xff\\xfe' else 'none')\n"
                                  "print(enc)\n"
                                  "for r in csv.reader(open(sys.argv[1],encoding=enc,newline=''),"
                                  "delimiter=';'): print(len(r), r[0])"),
                   {file});
        EXPECT_TRUE(rows.startsWith(page == 1200 ? "utf-16\n3 ARTNO\n3 " : "utf-8-sig\n3 ARTNO"))
            << rows.toStdString();
        // The encoding, the titles and ten rows make twelve lines; the last newline is trimmed,
        // which leaves 11.
        EXPECT_EQ(rows.count(u'\n'), 11);
    }

    // The zipped export, read back by Python's zipfile.
    exp.CodePage = 65002;
    const QString zip = db.Dir.filePath(QStringLiteral("out.zip"));
    ASSERT_EQ(exp.ExportDatasetToZipFile(zip, QStringLiteral("parts.csv"), q), 0);
    // The archive member has the given name, and its 11 line ends belong to the title line and ten
    // rows.
    EXPECT_EQ(
        Python(QStringLiteral("import zipfile,sys\n"
                              "z=zipfile.ZipFile(sys.argv[1])\n"
                              "print(z.namelist()[0], z.read(z.namelist()[0]).count(b'\\r\\n'))"),
               {zip}),
        "parts.csv 11");

    // A zip that cannot be written is reported, not taken for success.
    int reported = 0;
    exp.errorproc = [&](int Code, const QString&, TErrorTypes) {
        ++reported;
        return Code;
    };
    // The directory does not exist, so neither file can be created. Each failure has to call
    // errorproc once and answer a non-zero code.
    EXPECT_NE(exp.ExportDatasetToZipFile(db.Dir.filePath("missing/dir/out.zip"), "p.csv", q), 0);
    EXPECT_NE(exp.ExportDatasetToFile(db.Dir.filePath("missing/dir/out.csv"), q), 0);
    EXPECT_EQ(reported, 2);
    EXPECT_EQ(q.RecNo(), at);

    // The preview from the third of ten records shows three to seven and stays there.
    exp.FieldNamesInFirstRecord = false;
    q.First();
    q.Next();
    q.Next();
    const QString third = q.Fields(0)->AsString();
    // The last line also ends with CRLF; skipping the empty part behind it makes the size equal to
    // the number of records.
    const QStringList preview =
        exp.GetPreviewRecord(q).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(preview.size(), 5);
    EXPECT_TRUE(preview[0].startsWith(third + u';'));
    EXPECT_EQ(q.RecNo(), 3);
}

// An export without a stored code page, fresh or from a definition file that has no section
// for the file, keeps every character: "mm²" reads back as written.
TEST(CsvExport, TheDefaultCodePageKeepsEveryCharacter)
{
    TPartsFixture db;
    TmrlQuery q(db.Conn.get());
    q.SetSQLText(QStringLiteral("select '2.5 mm\u00b2' as CROSS_SECTION"));
    q.Open();
    const QString setup = db.Dir.filePath(QStringLiteral("Export.IDB"));
    // The only section belongs to another file name, so its code page must not be used for
    // cross.csv.
    WriteBytes(setup, "[Export_other.csv]\r\n$CodePage=850\r\n");
    const QString file = db.Dir.filePath(QStringLiteral("cross.csv"));
    for (const bool fromSetup : {false, true}) {
        TCSVExport exp;
        if (fromSetup) {
            exp.IDBFileName = setup;
            // Starts as true, so a false afterwards can only come from LoadSetup finding no
            // section.
            bool stored = true;
            exp.LoadSetup(file, stored);
            EXPECT_FALSE(stored);
        }
        ASSERT_EQ(exp.ExportDatasetToFile(file, q), 0);
        // The script prints the raw bytes: the UTF-8 mark, the value in quotes with the
        // superscript two as c2 b2, and CRLF. There is no title line, as titles are off unless
        // asked for.
        EXPECT_EQ(Python(QStringLiteral("import sys\n"
                                        "print(ascii(open(sys.argv[1],'rb').read()))"),
                         {file}),
                  QStringLiteral("b'\\xef\\xbb\\xbf\"2.5 mm\\xc2\\xb2\"\\r\\n'"))
            << fromSetup;
    }
}

// A zip archive is unpacked whatever its name and size; a file too short for the signature is
// plain text.
TEST(ImportEngine, SmallArchivesAndTinyFiles)
{
    QTemporaryDir dir;
    // The .dat ending gives no hint of an archive, so the content has to decide.
    const QString small = dir.filePath(QStringLiteral("prices.dat"));
    Python(QStringLiteral("import zipfile,sys\n"
                          "zipfile.ZipFile(sys.argv[1],'w').writestr('inner.csv','a;b\\r\\n')"),
           {small});
    // Makes sure the archive stays below the size this case is about.
    ASSERT_LT(QFileInfo(small).size(), 592);
    const QString tiny = dir.filePath(QStringLiteral("tiny.txt"));
    // Three bytes, one short of the four that open a zip entry, and no line end. The file is read
    // as one record with one value.
    WriteBytes(tiny, "PK\x03");
    for (const auto& [file, values] :
         {std::pair{small, QStringList({"a", "b"})}, std::pair{tiny, QStringList({"PK\x03"})}}) {
        TDBImpRecord rec;
        rec.SetImportFileName(file);
        rec.SetImportType(impCSV);
        rec.SetDelimit(u';');
        ASSERT_EQ(rec.OpenImportFile(), 0);
        bool first = true;
        ASSERT_EQ(rec.GetNextRecord(first), 0);
        EXPECT_EQ(rec.Values(), values) << file.toStdString();
    }
}
