// The plan data read from the real program under a private session bus (the test runs under
// dbus-run-session): the sample project's terminal strip with the components on its two sides,
// in a few waits, and the program's terminal list freed on every way out.
// Arguments: the program, the sample project.

#include "tools/plans/core/PlanCableSettings.h"
#include "tools/plans/core/PlanDriver.h"
#include "tools/plans/core/PlanRoutines.h"
#include "tools/plans/core/PlanSymbols.h"
#include "tools/plans/core/PlanTermList.h"
#include "tools/plans/core/bustest/FixtureProject.h"

#include "tools/plans/core/tests/PlanTestDiagram.h"
#include "tools/toolclient/Kvn.h"
#include "tools/toolkit/ToolCrashReporter.h"

#include "foundation/UnicodeFile.h"
#include "plugins/base/PlanGlobals.h"

#include "libraries/automation/abi/OleDrawingProxy.h"
#include "libraries/automation/abi/OleLibTypeProxy.h"
#include "libraries/automation/abi/OleLineProxy.h"
#include "libraries/automation/abi/OlePageProxy.h"
#include "libraries/automation/abi/OleProjectProxy.h"
#include "libraries/automation/abi/OleSymbolProxy.h"
#include "libraries/automation/abi/OleSymbolTextsProxy.h"
#include "libraries/automation/abi/OleTextProxy.h"
#include "libraries/automation/dbus/BusObject.h"
#include "platform/rtl/Classes.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"
#include "plugins/base/bustest/BusProgram.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Both paths are set by main before the tests run. They are canonical, so they no longer depend on
// the working directory, and a path to a file that does not exist comes out empty.
QString ProgramPath;
QString SampleProject;

using namespace plan;

// Each test gets a program of its own, a client connected to it and a private copy of the sample
// project, so what one test changes in pages or symbols is not seen by the next.
struct PlansDataOverTheBus : ::testing::Test {
    std::unique_ptr<bustest::TProgram> Program;
    QTemporaryDir Folder;
    // A borrowed pointer: SetUp hands the client over to SetGlobalKvn, and TearDown clears that
    // global. It must not be used or deleted after that.
    TKvn* Kvn = nullptr;
    int32_t Project = 0;

    void SetUp() override
    {
        // The program has to be up before ConnectedClient below, which needs it on the bus.
        Program =
            std::make_unique<bustest::TProgram>(ProgramPath, QStringLiteral("[SystemData]\n"));
        std::unique_ptr<TKvn> Made = bustest::ConnectedClient<TKvn>(QString(), false);
        ASSERT_TRUE(Made);
        // Taken before release(), which leaves Made empty.
        Kvn = Made.get();
        // The current facade formats the designations.
        SetGlobalKvn(Made.release());
        ResetRefDesDisplay();
        // The tests add and remove pages, so they work on a copy in the temporary folder and the
        // sample itself stays as it is. QFile::copy does not overwrite, which a fresh folder for
        // each test makes harmless.
        const QString Copy = Folder.filePath(QStringLiteral("Plan.PRO"));
        ASSERT_TRUE(QFile::copy(SampleProject, Copy));
        Project = Kvn->OpenProject(Copy);
        ASSERT_NE(Project, 0);
    }
    void TearDown() override
    {
        // The global client is cleared while the program still runs, so nothing reaches through it
        // to a program that has ended. This also runs when an ASSERT in SetUp has failed, when Kvn
        // may still be null.
        SetGlobalKvn(nullptr);
        SetRefDesFormatter({});
        ResetRefDesDisplay();
        Program.reset();
    }
};

// Shared by the reading tests: the middle callback answers false whenever it is asked and the two
// others are left empty, so nothing cuts a run short.
const TPlanRun Running{{}, [] { return false; }, {}};

using bustest::RoundTripsOf;

TEST_F(PlansDataOverTheBus, TheSampleStripWithItsFuseAndMotorInAFewWaits)
{
    TPlanHost Host(*Kvn);
    Host.SetSourceProject(Project);
    std::unique_ptr<TKvnTerminalPlanData> Data;
    // RoundTripsOf returns the number of waits spent inside the lambda, so the plan data itself
    // comes out through the captured Data.
    const std::uint64_t Waits = RoundTripsOf(
        [&] { Data = CreateTerminalPlanData(Host, {}, false, false, eiBoth, Running); });
    ASSERT_TRUE(Data);
    // A fixed number of runs, whatever the number of rows.
    EXPECT_LE(Waits, 30u);
    // The flag tells whether the program still holds a terminal list for this client. It has to be
    // down again once the data is built.
    EXPECT_FALSE(TKvn::KvnListsInitialized().TermListInitialized);
    // Counts the terminals with something on their external side. The final check for 4 also
    // proves that the expectations inside the loop were reached.
    int Wired = 0;
    for (const auto& Item : Data->TerminalList->Items) {
        if (Item->ExternalConnections.empty())
            continue;
        ++Wired;
        EXPECT_TRUE(Item->Terminal->Name().contains(QStringLiteral("X1")))
            << Item->Terminal->Name().toStdString();
        // A fatal check, because the code below takes the first internal connection. The external
        // one is known to exist from the empty() test above.
        ASSERT_EQ(Item->InternalConnections.size(), 1u);
        // ConnectedSymbolIndex is a position in the symbol list of its own side, not a symbol
        // handle, so external and internal connections must be looked up in different lists.
        const TKvnSymbol* Ext =
            Data->ExternalSymbols->Items(Item->ExternalConnections[0]->ConnectedSymbolIndex);
        EXPECT_TRUE(Ext->ComponentName.contains(QStringLiteral("M1")))
            << Ext->ComponentName.toStdString();
        // Wired was already counted up, so the first three wired terminals must lead to the fuse
        // while the fourth is left out of this check.
        if (Wired < 4) {
            const TKvnSymbol* Int =
                Data->InternalSymbols->Items(Item->InternalConnections[0]->ConnectedSymbolIndex);
            EXPECT_TRUE(Int->ComponentName.contains(QStringLiteral("F2")))
                << Int->ComponentName.toStdString();
        }
    }
    EXPECT_EQ(Wired, 4);

    // Full names come from the object model over the bus too, and choose the terminals.
    const String First = (*Data->TerminalList)[0].Terminal->FullRefID;
    // An empty name would make the selection below meaningless.
    ASSERT_FALSE(First.isEmpty());
    TStringList Included;
    // The selection is given in lower case, while the items that come back are compared with the
    // name in its original case.
    Included.Add(First.toLower());
    // A second host, so this read does not lean on symbols the first one has already fetched.
    TPlanHost Again(*Kvn);
    const std::unique_ptr<TKvnTerminalPlanData> One =
        CreateTerminalPlanData(Again, {&Included, nullptr, {}}, false, false, eiBoth, Running);
    ASSERT_TRUE(One);
    // Without at least one item the loop below would pass without checking anything.
    ASSERT_GT(One->TerminalList->Count(), 0);
    for (const auto& Item : One->TerminalList->Items)
        EXPECT_EQ(Item->Terminal->FullRefID, First);
}

