// Project definition files read into rows: tables as separated text and workbooks, record
// tables through the template database.

#include "plugins/generator/core/TagListRows.h"
#include "plugins/generator/core/Aliases.h"
#include "plugins/generator/core/GenerationSteps.h"

#include "plugins/base/ToolLanguage.h"

#include "platform/rtl/SysUtils.h"
#include "platform/spreadsheet/Spreadsheet.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

using mrltest::TempDir;

// One row as "file|page|chapter|sub|remain|newpages|name=value,..." for whole-list comparison.
String Describe(const TTagListRowsItem& item)
{
    QStringList tags;
    for (int i = 0; i < item.TagCount(); ++i)
        tags.append(item.TagName(i) + u'=' + item.TagValue(i));
    // Missing parts are joined as empty strings, so a line always has six bars and a part can be
    // told by its place.
    return QStringList{item.Filename(),
                       item.PageNumber(),
                       item.Chapter(),
                       item.SubTemplate() ? QStringLiteral("sub") : String(),
                       item.RemainTemplatePageNo() ? QStringLiteral("remain") : String(),
                       item.NewPages() ? QStringLiteral("new") : String(),
                       tags.join(u',')}
        .join(u'|');
}

QStringList Describe(const TTagListRows& rows)
{
    QStringList lines;
    for (int i = 0; i < rows.Count(); ++i)
        lines.append(Describe(*rows.Item(i)));
    return lines;
}

// Rows is used again when a test loads a second file, so such tests also show that an earlier load
// does not disturb the next.
class TagListRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The expected messages are fetched with GetToolString from the same language files, so
        // the tests do not depend on their wording.
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ProgramStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
    }
    // The bytes are written as they are under any name, so a test can also put plain text behind a
    // workbook's extension.
    String Csv(const char* name, const QByteArray& text)
    {
        Dir.Write(QString::fromLatin1(name), text);
        return Dir.File(QString::fromLatin1(name));
    }
    // The message of the EUserException that loading raises.
    String LoadError(const String& file)
    {
        try {
            Rows.LoadFromFile(file);
        } catch (const EUserException& e) {
            return e.Message();
        }
        // An ASSERT cannot be used in a function that returns a value, so the failure is only
        // recorded and the caller goes on with an empty text.
        ADD_FAILURE() << "no error for " << file.toStdString();
        return String();
    }

    TempDir Dir;
    TTagListRows Rows;
};

TEST_F(TagListRowsTest, TableWithHeadDataAndPages)
{
    // Set before loading, so that the "default" in the file can be seen to leave it alone.
    Rows.GeneratorConfig().UpdateLists = true;
    // An option may stand in one cell with "=" or in two cells. In the page table the values start
    // after the three headed columns, and a row without a template but with "@" cells names them.
    // The NEWPAGES lines make no rows; they mark the rows between them.
    const String file = Csv("def.csv", "PROJECT GENERATOR\n"
                                       "BASE;/templates\n"
                                       "FOLDERS\n"
                                       "SUBS;/templates/subs\n"
                                       ";\n"
                                       "GENERATOR OPTIONS\n"
                                       "PLCSync=ToPLCref\n"
                                       "UpdateLists;default\n"
                                       "AutoNumSymbolNames;no\n"
                                       "KORVANE DATA\n"
                                       "PROJECTDATA\n"
                                       "TITLE;Pump station\n"
                                       "REFERENCE DESIGNATIONS\n"
                                       "=A1;Plant\n"
                                       "LOCATION\n"
                                       "+L1;Hall\n"
                                       "KORVANE PAGES\n"
                                       "TEMPLATE;CHAPTER;PAGE\n"
                                       ";;;@Motor;@12\n"
                                       "Motor.std;Power;1;M1;'0012\n"
                                       "motor.STD;;2;M2\n"
                                       "Valve.pro;;~;V1;;\n"
                                       "NEWPAGES>>\n"
                                       "Other.std;Control;#REMAIN;x;y\n"
                                       "<<NEWPAGES\n"
                                       "Last.std;;9\n");
    Rows.LoadFromFile(file);
    EXPECT_EQ(Rows.SourceFilename(), file);
    EXPECT_EQ(Rows.TemplateBaseDir(), QStringLiteral("/templates"));
    // The alias was written as SUBS, so the lookup ignores case.
    EXPECT_EQ(Rows.FolderAliases().GetFolder(QStringLiteral("subs")),
              QStringLiteral("/templates/subs"));
    const TConfigGeneration& config = Rows.GeneratorConfig();
    EXPECT_EQ(config.PLCSync, psToPLCref);
    EXPECT_TRUE(config.UpdateLists); // "default" leaves it
    EXPECT_FALSE(config.AutoNumSymbolNames);
    EXPECT_EQ(Rows.Header()->GetProjectTitle(), QStringLiteral("Pump station"));
    ASSERT_EQ(Rows.Header()->ReferenceIDCount(), 2);
    EXPECT_EQ(Rows.Header()->GetReferenceID(0).RefIDType, ridFunction); // from its "="
    EXPECT_EQ(Rows.Header()->GetReferenceID(1).RefIDType, ridLocation);
    EXPECT_EQ(Rows.Header()->GetReferenceID(1).Description, QStringLiteral("Hall"));
    // The chapter carries on downwards until another is given: motor.STD and Valve.pro leave it
    // empty and get Power, Last.std gets Control. The "~" as page makes a sub-drawing without a
    // page number, while "#REMAIN" stays as the page text and sets its flag too.
    EXPECT_TRUE(Rows.CheckHasChapters());
    // The same template (without case) keeps the "@" names, a value missing for a name is
    // empty; another template gets positions. An apostrophe quotes in text files.
    EXPECT_EQ(Describe(Rows), (QStringList{
                                  "Motor.std|1|Power||||Motor=M1,12=0012",
                                  "motor.STD|2|Power||||Motor=M2,12=",
                                  "Valve.pro||Power|sub|||1=V1",
                                  "Other.std|#REMAIN|Control||remain|new|1=x,2=y",
                                  "Last.std|9|Control||||",
                              }));
    EXPECT_EQ(Rows.Item(0)->RowNo(), 19);
    // A row without values has no tag list at all, so callers must expect null here. TagCount()
    // still works, as Describe has just used it on this row.
    EXPECT_EQ(Rows.Item(4)->Tags(), nullptr);
}

