// A plan generator written against the generated proxies drives the real program's /App over a
// private session bus (the test runs under dbus-run-session); a fresh program reads the saved
// copy back. Arguments: the program, the folder of the sample symbols.

#include "libraries/automation/abi/KvnOleSvProxy.h"
#include "libraries/automation/client/KvnClient.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <tuple>
#include <vector>

using namespace kvn;

namespace {

QString ProgramPath;
QString SymbolFolder;
constexpr int HangLimitMs = 5 * 60 * 1000; // only bounds a hang

struct TProgram {
    QTemporaryDir Runtime;
    QProcess Process;
    explicit TProgram(const QString& ASettings)
    {
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QFile(Runtime.path())
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner);
        Env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Runtime.path());
        Process.setProcessEnvironment(Env);
        Process.setProcessChannelMode(QProcess::ForwardedChannels);
        Process.start(ProgramPath, {QStringLiteral("/N:") + ASettings});
    }
    ~TProgram()
    {
        Process.kill();
        Process.waitForFinished();
    }
    bus::IAppProxy App()
    {
        const bus::TKvnBusObject Application = client::ConnectToRunningServer(
            ProgramPath, client::TConnection::Bus, HangLimitMs / 200);
        return bus::IAppProxy(bus::TKvnBusObject(Application.ConnectionName(),
                                                 Application.Service(), QStringLiteral("/App")));
    }
};

using TSymbolPrint = std::tuple<int, int, int, QString>;

// Per page the symbols' positions, layers and names.
std::vector<std::vector<TSymbolPrint>> Fingerprint(const bus::IAppProxy& AApp)
{
    std::vector<std::vector<TSymbolPrint>> Pages;
    for (int P = 0; P < AApp.GetPageCount(); ++P) {
        auto& Page = Pages.emplace_back();
        for (int I = 0; I < AApp.GetSymbolCount(P); ++I) {
            const std::int32_t H = AApp.GetSymbolHandle(P, I);
            std::int32_t X = 0, Y = 0, Z = 0, Layer = 0;
            AApp.GetSymbolPos(P, H, X, Y, Z, Layer);
            QString Name, Type, Article, Function;
            AApp.GetSymbolText(P, H, Name, Type, Article, Function);
            Page.emplace_back(X, Y, Layer, Name);
        }
    }
    return Pages;
}

TEST(PlanGeneratorClient, APlanRoundTripsThroughTheSavedFile)
{
    QTemporaryDir Work, Settings;
    {
        QFile Ini(Settings.filePath(QStringLiteral("KvnCad.INI")));
        ASSERT_TRUE(Ini.open(QIODevice::WriteOnly));
        // New pages get a size as in an installed program.
        Ini.write("[PageSetup]\nSize=A3|420000,297000,-20000,-10000,-10000,-10000\n");
    }
    const QString Contact = QDir(SymbolFolder).filePath(QStringLiteral("IEC_NO.SYM"));
    const QString Saved = Work.filePath(QStringLiteral("Saved.PRO"));
    std::vector<std::vector<TSymbolPrint>> Before;
    {
        TProgram Program(Settings.path());
        bus::IAppProxy App = Program.App();
        const std::int32_t Plan =
            App.CreateProject(QStringLiteral("Plan"), Work.filePath(QStringLiteral("Plan.PRO")));
        ASSERT_NE(Plan, 0);
        for (int P = 1; P <= 20; ++P)
            App.NewPage(P);
        ASSERT_EQ(App.GetPageCount(), 21);
        for (int K = 0; K < 6; ++K) {
            const std::int32_t H =
                App.PlaceSymbol(Contact, K % 3, 40000 + 20000 * K, 80000, 0, 900 * 65536 + 1);
            ASSERT_NE(H, 0);
            App.SetSymbolText(-1, H, QStringLiteral("-K%1").arg(K), QString(), QString(),
                              QString());
            EXPECT_TRUE(App.PinSwop(-1, H, -1, 0));
        }
        // A frame from an integer list; its outline comes back as the page's one area.
        App.SetLineOptions(4, -1, 0);
        const QVariantList Frame{20000, 20000, 0,      200000, 20000, 0,     200000, 150000,
                                 0,     20000, 150000, 0,      20000, 20000, 0};
        const std::int32_t Line = App.PlacePolyLine(2, 3, QVariant(Frame));
        ASSERT_NE(Line, 0);
        EXPECT_EQ(App.GetLinePointCount(2, Line), 5);
        QVariant Areas;
        App.GetAreas(2, 3, 4, 1, Areas);
        QList<double> Sides;
        for (const QVariant& V : Areas.toList())
            Sides << V.toDouble();
        EXPECT_EQ(Sides, (QList<double>{20000, 150000, 200000, 20000}));
        const std::int32_t Text = App.PlaceText(QStringLiteral("-X1"), 2, 30000, 140000, 0, 3);
        QString Read;
        EXPECT_FALSE(App.GetText(-1, Text, Read));
        EXPECT_EQ(Read, QStringLiteral("-X1"));
        const std::int32_t Other =
            App.CreateProject(QStringLiteral("Other"), Work.filePath(QStringLiteral("Other.PRO")));
        EXPECT_TRUE(App.CopyPage(Plan, Other, 1, 0));
        EXPECT_EQ(App.GetSymbolCount(0), 2);
        EXPECT_TRUE(App.SetOleProject(Plan));
        Before = Fingerprint(App);
        App.SaveWorkFile(Plan, Saved);
        ASSERT_TRUE(QFileInfo::exists(Saved));
    }
    TProgram Reader(Settings.path());
    bus::IAppProxy App = Reader.App();
    ASSERT_NE(App.OpenProject(Saved), 0);
    const std::vector<std::vector<TSymbolPrint>> After = Fingerprint(App);
    EXPECT_EQ(After, Before);
    ASSERT_EQ(After.size(), 21u);
    ASSERT_EQ(After[0].size(), 2u);
    EXPECT_EQ(std::get<2>(After[0][0]), 1);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication App(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: automation_oldapp_client_test <program> <symbols>\n");
        return 2;
    }
    ProgramPath = QFileInfo(QString::fromLocal8Bit(argv[1])).canonicalFilePath();
    SymbolFolder = QString::fromLocal8Bit(argv[2]);
    return RUN_ALL_TESTS();
}