TEST_F(PlansDataOverTheBus, SymbolsOfThePlansProjectAreReadFromThatProject)
{
    // A second copy of the sample stands for the project a plan is drawn in: its symbols carry
    // the same designations as the source's, under other handles.
    const QString Copy = Folder.filePath(QStringLiteral("Drawn.PRO"));
    ASSERT_TRUE(QFile::copy(SampleProject, Copy));
    const int32_t Drawn = Kvn->OpenProject(Copy);
    ASSERT_NE(Drawn, 0);
    // Pages and symbol handles are asked of the current project, so it is switched to the second
    // copy first. The page cache is dropped because it may still describe the project before.
    Kvn->SetOleProject(Drawn);
    Kvn->DropPageCache();
    std::vector<int32_t> Handles;
    for (int P = 0; P < int(Kvn->Pages().size()); ++P)
        for (const int32_t H : Kvn->GetSymbolHandles(P))
            Handles.push_back(H);
    ASSERT_FALSE(Handles.empty());
    // Reads the second copy as its own source project. Its answers are the yardstick for the other
    // host, which knows the same project only as the plan's project.
    TPlanHost There(*Kvn);
    There.SetSourceProject(Drawn);
    There.PrefetchSymbols(Handles);

    TPlanHost Host(*Kvn);
    // The source is the first copy, yet the handles belong to the second. The host must find out
    // from SetPlanProject where to read them; looked up in the source they would give other
    // symbols or none.
    Host.SetSourceProject(Project);
    Host.SetPlanProject(Drawn);
    Host.PrefetchSymbols(Handles);
    // Counts the symbols that have a full name at all. Two empty names are equal too, so without
    // the check at the end the comparisons could pass on nothing.
    int Named = 0;
    for (const int32_t H : Handles) {
        const TPlanSymbolRead& Own = There.ReadSymbol(H);
        Named += Own.FullRefID.isEmpty() ? 0 : 1;
        EXPECT_EQ(Host.ReadSymbol(H).FullRefID, Own.FullRefID) << H;
        EXPECT_EQ(Host.ReadSymbol(H).WithReference, Own.WithReference) << H;
    }
    EXPECT_GT(Named, 0);
}

TEST_F(PlansDataOverTheBus, AProjectThatIsNotThereFreesTheProgramsList)
{
    TPlanHost Host(*Kvn);
    try {
        // The handle belongs to no open project, so the read has to throw. FAIL returns from the
        // test and does not throw, so the handler below cannot swallow it.
        ReadRawTermList(Host, 987654, {}, false, nullptr, nullptr, false, Running);
        FAIL() << "a project that is not there read";
    } catch (const ETools& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("ProjectHandle error"));
    }
    // The list has to be given back on the exception's way out as well, not only after a complete
    // read.
    EXPECT_FALSE(TKvn::KvnListsInitialized().TermListInitialized);
}

TEST_F(PlansDataOverTheBus, PageLinesAreAddedInTwoRuns)
{
    namespace bus = kvn::bus;
    // The objects are walked from the document over its drawing and pages to the lines of page 0.
    // Lines asks the program at every call, so the same proxy gives the count before and after the
    // new lines.
    const bus::IKvnDrawingProxy Drawing(
        bus::IKvnDocumentProxy(Kvn->GetActiveOleProjectBus()).Get_Drawing());
    const bus::IKvnLinesProxy Lines(
        bus::IKvnPageProxy(bus::IKvnPagesProxy(Drawing.Get_Pages()).Get_Item(0)).Get_Lines());
    const int Before = Lines.Get_Count();
    std::vector<TPageLineSpec> Specs;
    // Every third line takes a part line's texts.
    const TPartLineTexts Part{QStringLiteral("-W7"), QStringLiteral("f"), QStringLiteral("a"),
                              QStringLiteral("4G1.5")};
    // The index decides the properties: K = 0 gives layer 1, electrical, with texts; K = 1 gives
    // layer 2, not electrical, without texts; K = 3 gives layer 2, not electrical, with texts. The
    // lines lie 100 apart, so no two coincide.
    for (int K = 0; K < 600; ++K)
        Specs.push_back({1 + K % 2,
                         {{0, K * 100, 0}, {5000, K * 100, 0}},
                         K % 2 == 0,
                         K % 3 == 0 ? &Part : nullptr});
    // Turned off beforehand, so that a line found electrical below got this from its spec and not
    // from a setting that happened to be on.
    Kvn->SetElectricalLines(false);
    const std::uint64_t Waits = RoundTripsOf([&] { CreatePageLines(*Kvn, 0, Specs); });
    EXPECT_LE(Waits, 30u) << "windows of calls, not one wait a line";
    // Fatal, because the checks below address the new lines by position: they stand behind the old
    // ones in the order of the specs, spec K at Before + K.
    ASSERT_EQ(Lines.Get_Count(), Before + 600);
    // 0 and 3 are multiples of three and carry texts. 1 and 599 are not (599 = 3 * 199 + 2) and
    // must give a nil object. 599 is also the last line, so the end of the run is covered.
    for (int K : {0, 1, 3, 599}) {
        const bus::TKvnBusObject Texts =
            bus::IKvnLineProxy(Lines.Get_Item(Before + K)).Get_LineTexts();
        ASSERT_EQ(Texts.IsNil(), K % 3 != 0) << K;
        if (Texts.IsNil())
            continue;
        const bus::IKvnSymbolTextsProxy T(Texts);
        // The name is the first entry of the text collection; the other three texts have getters
        // of their own.
        EXPECT_EQ(bus::IKvnTextProxy(T.Get_Item(0)).Get_Text(), Part.NameText);
        EXPECT_EQ(bus::IKvnTextProxy(T.Get_FunctionText()).Get_Text(), Part.FunctionText);
        EXPECT_EQ(bus::IKvnTextProxy(T.Get_ArticleText()).Get_Text(), Part.Articletext);
        EXPECT_EQ(bus::IKvnTextProxy(T.Get_TypeText()).Get_Text(), Part.TypeText);
    }
    EXPECT_EQ(bus::IKvnLine4Proxy(Lines.Get_Item(Before)).Get_LayerNumber(), 1);
    EXPECT_EQ(bus::IKvnLine4Proxy(Lines.Get_Item(Before + 1)).Get_LayerNumber(), 2);
    EXPECT_TRUE(bus::IKvnLineProxy(Lines.Get_Item(Before)).Get_Electrical());
    EXPECT_FALSE(bus::IKvnLineProxy(Lines.Get_Item(Before + 1)).Get_Electrical());
    Kvn->SetElectricalLines(true);
}

