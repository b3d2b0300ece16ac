// The project creation plug-in in the real program under a private session bus (the test runs
// under dbus-run-session): the program's own loader loads Moskel.so from the program folder and
// runs it silently, as a command file does.
// Arguments: the program, the plug-in, a symbol file the templates' insertion points are made of.

#include "plugins/base/bustest/BusProgram.h"

#include "plugins/base/KvnApplicationEx.h"
#include "plugins/base/KvnOle.h"

#include "libraries/automation/abi/OleApplicationProxy.h"
#include "libraries/automation/abi/OleDrawingProxy.h"
#include "libraries/automation/abi/OleLibTypeProxy.h"
#include "libraries/automation/abi/OleProjectProxy.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/spreadsheet/tests/SpreadsheetTestSupport.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

QString ProgramPath;
QString PluginPath;
QString SymbolPath;

class MoskelOverTheBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        Application = bustest::ConnectedClient<TKvnApplicationEx>();
        ASSERT_TRUE(Application);
    }
    // The plug-in's run as the automation call answers it: empty on success, else the error.
    QString Run(const QString& params)
    {
        kvn::bus::IKvnApplicationProxy app(Application->Application());
        const QString module = bustest::ModuleName(PluginPath);
        try {
            return app.ExecuteModule(module, params) ? QString() : QStringLiteral("false");
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    }
    QString Settings(const QString& name) const { return Program.Settings.filePath(name); }
    static void WriteFile(const QString& name, const QString& text)
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

    // The generator's settings: templates named without folder are found in the settings folder.
    void TemplatesInTheSettingsFolder()
    {
        WriteFile(Settings(QStringLiteral("Datatemplates.ini")),
                  QStringLiteral("[System]\r\nTemplateFilepath=") + Program.Settings.path() +
                      QStringLiteral("\r\n"));
    }
    // A template project written by the program: on each page its variables "<Vn/@n>", on its
    // first page insertion points at the given x positions.
    QString Template(const QString& name, const std::vector<int>& variables,
                     std::initializer_list<int> insertionPoints = {})
    {
        TKvnOle ole(Application->GetOldInterface());
        const QString file = Settings(name);
        const std::int32_t made = ole.CreateProject(QStringLiteral("Template"), file);
        EXPECT_NE(made, 0);
        for (int page = ole.GetPageCount(); page < int(variables.size()); ++page)
            ole.NewPage(page);
        for (int page = 0; page < int(variables.size()); ++page) {
            for (int v = 1; v <= variables[page]; ++v) {
                EXPECT_NE(
                    ole.PlaceText(QStringLiteral("<V%1/@%1>").arg(v), page, v * 20000, 20000, 0, 0),
                    0);
            }
            if (variables[page] > 0) {
                EXPECT_TRUE(ole.CreatePageTags(page));
            }
        }
        if (insertionPoints.size()) {
            // The terminal symbol made an insertion point of the project's library.
            constexpr int InsertionPointType = 28;
            kvn::bus::IKvnApplicationProxy app(Application->Application());
            const kvn::bus::IKvnDrawingProxy drawing(
                kvn::bus::IKvnDocumentProxy(app.Get_ActiveDocument()).Get_Drawing());
            kvn::bus::IKvnLibTypeProxy type(
                kvn::bus::IKvnLibTypesProxy(drawing.Get_LibTypes()).Load(SymbolPath));
            EXPECT_FALSE(type.IsNil());
            type.Set_SymbolType1(InsertionPointType);
            type.Set_Name(QStringLiteral("INSPT"));
            for (const int x : insertionPoints)
                EXPECT_NE(ole.PlaceSymbol(QStringLiteral("INSPT"), 0, x, 100000, 0, 0), 0);
        }
        ole.SaveWorkFile(made, file);
        ole.CloseProject(made, false);
        EXPECT_TRUE(QFileInfo::exists(file));
        return file;
    }
    // Per page of the open project: its number, its variables and the templates it came from.
    QStringList Pages()
    {
        TKvnOle ole(Application->GetOldInterface());
        QStringList pages;
        for (int page = 0; page < ole.GetPageCount(); ++page) {
            String number;
            ole.GetPageNumber(page, number);
            std::unique_ptr<TStringList> tags;
            std::unique_ptr<TStringList> names;
            QString line = number;
            if (ole.GetPageTagData(page, 0, tags) && tags)
                line += u':' + tags->CommaText();
            if (ole.GetPageTemplateNames(page, names) && names)
                line += u'|' + names->CommaText();
            pages << line;
        }
        return pages;
    }
    QString Silent(const QString& file, const QString& more = {})
    {
        return Run(QStringLiteral("UIInteractive=False;") + more +
                   QStringLiteral("ConnectionString=Filename=") + file);
    }

    bustest::TProgram Program{ProgramPath, QStringLiteral("[Plugins]\n")};
    std::unique_ptr<TKvnApplicationEx> Application;
};

