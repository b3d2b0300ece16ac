// The real program under a private session bus (the test runs under dbus-run-session): the probe
// plug-in on the plug-in base, loaded by the program's own loader, makes its calls in process; a
// tool-side client connects over the bus, makes the same calls, hears the program quit, and gets
// an error, not a hang, from a killed program; the designation calls work on a copy of a sample
// project opened over the bus.
// Arguments: the program, the probe plug-in, the sample project.

#include "BusProgram.h"
#include "ProbeCalls.h"

#include "plugins/base/KvnApplicationEx.h"
#include "plugins/base/ToolUtil.h"

#include "libraries/automation/abi/OleApplicationProxy.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <ostream>

using namespace kvn;

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

QString ProgramPath;
QString PluginPath;
QString SampleProject;
using bustest::WaitFor;

// The program with the probe in its plug-in list.
struct TProgram : bustest::TProgram {
    TProgram()
        : bustest::TProgram(ProgramPath, QStringLiteral("[Plugins]\nProbe=%1\n").arg(PluginPath))
    {}
};

} // namespace

TEST(PluginBaseOverTheBus, InProcessAndOverTheBusTheCallsAgree)
{
    TProgram program;
    const std::unique_ptr<TKvnApplicationEx> application =
        bustest::ConnectedClient<TKvnApplicationEx>();
    ASSERT_TRUE(application);
    TKvnOle overBus(application->GetOldInterface());
    EXPECT_FALSE(overBus.InProcess());
    const QStringList busAnswers = ProbeCalls(overBus);

    const QString log = program.Settings.filePath(QStringLiteral("probe.log"));
    bus::IKvnApplicationProxy app(application->Application());
    EXPECT_TRUE(app.ExecuteModule(bustest::ModuleName(PluginPath), QStringLiteral("Log=") + log));
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines.takeFirst(), QStringLiteral("Params=Log=") + log);
    EXPECT_EQ(lines.takeFirst(), QStringLiteral("Folders=1"));
    EXPECT_EQ(lines.takeFirst(), QStringLiteral("InProcess=1"));
    EXPECT_EQ(lines.takeFirst(), QStringLiteral("MainWindow=1"));
    EXPECT_EQ(lines.takeFirst(), QStringLiteral("Subscriptions=2"));
    EXPECT_EQ(lines.takeFirst(), QStringLiteral("FoldersKept=1 FoldersAsked=1"));
    EXPECT_EQ(lines, busAnswers);
    EXPECT_EQ(busAnswers.size(), 10);

    int quits = 0;
    QObject::connect(application.get(), &TKvnApplicationEx::OnQuit, [&] { ++quits; });
    app.Quit();
    EXPECT_TRUE(WaitFor([&] { return quits > 0; }));
    EXPECT_TRUE(WaitFor([&] { return program.Process.state() == QProcess::NotRunning; }));
    EXPECT_EQ(quits, 1);
}

TEST(PluginBaseOverTheBus, PageDesignationsAreSetAndReadOverTheBus)
{
    TProgram program;
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("Designations.PRO"));
    ASSERT_TRUE(QFile::copy(SampleProject, copy));
    const std::unique_ptr<TKvnOle> ole = bustest::ConnectedClient<TKvnOle>();
    ASSERT_TRUE(ole);
    ASSERT_NE(ole->OpenProject(copy), 0);
    ASSERT_GT(ole->GetPageCount(), 0);
    // Handle 0 is the page itself; name and sub name do not apply to it.
    EXPECT_TRUE(ole->SetReferenceID(0, 0, QStringLiteral("=P1"), QStringLiteral("+L1"),
                                    QStringLiteral("ignored"), QString()));
    String function, location, name, subName;
    EXPECT_TRUE(ole->GetReferenceID(0, 0, function, location, name, subName));
    EXPECT_EQ(function, QStringLiteral("=P1"));
    EXPECT_EQ(location, QStringLiteral("+L1"));
    EXPECT_TRUE(name.isEmpty());
    EXPECT_TRUE(subName.isEmpty());
    // A handle that is no symbol's is not found, and nothing is answered.
    EXPECT_FALSE(ole->GetReferenceID(0, 0x7FFFFFF0, function, location, name, subName));
    EXPECT_TRUE(function.isEmpty());
    EXPECT_FALSE(ole->SetReferenceID(0, 0x7FFFFFF0, QStringLiteral("=X"), {}, {}, {}));
}