// Routines side by side cost the waits of the longest: a round waits once for all of them, and
// each step reads the answers of its step before.
TEST_F(PlansDataOverTheBus, RoutinesInRoundsWaitOnceARoundForAllOfThem)
{
    TCallRounds Rounds(*Kvn);
    std::vector<int> Counts;
    // Makes a routine of ASteps steps. A call sends one request and returns true while more steps
    // are to come. ASteps is captured by value because the routine outlives the call that made it.
    const auto Chain = [&Rounds, &Counts](int ASteps) {
        // The counter and the last answers are shared pointers, so the state survives between
        // calls and is common to every copy made of the routine.
        auto Step = std::make_shared<int>(0);
        auto Last = std::make_shared<std::vector<TCallRounds::TAnswerPtr>>();
        return [&Rounds, &Counts, ASteps, Step, Last]() -> bool {
            // The first step has no earlier answer to read, and the answer to the last request is
            // never read. A routine of n steps therefore adds n - 1 counts.
            if (!Last->empty())
                Counts.push_back(Last->front()->Out.value(0).toInt());
            *Last = Rounds.Send({{"GetPageCount", {}}});
            // With three steps this gives 1 < 3 and 2 < 3, both true, then 3 < 3, which ends the
            // routine.
            return ++*Step < ASteps;
        };
    };
    const std::uint64_t Waits = RoundTripsOf([&] {
        Rounds.Add(Chain(3));
        Rounds.Add(Chain(2));
        Rounds.Finish();
    });
    // Rounds one and two serve both routines and round three only the longer one: the larger of 3
    // and 2, not their sum of 5.
    EXPECT_EQ(Waits, 3u);
    // Two counts from the routine of three steps and one from the routine of two.
    ASSERT_EQ(Counts.size(), 3u);
    for (const int C : Counts)
        EXPECT_EQ(C, Kvn->GetPageCount());
}

TEST_F(PlansDataOverTheBus, AMissingSymbolFileGivesAPowerRailWithOneConnection)
{
    const int32_t H = CreateSymbolOrDefault(*Kvn, QStringLiteral("/nowhere/GONE.SYM"));
    ASSERT_NE(H, 0);
    EXPECT_EQ(Kvn->GetSymbolType(-1, H), SymbolTypePowerrail);
    EXPECT_EQ(Kvn->GetSymbolConnectionCount(-1, H), 1);
    Kvn->RemoveSymbol(-1, H);
}

TEST_F(PlansDataOverTheBus, APlanIsAppendedThenUpdatedInItsWorkerAndAFailedUpdateUndone)
{
    // The command line the connection was made with, and batch mode.
    const QStringList Arguments = ToolArguments();
    // The saved arguments are kept and only extended, because the connection options in them are
    // still needed. The guard below puts the saved list back.
    SetToolArguments(QStringList(Arguments) << QStringLiteral("/BATCH"));
    const String Ini = Folder.filePath(QStringLiteral("Ostrell.ini"));
    EnsureUnicodeFile(Ini);
    TTermUIC::SetInifileName(Ini);
    SetPlanVersionText([] { return QStringLiteral("17.0 (1.0.0.1)"); });
    TTermUIC::ResetConfig(false);
    const std::unique_ptr<TConfigTerm> Config = CreateDefaultTermConfig(false, Ini);
    // The second header goes through the object model's page over the bus. A symbol without
    // data fields stands in for it: a title block's fields would be asked for in the
    // program's own window.
    Config->PageHeader1.clear();
    Config->PageHeader2 =
        QFileInfo(SampleProject).absolutePath() + QStringLiteral("/../Symbols/IEC_NO.SYM");
    Config->NewProjectName = QStringLiteral("Plan");
    Config->NewProjectFilename = Folder.filePath(QStringLiteral("generated.pro"));
    Config->TerminalSymbolfile =
        QFileInfo(SampleProject).absolutePath() + QStringLiteral("/../Symbols/IEC_X.SYM");
    // Every diagram the factory makes refers to this one object, so changing Pages or FailInSave
    // between runs steers the next run, and Saves can be read after a run.
    plantest::TTestPlan Plan;
    Plan.Pages = 3;
    // Puts the test diagram in place of the registered one, so GenerateOnePlan goes through its
    // usual steps with pages the test controls.
    RegisterDiagramClass(TDiagramClass::Ostrell,
                         [&](TCommonConfig* C, bool U, bool M, const TUpdateData& D) {
                             return std::make_unique<plantest::TTestDiagram>(C, U, M, D, Plan);
                         });
    // Runs on a failed ASSERT too. It is declared after Plan and so destroyed before it, which
    // removes the factory while the Plan it refers to still exists.
    const auto Restore = qScopeGuard([&] {
        RegisterDiagramClass(TDiagramClass::Ostrell, {});
        SetToolArguments(Arguments);
        SetPlanVersionText({});
    });
    Kvn->DropPageCache();
    // A copy of the page list, so it keeps the earlier state when the cache is dropped and read
    // anew.
    const std::vector<TKvnPageInfo> Before = Kvn->Pages();
    ASSERT_TRUE(GenerateOnePlan(false, Config.get(), {}));
    // The run works with projects of its own, so the current one is set back to the active project
    // before the pages are counted.
    Kvn->SetOleProject(Kvn->GetActiveProject());
    Kvn->DropPageCache();
    const std::vector<TKvnPageInfo> After = Kvn->Pages();
    // A title page is put in front of the plan unless the project already ends with one. With 5
    // pages and no title at the end the result is 5 + 1 + 3 = 9 pages, otherwise 5 + 3 = 8.
    const size_t Title = Before.back().Function == 13 ? 0 : 1;
    ASSERT_EQ(After.size(), Before.size() + Title + 3);
    if (Title) {
        EXPECT_EQ(After[Before.size()].Function, 13);
    }
    // The plan is appended at the end, so its three pages are the last three.
    for (size_t P = After.size() - 3; P < After.size(); ++P)
        EXPECT_EQ(After[P].Function, 11) << P;
    EXPECT_EQ(Plan.Saves, 1);
    namespace bus = kvn::bus;
    const bus::IKvnPagesProxy Pages(
        bus::IKvnDrawingProxy(bus::IKvnDocumentProxy(Kvn->GetActiveOleProjectBus()).Get_Drawing())
            .Get_Pages());
    for (int P = int(After.size()) - 3; P < int(After.size()); ++P) {
        // Index 1 is the second header. The first was cleared in the settings, so the symbol found
        // here comes from PageHeader2.
        const bus::TKvnBusObject Header = bus::IKvnPage2Proxy(Pages.Get_Item(P)).Get_PageHeaders(1);
        ASSERT_FALSE(Header.IsNil()) << P;
        EXPECT_EQ(bus::IKvnLibTypeProxy(bus::IKvnSymbolProxy(Header).Get_LibType()).Get_Name(),
                  QStringLiteral("IEC_NO.SYM"));
    }
    std::unique_ptr<TStringList> Lines;
    // The plan's own data is stored on its first page, the third from the end.
    EXPECT_TRUE(
        Kvn->ApplicationDataReadSection(int(After.size() - 3), QStringLiteral("Ostrell"), Lines));
    ASSERT_TRUE(Lines);
    EXPECT_FALSE(Lines->Values(QStringLiteral("TimeStamp")).isEmpty());

    // The plan updated by 4 pages: first failing after its pages went in, then for real.
    const int First = int(After.size()) - 3, Last = int(After.size()) - 1;
    Plan.Pages = 4;
    Plan.FailInSave = true;
    EXPECT_FALSE(GenerateOnePlan(true, Config.get(), {First, Last, -1, -1, 0}));
    Kvn->DropPageCache();
    std::vector<TKvnPageInfo> Now = Kvn->Pages();
    // Fatal, because the loop below walks both lists with one index.
    ASSERT_EQ(Now.size(), After.size()) << "the inserted pages are gone again";
    for (size_t P = 0; P < Now.size(); ++P)
        EXPECT_EQ(Now[P].Number, After[P].Number) << P;
    Plan.FailInSave = false;
    // The same range as in the failed update. Three pages are replaced by four, so the project
    // grows by exactly one.
    ASSERT_TRUE(GenerateOnePlan(true, Config.get(), {First, Last, -1, -1, 0}));
    Kvn->DropPageCache();
    Now = Kvn->Pages();
    ASSERT_EQ(Now.size(), After.size() + 1);
    EXPECT_EQ(Now[size_t(First)].Number, After[size_t(First)].Number);
    // Checked over the whole project and not just the plan, since an update may touch the numbers
    // of pages around it.
    for (size_t P = 0; P < Now.size(); ++P)
        EXPECT_FALSE(Now[P].Number.contains(QChar(0xa4))) << P;
}