TEST_F(MoskelOverTheBus, ASilentRunConvertsTheSettingsAndHandsItsFailureToTheHost)
{
    // A settings file in UTF-8: converted once, its copy kept.
    const QByteArray utf8("[System]\r\nDelimiter=;\r\n");
    {
        QFile file(Settings(QStringLiteral("Datatemplates.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(utf8);
    }
    // No project open: the variable list has nothing to do.
    EXPECT_EQ(Run(QStringLiteral("UIInteractive=False;CreateTagList")), QString());
    QFile converted(Settings(QStringLiteral("Datatemplates.ini")));
    ASSERT_TRUE(converted.open(QIODevice::ReadOnly));
    EXPECT_TRUE(converted.readAll().startsWith("\xFF\xFE"));
    QFile backup(Settings(QStringLiteral("Datatemplates.bak")));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), utf8);

    // A definition that names a missing template: the warning ends the silent run, and its text
    // reaches the host as the call's error.
    const QString csv = Settings(QStringLiteral("defs.csv"));
    {
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("TEMPLATE;PAGE\r\n;;@1\r\n" +
                   QDir(Program.Settings.path()).filePath(QStringLiteral("missing.STD")).toUtf8() +
                   ";1;m\r\n");
    }
    const QString error =
        Run(QStringLiteral("UIInteractive=False;ConnectionString=Filename=") + csv);
    EXPECT_TRUE(error.contains(QStringLiteral("missing.STD"))) << error.toStdString();
    // The program keeps running after the failed run.
    TKvnOle ole(Application->GetOldInterface());
    EXPECT_EQ(ole.GetActiveProjectHandle(), 0);
}

// A silent run that logged a notice before its warning hands the host the warning with the
// log: a record list with a row naming no template (a notice) and one naming a missing template.
TEST_F(MoskelOverTheBus, ASilentRunEndsWithTheWarningLog)
{
    const QString missing = Settings(QStringLiteral("missing.STD"));
    const QString records = Settings(QStringLiteral("records.csv"));
    WriteFile(records, QStringLiteral("ProjectID;RECTYPE;TAG;VALUE\r\n1;TEMPLATE;PAGE;\r\n"
                                      "1;TEMPLATE;PAGE;%1\r\n")
                           .arg(missing));
    const QString error =
        Run(QStringLiteral("UIInteractive=False;ConnectionString=Filename=") + records);
    const qsizetype log = error.indexOf(QStringLiteral("\r\n\r\nWarning log:"));
    ASSERT_GT(log, 0) << error.toStdString();
    EXPECT_TRUE(error.left(log).contains(missing)) << error.toStdString();
    // The log is the end of the text: the notice quoted, nothing after it.
    const QString tail = error.mid(log);
    EXPECT_TRUE(tail.startsWith(QStringLiteral("\r\n\r\nWarning log:\r\n\"The project definition "
                                               "file contains rows without template filename")))
        << error.toStdString();
    EXPECT_TRUE(tail.endsWith(u'"')) << error.toStdString();
    EXPECT_EQ(tail.count(u'"'), 2) << error.toStdString();
}

// Sub drawings of 40 between the main template's insertion points 100 apart: two on each page,
// the third and fourth on the implicit copy of the main template's page.
TEST_F(MoskelOverTheBus, SeveralSubDrawingsShareAPage)
{
    const QString main = Template(QStringLiteral("M.PRO"), {1}, {0, 100000});
    const QString sub = Template(QStringLiteral("S.PRO"), {1}, {0, 40000});
    QStringList lines{QStringLiteral("TEMPLATE;PAGE"), main + QStringLiteral(";1;m")};
    for (int i = 0; i < 4; ++i)
        lines << sub + QStringLiteral(";~;s%1").arg(i);
    const QString csv = Settings(QStringLiteral("subs.csv"));
    WriteFile(csv, lines.join(QStringLiteral("\r\n")));
    ASSERT_EQ(Silent(csv), QString());
    const QStringList pages = Pages();
    ASSERT_EQ(pages.size(), 2) << pages.join(u' ').toStdString();
    for (const QString& page : pages) {
        // The page's main template and the two sub drawings placed on it.
        EXPECT_EQ(page.section(u'|', 1), QStringLiteral("M,S,S")) << page.toStdString();
    }
}

// One project from a text list, its definition dumped to a workbook (read by openpyxl), the
// workbook generated again and dumped again; the same pages from a SQLite template database.
TEST_F(MoskelOverTheBus, EveryListKindGivesTheSameProject)
{
    TemplatesInTheSettingsFolder();
    const QString a = Template(QStringLiteral("A.PRO"), {2});
    const QString b = Template(QStringLiteral("B.PRO"), {1, 0});
    const QString csv = Settings(QStringLiteral("plant.csv"));
    WriteFile(csv, QStringList{QStringLiteral("TEMPLATE;PAGE"), QStringLiteral(";;@1;@2"),
                               a + QStringLiteral(";10;M1;400V"), b + QStringLiteral(";20;X1"),
                               a + QStringLiteral(";30;M2;24V")}
                       .join(QStringLiteral("\r\n")));
    ASSERT_EQ(Silent(csv), QString());
    const QStringList first = Pages();
    ASSERT_EQ(first.size(), 4) << first.join(u' ').toStdString();
    EXPECT_TRUE(first[0].startsWith(QStringLiteral("10:1,M1,2,400V|"))) << first[0].toStdString();
    EXPECT_TRUE(first[3].startsWith(QStringLiteral("30:1,M2,2,24V|"))) << first[3].toStdString();

    const QString dump = Settings(QStringLiteral("dump.xlsx"));
    ASSERT_EQ(Silent(dump, QStringLiteral("Dump;")), QString());
    const mrltest::TOpenpyxlBook book = mrltest::ReadWithOpenpyxl(dump);
    ASSERT_EQ(book.Sheets.size(), 1u);
    QStringList cells;
    for (const auto& row : mrltest::OpenpyxlValues(book.Sheets[0]))
        for (const QString& cell : row)
            cells << cell;
    for (const char* value : {"M1", "400V", "X1", "M2", "24V", "10", "20", "30"})
        EXPECT_TRUE(cells.contains(QString::fromUtf8(value))) << value;

    ASSERT_EQ(Silent(dump), QString());
    EXPECT_EQ(Pages(), first);
    const QString again = Settings(QStringLiteral("again.xlsx"));
    ASSERT_EQ(Silent(again, QStringLiteral("Dump;")), QString());
    const mrltest::TOpenpyxlBook second = mrltest::ReadWithOpenpyxl(again);
    ASSERT_EQ(second.Sheets.size(), 1u);
    EXPECT_EQ(mrltest::OpenpyxlValues(second.Sheets[0]), mrltest::OpenpyxlValues(book.Sheets[0]));

    // The template database: project 7 of two holds the same rows as records (ProjectID, SeqNo,
    // RecType, Tag, Value).
    const QString database = Settings(QStringLiteral("templates.db"));
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(database);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE Korvane (ProjectID INTEGER, SeqNo INTEGER, "
                                          "RecType TEXT, Tag TEXT, Value TEXT)")));
        const std::vector<QStringList> records = {
            {"8", "1", "TEMPLATE", "PAGE", b},      {"7", "1", "TEMPLATE", "PAGE", a},
            {"7", "2", "PAGEDATA", "PAGENO", "10"}, {"7", "3", "TAG", "1", "M1"},
            {"7", "4", "TAG", "2", "400V"},         {"7", "5", "TEMPLATE", "PAGE", b},
            {"7", "6", "PAGEDATA", "PAGENO", "20"}, {"7", "7", "TAG", "1", "X1"},
            {"7", "8", "TEMPLATE", "PAGE", a},      {"7", "9", "PAGEDATA", "PAGENO", "30"},
            {"7", "10", "TAG", "1", "M2"},          {"7", "11", "TAG", "2", "24V"}};
        for (const QStringList& record : records) {
            q.prepare(QStringLiteral("INSERT INTO Korvane VALUES (?, ?, ?, ?, ?)"));
            for (int field = 0; field < 5; ++field)
                q.bindValue(field, record[field]);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    ASSERT_EQ(Silent(database, QStringLiteral("ProjectID=7;")), QString());
    EXPECT_EQ(Pages(), first);
}

