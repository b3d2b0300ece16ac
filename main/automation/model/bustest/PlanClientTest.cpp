// A plan generator written against the generated proxies of the object model drives the real
// program over a private session bus (the test runs under dbus-run-session): on a copy of the
// sample project it adds three pages, loads a terminal from a symbol file, places 20 of them
// with names and a location designation, adds a picture, builds the terminal list and writes it
// as a list file, and saves; a fresh program reads the saved project back. Arguments: the
// program, the sample project (the sample symbols lie in its folder's sibling "Symbols").

#include "libraries/automation/abi/MrlcadProxy.h"
#include "libraries/automation/abi/OleApplicationProxy.h"
#include "libraries/automation/abi/OleDrawingProxy.h"
#include "libraries/automation/abi/OleKvnAutoObjProxy.h"
#include "libraries/automation/abi/OleLibTypeProxy.h"
#include "libraries/automation/abi/OlePageProxy.h"
#include "libraries/automation/abi/OleProjectProxy.h"
#include "libraries/automation/abi/OleSymbolProxy.h"
#include "libraries/automation/client/KvnClient.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

using namespace kvn;

namespace {

QString ProgramPath;
QString SamplePath;
constexpr int Terminals = 20;
constexpr int HangLimitMs = 5 * 60 * 1000; // only bounds a hang

struct TProgram {
    QTemporaryDir Runtime;
    QProcess Process;
    TProgram(const QString& ASettings, const QString& AProject)
    {
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QFile(Runtime.path())
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner);
        Env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Runtime.path());
        Process.setProcessEnvironment(Env);
        Process.setProcessChannelMode(QProcess::ForwardedChannels);
        Process.start(ProgramPath, {QStringLiteral("/N:") + ASettings, AProject});
    }
    ~TProgram()
    {
        Process.kill();
        Process.waitForFinished();
    }
    // The project's window opens after the program is on the bus: its document once it is there.
    bus::IKvnDocumentProxy Document()
    {
        const bus::IKvnApplicationProxy App(client::ConnectToRunningServer(
            ProgramPath, client::TConnection::Bus, HangLimitMs / 200));
        for (int K = 0; K < HangLimitMs / 100; ++K) {
            const bus::TKvnBusObject Doc = App.Get_ActiveDocument();
            if (!Doc.IsNil())
                return bus::IKvnDocumentProxy(Doc);
            QCoreApplication::processEvents();
            QThread::msleep(100);
        }
        ADD_FAILURE() << "the program showed no document";
        return {};
    }
};

QStringList SortedNames(const bus::IKvnSymbolsProxy& ASymbols)
{
    QStringList Names;
    for (int K = 0; K < ASymbols.Get_Count(); ++K)
        Names << bus::IKvnSymbolProxy(ASymbols.Get_Item(K)).Get_Name();
    Names.sort();
    return Names;
}

