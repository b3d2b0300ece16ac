// The plan generator's run over the bus and in process (the test runs under dbus-run-session):
// a tool program makes it on the real program's IApp through the client wrapper, a fresh program
// reads the saved plan back, and in that program a plug-in loaded by its own loader makes the same
// run in process; the three fingerprints are equal.
// Arguments: the program, the plug-in, the folder of the sample symbols.

#include "PlanScenario.h"

#include "plugins/base/KvnApplicationEx.h"
#include "plugins/base/bustest/BusProgram.h"

#include "libraries/automation/abi/OleApplicationProxy.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>
#include <ostream>

using namespace kvn;

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

QString ProgramPath;
QString PluginPath;
QString SymbolFolder;

// The program with the plug-in in its plug-in list; new pages get a size as in an installed
// program.
struct TProgram : bustest::TProgram {
    std::unique_ptr<TKvnApplicationEx> Application;
    TProgram()
        : bustest::TProgram(
              ProgramPath, QStringLiteral("[PageSetup]\nSize=A3|420000,297000,-20000,-10000,-10000,"
                                          "-10000\n[Plugins]\nPlanScenario=%1\n")
                               .arg(PluginPath)),
          Application(bustest::ConnectedClient<TKvnApplicationEx>())
    {}
};

QStringList ReadLines(const QString& AFile)
{
    QFile File(AFile);
    EXPECT_TRUE(File.open(QIODevice::ReadOnly | QIODevice::Text)) << AFile.toStdString();
    return QString::fromUtf8(File.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(PlanScenario, OverTheBusReadBackAndInProcessTheFingerprintsAgree)
{
    QTemporaryDir BusWork, PluginWork;
    QStringList OverTheBus;
    {
        TProgram Program;
        ASSERT_TRUE(Program.Application);
        TKvnOle Ole(Program.Application->GetOldInterface());
        ASSERT_FALSE(Ole.InProcess());
        OverTheBus = planscenario::Run(Ole, SymbolFolder, BusWork.path());
    }
    // What the run made: 21 pages; on page 3 the wire's pins joined; the contact's data field.
    ASSERT_FALSE(OverTheBus.isEmpty());
    EXPECT_EQ(OverTheBus.front(), QStringLiteral("pages=21"));
    EXPECT_EQ(OverTheBus.filter(QRegularExpression(QStringLiteral("^0 IEC_NO.SYM "))).size(), 4);
    EXPECT_EQ(OverTheBus.filter(QRegularExpression(QStringLiteral("^3 IEC_NO.SYM .*\\+"))).size(),
              2);
    EXPECT_EQ(OverTheBus.filter(QStringLiteral("fields [Note=Plan generator]")).size(), 1);
    // The two blocks' contacts at 120 and 160 mm between the page's points.
    EXPECT_EQ(
        OverTheBus.filter(QRegularExpression(QStringLiteral("^5 IEC_NO.SYM 1[26]0000,"))).size(),
        2);
    EXPECT_EQ(OverTheBus.filter(QStringLiteral("=G1+A1-K2|T|ART2|F")).size(), 1);

    TProgram Reader;
    ASSERT_TRUE(Reader.Application);
    TKvnOle Ole(Reader.Application->GetOldInterface());
    ASSERT_NE(Ole.OpenProject(planscenario::SavedPlan(BusWork.path())), 0);
    EXPECT_EQ(planscenario::Fingerprint(Ole), OverTheBus);

    const QString Log = PluginWork.filePath(QStringLiteral("fingerprint.txt"));
    bus::IKvnApplicationProxy App(Reader.Application->Application());
    // Quoted items: the folders may hold blanks.
    EXPECT_TRUE(App.ExecuteModule(bustest::ModuleName(PluginPath),
                                  QStringLiteral("\"Log=%1\",\"Symbols=%2\",\"Work=%3\"")
                                      .arg(Log, SymbolFolder, PluginWork.path())));
    QStringList InProcess = ReadLines(Log);
    ASSERT_FALSE(InProcess.isEmpty());
    EXPECT_EQ(InProcess.takeFirst(), QStringLiteral("InProcess=1"));
    EXPECT_EQ(InProcess, OverTheBus);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: automation_oldapp_scenario_test <program> <plug-in> "
                             "<sample symbols>\n");
        return 2;
    }
    ProgramPath = QFileInfo(QString::fromLocal8Bit(argv[1])).canonicalFilePath();
    PluginPath = QFileInfo(QString::fromLocal8Bit(argv[2])).canonicalFilePath();
    SymbolFolder = QFileInfo(QString::fromLocal8Bit(argv[3])).canonicalFilePath();
    return RUN_ALL_TESTS();
}
