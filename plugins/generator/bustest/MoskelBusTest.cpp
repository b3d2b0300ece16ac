// The project creation plug-in in the real program under a private session bus (the test runs
// under dbus-run-session): the program's own loader loads Moskel.so from the program folder and
// runs it silently, as a command file does.
// Arguments: the program, the plug-in.

#include "plugins/generator/base/bustest/BusProgram.h"

#include "plugins/generator/base/KvnApplicationEx.h"
#include "plugins/generator/base/KvnOle.h"

#include "libraries/automation/abi/OleApplicationProxy.h"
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
