// List files written from evaluated tables and from lists of a drawn project, read back by
// Python's csv module, openpyxl and xmllint.

#include "ListPagesFixture.h"

#include "connectivity/tests/NetFixture.h"
#include "designations/ProjectCallbacks.h"
#include "foundation/CodePage.h"
#include "lists/ListFileWriter.h"
#include "platform/rtl/SysUtils.h"
#include "platform/spreadsheet/tests/SpreadsheetTestSupport.h"
#include "symbols/IOStatus.h"
#include "tests/testmain/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <algorithm>
#include <map>

using conntest::TNetFixture;
using liststest::ListPagesTest;

namespace {

// The options byte goes into the high byte of DataStatus: 16 is stored as 0x1000. FieldWidth and
// ReqWidth start equal, as for a column whose values have not been measured yet.
TFieldOptions Column(const char* AName, int AWidth = 16, Byte AOptions = 0)
{
    TFieldOptions field;
    field.Name = QString::fromUtf8(AName);
    field.FieldWidth = field.ReqWidth = AWidth;
    field.DataStatus = Word(AOptions) << 8;
    return field;
}

TListFileTable Table(std::vector<TFieldOptions> AFields, std::vector<QStringList> ARows)
{
    TListFileTable table;
    table.Fields = std::move(AFields);
    table.Rows = std::move(ARows);
    return table;
}

// Opening with newline='' leaves line ends inside quoted cells to the csv module, and cp1252
// matches the code page the fixtures set for writing. The cells return as JSON, whose default
// output is plain ASCII, so an umlaut does not depend on the encoding of the script's output.
std::vector<QStringList> ReadWithCsv(const QString& AFile, QChar ASeparator)
{
    const QByteArray json = mrltest::RunPython(QStringLiteral(R"(
import csv, json, sys
with open(sys.argv[1], newline='', encoding='cp1252') as f:
    print(json.dumps(list(csv.reader(f, delimiter=sys.argv[2]))))
)"),
                                               {AFile, QString(ASeparator)});
    std::vector<QStringList> rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(json).array()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells << cell.toString();
        rows.push_back(cells);
    }
    return rows;
}

// xmllint's complaints; empty for a well-formed file.
QString XmlLint(const QString& AFile)
{
    // Warnings of a run that exits with 0 are returned too. A failing run gets the exit code in
    // front, so its result is not empty even when xmllint printed nothing. If the program cannot
    // be started, waitForFinished returns false and that expectation fails.
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), AFile});
    EXPECT_TRUE(lint.waitForFinished(-1));
    const QString errors = QString::fromUtf8(lint.readAllStandardError());
    return lint.exitCode() == 0 ? errors
                                : QStringLiteral("exit %1: ").arg(lint.exitCode()) + errors;
}

// Runs the formatting and writing functions on hand-made tables, without a drawing. The code page
// and the message callback are set outside the object and outlast it, so TearDown must put both
// back; the callback holds this and would otherwise point at a destroyed fixture.
class ListFileTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetProgramCodePage(1252);
        SetErrorMessageProc([this](const String& AText) { Messages << AText; });
    }
    void TearDown() override
    {
        SetErrorMessageProc(nullptr);
        SetProgramCodePage(0);
    }
    modeltest::TEnglishTexts Texts;
    mrltest::TempDir Dir;
    QStringList Messages;
};

