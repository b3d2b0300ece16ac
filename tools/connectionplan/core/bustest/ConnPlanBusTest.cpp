// The connection plan's lists built from the real program under a private session bus (the test
// runs under dbus-run-session): the sample project's wires, jumper links and components read in
// a fixed number of waits with the program's lists released, and the plan symbols placed into a
// new plan project over the bus.
// Arguments: the program, the sample project, the sample terminal symbol.

#include "tools/connectionplan/core/ConnPlanDiagram.h"
#include "tools/connectionplan/core/ConnPlanSymbols.h"
#include "tools/connectionplan/core/DatabaseSymbols.h"
#include "tools/connectionplan/core/HostConnList.h"
#include "tools/connectionplan/core/PirrowConfig.h"
#include "tools/plans/core/PlanCableSettings.h"
#include "tools/plans/core/PlanRoutines.h"
#include "tools/plans/core/PlanTermList.h"
#include "tools/plans/core/bustest/FixtureProject.h"

#include "tools/toolclient/Kvn.h"

#include "foundation/UnicodeFile.h"
#include "libraries/automation/abi/OleDrawingProxy.h"
#include "libraries/automation/abi/OleFigureProxy.h"
#include "libraries/automation/abi/OlePageProxy.h"
#include "libraries/automation/abi/OleProjectProxy.h"
#include "libraries/automation/abi/OleTextProxy.h"
#include "libraries/automation/dbus/BusWaits.h"
#include "platform/rtl/Classes.h"
#include "plugins/base/PlanGlobals.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"
#include "plugins/base/bustest/BusProgram.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

QString ProgramPath;
QString SampleProject;
QString TerminalSymbol;

using namespace connplan;

struct ConnPlanOverTheBus : ::testing::Test {
    std::unique_ptr<bustest::TProgram> Program;
    QTemporaryDir Folder;
    TKvn* Kvn = nullptr;
    int32_t Sample = 0;

    void SetUp() override
    {
        Program =
            std::make_unique<bustest::TProgram>(ProgramPath, QStringLiteral("[SystemData]\n"));
        std::unique_ptr<TKvn> Made = bustest::ConnectedClient<TKvn>(QString(), false);
        ASSERT_TRUE(Made);
        Kvn = Made.get();
        // The tool's facade formats the designations, as the program's tools set it up.
        SetGlobalKvn(Made.release());
        const QString Copy = Folder.filePath(QStringLiteral("Plan.PRO"));
        ASSERT_TRUE(QFile::copy(SampleProject, Copy));
        Sample = Kvn->OpenProject(Copy);
        ASSERT_NE(Sample, 0);
    }
    void TearDown() override
    {
        SetGlobalKvn(nullptr);
        Program.reset();
    }
};

using bustest::RoundTripsOf;