// Copies the program refuses in an update stop the run there: nothing after them runs, so the
// source stays as saved, and the plan ends with its message, not as a crash of the tool.
TEST_F(PlansDataOverTheBus, ARefusedCopyStopsTheRunAndReportsNoCrash)
{
    const QStringList Arguments = ToolArguments();
    SetToolArguments(QStringList(Arguments) << QStringLiteral("/BATCH"));
    const String Ini = Folder.filePath(QStringLiteral("Ostrell.ini"));
    EnsureUnicodeFile(Ini);
    TTermUIC::SetInifileName(Ini);
    SetPlanVersionText([] { return QStringLiteral("17.0 (1.0.0.1)"); });
    TTermUIC::ResetConfig(false);
    const std::unique_ptr<TConfigTerm> Config = CreateDefaultTermConfig(false, Ini);
    Config->PageHeader1.clear();
    Config->PageHeader2.clear();
    Config->NewProjectName = QStringLiteral("Plan");
    Config->NewProjectFilename = Folder.filePath(QStringLiteral("generated.pro"));
    Config->TerminalSymbolfile =
        QFileInfo(SampleProject).absolutePath() + QStringLiteral("/../Symbols/IEC_X.SYM");
    plantest::TTestPlan Plan;
    Plan.Pages = 4;
    const auto Restore = qScopeGuard([&] {
        SetToolArguments(Arguments);
        SetPlanVersionText({});
    });
    // A report left by an earlier run would make the check for the file below fail for the wrong
    // reason.
    QFile::remove(ToolCrashReportFile());
    // The sample's first two pages stand for an old plan, the project saved as it is then.
    Kvn->SetOleProject(Project);
    Kvn->SetPageFunction(0, 11);
    Kvn->SetPageFunction(1, 11);
    Kvn->DropPageCache();
    const std::vector<TKvnPageInfo> Before = Kvn->Pages();
    namespace bus = kvn::bus;
    const bus::IKvnDocumentProxy Document(Kvn->GetActiveOleProjectBus());
    // Set after the test's own changes to the page functions. From here on a change to the source
    // project would take the mark away, which is what the last check looks for.
    Document.Set_Saved(true);

    // Built directly and not through GenerateOnePlan, so its result flags can be asked afterwards.
    // It updates pages 0 and 1, two old pages, with a plan of four.
    plantest::TTestDiagram D(Config.get(), true, false, {0, 1, -1, -1, 0}, Plan);
    // Three of the four plan pages are gone when the update starts: the first copy, of a page
    // behind the old plan, is refused.
    D.SetProcs({}, {}, [&](const String& AText) {
        // The hook gets every status text; it acts only on the one shown as the update begins,
        // when the plan pages are already drawn.
        if (AText != GetToolString(15111) + QStringLiteral("..."))
            return;
        Kvn->SetOleProject(D.DiagramsProjectHandle());
        // The last page is removed three times, positions 3, 2 and 1 of the four. The cache is
        // dropped before each removal, because the position is worked out from the page count and
        // a stale count would point behind the end.
        for (int K = 0; K < 3; ++K) {
            Kvn->DropPageCache();
            Kvn->RemovePage(int(Kvn->Pages().size()) - 1);
        }
        Kvn->DropPageCache();
    });
    D.Run(*Kvn);
    // The two flags are checked together: the run has failed, but as an expected refusal and not
    // as an internal error, which would leave a crash report.
    EXPECT_FALSE(D.GeneratedOk());
    EXPECT_FALSE(D.InternalError());
    EXPECT_FALSE(QFile::exists(ToolCrashReportFile()));
    // The hook switched the current project to the plan's own, so the source is selected again
    // before its pages are compared.
    Kvn->SetOleProject(Project);
    Kvn->DropPageCache();
    const std::vector<TKvnPageInfo> After = Kvn->Pages();
    ASSERT_EQ(After.size(), Before.size());
    for (size_t P = 0; P < After.size(); ++P)
        EXPECT_EQ(After[P].Number, Before[P].Number) << P;
    EXPECT_TRUE(Document.Get_Saved()) << "a call after the refused copy changed the source";
}