// Headings are recognised in upper case only: "Template" finds the column but is read as a
// page row itself.
TEST_F(TagListRowsTest, MixedCaseHeadingIsReadAsData)
{
    // As the first line is taken for data, "@A" is an ordinary value and names nothing; both rows
    // number their value by position.
    Rows.LoadFromFile(Csv("mixed.csv", "Template;Page;@A\n"
                                       "Main.std;1;a\n"));
    EXPECT_EQ(Describe(Rows), (QStringList{"Template|Page|||||1=@A", "Main.std|1|||||1=a"}));
}

TEST_F(TagListRowsTest, MergeTablesSkipRowsWithoutTemplate)
{
    // MERGE in place of TEMPLATE switches the rows to merge mode. The line with 5 has values but
    // no template and is left out, and the name from the "@" line still reaches Main.std after it.
    Rows.LoadFromFile(Csv("merge.csv", "MERGE;PAGE\n"
                                       ";;@Motor\n"
                                       ";5;lost\n"
                                       "Main.std;6;kept\n"));
    EXPECT_TRUE(Rows.ProjectMergeMode());
    EXPECT_EQ(Describe(Rows), (QStringList{"Main.std|6|||||Motor=kept"}));
}

// The errors name the file, and the line where the reader knows one.
TEST_F(TagListRowsTest, LayoutErrors)
{
    // None of the three headings that could start a table is in this file, and the message lists
    // them.
    const String nopage = Csv("nopage.csv", "just;cells\n");
    const String syntax = LoadError(nopage);
    EXPECT_TRUE(syntax.startsWith(GetToolString(60023) + QStringLiteral(" \"") + nopage + u'"'))
        << syntax.toStdString();
    EXPECT_TRUE(syntax.contains(QStringLiteral("PAGE/TEMPLATE/MERGE")));
    // Here the head is understood but the pages section never comes, so the message names the
    // heading that is missing and the line after which it was expected.
    const String nopages =
        Csv("nopages.csv", "Project generator\nKORVANE DATA\nPROJECTDATA\nA;1\n");
    EXPECT_EQ(LoadError(nopages), Format(GetToolString(54063), {QStringLiteral("KORVANE PAGES")}) +
                                      QStringLiteral(" in \"") + nopages +
                                      QStringLiteral("\" after line 2"));
    const String missing = Dir.File(QStringLiteral("missing.csv"));
    // A file that does not exist has a message of its own, so it is not mistaken for a file with a
    // wrong layout.
    EXPECT_EQ(LoadError(missing), Format(GetToolString(60021), {missing}));
}

TEST_F(TagListRowsTest, WorkbookApostropheIsDropped)
{
    // In a workbook the apostrophe only marks a cell as text, and removing it must keep the
    // leading zeros: "'0012" becomes "0012". In text files it is a quote character instead, with
    // the same outcome.
    const TGrid grid = {{"TEMPLATE", "PAGE"}, {"Main.std", "1", "'0012", "plain"}};
    const String file = Dir.File(QStringLiteral("def.xlsx"));
    WriteWorkbook(file, {TSheetToWrite{QStringLiteral("Project Definition"), &grid, {}}});
    Rows.LoadFromFile(file);
    EXPECT_EQ(Describe(Rows), (QStringList{"Main.std|1|||||1=0012,2=plain"}));
}

