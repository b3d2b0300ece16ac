// The plan program against the real program on a private session bus (the test runs under
// dbus-run-session): the probe build of the program, whose test window stands for a plan kind's
// main window, and the program itself, started as a user starts them. What they did is read
// back through the program, their batch log, their crash report and the probe's notes.
// Arguments: the main program, ostrell, the probe, the sample project.

#include "tools/plans/cable/tests/CableTestProject.h"
#include "tools/toolclient/Kvn.h"

#include "libraries/automation/abi/OleApplicationProxy.h"
#include "libraries/automation/abi/OleDrawingProxy.h"
#include "libraries/automation/abi/OleProjectProxy.h"
#include "libraries/automation/client/KvnClient.h"
#include "platform/rtl/SysUtils.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"
#include "plugins/base/bustest/BusProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

QString ProgramPath, OstrellPath, ProbePath, SampleProject;

QString Read(const QString& AName)
{
    QFile F(AName);
    if (!F.open(QIODevice::ReadOnly))
        return {};
    const QByteArray Data = F.readAll();
    const auto Encoding = QStringConverter::encodingForData(Data);
    QStringDecoder Decode(Encoding.value_or(QStringConverter::Utf8));
    return QString(Decode(Data));
}

void Write(const QString& AName, const QByteArray& AText)
{
    QFile F(AName);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly)) << AName.toStdString();
    F.write(AText);
}

// A tool run as a user starts it: the program's settings folder as its home, its own state
// folder for the batch log and the crash report, the probe's notes file.
struct TToolRun {
    QTemporaryDir State;
    QString Notes;
    QProcess Process;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    QString ToolPath;

    explicit TToolRun(const QString& ATool) : ToolPath(ATool)
    {
        Notes = State.filePath(QStringLiteral("notes.txt"));
        Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        Env.insert(QStringLiteral("XDG_STATE_HOME"), State.path());
        Env.insert(QStringLiteral("MRL_PLANS_PROBE_OUT"), Notes);
        Env.insert(QStringLiteral("MRL_PROGRAM_DIR"), QFileInfo(ProgramPath).absolutePath());
        Process.setProcessChannelMode(QProcess::ForwardedChannels);
    }
    void Start(const QStringList& AArgs)
    {
        Process.setProcessEnvironment(Env);
        Process.start(ToolPath, AArgs);
        ASSERT_TRUE(Process.waitForStarted());
    }
    int Finish()
    {
        EXPECT_TRUE(bustest::WaitFor([&] { return Process.state() == QProcess::NotRunning; }))
            << "the tool never ended";
        return Process.exitStatus() == QProcess::NormalExit ? Process.exitCode() : -1;
    }
    int Run(const QStringList& AArgs)
    {
        Start(AArgs);
        return Finish();
    }
    QString Log() const
    {
        return Read(State.path() + QStringLiteral("/mrlcad/") +
                    QFileInfo(ToolPath).completeBaseName() + QStringLiteral(".log"));
    }
    QString Report() const
    {
        return Read(State.path() + QStringLiteral("/mrlcad/") +
                    QFileInfo(ToolPath).completeBaseName() + QStringLiteral(".elf"));
    }
    QString Noted() const { return Read(Notes); }
    void WaitNoted(const QString& AText)
    {
        EXPECT_TRUE(bustest::WaitFor(
            [&] { return Noted().contains(AText) || Process.state() == QProcess::NotRunning; }));
        ASSERT_TRUE(Noted().contains(AText)) << Noted().toStdString();
    }
    ~TToolRun()
    {
        if (Process.state() != QProcess::NotRunning) {
            Process.kill();
            Process.waitForFinished();
        }
    }
};

// The running program with the sample open, and the tool arguments that reach it.
struct PlansOverTheBus : ::testing::Test {
    std::unique_ptr<bustest::TProgram> Program;
    std::unique_ptr<TKvn> Kvn;
    QStringList ToolArgs;
    QString ProgramFolder;