TEST(PlanClient, APlanIsBuiltSavedAndReadBack)
{
    QTemporaryDir Work;
    const QString Project = Work.filePath(QStringLiteral("MotorStarter.PRO"));
    ASSERT_TRUE(QFile::copy(SamplePath, Project));
    const QString Settings = Work.filePath(QStringLiteral("settings"));
    QDir().mkpath(Settings);
    const QString Terminal =
        QDir(QFileInfo(SamplePath).dir().filePath(QStringLiteral("../Symbols")))
            .filePath(QStringLiteral("IEC_X.SYM"));
    const QString Picture = Work.filePath(QStringLiteral("logo.png"));
    QImage Logo(48, 24, QImage::Format_RGB32);
    Logo.fill(Qt::blue);
    ASSERT_TRUE(Logo.save(Picture, "PNG"));
    const QString ListFile = Work.filePath(QStringLiteral("terminals.csv"));
    const QString Setup = Work.filePath(QStringLiteral("terminals.tfs"));
    {
        QFile F(Setup);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("[ID]\nProgram=mrlcad\nListType=TermList\n[FIELDS]\nField1=Name:100:16:0\n");
    }
    QStringList Expected;
    for (int K = 1; K <= Terminals; ++K)
        Expected << QStringLiteral("X9:%1").arg(K);
    Expected.sort();

    int Before = 0;
    int Rows = 0;
    {
        TProgram Program(Settings, Project);
        const bus::IKvnDocumentProxy Doc = Program.Document();
        ASSERT_FALSE(Doc.IsNil());
        const bus::IKvnDrawingProxy Drawing(Doc.Get_Drawing());
        const bus::IKvnPagesProxy Pages(Drawing.Get_Pages());
        Before = Pages.Get_Count();
        for (int K = 0; K < 3; ++K)
            Pages.Add(0, QString());
        ASSERT_EQ(Pages.Get_Count(), Before + 3);
        const bus::IKvnPageProxy Page(Pages.Get_Item(Before + 1));
        Page.Set_LocationRefID(QStringLiteral("+S1"));
        const bus::IKvnListsProxy Lists(Drawing.Get_Lists());
        // Each placed terminal adds a row, wired or not.
        const int SampleRows = bus::IKvnListProxy(Lists.TerminalList(QString())).Get_Count();
        ASSERT_FALSE(bus::IKvnLibTypesProxy(Drawing.Get_LibTypes()).Load(Terminal).IsNil());
        for (int K = 0; K < Terminals; ++K) {
            const bus::IKvnSymbolProxy Symbol(
                Page.PlaceSymbol(40000 + 15000 * (K % 10), 200000 - 40000 * (K / 10), 0, Terminal));
            ASSERT_FALSE(Symbol.IsNil());
            Symbol.Set_Name(QStringLiteral("X9:%1").arg(K + 1));
        }
        EXPECT_EQ(SortedNames(bus::IKvnSymbolsProxy(Page.Get_Symbols())), Expected);
        bus::IKvnExternalObjects2Proxy(Page.Get_ExternalObjects())
            .AddPicture(300000, 200000, 0, Picture, 60000, 30000, true);
        Rows = bus::IKvnListProxy(Lists.TerminalList(QString())).Get_Count();
        EXPECT_EQ(Rows, SampleRows + Terminals);
        Lists.WriteListFile(ListFile, 4, Setup);
        QVariant Image;
        bool Handled = false;
        bus::IKvnBaseProxy(Page).ExecuteByName(QStringLiteral("DrawToImage"),
                                               QVariantList{420, 297}, Image, Handled);
        EXPECT_TRUE(Handled);
        EXPECT_EQ(QImage::fromData(Image.toByteArray(), "PNG").size(), QSize(420, 297));
        Doc.Save();
    }
    // The list file as a file: a line for every row of the list, among them the placed
    // terminals in the order of their numbers.
    QFile List(ListFile);
    ASSERT_TRUE(List.open(QIODevice::ReadOnly));
    QStringList Lines, Placed, Numbered;
    for (const QByteArray& Line : List.readAll().split('\n'))
        if (!Line.trimmed().isEmpty())
            Lines << QString::fromLatin1(Line.trimmed());
    EXPECT_EQ(Lines.size(), Rows);
    for (const QString& Line : Lines)
        if (Line.startsWith(QLatin1String("X9:")))
            Placed << Line;
    for (int K = 1; K <= Terminals; ++K)
        Numbered << QStringLiteral("X9:%1").arg(K);
    EXPECT_EQ(Placed, Numbered);

    TProgram Reader(Settings, Project);
    const bus::IKvnDocumentProxy Doc = Reader.Document();
    ASSERT_FALSE(Doc.IsNil());
    const bus::IKvnPagesProxy Pages(bus::IKvnDrawingProxy(Doc.Get_Drawing()).Get_Pages());
    ASSERT_EQ(Pages.Get_Count(), Before + 3);
    const bus::IKvnPageProxy Page(Pages.Get_Item(Before + 1));
    EXPECT_EQ(Page.Get_LocationRefID(), QStringLiteral("+S1"));
    EXPECT_EQ(SortedNames(bus::IKvnSymbolsProxy(Page.Get_Symbols())), Expected);
    EXPECT_EQ(bus::IKvnExternalObjects2Proxy(Page.Get_ExternalObjects()).Get_Count(), 1);
}

} // namespace

int main(int argc, char** argv)
{
    // QImage reads and writes PNG through the image plug-ins of the GUI module.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: automation_model_client_test <program> <sample project>\n");
        return 2;
    }
    ProgramPath = QFileInfo(QString::fromLocal8Bit(argv[1])).canonicalFilePath();
    SamplePath = QFileInfo(QString::fromLocal8Bit(argv[2])).canonicalFilePath();
    return RUN_ALL_TESTS();
}
