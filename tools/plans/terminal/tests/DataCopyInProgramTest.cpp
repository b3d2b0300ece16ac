// The terminal-plan data copied into the project in the real main window's program, in process,
// and calculated on the copy: two terminals wired to two coils.

#include "PlanSettingsFixture.h"
#include "RecordingDrawer.h"

#include "tools/plans/terminal/TerminalPlan.h"

#include "tools/plans/core/tests/PlanProgramFixture.h"

#include "tools/toolclient/Kvn.h"

#include "plugins/base/PlanGlobals.h"
#include "plugins/base/ToolLanguage.h"
#include "tests/testmain/TestSupport.h"

#include <algorithm>

namespace {

using namespace termplan;

String SymbolFile(const char* AFile)
{
    return mrltest::SourceDir() + QStringLiteral("/data/Symbols/") + QString::fromLatin1(AFile);
}

// Data describes two terminals, both named X1, each wired to the coil with its own index, K1 or
// K2. The source symbols are placed in the active project, which also receives the copies.
struct DataCopyInProgram : plantest::PlanProgramFixture {
    plan::TKvnTerminalPlanData Data;
    std::vector<String> Progress;
    int FOldSnap = 0;

    void SetUp() override
    {
        PlanProgramFixture::SetUp();
        // The snap is a global setting, so the old value is kept here and put back in TearDown;
        // otherwise 2500 would carry over into later tests of the same process.
        FOldSnap = PlanGlobals().Snap();
        PlanGlobals().SetSnap(2500);
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ToolStrings().SetLanguage(QStringLiteral("uk"));
        for (int I = 0; I < 2; ++I) {
            auto Item = std::make_unique<plan::TKvnTerminalListItem>();
            Item->Terminal = plan::CreateKvnTerminalSymbol(
                *Host, 0, Named("IEC_X.SYM", "X1", 30000 + 20000 * I));
            auto C = std::make_unique<plan::TKvnConnection>();
            C->ConnectedSymbolIndex = I;
            C->SymbolPinIndex = 0;
            C->TermPinIndex = FindPinByStatus(*Item->Terminal, TKvnOutputStatus::osOutput);
            C->OutputStatus = TKvnOutputStatus::osOutput;
            Item->ExternalConnections.push_back(std::move(C));
            Data.TerminalList->Items.push_back(std::move(Item));
            Data.ExternalSymbols->Add(plan::CreateKvnSymbol(
                *Host, 0, Named("IEC_COIL.SYM", I == 0 ? "K1" : "K2", 150000 + 80000 * I)));
        }
    }
    void TearDown() override
    {
        PlanGlobals().SetSnap(FOldSnap);
        PlanProgramFixture::TearDown();
    }
    int32_t Named(const char* AFile, const char* AName, int32_t AX)
    {
        const int32_t H = Place(AFile, AX, 250000);
        Kvn->SetSymbolText(-1, H, QString::fromLatin1(AName), QString(), QString(), QString());
        return H;
    }
    // Source and destination are the same project, which is why a test can count the copies as
    // extra symbols on page 0. The progress callback captures the fixture, so it must not be
    // called after the fixture is gone.
    TDataCopyHost CopyHost()
    {
        TDataCopyHost C;
        C.Host = Host.get();
        C.OrigProject = C.DestProject = Kvn->GetActiveProjectHandle();
        C.Progress = [this](const String& T) { Progress.push_back(T); };
        return C;
    }
    // Lists the terminals first and then the external symbols; the expected arrays in the tests
    // rely on that order. The pointers are borrowed from ACopy and must not be used after it ends.
    std::vector<plan::TKvnSymbol*> CopiedSymbols(const TKvnTerminalPlanDataCopy& ACopy) const
    {
        std::vector<plan::TKvnSymbol*> All;
        for (const auto& Item : ACopy.TerminalList->Items)
            All.push_back(Item->Terminal.get());
        for (plan::TKvnSymbol* S : ACopy.ExternalSymbols->Symbols())
            All.push_back(S);
        return All;
    }
};

TEST_F(DataCopyInProgram, WithoutTerminalFileEverySymbolIsCopiedWithItsTextsOnPageZero)
{
    const int32_t Before = Kvn->GetSymbolCount(0);
    const auto Copy = CreateTerminalPlanDataCopy(Data, CopyHost());
    EXPECT_EQ(Kvn->GetSymbolCount(0), Before + 4);
    const std::vector<String> Names{"X1", "X1", "K1", "K2"};
    const std::vector<plan::TKvnSymbol*> Copied = CopiedSymbols(*Copy);
    const std::vector<plan::TKvnSymbol*> Sources{
        Data.TerminalList->Items[0]->Terminal.get(), Data.TerminalList->Items[1]->Terminal.get(),
        (*Data.ExternalSymbols)[0], (*Data.ExternalSymbols)[1]};
    for (std::size_t K = 0; K < Copied.size(); ++K) {
        SCOPED_TRACE(K);
        EXPECT_NE(Copied[K]->Handle(), Sources[K]->Handle());
        EXPECT_NE(Copied[K]->Handle(), 0);
        EXPECT_EQ(Copied[K]->Page(), 0);
        EXPECT_EQ(Copied[K]->Filename, Sources[K]->Filename) << "copied, not made anew";
        EXPECT_EQ(Kvn->GetSymbolName(-1, Copied[K]->Handle()), Names[K]);
    }
    EXPECT_EQ(Copy->SubstitutedSymbols.Count(), 0);
    // Comparing the whole list demands a single message for all four symbols, naming the first
    // copied one. The expected text goes through GetToolString as well, so it follows the language
    // chosen in SetUp.
    EXPECT_EQ(Progress, (std::vector<String>{GetToolString(15077) + QStringLiteral(": ") +
                                             Copied[0]->GetFullName()}));
}

TEST_F(DataCopyInProgram, TerminalsMadeFromTheTerminalFileArePairedWithTheirSources)
{
    TDataCopyHost C = CopyHost();
    C.TerminalSymbolFile = SymbolFile("IEC_X.SYM");
    const auto Copy = CreateTerminalPlanDataCopy(Data, C);
    // Only the terminals are recorded here, not the coils. Each entry pairs the new handle as ID
    // with the source handle as Value, in the order of the terminal list.
    ASSERT_EQ(Copy->SubstitutedSymbols.Count(), 2);
    for (int I = 0; I < 2; ++I) {
        const plan::TKvnTerminalSymbol& New = *Copy->TerminalList->Items[size_t(I)]->Terminal;
        EXPECT_EQ(Copy->SubstitutedSymbols.Items(I).ID, New.Handle());
        EXPECT_EQ(Copy->SubstitutedSymbols.Items(I).Value,
                  Data.TerminalList->Items[size_t(I)]->Terminal->Handle());
        EXPECT_EQ(New.Name(), Data.TerminalList->Items[size_t(I)]->Terminal->Name())
            << "the plan symbol reads the texts set";
        EXPECT_EQ(New.Page(), 0);
        // The connection's pin is an output pin of the new terminal.
        const int Pin = Copy->TerminalList->Items[size_t(I)]->ExternalConnections[0]->TermPinIndex;
        // The index stored in the connection has to fit the pins of the new symbol, so the program
        // is asked for that pin's status by the new handle.
        ASSERT_GE(Pin, 0);
        EXPECT_EQ(Kvn->GetTerminalConnectionIOStatus(New.Handle(), Pin),
                  TKvnOutputStatus::osOutput);
    }
}

TEST_F(DataCopyInProgram, AFileTheProgramCannotPlaceNamesTheFile)
{
    TDataCopyHost C = CopyHost();
    C.Substitute = [](const String&, const String& AName) {
        // The name arrives with a leading hyphen although SetUp labelled the coil K2, so the
        // comparison must include it. Only this coil is sent to the file that cannot be placed.
        return AName == "-K2" ? QStringLiteral("NOSUCH.SYM") : String();
    };
    try {
        CreateTerminalPlanDataCopy(Data, C);
        // FAIL returns from the test instead of throwing, so the catch below cannot take it for
        // the expected error.
        FAIL() << "no error";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "Unable to transfer symbol NOSUCH.SYM from project");
    }
}

