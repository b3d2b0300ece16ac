// The program pirrow against the real program on a private session bus (the test runs under
// dbus-run-session), started as the program's Tools entry starts it, on a copy of the sample
// project and on the plans' fixture project. What it did is read back through the program and its
// batch log. Arguments: the main program, pirrow, the sample project, the library's terminal
// symbol.

#include "tools/connectionplan/core/HostBuilder.h"
#include "tools/plans/core/PlanSymbols.h"
#include "tools/plans/core/bustest/FixtureProject.h"
#include "tools/toolclient/Kvn.h"

#include "libraries/automation/abi/OleApplicationProxy.h"
#include "libraries/automation/abi/OleDrawingProxy.h"
#include "libraries/automation/abi/OleLayerProxy.h"
#include "libraries/automation/abi/OleLineProxy.h"
#include "libraries/automation/abi/OleProjectProxy.h"
#include "libraries/automation/abi/OleStatusObjectProxy.h"
#include "libraries/automation/abi/OleSymbolProxy.h"
#include "libraries/automation/client/KvnClient.h"
#include "platform/rtl/Classes.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"
#include "plugins/base/bustest/BusProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <map>

namespace {

// Filled by main before the tests run and only read afterwards. The program's folder is derived
// from ProgramPath, the symbol library's from TerminalSymbol.
QString ProgramPath, PirrowPath, SampleProject, TerminalSymbol;

// PlanPages picks out pirrow's pages by this page function. That works only while no page of the
// source project has it, which the first test asserts before its first run.
constexpr int PlanPageFunction = 14;

// encodingForData recognises a byte order mark; without one the text is read as UTF-8. A file that
// cannot be opened gives a null string, so a missing log simply contains no message.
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

// pirrow run as a user starts it, its own state folder for the batch log.
struct TPirrowRun {
    // New for each TPirrowRun, so Log shows that run alone and a message from an earlier run
    // cannot satisfy a check.
    QTemporaryDir State;
    QProcess Process;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();

    TPirrowRun()
    {
        Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        Env.insert(QStringLiteral("XDG_STATE_HOME"), State.path());
        Env.insert(QStringLiteral("MRL_PROGRAM_DIR"), QFileInfo(ProgramPath).absolutePath());
        // pirrow's output goes straight to the test's own, so nothing can be read from Process;
        // failure texts use Log instead.
        Process.setProcessChannelMode(QProcess::ForwardedChannels);
    }
    void Start(const QStringList& AArgs)
    {
        // The environment is handed over only here, so a test may still change Env between
        // construction and Start.
        Process.setProcessEnvironment(Env);
        Process.start(PirrowPath, AArgs);
        ASSERT_TRUE(Process.waitForStarted());
    }
    // A crash gives -1, which cannot pass for an exit code. A run that never ends fails by the
    // EXPECT, whatever number comes back.
    int Finish()
    {
        EXPECT_TRUE(bustest::WaitFor([&] { return Process.state() == QProcess::NotRunning; }))
            << "pirrow never ended";
        return Process.exitStatus() == QProcess::NormalExit ? Process.exitCode() : -1;
    }
    int Run(const QStringList& AArgs)
    {
        Start(AArgs);
        return Finish();
    }
    QString Log() const { return Read(State.path() + QStringLiteral("/mrlcad/pirrow.log")); }
    // Ends a pirrow that a test left running, and waits for it, before State removes its folder.
    ~TPirrowRun()
    {
        if (Process.state() != QProcess::NotRunning) {
            Process.kill();
            Process.waitForFinished();
        }
    }
};

// Each test gets a program process of its own, a bus client to it and a scratch folder. SetUp
// calls the virtual methods at two stages: ProgramSettings, TerminalFile and MoreSettings run
// before the client is connected and must not use Kvn; OpenSource runs with Kvn connected and has
// to leave a project open.
struct PirrowOverTheBus : ::testing::Test {
    std::unique_ptr<bustest::TProgram> Program;
    std::unique_ptr<TKvn> Kvn;
    QStringList ToolArgs;
    QTemporaryDir Copy;