    void SetUp() override
    {
        Program =
            std::make_unique<bustest::TProgram>(ProgramPath, QStringLiteral("[SystemData]\n"));
        ProgramFolder = QFileInfo(ProgramPath).absolutePath();
        ToolArgs = {QStringLiteral("/N:") + Program->Settings.path(),
                    QStringLiteral("/SERVERPATH:") + ProgramFolder};
        ASSERT_TRUE(bustest::WaitFor([] { return kvn::client::ServerRunning(ProgramPath); }));
        ASSERT_TRUE(bustest::WaitFor([&] {
            try {
                Kvn = std::make_unique<TKvn>(String(), false);
                return true;
            } catch (const Exception&) {
                return false;
            }
        }));
        ASSERT_NE(Kvn->OpenProject(SampleProject), 0);
        Kvn->DropPageCache();
    }
    void TearDown() override
    {
        Kvn.reset();
        Program.reset();
    }
    QStringList Args(QStringList AMore) const { return ToolArgs + AMore; }
    // The token the program's user interface is locked for, 0 when it is not.
    qlonglong LockToken()
    {
        const kvn::bus::TKvnBusObject Doc = Kvn->ApplicationBus()->Get_ActiveDocument();
        const kvn::bus::IKvnDrawingProxy Drawing(kvn::bus::IKvnDocumentProxy(Doc).Get_Drawing());
        return Drawing.Get_SystemVariable(QStringLiteral("UserInterfaceLock"))
            .toList()
            .value(0)
            .toLongLong();
    }
    // A new project of pages with these functions (its first page numbered ANumber), left as
    // the active one; ASaved marks it unmodified.
    int32_t NewProject(const QString& AName, const std::vector<int>& AFunctions,
                       const QString& ANumber = QString(), bool ASaved = false)
    {
        QTemporaryDir* Dir = Folders.emplace_back(std::make_unique<QTemporaryDir>()).get();
        const int32_t Handle = Kvn->CreateProject(AName, Dir->filePath(AName + ".PRO"));
        EXPECT_NE(Handle, 0);
        // NewPage goes to the page after the one named, adding it at the end.
        while (Kvn->GetPageCount() < int(AFunctions.size()))
            Kvn->NewPage(Kvn->GetPageCount());
        for (size_t K = 0; K < AFunctions.size(); ++K)
            Kvn->SetPageFunction(int(K), AFunctions[K]);
        if (!ANumber.isEmpty())
            Kvn->SetPageNumber(0, ANumber);
        kvn::bus::IKvnDocumentProxy(Kvn->ApplicationBus()->Get_ActiveDocument()).Set_Saved(ASaved);
        Kvn->DropPageCache();
        return Handle;
    }
    bool ProjectOpen(int32_t AHandle) { return !Kvn->GetProjectFromHandleBus(AHandle).IsNil(); }
    std::vector<std::unique_ptr<QTemporaryDir>> Folders;
};

TEST_F(PlansOverTheBus, TheTestWindowIsShownLockedForItsTokenAndTheEndUnlocks)
{
    TToolRun Tool(ProbePath);
    Tool.Env.insert(QStringLiteral("MRL_PLANS_PROBE_HOLD"), QStringLiteral("1"));
    Tool.Start(Args({QStringLiteral("/BATCH")}));
    Tool.WaitNoted(QStringLiteral("clicked"));
    const QString Noted = Tool.Noted();
    // Shown once, then its default button (not the plain one before it) pressed once.
    EXPECT_EQ(Noted.count(QStringLiteral("clicked")), 1) << Noted.toStdString();
    EXPECT_FALSE(Noted.contains(QStringLiteral("other clicked")));
    const qlonglong Token =
        Noted.section(QStringLiteral("token="), 1).section(u' ', 0, 0).toLongLong();
    ASSERT_GT(Token, 0) << Noted.toStdString();
    EXPECT_EQ(LockToken(), Token);
    // What the program sends to the token reaches the window: an opened project.
    QTemporaryDir Copy;
    const QString Other = Copy.filePath(QStringLiteral("Other.PRO"));
    ASSERT_TRUE(QFile::copy(SampleProject, Other));
    ASSERT_NE(Kvn->OpenProject(Other), 0);
    Tool.WaitNoted(QStringLiteral("message 4321 2"));
    Write(Tool.Notes + QStringLiteral(".close"), "");
    EXPECT_EQ(Tool.Finish(), 0);
    EXPECT_EQ(LockToken(), 0);
}

