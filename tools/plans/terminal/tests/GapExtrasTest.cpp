// Cables, screens and jumpers of a page planned before they are placed.

#include "SymbolRowFixture.h"

#include "tools/plans/terminal/GapExtras.h"

#include "plugins/base/ToolLanguage.h"

namespace {

using namespace termplan;
using namespace termplan::testing;

// Checks the plans for cables, screen lines and jumpers by comparing returned numbers and points.
// In the cable tests CentreCableOffsets turns one offset per line into centred offsets and a
// spacing, which PlanCableWires then combines with the lines and one reference point per line. The
// jumper tests fill the inherited terminal column and compare the planned jumpers as rows of
// integers. Messages go through ErrorLog into Log, which starts empty because each test runs on a
// fixture object of its own.
class GapExtrasTest : public TwoColumnsTest {
protected:
    std::vector<String> Log;
    std::function<void(const String&)> ErrorLog = [this](const String& T) { Log.push_back(T); };

    void SetUp() override
    {
        TwoColumnsTest::SetUp();
        // The narrow-band test compares Log with a text from GetToolString, so folder and language
        // are set before a test body runs.
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ToolStrings().SetLanguage(QStringLiteral("uk"));
    }
    // Adds one terminal box per entry, with -1 for a terminal in no jumper group. Boxes are
    // appended, so From and To in the plans match positions in AGroups only when this is called
    // once on an empty column.
    void Jumpered(const std::vector<int>& AGroups)
    {
        for (const int G : AGroups) {
            const int I = AddBox(Terms, {}, {}, 4000, bstTerminal, 0);
            Terms[I]->SubGroups.IDLaske = G;
        }
    }
    // Flattens each jumper to {Kind, From, To, Level, Number}, so one comparison covers a whole
    // plan, its order included.
    static std::vector<std::vector<int>> Draws(const std::vector<TJumperDraw>& AJumpers)
    {
        std::vector<std::vector<int>> Result;
        for (const TJumperDraw& J : AJumpers)
            Result.push_back({int(J.Kind), J.From, J.To, J.Level, J.Number});
        return Result;
    }
};

TEST_F(GapExtrasTest, CablesAreCentredAndGetTheirSymbolOnTheirFirstLine)
{
    TCConnLineList Lines{QStringLiteral("TERM/EXT"), true};
    const int Cable[] = {0, 1, 0, 2};
    for (int I = 0; I < 4; ++I) {
        auto Info = std::make_unique<TCConnLineInfo>();
        Info->CableIndex = Cable[I];
        Info->IsScreen = I == 3;
        Lines.Add(I, 0, 0, I, 0, 0, QString(), QString(), std::move(Info));
    }
    // Cables 1, 2 and 3 each move down by one to 0, 1 and 2, and the two lines of cable 1 keep a
    // common offset. The band is wide enough for the wanted spacing of 5000 to stay.
    const TCableSpacing S = CentreCableOffsets(TIntList{1, 2, 1, 3}, 100000, 5000, ErrorLog);
    EXPECT_EQ(S.Offsets.AsArray(), (TIntArray{0, 1, 0, 2}));
    EXPECT_EQ(S.Spacing, 5000);
    // Rows top to bottom are taken from the greatest height down.
    const std::vector<TPoint> Ref = {{0, 10000}, {0, 30000}, {0, 20000}, {0, 40000}};
    std::vector<std::vector<int>> Wires;
    for (const TCableWire& W : PlanCableWires(Lines, S, Ref, true))
        Wires.push_back({W.Line, W.Cable, W.Offset, W.NewSymbol});
    EXPECT_EQ(Wires, (std::vector<std::vector<int>>{{1, 1, 5000, 1}, {2, 0, 0, 1}, {0, 0, 0, 0}}))
        << "the screen line gets no wire";
    Wires.clear();
    for (const TCableWire& W : PlanCableWires(Lines, S, Ref, false))
        Wires.push_back({W.Line, W.NewSymbol});
    EXPECT_EQ(Wires, (std::vector<std::vector<int>>{{0, 1}, {2, 0}, {1, 1}}));
    EXPECT_TRUE(Log.empty());
}

TEST_F(GapExtrasTest, ALineNoCableWasGivenGetsNoCableWire)
{
    // Lines as a page makes them before any cable is known: the first cable is index 0.
    TCConnLineList Lines{QStringLiteral("TERM/EXT"), true};
    Lines.Add(0, 0, 0, 0, 0, 0, QString(), QString(), nullptr);
    Lines.Add(1, 0, 0, 1, 0, 0, QString(), QString(), std::make_unique<TCConnLineInfo>());
    const TCableSpacing S = CentreCableOffsets(TIntList{-1, -1}, 100000, 5000, ErrorLog);
    EXPECT_TRUE(PlanCableWires(Lines, S, {{0, 10000}, {0, 20000}}, true).empty());
}

TEST_F(GapExtrasTest, NarrowBandShrinksTheSpacingToAtLeastOneSnap)
{
    // The expected spacings equal a third of the band for two cables, cut down to whole thousands
    // and at most the wanted 5000: 14000 / 3 = 4666 gives 4000, and 5500 / 3 = 1833 gives 1000.
    // The message comes in the cases that end at 1000.
    struct Case {
        int32_t Band;
        int32_t Spacing;
        bool Logged;
    };
    const Case Cases[] = {
        {15000, 5000, false}, {14000, 4000, false}, {5500, 1000, true}, {3000, 1000, true}};
    for (const Case& C : Cases) {
        // ErrorLog appends, so a message from the case before would otherwise count in this one.
        Log.clear();
        EXPECT_EQ(CentreCableOffsets(TIntList{1, 2}, C.Band, 5000, ErrorLog).Spacing, C.Spacing)
            << C.Band;
        EXPECT_EQ(Log, C.Logged ? std::vector<String>{GetToolString(15320)} : std::vector<String>{})
            << C.Band;
    }
    // Lines without cables change nothing.
    EXPECT_EQ(CentreCableOffsets(TIntList{-1, -1}, 0, 5000, ErrorLog).Spacing, 5000);
}

TEST_F(GapExtrasTest, ScreenLineCorners)
{
    // The corner takes x from the start and y from the pin, so the last stretch reaches the pin
    // along x.
    EXPECT_EQ(ScreenLinePoints({20000, 40000}, {50000, 30000}, true),
              (std::vector<TPoint>{{20000, 40000}, {20000, 30000}, {50000, 30000}}));
    // Level with the screen pin: the corner comes 5000 before it.
    EXPECT_EQ(ScreenLinePoints({20000, 30000}, {50000, 30000}, true),
              (std::vector<TPoint>{{20000, 30000}, {45000, 30000}, {50000, 30000}}));
    // Already straight above the pin, the line needs no corner.
    EXPECT_EQ(ScreenLinePoints({50000, 40000}, {50000, 30000}, true),
              (std::vector<TPoint>{{50000, 40000}, {50000, 30000}}));
    // With the flag false the last stretch runs along y and comes from above: the line passes the
    // pin at 50000, turns at 55000 and comes back.
    EXPECT_EQ(ScreenLinePoints({20000, 30000}, {20000, 50000}, false),
              (std::vector<TPoint>{{20000, 30000}, {20000, 55000}, {20000, 50000}}));
}

TEST_F(GapExtrasTest, JumpersJoinEachTerminalToTheNextOfItsGroup)
{
    Jumpered({7, 7, -1, 7});
    // The terminal without a group gets level -1 and is stepped over, so the second jumper goes
    // from 1 straight to 3.
    EXPECT_EQ(JumperLevels(Terms, {}, {}).AsArray(), (TIntArray{0, 0, -1, 0}));
    EXPECT_EQ(
        Draws(PlanJumpers(Terms, {}, {})),
        (std::vector<std::vector<int>>{{jkWithinPage, 0, 1, 0, 0}, {jkWithinPage, 1, 3, 0, 0}}));
}

TEST_F(GapExtrasTest, JumpersOverPageEndsKeepAndCountOnTheirNumbers)
{
    // 5 comes from the page before with number 3; 8 goes on to the next page, as does 9.
    Jumpered({5, 8, 5, 8, 9});
    const std::vector<TJumperDraw> J = PlanJumpers(Terms, {{5, 3}}, TIntList{8, 9});
    // Group 8 starts at terminal 1, inside the span 0 to 2 of group 5, and so takes level 1. Its
    // stub to the next page runs from its last terminal 3 to the last box 4, where group 9 needs
    // level 2. New numbers follow the incoming 3 as 4 and 5; jumpers within the page carry 0.
    EXPECT_EQ(Draws(J), (std::vector<std::vector<int>>{{jkFromEarlierPage, 0, 0, 0, 3},
                                                       {jkToLaterPage, 3, 4, 1, 4},
                                                       {jkToLaterPage, 4, 4, 2, 5},
                                                       {jkWithinPage, 0, 2, 0, 0},
                                                       {jkWithinPage, 1, 3, 1, 0}}));
    EXPECT_EQ(JumperEndPoints(12000, 90000, true).Number, (TPoint{12000, 92500}));
    EXPECT_EQ(JumperEndPoints(12000, 90000, false).Stub, (TPoint{12000, -1000}));
}

} // namespace