TEST_F(ListFileTables, SeparatedCellsAreQuotedWhereAReaderWouldSplitThem)
{
    // Of the heading "Name|x" only the part before the bar is written. The one project field takes
    // two cells, and the lines above the heading are filled up with empty cells to three, so that
    // all lines have the same number of cells.
    TListFileTable table = Table({Column("Name|x"), Column("Value"), Column("Note")},
                                 {{"-X1", "a b", ""}, {"x;y", "say \"hi\"", "\xc3\xbc\xce\xa9"}});
    table.HeaderFields = {Column("Project")};
    table.HeaderValues = {"P 1"};
    TListFileFormatOptions format;
    format.Header = true;
    // An empty cell, a blank, the separator or a quote makes a cell quoted, and quotes inside are
    // doubled: say "hi" becomes "say ""hi""". Letters outside ASCII do not cause quoting, so the
    // last cell stays bare.
    EXPECT_EQ(FormatSeparatedList(table, format, QLatin1Char(';')).toStdString(),
              "Project;\"P 1\";\"\"\r\n"
              "\"\";\"\";\"\"\r\n"
              "Name;Value;Note\r\n"
              "-X1;\"a b\";\"\"\r\n"
              "\"x;y\";\"say \"\"hi\"\"\";\xc3\xbc\xce\xa9\r\n");

    // The file is ANSI: what the code page lacks becomes "?", the rest reads back as written.
    const QString file = Dir.File(QStringLiteral("list.csv"));
    format.Format = TListFileFormat::Separated;
    ASSERT_TRUE(WriteListTable(table, format, file, QLatin1Char(';')));
    // Five lines come back: project, blank, heading and two rows, so the data starts at index 3.
    // In the last cell the umlaut exists in code page 1252 and survives, while the omega does not
    // and reads as a question mark.
    const std::vector<QStringList> back = ReadWithCsv(file, QLatin1Char(';'));
    ASSERT_EQ(back.size(), 5u);
    EXPECT_EQ(back[0], QStringList({"Project", "P 1", ""}));
    EXPECT_EQ(back[3], QStringList({"-X1", "a b", ""}));
    EXPECT_EQ(back[4], QStringList({"x;y", "say \"hi\"", "\xc3\xbc?"}));

    // Without rows only the heading line is left.
    TListFileTable empty = Table({Column("A"), Column("B")}, {});
    EXPECT_EQ(FormatSeparatedList(empty, format, QLatin1Char(',')), "A,B\r\n");
}

TEST_F(ListFileTables, TheRowTemplatePrecedesEachCell)
{
    TListFileTable table = Table({Column("A"), Column("B"), Column("C")}, {{"1", "2", "3"}});
    TListFileFormatOptions format;
    // The template is used up piece by piece: the part before %s goes in front of the first cell,
    // the rest in front of the second, and the third cell finds nothing left. That gives <1 then
    // |2 then 3, with the separators between them.
    format.FormatString = QStringLiteral("<%s|");
    EXPECT_EQ(FormatSeparatedList(table, format, QLatin1Char(',')), "<1,|2,3\r\n");
}

TEST_F(ListFileTables, FixedColumnsCutLongValuesAndNameThemAfterWriting)
{
    TListFileTable table =
        Table({Column("Terminal", 4), Column("Side", 3)}, {{"-X1", "abcdef"}, {"-X20", "ok"}});
    table.HeaderFields = {Column("Project"), Column("No")};
    table.HeaderValues = {"Plant^A", "7"};
    TListFileFormatOptions format;
    format.Format = TListFileFormat::Fixed;
    const QString file = Dir.File(QStringLiteral("list.txt"));
    // False here does not mean that no file exists: the list is written with its values cut, and
    // the result reports the loss. That is why the file can be opened and compared next.
    EXPECT_FALSE(WriteListTable(table, format, file, QLatin1Char(',')));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The project names are padded to the longest one plus a blank, 7 + 1 = 8, so both values
    // start in the same column. In the rows, -X20 fills its width of 4 completely and the next
    // cell follows without a gap, while abcdef is cut to 3 characters.
    EXPECT_EQ(written.readAll().toStdString(), "Project Plant^A\r\n"
                                               "No      7\r\n"
                                               "\r\n"
                                               "-X1 abc\r\n"
                                               "-X20ok \r\n");
    // One message for two columns: -X20 needs exactly the 4 characters it has, so the first column
    // is not reported.
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("\"Side\" is 3 characters wide but needs 6")))
        << Messages[0].toStdString();

    // Column optimisation: the longest value (heading included) plus one.
    format.ColOptimize = true;
    format.Header = true;
    table.HeaderFields.clear();
    // The first column is ruled by its heading, 8 + 1 = 9, the second by abcdef, 6 + 1 = 7, and
    // the given widths 4 and 3 no longer count. Clearing HeaderFields is enough to drop the
    // project lines, although HeaderValues still holds its two entries.
    EXPECT_EQ(FormatFixedList(table, format), "Terminal Side   \r\n"
                                              "-X1      abcdef \r\n"
                                              "-X20     ok     \r\n");
}