// A record table saved as text goes through the template database: its records make the rows.
TEST_F(TagListRowsTest, RecordTableAsText)
{
    // A TEMPLATE record starts a row, and the PAGEDATA and TAG records after it belong to that row
    // until the next TEMPLATE. The order of the lines therefore carries meaning. The
    // DUMPTEMPLATEMODELTAGS record adds nothing to the row.
    Rows.LoadFromFile(Csv("records.csv", "RECTYPE;TAG;VALUE\n"
                                         "FOLDERALIAS;SUBS;/subs\n"
                                         "PROJECTDATA;TITLE;Plant\n"
                                         "TEMPLATE;PAGE;Main.std\n"
                                         "PAGEDATA;PAGENO;3\n"
                                         "TAG;Motor;M1\n"
                                         "DUMPTEMPLATEMODELTAGS;1;a;b\n"
                                         "TEMPLATE;SUBDRAWING;Valve.pro\n"
                                         "TAG;1;V1\n"));
    EXPECT_EQ(Rows.FolderAliases().GetFolder(QStringLiteral("SUBS")), QStringLiteral("/subs"));
    EXPECT_EQ(Rows.Header()->GetProjectTitle(), QStringLiteral("Plant"));
    EXPECT_EQ(Describe(Rows), (QStringList{"Main.std|3|||||Motor=M1", "Valve.pro|||sub|||1=V1"}));
    // The records count from 1 after the heading line, and the first TEMPLATE is the third of
    // them.
    EXPECT_EQ(Rows.Item(0)->RowNo(), 3);

    // A TAG with no TEMPLATE before it has no row to go to. It is the first record, hence SeqNo 1
    // in the message.
    const String bad = Csv("bad.csv", "RECTYPE;TAG;VALUE\nTAG;Motor;M1\n");
    const String error = LoadError(bad);
    EXPECT_TRUE(error.startsWith(QStringLiteral("DB Format error, ProjectID , SeqNo 1\r\n")))
        << error.toStdString();
    // The record's fault, then the file that holds it.
    EXPECT_TRUE(error.endsWith(QStringLiteral("Template missing\r\n") + bad))
        << error.toStdString();
}

