// The project creation plug-in in the real program under a private session bus (the test runs
// under dbus-run-session): the program's own loader loads Moskel.so from the program folder and
// runs it silently, as a command file does.
// Arguments: the program, the plug-in.

#include "plugins/generator/base/bustest/BusProgram.h"

#include "plugins/generator/base/KvnApplicationEx.h"
#include "plugins/generator/base/KvnOle.h"

#include "libraries/automation/abi/OleApplicationProxy.h"
#include "libraries/automation/abi/OleDrawingProxy.h"
#include "libraries/automation/abi/OleProjectProxy.h"
#include "platform/rtl/Exceptions.h"

#include <QDir>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

QString ProgramPath;
QString PluginPath;

class MoskelOverTheBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bustest::WaitFor([&] {
            try {
                Application = std::make_unique<TKvnApplicationEx>();
                return true;
            } catch (const Exception&) {
                return false;
            }
        }));
    }
    // The plug-in's run as the automation call answers it: empty on success, else the error.
    QString Run(const QString& params)
    {
        kvn::bus::IKvnApplicationProxy app(Application->Application());
        const QString module = QFileInfo(PluginPath).absolutePath() + u'/' +
                               QFileInfo(PluginPath).completeBaseName() + QStringLiteral(".DLL");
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
    EXPECT_TRUE(error.mid(log).contains(
        QStringLiteral("\"The project definition file contains rows without template filename")))
        << error.toStdString();
}

// The item and heading numbers of a resource list become designations with the program's own
// prefixes.
TEST_F(MoskelOverTheBus, AResourceListTakesTheProgramsDesignationPrefixes)
{
    // The template folder of the generator's settings holds the list's template.
    WriteFile(Settings(QStringLiteral("Datatemplates.ini")),
              QStringLiteral("[System]\r\nTemplateFilepath=") + Program.Settings.path() +
                  QStringLiteral("\r\n"));
    TKvnOle ole(Application->GetOldInterface());
    const QString pump = Settings(QStringLiteral("Pump.PRO"));
    const std::int32_t made = ole.CreateProject(QStringLiteral("Pump"), pump);
    ASSERT_NE(made, 0);
    ole.SaveWorkFile(made, pump);
    ole.CloseProject(made, false);
    ASSERT_TRUE(QFileInfo::exists(pump));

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
    if (argc < 3) {
        std::fprintf(stderr, "usage: moskel_bus_test <program> <plug-in>\n");
        return 2;
    }
    ProgramPath = QFileInfo(QString::fromLocal8Bit(argv[1])).canonicalFilePath();
    PluginPath = QFileInfo(QString::fromLocal8Bit(argv[2])).canonicalFilePath();
    return RUN_ALL_TESTS();
}
