// The documentation run against the real program on a private session bus: the worker draws
// the pages over its own connection while the progress window runs on the window thread.
// The program glimmar is started as a user starts it: a batch run, and a window killed while it
// holds the program's user interface. Arguments: the program, the symbol folder, the sample
// project, glimmar.

#include "tools/symboldoc/app/GlimmarRun.h"
#include "tools/symboldoc/app/LibDocForm.h"
#include "tools/symboldoc/core/SymbolCollection.h"

#include "tools/toolclient/Kvn.h"

#include "libraries/automation/abi/OleApplicationProxy.h"
#include "libraries/automation/abi/OleDrawingProxy.h"
#include "libraries/automation/abi/OleFigureProxy.h"
#include "libraries/automation/abi/OleLibTypeProxy.h"
#include "libraries/automation/abi/OlePageProxy.h"
#include "libraries/automation/abi/OleProjectProxy.h"
#include "libraries/automation/abi/OleSymbolProxy.h"
#include "libraries/automation/client/KvnClient.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "plugins/base/KvnDefs.h"
#include "plugins/base/PlanGlobals.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"
#include "plugins/base/bustest/BusProgram.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace symboldoc;

QString ProgramPath;
QString SymbolFolder;
QString SampleProject;
QString GlimmarPath;

struct TProgram : bustest::TProgram {
    TProgram() : bustest::TProgram(ProgramPath, QStringLiteral("[SystemData]\n")) {}
};

// The window thread's facade, once the program takes connections.
TKvn* Connect()
{
    EXPECT_TRUE(bustest::WaitFor([] { return kvn::client::ServerRunning(ProgramPath); }));
    bustest::WaitFor([] {
        try {
            SetGlobalKvn(new TKvn(String(), false));
            return true;
        } catch (const Exception&) {
            return false;
        }
    });
    // The sample title block asks for data fields a new project lacks; a program without a
    // shown window asks its callers nothing.
    if (GlobalKvn() && GlobalKvn()->ApplicationBus())
        GlobalKvn()->ApplicationBus()->Set_Visible(false);
    return GlobalKvn();
}

TConfigGlimmar LibraryConfig(const QTemporaryDir& ADir)
{
    TConfigGlimmar Config = DefaultConfig(SymbolFolder);
    Config.HeaderFilename = SymbolFolder + QStringLiteral("/TITLE_A3.SYM");
    Config.ProjectFilename = ADir.filePath(QStringLiteral("doc.pro"));
    return Config;
}

// The symbol file names of the active project's pages and the pages' functions.
std::pair<QStringList, std::vector<int>> ReadBack(TKvn& AKvn)
{
    AKvn.DropPageCache();
    QStringList Names;
    std::vector<int> Functions;
    for (int P = 0; P < AKvn.GetPageCount(); ++P) {
        Functions.push_back(AKvn.GetPageFunction(P));
        for (int K = 0; K < AKvn.GetSymbolCount(P); ++K) {
            String File;
            AKvn.GetSymbolFileName(P, AKvn.GetSymbolHandle(P, K), File);
            Names << QFileInfo(File).fileName().toUpper();
        }
    }
    return {Names, Functions};
}

// Whether the program's user interface is locked for a tool (read as a script reads it).
bool UserInterfaceLocked(TKvn& AKvn)
{
    const kvn::bus::IKvnDocumentProxy Doc(AKvn.ApplicationBus()->Get_ActiveDocument());
    const kvn::bus::IKvnDrawingProxy Drawing(Doc.Get_Drawing());
    return Drawing.Get_SystemVariable(QStringLiteral("UserInterfaceLock"))
        .toList()
        .value(1)
        .toBool();
}

// The user's copy of the sample, open in the program.
int32_t OpenSample(TKvn& AKvn, const QTemporaryDir& ADir)
{
    const QString Copy = ADir.filePath(QStringLiteral("MotorStarter.PRO"));
    EXPECT_TRUE(QFile::copy(SampleProject, Copy));
    const int32_t User = AKvn.OpenProject(Copy);
    AKvn.DropPageCache();
    return User;
}

