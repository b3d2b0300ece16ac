// Option lists through XML and text files: what an export writes (read back by Python's XML
// parser and as bytes), what an import checks, and the files and answers that change nothing.

#include "plugins/projectoptions/core/OptionListFiles.h"
#include "tests/testmain/TestSupport.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace projectoptions;

namespace {

// Lists for the tests to export from and import into. "=PLANT=A1" ends in "=A1", so an imported
// "=A1" checks both, while Check compares whole designations and picks just one.
struct TLists {
    TOptionList Functions;
    TOptionList Locations;
    TLists()
    {
        for (const char* d : {"=A1", "=PLANT=A1", "=B2", "=C3"})
            Functions.Add(QString::fromUtf8(d), {});
        for (const char* d : {"+L1", "+L2"})
            Locations.Add(QString::fromUtf8(d), {});
    }
    // Replaces the checks of both lists: whatever is not named ends up unchecked, so two empty
    // arguments clear everything.
    void Check(std::initializer_list<const char*> functions,
               std::initializer_list<const char*> locations)
    {
        Functions.CheckStored(ToList(functions));
        Locations.CheckStored(ToList(locations));
    }
    static QStringList ToList(std::initializer_list<const char*> items)
    {
        QStringList list;
        for (const char* i : items)
            list.append(QString::fromUtf8(i));
        return list;
    }
};

// Opened without text mode, so line ends arrive as stored. A file that cannot be opened gives the
// same empty result as an empty one; a test expecting no bytes has to check the export's result
// first.
QByteArray Bytes(const String& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT needs a function returning void, and on failure it leaves just this helper, not the
// calling test. Opening for writing truncates, so a file name can be used again for the next case.
void Write(const String& file, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The elements Python's parser finds: "root|aspect:name=value,...|aspect:...".
QString PythonView(const String& file)
{
    // The script joins strings, so a root without Version or an option without Value makes Python
    // raise an error and the exit code check fail. The path goes in as an argument of its own,
    // with no shell to split it.
    QProcess python;
    python.start("/usr/bin/python3",
                 {"-c",
                  "import sys,xml.etree.ElementTree as E\nr=E.parse(sys.argv[1]).getroot()\n"
                  "print('|'.join([r.tag+':'+r.get('Version')]+[a.tag+':'+','.join("
                  "o.tag+'='+o.get('Value') for o in a) for a in r]))",
                  file});
    EXPECT_TRUE(python.waitForFinished(mrltest::WaitLimitMs));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

// Lets an export replace the file an earlier one left in the same test.
const TConfirmOverwrite Yes = [](const String&) { return true; };

} // namespace

TEST(ProjectOptionFiles, TheTypeTableGivesFiltersAndTypesByName)
{
    // Two text numbers get real filters; an entry built from another number would bring
    // "other|*.x" into the joined filters compared below.
    const auto types = MakeSupportedFileTypes([](int n) {
        return n == 103   ? QStringLiteral("XML files|*.xml")
               : n == 104 ? QStringLiteral("Text files|*.txt")
                          : QStringLiteral("other|*.x");
    });
    EXPECT_EQ(DialogFilter(types), QStringLiteral("XML files|*.xml|Text files|*.txt"));
    EXPECT_EQ(QtDialogFilters(types), (QStringList{QStringLiteral("XML files (*.xml)"),
                                                   QStringLiteral("Text files (*.txt)")}));
    // Filter positions count from 1, with 0 for an extension the table does not offer.
    EXPECT_EQ(FilterIndexOfExtension(types, QStringLiteral("XML")), 1);
    EXPECT_EQ(FilterIndexOfExtension(types, QStringLiteral("TXT")), 2);
    EXPECT_EQ(FilterIndexOfExtension(types, QStringLiteral("CSV")), 0);
    EXPECT_EQ(FileTypeOfName(types, QStringLiteral("/a/b.Xml")), TImportFileType::ft_XML);
    // Recognised by its name although the dialog filters do not offer it.
    EXPECT_EQ(FileTypeOfName(types, QStringLiteral("b.xlsx")), TImportFileType::ft_XLSX);
    EXPECT_EQ(FileTypeOfName(types, QStringLiteral("b")), TImportFileType::ft_Unknown);
    TLists lists;
    mrltest::TempDir dir;
    // An unsupported type is refused before anything is written: no file may be left behind, even
    // with a confirmation that agrees.
    EXPECT_EQ(ExportOptionFile(dir.File(QStringLiteral("o.csv")), TImportFileType::ft_CSV,
                               lists.Functions, lists.Locations, Yes),
              TOptionFileResult::NotSupported);
    EXPECT_FALSE(QFile::exists(dir.File(QStringLiteral("o.csv"))));
}

TEST(ProjectOptionFiles, ExportsWriteTheCheckedOptionsAndImportsCheckThemAgain)
{
    mrltest::TempDir dir;
    TLists lists;
    lists.Check({"=A1", "=C3"}, {"+L2"});
    const String xml = dir.File(QStringLiteral("o.xml"));
    const String txt = dir.File(QStringLiteral("o.txt"));
    ASSERT_EQ(ExportXml(xml, lists.Functions, lists.Locations, Yes), TOptionFileResult::Done);
    // The fourth function, =C3, exports as Function2, since the numbers count checked options and
    // not list positions. The doubled equals sign is the separator followed by the designation's
    // own first character.
    EXPECT_EQ(PythonView(xml), QStringLiteral("KORVANE_Automation_HarbekExport:1.0|"
                                              "FunctionAspect:Function1==A1,Function2==C3|"
                                              "LocationAspect:Location1=+L2"));
    EXPECT_TRUE(Bytes(xml).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    ASSERT_EQ(ExportTxt(txt, lists.Functions, lists.Locations, Yes), TOptionFileResult::Done);
    EXPECT_EQ(Bytes(txt), QByteArray("FunctionAspectOPTION==A1\r\nFunctionAspectOPTION==C3\r\n"
                                     "LocationAspectOPTION=+L2\r\n"));

    // Imports uncheck all first, then check by the end of the designation.
    for (const String& file : {xml, txt}) {
        TLists other;
        // Other checks than the exported ones, so the result shows that =B2 and +L1 were cleared
        // and not merely added to.
        other.Check({"=B2"}, {"+L1"});
        const auto type = file.endsWith(QStringLiteral("xml")) ? TImportFileType::ft_XML
                                                               : TImportFileType::ft_TXT;
        ASSERT_EQ(ImportOptionFile(file, type, other.Functions, other.Locations),
                  TOptionFileResult::Done);
        EXPECT_EQ(other.Functions.Checked(),
                  (QStringList{QStringLiteral("=A1"), QStringLiteral("=PLANT=A1"),
                               QStringLiteral("=C3")}))
            << file.toStdString();
        EXPECT_EQ(other.Locations.Checked(), QStringList{QStringLiteral("+L2")});
    }

    // Nothing checked: the root with two empty aspects, an empty text file; both uncheck all.
    TLists none;
    none.Check({}, {});
    ASSERT_EQ(ExportXml(xml, none.Functions, none.Locations, Yes), TOptionFileResult::Done);
    EXPECT_EQ(
        PythonView(xml),
        QStringLiteral("KORVANE_Automation_HarbekExport:1.0|FunctionAspect:|LocationAspect:"));
    ASSERT_EQ(ExportTxt(txt, none.Functions, none.Locations, Yes), TOptionFileResult::Done);
    EXPECT_TRUE(Bytes(txt).isEmpty());
    TLists all;
    // Starts from checked functions, as an import that did nothing would otherwise pass.
    all.Functions.SetAllChecked(true);
    ASSERT_EQ(ImportXml(xml, all.Functions, all.Locations), TOptionFileResult::Done);
    EXPECT_TRUE(all.Functions.Checked().isEmpty());
}

TEST(ProjectOptionFiles, TextLinesAreReadByTheirKeyInAnyCase)
{
    mrltest::TempDir dir;
    const String txt = dir.File(QStringLiteral("typed.txt"));
    // In the first case key and value both match in any case. An empty value is the end of every
    // designation and checks all four functions. A key ending in OPTION that does not name the
    // functions goes to the locations, so "Other OPTION=L1" checks +L1; blanks around " +l2 " are
    // dropped and a line without a key is skipped. The byte order mark is a literal of its own
    // because the F after it would be read as a further hex digit.
    const struct {
        QByteArray Text;
        QStringList Functions;
        QStringList Locations;
    } cases[] = {
        {"functionaspectoption==b2\r\n", {"=B2"}, {}},
        {"FunctionAspectOPTION=\n", {"=A1", "=PLANT=A1", "=B2", "=C3"}, {}},
        {"Other OPTION=L1\r\nLocationAspectOPTION= +l2 \r\nno key here\r\n", {}, {"+L1", "+L2"}},
        // A byte order mark decides the encoding.
        {"\xEF\xBB\xBF"
         "FunctionAspectOPTION==C3\r\n",
         {"=C3"},
         {}},
    };
    for (const auto& c : cases) {
        Write(txt, c.Text);
        TLists lists;
        // All functions start checked, so the third case also shows that a text without function
        // lines clears them.
        lists.Functions.SetAllChecked(true);
        ASSERT_EQ(ImportTxt(txt, lists.Functions, lists.Locations), TOptionFileResult::Done);
        EXPECT_EQ(lists.Functions.Checked(), c.Functions) << c.Text.constData();
        EXPECT_EQ(lists.Locations.Checked(), c.Locations) << c.Text.constData();
    }
}

TEST(ProjectOptionFiles, FilesThatCannotBeReadOrKeptChangeNothing)
{
    mrltest::TempDir dir;
    TLists lists;
    lists.Check({"=B2"}, {"+L1"});
    // Another root: everything unchecked, and it counts as imported.
    const String other = dir.File(QStringLiteral("other.xml"));
    Write(other, "<?xml version=\"1.0\"?><Other><FunctionAspect><F "
                 "Value=\"=A1\"/></FunctionAspect></Other>");
    // Each import starts from a copy with =B2 and +L1 checked, so a change or its absence is
    // visible.
    TLists copy = lists;
    EXPECT_EQ(ImportXml(other, copy.Functions, copy.Locations), TOptionFileResult::Done);
    EXPECT_TRUE(copy.Functions.Checked().isEmpty());
    // Option elements count by their Value whatever their names; one without Value is skipped.
    const String named = dir.File(QStringLiteral("named.xml"));
    // The option under Extra is ignored, and with no function aspect in the file the functions end
    // up unchecked.
    Write(named,
          "<KORVANE_Automation_HarbekExport Version=\"1.0\"><LocationAspect><Any Value=\"+L2\"/>"
          "<NoValue/></LocationAspect><Extra><X "
          "Value=\"=A1\"/></Extra></KORVANE_Automation_HarbekExport>");
    copy = lists;
    EXPECT_EQ(ImportXml(named, copy.Functions, copy.Locations), TOptionFileResult::Done);
    EXPECT_TRUE(copy.Functions.Checked().isEmpty());
    EXPECT_EQ(copy.Locations.Checked(), QStringList{QStringLiteral("+L2")});
    // Malformed: text 39's case, the checks as they were.
    const String broken = dir.File(QStringLiteral("broken.xml"));
    // The option stands before the missing end tags, so the file has to be parsed to its end
    // before the lists are touched.
    Write(broken, "<KORVANE_Automation_HarbekExport><FunctionAspect><F Value=\"=A1\"/>");
    copy = lists;
    EXPECT_EQ(ImportXml(broken, copy.Functions, copy.Locations), TOptionFileResult::Unreadable);
    EXPECT_EQ(copy.Functions.Checked(), QStringList{QStringLiteral("=B2")});
    EXPECT_EQ(ImportOptionFile(dir.File(QStringLiteral("missing.txt")), TImportFileType::ft_TXT,
                               copy.Functions, copy.Locations),
              TOptionFileResult::Missing);
    // Still the copy given to the broken import, so this covers both failures.
    EXPECT_EQ(copy.Locations.Checked(), QStringList{QStringLiteral("+L1")});

    // An existing file is asked about; No keeps it byte for byte.
    const String kept = dir.File(QStringLiteral("kept.txt"));
    Write(kept, "old");
    int asked = 0;
    // The comma counts the question and then answers no.
    EXPECT_EQ(ExportTxt(kept, lists.Functions, lists.Locations,
                        [&](const String&) { return ++asked, false; }),
              TOptionFileResult::NotConfirmed);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Bytes(kept), QByteArray("old"));
    // A folder that cannot be written: text 43's case.
    EXPECT_EQ(ExportXml(dir.File(QStringLiteral("no/such/folder/o.xml")), lists.Functions,
                        lists.Locations, Yes),
              TOptionFileResult::Unwritable);
}
