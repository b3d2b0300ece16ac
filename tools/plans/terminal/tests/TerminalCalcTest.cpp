// The calculation's steps around the paging: terminal turns, line directions, cable groups and
// the page loop with its drawer, pages, repeated symbols and log lines.

#include "PlanSymbolFixture.h"
#include "RecordingDrawer.h"
#include "SymbolRowFixture.h"

#include "tools/plans/terminal/TerminalCalc.h"

#include "tools/plans/core/tests/PlainRefDes.h"

#include "platform/rtl/Exceptions.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"
#include "tests/testmain/TestSupport.h"

namespace {

using namespace termplan;
using namespace termplan::testing;
using plan::TDirection;

// Facing the other way always turns the terminal by half a turn, and the swapped row system adds a
// quarter turn to the angle of the first system. Angles are in tenths of a degree and wrap at
// 3600: 2700 + 900 is expected as 0.
TEST(TerminalCalc, TerminalRotationAngleInBothRowSystems)
{
    struct Case {
        TDirection Dir;
        bool FaceLeft;
        int TopToBottom;
        int Swapped;
    };
    const Case Cases[] = {
        {plan::dirLeft, true, 0, 900},      {plan::dirLeft, false, 1800, 2700},
        {plan::dirRight, true, 1800, 2700}, {plan::dirRight, false, 0, 900},
        {plan::dirUp, true, 900, 1800},     {plan::dirUp, false, 2700, 0},
        {plan::dirDown, true, 2700, 0},     {plan::dirDown, false, 900, 1800},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(TerminalRotationAngle(C.FaceLeft, C.Dir, RowCoordSystem(true)), C.TopToBottom)
            << int(C.Dir) << C.FaceLeft;
        EXPECT_EQ(TerminalRotationAngle(C.FaceLeft, C.Dir, RowCoordSystem(false)), C.Swapped)
            << int(C.Dir) << C.FaceLeft;
    }
    // An unset direction gives 0 even in the swapped system, where a terminal facing left with
    // dirLeft gives 900.
    EXPECT_EQ(TerminalRotationAngle(true, plan::dirUninitialized, RowCoordSystem(false)), 0);
}

std::unique_ptr<plan::TKvnTerminalListItem> TermItem(const String& AName, int APins)
{
    auto Item = std::make_unique<plan::TKvnTerminalListItem>();
    Item->Terminal = SymbolWithPins<plan::TKvnTerminalSymbol>(APins);
    Item->Terminal->ReferenceDesignation.CName = AName;
    return Item;
}

// The direction decides whether the symbol will be measured: one whose pin already has a direction
// is left alone.
std::unique_ptr<plan::TKvnSymbol> SymbolWithPin(TDirection ADir)
{
    return SymbolWithPins(1, [ADir](int, plan::TKvnSymConnPoint& P) { P.LineDir = ADir; });
}

// The first terminal is measured by the callback and its pins are then copied to the other
// terminals by pin position. The two terminals have 2 and 3 pins, so both the copying and its end
// are seen.
TEST(TerminalCalc, LineDirectionsOfTheFirstTerminalGoToEveryTerminal)
{
    plantest::TPlainRefDes RefDes;
    plan::TKvnTerminalPlanData Data;
    Data.TerminalList->Items.push_back(TermItem(QStringLiteral("X1"), 2));
    Data.TerminalList->Items.push_back(TermItem(QStringLiteral("X1"), 3));
    Data.ExternalSymbols->Add(SymbolWithPin(plan::dirUninitialized));
    Data.InternalSymbols->Add(SymbolWithPin(plan::dirUp));
    std::vector<plan::TKvnSymbol*> Calced;
    const auto Calc = [&Calced](plan::TKvnSymbol& S) {
        // Records which symbols are measured, and gives each pin its own direction and position so
        // that pins mixed up in the copying would show.
        Calced.push_back(&S);
        for (int P = 0; P < S.ConnectionsPoints().Count(); ++P) {
            S.ConnectionsPoints()[P].LineDir = P == 0 ? plan::dirLeft : plan::dirRight;
            S.ConnectionsPoints()[P].SetPos({P * 1000, 0, 0});
        }
    };
    PrepareLineDirections(Data, Calc);
    // Only the first terminal and the symbol without directions are measured.
    ASSERT_EQ(Calced.size(), 2u);
    EXPECT_EQ(Calced[0], (*Data.TerminalList)[0].Terminal.get());
    EXPECT_EQ(Calced[1], (*Data.ExternalSymbols)[0]);
    const auto& Second = (*Data.TerminalList)[1].Terminal->ConnectionsPoints();
    EXPECT_EQ(Second[0].LineDir, plan::dirLeft);
    EXPECT_EQ(Second[1].LineDir, plan::dirRight);
    EXPECT_EQ(Second[1].Pos().X, 1000);
    EXPECT_EQ(Second[2].LineDir, plan::dirUninitialized) << "a pin the first lacks is left";

    // A terminal with fewer pins than the first is named, not read past its pins.
    Data.TerminalList->Items.push_back(TermItem(QStringLiteral("X2"), 1));
    try {
        // The new terminal has one pin where the first has two. The message must name both
        // terminals with their pins, so that the user can find the pair that disagrees.
        PrepareLineDirections(Data, Calc);
        FAIL() << "no error";
    } catch (const ETools& E) {
        EXPECT_TRUE(E.Message().contains(QStringLiteral("-X2:1"))) << E.Message().toStdString();
        EXPECT_TRUE(E.Message().contains(QStringLiteral("-X1:1,2"))) << E.Message().toStdString();
    }
}

// The result has one entry per symbol, and -1 means that no connection on the chosen side gave a
// cable. Connections are taken in terminal order and later ones overwrite earlier ones.
TEST(TerminalCalc, CableIndexPerSymbolTakesTheLastConnection)
{
    plan::TKvnTerminalList Terms;
    // Each call adds a terminal of its own with a single connection on one side.
    const auto Connect = [&Terms](int ASymbol, int ACable, bool AExternal) {
        auto Item = std::make_unique<plan::TKvnTerminalListItem>();
        auto C = std::make_unique<plan::TKvnConnection>();
        C->ConnectedSymbolIndex = ASymbol;
        C->CableSymbolIndex = ACable;
        (AExternal ? Item->ExternalConnections : Item->InternalConnections).push_back(std::move(C));
        Terms.Items.push_back(std::move(Item));
    };
    Connect(0, 4, true);
    // Symbol 0 already has cable 4 from the terminal before; this later one replaces it, hence 6
    // in the external result.
    Connect(0, 6, true);
    Connect(2, 1, true);
    Connect(1, 9, false);
    // A connection to no symbol has index -1 and must be passed over, not used as a position in
    // the result.
    Connect(-1, 3, true);
    EXPECT_EQ(CableIndexPerSymbol(Terms, 3, true), (std::vector<int>{6, -1, 1}));
    EXPECT_EQ(CableIndexPerSymbol(Terms, 3, false), (std::vector<int>{-1, 9, -1}));
}

// Runs the whole page loop with a recording drawer and a host whose callbacks write to vectors.
// Each column exists twice, as boxes and as plan symbols, and the two must match index by index.
// Term and Symbol therefore always add one of each.
class PageLoopTest : public TwoColumnsTest {
protected:
    TCConnLineList Lines{QStringLiteral("TERM/EXT"), true};
    plan::TKvnSymbolList TermSymbols{true}, ExtSymbols{true};
    std::vector<String> Log, ProgressSeen;
    std::vector<int> Added;
    TPageLoopHost Host;
    TRecordingDrawer Drawer;