// glimmar with the tool command line of the test (the program's settings folder and server
// folder) and AArguments.
void StartGlimmar(QProcess& AProcess, const QStringList& AArguments)
{
    AProcess.setProcessChannelMode(QProcess::ForwardedChannels);
    AProcess.start(GlimmarPath, ToolArguments() + AArguments);
}

// The settings of a user who keeps the documentation project in the test's folder; everything
// else is the defaults (the documentation's own page header among them).
void WriteGlimmarSettings(const QTemporaryDir& ADir)
{
    QFile Ini(GetHomeDir() + QStringLiteral("GLIMMAR.INI"));
    ASSERT_TRUE(Ini.open(QIODevice::WriteOnly));
    Ini.write(QStringLiteral("[Page]\nProjectFilename=%1\n")
                  .arg(ADir.filePath(QStringLiteral("doc.pro")))
                  .toUtf8());
}

} // namespace

TEST(SymbolDocOverTheBus, ALibraryIsDocumentedOnPagesOfANewProject)
{
    TProgram Program;
    ASSERT_TRUE(Connect());
    // A box nobody answers would hold the run: in batch mode each is logged and answered Cancel.
    SetToolArguments(ToolArguments() << QStringLiteral("/BATCH"));
    ResetPlanGlobals();
    QTemporaryDir Dir;
    QStringList Files;
    for (const char* F : {"IEC_K3.SYM", "IEC_NO.SYM", "IEC_NC.SYM", "IEC_M3.SYM", "IEC_LAMP.SYM",
                          "IEC_FUSE.SYM", "IEC_X.SYM", "IEC_COIL.SYM", "IEC_QF1.SYM"})
        Files << QString::fromLatin1(F);
    TConfigGlimmar Config = LibraryConfig(Dir);
    Config.SymbolsPerPage = 4;
    EXPECT_EQ(RunDocumentation(Files, Config), rcOk) << LogFileName().toStdString();
    TKvn* Kvn = GlobalKvn();
    ASSERT_TRUE(Kvn) << "a new facade after the run";
    const auto [Names, Functions] = ReadBack(*Kvn);
    ASSERT_GE(Functions.size(), 3u);
    for (const int F : Functions)
        EXPECT_EQ(F, 15);
    QStringList Documented = Names.filter(QStringLiteral("IEC_"));
    Documented.sort();
    QStringList Expected = Files;
    Expected.sort();
    EXPECT_EQ(Documented, Expected);
    SetGlobalKvn(nullptr);
}

