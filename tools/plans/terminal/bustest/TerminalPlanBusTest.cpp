// The terminal plan against the real program under a private session bus (the test runs under
// dbus-run-session): the sample project's strip copied into a generated project and calculated
// in a few waits, and the plan generated end to end by its diagram: into the sample, into the
// plans' fixture project (updated, turned, undrawn, saved and exported to PDF by a command file),
// into a strip with jumpers over two pages and into a drawn project of 100 strips of 20.
// Arguments: the program, the sample project.

#include "tools/plans/core/bustest/FixtureProject.h"
#include "tools/plans/terminal/OstrellDiagram.h"
#include "tools/plans/terminal/RowPageDrawer.h"
#include "tools/plans/terminal/TerminalPlan.h"

#include "tools/plans/core/PlanCableSettings.h"
#include "tools/plans/core/PlanDriver.h"
#include "tools/plans/core/PlanRoutines.h"
#include "tools/plans/core/PlanTermList.h"
#include "tools/plans/core/PlanTermSettings.h"
#include "tools/plans/gui/PlanPages.h"
#include "tools/toolclient/Kvn.h"

#include "foundation/UnicodeFile.h"
#include "libraries/automation/abi/OleDrawingProxy.h"
#include "libraries/automation/abi/OleLineProxy.h"
#include "libraries/automation/abi/OlePageProxy.h"
#include "libraries/automation/abi/OleProjectProxy.h"
#include "libraries/automation/abi/OleStatusObjectProxy.h"
#include "libraries/automation/abi/OleTextProxy.h"
#include "libraries/automation/dbus/BusObject.h"
#include "platform/rtl/Classes.h"
#include "plugins/base/PlanGlobals.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"
#include "plugins/base/bustest/BusProgram.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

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

    // The program's settings and the project the plan is made of.
    virtual QString ProgramSettings() const { return QStringLiteral("[SystemData]\n"); }
    virtual void OpenSource()
    {
        const QString Copy = Folder.filePath(QStringLiteral("Plan.PRO"));
        ASSERT_TRUE(QFile::copy(SampleProject, Copy));
        Project = Kvn->OpenProject(Copy);
    }
    void Connect()
    {
        std::unique_ptr<TKvn> Made = bustest::ConnectedClient<TKvn>(QString(), false);
        ASSERT_TRUE(Made);
        Kvn = Made.get();
        // The current facade formats the designations.
        SetGlobalKvn(Made.release());
        ResetRefDesDisplay();
    }
    void SetUp() override
    {
        Program = std::make_unique<bustest::TProgram>(ProgramPath, ProgramSettings());
        ASSERT_NO_FATAL_FAILURE(Connect());
        ASSERT_NO_FATAL_FAILURE(OpenSource());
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
    // The program's App object, for what the facade does not wrap.
    kvn::bus::IAppProxy App() const
    {
        const kvn::bus::IKvnApplicationProxy& A = *Kvn->ApplicationBus();
        return kvn::bus::IAppProxy(
            kvn::bus::TKvnBusObject(A.ConnectionName(), A.Service(), QStringLiteral("/App")));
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

// Runs of the terminal plan diagram in batch mode, on this thread over this facade, their error
// log kept here; the tool command line, the diagram and the version as before when it goes.
struct TDiagramRuns {
    TKvn& Kvn;
    QStringList Arguments = ToolArguments();
    std::vector<String> Log;

    explicit TDiagramRuns(TKvn& AKvn) : Kvn(AKvn)
    {
        SetSwitches({});
        SetPlanVersionText([] { return QStringLiteral("17.0 (1.0.0.1)"); });
        termplan::RegisterOstrellDiagram();
        SetDiagramRunner([this](TCommonDiagram& ADiagram, TFormExecution&) {
            ADiagram.SetProcs({}, [this](const String& ALine) { Log.push_back(ALine); }, {});
            ADiagram.Run(Kvn);
        });
    }
    ~TDiagramRuns()
    {
        SetDiagramRunner({});
        SetToolArguments(Arguments);
        RegisterDiagramClass(TDiagramClass::Ostrell, {});
        SetPlanVersionText({});
    }
    // Batch mode and these switches, read when the plan globals are made: the plan goes in
    // without asking.
    void SetSwitches(const QStringList& ASwitches)
    {
        SetToolArguments(QStringList(Arguments) << QStringLiteral("/BATCH") << ASwitches);
        ResetPlanGlobals();
        PlanGlobals().SetSnap(2500);
    }
    std::vector<TKvnPageInfo> Pages()
    {
        Kvn.SetOleProject(Kvn.GetActiveProject());
        Kvn.DropPageCache();
        return Kvn.Pages();
    }
    // A new plan appended to the project: the index of its first plan page, -1 when it fails.
    int NewPlan(TConfigTerm& AConfig)
    {
        const size_t Before = Pages().size();
        if (!GenerateOnePlan(false, &AConfig, {}))
            return -1;
        const std::vector<TKvnPageInfo> After = Pages();
        for (size_t P = Before; P < After.size(); ++P)
            if (After[P].Function == 11)
                return int(P);
        return -1;
    }
    bool Logged(int AText) const
    {
        return std::any_of(Log.begin(), Log.end(),
                           [AText](const String& L) { return L.startsWith(GetToolString(AText)); });
    }
};

// What a page holds: its symbols' files and its lines.
struct TPageSeen {
    std::vector<String> Files;
    int Lines = 0;
    bool operator==(const TPageSeen&) const = default;
};
TPageSeen Seen(TKvn& AKvn, int APage)
{
    TPageSeen S;
    for (const int32_t H : AKvn.GetSymbolHandles(APage))
        S.Files.push_back(QFileInfo(AKvn.GetSymbolFilename(APage, H)).fileName().toUpper());
    std::sort(S.Files.begin(), S.Files.end());
    S.Lines = AKvn.GetLineCount(APage);
    return S;
}
// The plan pages from AFirst up to the first page that is not one.
std::vector<TPageSeen> PlanPages(TKvn& AKvn, const std::vector<TKvnPageInfo>& APages, int AFirst)
{
    std::vector<TPageSeen> Result;
    for (size_t P = size_t(AFirst); P < APages.size() && APages[P].Function == 11; ++P)
        Result.push_back(Seen(AKvn, int(P)));
    return Result;
}

// Keeps the handles, box ids and line counts of each page handed to it, and hands the page on
// to Then (when set) with the waits it took.
struct TRecordingDrawer : termplan::IRowPageDrawer {
    termplan::IRowPageDrawer* Then = nullptr;
    void Finish() override
    {
        if (Then)
            Then->Finish();
    }
    std::vector<std::uint64_t> Waits;
    struct TPageHanded {
        int Number = 0;
        std::vector<std::vector<int32_t>> Handles;
        std::vector<std::vector<String>> Boxes;
        std::vector<int> Lines;
    };
    std::vector<TPageHanded> Pages;
    void DrawSymbolRowPage(int APageNumber, termplan::TCSymbolRowPage& APage,
                           const termplan::TCSymbolColumnsRec& ASymbols,
                           const termplan::TLineOptionsArray& ALineOptions,
                           const termplan::TSymbolRowConfig& AConfig,
                           const TRect& APlaceRectWCS) override
    {
        TPageHanded Handed;
        Handed.Number = APageNumber;
        for (const TKvnSymbolList* L : ASymbols.Symbols) {
            Handed.Handles.emplace_back();
            for (const TKvnSymbol* S : L->Symbols())
                Handed.Handles.back().push_back(S->Handle());
        }
        for (const termplan::TCSymBoxList* Column : APage.SymBoxListArray()) {
            Handed.Boxes.emplace_back();
            for (int I = 0; I < Column->Count(); ++I)
                Handed.Boxes.back().push_back((*Column)[I]->ID);
        }
        for (const termplan::TCConnLineList* Gap : APage.ConnLineListArray())
            Handed.Lines.push_back(Gap->Count());
        Pages.push_back(Handed);
        if (Then)
            Waits.push_back(RoundTripsOf([&] {
                Then->DrawSymbolRowPage(APageNumber, APage, ASymbols, ALineOptions, AConfig,
                                        APlaceRectWCS);
            }));
    }
};

// The strip copied into a new generated project and calculated with a recording drawer.
struct TCalculated {
    // The plan's symbols are bound to it, and a temporary one (the sample's cable) leaves the
    // program through it when the copy goes: it lives as long as they do.
    std::unique_ptr<TPlanHost> Host;
    std::unique_ptr<TKvnTerminalPlanData> Data;
    std::unique_ptr<termplan::TKvnTerminalPlanDataCopy> Copy;
    TRecordingDrawer Drawer;
    std::uint64_t CopyWaits = 0, CalcWaits = 0;
    int Pages = 0;
    // Of the copy, terminals last.
    std::vector<int32_t> Handles;
    int Connections = 0;
    // With ADraw: the pages drawn by the page drawer, and its error log.
    std::vector<String> Log;
};

// Where DrawStrip puts terminal K.
TPoint StripTerminalAt(int K)
{
    return {20000 + 15000 * (K % 20), 100000 + 80000 * (K / 20)};
}

// ACount terminals on page 0 (of the shipped terminal symbol unless ATerminal names one), each
// wired to a contact above and one below: the strip -X2.1 …, or strips -X100, -X101 … of
// AStripSize terminals each. ATerminals, when given, receives the terminals' handles.
void DrawStrip(TKvn& AKvn, int ACount, int AStripSize = 0, const QString& ATerminal = {},
               std::vector<int32_t>* ATerminals = nullptr)
{
    const QString Terminal = ATerminal.isEmpty() ? SymbolFile("IEC_X.SYM") : ATerminal;
    AKvn.SetElectricalLines(true);
    std::vector<TPlanCallSpec> Calls;
    for (int K = 0; K < ACount; ++K) {
        const TPoint P = StripTerminalAt(K);
        Calls.push_back({"PlaceSymbol", {Terminal, 0, P.X, P.Y, 0, 0}});
        Calls.push_back({"PlaceSymbol", {SymbolFile("IEC_NO.SYM"), 0, P.X, P.Y - 30000, 0, 0}});
        Calls.push_back({"PlaceSymbol", {SymbolFile("IEC_NO.SYM"), 0, P.X, P.Y + 40000, 0, 0}});
    }
    const std::vector<QVariantList> Handles = RunHostCalls(AKvn, Calls);
    Calls.clear();
    for (int K = 0; K < ACount; ++K) {
        const TPoint P = StripTerminalAt(K);
        const int32_t T = Handles[size_t(3 * K)].value(0).toInt();
        ASSERT_NE(T, 0);
        if (ATerminals)
            ATerminals->push_back(T);
        const QString Strip =
            AStripSize ? QStringLiteral("-X%1").arg(100 + K / AStripSize) : QStringLiteral("-X2");
        const int Number = AStripSize ? K % AStripSize + 1 : K + 1;
        Calls.push_back(
            {"SetReferenceID", {0, T, String(), String(), Strip, QString::number(Number)}});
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
    void CopyAndCalculate(TCalculated& R, const TStrings* AIncluded, const TRect& APlace,
                          bool ADraw = false)
    {
        R.Host = std::make_unique<TPlanHost>(*Kvn);
        TPlanHost& Host = *R.Host;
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
        termplan::TDrawSymbolRowPage Real(
            *Kvn, [&R](const String& ALine) { R.Log.push_back(ALine); }, {});
        Real.SetNameTexts(&Host.NameTexts());
        if (ADraw) {
            Run.Loop.AddPage = [this](int APage) { RunHostCalls(*Kvn, {{"NewPage", {APage}}}); };
            R.Drawer.Then = &Real;
        }
        termplan::TCalcTerminalPlan Calc(*R.Copy, APlace, *Settings, Run);
        R.CalcWaits = RoundTripsOf([&] { R.Pages = Calc.Calculate(); });
        RecordProperty("copy_waits", int(R.CopyWaits));
        RecordProperty("calculation_waits", int(R.CalcWaits));
        RecordProperty("pages", R.Pages);
        ASSERT_EQ(size_t(R.Pages), R.Drawer.Pages.size());
    }
};

// Waits of the copy and of the calculation: runs of calls, never a wait per symbol (the sample's
// strip and the long strip of 900 symbols take the same number of runs: about 30 for the copy
// and 40 for the calculation).
constexpr std::uint64_t CopyRuns = 35, CalculationRuns = 45;
// Waits of a drawn page of two gaps without cables, in rounds that wait once for everything sent
// in them: the boxes (the page's lines looked up beside them), the lines added with the texts'
// positions read, the lines' points with the symbols' boxes, the symbols' types for their text
// visibility; the page's last calls (joins, repaint) are answered with the next page's first
// wait. The first page also finds the project's drawing. Every call that needs no answer goes
// with the next wait.
constexpr std::uint64_t PageRuns = 5;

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

// A page is drawn in a few waits whatever its number of symbols and lines: only calls that need
// an earlier answer (the boxes, the new lines, the texts' handles) wait.
TEST_F(TerminalPlanCalculated, AStripOf300TerminalsIsDrawnInAFewWaitsAPage)
{
    DrawStrip(*Kvn, 300);
    TStringList Included;
    Included.Add(QStringLiteral("-X2"));
    TCalculated R;
    CopyAndCalculate(R, &Included, {20000, 270000, 400000, 20000}, true);
    ASSERT_GT(R.Pages, 1);
    ASSERT_EQ(R.Drawer.Waits.size(), R.Drawer.Pages.size());
    EXPECT_TRUE(R.Log.empty()) << QStringList(R.Log.begin(), R.Log.end()).join(u'\n').toStdString();
    for (std::size_t P = 0; P < R.Drawer.Pages.size(); ++P) {
        const TRecordingDrawer::TPageHanded& Handed = R.Drawer.Pages[P];
        RecordProperty("page_waits_" + std::to_string(P), int(R.Drawer.Waits[P]));
        EXPECT_LE(R.Drawer.Waits[P], PageRuns) << "page " << Handed.Number;
        // Every symbol handed is on the page, with a line (two pieces at most) per connection.
        const TPageSeen S = Seen(*Kvn, Handed.Number);
        std::size_t Symbols = 0;
        for (const auto& Column : Handed.Handles)
            Symbols += Column.size();
        EXPECT_EQ(S.Files.size(), Symbols) << "page " << Handed.Number;
        int Lines = 0;
        for (const int L : Handed.Lines)
            Lines += L;
        EXPECT_GE(S.Lines, Lines) << "page " << Handed.Number;
    }
}

TEST_F(TerminalPlanOverTheBus, TheDiagramAppendsItsPlanPagesWithTheSettings)
{
    TDiagramRuns Runs(*Kvn);
    const std::unique_ptr<TConfigTerm> Settings = Config();
    Settings->ExtInt = eiBoth;
    Settings->HeadlineExt = QStringLiteral("Field");
    Settings->HeadlineInt = QStringLiteral("Cabinet");
    const size_t Before = Runs.Pages().size();
    const int Plan = Runs.NewPlan(*Settings);
    ASSERT_GE(Plan, 0) << Read(qEnvironmentVariable("XDG_STATE_HOME") +
                               "/mrlcad/plans_terminal_bus_test.log")
                              .toStdString();
    // Behind the project's pages and a title page of its own.
    EXPECT_EQ(size_t(Plan), Before + 1);
    EXPECT_EQ(Runs.Pages()[Before].Function, 13);
    const std::vector<TPageSeen> Pages = PlanPages(*Kvn, Runs.Pages(), Plan);
    // The strip -X1 (its terminals numbered by sub-name) fits one page, every terminal on it
    // once with its number, though the terminal diagram page draws each again.
    ASSERT_EQ(Pages.size(), 1u);
    QStringList Terminals;
    for (const int32_t H : Kvn->GetSymbolHandles(Plan))
        if (QFileInfo(Kvn->GetSymbolFilename(Plan, H)).fileName().toUpper() == "IEC_X.SYM")
            Terminals << Kvn->GetSymbolTexts(Plan, H).Name;
    Terminals.sort();
    EXPECT_EQ(Terminals.join(u' '), QStringLiteral("-X1.1 -X1.2 -X1.3 -X1.PE"));
    int Lines = 0;
    for (size_t P = 0; P < Pages.size(); ++P) {
        EXPECT_FALSE(Pages[P].Files.empty()) << P;
        Lines += Pages[P].Lines;
        // Every connection an electrical line joined at both its ends; both headlines.
        const int Page = Plan + int(P);
        const kvn::bus::IKvnDrawingProxy Drawing(
            kvn::bus::IKvnDocumentProxy(Kvn->ApplicationBus()->Get_ActiveDocument()).Get_Drawing());
        for (int K = 0, N = App().GetLineCount(Page); K < N; ++K) {
            const int32_t H = App().GetLineHandle(Page, K);
            EXPECT_TRUE(
                kvn::bus::IKvnLineProxy(Drawing.GetLineFromHandle(Page, H)).Get_Electrical())
                << Page << " " << K;
            EXPECT_NE(App().GetLinePointJoinIndex(Page, H, 0), -1) << Page << " " << K;
            EXPECT_NE(App().GetLinePointJoinIndex(Page, H, App().GetLinePointCount(Page, H) - 1),
                      -1)
                << Page << " " << K;
        }
        QStringList Texts;
        for (int T = 0, N = App().GetTextCount(Page); T < N; ++T) {
            QString Text;
            App().GetText(Page, App().GetTextHandle(Page, T), Text);
            Texts << Text;
        }
        EXPECT_TRUE(Texts.contains(QStringLiteral("Field")) && Texts.contains("Cabinet"))
            << Page << ": " << Texts.join(u'|').toStdString();
    }
    EXPECT_GT(Lines, 0) << "the connections are drawn";
    std::unique_ptr<TStringList> Section;
    EXPECT_TRUE(Kvn->ApplicationDataReadSection(Plan, QStringLiteral("Ostrell"), Section));
    // The sample's columns are wider than its page; nothing else is logged.
    for (const String& L : Runs.Log)
        EXPECT_TRUE(L.startsWith(GetToolString(20065))) << L.toStdString();
}

// The shipped title block named without folder is found in the symbol folders and placed on
// every plan page, without a question to the user inside the call (the program asked for the
// header's data fields there, and the call failed).
TEST_F(TerminalPlanOverTheBus, AHeaderByNameGivesEveryAddedPageItsTitleBlock)
{
    TDiagramRuns Runs(*Kvn);
    const std::unique_ptr<TConfigTerm> Settings = Config();
    Settings->PageHeader1 = QStringLiteral("TITLE_A3.SYM");
    const size_t Before = Runs.Pages().size();
    const int Plan = Runs.NewPlan(*Settings);
    ASSERT_GE(Plan, 0) << Read(qEnvironmentVariable("XDG_STATE_HOME") +
                               "/mrlcad/plans_terminal_bus_test.log")
                              .toStdString();
    const std::vector<TKvnPageInfo> After = Runs.Pages();
    ASSERT_GT(After.size(), Before + 1);
    for (size_t P = size_t(Plan); P < After.size(); ++P) {
        String Header;
        Kvn->GetHeaderFileName(int(P), Header);
        EXPECT_TRUE(QFileInfo(Header).fileName().toUpper().startsWith(QStringLiteral("TITLE_A3")))
            << P << ": " << Header.toStdString();
    }
}

// The plans of the project are found in the same few waits however many plan pages it has: the
// pages' settings sections are read in one run.
TEST_F(TerminalPlanOverTheBus, FindingThePlansTakesTheSameWaitsForMorePlanPages)
{
    TDiagramRuns Runs(*Kvn);
    std::vector<int> Firsts;
    std::vector<std::uint64_t> Waits;
    for (int Plan = 0; Plan < 2; ++Plan) {
        const std::unique_ptr<TConfigTerm> Settings = Config();
        Firsts.push_back(Runs.NewPlan(*Settings));
        ASSERT_GE(Firsts.back(), 0);
        TPlanPagesArray Found;
        Waits.push_back(
            RoundTripsOf([&] { Found = FindGeneratedPlans(*Kvn, QStringLiteral("Ostrell"), 11); }));
        ASSERT_EQ(Found.size(), Firsts.size());
        for (size_t K = 0; K < Found.size(); ++K) {
            EXPECT_EQ(Found[K].FFromPage, Firsts[K]) << K;
            EXPECT_FALSE(Found[K].FConfigIsNotAvailable) << K;
            EXPECT_NE(Found[K].FTimeStamp, 0) << K;
        }
    }
    const int PlanPageCount = int(Runs.Pages().size()) - Firsts[0];
    ASSERT_GT(PlanPageCount, 2) << "two plans of several pages";
    EXPECT_EQ(Waits[1], Waits[0]);
    // The project and its pages, the sections, and three runs for the pages without one.
    EXPECT_LE(Waits[1], 8u);
}

TEST_F(TerminalPlanOverTheBus, AFilterMatchingNoTerminalStopsBeforeAnyPageIsTouched)
{
    TDiagramRuns Runs(*Kvn);
    // Batch mode writes its messages to the tool's log.
    StartLog();
    const std::unique_ptr<TConfigTerm> Settings = Config();
    Settings->IncludedKvnItems()->Add(QStringLiteral("-X99"));
    const std::vector<TKvnPageInfo> Before = Runs.Pages();
    std::vector<TPageSeen> Drawn;
    for (size_t P = 0; P < Before.size(); ++P)
        Drawn.push_back(Seen(*Kvn, int(P)));
    EXPECT_EQ(Runs.NewPlan(*Settings), -1);
    const std::vector<TKvnPageInfo> After = Runs.Pages();
    ASSERT_EQ(After.size(), Before.size());
    for (size_t P = 0; P < After.size(); ++P)
        EXPECT_EQ(Seen(*Kvn, int(P)), Drawn[P]) << P;
    const String Said = Format(GetToolString(53509), {GetToolString(15069).toLower()});
    const String ProgramLog = Read(LogFileName());
    EXPECT_TRUE(ProgramLog.contains(Said)) << Said.toStdString() << "\n"
                                           << ProgramLog.toStdString();
}

// The plans' fixture project, drawn and saved by the program itself: strips with a screened
// cable, a jumper, a wire number and a part line.
struct TerminalPlanOnTheFixture : TerminalPlanOverTheBus {
    QString ProgramSettings() const override { return planfixture::ProgramSettings(); }
    void OpenSource() override
    {
        const QString File = Folder.filePath(QStringLiteral("Fixture.PRO"));
        ASSERT_NO_FATAL_FAILURE(planfixture::WriteFixtureProject(
            *Kvn->ApplicationBus(), QFileInfo(SymbolFile("IEC_X.SYM")).absolutePath(), File));
        Project = Kvn->OpenProject(File);
    }
    std::unique_ptr<TConfigTerm> FixtureConfig()
    {
        std::unique_ptr<TConfigTerm> C = Config();
        C->ExtInt = eiBoth;
        C->HeadlineExt = QStringLiteral("Field");
        C->HeadlineInt = QStringLiteral("Cabinet");
        C->ShowCableSymbolExt = C->ShowCableSymbolInt = true;
        C->ShowWireNoSymbolExt = C->ShowWireNoSymbolInt = true;
        return C;
    }
};

bool HasFile(const std::vector<TPageSeen>& APages, const char* AFile)
{
    return std::any_of(APages.begin(), APages.end(), [AFile](const TPageSeen& P) {
        return std::find(P.Files.begin(), P.Files.end(), QString::fromLatin1(AFile)) !=
               P.Files.end();
    });
}

TEST_F(TerminalPlanOnTheFixture, AnUpdateReplacesThePlansPagesAndTheSavedProjectExportsThemToPdf)
{
    std::vector<TKvnPageInfo> After;
    std::vector<TPageSeen> Drawn;
    int Plan = -1;
    {
        TDiagramRuns Runs(*Kvn);
        const std::unique_ptr<TConfigTerm> Settings = FixtureConfig();
        Plan = Runs.NewPlan(*Settings);
        ASSERT_GE(Plan, 0);
        After = Runs.Pages();
        Drawn = PlanPages(*Kvn, After, Plan);
        ASSERT_FALSE(Drawn.empty());
        EXPECT_TRUE(HasFile(Drawn, "W_SCREEN.SYM")) << "the cable's symbol";
        EXPECT_TRUE(HasFile(Drawn, "WIRENO.SYM")) << "the wire number";
        EXPECT_FALSE(Runs.Logged(15108)) << "every line drawn";

        // Run again as an update of those pages: the same pages in their place, nothing more.
        const int Last = Plan + int(Drawn.size()) - 1;
        std::vector<TPageSeen> Others;
        for (int P = 0; P < Plan; ++P)
            Others.push_back(Seen(*Kvn, P));
        Runs.Log.clear();
        ASSERT_TRUE(GenerateOnePlan(true, Settings.get(), {Plan, Last, -1, -1, 0}));
        const std::vector<TKvnPageInfo> Now = Runs.Pages();
        ASSERT_EQ(Now.size(), After.size());
        for (size_t P = 0; P < Now.size(); ++P) {
            EXPECT_EQ(Now[P].Number, After[P].Number) << P;
            EXPECT_EQ(Now[P].Function, After[P].Function) << P;
        }
        EXPECT_EQ(PlanPages(*Kvn, Now, Plan), Drawn);
        for (int P = 0; P < Plan; ++P)
            EXPECT_EQ(Seen(*Kvn, P), Others[size_t(P)]) << P;
        EXPECT_FALSE(Runs.Logged(15108));
    }

    // Saved by the program's writer; a fresh program opens it and exports it to PDF by a
    // command file.
    const QString Saved = Folder.filePath(QStringLiteral("Saved.PRO"));
    App().SaveWorkFile(Project, Saved);
    ASSERT_TRUE(QFileInfo::exists(Saved));
    SetGlobalKvn(nullptr);
    Program.reset();
    const QString Cmd = Folder.filePath(QStringLiteral("export.cmd"));
    {
        QFile F(Cmd);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("FILEOPEN %CURDIR%Saved.PRO\nFILESAVEAS .PDF\nFILEEXIT NO\n");
    }
    Program = std::make_unique<bustest::TProgram>(ProgramPath, ProgramSettings(), QStringList{Cmd});
    ASSERT_TRUE(Program->Process.waitForFinished(bustest::HangLimitMs));
    const QString Pdf = Folder.filePath(QStringLiteral("Saved.pdf"));
    ASSERT_TRUE(QFileInfo::exists(Pdf));
    QProcess Text;
    Text.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-f"), QString::number(Plan + 1), QStringLiteral("-l"),
                QString::number(Plan + 1), Pdf, QStringLiteral("-")});
    ASSERT_TRUE(Text.waitForFinished(bustest::HangLimitMs));
    const QString Page = QString::fromUtf8(Text.readAllStandardOutput());
    // The first plan page: the strips' terminals, the cable, the wire number and the headlines.
    for (const char* Wanted : {"-X1", "-X2", "-X3", "-W1", "101", "Field", "Cabinet"})
        EXPECT_TRUE(Page.contains(QString::fromLatin1(Wanted))) << Wanted << "\n"
                                                                << Page.toStdString();
}

// The centre of the symbols of a page whose file name starts with APrefix.
// The symbols of a page whose file name starts with APrefix.
std::vector<int32_t> SymbolsOfFile(TKvn& AKvn, int APage, const char* APrefix)
{
    std::vector<int32_t> Result;
    for (const int32_t H : AKvn.GetSymbolHandles(APage)) {
        if (QFileInfo(AKvn.GetSymbolFilename(APage, H))
                .fileName()
                .startsWith(QString::fromLatin1(APrefix), Qt::CaseInsensitive))
            Result.push_back(H);
    }
    return Result;
}

TPoint CentreOf(TKvn& AKvn, int APage, const char* APrefix, int* ACount = nullptr)
{
    int64_t X = 0, Y = 0;
    int N = 0;
    for (const int32_t H : SymbolsOfFile(AKvn, APage, APrefix)) {
        int32_t Px = 0, Py = 0, Pz = 0, L = 0;
        AKvn.GetSymbolPos(APage, H, Px, Py, Pz, L);
        X += Px;
        Y += Py;
        ++N;
    }
    if (ACount)
        *ACount = N;
    return N ? TPoint{int32_t(X / N), int32_t(Y / N)} : TPoint{0, 0};
}

// A line of a page: its points and whether it is electrical.
struct TLineSeen {
    std::vector<TPoint> Points;
    bool Electrical = false;
};

// The lines of a page of the active project, read through its drawing.
std::vector<TLineSeen> PageLines(TKvn& AKvn, const kvn::bus::IAppProxy& AApp, int APage)
{
    namespace bus = kvn::bus;
    const bus::IKvnDrawingProxy Drawing(
        bus::IKvnDocumentProxy(AKvn.ApplicationBus()->Get_ActiveDocument()).Get_Drawing());
    std::vector<TLineSeen> Result;
    for (int K = 0, N = AApp.GetLineCount(APage); K < N; ++K) {
        const bus::IKvnLineProxy Line(
            Drawing.GetLineFromHandle(APage, AApp.GetLineHandle(APage, K)));
        const bus::IKvnPointsProxy Points(Line.Get_Points());
        Result.emplace_back();
        Result.back().Electrical = Line.Get_Electrical();
        for (int P = 0, M = Points.Get_Count(); P < M; ++P) {
            const auto At = bus::IKvnStatusPointProxy(Points.Get_Item(P)).Get_Position();
            Result.back().Points.push_back({int32_t(At.X), int32_t(At.Y)});
        }
    }
    return Result;
}

// The pin points of the symbols of a page whose file name starts with APrefix, of the pins of
// that name when one is given.
std::vector<TPoint> PinPoints(TKvn& AKvn, const kvn::bus::IAppProxy& AApp, int APage,
                              const char* APrefix, const char* APin = nullptr)
{
    std::vector<TPoint> Result;
    for (const int32_t H : SymbolsOfFile(AKvn, APage, APrefix)) {
        int32_t X = 0, Y = 0, Z = 0, L = 0;
        AKvn.GetSymbolPos(APage, H, X, Y, Z, L);
        for (int C = 0, N = AApp.GetSymbolConnectionCount(APage, H); C < N; ++C) {
            if (APin && AKvn.GetSymbolConnectionName(APage, H, C) != QString::fromLatin1(APin))
                continue;
            int32_t Px = 0, Py = 0, Pz = 0;
            AKvn.GetSymbolConnectionPosRel(APage, H, C, Px, Py, Pz);
            Result.push_back({X + Px, Y + Py});
        }
    }
    return Result;
}

bool Contains(const std::vector<TPoint>& APoints, const TPoint& AP)
{
    return std::find(APoints.begin(), APoints.end(), AP) != APoints.end();
}

// The screened cable's screen line: the one line that ends at the cable symbol's screen pin. It
// runs inside the page to a terminal's pin.
void ExpectScreenLineFromCableToTerminal(TKvn& AKvn, const kvn::bus::IAppProxy& AApp, int APage)
{
    const std::vector<TPoint> Cable = PinPoints(AKvn, AApp, APage, "W_SCREEN", "SH");
    const std::vector<TPoint> Terminals = PinPoints(AKvn, AApp, APage, "IEC_X");
    ASSERT_FALSE(Cable.empty());
    int Screens = 0;
    for (const TLineSeen& Seen : PageLines(AKvn, AApp, APage)) {
        const std::vector<TPoint>& Line = Seen.Points;
        ASSERT_GE(Line.size(), 2u);
        const bool AtFront = Contains(Cable, Line.front());
        if (!AtFront && !Contains(Cable, Line.back()))
            continue;
        ++Screens;
        const TPoint& End = AtFront ? Line.back() : Line.front();
        EXPECT_TRUE(Contains(Terminals, End)) << "ends at " << End.X << ", " << End.Y;
        // The fixture's page is A3.
        for (const TPoint& P : Line)
            EXPECT_TRUE(P.X >= 0 && P.X <= 420000 && P.Y >= 0 && P.Y <= 297000)
                << "off the page: " << P.X << ", " << P.Y;
    }
    EXPECT_EQ(Screens, 1);
}

// Whether the segments a-b and c-d cross at a point inside both (touching ends and lines on
// one track do not).
bool SegmentsCross(TPoint A, TPoint B, TPoint C, TPoint D)
{
    const auto Side = [](TPoint P, TPoint Q, TPoint R) {
        const qint64 V = qint64(Q.X - P.X) * (R.Y - P.Y) - qint64(Q.Y - P.Y) * (R.X - P.X);
        return V > 0 ? 1 : V < 0 ? -1 : 0;
    };
    const int S1 = Side(A, B, C), S2 = Side(A, B, D), S3 = Side(C, D, A), S4 = Side(C, D, B);
    return S1 * S2 < 0 && S3 * S4 < 0;
}

// The sample's strip with the settings a first run ships: both sides, every line straight from
// its pin to its terminal without crossing another (the motor's phases went round it and the
// breaker's crossed), and both headlines inside the page's frame less the plan's margins.
TEST_F(TerminalPlanOverTheBus, TheSampleStripsLinesGoToTheirTerminalsWithoutCrossing)
{
    namespace bus = kvn::bus;
    TDiagramRuns Runs(*Kvn);
    const std::unique_ptr<TConfigTerm> Settings = Config();
    ASSERT_EQ(Settings->ExtInt, eiBoth);
    const int Plan = Runs.NewPlan(*Settings);
    ASSERT_GE(Plan, 0);
    const std::vector<TLineSeen> Lines = PageLines(*Kvn, App(), Plan);
    ASSERT_GE(Lines.size(), 8u) << "both sides of the four terminals";
    for (std::size_t A = 0; A < Lines.size(); ++A)
        for (std::size_t B = A + 1; B < Lines.size(); ++B)
            for (std::size_t I = 0; I + 1 < Lines[A].Points.size(); ++I)
                for (std::size_t J = 0; J + 1 < Lines[B].Points.size(); ++J)
                    EXPECT_FALSE(SegmentsCross(Lines[A].Points[I], Lines[A].Points[I + 1],
                                               Lines[B].Points[J], Lines[B].Points[J + 1]))
                        << "lines " << A << " and " << B;
    const bus::IKvnDrawingProxy Drawing(
        bus::IKvnDocumentProxy(Kvn->ApplicationBus()->Get_ActiveDocument()).Get_Drawing());
    const bus::IKvnPageProxy Page(bus::IKvnPagesProxy(Drawing.Get_Pages()).Get_Item(Plan));
    const auto [Handled, Frame] = Page.ExecuteByName(QStringLiteral("GetFrameRect"), QVariant());
    ASSERT_TRUE(Handled);
    const QVariantList F = Frame.toList();
    const int32_t Left = F.value(0).toInt() + Settings->HorMarginTP,
                  Bottom = F.value(1).toInt() + Settings->BottomMarginTP,
                  Right = F.value(2).toInt() - Settings->HorMarginTP,
                  Top = F.value(3).toInt() - Settings->TopMarginTP;
    QStringList Heads;
    const bus::IKvnTextsProxy Texts(Page.Get_Texts());
    for (int K = 0, N = Texts.Get_Count(); K < N; ++K) {
        const bus::IKvnTextProxy Text(Texts.Get_Item(K));
        const QString Word = Text.Get_Text();
        if (Word != Settings->HeadlineExt && Word != Settings->HeadlineInt)
            continue;
        Heads << Word;
        kvn::TKvnRect R{};
        Text.GetTextRect(1, R);
        EXPECT_TRUE(std::min(R.Left, R.Right) >= Left && std::max(R.Left, R.Right) <= Right &&
                    std::min(R.Top, R.Bottom) >= Bottom && std::max(R.Top, R.Bottom) <= Top)
            << Word.toStdString() << " at " << R.Left << " " << R.Bottom << " " << R.Right << " "
            << R.Top << ", the plan's room " << Left << " " << Bottom << " " << Right << " " << Top;
    }
    Heads.sort();
    EXPECT_EQ(Heads, (QStringList{Settings->HeadlineExt, Settings->HeadlineInt}));
}

TEST_F(TerminalPlanOnTheFixture, TheFourOrientationsAndAPlanWithoutLines)
{
    TDiagramRuns Runs(*Kvn);
    struct TOrientation {
        bool ExternalOnLeft, TopToBottom;
        // Across the columns, the contacts (wired to the terminals' upper pins) less the
        // terminals, and the coils less the terminals.
        int64_t Contacts = 0, Coils = 0;
        int Lines = 0;
        size_t Symbols = 0;
    };
    std::vector<TOrientation> Runs4{{true, true}, {false, true}, {true, false}, {false, false}};
    for (TOrientation& O : Runs4) {
        SCOPED_TRACE(testing::Message()
                     << "ExternalOnLeft " << O.ExternalOnLeft << ", TopToBottom " << O.TopToBottom);
        const std::unique_ptr<TConfigTerm> Settings = FixtureConfig();
        Settings->ExternalOnLeft = O.ExternalOnLeft;
        Settings->TopToBottom = O.TopToBottom;
        Runs.Log.clear();
        const int Plan = Runs.NewPlan(*Settings);
        ASSERT_GE(Plan, 0);
        EXPECT_FALSE(Runs.Logged(15108));
        int Terminals = 0;
        const TPoint T = CentreOf(*Kvn, Plan, "IEC_X", &Terminals);
        const TPoint S = CentreOf(*Kvn, Plan, "IEC_NO");
        const TPoint K = CentreOf(*Kvn, Plan, "IEC_COIL");
        ASSERT_GT(Terminals, 1);
        // The columns run across the page top to bottom, else up it.
        O.Contacts = O.TopToBottom ? S.X - T.X : S.Y - T.Y;
        O.Coils = O.TopToBottom ? K.X - T.X : K.Y - T.Y;
        EXPECT_NE(O.Contacts, 0);
        EXPECT_LT(O.Contacts * O.Coils, 0) << "contacts and coils on either side";
        for (const TPageSeen& P : PlanPages(*Kvn, Runs.Pages(), Plan)) {
            O.Lines += P.Lines;
            O.Symbols += P.Files.size();
        }
        EXPECT_GT(O.Lines, 0);
        ExpectScreenLineFromCableToTerminal(*Kvn, App(), Plan);
    }
    // ExternalOnLeft puts the other side on each side of the terminals.
    EXPECT_LT(Runs4[0].Contacts * Runs4[1].Contacts, 0);
    EXPECT_LT(Runs4[2].Contacts * Runs4[3].Contacts, 0);

    // "/NODRAW": the same symbols, no connection lines: only each screened cable symbol's
    // screen line, which comes with the cable.
    Runs.SetSwitches({QStringLiteral("/NODRAW")});
    const std::unique_ptr<TConfigTerm> Settings = FixtureConfig();
    Settings->ExternalOnLeft = Runs4[0].ExternalOnLeft;
    Settings->TopToBottom = Runs4[0].TopToBottom;
    Runs.Log.clear();
    const int Plan = Runs.NewPlan(*Settings);
    ASSERT_GE(Plan, 0);
    EXPECT_FALSE(Runs.Logged(15108)) << "every line is handled";
    int Lines = 0, Screened = 0;
    size_t Symbols = 0;
    for (const TPageSeen& P : PlanPages(*Kvn, Runs.Pages(), Plan)) {
        Lines += P.Lines;
        Symbols += P.Files.size();
        Screened += int(std::count(P.Files.begin(), P.Files.end(), QStringLiteral("W_SCREEN.SYM")));
    }
    EXPECT_EQ(Symbols, Runs4[0].Symbols);
    EXPECT_GT(Screened, 0);
    EXPECT_EQ(Lines, Screened);
}

// The sample with a strip of 20 terminals drawn on its first page, pages of the fixture's size.
// The terminals are one strip -X9 as in the fixture: a name without a terminal number. Their
// symbol has two jumper pins (neither input nor output), "J1" and "J2"; jumper links join the
// upper pins of neighbours 1 to 3, and of 9 to 16.
struct TerminalPlanOfAJumperedStrip : TerminalPlanOverTheBus {
    static constexpr int Terminals = 20;
    QString Terminal;
    static constexpr std::array<std::pair<int, int>, 2> Groups{{{0, 2}, {8, 15}}};
    QString ProgramSettings() const override { return planfixture::ProgramSettings(); }
    void DrawJumperedStrip()
    {
        Terminal = planfixture::JumperTerminal(QFileInfo(SymbolFile("IEC_X.SYM")).absolutePath(),
                                               Folder.path());
        std::vector<int32_t> Handles;
        ASSERT_NO_FATAL_FAILURE(DrawStrip(*Kvn, Terminals, 0, Terminal, &Handles));
        std::vector<TPlanCallSpec> Names;
        for (const int32_t T : Handles)
            Names.push_back({"SetReferenceID", {0, T, String(), String(), "-X9", String()}});
        RunHostCalls(*Kvn, Names);
        namespace bus = kvn::bus;
        const bus::IKvnDrawingProxy Drawing(
            bus::IKvnDocumentProxy(Kvn->ApplicationBus()->Get_ActiveDocument()).Get_Drawing());
        for (const auto& [First, Last] : Groups) {
            for (int K = First; K < Last; ++K) {
                const TPoint A = StripTerminalAt(K), B = StripTerminalAt(K + 1);
                const int32_t L = App().PlaceLine(0, 0, A.X, A.Y + 2500, 0, B.X, B.Y + 2500, 0);
                ASSERT_NE(L, 0);
                bus::IKvnLineProxy(Drawing.GetLineFromHandle(0, L)).Set_JumperLink(true);
            }
        }
        Kvn->CreateJoins(0);
    }
};

TEST_F(TerminalPlanOfAJumperedStrip, JumpersAreDrawnBetweenTheirPinsAndNumberedAcrossThePageEnd)
{
    ASSERT_NO_FATAL_FAILURE(DrawJumperedStrip());
    TDiagramRuns Runs(*Kvn);
    const std::unique_ptr<TConfigTerm> Settings = Config();
    Settings->ExtInt = eiBoth;
    Settings->IncludedKvnItems()->Add(QStringLiteral("-X9"));
    Settings->TerminalSymbolfile = Terminal;
    Settings->TopToBottom = true;
    // Terminals and symbols spaced out so that the strip needs two pages.
    Settings->MinTermSpace = Settings->MinSymbolSpaceTP = 8000;
    const int Plan = Runs.NewPlan(*Settings);
    ASSERT_GE(Plan, 0) << QStringList(Runs.Log.begin(), Runs.Log.end()).join(u'\n').toStdString();
    EXPECT_FALSE(Runs.Logged(15107)) << "the terminals have jumper pins";
    EXPECT_FALSE(Runs.Logged(15108));
    const std::vector<TKvnPageInfo> Pages = Runs.Pages();
    ASSERT_EQ(PlanPages(*Kvn, Pages, Plan).size(), 2u) << "the strip runs over two pages";

    // Per page: the jumpers from pin to pin, the line from a pin to the row end and its
    // non-electrical stub 1000 long, and the number texts.
    struct TJumpersSeen {
        int Terminals = 0, Within = 0, ToRowEnd = 0, Stubs = 0;
        QStringList Numbers;
        // Where the line to the row end leaves the terminals, and its far end.
        TPoint Pin, End;
    };
    std::vector<TJumpersSeen> Seen(2);
    for (int P = 0; P < 2; ++P) {
        const int Page = Plan + P;
        const std::vector<TPoint> Pins = PinPoints(*Kvn, App(), Page, "X_JUMP", "J1");
        const std::vector<TPoint> Other = PinPoints(*Kvn, App(), Page, "X_JUMP", "J2");
        TJumpersSeen& J = Seen[size_t(P)];
        J.Terminals = int(Pins.size());
        ASSERT_GT(J.Terminals, 0);
        const std::vector<TLineSeen> Lines = PageLines(*Kvn, App(), Page);
        for (const TLineSeen& L : Lines) {
            ASSERT_EQ(L.Points.size(), 2u);
            const TPoint A = L.Points.front(), B = L.Points.back();
            EXPECT_FALSE(Contains(Other, A) || Contains(Other, B)) << "one level: the first pin";
            if (Contains(Pins, A) && Contains(Pins, B)) {
                EXPECT_TRUE(L.Electrical);
                ++J.Within;
            } else if (Contains(Pins, A) != Contains(Pins, B)) {
                EXPECT_TRUE(L.Electrical);
                ++J.ToRowEnd;
                J.Pin = Contains(Pins, A) ? A : B;
                J.End = Contains(Pins, A) ? B : A;
            }
        }
        for (const TLineSeen& L : Lines) {
            const TPoint A = L.Points.front(), B = L.Points.back();
            if ((A == J.End || B == J.End) && !L.Electrical) {
                EXPECT_EQ(std::abs(A.X - B.X) + std::abs(A.Y - B.Y), 1000);
                ++J.Stubs;
            }
        }
        for (int T = 0, N = App().GetTextCount(Page); T < N; ++T) {
            QString Text;
            App().GetText(Page, App().GetTextHandle(Page, T), Text);
            if (!Text.isEmpty() && Text.front().isDigit())
                J.Numbers << Text;
        }
        // The terminals stand down the page: the row end lies beyond the last (lowest) one on
        // the first page and before the first (highest) one on the second.
        int32_t Low = Pins.front().Y, High = Pins.front().Y;
        for (const TPoint& Q : Pins) {
            Low = std::min(Low, Q.Y);
            High = std::max(High, Q.Y);
        }
        EXPECT_EQ(J.End.X, J.Pin.X) << P;
        if (P == 0)
            EXPECT_LT(J.End.Y, Low);
        else
            EXPECT_GT(J.End.Y, High);
    }
    // Terminals 1 to 3 give two jumpers; 9 to 16, cut by the page end, one to the next on each
    // page and the group's line to the row end on both, numbered 1 on both.
    const int First = Seen[0].Terminals;
    ASSERT_EQ(First + Seen[1].Terminals, Terminals);
    ASSERT_TRUE(First > 9 && First < 15) << First << " terminals on the first page";
    EXPECT_EQ(Seen[0].Within, 2 + First - 9);
    EXPECT_EQ(Seen[1].Within, 16 - First - 1);
    for (const TJumpersSeen& J : Seen) {
        EXPECT_EQ(J.ToRowEnd, 1);
        EXPECT_EQ(J.Stubs, 1);
        EXPECT_EQ(J.Numbers, QStringList{QStringLiteral("1")});
    }
}

TEST_F(TerminalPlanOverTheBus, AProjectOf100StripsOf2000TerminalsGivesItsPagesWithEveryLineDrawn)
{
    DrawStrip(*Kvn, 2000, 20);
    TDiagramRuns Runs(*Kvn);
    const std::unique_ptr<TConfigTerm> Settings = Config();
    Settings->ExtInt = eiBoth;
    const int Plan = Runs.NewPlan(*Settings);
    ASSERT_GE(Plan, 0) << QStringList(Runs.Log.begin(), Runs.Log.end()).join(u'\n').toStdString();
    const std::vector<TPageSeen> Pages = PlanPages(*Kvn, Runs.Pages(), Plan);
    EXPECT_GT(Pages.size(), 1u);
    EXPECT_FALSE(Runs.Logged(15108));
    size_t Terminals = 0;
    for (const TPageSeen& P : Pages)
        Terminals +=
            size_t(std::count(P.Files.begin(), P.Files.end(), QStringLiteral("IEC_X.SYM")));
    EXPECT_GE(Terminals, 2000u) << "every terminal drawn";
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