// The driver's runs go in a fixed number of waits: an update of 3 pages by 12 takes as many as
// one of 12 by 3, and both stay within the few dozen of a plan whatever its size.
TEST_F(PlansDataOverTheBus, TheDriversWaitsDoNotGrowWithThePlansPages)
{
    const QStringList Arguments = ToolArguments();
    SetToolArguments(QStringList(Arguments) << QStringLiteral("/BATCH"));
    const String Ini = Folder.filePath(QStringLiteral("Ostrell.ini"));
    EnsureUnicodeFile(Ini);
    TTermUIC::SetInifileName(Ini);
    SetPlanVersionText([] { return QStringLiteral("17.0 (1.0.0.1)"); });
    TTermUIC::ResetConfig(false);
    const std::unique_ptr<TConfigTerm> Config = CreateDefaultTermConfig(false, Ini);
    Config->PageHeader1.clear();
    Config->PageHeader2.clear();
    Config->NewProjectName = QStringLiteral("Plan");
    Config->NewProjectFilename = Folder.filePath(QStringLiteral("generated.pro"));
    Config->TerminalSymbolfile =
        QFileInfo(SampleProject).absolutePath() + QStringLiteral("/../Symbols/IEC_X.SYM");
    plantest::TTestPlan Plan;
    RegisterDiagramClass(TDiagramClass::Ostrell,
                         [&](TCommonConfig* C, bool U, bool M, const TUpdateData& D) {
                             return std::make_unique<plantest::TTestDiagram>(C, U, M, D, Plan);
                         });
    // On this thread, whose waits are counted.
    SetDiagramRunner([this](TCommonDiagram& ADiagram, TFormExecution&) { ADiagram.Run(*Kvn); });
    const auto Restore = qScopeGuard([&] {
        SetDiagramRunner({});
        RegisterDiagramClass(TDiagramClass::Ostrell, {});
        SetToolArguments(Arguments);
        SetPlanVersionText({});
    });
    // Makes one plan of APages pages and returns its waits. Selecting the project and dropping the
    // cache come after the counted part, so they prepare the next run without adding to the
    // number.
    const auto Waits = [&](bool AUpdate, const TUpdateData& AData, int APages) {
        Plan.Pages = APages;
        bool Ok = false;
        const std::uint64_t Count =
            RoundTripsOf([&] { Ok = GenerateOnePlan(AUpdate, Config.get(), AData); });
        EXPECT_TRUE(Ok) << APages;
        Kvn->SetOleProject(Kvn->GetActiveProject());
        Kvn->DropPageCache();
        return Count;
    };
    const std::uint64_t Append = Waits(false, {}, 3);
    // Position of the plan's first page. The plan stands at the end of the project, so this stays
    // the same through both updates: with 9 pages it is 6.
    const int First = int(Kvn->Pages().size()) - 3;
    EXPECT_LE(Append, 40u);
    // Pages First to First + 2 are replaced by twelve. The next update takes First to First + 11,
    // the whole of the grown plan, and brings it back to three.
    const std::uint64_t Grow = Waits(true, {First, First + 2, -1, -1, 0}, 12);
    ASSERT_EQ(int(Kvn->Pages().size()), First + 12);
    const std::uint64_t Shrink = Waits(true, {First, First + 11, -1, -1, 0}, 3);
    ASSERT_EQ(int(Kvn->Pages().size()), First + 3);
    // Opposite sizes on the two sides: a wait for each old page or for each new page would make
    // the two numbers differ.
    EXPECT_EQ(Grow, Shrink) << "no wait a page";
    EXPECT_LE(Grow, 60u);
    // Printed for information only. The casts fit the values to the format, since the type behind
    // uint64_t differs between platforms.
    std::printf("driver waits over the bus: append %llu, update by 12 %llu, by 3 %llu\n",
                static_cast<unsigned long long>(Append), static_cast<unsigned long long>(Grow),
                static_cast<unsigned long long>(Shrink));
    for (const TKvnPageInfo& Page : Kvn->Pages())
        EXPECT_FALSE(Page.Number.contains(QChar(0xa4))) << Page.Number.toStdString();
}

// The project drawn and saved by the program itself, read back from its file.
struct PlansDataOnTheFixture : ::testing::Test {
    std::unique_ptr<bustest::TProgram> Program;
    QTemporaryDir Folder;
    TKvn* Kvn = nullptr;
    int32_t Project = 0;

    void SetUp() override
    {
        // Unlike the sample tests, the program starts with the settings the fixture project needs.
        Program = std::make_unique<bustest::TProgram>(ProgramPath, planfixture::ProgramSettings());
        std::unique_ptr<TKvn> Made = bustest::ConnectedClient<TKvn>(QString(), false);
        ASSERT_TRUE(Made);
        Kvn = Made.get();
        SetGlobalKvn(Made.release());
        ResetRefDesDisplay();
        const QString File = Folder.filePath(QStringLiteral("Fixture.PRO"));
        // A fatal failure inside a helper only leaves the helper. The macro carries it on, so
        // SetUp stops here and does not go on to open an incomplete project.
        ASSERT_NO_FATAL_FAILURE(planfixture::WriteFixtureProject(
            *Kvn->ApplicationBus(),
            QFileInfo(SampleProject).absolutePath() + QStringLiteral("/../Symbols"), File));
        Project = Kvn->OpenProject(File);
        ASSERT_NE(Project, 0);
    }
    void TearDown() override
    {
        SetGlobalKvn(nullptr);
        SetRefDesFormatter({});
        ResetRefDesDisplay();
        Program.reset();
    }
};