TEST(SymbolDocOverTheBus, InBatchModeTheProjectModeKeepsTheDocumentationAndTheUsersPages)
{
    TProgram Program;
    TKvn* Kvn = Connect();
    ASSERT_TRUE(Kvn);
    QTemporaryDir Dir;
    const QString Copy = Dir.filePath(QStringLiteral("MotorStarter.PRO"));
    ASSERT_TRUE(QFile::copy(SampleProject, Copy));
    const int32_t User = Kvn->OpenProject(Copy);
    ASSERT_NE(User, 0);
    Kvn->DropPageCache();
    const int UserPages = Kvn->GetPageCount();
    std::unique_ptr<TStringList> Names;
    Kvn->GetSymbolFileNames(Names);
    ASSERT_TRUE(Names);
    QStringList Files;
    for (int I = 0; I < Names->Count(); ++I)
        Files << Names->Strings(I);
    ASSERT_FALSE(Files.isEmpty());
    // German titles on the project's types, which the documentation takes along.
    QStringList Titles;
    {
        const kvn::bus::IKvnDrawingProxy Drawing(
            kvn::bus::IKvnDocumentProxy(Kvn->ApplicationBus()->Get_ActiveDocument()).Get_Drawing());
        const kvn::bus::IKvnLibTypesProxy Types(Drawing.Get_LibTypes());
        for (int I = 0, N = Types.Get_Count(); I < N; ++I) {
            const kvn::bus::TKvnBusObject Type = Types.Get_Item(I);
            const QString Name = QFileInfo(kvn::bus::IKvnLibTypeProxy(Type).Get_Name()).fileName();
            kvn::bus::IKvnFigureProxy(Type).Set_LanguageTitle(1031,
                                                              QStringLiteral("Titel ") + Name);
            Titles << QStringLiteral("Titel ") + Name;
        }
    }
    TConfigGlimmar Config = LibraryConfig(Dir);
    Config.SymbolsInProject = true;
    Config.SymbolTitleLCID = 1031;
    // Batch mode answers the question whether to add the pages with Cancel.
    SetToolArguments(ToolArguments() << QStringLiteral("/BATCH"));
    ResetPlanGlobals();
    ASSERT_TRUE(PlanGlobals().BatchMode());
    EXPECT_EQ(RunDocumentation(Files, Config), rcOk);
    Kvn = GlobalKvn();
    ASSERT_TRUE(Kvn);
    EXPECT_NE(Kvn->GetActiveProject(), User) << "the documentation stays open";
    EXPECT_GT(ReadBack(*Kvn).first.size(), 0);
    QStringList Shown;
    for (int P = 0; P < Kvn->GetPageCount(); ++P)
        for (int K = 0; K < Kvn->GetTextCount(P); ++K) {
            String Text;
            Kvn->GetText(P, Kvn->GetTextHandle(P, K), Text);
            Shown << Text.remove(u'^');
        }
    int Found = 0;
    for (const QString& T : Titles)
        Found += Shown.contains(T) ? 1 : 0;
    EXPECT_GE(Found, Files.size()) << Shown.join(u'|').toStdString();
    ASSERT_TRUE(Kvn->SetOleProject(User));
    Kvn->DropPageCache();
    EXPECT_EQ(Kvn->GetPageCount(), UserPages);
    SetGlobalKvn(nullptr);
}

TEST(SymbolDocOverTheBus, TheWalkByCollectionsNamesWhatTheOldInterfaceNames)
{
    TProgram Program;
    TKvn* Kvn = Connect();
    ASSERT_TRUE(Kvn);
    QTemporaryDir Dir;
    ASSERT_NE(OpenSample(*Kvn, Dir), 0);
    // The reference: the diagram pages' symbols one call at a time, but measures and branches.
    QStringList Reference, Headers;
    const kvn::bus::IKvnPagesProxy Pages(
        kvn::bus::IKvnDrawingProxy(
            kvn::bus::IKvnDocumentProxy(Kvn->ApplicationBus()->Get_ActiveDocument()).Get_Drawing())
            .Get_Pages());
    for (int P = 0; P < Kvn->GetPageCount(); ++P) {
        int32_t Size = 0, Type = 0, Function = 0;
        double Scale = 0;
        Kvn->GetPageParms(P, Size, Type, Function, Scale);
        if (Type != 0 || Function != 0)
            continue;
        for (int K = 0; K < Kvn->GetSymbolCount(P); ++K) {
            const int32_t Handle = Kvn->GetSymbolHandle(P, K);
            int32_t Kind = 0;
            Kvn->TKvnOle::GetSymbolType(P, Handle, Kind);
            String Name;
            Kvn->GetSymbolFileName(P, Handle, Name);
            if (Kind != 30 && Kind != 32)
                Reference << Name;
        }
        const kvn::bus::IKvnPage2Proxy Page(Pages.Get_Item(P));
        for (int I = 0; I < Page.Get_PageHeaderCount(); ++I)
            Headers << kvn::bus::IKvnLibTypeProxy(
                           kvn::bus::IKvnSymbolProxy(Page.Get_PageHeaders(I)).Get_LibType())
                           .Get_Name();
    }
    ASSERT_FALSE(Reference.isEmpty());
    ASSERT_FALSE(Headers.isEmpty());
    const String SymbolDir = Kvn->GetProgramEnv(QStringLiteral("SymbolDir"));
    for (const bool WithHeaders : {false, true}) {
        EXPECT_EQ(symboldoc::CollectProjectSymbolFiles(*Kvn, QStringLiteral("*"), false, true,
                                                       WithHeaders, true),
                  symboldoc::FilterProjectSymbolFiles(WithHeaders ? Reference + Headers : Reference,
                                                      QStringLiteral("*"), false, SymbolDir,
                                                      KvnDefs()))
            << WithHeaders;
    }
    SetGlobalKvn(nullptr);
}