TEST_F(DataCopyInProgram, TheCopyIsCalculatedIntoOnePageOfItsOwnSymbols)
{
    const auto Copy = CreateTerminalPlanDataCopy(Data, CopyHost());
    termplan::testing::TExternalRightSettings Plan;
    termplan::testing::TRecordingDrawer Drawer;
    TTerminalPlanRun Run;
    Run.Host = Host.get();
    Run.Loop.FirstPage = 0;
    std::vector<int> Added;
    Run.Loop.AddPage = [&Added](int APage) { Added.push_back(APage); };
    Run.Drawer = &Drawer;
    TCalcTerminalPlan Calc(*Copy, {20000, 270000, 400000, 20000}, Plan.Config, Run);
    ASSERT_EQ(Calc.Calculate(), 1);
    EXPECT_EQ(Added, (std::vector<int>{0}));
    ASSERT_EQ(Drawer.Pages.size(), 1u);
    const auto& Page = Drawer.Pages[0];
    std::vector<int32_t> Handles;
    for (const auto& Column : Page.Handles)
        Handles.insert(Handles.end(), Column.begin(), Column.end());
    std::vector<int32_t> Expected;
    for (plan::TKvnSymbol* S : CopiedSymbols(*Copy))
        Expected.push_back(S->Handle());
    // Both lists are sorted because the drawer groups handles by column while CopiedSymbols puts
    // terminals first. A source symbol drawn in place of its copy would show up here, since copies
    // have handles of their own.
    std::sort(Handles.begin(), Handles.end());
    std::sort(Expected.begin(), Expected.end());
    EXPECT_EQ(Handles, Expected);
    EXPECT_EQ(Page.Lines, (std::vector<int>{2}));
}

} // namespace

namespace {

TEST_F(DataCopyInProgram, PinSwapOfTerminalsTurnsTheNewTerminalsPinsWhenExternalIsNotOnTheLeft)
{
    // Each call makes another copy in the same project. Only the pin index leaves the lambda,
    // because the local Copy ends with it.
    const auto OutputPin = [&](bool ASwap, bool AExternalOnLeft) {
        TDataCopyHost C = CopyHost();
        C.TerminalSymbolFile = SymbolFile("IEC_X.SYM");
        C.AllowPinSwopTerminals = ASwap;
        C.ExternalOnLeft = AExternalOnLeft;
        const auto Copy = CreateTerminalPlanDataCopy(Data, C);
        return FindPinByStatus(*Copy->TerminalList->Items[0]->Terminal, TKvnOutputStatus::osOutput);
    };
    const int Plain = OutputPin(false, false);
    // Plain must be a real pin index, or the comparisons below would prove nothing. The swap moves
    // the output pin only when external symbols are not on the left; with them on the left the
    // index stays the same.
    ASSERT_GE(Plain, 0);
    EXPECT_NE(OutputPin(true, false), Plain);
    EXPECT_EQ(OutputPin(true, true), Plain);
}

} // namespace
