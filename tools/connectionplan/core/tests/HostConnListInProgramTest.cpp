// The program's connection list read in process from the real program.

#include "tools/connectionplan/core/HostConnList.h"

#include "tools/connectionplan/core/Blackbox.h"
#include "tools/connectionplan/core/ConnListFile.h"
#include "tools/connectionplan/core/ConnPlanSymbols.h"
#include "tools/connectionplan/core/HostBuilder.h"

#include "tools/plans/core/tests/PlanProgramFixture.h"

#include "plugins/base/ToolLanguage.h"

#include <gtest/gtest.h>

namespace {

// Plan settings whose terminal symbol file is the sample library's terminal.
void UseSampleTerminals(connplan::TConfigPirrow& AConfig)
{
    AConfig.TopToBottom = true;
    // The path starts at the source tree, so the result does not depend on the folder the test is
    // started from.
    AConfig.TerminalSymbolfile = mrltest::SourceDir() + QStringLiteral("/data/Symbols/IEC_X.SYM");
}

using namespace connplan;
using plantest::PlanProgramFixture;

// Both flags are read after the call has returned. Even with no rows to copy, the builder must
// leave neither of the program's two lists initialized.
TEST_F(PlanProgramFixture, AnEmptyProjectGivesNoWiresAndTheListIsReleased)
{
    const TKvnRawConnList List = BuildRawConnList(*Host, true);
    EXPECT_TRUE(List.empty());
    EXPECT_FALSE(TKvn::KvnListsInitialized().ConnListInitialized);
    EXPECT_FALSE(TKvn::KvnListsInitialized().TermListInitialized);
}

TEST_F(PlanProgramFixture, TheSampleWiresWithNamesAndJumperLinks)
{
    const int32_t Project =
        Kvn->OpenProject(mrltest::SourceDir() + QStringLiteral("/data/Samples/MotorStarter.PRO"));
    // A failed open gives 0. The test stops here, because the checks below need the wires of this
    // project.
    ASSERT_NE(Project, 0);
    TKvnRawConnList List = BuildRawConnList(*Host, true);
    EXPECT_FALSE(TKvn::KvnListsInitialized().ConnListInitialized);
    ASSERT_FALSE(List.empty());
    int Terminals = 0;
    // Both ends of a wire go through the same checks, so a value filled in for one side only would
    // show.
    for (const auto& Item : List)
        for (const TKvnRawConnListItemSide* S : {&Item->FromSide, &Item->ToSide}) {
            EXPECT_NE(S->SymbolHandle, 0);
            EXPECT_FALSE(S->FID.isEmpty()) << S->SymbolHandle;
            // Only a side of type 11 may carry a link number; on any other side LaskeID must be
            // -1. For both kinds 0 is ruled out: "no link" is -1, as JumperIDOf also gives for a
            // row that holds just zeros.
            if (S->SymbolType == 11)
                ++Terminals;
            else
                EXPECT_EQ(S->LaskeID, -1);
            EXPECT_NE(S->LaskeID, 0);
        }
    // Without this count the loop would also pass on a list with no terminal in it, and the link
    // rule for terminals would go untested.
    EXPECT_GT(Terminals, 0);
    // The sample's terminals have one input and one output: none is split.
    SplitTerminalsIntoPseudoSymbols(*Host, List);
    // Pseudo data on a side marks it as split, so after the pass both sides of each wire must
    // still be without it.
    for (const auto& Item : List)
        EXPECT_FALSE(Item->FromSide.FPseudoSymbolData || Item->ToSide.FPseudoSymbolData);
    // A side's symbol is read from the program with its pins.
    const std::unique_ptr<TKvnSymbol> S = SymbolForSide(*Host, List.front()->FromSide);
    EXPECT_EQ(S->Handle(), List.front()->FromSide.SymbolHandle);
    // PinIndex counts from 0, so the pin count must be greater than it: index 1 needs at least two
    // pins.
    EXPECT_GT(S->ConnectionsPoints().Count(), List.front()->FromSide.PinIndex);
}

// This needs no running program: the symbol is built from the data record alone.
TEST(PseudoSymbols, ASplitTerminalSideIsATerminalOfItsOwn)
{
    TPseudoSymbolData D;
    D.SymbolType = 11;
    D.PinName = "3";
    D.OutputStatus = TKvnOutputStatus::osInput;
    // The number is drawn from a running source, so the test compares with the drawn value below
    // and expects no fixed number.
    D.PseudoHandle = NextPseudoHandle();
    const std::unique_ptr<TKvnSymbol> S = SymbolFromPseudoData(D);
    ASSERT_TRUE(S->IsTerminalSymbol());
    // The split terminal is told apart by SubHandle. Handle stays 0 because no symbol of the
    // program stands behind it, so code that looks symbols up by Handle cannot tell two such
    // terminals apart.
    EXPECT_EQ(S->SubHandle, D.PseudoHandle);
    EXPECT_EQ(S->Handle(), 0);
    ASSERT_EQ(S->ConnectionsPoints().Count(), 2);
    EXPECT_EQ(S->ConnectionsPoints()[1].Name, "3");
    // The record says osInput, yet the pin at index 1 is an output. The new terminal has two pins,
    // and the one at index 1 carries the recorded name and always faces out in this case.
    EXPECT_EQ(S->ConnectionsPoints()[1].OutputStatus, TKvnOutputStatus::osOutput);
}

} // namespace