TEST_F(ListFileTables, XmlNamesAreMappedAndTheFileIsWellFormed)
{
    // Each name breaks a different rule for XML names: blanks and =+, a colon, brackets, a leading
    // digit; the last one needs no change. In "\x01gone" the escape ends before the g because g is
    // no hex digit; a following letter from a to f would become part of the character.
    TListFileTable table = Table(
        {Column("Comp =+Name", 10), Column("a:b"), Column("(x)"), Column("9th"), Column("Plain")},
        {{"-K1", "<&>", "tab\there", "\x01gone", "\"q\""}});
    table.ListFunction = pf_Term;
    table.HeaderFields = {Column("Title")};
    table.HeaderValues = {"Line^two"};
    const String text = FormatXmlList(table, TListFileFormatOptions());
    // The column index is appended to each attribute name, which keeps two columns with equal
    // headings apart. Here =+ turns into Ref. and the blank into an underscore, and the unchanged
    // heading goes into fieldname. The width is 3, the length of -K1, not the column's 10.
    EXPECT_TRUE(text.contains(QStringLiteral("<FIELD fieldname=\"Comp =+Name_0\" "
                                             "attrname=\"Comp_Ref.Name_0\" fieldtype=\"string\" "
                                             "WIDTH=\"3\" />\r\n")))
        << text.toStdString();
    // A heading that needs no mapping gets no fieldname attribute; attrname follows FIELD
    // directly.
    EXPECT_TRUE(text.contains(QStringLiteral("<FIELD attrname=\"Plain_4\" fieldtype=\"string\"")));
    // The tab is written as &#9; because a parser turns a literal tab in an attribute into a
    // blank. The character 1 is dropped, since XML 1.0 does not allow it even as a reference. The
    // digit in 9th gets an underscore in front, as a name may not start with one.
    EXPECT_TRUE(text.contains(QStringLiteral(
        "<ROW Comp_Ref.Name_0=\"-K1\" a_b_1=\"&lt;&amp;>\" _x__2=\"tab&#9;here\" _9th_3=\"gone\" "
        "Plain_4=\"&quot;q&quot;\" />\r\n")))
        << text.toStdString();
    // In the XML header the ^ of a value becomes a blank, whereas the fixed format and the
    // workbook grid keep it.
    EXPECT_TRUE(text.contains(QStringLiteral("<PROPERTY name=\"Title\" Value=\"Line two\" />")));
    EXPECT_TRUE(text.contains(QStringLiteral("<TERMINALSLIST>")));

    TListFileFormatOptions format;
    format.Format = TListFileFormat::Xml;
    const QString file = Dir.File(QStringLiteral("list.xml"));
    ASSERT_TRUE(WriteListTable(table, format, file, QLatin1Char(',')));
    EXPECT_EQ(XmlLint(file), QString());
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file starts with the UTF-8 byte order mark, and the XML declaration must follow it at
    // once, without blanks or a line end between them.
    EXPECT_TRUE(written.readAll().startsWith("\xEF\xBB\xBF<?xml"));
}

