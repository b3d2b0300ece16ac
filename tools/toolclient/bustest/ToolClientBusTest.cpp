// The real program under a private session bus (the test runs under dbus-run-session): a tool
// starts it when none runs and binds to it, cleans the instance table of dead records only,
// connects through the program-type table, reads the sample project through the facade's
// pipelined runs (the same as one call at a time, in a few waits) and asks the program for
// designation texts once each.
// Arguments: the program, the sample project.

#include "tools/toolclient/HostConnection.h"
#include "tools/toolclient/Kvn.h"

#include "libraries/automation/client/KvnClient.h"
#include "platform/rtl/Classes.h"
#include "platform/system/InstanceTable.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/bustest/BusProgram.h"

#include "libraries/automation/abi/OleApplicationProxy.h"
#include "libraries/automation/abi/OleDrawingProxy.h"
#include "libraries/automation/abi/OleProjectProxy.h"
#include "libraries/automation/abi/OleSymbolProxy.h"
#include "libraries/automation/dbus/BusObject.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

#include <signal.h>

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in QString's own
// namespace, the global one. A failed comparison then shows the text in quotes.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Both are empty until main fills them, so they may only be read in test bodies, which run after
// that.
QString ProgramPath;
QString SampleProject;

// The base takes ProgramPath when an object is made, so an object of this type belongs inside a
// test and never at namespace scope.
struct TProgram : bustest::TProgram {
    TProgram() : bustest::TProgram(ProgramPath, QStringLiteral("[SystemData]\n")) {}
};

// Counts the waits of one step as the difference of a running counter: 10 before and 12 after give
// 2. Whatever else waits inside the step is counted too, so reference values are read outside it.
template <class F> std::uint64_t RoundTrips(F&& AStep)
{
    const std::uint64_t Before = kvn::bus::AwaitedRoundTrips();
    AStep();
    return kvn::bus::AwaitedRoundTrips() - Before;
}

// The id of a process that has ended.
std::uint32_t EndedProcess()
{
    QProcess P;
    P.start(QStringLiteral("/bin/true"), {});
    EXPECT_TRUE(P.waitForFinished(bustest::HangLimitMs));
    return std::uint32_t(P.processId());
}

} // namespace