namespace {

// The file is written from a terminal row of the open project, so the names in it are certain to
// exist there and the test holds no sample names of its own.
TEST_F(PlanProgramFixture, AConnectionListFileFindsTheSampleTerminals)
{
    const int32_t Project =
        Kvn->OpenProject(mrltest::SourceDir() + QStringLiteral("/data/Samples/MotorStarter.PRO"));
    ASSERT_NE(Project, 0);
    const std::vector<TFileTermRow> Rows = ReadFileTermRows(*Host);
    EXPECT_FALSE(TKvn::KvnListsInitialized().TermListInitialized);
    // A row with an empty name on either side cannot fill both lines below, so the first row that
    // has the terminal, the external and the internal name is taken.
    const auto Row = std::find_if(Rows.begin(), Rows.end(), [](const TFileTermRow& R) {
        return !R.TermName.isEmpty() && !R.ExtName.isEmpty() && !R.IntName.isEmpty();
    });
    // Row is dereferenced from here on, which is not allowed for the end iterator.
    ASSERT_NE(Row, Rows.end());
    EXPECT_TRUE(CollectTerminalNames(*Host).contains(Row->TermName));

    mrltest::TempDir Files;
    // Counted from 1, the start name is in column 1, its connection in 5, the target name in 6,
    // its connection in 10 and the wire text in 11. The empty columns between must stay, as they
    // keep these positions.
    const QString Line = QStringLiteral("\"%1\";;;;\"%2\";\"%3\";;;;\"%4\";W1\n");
    // The first wire runs from the terminal to the external component, the second from the
    // internal component to the terminal. So the terminal is once the start and once the target.
    // All four values go into one arg call, so a percent sign in a name is not taken for a
    // placeholder.
    Files.Write("list.txt",
                ("header\n" + Line.arg(Row->TermName, Row->TermConn, Row->ExtName, Row->ExtConn) +
                 Line.arg(Row->IntName, Row->IntConn, Row->TermName, Row->TermConn))
                    .toUtf8());
    const std::unique_ptr<TComponentConnectionList> L =
        BuildConnListFromFile(*Host, nullptr, Files.File("list.txt"));
    ASSERT_GE(L->Count(), 2);
    ASSERT_TRUE(L->GetItem(0).Symbol->IsTerminalSymbol());
    // Toward the external component the terminal's output pin, toward the internal its input.
    EXPECT_EQ(L->GetItem(0).Connections->GetItem(0).PinIndex, 1);
    // Here the terminal is the far end of the wire, so its pin is found in ConnectedPinIndex and
    // not in PinIndex.
    EXPECT_EQ(L->GetItem(1).Connections->GetItem(0).ConnectedPinIndex, 0);
}

} // namespace