TEST_F(ListFileTables, WorkbooksHoldTheGridAndOldBinaryTargetsAreRefused)
{
    // The second column carries option 16 and the text with ^. The 007 in the third has to stay
    // text, or its zeros would be lost.
    TListFileTable table =
        Table({Column("Name"), Column("Text", 16, 16), Column("No")}, {{"-X1", "one^two", "007"}});
    table.HeaderFields = {Column("Project")};
    table.HeaderValues = {"P^1"};
    TListFileFormatOptions format;
    format.Format = TListFileFormat::Spreadsheet;
    format.Header = true;
    format.DoExcelLineBreak = true;
    const TGrid grid = ListSpreadsheetGrid(table, format);
    // The grid has two lines besides the data row, one fewer than the separated text puts before
    // its rows. With DoExcelLineBreak set, the ^ in the cell becomes a line feed, but the one in
    // the project value P^1 stays.
    ASSERT_EQ(grid.size(), 3u);
    EXPECT_EQ(grid[0], TRow({"Project", "P^1", ""}));
    EXPECT_EQ(grid[2], TRow({"-X1", "one\ntwo", "007"}));

    const QString file = Dir.File(QStringLiteral("list.xlsx"));
    ASSERT_TRUE(WriteListTable(table, format, file, QLatin1Char(',')));
    const mrltest::TOpenpyxlBook book = mrltest::ReadWithOpenpyxl(file);
    ASSERT_EQ(book.Sheets.size(), 1u);
    const std::vector<std::vector<QString>> values = mrltest::OpenpyxlValues(book.Sheets[0]);
    ASSERT_EQ(values.size(), grid.size());
    // A row read back may be shorter than the grid's row, so a missing cell is taken as empty
    // before comparing.
    for (size_t r = 0; r < grid.size(); ++r)
        for (size_t c = 0; c < grid[r].size(); ++c)
            EXPECT_EQ(values[r].size() > c ? values[r][c] : QString(), grid[r][c]) << r << c;

    EXPECT_FALSE(WriteListTable(table, format, Dir.File(QStringLiteral("old.xls")), u','));
    // The count covers both writes: the refusal of the .xls target gives the one message, and the
    // .xlsx file before it must have given none.
    EXPECT_EQ(Messages.size(), 1);
    EXPECT_FALSE(QFile::exists(Dir.File(QStringLiteral("old.xls"))));
}

// A drawn project: terminals -X1.. wired to motors -M1.., and a PLC list.
class ListFileProject : public ListPagesTest {
protected:
    // The callbacks hold this, so the destructor has to remove them before the members they write
    // to are gone. The PLC chooser stands in for the dialog: it records what it was offered and
    // answers from Answer and Chosen.
    ListFileProject()
    {
        SetProgramCodePage(1252);
        SetErrorMessageProc([this](const String& AText) { Messages << AText; });
        SetListFilePlcChooser([this](const QStringList& AItems, int AIndex, QList<int>& AChosen) {
            Choices << AItems;
            Preselected = AIndex;
            // Cancelling leaves AChosen as it was passed in. Answer starts as false, so a test
            // that does not set it cancels as soon as the chooser is called.
            if (!Answer)
                return false;
            AChosen = Chosen;
            return true;
        });
    }
    ~ListFileProject() override
    {
        SetListFilePlcChooser(nullptr);
        SetErrorMessageProc(nullptr);
        SetProgramCodePage(0);
    }
    // Places ACount pairs 20000 apart on the first page, each wired from pin 0 of the terminal to
    // pin 1 of the motor. The second motor's function holds a comma and quotes, which the
    // separated format must quote.
    void Terminals(int ACount)
    {
        for (int i = 0; i < ACount; ++i) {
            const int y = 100000 + i * 20000;
            TGdrSymbol* t =
                Net.Place(0, st_Terminal, 2, {100000, y, 0}, QStringLiteral("-X%1").arg(i + 1), "");
            TNetFixture::Conn(t, 0)->SetIOStatusIndex(0x12);
            TNetFixture::Conn(t, 1)->SetIOStatusIndex(0x22);
            TGdrSymbol* m =
                Net.Place(0, st_Normal, 2, {40000, y, 0}, QStringLiteral("-M%1").arg(i + 1));
            m->SymbolTexts()->SetSymbFunction(i == 1 ? QStringLiteral("Fan, \"big\"")
                                                     : QStringLiteral("Motor %1").arg(i + 1));
            Net.Wire(0, {Net.Pin(t, 0), Net.Pin(m, 1)});
        }
    }
    // Draws the PLCs on the second page, 30000 apart. A name may occur more than once in ANames,
    // which gives several symbols of one PLC.
    void Plcs(const QStringList& ANames)
    {
        for (int i = 0; i < ANames.size(); ++i)
            TNetFixture::Conn(Net.At(1, st_Plc, 2, 0, {100000, 100000 + i * 30000, 0}, ANames[i]),
                              0)
                ->SetIOStatusIndex(0x13);
    }
    // Symbols and wires must be placed before this call: Join works on the finished pages, and
    // afterwards the drawing belongs to the window and Net no longer holds it.
    void Adopt()
    {
        Net.Join();
        Window->SetDrawing(std::move(Net.Drawing));
        Window->ChangePage(1, false, false);
    }
    static TDataOptions Field(const char* AName, int16_t ADataNo, Byte AWidth = 16)
    {
        TDataOptions field(QString::fromUtf8(AName));
        field.SetDataNo(ADataNo);
        field.SetFieldWidth(AWidth);
        return field;
    }
    // Terminal name, outer component and its function, line number.
    TListDefinition& TerminalDefinition()
    {
        // The lists are assigned, not extended, so a second call gives the same four columns. The
        // definition returned is the fixture's own member, and a test's changes to its format stay
        // in it.
        Definition.Fields = {Field("Terminal", 100, 9), Field("Component", 110, 10),
                             Field("Function =+", 113, 12), Field("Line", 133, 5)};
        Definition.HeaderFields = {Field("Project", 11)};
        return Definition;
    }
    // With MRL_UPDATE_GOLDEN set to 1 the golden file is overwritten and nothing is compared, so
    // such a run says nothing about the output. AFile has to lie directly in Dir, because only its
    // file name is used to read it.
    void ExpectGolden(const QString& AFile, const QString& AName)
    {
        const QString golden =
            mrltest::SourceDir() + QStringLiteral("/main/lists/tests/golden/") + AName;
        const QByteArray bytes = Dir.Read(QFileInfo(AFile).fileName());
        if (qEnvironmentVariableIntValue("MRL_UPDATE_GOLDEN") == 1) {
            QFile out(golden);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(bytes);
            return;
        }
        QFile in(golden);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << golden.toStdString();
        EXPECT_EQ(bytes.toStdString(), in.readAll().toStdString()) << AName.toStdString();
    }