    virtual QString ProgramSettings() const { return QStringLiteral("[SystemData]\n"); }
    // The built-in terminal symbol names none the library holds: the library's is taken.
    virtual QString TerminalFile() { return TerminalSymbol; }
    // More lines of Pirrow.ini.
    virtual QString MoreSettings() const { return {}; }
    virtual void OpenSource()
    {
        const QString Project = Copy.filePath(QFileInfo(SampleProject).fileName());
        ASSERT_TRUE(QFile::copy(SampleProject, Project));
        // The copy takes over the source's permissions, so a read-only sample would otherwise give
        // a project that cannot be written.
        QFile::setPermissions(Project, QFile::permissions(Project) | QFileDevice::WriteOwner);
        ASSERT_NE(Kvn->OpenProject(Project), 0);
    }
    void SetUp() override
    {
        Program = std::make_unique<bustest::TProgram>(ProgramPath, ProgramSettings());
        // Pirrow.ini is written to the folder that /N: names, so each run started with Args gets
        // the settings written below.
        ToolArgs = {QStringLiteral("/N:") + Program->Settings.path(),
                    QStringLiteral("/SERVERPATH:") + QFileInfo(ProgramPath).absolutePath()};
        QFile Ini(Program->Settings.filePath(QStringLiteral("Pirrow.ini")));
        ASSERT_TRUE(Ini.open(QIODevice::WriteOnly));
        // UTF-16 with its mark, as the program's settings files are.
        const QString Text = QStringLiteral("[Pirrow]\r\nTerminalSymbol=%1\r\n%2")
                                 .arg(TerminalFile(), MoreSettings());
        Ini.write("\xff\xfe", 2);
        // utf16 gives two-byte units in the machine's byte order, so the length is doubled; the
        // mark written above announces the low byte first.
        Ini.write(reinterpret_cast<const char*>(Text.utf16()), Text.size() * 2);
        Ini.close();
        // A started process does not answer on the bus at once, so the client waits until the
        // server is reported running.
        ASSERT_TRUE(bustest::WaitFor([] { return kvn::client::ServerRunning(ProgramPath); }));
        Kvn = bustest::ConnectedClient<TKvn>(String(), false);
        ASSERT_TRUE(Kvn);
        // An ASSERT inside OpenSource leaves only OpenSource; this wrapper makes SetUp stop as
        // well.
        ASSERT_NO_FATAL_FAILURE(OpenSource());
        Kvn->DropPageCache();
    }
    void TearDown() override
    {
        // The client goes first, while the process it talks to is still there.
        Kvn.reset();
        Program.reset();
    }
    QStringList Args(QStringList AMore) const { return ToolArgs + AMore; }
    // The variable holds a list whose first element is the lock's token. An empty list gives 0
    // through value's default, the same as an unlocked program; the tests read another number as
    // held.
    qlonglong LockToken()
    {
        const kvn::bus::TKvnBusObject Doc = Kvn->ApplicationBus()->Get_ActiveDocument();
        const kvn::bus::IKvnDrawingProxy Drawing(kvn::bus::IKvnDocumentProxy(Doc).Get_Drawing());
        return Drawing.Get_SystemVariable(QStringLiteral("UserInterfaceLock"))
            .toList()
            .value(0)
            .toLongLong();
    }
    // One entry per page, in page order, so an index in the result is the page's number. The cache
    // is dropped first because pirrow changes the pages without this client taking part.
    std::vector<int> Functions()
    {
        Kvn->DropPageCache();
        std::vector<int> F;
        for (const TKvnPageInfo& Page : Kvn->Pages())
            F.push_back(Page.Function);
        return F;
    }
    // Functions of 1, 4, 14, 14 give pages 2 and 3. The result rises, so front and back are the
    // first and last plan page.
    std::vector<int> PlanPages()
    {
        std::vector<int> Plan;
        const std::vector<int> F = Functions();
        for (size_t K = 0; K < F.size(); ++K)
            if (F[K] == PlanPageFunction)
                Plan.push_back(int(K));
        return Plan;
    }
    // What a page holds: its symbols' names and files, and its line count.
    struct TPageSeen {
        QStringList Names, Files;
        int Lines = 0;
    };
    // Names and Files run in step, one entry per symbol. File names lose their folder and are put
    // in capitals, so a comparison depends on neither.
    TPageSeen Seen(int APage)
    {
        TPageSeen S;
        for (const int32_t H : Kvn->GetSymbolHandles(APage)) {
            S.Names << Kvn->GetSymbolName(APage, H);
            S.Files << QFileInfo(Kvn->GetSymbolFilename(APage, H)).fileName().toUpper();
        }
        S.Lines = Kvn->GetLineCount(APage);
        return S;
    }
};

TEST_F(PirrowOverTheBus, ANewPlanAddsItsPagesAndAnUpdateReplacesExactlyThose)
{
    {
        plan::TPlanHost Host(*Kvn);
        const QStringList Candidates =
            connplan::CollectIgnoreCandidates(Host, plan::TCriteriasRec(), true, false);
        EXPECT_GT(Candidates.size(), 3) << Candidates.join(u' ').toStdString();
    }
    const std::vector<int> Before = Functions();
    ASSERT_TRUE(std::find(Before.begin(), Before.end(), PlanPageFunction) == Before.end());
    {
        TPirrowRun Run;
        EXPECT_EQ(Run.Run(Args({QStringLiteral("/BATCH")})), 0) << Run.Log().toStdString();
    }
    EXPECT_EQ(LockToken(), 0) << "the program is handed back";
    const std::vector<int> Plan = PlanPages();
    ASSERT_FALSE(Plan.empty());
    // Behind the project's pages (the driver may keep one page between).
    EXPECT_GE(Plan.front(), int(Before.size()));
    // With 5 project pages, numbers 0 to 4, the plan may begin at page 5 or 6; the next check
    // wants it to reach the last page.
    EXPECT_LE(Plan.front(), int(Before.size()) + 1);
    EXPECT_EQ(Plan.back(), int(Functions().size()) - 1);
    const std::vector<int> After = Functions();
    // Compares only the first Before.size() entries: the project's own pages keep their places and
    // functions.
    EXPECT_TRUE(std::equal(Before.begin(), Before.end(), After.begin()));

    TPageSeen First = Seen(Plan.front());
    EXPECT_GT(First.Names.size(), 1) << "symbols in columns";
    EXPECT_GT(First.Lines, 0) << "a line a wire";
    // Every component the candidates offer is drawn, the terminals of the strip too.
    QStringList Drawn;
    for (int P : Plan)
        Drawn << Seen(P).Names;
    for (const char* Name : {"-K1", "-Q1", "+FIELD-M1"})
        EXPECT_TRUE(Drawn.contains(QLatin1String(Name))) << Name;
    EXPECT_TRUE(std::any_of(Drawn.begin(), Drawn.end(), [](const QString& N) {
        return N.startsWith(u"-X1.");
    })) << Drawn.join(u' ').toStdString();

    TStringList Section;
    ASSERT_TRUE(Kvn->ApplicationDataReadSection(Plan.front(), QStringLiteral("Pirrow"), Section));
    EXPECT_TRUE(Section.Text().contains(QStringLiteral("TimeStamp=")))
        << Section.Text().toStdString();
    EXPECT_TRUE(Section.Text().contains(QStringLiteral("ConnLineLength=")));

    // The plan updated unattended, as the project generator runs it: the same pages again.
    const int Pages = int(Functions().size());
    {
        TPirrowRun Run;
        EXPECT_EQ(Run.Run(Args({QStringLiteral("/UPDATE:-1"), QStringLiteral("/BATCH")})), 0)
            << Run.Log().toStdString();
    }
    // Equal page numbers and an equal page count together rule out both a second plan added behind
    // the first and pages left over from it.
    EXPECT_EQ(PlanPages(), Plan);
    EXPECT_EQ(int(Functions().size()), Pages);
    const TPageSeen Again = Seen(Plan.front());
    EXPECT_EQ(Again.Names, First.Names);
    EXPECT_EQ(Again.Lines, First.Lines);
    EXPECT_EQ(LockToken(), 0);

    // "/TEST" keeps the columns' construction frames on the pages.
    {
        TPirrowRun Run;
        // The switch is written here with a dash and in small letters, and has to work like
        // "/TEST".
        EXPECT_EQ(Run.Run(Args({QStringLiteral("/UPDATE:-1"), QStringLiteral("/BATCH"),
                                QStringLiteral("-test")})),
                  0)
            << Run.Log().toStdString();
    }
    EXPECT_EQ(PlanPages(), Plan);
    EXPECT_GT(Seen(Plan.front()).Lines, First.Lines);
}

TEST_F(PirrowOverTheBus, AProjectOfListPagesOnlyEndsWithTheWarningAndTheProgramUnlocked)
{
    QTemporaryDir Dir;
    ASSERT_NE(
        Kvn->CreateProject(QStringLiteral("Lists"), Dir.filePath(QStringLiteral("Lists.PRO"))), 0);
    Kvn->NewPage(0);
    // Pages 0 and 1 get functions 1 and 4, so the project offers pirrow nothing to draw a plan
    // from.
    Kvn->SetPageFunction(0, 1);
    Kvn->SetPageFunction(1, 4);
    Kvn->DropPageCache();
    TPirrowRun Run;
    // Nothing to plan is a warning, not an error: the exit code stays 0, so the log has to be
    // searched for the message.
    EXPECT_EQ(Run.Run(Args({QStringLiteral("/BATCH")})), 0);
    EXPECT_TRUE(Run.Log().contains(GetToolString(51087))) << Run.Log().toStdString();
    EXPECT_EQ(LockToken(), 0);
    EXPECT_TRUE(PlanPages().empty());
}

TEST_F(PirrowOverTheBus, AKilledPirrowLeavesTheProgramUnlocked)
{
    TPirrowRun Run;
    // Started without "/BATCH", pirrow opens its window and stays, which gives the test time to
    // see the lock.
    Run.Start(ToolArgs);
    // The second condition ends the wait at once when pirrow dies early; the assertion below then
    // fails without the wait running out.
    ASSERT_TRUE(bustest::WaitFor(
        [&] { return LockToken() != 0 || Run.Process.state() == QProcess::NotRunning; }));
    ASSERT_NE(LockToken(), 0) << "the window holds the program";
    ::kill(pid_t(Run.Process.processId()), SIGKILL);
    // SIGKILL gives pirrow no chance to release the lock itself, so the program has to notice the
    // loss. That may take a moment, hence the wait.
    EXPECT_TRUE(bustest::WaitFor([&] { return LockToken() == 0; }));
}

// The plans' fixture project, drawn and saved by the program itself (a wire number, a jumper
// between two terminals of a strip, coils wired up and down), its terminals drawn as a terminal
// with two jumper pins.
struct PirrowOnTheFixture : PirrowOverTheBus {
    QString ProgramSettings() const override { return planfixture::ProgramSettings(); }
    // Puts the terminal into Copy and returns its name for Pirrow.ini. SetUp calls this before
    // OpenSource, and PirrowOnTheFixtureLowPages relies on that order when it places X_JUMP.SYM
    // from Copy.
    QString TerminalFile() override
    {
        return planfixture::JumperTerminal(QFileInfo(TerminalSymbol).absolutePath(), Copy.path());
    }
    // Does not call the base version, as the sample project plays no part here. The fixture is
    // built through the running program and then opened from its file.
    void OpenSource() override
    {
        const QString File = Copy.filePath(QStringLiteral("Fixture.PRO"));
        ASSERT_NO_FATAL_FAILURE(planfixture::WriteFixtureProject(
            *Kvn->ApplicationBus(), QFileInfo(TerminalSymbol).absolutePath(), File));
        ASSERT_NE(Kvn->OpenProject(File), 0);
    }
    // Reuses the client's connection and service, so calls through this proxy reach the same
    // program as Kvn's; only the object path is set here.
    kvn::bus::IAppProxy App() const
    {
        const kvn::bus::IKvnApplicationProxy& A = *Kvn->ApplicationBus();
        return kvn::bus::IAppProxy(
            kvn::bus::TKvnBusObject(A.ConnectionName(), A.Service(), QStringLiteral("/App")));
    }
    kvn::bus::IKvnDrawingProxy Drawing() const
    {
        return kvn::bus::IKvnDrawingProxy(
            kvn::bus::IKvnDocumentProxy(Kvn->ApplicationBus()->Get_ActiveDocument()).Get_Drawing());
    }
    struct TLineSeen {
        std::vector<TPoint> Points;
        int Layer = 0;
        bool Electrical = false;
    };
    // Walks the page's lines by index, turns each index into a handle and reads the line through
    // the drawing. That costs several bus calls a line, so the tests read a page once and keep the
    // result. They take front and back of Points, which needs at least one point a line.
    std::vector<TLineSeen> Lines(int APage)
    {
        namespace bus = kvn::bus;
        const bus::IKvnDrawingProxy D = Drawing();
        std::vector<TLineSeen> Result;
        for (int K = 0, N = App().GetLineCount(APage); K < N; ++K) {
            const bus::IKvnLineProxy Line(
                D.GetLineFromHandle(APage, App().GetLineHandle(APage, K)));
            const bus::IKvnPointsProxy Points(Line.Get_Points());
            TLineSeen& L = Result.emplace_back();
            L.Layer = bus::IKvnLayerProxy(Line.Get_Layer()).Get_Index();
            L.Electrical = Line.Get_Electrical();
            for (int P = 0, M = Points.Get_Count(); P < M; ++P) {
                const auto At = bus::IKvnStatusPointProxy(Points.Get_Item(P)).Get_Position();
                L.Points.push_back({int32_t(At.X), int32_t(At.Y)});
            }
        }
        return Result;
    }
    // The pin points of a symbol, the pins of that name when one is given.
    std::vector<TPoint> Pins(int APage, int32_t AHandle, const char* APin = nullptr)
    {
        std::vector<TPoint> Result;
        int32_t X = 0, Y = 0, Z = 0, L = 0;
        Kvn->GetSymbolPos(APage, AHandle, X, Y, Z, L);
        for (int C = 0, N = App().GetSymbolConnectionCount(APage, AHandle); C < N; ++C) {
            if (APin && Kvn->GetSymbolConnectionName(APage, AHandle, C) != QLatin1String(APin))
                continue;
            int32_t Px = 0, Py = 0, Pz = 0;
            Kvn->GetSymbolConnectionPosRel(APage, AHandle, C, Px, Py, Pz);
            // Pin positions are relative to the symbol: a symbol at 20000, 60000 with a pin at 0,
            // -2500 gives the point 20000, 57500.
            Result.push_back({X + Px, Y + Py});
        }
        return Result;
    }
    QStringList Texts(int APage)
    {
        QStringList Result;
        for (int T = 0, N = App().GetTextCount(APage); T < N; ++T) {
            QString Text;
            App().GetText(APage, App().GetTextHandle(APage, T), Text);
            Result << Text;
        }
        return Result;
    }
};

TEST_F(PirrowOnTheFixture, WireNumbersSitOnTheirLinesTheFarEndsAreNamedAndTheJumperIsDrawn)
{
    const std::vector<int> Before = Functions();
    {
        TPirrowRun Run;
        EXPECT_EQ(Run.Run(Args({QStringLiteral("/BATCH")})), 0) << Run.Log().toStdString();
        EXPECT_FALSE(Run.Log().contains(GetToolString(15107))) << Run.Log().toStdString();
    }
    const std::vector<int> Plan = PlanPages();
    ASSERT_FALSE(Plan.empty());
    EXPECT_GE(Plan.front(), int(Before.size()));
    EXPECT_EQ(Plan.back(), int(Functions().size()) - 1);

    // Counted over all plan pages, because the two ends of a wire may be drawn on different ones.
    int WireNos = 0, Jumpers = 0;
    QStringList AllTexts;
    for (const int P : Plan) {
        const std::vector<TLineSeen> PageLines = Lines(P);
        std::vector<TPoint> Ends;
        for (const TLineSeen& L : PageLines) {
            // The construction frames' layer goes without "/TEST".
            EXPECT_NE(L.Layer, 2) << "page " << P;
            // Only electrical lines count as connections. A line that merely passes through a pin
            // has no end there, so IsEnd is false for it.
            if (L.Electrical) {
                Ends.push_back(L.Points.front());
                Ends.push_back(L.Points.back());
            }
        }
        const auto IsEnd = [&](const TPoint& Q) {
            return std::find(Ends.begin(), Ends.end(), Q) != Ends.end();
        };
        std::vector<TPoint> JumperPins;
        for (const int32_t H : Kvn->GetSymbolHandles(P)) {
            const QString File = QFileInfo(Kvn->GetSymbolFilename(P, H)).fileName().toUpper();
            if (File == QStringLiteral("X_JUMP.SYM")) {
                // Only pins named J1 are collected, so a line on another pin of the terminal is
                // not taken for a jumper.
                const std::vector<TPoint> J = Pins(P, H, "J1");
                JumperPins.insert(JumperPins.end(), J.begin(), J.end());
            }
            if (File != QStringLiteral("WIRENO.SYM"))
                continue;
            ++WireNos;
            EXPECT_EQ(Kvn->GetSymbolName(P, H), QStringLiteral("101"));
            // Connected: the line is split at each of its pins.
            for (const TPoint& Q : Pins(P, H))
                EXPECT_TRUE(IsEnd(Q)) << "wire number pin at " << Q.X << ", " << Q.Y;
            // The plan's lines run left and right: the symbol stands unturned.
            EXPECT_EQ(
                kvn::bus::IKvnSymbolProxy(Drawing().GetSymbolFromHandle(P, H)).Get_Direction(), 0);
        }
        for (const TLineSeen& L : PageLines) {
            const auto IsJumperPin = [&](const TPoint& Q) {
                return std::find(JumperPins.begin(), JumperPins.end(), Q) != JumperPins.end();
            };
            // Adds 1 for a line of two points whose ends are two different jumper pins, else 0. A
            // line with a bend or with one end elsewhere is not counted.
            Jumpers += L.Points.size() == 2 && IsJumperPin(L.Points.front()) &&
                       IsJumperPin(L.Points.back()) && L.Points.front() != L.Points.back();
        }
        AllTexts << Texts(P);
    }
    // Both ends of the numbered wire: at -X1's tenth terminal and at -H10's coil.
    EXPECT_EQ(WireNos, 2);
    EXPECT_EQ(Jumpers, 1) << "the first and the sixth terminal of -X1";
    // Each line's text names its far end: the coil -H10 at the terminal, the strip at the coil.
    const auto Names = [&](const char* AName) {
        return std::any_of(AllTexts.begin(), AllTexts.end(),
                           [&](const QString& T) { return T.contains(QLatin1String(AName)); });
    };
    for (const char* Far : {"-H10", "-K1", "-X1", "-X2", "+24V"})
        EXPECT_TRUE(Names(Far)) << Far << ": " << AllTexts.join(u'|').toStdString();

    // The project generator runs it with "/UPDATE:-1" alone: the same pages again, the program
    // handed back.
    const TPageSeen First = Seen(Plan.front());
    {
        TPirrowRun Run;
        // There is no "/BATCH" this time: the update switch alone has to make pirrow end by
        // itself, or Finish fails.
        EXPECT_EQ(Run.Run(Args({QStringLiteral("/UPDATE:-1")})), 0) << Run.Log().toStdString();
    }
    EXPECT_EQ(PlanPages(), Plan);
    const TPageSeen Again = Seen(Plan.front());
    EXPECT_EQ(Again.Names, First.Names);
    EXPECT_EQ(Again.Lines, First.Lines);
    EXPECT_EQ(LockToken(), 0);
}

// The turned layout: the blocks' lines run up and down the page.
struct PirrowOnTheFixtureTurned : PirrowOnTheFixture {
    QString MoreSettings() const override { return QStringLiteral("TopToBottom=0\r\n"); }
};

TEST_F(PirrowOnTheFixtureTurned, WireNumbersOnLinesUpAndDownAreTurned)
{
    {
        TPirrowRun Run;
        EXPECT_EQ(Run.Run(Args({QStringLiteral("/BATCH")})), 0) << Run.Log().toStdString();
    }
    const std::vector<int> Plan = PlanPages();
    ASSERT_FALSE(Plan.empty());
    int WireNos = 0;
    for (const int P : Plan) {
        const std::vector<TLineSeen> PageLines = Lines(P);
        for (const int32_t H : Kvn->GetSymbolHandles(P)) {
            if (QFileInfo(Kvn->GetSymbolFilename(P, H)).fileName().toUpper() !=
                QStringLiteral("WIRENO.SYM"))
                continue;
            ++WireNos;
            // The same symbol is expected at direction 0 in the test of the layout that is not
            // turned.
            EXPECT_EQ(
                kvn::bus::IKvnSymbolProxy(Drawing().GetSymbolFromHandle(P, H)).Get_Direction(),
                900);
            // Its line runs up and down through it, split at its pins.
            for (const TPoint& Q : Pins(P, H)) {
                // Counts the lines that end at this pin. Without the check after the loop, a pin
                // that no line touches would pass, as the comparison of X would never run.
                int Ends = 0;
                for (const TLineSeen& L : PageLines) {
                    if (L.Points.front() != Q && L.Points.back() != Q)
                        continue;
                    ++Ends;
                    EXPECT_EQ(L.Points.front().X, L.Points.back().X) << "at " << Q.X << ", " << Q.Y;
                }
                EXPECT_GT(Ends, 0) << "at " << Q.X << ", " << Q.Y;
            }
        }
    }
    EXPECT_EQ(WireNos, 2);
}

// Pages as low as the plan allows, one column, and below the fixture a strip -X9 of 24 terminals
// with jumper pins, each wired to a contact, all jumpered together: the jumper runs over the page
// ends.
struct PirrowOnTheFixtureLowPages : PirrowOnTheFixture {
    // Has to be large enough for the strip to need more than one page at the margin set below; the
    // test asserts cuts on at least two pages.
    static constexpr int Terminals = 24;
    QString MoreSettings() const override
    {
        // No title block: it would take the little height the margin leaves.
        return QStringLiteral("TopMargin=180000\r\nOneColumn=1\r\nPageHeader=\r\n");
    }
    void OpenSource() override
    {
        ASSERT_NO_FATAL_FAILURE(PirrowOnTheFixture::OpenSource());
        const QString Contact =
            QDir(QFileInfo(TerminalSymbol).absolutePath()).filePath(QStringLiteral("IEC_NO.SYM"));
        const QString Jumpered = Copy.filePath(QStringLiteral("X_JUMP.SYM"));
        // The strip runs from left to right at height 60000, from X 20000 for K = 0 to 365000 for
        // K = 23.
        const auto At = [](int K) { return TPoint{20000 + 15000 * K, 60000}; };
        const kvn::bus::IKvnDrawingProxy D = Drawing();
        // Set before the first line is placed, so that the wires and links below are electrical
        // lines.
        Kvn->SetElectricalLines(true);
        for (int K = 0; K < Terminals; ++K) {
            const TPoint P = At(K);
            const int32_t T = App().PlaceSymbol(Jumpered, 0, P.X, P.Y, 0, 0);
            const int32_t C = App().PlaceSymbol(Contact, 0, P.X, P.Y - 30000, 0, 0);
            ASSERT_TRUE(T != 0 && C != 0);
            App().SetSymbolText(0, T, QStringLiteral("-X9"), {}, {}, {});
            // Adding 10 keeps the number at two digits: the contacts are named -K910 to -K933, so
            // no two share a name.
            App().SetSymbolText(0, C, QStringLiteral("-K9%1").arg(K + 10), {}, {}, {});
            // The wire runs from height 57500, just under the terminal, down to 35000, above the
            // contact at 30000.
            ASSERT_NE(App().PlaceLine(0, 0, P.X, P.Y - 2500, 0, P.X, P.Y - 25000, 0), 0);
            if (K > 0) {
                // Links each terminal to the one before it at height 62500, so 24 terminals get 23
                // links; the first has nothing to its left.
                const int32_t L =
                    App().PlaceLine(0, 0, At(K - 1).X, P.Y + 2500, 0, P.X, P.Y + 2500, 0);
                ASSERT_NE(L, 0);
                kvn::bus::IKvnLineProxy(D.GetLineFromHandle(0, L)).Set_JumperLink(true);
            }
        }
        Kvn->CreateJoins(0);
    }
};

TEST_F(PirrowOnTheFixtureLowPages, AJumperOverPageEndsRunsToTheRowEndsNumberedOnEveryPage)
{
    {
        TPirrowRun Run;
        EXPECT_EQ(Run.Run(Args({QStringLiteral("/BATCH")})), 0) << Run.Log().toStdString();
    }
    const std::vector<int> Plan = PlanPages();
    ASSERT_FALSE(Plan.empty());
    // One cut end of the jumper: the terminal's pin, the free end at the row's edge, and what is
    // drawn there. Numbers takes the page's texts that begin with a digit, not only those beside
    // this cut.
    struct TCut {
        int Page;
        TPoint Pin, End;
        QStringList Numbers;
        int Stubs = 0;
    };
    std::vector<TCut> Cuts;
    for (const int P : Plan) {
        std::vector<TPoint> JumperPins;
        for (const int32_t H : Kvn->GetSymbolHandles(P)) {
            if (QFileInfo(Kvn->GetSymbolFilename(P, H)).fileName().toUpper() ==
                QStringLiteral("X_JUMP.SYM")) {
                const std::vector<TPoint> J = Pins(P, H, "J1");
                JumperPins.insert(JumperPins.end(), J.begin(), J.end());
            }
        }
        const auto IsPin = [&](const TPoint& Q) {
            return std::find(JumperPins.begin(), JumperPins.end(), Q) != JumperPins.end();
        };
        const std::vector<TLineSeen> PageLines = Lines(P);
        for (const TLineSeen& L : PageLines) {
            const TPoint A = L.Points.front(), B = L.Points.back();
            // Exactly one end on a jumper pin marks a cut. A jumper within the page has both ends
            // on pins and other lines have none, so neither is taken. The end on the pin becomes
            // Pin whichever way the line was drawn.
            if (L.Electrical && IsPin(A) != IsPin(B))
                Cuts.push_back({P, IsPin(A) ? A : B, IsPin(A) ? B : A, {}, 0});
        }
        for (TCut& C : Cuts) {
            if (C.Page != P)
                continue;
            for (const TLineSeen& L : PageLines) {
                const TPoint A = L.Points.front(), B = L.Points.back();
                // A stub is a line that is not electrical, touches the free end and is 1000 long.
                // For a line along one axis the sum of both distances is its length: from 5000, 0
                // to 6000, 0 it is 1000 + 0.
                if (!L.Electrical && (A == C.End || B == C.End) &&
                    std::abs(A.X - B.X) + std::abs(A.Y - B.Y) == 1000)
                    ++C.Stubs;
            }
            for (const QString& T : Texts(P))
                if (!T.isEmpty() && T.front().isDigit())
                    C.Numbers << T;
        }
    }
    // Each page end cuts the jumper: a line to the row end on the page before, one from the row
    // start on the page after, each with its stub, all numbered 1.
    ASSERT_GE(Cuts.size(), 2u);
    // The map sorts by page, so begin is the first page with a cut and rbegin the last. It points
    // into Cuts, which must not grow from here on.
    std::map<int, std::vector<const TCut*>> ByPage;
    for (const TCut& C : Cuts)
        ByPage[C.Page].push_back(&C);
    ASSERT_GE(ByPage.size(), 2u) << "the strip runs over pages";
    for (const TCut& C : Cuts) {
        SCOPED_TRACE(C.Page);
        EXPECT_EQ(C.End.X, C.Pin.X) << "straight on along the column";
        EXPECT_EQ(C.Stubs, 1);
        EXPECT_FALSE(C.Numbers.isEmpty());
        for (const QString& N : C.Numbers)
            EXPECT_EQ(N, QStringLiteral("1"));
    }
    // The first page's cut runs down from its last terminal, the last page's up to its first.
    EXPECT_EQ(ByPage.begin()->second.size(), 1u);
    // Y grows upwards, so a smaller Y at the free end means down. A page in between may be cut at
    // both its ends, so only the outer two are held to one cut.
    EXPECT_LT(ByPage.begin()->second.front()->End.Y, ByPage.begin()->second.front()->Pin.Y);
    EXPECT_EQ(ByPage.rbegin()->second.size(), 1u);
    EXPECT_GT(ByPage.rbegin()->second.front()->End.Y, ByPage.rbegin()->second.front()->Pin.Y);
}

TEST(PirrowWithoutProgram, NoProgramGivesOneErrorAndExitCodeOne)
{
    // No fixture is used, so the test has started no program, and the empty folder given as server
    // path offers none to start.
    QTemporaryDir Empty, Home;
    TPirrowRun Run;
    EXPECT_EQ(Run.Run({QStringLiteral("/N:") + Home.path(),
                       QStringLiteral("/SERVERPATH:") + Empty.path(), QStringLiteral("/BATCH")}),
              1);
    // The message is counted, not just looked for, so an error reported twice fails as well.
    EXPECT_EQ(Run.Log().count(GetToolString(5023)), 1) << Run.Log().toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication App(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has taken its own options out of argv by now, so argc counts the program's
    // name and the four arguments.
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s <program> <pirrow> <sample project> <terminal symbol>\n",
                     argv[0]);
        // 2 keeps a wrong call apart from failed tests, for which RUN_ALL_TESTS returns 1.
        return 2;
    }
    ProgramPath = QString::fromLocal8Bit(argv[1]);
    PirrowPath = QString::fromLocal8Bit(argv[2]);
    SampleProject = QString::fromLocal8Bit(argv[3]);
    TerminalSymbol = QString::fromLocal8Bit(argv[4]);
    // Has to come before the first test: GetToolString supplies the messages that are compared
    // with pirrow's log, and TPirrowRun names the same folder to pirrow.
    ToolStrings().SetProgramFolder(QFileInfo(ProgramPath).absolutePath());
    ProgramStrings().SetProgramFolder(QFileInfo(ProgramPath).absolutePath());
    return RUN_ALL_TESTS();
}