TEST_F(ConnPlanOverTheBus, TheSampleWiresAndComponentsInAFewWaits)
{
    plan::TPlanHost Host(*Kvn);
    Host.SetSourceProject(Sample);
    TKvnRawConnList Raw;
    const std::uint64_t RawWaits = RoundTripsOf([&] { Raw = BuildRawConnList(Host, true); });
    EXPECT_FALSE(TKvn::KvnListsInitialized().ConnListInitialized);
    EXPECT_FALSE(TKvn::KvnListsInitialized().TermListInitialized);
    ASSERT_FALSE(Raw.empty());
    // Runs of rows, not a wait a row.
    EXPECT_LE(RawWaits, 30u) << Raw.size() << " rows";
    int Terminals = 0;
    for (const auto& Item : Raw)
        for (const TKvnRawConnListItemSide* S : {&Item->FromSide, &Item->ToSide}) {
            EXPECT_NE(S->SymbolHandle, 0);
            EXPECT_FALSE(S->FID.isEmpty());
            if (S->SymbolType == 11)
                ++Terminals;
            else
                EXPECT_EQ(S->LaskeID, -1);
        }
    EXPECT_GT(Terminals, 0);

    plan::TPlanHost Again(*Kvn);
    std::unique_ptr<TComponentConnectionList> L;
    const std::uint64_t Waits =
        RoundTripsOf([&] { L = BuildConnListFromHost(Again, nullptr, nullptr, {}, {}); });
    EXPECT_FALSE(TKvn::KvnListsInitialized().ConnListInitialized);
    ASSERT_GT(L->Count(), 0);
    EXPECT_LE(Waits, 60u) << L->Count() << " components";
    QHash<int32_t, int> Ends;
    for (int I = 0; I < L->Count(); ++I) {
        const TConnListItem& Item = L->GetItem(I);
        EXPECT_FALSE(Item.Symbol->IsPowerrailSymbol());
        EXPECT_FALSE(Item.Symbol->GetFullName().isEmpty());
        for (int C = 0; C < Item.Connections->Count(); ++C) {
            EXPECT_TRUE(L->IsRegistered(Item.Connections->GetItem(C).ConnectedSymbol));
            ++Ends[Item.Connections->GetItem(C).ListRow];
        }
    }
    // A wire between two components is listed at both.
    EXPECT_TRUE(std::any_of(Ends.begin(), Ends.end(), [](int N) { return N == 2; }));

    const QStringList Names = CollectConnectedComponentNames(Again, nullptr, nullptr, {});
    ASSERT_FALSE(Names.isEmpty());
    EXPECT_EQ(QStringList(Names).removeDuplicates(), 0);
}

TEST_F(ConnPlanOverTheBus, TheWholeBuildPlacesThePlanSymbolsIntoThePlanProject)
{
    // The plan project: a new one, as the plan program makes it.
    namespace bus = kvn::bus;
    const bus::IKvnDocumentsProxy Documents(Kvn->ApplicationBus()->Get_Documents());
    const int32_t Empty = bus::IKvnDocumentProxy(Documents.Add(QString(), QString())).Get_Handle();
    ASSERT_NE(Empty, 0);
    ASSERT_NE(Empty, Sample);
    plan::TPlanHost Source(*Kvn);
    plan::TPlanHost Dest(*Kvn);
    TConfigPirrow Config(Folder.filePath(QStringLiteral("Pirrow.ini")));
    Config.TopToBottom = true;
    Config.TerminalSymbolfile = TerminalSymbol;
    QStringList Progress, Errors;
    TGenerationContext Context;
    Context.Progress = [&Progress](const String& AText) { Progress << AText; };
    Context.ErrorLog = [&Errors](const String& AText) { Errors << AText; };
    const std::unique_ptr<TComponentConnectionList> L = BuildComponentConnectionList(
        Source, Dest, Sample, Empty, 2, nullptr, nullptr, {}, String(), Config, Context);
    ASSERT_GT(L->Count(), 0);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
    EXPECT_EQ(Progress, QStringList{"Getting component data..."});
    // The plan project is current, and the plan symbols stand on its first page.
    EXPECT_EQ(Kvn->GetActiveProjectHandle(), Empty);
    const std::vector<int32_t> OnPlan = Kvn->GetSymbolHandles(0);
    for (int I = 0; I < L->Count(); ++I) {
        const TConnListItem& Item = L->GetItem(I);
        EXPECT_NE(std::find(OnPlan.begin(), OnPlan.end(), Item.Symbol->Handle()), OnPlan.end())
            << Item.Symbol->GetFullName().toStdString();
        for (int C = 0; C < Item.Connections->Count(); ++C) {
            EXPECT_GE(Item.Connections->GetItem(C).PinIndex, 0);
            EXPECT_LT(Item.Connections->GetItem(C).PinIndex,
                      Item.Symbol->ConnectionsPoints().Count());
        }
    }
    EXPECT_FALSE(TKvn::KvnListsInitialized().ConnListInitialized);
}

