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

QString ProgramPath;
QString SampleProject;

using namespace plan;

struct PlansDataOverTheBus : ::testing::Test {
    std::unique_ptr<bustest::TProgram> Program;
    QTemporaryDir Folder;
    TKvn* Kvn = nullptr;
    int32_t Project = 0;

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
    }
    void TearDown() override
    {
        SetGlobalKvn(nullptr);
        SetRefDesFormatter({});
        ResetRefDesDisplay();
        Program.reset();
    }
};

const TPlanRun Running{{}, [] { return false; }, {}};

using bustest::RoundTripsOf;

TEST_F(PlansDataOverTheBus, TheSampleStripWithItsFuseAndMotorInAFewWaits)
{
    TPlanHost Host(*Kvn);
    Host.SetSourceProject(Project);
    std::unique_ptr<TKvnTerminalPlanData> Data;
    const std::uint64_t Waits = RoundTripsOf(
        [&] { Data = CreateTerminalPlanData(Host, {}, false, false, eiBoth, Running); });
    ASSERT_TRUE(Data);
    // A fixed number of runs, whatever the number of rows.
    EXPECT_LE(Waits, 30u);
    EXPECT_FALSE(TKvn::KvnListsInitialized().TermListInitialized);
    int Wired = 0;
    for (const auto& Item : Data->TerminalList->Items) {
        if (Item->ExternalConnections.empty())
            continue;
        ++Wired;
        EXPECT_TRUE(Item->Terminal->Name().contains(QStringLiteral("X1")))
            << Item->Terminal->Name().toStdString();
        ASSERT_EQ(Item->InternalConnections.size(), 1u);
        const TKvnSymbol* Ext =
            Data->ExternalSymbols->Items(Item->ExternalConnections[0]->ConnectedSymbolIndex);
        EXPECT_TRUE(Ext->ComponentName.contains(QStringLiteral("M1")))
            << Ext->ComponentName.toStdString();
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
    ASSERT_FALSE(First.isEmpty());
    TStringList Included;
    Included.Add(First.toLower());
    TPlanHost Again(*Kvn);
    const std::unique_ptr<TKvnTerminalPlanData> One =
        CreateTerminalPlanData(Again, {&Included, nullptr, {}}, false, false, eiBoth, Running);
    ASSERT_TRUE(One);
    ASSERT_GT(One->TerminalList->Count(), 0);
    for (const auto& Item : One->TerminalList->Items)
        EXPECT_EQ(Item->Terminal->FullRefID, First);
}

TEST_F(PlansDataOverTheBus, AProjectThatIsNotThereFreesTheProgramsList)
{
    TPlanHost Host(*Kvn);
    try {
        ReadRawTermList(Host, 987654, {}, false, nullptr, nullptr, false, Running);
        FAIL() << "a project that is not there read";
    } catch (const ETools& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("ProjectHandle error"));
    }
    EXPECT_FALSE(TKvn::KvnListsInitialized().TermListInitialized);
}