namespace {

TEST_F(PlanProgramFixture, TheSampleComponentsWithTheirWires)
{
    const int32_t Project =
        Kvn->OpenProject(mrltest::SourceDir() + QStringLiteral("/data/Samples/MotorStarter.PRO"));
    ASSERT_NE(Project, 0);
    const QStringList Names = CollectConnectedComponentNames(*Host, nullptr, nullptr, {});
    ASSERT_FALSE(Names.isEmpty());
    // removeDuplicates returns how many entries it dropped. It works on a copy, and 0 means that
    // each name was listed once.
    EXPECT_EQ(QStringList(Names).removeDuplicates(), 0);

    std::unique_ptr<TComponentConnectionList> L =
        BuildConnListFromHost(*Host, nullptr, nullptr, {}, {});
    EXPECT_FALSE(TKvn::KvnListsInitialized().ConnListInitialized);
    ASSERT_GT(L->Count(), 0);
    // Counts, for each row of the wire list, how many connections in the component list came from
    // it.
    QHash<int32_t, int> Ends;
    for (int I = 0; I < L->Count(); ++I) {
        const TConnListItem& Item = L->GetItem(I);
        EXPECT_FALSE(Item.Symbol->IsPowerrailSymbol());
        for (int C = 0; C < Item.Connections->Count(); ++C) {
            const TCCIConnListItem& Conn = Item.Connections->GetItem(C);
            // The far symbol must belong to this same list, otherwise a connection would point at
            // a component the list does not hold.
            EXPECT_TRUE(L->IsRegistered(Conn.ConnectedSymbol));
            ++Ends[Conn.ListRow];
        }
    }
    // A wire between two components is listed at both.
    EXPECT_TRUE(std::any_of(Ends.begin(), Ends.end(), [](int N) { return N == 2; }));
    // Marking comes after sorting here. A wire listed at both components has 2 in Ends and may
    // have just one of the two marked as repeated, so Marked must hold 1 for it.
    L->Sort();
    MarkRepeatedConnections(*L);
    QHash<int32_t, int> Marked;
    for (int I = 0; I < L->Count(); ++I)
        for (int C = 0; C < L->GetItem(I).Connections->Count(); ++C)
            if (L->GetItem(I).Connections->GetItem(C).Repeated)
                ++Marked[L->GetItem(I).Connections->GetItem(C).ListRow];
    EXPECT_FALSE(Marked.isEmpty());
    // Rows without a mark are missing from Marked, so this checks that no row is marked twice, not
    // that each row has a mark.
    for (auto It = Marked.begin(); It != Marked.end(); ++It)
        EXPECT_EQ(It.value(), 1) << It.key();

    // Nothing named: nothing stays.
    TStringList None;
    None.Add("-nothing here");
    KeepIncludedComponents(*L, &None);
    EXPECT_EQ(L->Count(), 0);
}

TEST_F(PlanProgramFixture, TheIgnoreCandidatesComeFromTheOneActiveProjectOfBothInterfaces)
{
    ASSERT_NE(
        Kvn->OpenProject(mrltest::SourceDir() + QStringLiteral("/data/Samples/MotorStarter.PRO")),
        0);
    const QStringList Names = CollectIgnoreCandidates(*Host, {}, true, false);
    EXPECT_TRUE(Names.contains(QStringLiteral("-X1.1"))) << Names.join(u' ').toStdString();

    struct Case {
        int32_t OldInterface, Document;
        bool Raises;
    };
    // A -1 on either side switches the comparison off, so -1 with 7 and 7 with -1 both pass. Zero
    // is compared like any other handle: 0 with 7 raises.
    for (const Case& C : {Case{-1, 7, false}, Case{-1, -1, false}, Case{7, 7, false},
                          Case{7, -1, false}, Case{0, 7, true}}) {
        try {
            CheckSameActiveProject(C.OldInterface, C.Document);
            // Reached only when nothing was thrown. Together with the check in the handler, each
            // case is tested whichever way it goes.
            EXPECT_FALSE(C.Raises) << C.OldInterface << " " << C.Document;
        } catch (const Exception& E) {
            EXPECT_TRUE(C.Raises) << C.OldInterface << " " << C.Document;
            EXPECT_EQ(E.Message(), "Ole active doc<>active doc");
        }
    }
}

TEST_F(PlanProgramFixture, AnIgnoredTerminalLeavesTheOtherTerminalsOfItsStrip)
{
    ASSERT_NE(
        Kvn->OpenProject(mrltest::SourceDir() + QStringLiteral("/data/Samples/MotorStarter.PRO")),
        0);
    const QStringList All = CollectConnectedComponentNames(*Host, nullptr, nullptr, {});
    // Both terminals must be in the full list first; otherwise the comparison below could pass
    // without anything having been ignored.
    ASSERT_TRUE(All.contains(QStringLiteral("-X1.1")) && All.contains(QStringLiteral("-X1.2")))
        << All.join(u' ').toStdString();
    TStringList Ignored;
    // The name is in lower case on purpose: it must still match -X1.1, while -X1.2 of the same
    // strip stays.
    Ignored.Add(QStringLiteral("-x1.1"));
    // Taking one name out of the full list keeps the order of the rest, so the comparison also
    // covers the order.
    QStringList Expected = All;
    Expected.removeAll(QStringLiteral("-X1.1"));
    EXPECT_EQ(CollectConnectedComponentNames(*Host, nullptr, &Ignored, {}), Expected);
}

TEST(MapPinIndex, ByNameForComponentsByDirectionForTerminals)
{
    const auto Make = [](bool ATerminal, std::vector<std::pair<const char*, TKvnOutputStatus>> P) {
        std::unique_ptr<TKvnSymbol> S = ATerminal ? std::make_unique<plan::TKvnTerminalSymbol>()
                                                  : std::make_unique<TKvnSymbol>();
        auto Pins = std::make_unique<plan::TKvnSymbolConnPointList>();
        for (const auto& [Name, Status] : P) {
            Pins->Items.emplace_back();
            Pins->Items.back().Name = Name;
            Pins->Items.back().OutputStatus = Status;
        }
        // The symbol takes over the pin list; Pins is empty after the move.
        S->SetConnectionsPoints(std::move(Pins));
        return S;
    };
    const TKvnOutputStatus In = TKvnOutputStatus::osInput, Out = TKvnOutputStatus::osOutput;
    const std::unique_ptr<TKvnSymbol> K = Make(false, {{"A1", In}, {"a2", In}});
    const std::unique_ptr<TKvnSymbol> P = Make(false, {{"A2", Out}, {"A1", Out}});
    // Pin 1 of K is "a2" and finds "A2" at index 0 of P. Letter case does not count, and neither
    // does the direction, which is input here and output there.
    EXPECT_EQ(MapPinIndex(*K, *P, 1, false), 0);
    // K has two pins, so index 5 is outside its list and gives -1 instead of an error.
    EXPECT_EQ(MapPinIndex(*K, *P, 5, false), -1);
    const std::unique_ptr<TKvnSymbol> T = Make(true, {{"1", In}, {"1", Out}});
    // Q has inputs at 1 and 2, but just the one at 1 shares the name of pin 0 of T. That makes the
    // two modes give different results.
    const std::unique_ptr<TKvnSymbol> Q = Make(true, {{"1", Out}, {"1", In}, {"2", In}});
    EXPECT_EQ(MapPinIndex(*T, *Q, 0, false), 2); // the last of that direction
    EXPECT_EQ(MapPinIndex(*T, *Q, 0, true), 1);  // by name and direction
}

} // namespace