// The generation over the bus, its drawing's waits counted apart.
struct TCountedPlan : TCalcComponentConnPlan {
    using TCalcComponentConnPlan::TCalcComponentConnPlan;
    String Failure;
    std::uint64_t DrawWaits = 0;
    std::map<QString, std::uint64_t> DrawWaitsByMember;
    void Show() override
    {
        const std::uint64_t Before = kvn::bus::AwaitedRoundTrips();
        const std::map<QString, std::uint64_t> ByMember = kvn::bus::AwaitedRoundTripsByMember();
        TCalcComponentConnPlan::Show();
        DrawWaits = kvn::bus::AwaitedRoundTrips() - Before;
        for (const auto& [Member, Count] : kvn::bus::AwaitedRoundTripsByMember()) {
            const auto It = ByMember.find(Member);
            if (const std::uint64_t N = Count - (It == ByMember.end() ? 0 : It->second))
                DrawWaitsByMember[Member] = N;
        }
    }
    void ShowGenerationError(std::exception_ptr AError) override
    {
        try {
            std::rethrow_exception(AError);
        } catch (const std::exception& E) {
            Failure = QString::fromUtf8(E.what());
        }
    }
};

// The whole plan of the sample drawn over the bus: a page's calls go out without waiting for
// their answers, so a page waits a few times whatever it holds, and everything sent lands.
TEST_F(ConnPlanOverTheBus, ThePlanDrawsEachPageInAFewWaits)
{
    const String Ini = Folder.filePath(QStringLiteral("Pirrow.ini"));
    EnsureUnicodeFile(Ini);
    TUIC::SetInifileName(Ini);
    plan::SetPlanVersionText([] { return QStringLiteral("17.0 (1.0.0.1)"); });
    SetToolArguments({QStringLiteral("/BATCH")});
    ResetPlanGlobals();
    TUIC::ResetConfig(false);
    std::unique_ptr<TConfigPirrow> Config = CreateDefaultConfig(false, Ini);
    Config->PageHeader1.clear();
    Config->PageHeader2.clear();
    Config->NewProjectName = QStringLiteral("Plan");
    Config->NewProjectFilename = Folder.filePath(QStringLiteral("generated.pro"));
    Config->TerminalSymbolfile = TerminalSymbol;
    Config->SetPageRefDes = true;
    Kvn->SetOleProject(Sample);
    Kvn->DropPageCache();
    const int Before = Kvn->GetPageCount();
    TCountedPlan Plan(Config.get(), false, false, {});
    Plan.Run(*Kvn);
    SetToolArguments({});
    ResetPlanGlobals();
    plan::SetPlanVersionText({});
    ASSERT_TRUE(Plan.GeneratedOk()) << Plan.Failure.toStdString();

    Kvn->SetOleProject(Sample);
    Kvn->DropPageCache();
    const std::vector<TKvnPageInfo> Pages = Kvn->Pages();
    int PlanPages = 0, Symbols = 0, Lines = 0, Texts = 0;
    for (size_t P = size_t(Before); P < Pages.size(); ++P)
        if (Pages[P].Function == 14) {
            ++PlanPages;
            Symbols += int(Kvn->GetSymbolHandles(int(P)).size());
            Lines += Kvn->GetLineCount(int(P));
            Texts += Kvn->GetTextCount(int(P));
        }
    ASSERT_GT(PlanPages, 0);
    int Connections = 0;
    for (int B = 0; B < Plan.SymbolBlocks().Count(); ++B)
        for (const TBlockConnData& D : Plan.SymbolBlocks().Items(B).FConnections)
            Connections += D.PinIndex >= 0;
    EXPECT_GE(Symbols, Plan.SymbolBlocks().Count());
    EXPECT_GE(Lines, Connections);
    EXPECT_GE(Texts, Connections);
    // The connection texts repeat the project's names: none of them is translated.
    const kvn::bus::IKvnPagesProxy PageItems(
        kvn::bus::IKvnDrawingProxy(plan::ProjectDrawingBus(*Kvn, Sample)).Get_Pages());
    std::vector<plan::TPlanCallSpec> Designations;
    for (size_t P = size_t(Before); P < Pages.size(); ++P) {
        if (Pages[P].Function != 14)
            continue;
        const kvn::bus::IKvnTextsProxy PageTexts(
            kvn::bus::IKvnFigureProxy(PageItems.Get_Item(int32_t(P))).Get_Texts());
        for (int32_t I = 0, N = PageTexts.Get_Count(); I < N; ++I) {
            const kvn::bus::IKvnTextProxy T(PageTexts.Get_Item(I));
            EXPECT_TRUE(T.Get_TranslateLock())
                << "page " << P << ": " << T.Get_Text().toStdString();
        }
        Designations.push_back({"GetReferenceID", {int(P), 0}});
    }
    // With SetPageRefDes a page takes the designation its symbols share: the sample's first plan
    // page is the field's.
    const std::vector<QVariantList> Read = plan::RunHostCalls(*Kvn, Designations);
    ASSERT_FALSE(Read.empty());
    EXPECT_EQ(Read[0].value(0).toString(), String());
    EXPECT_EQ(Read[0].value(1).toString(), QStringLiteral("+FIELD"));
    // A page waits for its lines (the page's line collection found, the lines added, their
    // points set), its placed texts and their objects (for the translation lock); the plan once
    // more for its first page and its end.
    QStringList Members;
    for (const auto& [Member, Count] : Plan.DrawWaitsByMember)
        Members << QStringLiteral("%1 %2").arg(Member).arg(Count);
    EXPECT_LE(Plan.DrawWaits, 2u + 9u * std::uint64_t(PlanPages))
        << PlanPages << " pages: " << Members.join(u", ").toStdString();
    // The symbols' boxes are read for the whole page, not one by one.
    EXPECT_LE(Plan.DrawWaitsByMember[QStringLiteral("GetSymbolBox")], std::uint64_t(PlanPages));
}