// The program in a Polish locale converts 8-bit texts by code page 1250; the tool takes it over.
struct PlansWithAPolishProgram : PlansOverTheBus {
    void SetUp() override
    {
        const QByteArray Kept = qgetenv("LC_ALL");
        qputenv("LC_ALL", "pl_PL.UTF-8");
        PlansOverTheBus::SetUp();
        if (Kept.isEmpty())
            qunsetenv("LC_ALL");
        else
            qputenv("LC_ALL", Kept);
    }
};

TEST_F(PlansWithAPolishProgram, TheToolConvertsByTheProgramsCodePage)
{
    TToolRun Tool(ProbePath);
    Tool.Env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    EXPECT_EQ(Tool.Run(Args({QStringLiteral("/BATCH")})), 0);
    EXPECT_TRUE(Tool.Noted().contains(QStringLiteral("codepage=1250")))
        << Tool.Noted().toStdString();
}

TEST_F(PlansOverTheBus, AKilledToolLeavesTheProgramUnlocked)
{
    TToolRun Tool(ProbePath);
    Tool.Env.insert(QStringLiteral("MRL_PLANS_PROBE_HOLD"), QStringLiteral("1"));
    Tool.Start(Args({QStringLiteral("/CABLE"), QStringLiteral("/BATCH")}));
    Tool.WaitNoted(QStringLiteral("clicked"));
    ASSERT_NE(LockToken(), 0);
    QElapsedTimer Clock;
    ::kill(pid_t(Tool.Process.processId()), SIGKILL);
    Clock.start();
    EXPECT_TRUE(bustest::WaitFor([&] { return LockToken() == 0; }));
    std::printf("unlocked %lld ms after SIGKILL\n", Clock.elapsed());
}

TEST_F(PlansOverTheBus, AProjectWithoutDiagramPagesEndsWithTheWarningAndTheProgramUnlocked)
{
    // Functions 1, 11, 12 and 14 only: no diagram pages (the program keeps one page at least).
    {
        NewProject(QStringLiteral("Plans"), {1, 11, 12, 14});
        TToolRun Tool(ProbePath);
        EXPECT_EQ(Tool.Run(Args({QStringLiteral("/BATCH")})), 0);
        EXPECT_TRUE(Tool.Log().contains(GetToolString(51087))) << Tool.Log().toStdString();
        EXPECT_FALSE(Tool.Noted().contains(QStringLiteral("shown")));
        EXPECT_EQ(LockToken(), 0);
        Kvn->CloseProject(Kvn->GetActiveProjectHandle(), false);
    }
    // One parts-list page is a diagram page.
    NewProject(QStringLiteral("Parts"), {1, 4});
    TToolRun Tool(ProbePath);
    EXPECT_EQ(Tool.Run(Args({QStringLiteral("/BATCH")})), 0);
    EXPECT_TRUE(Tool.Noted().contains(QStringLiteral("clicked"))) << Tool.Log().toStdString();
}

