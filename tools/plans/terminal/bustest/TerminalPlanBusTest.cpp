// The terminal plan against the real program under a private session bus (the test runs under
// dbus-run-session): the sample project's strip copied into a generated project and calculated
// in a few waits, and the plan generated end to end into the sample by its diagram.
// Arguments: the program, the sample project.

#include "tools/plans/terminal/OstrellDiagram.h"
#include "tools/plans/terminal/TerminalPlan.h"

#include "tools/plans/core/PlanCableSettings.h"
#include "tools/plans/core/PlanDriver.h"
#include "tools/plans/core/PlanRoutines.h"
#include "tools/plans/core/PlanTermList.h"
#include "tools/plans/core/PlanTermSettings.h"
#include "tools/toolclient/Kvn.h"

#include "foundation/UnicodeFile.h"
#include "libraries/automation/dbus/BusObject.h"
#include "platform/rtl/Classes.h"
#include "plugins/base/PlanGlobals.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"
#include "plugins/base/bustest/BusProgram.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

QString ProgramPath;
QString SampleProject;

using namespace plan;
using bustest::RoundTripsOf;

QString SymbolFile(const char* AName)
{
    return QFileInfo(SampleProject).absolutePath() + QStringLiteral("/../Symbols/") +
           QString::fromLatin1(AName);
}

struct TerminalPlanOverTheBus : ::testing::Test {
    std::unique_ptr<bustest::TProgram> Program;
    QTemporaryDir Folder;
    TKvn* Kvn = nullptr;
    int32_t Project = 0;
    int FOldSnap = 0;

    void SetUp() override
    {
        Program =
            std::make_unique<bustest::TProgram>(ProgramPath, QStringLiteral("[SystemData]\n"));
        std::unique_ptr<TKvn> Made = bustest::ConnectedClient<TKvn>(QString(), false);
        ASSERT_TRUE(Made);
        Kvn = Made.get();
        // The current facade formats the designations.
        SetGlobalKvn(Made.release());
        ResetRefDesDisplay();
        const QString Copy = Folder.filePath(QStringLiteral("Plan.PRO"));
        ASSERT_TRUE(QFile::copy(SampleProject, Copy));
        Project = Kvn->OpenProject(Copy);
        ASSERT_NE(Project, 0);
        FOldSnap = PlanGlobals().Snap();
        PlanGlobals().SetSnap(2500);
    }
    void TearDown() override
    {
        PlanGlobals().SetSnap(FOldSnap);
        SetGlobalKvn(nullptr);
        SetRefDesFormatter({});
        ResetRefDesDisplay();
        Program.reset();
    }
    std::unique_ptr<TConfigTerm> Config()
    {
        const String Ini = Folder.filePath(QStringLiteral("Ostrell.ini"));
        EnsureUnicodeFile(Ini);
        TTermUIC::SetInifileName(Ini);
        TTermUIC::ResetConfig(false);
        auto C = CreateDefaultTermConfig(false, Ini);
        C->TerminalSymbolfile = SymbolFile("IEC_X.SYM");
        C->PageHeader1.clear();
        C->PageHeader2.clear();
        C->NewProjectName = QStringLiteral("Plan");
        C->NewProjectFilename = Folder.filePath(QStringLiteral("generated.pro"));
        return C;
    }
};

QString Read(const QString& AName)
{
    QFile F(AName);
    return F.open(QIODevice::ReadOnly) ? QString::fromUtf8(F.readAll()) : QString();
}

const TPlanRun Running{{}, [] { return false; }, {}};

// Keeps the handles, box ids and line counts of each page handed to it.
struct TRecordingDrawer : termplan::IRowPageDrawer {
    struct TPageSeen {
        int Number = 0;
        std::vector<std::vector<int32_t>> Handles;
        std::vector<std::vector<String>> Boxes;
        std::vector<int> Lines;
    };
    std::vector<TPageSeen> Pages;
    void DrawSymbolRowPage(int APageNumber, termplan::TCSymbolRowPage& APage,
                           const termplan::TCSymbolColumnsRec& ASymbols,
                           const termplan::TLineOptionsArray&, const termplan::TSymbolRowConfig&,
                           const TRect&) override
    {
        TPageSeen Seen;
        Seen.Number = APageNumber;
        for (const TKvnSymbolList* L : ASymbols.Symbols) {
            Seen.Handles.emplace_back();
            for (const TKvnSymbol* S : L->Symbols())
                Seen.Handles.back().push_back(S->Handle());
        }
        for (const termplan::TCSymBoxList* Column : APage.SymBoxListArray()) {
            Seen.Boxes.emplace_back();
            for (int I = 0; I < Column->Count(); ++I)
                Seen.Boxes.back().push_back((*Column)[I]->ID);
        }
        for (const termplan::TCConnLineList* Gap : APage.ConnLineListArray())
            Seen.Lines.push_back(Gap->Count());
        Pages.push_back(Seen);
    }
};