// The texts of part lines come from the source project in a few runs: the sample's motor cable,
// drawn on two pages, is the one line that has them.
TEST_F(ConnPlanOverTheBus, PartLineTextsAreReadInAFewRuns)
{
    plan::TPlanHost Host(*Kvn);
    std::vector<plan::TPlanCallSpec> Calls;
    const int Pages = int(Kvn->Pages().size());
    for (int Page = 0; Page < Pages; ++Page) {
        for (int K = 0, Count = Kvn->GetLineCount(Page); K < Count; ++K)
            Calls.push_back({"GetLineHandle", {Page, K}});
    }
    std::vector<int32_t> Handles{0};
    for (const QVariantList& Answer : plan::RunHostCalls(*Kvn, Calls))
        Handles.push_back(Answer.value(0).toInt());
    ASSERT_GT(Handles.size(), 10u);
    // Without the source project's handle nothing is read over the bus.
    for (const auto& Texts : plan::ReadPartLineTextsOf(Host, Handles))
        EXPECT_FALSE(Texts);
    Host.SetSourceProject(Sample);
    std::vector<std::unique_ptr<plan::TPartLineTexts>> Read;
    const std::uint64_t Waits =
        RoundTripsOf([&] { Read = plan::ReadPartLineTextsOf(Host, Handles); });
    EXPECT_LE(Waits, 12u) << Handles.size() << " lines";
    ASSERT_EQ(Read.size(), Handles.size());
    EXPECT_FALSE(Read[0]);
    std::vector<plan::TPartLineTexts> Found;
    int32_t Cable = 0, Plain = 0;
    for (size_t K = 0; K < Read.size(); ++K)
        if (Read[K]) {
            Found.push_back(*Read[K]);
            Cable = Handles[K];
        } else if (Handles[K] != 0) {
            Plain = Handles[K];
        }
    ASSERT_EQ(Found.size(), 2u);
    for (const plan::TPartLineTexts& Texts : Found) {
        EXPECT_EQ(Texts.NameText, QStringLiteral("-W1"));
        EXPECT_EQ(Texts.TypeText, QStringLiteral("4G1.5 mm²"));
    }
    // Read ahead once, the single reads are answered without a call.
    Host.PrefetchPartLineTexts(Handles);
    std::unique_ptr<plan::TPartLineTexts> One, None;
    EXPECT_EQ(RoundTripsOf([&] {
                  One = plan::ReadPartLineTexts(Host, Cable);
                  None = plan::ReadPartLineTexts(Host, Plain);
              }),
              0u);
    ASSERT_TRUE(One);
    EXPECT_EQ(*One, Found.back());
    EXPECT_FALSE(None);
}