// The far end's component name of each connection, with "/W1" when it runs in the cable.
QStringList EndsOf(const TKvnTerminalPlanData& AData, const TKvnConnectionList& AList,
                   bool AExternal)
{
    QStringList Ends;
    for (const auto& C : AList) {
        // Needs a connection that ends at a symbol. A cable screen has the index -1 here, so a
        // list containing one must not be passed in.
        QString End = AData.Symbols(AExternal).Items(C->ConnectedSymbolIndex)->ComponentName;
        // A negative index means that the wire runs in no cable. With one, the component -H3 in
        // the cable -W1 gives "-H3/-W1".
        if (C->CableSymbolIndex >= 0)
            End += u'/' + (AExternal ? *AData.ExternalCables : *AData.InternalCables)
                              .Items(C->CableSymbolIndex)
                              ->Name();
        Ends << End;
    }
    return Ends;
}

// The items of terminal AName in list order.
std::vector<const TKvnTerminalListItem*> ItemsOf(const TKvnTerminalPlanData& AData,
                                                 const QString& AName)
{
    // The pointers belong to AData's terminal list and are valid only as long as it is. A name
    // that does not occur gives an empty list.
    std::vector<const TKvnTerminalListItem*> Items;
    for (const auto& Item : AData.TerminalList->Items)
        if (Item->Terminal->Name() == AName)
            Items.push_back(Item.get());
    return Items;
}

TEST_F(PlansDataOnTheFixture, TheStripsRowsWithTheirComponentsCableAndJumper)
{
    TPlanHost Host(*Kvn);
    Host.SetSourceProject(Project);
    std::unique_ptr<TKvnTerminalPlanData> Data;
    const std::uint64_t Waits = RoundTripsOf(
        [&] { Data = CreateTerminalPlanData(Host, {}, false, false, eiBoth, Running); });
    ASSERT_TRUE(Data);
    EXPECT_LE(Waits, 32u);
    EXPECT_FALSE(TKvn::KvnListsInitialized().TermListInitialized);
    // -X1, -X2, -X3 and -X4; -X5's three wires, -X6's three and -X7's two terminals.
    ASSERT_EQ(Data->TerminalList->Count(), planfixture::StripSize + 3 + 8);
    const std::vector<const TKvnTerminalListItem*> Strip = ItemsOf(*Data, QStringLiteral("-X1"));
    ASSERT_EQ(Strip.size(), size_t(planfixture::StripSize));
    for (int K = 0; K < planfixture::StripSize; ++K) {
        const TKvnTerminalListItem& Item = *Strip[size_t(K)];
        SCOPED_TRACE(K);
        EXPECT_EQ(Item.Terminal->Name(), QStringLiteral("-X1"));
        // Below the strip the coils, the first of them -K1's.
        QString Below = K == 0 ? QStringLiteral("-K1") : QStringLiteral("-H%1").arg(K + 1);
        // Just two neighbouring terminals are wired through the cable. The other ones must come
        // out without a cable name, which the comparison of the whole text checks.
        if (K == planfixture::CableFirst || K == planfixture::CableFirst + 1)
            Below += QStringLiteral("/-W1");
        EXPECT_EQ(EndsOf(*Data, Item.ExternalConnections, true), QStringList{Below});
        // -K1's two symbols on one side are told apart by their numbers.
        const QString Above = K == planfixture::InnerK1At[0]   ? QStringLiteral("-K1---0")
                              : K == planfixture::InnerK1At[1] ? QStringLiteral("-K1---1")
                                                               : QStringLiteral("-S%1").arg(K + 1);
        EXPECT_EQ(EndsOf(*Data, Item.InternalConnections, false), QStringList{Above});
        // An ID above zero marks a jumpered terminal. Only the two ends of the jumper have one,
        // and after the loop both must have the same, which is what ties them together.
        const bool Jumpered = K == planfixture::JumperFirst || K == planfixture::JumperLast;
        EXPECT_EQ(Item.LaskeID > 0, Jumpered) << Item.LaskeID;
    }
    EXPECT_EQ(Strip[planfixture::JumperFirst]->LaskeID, Strip[planfixture::JumperLast]->LaskeID);
    // The coil and the first contact of -K1 are two symbols, on two sides: each keeps its name.
    const TKvnSymbol* Coil =
        Data->ExternalSymbols->Items(Strip[0]->ExternalConnections[0]->ConnectedSymbolIndex);
    const TKvnSymbol* Contact =
        Data->InternalSymbols->Items(Strip[1]->InternalConnections[0]->ConnectedSymbolIndex);
    // Both belong to the component -K1, so a mix-up would not show in the names; the handles and
    // symbol types tell them apart.
    EXPECT_NE(Coil->Handle(), Contact->Handle());
    EXPECT_EQ(Coil->SymbolType, 3);
    EXPECT_EQ(Contact->SymbolType, 4);
    // The cable appears once in the list although several rows run in it; their connections share
    // its index.
    EXPECT_EQ(Data->ExternalCables->Count(), 1);
    EXPECT_EQ(Data->InternalCables->Count(), 0);
    // The split terminal's two inputs both face inward.
    ASSERT_EQ(ItemsOf(*Data, QStringLiteral("-X2")).size(), 1u);
    const TKvnTerminalListItem& Split = *ItemsOf(*Data, QStringLiteral("-X2"))[0];
    EXPECT_TRUE(Split.ExternalConnections.empty());
    QStringList Inner = EndsOf(*Data, Split.InternalConnections, false);
    // The order of the two inputs is not part of what is tested.
    Inner.sort();
    EXPECT_EQ(Inner, (QStringList{"-H11", "-S11"}));
    // A signal at the wire's end stands in for the component, at no pin.
    ASSERT_EQ(ItemsOf(*Data, QStringLiteral("-X3")).size(), 1u);
    const TKvnTerminalListItem& Signal = *ItemsOf(*Data, QStringLiteral("-X3"))[0];
    ASSERT_EQ(Signal.InternalConnections.size(), 1u);
    EXPECT_EQ(Data->InternalSymbols->Items(Signal.InternalConnections[0]->ConnectedSymbolIndex)
                  ->SymbolType,
              SymbolTypeSignal);
    EXPECT_EQ(Signal.InternalConnections[0]->SymbolPinIndex, -1);
    // The wire number belongs to the one wire it stands on.
    ASSERT_EQ(Data->ExternalWireNos->Count(), 1);
    EXPECT_EQ(Data->ExternalWireNos->Items(0)->Name(), QStringLiteral("101"));
    EXPECT_EQ(Data->InternalWireNos->Count(), 0);
    // The list holds one wire number, so the terminal it stands at refers to index 0 and the
    // others to -1, meaning none.
    for (int K = 0; K < planfixture::StripSize; ++K)
        EXPECT_EQ(Strip[size_t(K)]->ExternalConnections[0]->WireNoSymbolIndex,
                  K == planfixture::WireNoAt ? 0 : -1)
            << K;

    // The part line's texts on its row's connection only.
    for (const auto& Item : Data->TerminalList->Items)
        for (const TKvnConnectionList* Side :
             {&Item->ExternalConnections, &Item->InternalConnections})
            for (const auto& C : *Side)
                EXPECT_EQ(C->PartLineTexts != nullptr,
                          C.get() == Strip[planfixture::PartLineAt]->ExternalConnections[0].get())
                    << Item->Terminal->Name().toStdString();
    const TPartLineTexts* Part =
        Strip[planfixture::PartLineAt]->ExternalConnections[0]->PartLineTexts.get();
    ASSERT_TRUE(Part);
    // The fixture's array keeps the function text last, at index 3, while the struct has it right
    // after the name, hence the order 0, 3, 1, 2.
    EXPECT_EQ(*Part,
              (TPartLineTexts{planfixture::PartLineTexts[0], planfixture::PartLineTexts[3],
                              planfixture::PartLineTexts[1], planfixture::PartLineTexts[2]}));
}