// The strip copied into a new generated project and calculated with a recording drawer.
struct TCalculated {
    std::unique_ptr<TKvnTerminalPlanData> Data;
    std::unique_ptr<termplan::TKvnTerminalPlanDataCopy> Copy;
    TRecordingDrawer Drawer;
    std::uint64_t CopyWaits = 0, CalcWaits = 0;
    int Pages = 0;
    // Of the copy, terminals last.
    std::vector<int32_t> Handles;
    int Connections = 0;
};

// A strip of ACount terminals -X2.1 … on page 0, each wired to a contact above and one below.
void DrawStrip(TKvn& AKvn, int ACount)
{
    AKvn.SetElectricalLines(true);
    std::vector<TPlanCallSpec> Calls;
    const auto At = [](int K) {
        return TPoint{20000 + 15000 * (K % 20), 100000 + 80000 * (K / 20)};
    };
    for (int K = 0; K < ACount; ++K) {
        const TPoint P = At(K);
        Calls.push_back({"PlaceSymbol", {SymbolFile("IEC_X.SYM"), 0, P.X, P.Y, 0, 0}});
        Calls.push_back({"PlaceSymbol", {SymbolFile("IEC_NO.SYM"), 0, P.X, P.Y - 30000, 0, 0}});
        Calls.push_back({"PlaceSymbol", {SymbolFile("IEC_NO.SYM"), 0, P.X, P.Y + 40000, 0, 0}});
    }
    const std::vector<QVariantList> Handles = RunHostCalls(AKvn, Calls);
    Calls.clear();
    for (int K = 0; K < ACount; ++K) {
        const TPoint P = At(K);
        const int32_t T = Handles[size_t(3 * K)].value(0).toInt();
        ASSERT_NE(T, 0);
        Calls.push_back(
            {"SetReferenceID",
             {0, T, String(), String(), QStringLiteral("-X2"), QString::number(K + 1)}});
        for (int Side = 1; Side <= 2; ++Side)
            Calls.push_back({"SetReferenceID",
                             {0, Handles[size_t(3 * K + Side)].value(0).toInt(), String(), String(),
                              QStringLiteral("-K%1").arg(2 * K + Side), String()}});
        Calls.push_back({"PlaceLine", {0, 0, P.X, P.Y - 2500, 0, P.X, P.Y - 25000, 0}});
        Calls.push_back({"PlaceLine", {0, 0, P.X, P.Y + 2500, 0, P.X, P.Y + 35000, 0}});
    }
    RunHostCalls(AKvn, Calls);
    AKvn.CreateJoins(0);
}