// The library type's connections a database terminal is checked against, read over the bus (their
// directions are pin-rule indexes, which this program runs without).
TEST_F(ConnPlanOverTheBus, ALibraryTypesConnectionsAreReadWithTheirDirections)
{
    const std::uint64_t Before = kvn::bus::AwaitedRoundTrips();
    const std::optional<std::vector<TLibTypePin>> Pins =
        ReadLibTypePins(*Kvn, Sample, TerminalSymbol);
    // The project looked up, the type loaded, then its connections in two runs.
    EXPECT_LE(kvn::bus::AwaitedRoundTrips() - Before, 16u);
    ASSERT_TRUE(Pins);
    ASSERT_EQ(Pins->size(), 2u);
    EXPECT_EQ((*Pins)[0].Name, QStringLiteral("1"));
    EXPECT_EQ((*Pins)[1].Name, QStringLiteral("2"));
    EXPECT_FALSE(ReadLibTypePins(*Kvn, Sample, Folder.filePath(QStringLiteral("NONE.SYM"))));
}

// The project drawn and saved by the program itself, read back from its file.
struct ConnPlanOnTheFixture : ::testing::Test {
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
        const QString File = Folder.filePath(QStringLiteral("Fixture.PRO"));
        ASSERT_NO_FATAL_FAILURE(planfixture::WriteFixtureProject(
            *Kvn->ApplicationBus(), QFileInfo(TerminalSymbol).absolutePath(), File));
        Project = Kvn->OpenProject(File);
        ASSERT_NE(Project, 0);
    }
    void TearDown() override
    {
        SetGlobalKvn(nullptr);
        Program.reset();
    }
};

// The names at the far ends of each terminal's wires, by terminal handle and pin.
QMap<int32_t, QStringList> FarEnds(const TKvnRawConnList& AList)
{
    QMap<int32_t, QStringList> Ends;
    for (const auto& Item : AList) {
        const TKvnRawConnListItemSide* Sides[] = {&Item->FromSide, &Item->ToSide};
        for (int K = 0; K < 2; ++K)
            if (Sides[K]->SymbolType == 11)
                Ends[Sides[K]->SymbolHandle] << Sides[1 - K]->FID;
    }
    for (QStringList& E : Ends)
        E.sort();
    return Ends;
}