namespace {

TEST_F(PlanProgramFixture, ABlackboxIsPlacedWithItsPinsInSideOrder)
{
    plan::TKvnSymbolConnPointList Pins;
    // The pins go in as 1,2,3,4,PE and come out as 1,3,2,4,PE, so an index into the given list is
    // not an index into the placed symbol.
    for (const char* N : {"1", "2", "3", "4", "PE"}) {
        Pins.Items.emplace_back();
        Pins.Items.back().Name = N;
    }
    TSymbolArticleData Data;
    Data.RefDes.CName = "K7";
    Data.Article = "ART-7";
    Data.TypeText = "Relay";
    const std::unique_ptr<TKvnSymbol> S = PlaceBlackbox(*Host, Data, Pins, {20, 5});
    ASSERT_NE(S->Handle(), 0);
    EXPECT_EQ(S->ConnectionsPoints().CommaText(), "1,3,2,4,PE");
    ASSERT_EQ(Kvn->GetSymbolConnectionCount(0, S->Handle()), 5);
    // The names are also read from the program itself. Its order must equal that of the returned
    // symbol, because pins are addressed by index in both.
    QStringList Names;
    for (int I = 0; I < 5; ++I)
        Names << Kvn->GetSymbolConnectionName(0, S->Handle(), I);
    EXPECT_EQ(Names, (QStringList{"1", "3", "2", "4", "PE"}));
    String N, T, A, F;
    // Reading the texts back from the program shows that they were written to it and not just kept
    // in the returned object.
    Kvn->GetSymbolText(0, S->Handle(), N, T, A, F);
    EXPECT_EQ(A, "ART-7");
    EXPECT_EQ(T, "Relay");

    // One pin a side at pitch 5: the rectangle is 10 mm high, the least.
    const std::unique_ptr<TKvnSymbol> Small = PlaceDirectPlacementSymbol(*Host, 1, 1, {30, 5});
    // One pin on each side makes two connections.
    EXPECT_EQ(Kvn->GetSymbolConnectionCount(0, Small->Handle()), 2);
}

} // namespace