// The item and heading numbers of a resource list become designations with the program's own
// prefixes.
TEST_F(MoskelOverTheBus, AResourceListTakesTheProgramsDesignationPrefixes)
{
    // The template folder of the generator's settings holds the list's template.
    TemplatesInTheSettingsFolder();
    Template(QStringLiteral("Pump.PRO"), {1});

    const QString list = Settings(QStringLiteral("plant.xml"));
    WriteFile(
        list,
        QStringLiteral("<SigmaResourceFile><BuildInfo><buildnumber>1</buildnumber></BuildInfo>"
                       "<ProjectInfo><TITLE>Plant</TITLE></ProjectInfo><ResourceData><Structure/>"
                       "<Item structure='I'><Name>Machine</Name><Number>100</Number>"
                       "<H structure='H'><Name>Hall</Name><Number>2</Number>"
                       "<C structure='C'><Name>Pump</Name><Number>P1</Number>"
                       "<Cat structure='Category'><Name>Type</Name><Nr>4711</Nr><CustomFieldValues>"
                       "<a>C:\\T\\Pump.PRO</a><b>main</b><c>x</c></CustomFieldValues></Cat></C></H>"
                       "</Item></ResourceData></SigmaResourceFile>"));
    ASSERT_EQ(Run(QStringLiteral("UIInteractive=False;ConnectionString=Filename=") + list),
              QString());

    kvn::bus::IKvnApplicationProxy app(Application->Application());
    const kvn::bus::IKvnDocumentProxy document(app.Get_ActiveDocument());
    ASSERT_FALSE(document.IsNil());
    const kvn::bus::IKvnDrawingProxy drawing(document.Get_Drawing());
    const kvn::bus::IKvnReferenceDesignations2Proxy designations(
        drawing.Get_ReferenceDesignations());
    auto listed = [&](int aspect) {
        QStringList texts;
        const kvn::bus::IKvnReferenceDesignationListProxy items(designations.Get_List(aspect));
        for (int i = 0; i < items.Get_Count(); ++i) {
            const kvn::bus::IKvnReferenceDesignationProxy item(items.Get_Item(i));
            texts << item.Get_Designation() + u' ' + item.Get_Description();
        }
        return texts;
    };
    EXPECT_EQ(listed(0), QStringList{QStringLiteral("=100 Machine")});
    EXPECT_EQ(listed(1), QStringList{QStringLiteral("+2 Hall")});
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: moskel_bus_test <program> <plug-in> <symbol file>\n");
        return 2;
    }
    ProgramPath = QFileInfo(QString::fromLocal8Bit(argv[1])).canonicalFilePath();
    PluginPath = QFileInfo(QString::fromLocal8Bit(argv[2])).canonicalFilePath();
    SymbolPath = QFileInfo(QString::fromLocal8Bit(argv[3])).canonicalFilePath();
    return RUN_ALL_TESTS();
}