TEST_F(PlansOverTheBus, ATestRunInBatchWithoutDiagramPagesLogsTheQuestionAndShowsTheSettingsOnly)
{
    const int32_t Handle = NewProject(QStringLiteral("Plans"), {11});
    TToolRun Tool(ProbePath);
    EXPECT_EQ(Tool.Run(Args({QStringLiteral("/BATCH"), QStringLiteral("/TEST")})), 0);
    EXPECT_TRUE(Tool.Log().contains(QStringLiteral("Projektet indeholder ingen diagramsider")))
        << Tool.Log().toStdString();
    EXPECT_EQ(Tool.Noted().trimmed(), QStringLiteral("config readonly=1"));
    // Cancel: the project stays.
    EXPECT_TRUE(ProjectOpen(Handle));
    EXPECT_EQ(LockToken(), 0);
}

TEST_F(PlansOverTheBus, APlaceholderProjectIsClosedOnlyWhenUnmodified)
{
    const int32_t Kept = NewProject(QStringLiteral("Changed"), {0}, QStringLiteral("..."), false);
    {
        TToolRun Tool(ProbePath);
        EXPECT_EQ(Tool.Run(Args({QStringLiteral("/BATCH")})), 0);
        EXPECT_TRUE(ProjectOpen(Kept));
        EXPECT_TRUE(Tool.Log().contains(QStringLiteral("Changed.PRO"))) << Tool.Log().toStdString();
        EXPECT_TRUE(Tool.Noted().contains(QStringLiteral("clicked")));
    }
    Kvn->CloseProject(Kept, false);
    const int32_t Closed = NewProject(QStringLiteral("Empty"), {0}, QStringLiteral("..."), true);
    TToolRun Tool(ProbePath);
    EXPECT_EQ(Tool.Run(Args({QStringLiteral("/BATCH")})), 0);
    EXPECT_FALSE(ProjectOpen(Closed));
    // The check ran on the sample, which the program made active again.
    EXPECT_TRUE(Tool.Noted().contains(QStringLiteral("clicked"))) << Tool.Log().toStdString();
}

// A cable plan made in batch and updated by the silent update in batch: neither run waits on a
// window (the remarks the run shows at its end go to the batch log), the new plan's pages end
// the project and the update redraws them with the project's change.
TEST_F(PlansOverTheBus, ABatchCablePlanAndItsBatchUpdateEndWithTheirRemarksLogged)
{
    NewProject(QStringLiteral("Cables"), {0});
    const QString Symbols = ProgramFolder + QStringLiteral("/Symbols");
    const cabletest::TTwoCables Drawn = cabletest::DrawTwoCables(*Kvn, Symbols);
    Write(Program->Settings.path() + QStringLiteral("/CblPlan.ini"),
          (QStringLiteral("[CablePlan]\nTermSymbol=") + Symbols + QStringLiteral("/IEC_X.SYM\n"))
              .toUtf8());
    // Per cable plan page: the names of its symbols and the count of its lines.
    const auto CablePlan = [&] {
        Kvn->DropPageCache();
        std::vector<std::pair<QStringList, int>> Pages;
        for (int Page = 0; Page < Kvn->GetPageCount(); ++Page) {
            if (Kvn->GetPageFunction(Page) != 12)
                continue;
            QStringList Names;
            for (const TKvnSymText& T : Kvn->GetSymbolTexts(Page, Kvn->GetSymbolHandles(Page)))
                Names << T.Name;
            Names.sort();
            Pages.emplace_back(Names, Kvn->GetLineCount(Page));
        }
        return Pages;
    };
    const QString Calculating = GetToolString(51086);
    {
        TToolRun Tool(OstrellPath);
        ASSERT_EQ(Tool.Run(Args({QStringLiteral("/CABLE"), QStringLiteral("/BATCH")})), 0)
            << Tool.Log().toStdString();
        EXPECT_TRUE(Tool.Log().contains(Calculating)) << Tool.Log().toStdString();
    }
    const auto Made = CablePlan();
    ASSERT_FALSE(Made.empty());
    EXPECT_TRUE(Made[0].first.contains(QStringLiteral("-W2")))
        << Made[0].first.join(u' ').toStdString();
    EXPECT_EQ(Kvn->GetPageFunction(Kvn->GetPageCount() - 1), 12);

    Kvn->SetSymbolText(0, Drawn.W2, QStringLiteral("-W3"), {}, {}, {});
    {
        TToolRun Tool(OstrellPath);
        ASSERT_EQ(Tool.Run(Args({QStringLiteral("/CABLE"), QStringLiteral("/UPDATE:-1"),
                                 QStringLiteral("/BATCH")})),
                  0)
            << Tool.Log().toStdString();
        EXPECT_TRUE(Tool.Log().contains(Calculating)) << Tool.Log().toStdString();
    }
    auto Updated = CablePlan();
    ASSERT_EQ(Updated.size(), Made.size());
    for (QString& Name : Updated[0].first)
        if (Name == QStringLiteral("-W3"))
            Name = QStringLiteral("-W2");
    Updated[0].first.sort();
    EXPECT_EQ(Updated, Made);
    EXPECT_EQ(LockToken(), 0);
}