TEST(ToolClientOverTheBus, AToolStartsTheProgramWhenNoneRunsAndBindsToIt)
{
    QTemporaryDir Settings, Runtime;
    // The XDG base directory specification asks for a runtime directory that its owner alone can
    // access.
    QFile::setPermissions(Runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A started program inherits this environment, so both variables must be set before
    // StartHostIfNeeded. The offscreen platform lets a Qt program run without a display.
    qputenv("XDG_RUNTIME_DIR", Runtime.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QFile Ini(Settings.filePath(QStringLiteral("KvnCad.INI")));
    ASSERT_TRUE(Ini.open(QIODevice::WriteOnly));
    Ini.write("[SystemData]\n");
    Ini.close();
    const QString Folder = QFileInfo(ProgramPath).absolutePath();
    const QStringList Args = {QStringLiteral("/N:") + Settings.path(),
                              QStringLiteral("/SERVERPATH:") + Folder};
    // Everything below rests on an empty start: with a program already running, the connection
    // would prove nothing about starting one.
    ASSERT_FALSE(kvn::client::ServerRunning(ProgramPath));
    EXPECT_TRUE(kvn::client::ConnectToRunningHost(QString::fromLatin1(kvn::client::HostStartList),
                                                  Args, QStringLiteral("/nowhere/"))
                    .IsNil())
        << "nothing runs and nothing is started";

    // The arguments are those for which connecting alone has just given nil, so an object now
    // comes from the start. The folder passed last is no place to find a program, which leaves
    // /SERVERPATH: in Args to name it.
    const kvn::bus::TKvnBusObject App =
        kvn::client::StartHostIfNeeded(Args, QStringLiteral("/nowhere/"));
    ASSERT_FALSE(App.IsNil());
    EXPECT_TRUE(kvn::client::ServerRunning(ProgramPath));
    {
        // The block ends this client before Quit is sent to the program below.
        TKvn Kvn(App);
        // The two requirements lie on either side of the running version: it is new enough for 1.0
        // and too old for 999.0.
        EXPECT_FALSE(Kvn.CheckKvnVersionToOld(QStringLiteral("1.0")));
        EXPECT_TRUE(Kvn.CheckKvnVersionToOld(QStringLiteral("999.0")));
        // A second start finds the running one.
        EXPECT_EQ(kvn::client::StartHostIfNeeded(Args, QStringLiteral("/nowhere/")).Service(),
                  App.Service());
    }
    // The program started by the tool is no child of this process: its end is awaited by its
    // id, since it still writes into its settings folder after its record is gone.
    TKvnSharedData Table;
    ASSERT_TRUE(Table.Open());
    pid_t Started = 0;
    // The id must be read before Quit, while the program's record still stands in the table.
    for (int I = 0; I < Table.Block()->Count; ++I)
        if (Table.GetItem(I).FileName() == QFileInfo(ProgramPath).absoluteFilePath())
            Started = pid_t(Table.GetItem(I).ProcessID);
    // With an id of 0 the kill probe below would address this process's own group, which exists,
    // and the wait could only run out.
    ASSERT_NE(Started, 0);
    kvn::bus::IKvnApplicationProxy(App).Quit();
    EXPECT_TRUE(bustest::WaitFor([&] { return !kvn::client::ServerRunning(ProgramPath); }));
    // Signal 0 delivers nothing and only tests whether the id exists; a result other than 0 ends
    // the wait. The temporary folders are removed when the test returns, so this has to come last.
    EXPECT_TRUE(bustest::WaitFor([&] { return ::kill(Started, 0) != 0; }));
}

TEST(ToolClientOverTheBus, KillServersDropsADeadRecordAndKeepsTheLiveProgram)
{
    TProgram Program;
    // The table is opened and counted only once the program has entered its own record; otherwise
    // the count of 2 below could not be relied on.
    ASSERT_TRUE(bustest::WaitFor([] { return kvn::client::ServerRunning(ProgramPath); }));
    TKvnSharedData Table;
    ASSERT_TRUE(Table.Open());
    TProgramInstance Dead;
    Dead.ProcessID = EndedProcess();
    Dead.SetFileName(QStringLiteral("/opt/gone/mrlcad"));
    Dead.TlbMajorVersion = 2;
    Table.Add(Dead);
    ASSERT_EQ(Table.Block()->Count, 2u) << "the dead record is planted";
    EXPECT_TRUE(kvn::client::RunKillServers({QStringLiteral("/killservers")}));
    // The count says that one record went, and the file name below says which one stayed. The
    // count is asserted first because GetItem(0) needs a record to read.
    ASSERT_EQ(Table.Block()->Count, 1u);
    EXPECT_EQ(Table.GetItem(0).FileName(), QFileInfo(ProgramPath).absoluteFilePath());
    EXPECT_TRUE(kvn::client::ServerRunning(ProgramPath));
}

TEST(ToolClientOverTheBus, TheProgramTypeFindsTheRunningProgramAndOnlyAnExecutableNamesOne)
{
    TProgram Program;
    ASSERT_TRUE(bustest::WaitFor([] { return kvn::client::ServerRunning(ProgramPath); }));
    const QString Folder = QFileInfo(ProgramPath).absolutePath() + u'/';
    // An empty program type gives the default file name, without its folder.
    EXPECT_EQ(kvn::client::ServerFileOfProgramType(QString(), Folder), QStringLiteral("mrlcad"));
    QTemporaryDir Settings;
    const QStringList Args = {QStringLiteral("/N:") + Settings.path(),
                              QStringLiteral("/SERVERPATH:") + Folder};
    // No settings file: the program type is empty, and the running program is the one.
    kvn::bus::TKvnBusObject App;
    // A nil object right after the start is no failure yet, so connecting is repeated until an
    // object comes or the time is up.
    EXPECT_TRUE(bustest::WaitFor([&] {
        App = kvn::client::ConnectKvnComServer(Args, Folder);
        return !App.IsNil();
    }));
    // The settings file appears only now. The same Args connected a moment ago, so the refusal
    // below comes from the program type in it and not from a program that cannot be reached.
    QFile Ini(Settings.filePath(QStringLiteral("KvnCad.INI")));
    ASSERT_TRUE(Ini.open(QIODevice::WriteOnly));
    Ini.write("[SystemData]\nProgramType=OTHER\n");
    Ini.close();
    try {
        kvn::client::ConnectKvnComServer(Args, Folder);
        ADD_FAILURE() << "an unknown program type connected";
    } catch (const kvn::client::EKvnComClient& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Wrong KORVANE COM server"));
    }
}

TEST(ToolClientOverTheBus, BulkReadsEqualOneCallAtATimeInAFewWaits)
{
    TProgram Program;
    QTemporaryDir Folder;
    // The program opens a copy, so nothing it writes can reach the sample project that the other
    // test uses as well.
    const QString Copy = Folder.filePath(QStringLiteral("Reads.PRO"));
    ASSERT_TRUE(QFile::copy(SampleProject, Copy));
    std::unique_ptr<TKvn> Kvn;
    // The constructor throws while it cannot connect, which counts here as not yet. An error that
    // lasts shows up only as a wait that ran out, with Kvn still null.
    ASSERT_TRUE(bustest::WaitFor([&] {
        try {
            Kvn = std::make_unique<TKvn>(QStringLiteral("1.0"), false);
            return true;
        } catch (const Exception&) {
            return false;
        }
    }));
    // A program older than required is refused, naming both versions.
    try {
        TKvn TooOld(QStringLiteral("999.0"), false);
        ADD_FAILURE() << "a program older than 999.0 was taken";
    } catch (const ETools& E) {
        EXPECT_TRUE(E.Message().contains(QStringLiteral("999.0"))) << E.Message().toStdString();
        // The running version is expected directly after a carriage return, and its first
        // character is enough to find it: for a version 2.5 the search is for the return followed
        // by 2.
        EXPECT_TRUE(E.Message().contains(u'\r' + Kvn->KvnVersion().left(1)))
            << E.Message().toStdString();
    }
    ASSERT_NE(Kvn->OpenProject(Copy), 0);
    const kvn::bus::TKvnBusObject Project = Kvn->GetActiveOleProjectBus();
    ASSERT_FALSE(Project.IsNil());
    EXPECT_EQ(kvn::bus::IKvnDocumentProxy(Project).Get_Handle(), Kvn->GetActiveProjectHandle());
    EXPECT_TRUE(Kvn->GetProjectFromHandleBus(-1).IsNil());
    const int Pages = Kvn->GetPageCount();
    ASSERT_GT(Pages, 0);
    // The single calls give the reference values. They are made outside RoundTrips, so their waits
    // do not count against the bulk read.
    QStringList OneByOne;
    for (int P = 0; P < Pages; ++P)
        OneByOne.append(Kvn->GetPageNumber(P));
    std::unique_ptr<TStringList> Numbers;
    const std::uint64_t PageWaits = RoundTrips([&] { Numbers = Kvn->GetPageNumbers(); });
    ASSERT_EQ(Numbers->Count(), Pages);
    for (int P = 0; P < Pages; ++P)
        EXPECT_EQ(Numbers->Strings(P), OneByOne[P]) << P;
    // The limit does not grow with the project: one wait a page would break it from five pages on.
    EXPECT_LE(PageWaits, 4u);

    int Symbols = 0;
    for (int P = 0; P < Pages; ++P) {
        const std::vector<int32_t> Handles = Kvn->GetSymbolHandles(P);
        ASSERT_EQ(int(Handles.size()), Kvn->GetSymbolCount(P));
        std::vector<TKvnSymText> Texts;
        const std::uint64_t Waits = RoundTrips([&] { Texts = Kvn->GetSymbolTexts(P, Handles); });
        // One wait, and one more for each full window, by integer division. Were the window 100,
        // then 99 symbols would be allowed 1 wait, 100 would be allowed 2 and 250 would be allowed
        // 3.
        EXPECT_LE(Waits, 1 + Handles.size() / KvnBulkWindow);
        const std::vector<int> Types = Kvn->GetSymbolTypes(P, Handles);
        const std::vector<int> PinCounts = Kvn->GetSymbolConnectionCounts(P, Handles);
        for (size_t K = 0; K < Handles.size(); ++K) {
            EXPECT_EQ(Texts[K].Name, Kvn->GetSymbolName(P, Handles[K]));
            EXPECT_EQ(Texts[K].FunctionText, Kvn->GetSymbolFunctionText(P, Handles[K]));
            EXPECT_EQ(Types[K], Kvn->GetSymbolType(P, Handles[K]));
            EXPECT_EQ(PinCounts[K], Kvn->GetSymbolConnectionCount(P, Handles[K]));
            // A pin is asked for by its symbol's handle and its index from 0. A symbol without
            // connections leaves the list empty, so the bulk call must take an empty list too.
            std::vector<std::pair<int32_t, int>> Pins;
            for (int C = 0; C < PinCounts[K]; ++C)
                Pins.emplace_back(Handles[K], C);
            const std::vector<TKvnPinText> PinTexts = Kvn->GetConnectionTexts(P, Pins);
            // Answers are matched by position: entry C must belong to the pair that was put in at
            // C.
            for (int C = 0; C < PinCounts[K]; ++C)
                EXPECT_EQ(PinTexts[size_t(C)].Name, Kvn->GetSymbolConnectionName(P, Handles[K], C));
        }
        Symbols += int(Handles.size());
    }
    // Without this, a project that has no symbols would pass the loops above with nothing
    // compared.
    EXPECT_GT(Symbols, 0);
    const std::vector<TKvnSymbolRef> All = Kvn->GetAllSymbolHandles();
    // The list over all pages must hold as many symbols as the pages gave one by one, neither
    // dropping nor repeating any.
    ASSERT_EQ(int(All.size()), Symbols);
    const std::vector<TKvnSymText> AllTexts = Kvn->GetSymbolTexts(All);
    for (size_t K = 0; K < All.size(); ++K)
        EXPECT_EQ(AllTexts[K].Name, Kvn->GetSymbolName(All[K].Page, All[K].Handle));
    std::vector<TKvnSymbolRef> Together;
    // The call fills Together with the symbols and returns their texts. Both are indexed alike and
    // must keep the order of GetAllSymbolHandles.
    const std::vector<TKvnSymText> TogetherTexts = Kvn->GetAllSymbolTexts(Together);
    ASSERT_EQ(Together.size(), All.size());
    for (size_t K = 0; K < All.size(); ++K) {
        EXPECT_EQ(Together[K].Handle, All[K].Handle);
        EXPECT_EQ(TogetherTexts[K].Name, AllTexts[K].Name);
    }
}

TEST(ToolClientOverTheBus, WithReferenceFlagsEndAsAskedWhetherOrNotASymbolShowedSoBefore)
{
    TProgram Program;
    QTemporaryDir Folder;
    const QString Copy = Folder.filePath(QStringLiteral("Flags.PRO"));
    ASSERT_TRUE(QFile::copy(SampleProject, Copy));
    std::unique_ptr<TKvn> Kvn;
    ASSERT_TRUE(bustest::WaitFor([&] {
        try {
            Kvn = std::make_unique<TKvn>(QStringLiteral("1.0"), false);
            return true;
        } catch (const Exception&) {
            return false;
        }
    }));
    ASSERT_NE(Kvn->OpenProject(Copy), 0);
    const kvn::bus::IKvnDrawingProxy Drawing(
        kvn::bus::IKvnDocumentProxy(Kvn->GetActiveOleProjectBus()).Get_Drawing());
    // Reads the flag from the program anew at each call and past the facade, so the check does not
    // lean on the code it tests.
    const auto Shown = [&](int32_t AHandle) {
        return kvn::bus::IKvnSymbolProxy(Drawing.GetSymbolFromHandle(-1, AHandle))
            .Get_WithReference();
    };
    std::vector<int32_t> Handles;
    // Takes the first six symbols, going on to further pages as needed. The outer condition stops
    // asking for pages once six are found, the inner one cuts a page short.
    for (int P = 0; P < Kvn->GetPageCount() && Handles.size() < 6; ++P)
        for (const int32_t H : Kvn->GetSymbolHandles(P))
            if (Handles.size() < 6)
                Handles.push_back(H);
    ASSERT_EQ(Handles.size(), 6u);
    // Half of them asked to keep their flag, half to turn it over; then all back again.
    std::vector<std::pair<int32_t, bool>> Asked;
    // Even positions ask for the flag as it is, odd ones for its opposite: six symbols that all
    // show false are asked for false, true, false, true, false, true.
    for (size_t K = 0; K < Handles.size(); ++K)
        Asked.emplace_back(Handles[K], K % 2 ? !Shown(Handles[K]) : Shown(Handles[K]));
    for (int Round = 0; Round < 2; ++Round) {
        Kvn->SetSymbolsWithReference(Asked);
        for (const auto& [Handle, Flag] : Asked)
            EXPECT_EQ(Shown(Handle), Flag) << Handle << " in round " << Round;
        // Every symbol now shows what was asked, so turning all six over makes the next round one
        // in which each flag differs.
        for (auto& A : Asked)
            A.second = !A.second;
    }
    // A handle the project does not have is refused.
    try {
        // The unknown handle stands behind a valid one, so a good first answer must not hide it.
        // TWithReferenceSteps throws on a nil symbol in Read, before it has the symbols that
        // SendSet needs.
        Kvn->SetSymbolsWithReference({{Handles.front(), true}, {-12345, true}});
        ADD_FAILURE() << "an unknown symbol was taken";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "Error setting reference on symbol (Symbol.WithReference)");
    }
}

TEST(ToolClientOverTheBus, DesignationTextsAreAskedOnceEachAndPrefetchedInOneRun)
{
    TProgram Program;
    std::unique_ptr<TKvn> Kvn = bustest::ConnectedClient<TKvn>(QString(), false);
    ASSERT_TRUE(Kvn);
    // GetDisplayText takes no client, so the connection has to be the global one. The local
    // pointer gives up its ownership here.
    SetGlobalKvn(Kvn.release());
    // A text remembered from earlier would make the first read cost no wait and fail the check on
    // FirstWaits.
    ResetRefDesDisplay();
    const TRefDes K1 = TRefDes::MakeRefDes(QStringLiteral("K1"), QStringLiteral("=A1"),
                                           QStringLiteral("+L1"), QString());
    String First;
    const std::uint64_t FirstWaits = RoundTrips([&] { First = K1.GetDisplayText(); });
    EXPECT_TRUE(First.contains(QStringLiteral("K1"))) << First.toStdString();
    EXPECT_GE(FirstWaits, 1u);
    // The second read must be answered from memory, with the same text and no wait.
    EXPECT_EQ(RoundTrips([&] { EXPECT_EQ(K1.GetDisplayText(), First); }), 0u);

    std::vector<TRefDes> Many;
    // The names run from K2 to K301, all different and none of them K1, so no text is known before
    // the prefetch.
    for (int K = 0; K < 300; ++K)
        Many.push_back(TRefDes::MakeRefDes(QStringLiteral("K%1").arg(K + 2), QStringLiteral("=A1"),
                                           QString(), QString()));
    const std::uint64_t BatchWaits = RoundTrips([&] { PrefetchDisplayTexts(Many); });
    EXPECT_LE(BatchWaits, 2u);
    EXPECT_EQ(RoundTrips([&] {
                  for (const TRefDes& R : Many)
                      EXPECT_FALSE(R.GetDisplayText().isEmpty());
              }),
              0u);
    // The client, the formatter and the remembered texts are global and would outlive the test.
    // They are dropped while Program, a local, still runs.
    SetGlobalKvn(nullptr);
    SetRefDesFormatter({});
    ResetRefDesDisplay();
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has already taken its own flags out of argv, so only the two paths count:
    // with one filter flag argc falls from 4 to 3.
    if (argc < 3) {
        std::fprintf(stderr, "usage: toolclient_bus_test <program> <sample project>\n");
        return 2;
    }
    // Links are resolved here because the tests compare this path with the file name in the
    // instance table. A path that does not exist gives an empty string, which shows up in the
    // tests and not as a usage error.
    ProgramPath = QFileInfo(QString::fromLocal8Bit(argv[1])).canonicalFilePath();
    SampleProject = QFileInfo(QString::fromLocal8Bit(argv[2])).canonicalFilePath();
    // The tool texts come from the language library beside the program, as a tool installed
    // there finds them.
    ToolStrings().SetProgramFolder(QFileInfo(ProgramPath).absolutePath() + u'/');
    return RUN_ALL_TESTS();
}