TEST_F(PlansDataOnTheFixture, TheScreenRowCarriesTheCablesHandleAndFollowsItsLastRow)
{
    TPlanHost Host(*Kvn);
    Host.SetSourceProject(Project);
    TKvnRawTermListData Raw =
        ReadRawTermList(Host, Project, {}, false, nullptr, nullptr, false, Running);
    int32_t Cable = 0;
    // Positions of the rows in the cable, in rising order. A handle of 0 means a row without one.
    std::vector<size_t> CableRows;
    for (size_t K = 0; K < Raw.size(); ++K)
        if (Raw[K].ExtCableSymbolH != 0) {
            Cable = Raw[K].ExtCableSymbolH;
            CableRows.push_back(K);
        }
    // The two cores, then the screen, which the program lists with -X4 after -X3.
    ASSERT_EQ(CableRows.size(), 3u);
    EXPECT_EQ(CableRows[1], CableRows[0] + 1);
    EXPECT_EQ(CableRows[2], CableRows[1] + 1) << "the screen row follows the last core";
    for (size_t K = 0; K < Raw.size(); ++K) {
        SCOPED_TRACE(K);
        // Goes over every row, so rows outside the cable are also checked for the value -1 and for
        // not being taken as a screen.
        const bool OfCable = Raw[K].ExtCableSymbolH == Cable;
        EXPECT_EQ(Raw[K].CableUniqueID, OfCable ? Cable : -1);
        EXPECT_EQ(Raw[K].CableWireIsScreen, K == CableRows[2]);
    }
    const TKvnRawTermListDataItem& Screen = Raw[CableRows[2]];
    // The screen ends at no component. It belongs to the cable by its cable handle alone.
    EXPECT_EQ(Screen.ExtSymbolH, 0);
    EXPECT_EQ(Kvn->GetSymbolTexts(-1, Screen.TerminalH).Name, QStringLiteral("-X4"));
    EXPECT_LT(CableRows[2] + 1, Raw.size()) << "moved up from the end of the list";

    // Built, the screen is -X4's external connection in the cable, at no symbol.
    const std::unique_ptr<TKvnTerminalPlanData> Data =
        BuildTerminalPlanData(Host, Raw, eiBoth, Running);
    ASSERT_TRUE(Data);
    // The row's position serves as the item's position, which holds here because every row up to
    // this one becomes one item.
    const TKvnTerminalListItem& X4 = (*Data->TerminalList)[int(CableRows[2])];
    EXPECT_EQ(X4.Terminal->Name(), QStringLiteral("-X4"));
    EXPECT_TRUE(X4.IsConnectedToCableScreen());
    ASSERT_EQ(X4.ExternalConnections.size(), 1u);
    const TKvnConnection& C = *X4.ExternalConnections[0];
    EXPECT_TRUE(C.IsScreen);
    // No symbol at the far end, but a cable: index 0 is the only entry in the external cable list,
    // whose handle is compared last.
    EXPECT_EQ(C.ConnectedSymbolIndex, -1);
    EXPECT_EQ(C.CableSymbolIndex, 0);
    EXPECT_EQ(C.CableWireName, QStringLiteral("SH"));
    EXPECT_EQ(Data->ExternalCables->Items(0)->Handle(), Cable);
}

TEST_F(PlansDataOnTheFixture, PartLineTextsOfAllRowsInAFewWaits)
{
    TPlanHost Host(*Kvn);
    Host.SetSourceProject(Project);
    const TKvnRawTermListData Raw =
        ReadRawTermList(Host, Project, {}, false, nullptr, nullptr, false, Running);
    std::vector<int32_t> Handles;
    // A row can have a part line on either side, and 0 stands for none.
    for (const TKvnRawTermListDataItem& R : Raw)
        for (int32_t H : {R.ExtPartLineHandle, R.IntPartLineHandle})
            if (H != 0)
                Handles.push_back(H);
    ASSERT_GT(Handles.size(), 10u);
    // -X1's rows come first, in strip order.
    ASSERT_GT(Raw.size(), size_t(planfixture::PartLineAt));
    const int32_t Part = Raw[planfixture::PartLineAt].ExtPartLineHandle;
    ASSERT_NE(Part, 0);
    // The lines are fetched together here. The single read that follows must then be answered from
    // what the host holds, so it may cost no wait at all.
    const std::uint64_t Waits = RoundTripsOf([&] { Host.PrefetchPartLineTexts(Handles); });
    EXPECT_LE(Waits, 12u) << "a few runs over the lines, not a wait a line";
    std::unique_ptr<TPartLineTexts> Texts;
    EXPECT_EQ(RoundTripsOf([&] { Texts = ReadPartLineTexts(Host, Part); }), 0u);
    ASSERT_TRUE(Texts);
    EXPECT_EQ(Texts->NameText, QString::fromLatin1(planfixture::PartLineTexts[0]));
    EXPECT_EQ(Texts->FunctionText, QString::fromLatin1(planfixture::PartLineTexts[3]));
}

