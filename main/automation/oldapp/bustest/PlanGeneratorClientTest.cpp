// A plan generator written against the generated proxies drives the real program's /App over a
// private session bus (the test runs under dbus-run-session); a fresh program reads the saved
// copy back. A cable plan reads the cable rows, which must equal the program's cable list file.
// Arguments: the program, the folder of the sample symbols.

#include "libraries/automation/abi/KvnOleSvProxy.h"
#include "libraries/automation/abi/OleApplicationProxy.h"
#include "libraries/automation/abi/OleDrawingProxy.h"
#include "libraries/automation/abi/OlePageProxy.h"
#include "libraries/automation/abi/OleProjectProxy.h"
#include "libraries/automation/client/KvnClient.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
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
    bus::TKvnBusObject Application()
    {
        return client::ConnectToRunningServer(ProgramPath, client::TConnection::Bus,
                                              HangLimitMs / 200);
    }
    bus::IAppProxy App()
    {
        const bus::TKvnBusObject Application = this->Application();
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

// "Name:pin" of a net point as a list file writes it; the name alone without a pin.
QString PointName(const bus::IAppProxy& AApp, std::int32_t ASymbol, std::int32_t APin)
{
    if (ASymbol == 0)
        return {};
    QString Name, Type, Article, Function;
    AApp.GetSymbolText(-1, ASymbol, Name, Type, Article, Function);
    QString Pin, PinFunction, Label, Description;
    if (APin >= 0)
        AApp.GetSymbolConnectionText(-1, ASymbol, APin, Pin, PinFunction, Label, Description);
    return Pin.isEmpty() ? Name : Name + u':' + Pin;
}

// Two two-core cables, each core on the wire between a terminal's field side and a motor contact.
TEST(PlanGeneratorClient, CableRowsEqualTheCableListFile)
{
    QTemporaryDir Work, Settings;
    {
        QFile Ini(Settings.filePath(QStringLiteral("KvnCad.INI")));
        ASSERT_TRUE(Ini.open(QIODevice::WriteOnly));
        Ini.write("[PageSetup]\nSize=A3|420000,297000,-20000,-10000,-10000,-10000\n");
    }
    const QDir Symbols(SymbolFolder);
    TProgram Program(Settings.path());
    bus::IAppProxy App = Program.App();
    ASSERT_NE(
        App.CreateProject(QStringLiteral("Cables"), Work.filePath(QStringLiteral("Cables.PRO"))),
        0);
    App.SetElectricalLines(true);
    // Where the cables cross the wires.
    constexpr std::int32_t CoresY = 135000;
    for (int K = 0; K < 4; ++K) {
        const std::int32_t X = 60000 + 10000 * K;
        const std::int32_t T =
            App.PlaceSymbol(Symbols.filePath(QStringLiteral("IEC_X.SYM")), 0, X, 150000, 0, 0);
        ASSERT_NE(T, 0);
        App.SetSymbolText(0, T, QStringLiteral("-X%1").arg(K + 1), {}, {}, {});
        const std::int32_t M =
            App.PlaceSymbol(Symbols.filePath(QStringLiteral("IEC_NO.SYM")), 0, X, 120000, 0, 0);
        App.SetSymbolText(0, M, QStringLiteral("-M%1").arg(K + 1), {}, {}, {});
        // From the terminal's lower pin to the contact's upper pin, in two pieces.
        ASSERT_NE(App.PlaceLine(0, 0, X, 147500, 0, X, CoresY, 0), 0);
        ASSERT_NE(App.PlaceLine(0, 0, X, CoresY, 0, X, 125000, 0), 0);
    }
    std::vector<std::int32_t> Cables;
    for (int K = 0; K < 4; K += 2) {
        const std::int32_t W = App.PlaceSymbol(Symbols.filePath(QStringLiteral("IEC_W.SYM")), 0,
                                               50000 + 10000 * K, CoresY, 0, 0);
        App.SetSymbolText(0, W, QStringLiteral("-W%1").arg(K / 2 + 1), {}, {}, {});
        for (int Core = 0; Core < 2; ++Core)
            EXPECT_EQ(App.PlaceCableWire(0, W, true, 60000 + 10000 * (K + Core), CoresY, 0), Core);
        Cables.push_back(W);
    }
    App.CreateJoins(0);

    ASSERT_TRUE(App.CreateCableList(150, 0, QString(), QString(), 0));
    const int Count = App.GetCableListCount();
    EXPECT_EQ(Count, 4); // one row per core
    QStringList Rows;
    for (int R = 0; R < Count; ++R) {
        QVariant Values;
        App.GetCableList(R, Values);
        QList<std::int32_t> V;
        for (const QVariant& Value : Values.toList())
            V << std::int32_t(Value.toDouble());
        ASSERT_EQ(V.size(), 7);
        EXPECT_EQ(V[6], 0); // no screen
        // GetCableListData answers the same pairs kind by kind.
        for (const auto& [Kind, At] : {std::pair{5, 0}, {2, 2}, {0, 4}}) {
            std::int32_t Symbol = -7, Pin = -7;
            App.GetCableListData(R, Kind, Symbol, Pin);
            EXPECT_EQ(Symbol, V[At]);
            EXPECT_EQ(Pin, V[At + 1]);
        }
        EXPECT_NE(std::find(Cables.begin(), Cables.end(), V[2]), Cables.end());
        Rows << PointName(App, V[2], V[3]) + u';' + PointName(App, V[0], V[1]) + u';' +
                    PointName(App, V[4], V[5]);
    }
    QVariant Outside;
    App.GetCableList(Count, Outside);
    EXPECT_TRUE(Outside.toList().isEmpty());
    // Each core runs from a motor contact to its terminal's field side.
    const QString All = Rows.join(u'\n');
    for (int K = 1; K <= 4; ++K)
        EXPECT_TRUE(All.contains(QStringLiteral(";-M%1:13;-X%1:2").arg(K))) << All.toStdString();

    const QString Setup = Work.filePath(QStringLiteral("cables.def"));
    {
        QFile F(Setup);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("[ID]\nProgram=mrlcad\nListType=CableList\n[FIELDS]\n"
                "Field1=Cable:150:16:8\nField2=From:160:16:8\nField3=To:160:16:9\n"
                "[FILEFORMAT]\nFormat=0\nSepChar=59\nHeader=0\n");
    }
    const QString ListFile = Work.filePath(QStringLiteral("cables.csv"));
    const bus::IKvnApplicationProxy Application(Program.Application());
    const bus::IKvnDocumentProxy Doc(Application.Get_ActiveDocument());
    const bus::IKvnListsProxy Lists(bus::IKvnDrawingProxy(Doc.Get_Drawing()).Get_Lists());
    Lists.WriteListFile(ListFile, 5, Setup);
    QFile Written(ListFile);
    ASSERT_TRUE(Written.open(QIODevice::ReadOnly));
    QStringList Lines;
    for (const QByteArray& Line : Written.readAll().split('\n'))
        if (!Line.trimmed().isEmpty())
            // An empty cell is written as two double quotes.
            Lines << QString::fromLatin1(Line.trimmed()).remove(QStringLiteral("\"\""));
    // The list file sorts by its own set-up: the same rows, compared in one order.
    Rows.sort();
    Lines.sort();
    EXPECT_EQ(Lines, Rows);
}

// A plan places a cable's information symbol, turns it and puts its first core where the symbol
// is when the settings leave no room between them: a core there keeps the cable's direction, so
// the next core along it is taken.
TEST(PlanGeneratorClient, ACoreAtTheCablesOwnPlaceKeepsItsDirection)
{
    QTemporaryDir Work, Settings;
    TProgram Program(Settings.path());
    bus::IAppProxy App = Program.App();
    ASSERT_NE(App.CreateProject(QStringLiteral("Core"), Work.filePath(QStringLiteral("Core.PRO"))),
              0);
    const std::int32_t X = 100000, Y = 150000;
    const std::int32_t W =
        App.PlaceSymbol(QDir(SymbolFolder).filePath(QStringLiteral("IEC_W.SYM")), 0, X, Y, 0, 0);
    ASSERT_NE(W, 0);
    App.RotateSymbol(0, W, 2700);
    EXPECT_EQ(App.PlaceCableWire(0, W, true, X, Y, 0), 0);
    // Its index among the cores, which sort by place (-1: refused).
    EXPECT_EQ(App.PlaceCableWire(0, W, true, X, Y - 10000, 0), 0);
    EXPECT_EQ(App.PlaceCableWire(0, W, true, X + 10000, Y, 0), -1) << "off its direction";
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