struct TerminalPlanCalculated : TerminalPlanOverTheBus {
    void CopyAndCalculate(TCalculated& R, const TStrings* AIncluded, const TRect& APlace)
    {
        TPlanHost Host(*Kvn);
        Host.SetSourceProject(Project);
        R.Data =
            CreateTerminalPlanData(Host, {AIncluded, nullptr, {}}, false, false, eiBoth, Running);
        ASSERT_TRUE(R.Data);
        ASSERT_GT(R.Data->TerminalList->Count(), 0);
        const int32_t Generated = Kvn->CreateProject(QStringLiteral("Generated"),
                                                     Folder.filePath(QStringLiteral("G.PRO")));
        ASSERT_NE(Generated, 0);
        Kvn->SetOleProject(Generated);
        const std::unique_ptr<TConfigTerm> Settings = Config();
        Settings->ExtInt = eiBoth;
        termplan::TDataCopyHost C;
        C.Host = &Host;
        C.OrigProject = Project;
        C.DestProject = Generated;
        C.TerminalSymbolFile = Settings->TerminalSymbolfile;
        R.CopyWaits =
            RoundTripsOf([&] { R.Copy = termplan::CreateTerminalPlanDataCopy(*R.Data, C); });
        ASSERT_EQ(R.Copy->SubstitutedSymbols.Count(), R.Data->TerminalList->Count());

        // The copies stand in the generated project with the sources' texts and designations.
        TPlanHost Generated2(*Kvn);
        std::vector<String> Expected;
        for (const bool External : {true, false}) {
            for (int K = 0; K < R.Copy->Symbols(External).Count(); ++K) {
                R.Handles.push_back(R.Copy->Symbols(External)[K]->Handle());
                Expected.push_back(R.Data->Symbols(External)[K]->Name());
            }
        }
        for (int K = 0; K < R.Copy->TerminalList->Count(); ++K) {
            R.Handles.push_back((*R.Copy->TerminalList)[K].Terminal->Handle());
            Expected.push_back((*R.Data->TerminalList)[K].Terminal->Name());
        }
        Generated2.PrefetchSymbols(R.Handles);
        for (std::size_t K = 0; K < R.Handles.size(); ++K) {
            ASSERT_NE(R.Handles[K], 0) << K;
            EXPECT_EQ(Generated2.ReadSymbol(R.Handles[K]).RefDes.GetDisplayText(), Expected[K])
                << K;
        }
        for (const auto& Item : R.Copy->TerminalList->Items)
            R.Connections +=
                int(Item->ExternalConnections.size() + Item->InternalConnections.size());

        termplan::TTerminalPlanRun Run;
        Run.Host = &Host;
        Run.Loop.AddPage = [](int) {};
        Run.Drawer = &R.Drawer;
        termplan::TCalcTerminalPlan Calc(*R.Copy, APlace, *Settings, Run);
        R.CalcWaits = RoundTripsOf([&] { R.Pages = Calc.Calculate(); });
        RecordProperty("copy_waits", int(R.CopyWaits));
        RecordProperty("calculation_waits", int(R.CalcWaits));
        RecordProperty("pages", R.Pages);
        ASSERT_EQ(size_t(R.Pages), R.Drawer.Pages.size());
    }
};

// Waits of the copy and of the calculation: runs of calls, never a wait per symbol (the sample's
// strip and the long strip of 900 symbols take the same number of runs: about 40 for the copy
// and 60 for the calculation).
constexpr std::uint64_t CopyRuns = 45, CalculationRuns = 70;

TEST_F(TerminalPlanCalculated, TheSampleStripIsCopiedAndCalculatedInAFewWaits)
{
    TCalculated R;
    CopyAndCalculate(R, nullptr, {20000, 400000, 400000, 20000});
    EXPECT_LE(R.CopyWaits, CopyRuns);
    EXPECT_LE(R.CalcWaits, CalculationRuns);
    ASSERT_GE(R.Pages, 1);
    // Every copy is handed to the drawer; a symbol repeated on a later page is a new instance.
    std::vector<int32_t> OnPage;
    int Terminals = 0, Lines = 0;
    for (const auto& Page : R.Drawer.Pages) {
        ASSERT_EQ(Page.Handles.size(), 3u) << "internal, terminals, external";
        Terminals += int(Page.Handles[1].size());
        for (const auto& Column : Page.Handles)
            OnPage.insert(OnPage.end(), Column.begin(), Column.end());
        for (const int L : Page.Lines)
            Lines += L;
    }
    for (const int32_t H : R.Handles)
        EXPECT_NE(std::find(OnPage.begin(), OnPage.end(), H), OnPage.end()) << H;
    EXPECT_GE(Terminals, R.Copy->TerminalList->Count());
    EXPECT_GE(Lines, R.Connections);
}