TEST(SymbolDocOverTheBus, GlimmarInBatchDocumentsTheProjectsSymbolsAndEndsWithZero)
{
    TProgram Program;
    TKvn* Kvn = Connect();
    ASSERT_TRUE(Kvn);
    QTemporaryDir Dir;
    const int32_t User = OpenSample(*Kvn, Dir);
    ASSERT_NE(User, 0);
    const int UserPages = Kvn->GetPageCount();
    WriteGlimmarSettings(Dir);
    QProcess Glimmar;
    StartGlimmar(Glimmar, {QStringLiteral("/B"), QStringLiteral("/BATCH"), QStringLiteral("/P")});
    ASSERT_TRUE(Glimmar.waitForFinished(bustest::HangLimitMs));
    EXPECT_EQ(Glimmar.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Glimmar.exitCode(), 0);
    // Batch answers Cancel to adding the pages: the documentation stays open, the user's
    // project as it was, the user interface free again.
    SetGlobalKvn(nullptr);
    Kvn = Connect();
    ASSERT_TRUE(Kvn);
    EXPECT_NE(Kvn->GetActiveProject(), User);
    const auto [Names, Functions] = ReadBack(*Kvn);
    ASSERT_FALSE(Functions.empty());
    for (const int F : Functions)
        EXPECT_EQ(F, 15);
    EXPECT_FALSE(Names.filter(QStringLiteral("IEC_")).isEmpty());
    EXPECT_FALSE(UserInterfaceLocked(*Kvn));
    ASSERT_TRUE(Kvn->SetOleProject(User));
    Kvn->DropPageCache();
    EXPECT_EQ(Kvn->GetPageCount(), UserPages);
    SetGlobalKvn(nullptr);
}

TEST(SymbolDocOverTheBus, AKilledGlimmarLeavesTheProgramUnlocked)
{
    TProgram Program;
    TKvn* Kvn = Connect();
    ASSERT_TRUE(Kvn);
    QTemporaryDir Dir;
    ASSERT_NE(OpenSample(*Kvn, Dir), 0);
    WriteGlimmarSettings(Dir);
    QProcess Glimmar;
    StartGlimmar(Glimmar, {});
    ASSERT_TRUE(bustest::WaitFor(
        [&] { return UserInterfaceLocked(*Kvn) || Glimmar.state() == QProcess::NotRunning; }));
    ASSERT_EQ(Glimmar.state(), QProcess::Running) << "the window holds the lock";
    QElapsedTimer Clock;
    Clock.start();
    Glimmar.kill();
    ASSERT_TRUE(Glimmar.waitForFinished(bustest::HangLimitMs));
    EXPECT_TRUE(bustest::WaitFor([&] { return !UserInterfaceLocked(*Kvn); }));
    std::printf("unlocked %lld ms after the kill\n", static_cast<long long>(Clock.elapsed()));
    SetGlobalKvn(nullptr);
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: symboldoc_bus_test <program> <symbol folder> <sample> <glimmar>\n");
        return 2;
    }
    ProgramPath = QFileInfo(QString::fromLocal8Bit(argv[1])).canonicalFilePath();
    SymbolFolder = QFileInfo(QString::fromLocal8Bit(argv[2])).canonicalFilePath();
    SampleProject = QFileInfo(QString::fromLocal8Bit(argv[3])).canonicalFilePath();
    GlimmarPath = QFileInfo(QString::fromLocal8Bit(argv[4])).canonicalFilePath();
    ToolStrings().SetProgramFolder(QFileInfo(ProgramPath).absolutePath() + u'/');
    return RUN_ALL_TESTS();
}