// Empty, cut and foreign definition files (text and workbook names): refused with their name,
// no rows made.
TEST_F(TagListRowsTest, EmptyCutAndForeignFilesAreRefusedByName)
{
    TGrid grid{{QStringLiteral("TEMPLATE"), QStringLiteral("PAGE")},
               {QStringLiteral("MotorFeeder"), QStringLiteral("1")}};
    // This workbook is never loaded itself; its bytes are the material for the cut one below.
    const String sound = Dir.File(QStringLiteral("sound.xlsx"));
    WriteWorkbook(sound, {TSheetToWrite{QStringLiteral("Project Definition"), &grid, {}}});
    const QByteArray book = Dir.Read(QStringLiteral("sound.xlsx"));
    const QByteArray csv = "Project generator\nKORVANE DATA\nPROJECTDATA\nTITLE;Pumps\nKORVANE "
                           "PAGES\nTEMPLATE;PAGE\nMotorFeeder;1\n";
    // Each kind of damage comes under both extensions, because the extension and not the content
    // picks the reader: text.xlsx goes to the workbook reader. Half a workbook lacks the directory
    // that a ZIP archive keeps at its end. The cut text stops three bytes before KORVANE PAGES,
    // inside the title, at "TITLE;Pum".
    const struct {
        const char* Name;
        QByteArray Bytes;
    } cases[] = {
        {"empty.csv", QByteArray()},
        {"empty.xlsx", QByteArray()},
        {"text.csv", "A shopping list\nbread, milk\n"},
        {"text.xlsx", "A shopping list\nbread, milk\n"},
        {"cut.csv", csv.left(csv.indexOf("KORVANE PAGES") - 3)},
        {"cut.xlsx", book.left(book.size() / 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const String file = Csv(c.Name, c.Bytes);
        // A new object for each case, so that a count of 0 tells about this file alone.
        TTagListRows rows;
        try {
            rows.LoadFromFile(file);
            ADD_FAILURE() << "read";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(file)) << e.Message().toStdString();
        }
        EXPECT_EQ(rows.Count(), 0);
    }
}

// Templates are looked for as the configuration and the file say (base folder, alias folders
// in turn); a relative name they find nowhere is taken from beside the definition file.
TEST_F(TagListRowsTest, TemplatesFoundNowhereElseAreTakenFromBesideTheDefinition)
{
    // Motor lies in both folders to show which one wins; Pump and Valve lie only beside the
    // definition.
    for (const char* name :
         {"alias/Motor.PRO", "def/Motor.PRO", "def/Pump.STD", "def/sub/Valve.PRO"})
        Dir.Write(QString::fromLatin1(name), "x");
    const String definition = Csv("def/rows.csv", "TEMPLATE;PAGE\nMotor;1\n");
    TAliases aliases;
    aliases.Add(QStringLiteral("TEMPLATES"), Dir.File(QStringLiteral("alias")));
    // Set before loading: the definition has no FOLDERS part, and the aliases given here must
    // still be there afterwards.
    Rows.SetFolderAliases(aliases);
    Rows.LoadFromFile(definition);
    EXPECT_EQ(Rows.DefinitionFile(), definition);
    // Made absolute with Qt's forward slashes, the form in which the resolver returns the names it
    // finds.
    const String alias = QDir(Dir.File(QStringLiteral("alias"))).absolutePath();
    const String def = QDir(Dir.File(QStringLiteral("def"))).absolutePath();
    EXPECT_EQ(ResolveTemplatePath(Rows, QStringLiteral("Motor")), alias + "/Motor.PRO");
    // The names come without an extension, and both .PRO and .STD files are found for them.
    EXPECT_EQ(ResolveTemplatePath(Rows, QStringLiteral("Pump")), def + "/Pump.STD");
    // A backslash in the name separates folders on every platform.
    EXPECT_EQ(ResolveTemplatePath(Rows, QStringLiteral("sub\\Valve")), def + "/sub/Valve.PRO");
    // Found nowhere: the first alias folder's name, which the check reports as missing.
    EXPECT_EQ(ResolveTemplatePath(Rows, QStringLiteral("Missing")), alias + "/Missing");
    // An absolute name comes back unchanged, even though no such file was written.
    EXPECT_EQ(ResolveTemplatePath(Rows, Dir.File(QStringLiteral("elsewhere/Pump.STD"))),
              Dir.File(QStringLiteral("elsewhere/Pump.STD")));
    // A base folder is where the file says its templates are.
    Rows.SetTemplateBaseDir(Dir.File(QStringLiteral("alias")));
    // With a base folder set, the file beside the definition is no longer considered: Pump.STD
    // exists there, yet the answer is a .PRO name in the base folder that does not exist.
    EXPECT_EQ(ResolveTemplatePath(Rows, QStringLiteral("Pump")), alias + "/Pump.PRO");
    // Without aliases too.
    TTagListRows plain;
    plain.LoadFromFile(definition);
    EXPECT_EQ(ResolveTemplatePath(plain, QStringLiteral("Motor")), def + "/Motor.PRO");
}

TEST_F(TagListRowsTest, ForcedTemplateBeforeALeadingSubDrawing)
{
    // The forced template has to exist on disk, or no row is made for it, as the second half of
    // the test shows.
    Dir.Write(QStringLiteral("Frame.std"), "x");
    Rows.GeneratorConfig().ForceTemplate = Dir.File(QStringLiteral("Frame.std"));
    // A leading sub-drawing has no page to stand on, so a row for the forced template is put in
    // front of it and takes over its chapter "C". The page given as two quote characters ends up
    // empty.
    Rows.Add(4, QStringLiteral("Sub.pro"), QStringLiteral("C"), QStringLiteral("\"\""), true, false,
             nullptr, false);
    // The second sub-drawing follows a page and gets no further frame. Its empty chapter stays
    // empty, as Add does not carry the chapter on the way reading a table does.
    Rows.Add(5, QStringLiteral("Sub2.pro"), String(), String(), true, false, nullptr, false);
    EXPECT_EQ(Describe(Rows),
              (QStringList{Dir.File(QStringLiteral("Frame.std")) + QStringLiteral("||C||||"),
                           "Sub.pro||C|sub|||", "Sub2.pro|||sub|||"}));
    EXPECT_TRUE(Rows.OKFirstTemplate());

    TTagListRows missing;
    missing.GeneratorConfig().ForceTemplate = Dir.File(QStringLiteral("None.std"));
    missing.Add(1, QStringLiteral("Sub.pro"), String(), String(), true, false, nullptr, false);
    // Without the forced file, the sub-drawing stays first and alone, and the check on the first
    // template fails.
    EXPECT_FALSE(missing.OKFirstTemplate());
    EXPECT_EQ(missing.Count(), 1);
}

} // namespace