TEST_F(TerminalPlanCalculated, AStripOf300TerminalsGoesOnPagesThatNeverSplitAGroup)
{
    DrawStrip(*Kvn, 300);
    TStringList Included;
    Included.Add(QStringLiteral("-X2"));
    TCalculated R;
    CopyAndCalculate(R, &Included, {20000, 270000, 400000, 20000});
    ASSERT_EQ(R.Data->TerminalList->Count(), 300);
    EXPECT_EQ(R.Data->ExternalSymbols->Count() + R.Data->InternalSymbols->Count(), 600);
    EXPECT_LE(R.CopyWaits, CopyRuns);
    EXPECT_LE(R.CalcWaits, CalculationRuns);
    EXPECT_GT(R.Pages, 1);
    // The name texts stay by their terminals: one placed off its symbol stretches every box to a
    // page of its own.
    EXPECT_LE(R.Pages, 20);
    int Terminals = 0, Symbols = 0, Lines = 0;
    for (const auto& Page : R.Drawer.Pages) {
        ASSERT_EQ(Page.Boxes.size(), 3u);
        Terminals += int(Page.Boxes[1].size());
        Symbols += int(Page.Boxes[0].size() + Page.Boxes[2].size());
        for (const auto& Column : Page.Boxes) {
            for (const String& Id : Column)
                EXPECT_FALSE(Id.endsWith(u'*'))
                    << "repeated, so its group was split: " << Id.toStdString();
        }
        for (const int L : Page.Lines)
            Lines += L;
    }
    EXPECT_EQ(Terminals, 300);
    EXPECT_EQ(Symbols, 600);
    EXPECT_EQ(Lines, R.Connections);
}

TEST_F(TerminalPlanOverTheBus, TheDiagramAppendsItsPlanPagesWithTheSettings)
{
    // Batch mode, read when the plan globals are made: the plan goes in without asking. The
    // connection set the command line.
    const QStringList Arguments = ToolArguments();
    SetToolArguments(QStringList(Arguments) << QStringLiteral("/BATCH"));
    ResetPlanGlobals();
    PlanGlobals().SetSnap(2500);
    SetPlanVersionText([] { return QStringLiteral("17.0 (1.0.0.1)"); });
    termplan::RegisterOstrellDiagram();
    // The plan runs on this thread over this facade, its error log kept here.
    std::vector<String> Log;
    SetDiagramRunner([&](TCommonDiagram& ADiagram, TFormExecution&) {
        ADiagram.SetProcs({}, [&Log](const String& ALine) { Log.push_back(ALine); }, {});
        ADiagram.Run(*Kvn);
    });
    const auto Restore = qScopeGuard([&] {
        SetDiagramRunner({});
        SetToolArguments(Arguments);
        RegisterDiagramClass(TDiagramClass::Ostrell, {});
        SetPlanVersionText({});
    });
    const std::unique_ptr<TConfigTerm> Settings = Config();
    Settings->ExtInt = eiBoth;
    Settings->HeadlineExt = QStringLiteral("Field");
    Settings->HeadlineInt = QStringLiteral("Cabinet");
    Kvn->DropPageCache();
    const std::vector<TKvnPageInfo> Before = Kvn->Pages();
    ASSERT_TRUE(GenerateOnePlan(false, Settings.get(), {}))
        << Read(qEnvironmentVariable("XDG_STATE_HOME") + "/mrlcad/plans_terminal_bus_test.log")
               .toStdString();
    Kvn->SetOleProject(Kvn->GetActiveProject());
    Kvn->DropPageCache();
    const std::vector<TKvnPageInfo> After = Kvn->Pages();
    const size_t Title = Before.back().Function == 13 ? 0 : 1;
    ASSERT_GT(After.size(), Before.size() + Title);
    const int Plan = int(Before.size() + Title);
    int Lines = 0;
    for (size_t P = size_t(Plan); P < After.size(); ++P) {
        EXPECT_EQ(After[P].Function, 11) << P;
        EXPECT_GT(Kvn->GetSymbolCount(int(P)), 0) << P;
        Lines += Kvn->GetLineCount(int(P));
    }
    EXPECT_GT(Lines, 0) << "the connections are drawn";
    std::unique_ptr<TStringList> Section;
    EXPECT_TRUE(Kvn->ApplicationDataReadSection(Plan, QStringLiteral("Ostrell"), Section));
    // The sample's columns are wider than its page; nothing else is logged.
    for (const String& L : Log)
        EXPECT_TRUE(L.startsWith(GetToolString(20065))) << L.toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: plans_terminal_bus_test <program> <sample project>\n");
        return 2;
    }
    ProgramPath = QFileInfo(QString::fromLocal8Bit(argv[1])).canonicalFilePath();
    SampleProject = QFileInfo(QString::fromLocal8Bit(argv[2])).canonicalFilePath();
    ToolStrings().SetProgramFolder(QFileInfo(ProgramPath).absolutePath() + u'/');
    ToolStrings().SetLanguage(QStringLiteral("uk"));
    return RUN_ALL_TESTS();
}