    TNetFixture Net{2};
    TListDefinition Definition{pf_Term};
    mrltest::TempDir Dir;
    QStringList Messages;
    QStringList Choices;
    // Starts at -1, so that finding 0 later proves the chooser was called and was given the first
    // item.
    int Preselected = -1;
    bool Answer = false;
    QList<int> Chosen;
};

TEST_F(ListFileProject, TerminalListsMatchTheirGoldenFiles)
{
    Terminals(4);
    Adopt();
    D().SetTitle(QStringLiteral("Plant 7"));
    TListDefinition& def = TerminalDefinition();
    def.FileFormat.Header = true;
    const struct {
        TListFileFormat Format;
        const char* Name;
    } cases[] = {{TListFileFormat::Separated, "terminals.csv"},
                 {TListFileFormat::Fixed, "terminals.txt"},
                 {TListFileFormat::Xml, "terminals.xml"}};
    for (const auto& c : cases) {
        def.FileFormat.Format = c.Format;
        def.FileFormat.SepChar = QLatin1Char(',');
        const QString file = Dir.File(QString::fromLatin1(c.Name));
        EXPECT_TRUE(WriteListFile(*Window, def, file))
            << c.Name << Messages.join('|').toStdString();
        ExpectGolden(file, QString::fromLatin1(c.Name));
    }
    // Each cell is evaluated once: line numbers run 1 to 4 in every file.
    const std::vector<QStringList> rows = ReadWithCsv(Dir.File("terminals.csv"), u',');
    // Seven lines: project, blank, heading and four terminals, so the first terminal is at index 3
    // and the last at 6.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[3], QStringList({"-X1", "-M1", "Motor 1", "1"}));
    EXPECT_EQ(rows[4], QStringList({"-X2", "-M2", "Fan, \"big\"", "2"}));
    EXPECT_EQ(rows[6][3], "4");
    EXPECT_EQ(XmlLint(Dir.File("terminals.xml")), QString());
}