TEST_F(PlansOverTheBus, AFailureInAnEventHandlerLeavesAReportWithBothSettingsFiles)
{
    const QString Home = Program->Settings.path() + u'/';
    Write(Home + QStringLiteral("CblPlan.ini"), "[CablePlan]\nSnap=2500\n");
    Write(Home + QStringLiteral("Ostrell.ini"), "[Ostrell]\nTopToBottom=1\n");
    TToolRun Tool(ProbePath);
    Tool.Env.insert(QStringLiteral("MRL_PLANS_PROBE_CRASH"), QStringLiteral("raise"));
    EXPECT_EQ(Tool.Run(ToolArgs), 1);
    const QString Report = Tool.Report();
    for (const char* Text :
         {"Message=Probe failure", "CblPlan.ini", "Snap=2500", "Ostrell.ini", "TopToBottom=1"})
        EXPECT_TRUE(Report.contains(QLatin1String(Text))) << Text << "\n" << Report.toStdString();
    ProgramStrings().InitLanguage(Home);
    const QString Intro = GetKvnString(2688) + QStringLiteral("<CRLF>") + GetKvnString(2689);
    EXPECT_TRUE(Tool.Noted().contains(QStringLiteral("crash Probe failure | ") + Intro))
        << Tool.Noted().toStdString();
    EXPECT_EQ(LockToken(), 0);
}

TEST_F(PlansOverTheBus, AProgramGoneWithoutItsEndMessageEndsTheRunWithItsLineAndNoReport)
{
    TToolRun Tool(ProbePath);
    Tool.Env.insert(QStringLiteral("MRL_PLANS_PROBE_CALL"), QStringLiteral("1"));
    Tool.Env.insert(QStringLiteral("MRL_PLANS_PROBE_HOLD"), QStringLiteral("1"));
    Tool.Start(Args({QStringLiteral("/BATCH")}));
    Tool.WaitNoted(QStringLiteral("clicked"));
    // Killed, the program sends no end message: the tool finds it gone at its next call.
    Program->Process.kill();
    ASSERT_TRUE(Program->Process.waitForFinished());
    Write(Tool.Notes + QStringLiteral(".call"), "");
    EXPECT_EQ(Tool.Finish(), 1);
    EXPECT_EQ(Tool.Report(), QString());
    EXPECT_TRUE(Tool.Log().contains(QStringLiteral("The connection to the program has ended")))
        << Tool.Log().toStdString();
    EXPECT_FALSE(Tool.Noted().contains(QStringLiteral("pages"))) << Tool.Noted().toStdString();
}