TEST_F(PlansDataOverTheBus, PageLinesAreAddedInTwoRuns)
{
    namespace bus = kvn::bus;
    const bus::IKvnDrawingProxy Drawing(
        bus::IKvnDocumentProxy(Kvn->GetActiveOleProjectBus()).Get_Drawing());
    const bus::IKvnLinesProxy Lines(
        bus::IKvnPageProxy(bus::IKvnPagesProxy(Drawing.Get_Pages()).Get_Item(0)).Get_Lines());
    const int Before = Lines.Get_Count();
    std::vector<TPageLineSpec> Specs;
    // Every third line takes a part line's texts.
    const TPartLineTexts Part{QStringLiteral("-W7"), QStringLiteral("f"), QStringLiteral("a"),
                              QStringLiteral("4G1.5")};
    for (int K = 0; K < 600; ++K)
        Specs.push_back({1 + K % 2, {{0, K * 100, 0}, {5000, K * 100, 0}}, K % 2 == 0,
                         K % 3 == 0 ? &Part : nullptr});
    Kvn->SetElectricalLines(false);
    const std::uint64_t Waits = RoundTripsOf([&] { CreatePageLines(*Kvn, 0, Specs); });
    EXPECT_LE(Waits, 30u) << "windows of calls, not one wait a line";
    ASSERT_EQ(Lines.Get_Count(), Before + 600);
    for (int K : {0, 1, 3, 599}) {
        const bus::TKvnBusObject Texts =
            bus::IKvnLineProxy(Lines.Get_Item(Before + K)).Get_LineTexts();
        ASSERT_EQ(Texts.IsNil(), K % 3 != 0) << K;
        if (Texts.IsNil())
            continue;
        const bus::IKvnSymbolTextsProxy T(Texts);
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
    plantest::TTestPlan Plan;
    Plan.Pages = 3;
    RegisterDiagramClass(TDiagramClass::Ostrell,
                         [&](TCommonConfig* C, bool U, bool M, const TUpdateData& D) {
                             return std::make_unique<plantest::TTestDiagram>(C, U, M, D, Plan);
                         });
    const auto Restore = qScopeGuard([&] {
        RegisterDiagramClass(TDiagramClass::Ostrell, {});
        SetToolArguments(Arguments);
        SetPlanVersionText({});
    });
    Kvn->DropPageCache();
    const std::vector<TKvnPageInfo> Before = Kvn->Pages();
    ASSERT_TRUE(GenerateOnePlan(false, Config.get(), {}));
    Kvn->SetOleProject(Kvn->GetActiveProject());
    Kvn->DropPageCache();
    const std::vector<TKvnPageInfo> After = Kvn->Pages();
    const size_t Title = Before.back().Function == 13 ? 0 : 1;
    ASSERT_EQ(After.size(), Before.size() + Title + 3);
    if (Title) {
        EXPECT_EQ(After[Before.size()].Function, 13);
    }
    for (size_t P = After.size() - 3; P < After.size(); ++P)
        EXPECT_EQ(After[P].Function, 11) << P;
    EXPECT_EQ(Plan.Saves, 1);
    namespace bus = kvn::bus;
    const bus::IKvnPagesProxy Pages(
        bus::IKvnDrawingProxy(bus::IKvnDocumentProxy(Kvn->GetActiveOleProjectBus()).Get_Drawing())
            .Get_Pages());
    for (int P = int(After.size()) - 3; P < int(After.size()); ++P) {
        const bus::TKvnBusObject Header = bus::IKvnPage2Proxy(Pages.Get_Item(P)).Get_PageHeaders(1);
        ASSERT_FALSE(Header.IsNil()) << P;
        EXPECT_EQ(bus::IKvnLibTypeProxy(bus::IKvnSymbolProxy(Header).Get_LibType()).Get_Name(),
                  QStringLiteral("IEC_NO.SYM"));
    }
    std::unique_ptr<TStringList> Lines;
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
    ASSERT_EQ(Now.size(), After.size()) << "the inserted pages are gone again";
    for (size_t P = 0; P < Now.size(); ++P)
        EXPECT_EQ(Now[P].Number, After[P].Number) << P;
    Plan.FailInSave = false;
    ASSERT_TRUE(GenerateOnePlan(true, Config.get(), {First, Last, -1, -1, 0}));
    Kvn->DropPageCache();
    Now = Kvn->Pages();
    ASSERT_EQ(Now.size(), After.size() + 1);
    EXPECT_EQ(Now[size_t(First)].Number, After[size_t(First)].Number);
    for (size_t P = 0; P < Now.size(); ++P)
        EXPECT_FALSE(Now[P].Number.contains(QChar(0xa4))) << P;
}

// The project drawn and saved by the program itself, read back from its file.
struct PlansDataOnTheFixture : ::testing::Test {
    std::unique_ptr<bustest::TProgram> Program;
    QTemporaryDir Folder;
    TKvn* Kvn = nullptr;
    int32_t Project = 0;

    void SetUp() override
    {
        Program = std::make_unique<bustest::TProgram>(ProgramPath, planfixture::ProgramSettings());
        std::unique_ptr<TKvn> Made = bustest::ConnectedClient<TKvn>(QString(), false);
        ASSERT_TRUE(Made);
        Kvn = Made.get();
        SetGlobalKvn(Made.release());
        ResetRefDesDisplay();
        const QString File = Folder.filePath(QStringLiteral("Fixture.PRO"));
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
        QString End = AData.Symbols(AExternal).Items(C->ConnectedSymbolIndex)->ComponentName;
        if (C->CableSymbolIndex >= 0)
            End += u'/' + (AExternal ? *AData.ExternalCables : *AData.InternalCables)
                              .Items(C->CableSymbolIndex)
                              ->Name();
        Ends << End;
    }
    return Ends;
}

TEST_F(PlansDataOnTheFixture, TheStripsRowsWithTheirComponentsCableAndJumper)
{
    TPlanHost Host(*Kvn);
    Host.SetSourceProject(Project);
    std::unique_ptr<TKvnTerminalPlanData> Data;
    const std::uint64_t Waits = RoundTripsOf(
        [&] { Data = CreateTerminalPlanData(Host, {}, false, false, eiBoth, Running); });
    ASSERT_TRUE(Data);
    EXPECT_LE(Waits, 30u);
    EXPECT_FALSE(TKvn::KvnListsInitialized().TermListInitialized);
    ASSERT_EQ(Data->TerminalList->Count(), planfixture::StripSize + 2);
    for (int K = 0; K < planfixture::StripSize; ++K) {
        const TKvnTerminalListItem& Item = (*Data->TerminalList)[K];
        SCOPED_TRACE(K);
        EXPECT_EQ(Item.Terminal->Name(), QStringLiteral("-X1"));
        // Below the strip the coils, the first of them -K1's; above it the contacts, the
        // second of them -K1's.
        QString Below = K == 0 ? QStringLiteral("-K1") : QStringLiteral("-H%1").arg(K + 1);
        if (K == planfixture::CableFirst || K == planfixture::CableFirst + 1)
            Below += QStringLiteral("/-W1");
        EXPECT_EQ(EndsOf(*Data, Item.ExternalConnections, true), QStringList{Below});
        EXPECT_EQ(EndsOf(*Data, Item.InternalConnections, false),
                  QStringList{K == 1 ? QStringLiteral("-K1") : QStringLiteral("-S%1").arg(K + 1)});
        const bool Jumpered = K == planfixture::JumperFirst || K == planfixture::JumperLast;
        EXPECT_EQ(Item.LaskeID > 0, Jumpered) << Item.LaskeID;
    }
    EXPECT_EQ((*Data->TerminalList)[planfixture::JumperFirst].LaskeID,
              (*Data->TerminalList)[planfixture::JumperLast].LaskeID);
    // The two -K1 are two symbols: the coil and the contact.
    const TKvnSymbol* Coil = Data->ExternalSymbols->Items(
        (*Data->TerminalList)[0].ExternalConnections[0]->ConnectedSymbolIndex);
    const TKvnSymbol* Contact = Data->InternalSymbols->Items(
        (*Data->TerminalList)[1].InternalConnections[0]->ConnectedSymbolIndex);
    EXPECT_NE(Coil->Handle(), Contact->Handle());
    EXPECT_EQ(Coil->SymbolType, 3);
    EXPECT_EQ(Contact->SymbolType, 4);
    EXPECT_EQ(Data->ExternalCables->Count(), 1);
    EXPECT_EQ(Data->InternalCables->Count(), 0);
    // The split terminal's two inputs both face inward.
    const TKvnTerminalListItem& Split = (*Data->TerminalList)[planfixture::StripSize];
    EXPECT_EQ(Split.Terminal->Name(), QStringLiteral("-X2"));
    EXPECT_TRUE(Split.ExternalConnections.empty());
    QStringList Inner = EndsOf(*Data, Split.InternalConnections, false);
    Inner.sort();
    EXPECT_EQ(Inner, (QStringList{"-H11", "-S11"}));
    // A signal at the wire's end stands in for the component, at no pin.
    const TKvnTerminalListItem& Signal = (*Data->TerminalList)[planfixture::StripSize + 1];
    EXPECT_EQ(Signal.Terminal->Name(), QStringLiteral("-X3"));
    ASSERT_EQ(Signal.InternalConnections.size(), 1u);
    EXPECT_EQ(Data->InternalSymbols->Items(Signal.InternalConnections[0]->ConnectedSymbolIndex)
                  ->SymbolType,
              SymbolTypeSignal);
    EXPECT_EQ(Signal.InternalConnections[0]->SymbolPinIndex, -1);
    // The wire number belongs to the one wire it stands on.
    ASSERT_EQ(Data->ExternalWireNos->Count(), 1);
    EXPECT_EQ(Data->ExternalWireNos->Items(0)->Name(), QStringLiteral("101"));
    EXPECT_EQ(Data->InternalWireNos->Count(), 0);
    for (int K = 0; K < planfixture::StripSize; ++K)
        EXPECT_EQ((*Data->TerminalList)[K].ExternalConnections[0]->WireNoSymbolIndex,
                  K == planfixture::WireNoAt ? 0 : -1)
            << K;
}

TEST_F(PlansDataOnTheFixture, ASymbolRemovedAfterTheRowsWereReadEndsTheBuildWithItsCause)
{
    TPlanHost Host(*Kvn);
    Host.SetSourceProject(Project);
    TKvnRawTermListData Raw =
        ReadRawTermList(Host, Project, {}, false, nullptr, nullptr, false, Running);
    EXPECT_FALSE(TKvn::KvnListsInitialized().TermListInitialized);
    ASSERT_GT(Raw.size(), 1u);
    ASSERT_NE(Raw[1].ExtSymbolH, 0);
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: plans_data_bus_test <program> <sample project>\n");
        return 2;
    }
    ProgramPath = QFileInfo(QString::fromLocal8Bit(argv[1])).canonicalFilePath();
    SampleProject = QFileInfo(QString::fromLocal8Bit(argv[2])).canonicalFilePath();
    ToolStrings().SetProgramFolder(QFileInfo(ProgramPath).absolutePath() + u'/');
    return RUN_ALL_TESTS();
}