// Terminals meeting every kind of neighbour the net following knows: components on one side or
// both, two components over a junction, wire numbers, jumpers, signals whose names join pages,
// cables and unwired terminals; strips spread over the pages and numbers repeating, so that the
// sorted rows walk the project out of page order.
static void VariedTerminals(TNetFixture& ANet, int APages)
{
    for (int p = 0; p < APages; ++p)
        for (int t = 0; t < 16; ++t) {
            // The number n runs over all pages, the strip repeats every 3 and the terminal number
            // every 40. For page 3 and t = 2, n is 50, which gives -X3 and number 11. The pair
            // repeats after 120 terminals, so n = 0 and n = 120 are both -X1 with number 1.
            const int n = p * 16 + t;
            const int y = 20000 + t * 16000;
            TGdrSymbol* x =
                ANet.At(p, st_Terminal, 2, 0, {100000, y, 0}, QStringLiteral("-X%1").arg(n % 3 + 1),
                        QString::number(n % 40 + 1));
            TNetFixture::Conn(x, 0)->SetIOStatusIndex(0x12);
            TNetFixture::Conn(x, 1)->SetIOStatusIndex(0x22);
            // Unlike strip and number, this text is unique in the project, so the test can find a
            // terminal's rows by it.
            x->SymbolTexts()->SetSymbFunction(QStringLiteral("T%1").arg(n));
            const T3DLongPoint outer = TNetFixture::Pin(x, 0);
            const T3DLongPoint inner = TNetFixture::Pin(x, 1);
            // Places a component at the given point and returns the pin to wire to. Keys below 192
            // belong to the first component of a terminal; a second one gets n + 1000 and cannot
            // collide with them.
            const auto left = [&](int AKey, T3DLongPoint APin) {
                TGdrSymbol* k = ANet.At(p, st_Normal, 2, 1, APin, QStringLiteral("-K%1").arg(AKey));
                k->SymbolTexts()->SetSymbFunction(QStringLiteral("Drive %1").arg(AKey));
                return TNetFixture::Pin(k, 1);
            };
            const T3DLongPoint mid{70000, y, 0};
            // With 16 terminals on a page each case occurs twice, at t and t + 8.
            switch (t % 8) {
            case 0:
                // The pages with p % 3 == 1 are 1, 4, 7 and 10. Two such terminals on each, with
                // one more row apiece, add 8 rows to the list.
                ANet.Wire(p, {outer, left(n, {40000, y, 0})});
                // Two items on one pin on every third page: a row for each, each unpacking its
                // item from the pin's net.
                if (p % 3 == 1)
                    TNetFixture::Conn(x, 0)->PinTexts()->SetPinName(QStringLiteral("1,2"));
                break;
            case 1:
                ANet.Wire(p, {outer, left(n, {40000, y, 0})});
                ANet.Wire(p, {inner, TNetFixture::Pin(ANet.At(p, st_Normal, 2, 0, {160000, y, 0},
                                                              QStringLiteral("-M%1").arg(n)),
                                                      0)});
                break;
            case 2:
                // The branch to the second component leaves from the middle of the wire, not from
                // the pin, so the terminal still gets one row.
                ANet.Wire(p, {outer, mid});
                ANet.Wire(p, {mid, left(n, {40000, y, 0})});
                ANet.Wire(p, {mid, {70000, y + 6000, 0}, left(n + 1000, {40000, y + 6000, 0})});
                break;
            case 3:
                ANet.Wire(p, {outer, mid});
                ANet.At(p, st_WireNumber, 1, 0, mid, QStringLiteral("W%1").arg(n));
                ANet.Wire(p, {mid, left(n, {40000, y, 0})});
                break;
            case 4:
                // To the outer pin of the next terminal, which is wired to a component too.
                ANet.Wire(p, {outer, {100000, y + 16000, 0}})->SetJumperLink(true);
                break;
            case 5:
                ANet.Wire(p, {outer, left(n, {40000, y, 0})});
                ANet.Wire(p, {inner, {160000, y, 0}});
                ANet.At(p, st_Signal, 1, 0, {160000, y, 0}, QStringLiteral("S%1").arg(n % 5));
                break;
            case 6: {
                // The cable symbol sits in the middle of the connection: the terminal's wire ends
                // at mid, and another wire runs on from the cable's pin 0 to the component.
                TGdrSymbol* w =
                    ANet.At(p, st_Cable, 2, 1, mid, QStringLiteral("-W%1").arg(n % 4 + 1));
                ANet.Wire(p, {outer, mid});
                ANet.Wire(p, {TNetFixture::Pin(w, 0), left(n, {40000, y, 0})});
                break;
            }
            default:
                // Two wires from the outer pin on even pages: a row for each.
                if (p % 2 == 0) {
                    // Six even pages with two such terminals each add 12 rows. On odd pages these
                    // terminals stay without wires.
                    ANet.Wire(p, {outer, left(n, {40000, y, 0})});
                    ANet.Wire(p,
                              {outer, {85000, y + 6000, 0}, left(n + 1000, {40000, y + 6000, 0})});
                }
                break;
            }
        }
}