TEST_F(PlansDataOnTheFixture, OneLineRowsAndRowsAtOneCoilPin)
{
    TPlanHost Host(*Kvn);
    Host.SetSourceProject(Project);
    TKvnRawTermListData Raw =
        ReadRawTermList(Host, Project, {}, false, nullptr, nullptr, false, Running);
    // Asks the program for one name at a time, which is good enough here because this test counts
    // no waits.
    const auto NameOf = [&](int32_t AHandle) { return Kvn->GetSymbolTexts(-1, AHandle).Name; };
    std::vector<size_t> OneLine;
    for (size_t K = 0; K < Raw.size(); ++K)
        if (NameOf(Raw[K].TerminalH) == QStringLiteral("-X5"))
            OneLine.push_back(K);
    // The program lists one row for each name of the terminal's pin-name list, one after another.
    ASSERT_EQ(OneLine.size(), 3u);
    // The positions are collected in rising order, so a distance of 2 between the first and the
    // third leaves no room for another row in between.
    EXPECT_EQ(OneLine[2], OneLine[0] + 2);
    const std::unique_ptr<TKvnTerminalPlanData> Data =
        BuildTerminalPlanData(Host, Raw, eiBoth, Running);
    ASSERT_TRUE(Data);
    QStringList Pins;
    const std::vector<const TKvnTerminalListItem*> Items = ItemsOf(*Data, QStringLiteral("-X5"));
    ASSERT_EQ(Items.size(), 3u) << "each wire of the one-line terminal is an item";
    for (int I = 0; I < 3; ++I) {
        // Row and item must carry the same wire index, 0 to 2, in list order.
        EXPECT_EQ(Raw[OneLine[size_t(I)]].OneLineWireIndex, I);
        EXPECT_EQ(Items[size_t(I)]->OneLineWireIndex, I);
        // Each item has a terminal whose first connection point is the pin of its own wire, so the
        // three items give 1, 2 and 3.
        Pins << Items[size_t(I)]->Terminal->ConnectionsPoints()[0].Name;
    }
    EXPECT_EQ(Pins, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(Raw[OneLine[0] - 1].OneLineWireIndex, -1) << "other terminals have no wire index";

    // Three rows at one pin of -K6's coil keep a symbol each, told apart by their numbers; the two
    // rows at -K7's share one.
    QStringList K6, K7;
    for (const auto& Item : Data->TerminalList->Items) {
        if (Item->Terminal->Name() == QStringLiteral("-X6"))
            K6 << EndsOf(*Data, Item->ExternalConnections, true);
        if (Item->Terminal->Name() == QStringLiteral("-X7"))
            K7 << EndsOf(*Data, Item->ExternalConnections, true);
    }
    // Which row gets which number is not tested, only that the numbers 0 to 2 occur once each. The
    // two -K7 entries are equal and need no sorting.
    K6.sort();
    EXPECT_EQ(K6, (QStringList{"-K6---0", "-K6---1", "-K6---2"}));
    EXPECT_EQ(K7, (QStringList{"-K7", "-K7"}));
}

TEST_F(PlansDataOnTheFixture, ATerminalTheProgramListsAsItsOwnComponentIsDropped)
{
    // The list is first read straight from the program to prove that it does contain -X8.
    // Otherwise its absence from the rows read later would prove nothing.
    Kvn->CreateTermListEx(0);
    bool Listed = false;
    for (int Row = 0; Row < Kvn->GetTermListCount(); ++Row) {
        std::unique_ptr<TIntList> E;
        Kvn->GetTermList(Row, E);
        ASSERT_TRUE(E);
        ASSERT_EQ(E->Count(), 12);
        // A row has its terminal at position 4, or at 6 when 4 is empty. It is its own component
        // when the same handle also stands at position 0 or 10.
        const int32_t Terminal = (*E)[4] != 0 ? (*E)[4] : (*E)[6];
        Listed = Listed || (Kvn->GetSymbolTexts(-1, Terminal).Name == QStringLiteral("-X8") &&
                            ((*E)[0] == Terminal || (*E)[10] == Terminal));
    }
    // Given back before ReadRawTermList creates a list of its own.
    Kvn->FreeTermList();
    ASSERT_TRUE(Listed) << "the program lists -X8 as its own component";
    TPlanHost Host(*Kvn);
    Host.SetSourceProject(Project);
    const TKvnRawTermListData Raw =
        ReadRawTermList(Host, Project, {}, false, nullptr, nullptr, false, Running);
    QStringList Terminals;
    for (const TKvnRawTermListDataItem& R : Raw) {
        const QString Name = Kvn->GetSymbolTexts(-1, R.TerminalH).Name;
        // Keeps each name once, in the order of its first row. This is why -X4 comes second below:
        // its screen row was moved up behind the cable's last core.
        if (!Terminals.contains(Name))
            Terminals << Name;
        EXPECT_NE(Name, QStringLiteral("-X8"));
    }
    EXPECT_EQ(Terminals, (QStringList{"-X1", "-X4", "-X2", "-X3", "-X5", "-X6", "-X7"}))
        << "the other terminals' rows stay";
}

TEST_F(PlansDataOnTheFixture, ASymbolRemovedAfterTheRowsWereReadEndsTheBuildWithItsCause)
{
    TPlanHost Host(*Kvn);
    Host.SetSourceProject(Project);
    TKvnRawTermListData Raw =
        ReadRawTermList(Host, Project, {}, false, nullptr, nullptr, false, Running);
    EXPECT_FALSE(TKvn::KvnListsInitialized().TermListInitialized);
    ASSERT_GT(Raw.size(), 1u);
    // Row 1 must have an external component, or there would be nothing to remove.
    ASSERT_NE(Raw[1].ExtSymbolH, 0);
    // The rows keep the handle they were read with, so the build meets one that no longer exists
    // and must end with that cause.
    Kvn->RemoveSymbol(-1, Raw[1].ExtSymbolH);
    try {
        BuildTerminalPlanData(Host, Raw, eiBoth, Running);
        FAIL() << "a removed symbol built";
    } catch (const ETools& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Symbol not found"));
    }
    EXPECT_FALSE(TKvn::KvnListsInitialized().TermListInitialized);
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform when it is constructed. A platform
    // chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Checked after Qt and the test framework have taken their own options out of the arguments,
    // so the two paths are found at 1 and 2.
    if (argc < 3) {
        std::fprintf(stderr, "usage: plans_data_bus_test <program> <sample project>\n");
        // Differs from the 0 or 1 of a test run, so a wrong call can be told from a failed test.
        return 2;
    }
    ProgramPath = QFileInfo(QString::fromLocal8Bit(argv[1])).canonicalFilePath();
    SampleProject = QFileInfo(QString::fromLocal8Bit(argv[2])).canonicalFilePath();
    // The tool texts are looked up from the program's folder. This has to be set before the tests,
    // one of which waits for a status text from there.
    ToolStrings().SetProgramFolder(QFileInfo(ProgramPath).absolutePath() + u'/');
    return RUN_ALL_TESTS();
}