namespace {

TEST_F(PlanProgramFixture, TheSamplePlanSymbolsCarryTheWires)
{
    const int32_t Project =
        Kvn->OpenProject(mrltest::SourceDir() + QStringLiteral("/data/Samples/MotorStarter.PRO"));
    ASSERT_NE(Project, 0);
    std::unique_ptr<TComponentConnectionList> Source =
        BuildConnListFromHost(*Host, nullptr, nullptr, {}, {});
    mrltest::TempDir Files;
    // The settings file lies in a fresh temporary folder, so no settings of the user can change
    // the result.
    TConfigPirrow Config(Files.File(QStringLiteral("Pirrow.ini")));
    UseSampleTerminals(Config);
    QStringList Errors;
    TGenerationContext Context;
    // The callback holds a reference to Errors, so Errors has to live as long as Context is used.
    Context.ErrorLog = [&Errors](const String& AText) { Errors << AText; };
    std::vector<std::unique_ptr<TKvnSymbol>> Plan =
        CreatePlanSymbols(Source->Components(), *Host, 0, 0, Config, Context);
    ASSERT_FALSE(Plan.empty());
    // The handles are checked before the mapping, since the call below takes over the symbols and
    // leaves Plan without them.
    for (const auto& P : Plan)
        EXPECT_NE(P->Handle(), 0);
    std::unique_ptr<TComponentConnectionList> L =
        MapToPlanSymbols(*Source, std::move(Plan), nullptr, Config, Context);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    ASSERT_GT(L->Count(), 0);
    for (int I = 0; I < L->Count(); ++I) {
        TConnListItem& Item = L->GetItem(I);
        for (int C = 0; C < Item.Connections->Count(); ++C) {
            const TCCIConnListItem& Conn = Item.Connections->GetItem(C);
            // The index must now fit the plan symbol's own pins, from 0 to count minus 1; a
            // negative one would mean that the wire has no pin there.
            EXPECT_GE(Conn.PinIndex, 0) << Item.Symbol->GetFullName().toStdString();
            EXPECT_LT(Conn.PinIndex, Item.Symbol->ConnectionsPoints().Count());
            EXPECT_TRUE(L->IsRegistered(Conn.ConnectedSymbol));
        }
    }
}

} // namespace

namespace {

TEST_F(PlanProgramFixture, TheWholeBuildPlacesIntoThePlanProject)
{
    ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
    // The progress text compared at the end comes in the language chosen here, so both have to be
    // changed together.
    ToolStrings().SetLanguage(QStringLiteral("uk"));
    // Taken before the sample is opened, while the project of the fixture is still the active one.
    const int32_t Plan = Kvn->GetActiveProjectHandle();
    const int32_t Sample =
        Kvn->OpenProject(mrltest::SourceDir() + QStringLiteral("/data/Samples/MotorStarter.PRO"));
    ASSERT_NE(Sample, 0);
    // Two hosts share one program, each tied to a project by its handle: wires are read from the
    // sample and symbols are placed in the plan.
    plan::TPlanHost Source(*Kvn, Kvn->GetProjectFromHandle(Sample).Get());
    plan::TPlanHost Dest(*Kvn, Kvn->GetProjectFromHandle(Plan).Get());
    mrltest::TempDir Files;
    TConfigPirrow Config(Files.File(QStringLiteral("Pirrow.ini")));
    UseSampleTerminals(Config);
    QStringList Progress;
    TGenerationContext Context;
    Context.Progress = [&Progress](const String& AText) { Progress << AText; };
    const std::unique_ptr<TComponentConnectionList> L = BuildComponentConnectionList(
        Source, Dest, Sample, Plan, 2, nullptr, nullptr, {}, String(), Config, Context);
    ASSERT_GT(L->Count(), 0);
    // The plan symbols are on the plan project's first page.
    const std::vector<int32_t> OnPlan = Kvn->GetSymbolHandles(0);
    for (int I = 0; I < L->Count(); ++I)
        EXPECT_NE(std::find(OnPlan.begin(), OnPlan.end(), L->GetItem(I).Symbol->Handle()),
                  OnPlan.end());
    // The list must match as a whole, so a second progress message during the build would fail the
    // test too.
    EXPECT_EQ(Progress, QStringList{"Getting component data..."});
}

} // namespace