TEST_F(ListFileProject, AVariedTerminalProjectListsAsItsGoldenFile)
{
    TNetFixture Big{12};
    VariedTerminals(Big, 12);
    Big.Join();
    // Big takes the place of the fixture's Net, so these calls repeat what Adopt does for Net, in
    // the same order.
    Window->SetDrawing(std::move(Big.Drawing));
    Window->ChangePage(1, false, false);
    Settings->SetUseNewTermListAlg13(false);
    const struct {
        const char* Name;
        int16_t DataNo;
        Byte Options;
    } columns[] = {{"Terminal", 100, 0},     {"Terminal function", 103, 0},
                   {"Pin", 105, 0},          {"Outer", 110, 0},
                   {"Outer pin", 115, 0},    {"Outer wire", 121, 0},
                   {"Outer cable", 122, 0},  {"Outer signal", 120, 0},
                   {"Inner", 110, 1},        {"Inner pin", 115, 1},
                   {"Inner signal", 120, 1}, {"Function", 113, 0},
                   {"Jumper", 132, 2},       {"Line", 133, 0}};
    // Outer and Inner columns share their data numbers, as 110 for both components; the options
    // value, 0 or 1, tells the two sides of the terminal apart.
    for (const auto& c : columns) {
        TDataOptions field = Field(c.Name, c.DataNo, 24);
        field.SetOptions(c.Options);
        Definition.Fields.push_back(field);
    }
    Definition.FileFormat.Header = true;
    Definition.FileFormat.Format = TListFileFormat::Separated;
    Definition.FileFormat.SepChar = QLatin1Char(';');
    const QString file = Dir.File(QStringLiteral("varied_terminals.csv"));
    ASSERT_TRUE(WriteListFile(*Window, Definition, file)) << Messages.join('|').toStdString();
    ExpectGolden(file, QStringLiteral("varied_terminals.csv"));
    // The project reaches what it is made for: a row for each wire of a doubly wired pin, and
    // the jumpers, wire numbers, cables and signals in their columns.
    const std::vector<QStringList> rows = ReadWithCsv(file, u';');
    // One heading, 12 * 16 = 192 terminals, 12 rows for second wires and 8 for second items on a
    // pin make 213. The definition has no header fields, so no project line comes before the
    // heading.
    ASSERT_EQ(rows.size(), size_t(1 + 12 * 16 + 12 + 8));
    const auto any = [&](int AColumn, const QString& AText) {
        return std::any_of(rows.begin() + 1, rows.end(), [&](const QStringList& ARow) {
            return ARow.value(AColumn).startsWith(AText);
        });
    };
    EXPECT_TRUE(any(5, "W") && any(6, "-W") && any(10, "S") && any(12, "1"));
    // Each row shows its own terminal's wiring: the rows of a doubly wired pin its two
    // components, however far apart the sorting puts them, and an unwired terminal none.
    std::map<QString, QStringList> outerOf;
    // Column 1 holds the unique terminal function and column 3 the outer component, so each key
    // collects the components from all rows of one terminal.
    for (size_t r = 1; r < rows.size(); ++r)
        outerOf[rows[r].value(1)] << rows[r].value(3);
    for (int p = 0; p < 12; ++p)
        for (const int t : {7, 15}) {
            const int n = p * 16 + t;
            // An unwired terminal still has one row, with an empty component. On an even page, p =
            // 2 and t = 7 give n = 39 and the components -K39 and -K1039.
            QStringList want{QString()};
            if (p % 2 == 0)
                want = {QStringLiteral("-K%1").arg(n), QStringLiteral("-K%1").arg(n + 1000)};
            QStringList got = outerOf[QStringLiteral("T%1").arg(n)];
            // Both lists are sorted as text, which puts -K1039 before -K39; the order of the rows
            // themselves is left to the golden file.
            got.sort();
            want.sort();
            EXPECT_EQ(got, want) << n;
        }
}