    void SetUp() override
    {
        // Sets the snap and the distances, which the boxes added later depend on.
        TwoColumnsTest::SetUp();
        // Folder and language must be set before texts are fetched by number, both in the run and
        // in the expected values.
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ToolStrings().SetLanguage(QStringLiteral("uk"));
        Host.Progress = [this](const String& T) { ProgressSeen.push_back(T); };
        Host.ErrorLog = [this](const String& T) { Log.push_back(T); };
        Host.AddPage = [this](int P) { Added.push_back(P); };
        // Page numbers start here, so the first page is expected as 3 and the second as 4.
        Host.FirstPage = 3;
    }
    // Handles count up from 100 for terminals and from 200 for symbols, so a recorded handle tells
    // both the column and the position in it.
    void Term(int AStrip, int32_t AHeight = 4000)
    {
        AddBox(Terms, {}, {{1000}}, AHeight, bstTerminal, AStrip, -1, QStringLiteral("-X1"));
        auto S = std::make_unique<plan::TKvnTerminalSymbol>();
        S->SetHandle(100 + TermSymbols.Count());
        TermSymbols.Add(std::move(S));
    }
    void Symbol(const std::vector<PinSpec>& APins, const String& AName)
    {
        AddBox(Ext, APins, {}, 8000, bstOther, 0, -1, AName);
        auto S = std::make_unique<plan::TKvnSymbol>();
        S->SetHandle(200 + ExtSymbols.Count());
        // The log names a symbol by this file name, not by its handle.
        S->Filename = AName + QStringLiteral(".SYM");
        ExtSymbols.Add(std::move(S));
    }
    // -K1 is wired to a terminal of each strip.
    void TwoStripsSharingOneSymbol()
    {
        Term(0);
        Term(1);
        Symbol({{1000}, {5000}}, QStringLiteral("-K1"));
        Lines.Add(0, 0, 0, 0, 0, 0, QString(), QString(), nullptr);
        // Ends at the symbol's second pin. The two lines tie both strips to -K1, so a page break
        // between the strips has to cut through its connections.
        Lines.Add(1, 0, 0, 0, 1, 1, QString(), QString(), nullptr);
    }
    // Returns the number of pages. The run works on the fixture's own columns and lines, not on
    // copies, so what it changes in them remains for a later call in the same test.
    int Run(int32_t AHeight, bool ANewPageOnNewStrip = false)
    {
        // The settings write their file.
        mrltest::TempDir Dir;
        plan::TConfigTerm Settings{Dir.File(QStringLiteral("Ostrell.ini"))};
        Settings.NewPageOnNewTermRow = ANewPageOnNewStrip;
        TGeneratePagesArgs Args;
        Args.SymBoxLists = {&Terms, &Ext};
        Args.ConnLineLists = {&Lines};
        // The columns must come in the same order as in SymBoxLists.
        Args.Symbols.Symbols = {&TermSymbols, &ExtSymbols};
        // Top is AHeight and bottom is 0, so the Y axis points upwards and AHeight is the height
        // available on a page.
        Args.PlaceRectUCS = TRect{0, AHeight, 100000, 0};
        const int Pages = ArrangeColumns(Args, 0, Settings, Drawer, Host);
        // Not filled in above: the run itself creates the options, one entry for the single gap
        // between two columns.
        EXPECT_EQ(Args.LineOptions.size(), 1u);
        return Pages;
    }
};

TEST_F(PageLoopTest, PagesAreAddedNumberedAndDrawnWithTheirSymbols)
{
    for (int I = 0; I < 3; ++I) {
        Term(0);
        Symbol({{2000}}, QStringLiteral("-K%1").arg(I));
        Lines.Add(I, 0, 0, I, 0, 0, QString(), QString(), nullptr);
    }
    ASSERT_EQ(Run(1000000), 1);
    EXPECT_EQ(Added, (std::vector<int>{3}));
    ASSERT_EQ(Drawer.Pages.size(), 1u);
    // The drawer must get the same page number as the AddPage callback, not a count from 1.
    EXPECT_EQ(Drawer.Pages[0].Number, 3);
    EXPECT_EQ(Drawer.Pages[0].Handles,
              (std::vector<std::vector<int32_t>>{{100, 101, 102}, {200, 201, 202}}));
    const String Calculating = GetToolString(15072);
    EXPECT_EQ(ProgressSeen, (std::vector<String>{Calculating + QStringLiteral("1"),
                                                 Calculating + QStringLiteral("3")}));
    EXPECT_TRUE(Log.empty());
}

TEST_F(PageLoopTest, RepeatedSymbolGetsANewInstanceOrIsLogged)
{
    // A new strip starts a page: -K1 is repeated on the second.
    TwoStripsSharingOneSymbol();
    std::vector<bool> TermRow;
    Host.PlaceRepeatedSymbol = [&TermRow](plan::TKvnSymbol& S, bool AIsTermRow) {
        TermRow.push_back(AIsTermRow);
        auto New = std::make_unique<plan::TKvnSymbol>();
        New->SetHandle(S.Handle() + 1000);
        return New;
    };
    // A page height of 1000000 leaves ample room, so only the change of strip can cause the second
    // page.
    ASSERT_EQ(Run(1000000, true), 2);
    EXPECT_EQ(Added, (std::vector<int>{3, 4}));
    ASSERT_EQ(Drawer.Pages.size(), 2u);
    EXPECT_EQ(Drawer.Pages[1].Handles, (std::vector<std::vector<int32_t>>{{101}, {1200}}));
    // A single entry: the callback was asked once, for the external symbol, and never for a
    // terminal.
    EXPECT_EQ(TermRow, (std::vector<bool>{false}));
    EXPECT_EQ((ExtSymbols)[0]->Handle(), 200) << "the plan's own symbol stays";
    EXPECT_TRUE(Log.empty());
}

TEST_F(PageLoopTest, RepeatedSymbolNotPlacedIsAlwaysLogged)
{
    TwoStripsSharingOneSymbol();
    // A null result means that no new instance could be placed.
    Host.PlaceRepeatedSymbol = [](plan::TKvnSymbol&, bool) {
        return std::unique_ptr<plan::TKvnSymbol>();
    };
    ASSERT_EQ(Run(1000000, true), 2);
    // The run goes on without the symbol. Its place on the second page stays in the column with
    // handle 0, so the positions still match the boxes.
    EXPECT_EQ(Drawer.Pages[1].Handles, (std::vector<std::vector<int32_t>>{{101}, {0}}));
    EXPECT_EQ(Log, (std::vector<String>{
                       QStringLiteral("Unexpected error: Cannot place symbol -K1.SYM (Repeated "
                                      "symbol)")}));
}

// A terminal of 60000 cannot fit on a page of 30000. It is still drawn, on one page, and the run
// neither fails nor looks for a page with more room.
TEST_F(PageLoopTest, GroupTallerThanThePageIsDrawnAndLogged)
{
    Term(0, 60000);
    Symbol({{1000}}, QStringLiteral("-K1"));
    Lines.Add(0, 0, 0, 0, 0, 0, QString(), QString(), nullptr);
    ASSERT_EQ(Run(30000), 1);
    // The 3 at the end is the page number, which starts at Host.FirstPage.
    EXPECT_EQ(Log, (std::vector<String>{GetToolString(20065) + QStringLiteral(": 3")}));
    EXPECT_EQ(Drawer.Pages.size(), 1u);
}

TEST_F(PageLoopTest, CountsThatDisagreeAndAStopEndTheRun)
{
    Term(0);
    Symbol({{1000}}, QStringLiteral("-K1"));
    Lines.Add(0, 0, 0, 0, 0, 0, QString(), QString(), nullptr);
    // Two plan symbols now stand against one box in the external column. The run must refuse this,
    // because symbols are found by the index of their box.
    ExtSymbols.Add(std::make_unique<plan::TKvnSymbol>());
    try {
        Run(1000000);
        FAIL() << "no error";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(),
                  QStringLiteral("Uoverensstemmelse mellem antallet af SymBox´e og SymbolColumns"));
    }
    // Removes the surplus symbol so that the counts agree again; otherwise the next run would fail
    // on them before it could react to the stop.
    ExtSymbols.Delete(1);

    // A stop is reported as EAbort and not as an ordinary return with fewer pages.
    Host.Terminated = [] { return true; };
    EXPECT_THROW(Run(1000000), EAbort);
    // Covers both runs, since the one with differing counts must not have added a page either.
    EXPECT_TRUE(Added.empty()) << "nothing added after the stop";

    // The function checks its lists itself: one symbol column against an empty second list throws
    // without the page loop around it.
    EXPECT_THROW(CreatePageSymbolColumns({&TermSymbols}, {}), Exception);
}

} // namespace