TEST_F(ConnPlanOnTheFixture, TheRawListCarriesTheJumperTheSplitTerminalAndThePowerRail)
{
    plan::TPlanHost Host(*Kvn);
    Host.SetSourceProject(Project);
    TKvnRawConnList Raw;
    const std::uint64_t Waits = RoundTripsOf([&] { Raw = BuildRawConnList(Host, true); });
    EXPECT_FALSE(TKvn::KvnListsInitialized().ConnListInitialized);
    EXPECT_FALSE(TKvn::KvnListsInitialized().TermListInitialized);
    // Twelve columns of two wires, the jumper's row and -X3's lower wire: a signal is no end.
    // Then -X5's wire and the two between its coils, the five wires of -X6 and -X7 to their
    // coils and -X8's wire round to itself.
    ASSERT_EQ(Raw.size(), 26u + 9u);
    EXPECT_LE(Waits, 30u);
    // The wire number stands on one wire only.
    for (const auto& Item : Raw)
        EXPECT_EQ(Item->WireNoHandle != 0, Item->FromSide.FID == QStringLiteral("-H10"))
            << Item->FromSide.FID.toStdString();

    // -K1's two coils and its contact are three symbols of one name.
    QMap<int32_t, int> K1;
    for (const auto& Item : Raw)
        for (const TKvnRawConnListItemSide* S : {&Item->FromSide, &Item->ToSide})
            if (S->FID == QStringLiteral("-K1"))
                K1[S->SymbolHandle] = S->SymbolType;
    EXPECT_EQ(K1.values(), (QList<int>{3, 4, 3})) << "coil, contact, coil";

    // The jumpered terminals share one link number, every other terminal has none.
    const QMap<int32_t, QStringList> Ends = FarEnds(Raw);
    QMap<int32_t, int32_t> Link;
    for (const auto& Item : Raw)
        for (const TKvnRawConnListItemSide* S : {&Item->FromSide, &Item->ToSide})
            if (S->SymbolType == 11)
                Link[S->SymbolHandle] = S->LaskeID;
    int32_t Jumper = 0;
    for (auto It = Ends.begin(); It != Ends.end(); ++It) {
        const bool Jumpered = It.value().contains(QStringLiteral("-S1")) ||
                              It.value().contains(QStringLiteral("-S6"));
        if (!Jumpered) {
            EXPECT_EQ(Link[It.key()], -1) << It.value().join(u',').toStdString();
            continue;
        }
        EXPECT_TRUE(It.value().contains(QStringLiteral("-X1")));
        EXPECT_GT(Link[It.key()], 0);
        if (Jumper == 0)
            Jumper = Link[It.key()];
        EXPECT_EQ(Link[It.key()], Jumper);
    }
    EXPECT_EQ(std::count(Link.begin(), Link.end(), Jumper), 2);

    // -X2's two inputs 1 and 3 become a pseudo terminal each; -X1's input and output stay.
    SplitTerminalsIntoPseudoSymbols(Host, Raw);
    QStringList SplitPins;
    QSet<int32_t> Pseudo;
    for (const auto& Item : Raw)
        for (const TKvnRawConnListItemSide* S : {&Item->FromSide, &Item->ToSide}) {
            if (S->SymbolType != 11)
                continue;
            if (S->FID != QStringLiteral("-X2")) {
                EXPECT_FALSE(S->FPseudoSymbolData) << S->FID.toStdString();
                continue;
            }
            ASSERT_TRUE(S->FPseudoSymbolData);
            EXPECT_EQ(S->SymbolHandle, 0);
            EXPECT_EQ(S->FPseudoSymbolData->OutputStatus, TKvnOutputStatus::osInput);
            EXPECT_NE(S->FPseudoSymbolData->OrigHandle, 0);
            SplitPins << S->FPseudoSymbolData->PinName;
            Pseudo << S->SubHandle();
        }
    SplitPins.sort();
    EXPECT_EQ(SplitPins, (QStringList{"1", "3"}));
    EXPECT_EQ(Pseudo.size(), 2);

    // The power rail's unnamed pin takes the name of its first, L1.
    const auto Rail = std::find_if(Raw.begin(), Raw.end(), [](const auto& Item) {
        return Item->ToSide.FID == QStringLiteral("+24V") && Item->ToSide.PinIndex == 1;
    });
    ASSERT_NE(Rail, Raw.end());
    EXPECT_EQ(Kvn->GetSymbolConnectionName(-1, (*Rail)->ToSide.SymbolHandle, 1), QString());
    const std::unique_ptr<TKvnSymbol> S = SymbolForSide(Host, (*Rail)->ToSide);
    ASSERT_TRUE(S->IsPowerrailSymbol());
    ASSERT_EQ(S->ConnectionsPoints().Count(), 2);
    EXPECT_EQ(S->ConnectionsPoints()[0].Name, QStringLiteral("L1"));
    EXPECT_EQ(S->ConnectionsPoints()[1].Name, QStringLiteral("L1"));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: connplan_bus_test <program> <sample project> <terminal symbol>\n");
        return 2;
    }
    ProgramPath = QFileInfo(QString::fromLocal8Bit(argv[1])).canonicalFilePath();
    SampleProject = QFileInfo(QString::fromLocal8Bit(argv[2])).canonicalFilePath();
    TerminalSymbol = QFileInfo(QString::fromLocal8Bit(argv[3])).canonicalFilePath();
    ToolStrings().SetProgramFolder(QFileInfo(ProgramPath).absolutePath() + u'/');
    ToolStrings().SetLanguage(QStringLiteral("uk"));
    return RUN_ALL_TESTS();
}