TEST(PluginBaseOverTheBus, SymbolDesignationsAreSetAndReadOverTheBus)
{
    TProgram program;
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("Symbols.PRO"));
    ASSERT_TRUE(QFile::copy(SampleProject, copy));
    const std::unique_ptr<TKvnOle> ole = bustest::ConnectedClient<TKvnOle>();
    ASSERT_TRUE(ole);
    ole->OpenProject(copy);
    // The first symbol of the project whose name text takes a designation.
    int32_t page = -1;
    int32_t handle = 0;
    for (int32_t p = 0; p < ole->GetPageCount() && !handle; ++p)
        for (int32_t k = 0; k < ole->GetSymbolCount(p) && !handle; ++k) {
            const int32_t h = ole->GetSymbolHandle(p, k);
            if (ole->SetReferenceID(p, h, QStringLiteral("=F7"), QStringLiteral("+L7"),
                                    QStringLiteral("K77"), QStringLiteral("3"))) {
                page = p;
                handle = h;
            }
        }
    ASSERT_NE(handle, 0) << "no symbol of the sample project took a designation";
    String function, location, name, subName;
    EXPECT_TRUE(ole->GetReferenceID(page, handle, function, location, name, subName));
    EXPECT_EQ(function, QStringLiteral("=F7"));
    EXPECT_EQ(location, QStringLiteral("+L7"));
    EXPECT_EQ(name, QStringLiteral("K77"));
    EXPECT_EQ(subName, QStringLiteral("3"));
    // Page -1 finds the symbol on any page.
    String anyFunction, anyLocation, anyName, anySubName;
    EXPECT_TRUE(ole->GetReferenceID(-1, handle, anyFunction, anyLocation, anyName, anySubName));
    EXPECT_EQ(anyName, QStringLiteral("K77"));
    // The page's own designation is not the symbol's.
    String pageFunction, pageLocation, pageName, pageSubName;
    EXPECT_TRUE(ole->GetReferenceID(page, 0, pageFunction, pageLocation, pageName, pageSubName));
    EXPECT_NE(pageFunction, QStringLiteral("=F7"));
}

TEST(PluginBaseOverTheBus, ABatchOverTheBusAnswersAsSingleCallsDo)
{
    TProgram program;
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("Batch.PRO"));
    ASSERT_TRUE(QFile::copy(SampleProject, copy));
    const std::unique_ptr<TKvnOle> ole = bustest::ConnectedClient<TKvnOle>();
    ASSERT_TRUE(ole);
    ASSERT_NE(ole->OpenProject(copy), 0);
    // Every symbol handle of every page, one page's calls in one pipelined run.
    int32_t symbols = 0;
    for (int32_t p = 0; p < ole->GetPageCount(); ++p) {
        const int32_t count = ole->GetSymbolCount(p);
        const std::vector<int32_t> handles = ole->Batch<int32_t>(
            count, [p](const bus::IAppProxy& app, int k) { return app.Send_GetSymbolHandle(p, k); },
            [p](const auto& app, int k) { return app.GetSymbolHandle(p, k); });
        ASSERT_EQ(int32_t(handles.size()), count);
        for (int32_t k = 0; k < count; ++k)
            EXPECT_EQ(handles[size_t(k)], ole->GetSymbolHandle(p, k)) << p << "/" << k;
        symbols += count;
    }
    EXPECT_GT(symbols, 0);
}

TEST(PluginBaseOverTheBus, AKilledProgramGivesAnErrorNotAHang)
{
    TProgram program;
    const std::unique_ptr<TKvnOle> ole = bustest::ConnectedClient<TKvnOle>();
    ASSERT_TRUE(ole);
    EXPECT_GE(ole->GetPageCount(), 0);
    program.Process.kill();
    program.Process.waitForFinished();
    EXPECT_THROW(ole->GetPageCount(), EOleException);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: plugin_base_bus_test <program> <probe plug-in> <sample project>\n");
        return 2;
    }
    ProgramPath = QFileInfo(QString::fromLocal8Bit(argv[1])).canonicalFilePath();
    PluginPath = QFileInfo(QString::fromLocal8Bit(argv[2])).canonicalFilePath();
    SampleProject = QFileInfo(QString::fromLocal8Bit(argv[3])).canonicalFilePath();
    return RUN_ALL_TESTS();
}