TEST_F(PlansOverTheBus, AFatalSignalWritesABackTraceAndTheProgramIsUnlocked)
{
    TToolRun Tool(ProbePath);
    Tool.Env.insert(QStringLiteral("MRL_PLANS_PROBE_CRASH"), QStringLiteral("segv"));
    Tool.Env.insert(QStringLiteral("ASAN_OPTIONS"),
                    QStringLiteral("handle_segv=0:detect_leaks=0:intercept_tls_get_addr=0"));
    EXPECT_NE(Tool.Run(ToolArgs), 0);
    const QString Report = Tool.Report();
    EXPECT_TRUE(Report.contains(QStringLiteral("Fatal signal 11"))) << Report.toStdString();
    EXPECT_TRUE(Report.contains(QStringLiteral("Back trace:")));
    EXPECT_TRUE(bustest::WaitFor([&] { return LockToken() == 0; }));
}

TEST_F(PlansOverTheBus, AVersionAboveTheProgramsIsRefusedNamingIt)
{
    ToolStrings().InitLanguage(Program->Settings.path() + u'/');
    try {
        TKvn Refused(QStringLiteral("99.0"), false);
        ADD_FAILURE() << "a facade bound to a program below 99.0";
    } catch (const ETools& E) {
        EXPECT_TRUE(E.Message().startsWith(Format(GetToolString(5021), {QStringLiteral("99.0")})))
            << E.Message().toStdString();
    }
}

// Run under an X server with MRL_PLANS_SCREENSHOTS naming a folder: the screen of each box and
// of the test window over the sample, and whether the window stays off the task bar.
struct PlansOnTheScreen : PlansOverTheBus {
    QString Folder = qEnvironmentVariable("MRL_PLANS_SCREENSHOTS");
    void SetUp() override
    {
        if (Folder.isEmpty() || qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "screenshots are taken when asked, on a display";
        PlansOverTheBus::SetUp();
    }
    // The first visible window whose title matches; 0 while there is none.
    static QString Window(const QString& ATitle)
    {
        QProcess Search;
        Search.start(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                      QStringLiteral("--name"), ATitle});
        Search.waitForFinished();
        return QString::fromLatin1(Search.readAllStandardOutput()).section(u'\n', 0, 0).trimmed();
    }
    void Shoot(TToolRun& ATool, const QString& ATitle, const QString& AName)
    {
        QString Id;
        ASSERT_TRUE(bustest::WaitFor([&] {
            Id = Window(ATitle);
            return !Id.isEmpty() || ATool.Process.state() == QProcess::NotRunning;
        }));
        ASSERT_FALSE(Id.isEmpty()) << ATitle.toStdString();
        // The box paints after it maps.
        QProcess::execute(QStringLiteral("sleep"), {QStringLiteral("0.5")});
        EXPECT_EQ(QProcess::execute(QStringLiteral("import"),
                                    {QStringLiteral("-window"), QStringLiteral("root"),
                                     Folder + u'/' + AName + QStringLiteral(".png")}),
                  0);
    }
};