TEST_F(ListFileProject, SeveralPLCsAreChosenAndOneIsListedWithoutAsking)
{
    Plcs({"-A1"});
    Adopt();
    Definition.SetListFunction(pf_PLC);
    Definition.Fields = {Field("PLC", 200)};
    TListFileTable table;
    // Answer is still false here, so calling the chooser would have cancelled the list and made
    // this fail.
    ASSERT_TRUE(LoadListTable(*Window, Definition, table));
    EXPECT_TRUE(Choices.isEmpty());
    EXPECT_EQ(table.Rows.size(), 1u);
}

TEST_F(ListFileProject, TheChosenPLCsAreKeptAndCancelWritesNothing)
{
    Plcs({"-A2", "-A1", "-A2", "-A3"});
    Adopt();
    Definition.SetListFunction(pf_PLC);
    Definition.Fields = {Field("PLC", 200)};
    TListFileTable table;
    EXPECT_FALSE(LoadListTable(*Window, Definition, table));
    // -A2 is drawn twice but offered once, and the names come sorted, not in drawing order. The
    // entry for all PLCs takes index 0, so the names start at 1.
    EXPECT_EQ(Choices, QStringList({"All PLCs", "-A1", "-A2", "-A3"}));
    EXPECT_EQ(Preselected, 0);
    // Reduces the rows to their distinct names, because one PLC can fill several rows; -A2 has two
    // symbols.
    const auto listed = [&] {
        QStringList names;
        for (const QStringList& row : table.Rows)
            if (!names.contains(row[0]))
                names << row[0];
        names.sort();
        return names;
    };
    // A multiple choice keeps each chosen PLC; "All PLCs" among them, or no row, keeps all.
    Answer = true;
    const std::pair<QList<int>, QStringList> cases[] = {
        {{2}, {"-A2"}},
        {{1, 3}, {"-A1", "-A3"}},
        {{0, 2}, {"-A1", "-A2", "-A3"}},
        {{}, {"-A1", "-A2", "-A3"}},
    };
    // The same table is filled each time. If rows were added instead of replaced, the -A2 of the
    // first case would show up in the second.
    for (const auto& [choice, names] : cases) {
        Chosen = choice;
        ASSERT_TRUE(LoadListTable(*Window, Definition, table));
        EXPECT_EQ(listed(), names) << names.join(u' ').toStdString();
    }
}

TEST_F(ListFileProject, ADefinitionFileWritesTheFormatOfTheExtension)
{
    Terminals(2);
    Adopt();
    TListDefinition& def = TerminalDefinition();
    def.FileFormat.Format = TListFileFormat::Fixed;
    const QString defFile = Dir.File(QStringLiteral("t.tff"));
    ASSERT_TRUE(def.Save(defFile));
    const QString xml = Dir.File(QStringLiteral("out.xml"));
    // The saved definition says Fixed, yet the .xml target must hold XML: the extension of the
    // output file overrides the stored format. The .txt target below then comes out in fixed
    // columns from the same definition.
    ASSERT_TRUE(WriteListFileByDefinition(xml, *Window, pf_Term, defFile));
    EXPECT_EQ(XmlLint(xml), QString());
    const QString txt = Dir.File(QStringLiteral("out.txt"));
    EXPECT_TRUE(WriteListFileByDefinition(txt, *Window, pf_Term, defFile));
    EXPECT_TRUE(Dir.Read(QStringLiteral("out.txt")).startsWith("Project "));
    // A definition that cannot be read writes nothing.
    EXPECT_FALSE(WriteListFileByDefinition(txt, *Window, pf_Term, Dir.File("missing.tff")));
}

} // namespace