TEST_F(PlansOnTheScreen, TheBoxesAndTheLockedWindow)
{
    {
        TToolRun Tool(ProbePath);
        Tool.Env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        Tool.Start(ToolArgs);
        Shoot(Tool, QStringLiteral("Terminal plan"), QStringLiteral("plans_locked_window"));
        const QString Id = Window(QStringLiteral("Terminal plan"));
        QProcess Prop;
        Prop.start(QStringLiteral("xprop"),
                   {QStringLiteral("-id"), Id, QStringLiteral("_NET_WM_STATE")});
        Prop.waitForFinished();
        const QString State = QString::fromLatin1(Prop.readAllStandardOutput());
        std::printf("%s", qPrintable(State));
        EXPECT_TRUE(State.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")))
            << Id.toStdString();
        EXPECT_NE(LockToken(), 0);
    }
    {
        TToolRun Tool(ProbePath);
        Tool.Env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        Tool.Env.insert(QStringLiteral("MRL_PLANS_PROBE_ABOUT"), QStringLiteral("1"));
        Tool.Start(ToolArgs);
        Shoot(Tool, QStringLiteral("Graphical"), QStringLiteral("plans_version_box"));
    }
    {
        NewProject(QStringLiteral("Plans"), {11});
        TToolRun Tool(ProbePath);
        Tool.Env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        Tool.Start(ToolArgs);
        Shoot(Tool, QStringLiteral("Graphical"), QStringLiteral("plans_no_diagram_pages"));
        Kvn->CloseProject(Kvn->GetActiveProjectHandle(), false);
    }
    {
        QTemporaryDir Empty;
        TToolRun Tool(OstrellPath);
        Tool.Env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        Tool.Start({ToolArgs.value(0), QStringLiteral("/SERVERPATH:") + Empty.path()});
        Shoot(Tool, QStringLiteral("Graphical"), QStringLiteral("plans_binding_error"));
    }
}

// Whether a process runs whose command line names AArgument: the program the tool started is
// none of this test's children.
bool ProcessWithArgumentRuns(const QString& AArgument)
{
    const QByteArray Wanted = AArgument.toLocal8Bit();
    for (const QString& Entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool IsPid = false;
        Entry.toInt(&IsPid);
        if (!IsPid)
            continue;
        QFile CommandLine(QStringLiteral("/proc/%1/cmdline").arg(Entry));
        if (CommandLine.open(QIODevice::ReadOnly) &&
            CommandLine.readAll().split('\0').contains(Wanted))
            return true;
    }
    return false;
}

// No program runs: the tool started with AServerFolder as "/SERVERPATH" starts the program from
// there and binds to it; the program is ended again.
void StartsTheProgramAndBinds(const QString& AServerFolder)
{
    QTemporaryDir Home, Runtime;
    Write(Home.filePath(QStringLiteral("KvnCad.INI")), "[SystemData]\n");
    QFile::setPermissions(Runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", Runtime.path().toLocal8Bit());
    ASSERT_FALSE(kvn::client::ServerRunning(ProgramPath));
    TToolRun Tool(ProbePath);
    // The started program has no project open: the run gets as far as the project check.
    EXPECT_EQ(Tool.Run({QStringLiteral("/N:") + Home.path(),
                        QStringLiteral("/SERVERPATH:") + AServerFolder, QStringLiteral("/BATCH")}),
              0);
    EXPECT_TRUE(Tool.Log().contains(GetToolString(51087))) << Tool.Log().toStdString();
    ASSERT_TRUE(kvn::client::ServerRunning(ProgramPath));
    {
        TKvn Kvn(String(), false);
        kvn::bus::IKvnApplicationProxy(*Kvn.ApplicationBus()).Quit();
    }
    EXPECT_TRUE(bustest::WaitFor([] { return !kvn::client::ServerRunning(ProgramPath); }));
    // The program gives up its name before its window goes, and writes into its settings
    // folder then: the folder stays until the process has ended.
    EXPECT_TRUE(bustest::WaitFor(
        [&] { return !ProcessWithArgumentRuns(QStringLiteral("/N:") + Home.path()); }));
}

TEST(PlansWithoutProgram, TheToolStartsTheProgramWhenNoneRunsAndBindsToIt)
{
    StartsTheProgramAndBinds(QFileInfo(ProgramPath).absolutePath());
}

// A launcher of the program's name in a folder of its own, starting the real program only after
// a pause: the tool binds to the program it began, by exec or as its child.
TEST(PlansWithoutProgram, TheToolBindsThroughALauncherThatStartsTheProgramLate)
{
    for (const char* Run : {"exec ", ""}) {
        SCOPED_TRACE(Run);
        QTemporaryDir Launcher;
        const QString Script = Launcher.filePath(QStringLiteral("mrlcad"));
        Write(Script, QStringLiteral("#!/bin/sh\nsleep 5\n%1'%2' \"$@\"\n")
                          .arg(QLatin1String(Run), QFileInfo(ProgramPath).absoluteFilePath())
                          .toUtf8());
        QFile::setPermissions(Script, QFile::permissions(Script) | QFileDevice::ExeOwner);
        StartsTheProgramAndBinds(Launcher.path());
    }
}

TEST(PlansWithoutProgram, AnEmptyServerFolderEndsWithTheContactTextsInTheLog)
{
    QTemporaryDir Empty, Home;
    TToolRun Tool(OstrellPath);
    EXPECT_EQ(Tool.Run({QStringLiteral("/N:") + Home.path(),
                        QStringLiteral("/SERVERPATH:") + Empty.path(), QStringLiteral("/BATCH")}),
              1);
    // The three lines, a blank line and the cause.
    const QString Log = Tool.Log();
    const QString Expected = GetToolString(5023) + u'\r' + GetToolString(5024) + u'\r' +
                             GetToolString(5025) + QStringLiteral("\r\r");
    EXPECT_TRUE(Log.contains(Expected)) << Log.toStdString();
    EXPECT_TRUE(Log.contains(QStringLiteral("Wrong KORVANE COM server"))) << Log.toStdString();
}

TEST(PlansWithoutProgram, CheckEndsAtOnceWithoutSettingsOrBus)
{
    QTemporaryDir Home;
    // An unreadable Language.ini would give a message when read.
    Write(Home.filePath(QStringLiteral("Language.ini")), "[Language]\nLangCode=pl\n");
    QFile::setPermissions(Home.filePath(QStringLiteral("Language.ini")),
                          QFileDevice::Permissions());
    QProcess Monitor;
    Monitor.start(QStringLiteral("dbus-monitor"), {QStringLiteral("--session")});
    ASSERT_TRUE(Monitor.waitForStarted());
    QByteArray Heard;
    ASSERT_TRUE(bustest::WaitFor([&] {
        Monitor.waitForReadyRead(20);
        Heard += Monitor.readAll();
        return Heard.contains("NameLost") || Heard.contains("NameAcquired");
    }));
    TToolRun Tool(OstrellPath);
    EXPECT_EQ(Tool.Run({QStringLiteral("/CABLE"), QStringLiteral("/N:") + Home.path(),
                        QStringLiteral("/SERVERPATH:/nowhere"), QStringLiteral("/BATCH"),
                        QStringLiteral("-check")}),
              0);
    // A marker after the run: what the monitor heard before it is all the run sent.
    QProcess::execute(QStringLiteral("dbus-send"),
                      {QStringLiteral("--session"), QStringLiteral("--type=signal"),
                       QStringLiteral("/plans/marker"), QStringLiteral("org.mrlcad.Test.Marker")});
    ASSERT_TRUE(bustest::WaitFor([&] {
        Monitor.waitForReadyRead(20);
        Heard += Monitor.readAll();
        return Heard.contains("org.mrlcad.Test");
    }));
    Monitor.kill();
    Monitor.waitForFinished();
    const QByteArray BeforeMarker = Heard.left(Heard.indexOf("org.mrlcad.Test"));
    const qsizetype Start = BeforeMarker.lastIndexOf("NameAcquired");
    const QByteArray During = BeforeMarker.mid(Start);
    // Only the marker's own connection said Hello.
    EXPECT_LE(During.count("member=Hello"), 1) << During.toStdString();
    EXPECT_TRUE(Tool.Log().isEmpty());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication App(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s <program> <ostrell> <probe> <sample project>\n", argv[0]);
        return 2;
    }
    ProgramPath = QString::fromLocal8Bit(argv[1]);
    OstrellPath = QString::fromLocal8Bit(argv[2]);
    ProbePath = QString::fromLocal8Bit(argv[3]);
    SampleProject = QString::fromLocal8Bit(argv[4]);
    ToolStrings().SetProgramFolder(QFileInfo(ProgramPath).absolutePath());
    ProgramStrings().SetProgramFolder(QFileInfo(ProgramPath).absolutePath());
    return RUN_ALL_TESTS();
}
