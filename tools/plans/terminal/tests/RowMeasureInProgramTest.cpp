// Terminals turned and special forms measured in the real main window's program, in process.

#include "tools/plans/terminal/RowMeasure.h"

#include "tools/plans/core/tests/PlanProgramFixture.h"

#include "tools/toolclient/Kvn.h"

namespace {

using namespace termplan;

using RowMeasureInProgram = plantest::PlanProgramFixture;

TEST_F(RowMeasureInProgram, TerminalsOfOneFileTurnAlikeInOneRun)
{
    plan::TKvnTerminalList Terms;
    for (int I = 0; I < 3; ++I) {
        auto Item = std::make_unique<plan::TKvnTerminalListItem>();
        Item->Terminal =
            plan::CreateKvnTerminalSymbol(*Host, 0, Place("IEC_X.SYM", 20000 + 10000 * I, 50000));
        // The turn is worked out from the pins' directions, so these must be known before
        // TerminalRotations is asked.
        Item->Terminal->CalcLineDirs();
        Terms.Items.push_back(std::move(Item));
    }
    // Rows left to right: the output (external) side faces right after the turn.
    const plan::TCoordSystem CS = RowCoordSystem(false);
    // Only works out the angles, one per terminal in list order; RotateTerminals below does the
    // turning.
    const std::vector<int> Angles = TerminalRotations(Terms, true, CS, nullptr);
    ASSERT_EQ(Angles.size(), 3u);
    EXPECT_EQ(Angles[1], Angles[0]);
    EXPECT_EQ(Angles[2], Angles[0]);
    RotateTerminals(*Kvn, Terms, true, CS, nullptr);
    for (const auto& Item : Terms.Items) {
        EXPECT_EQ(Item->Terminal->Rotation(), Angles[0]);
        // The turn changes where the pins point. Without a new calculation the second query below
        // would start from the old directions and ask for the same turn again.
        Item->Terminal->CalcLineDirs();
    }
    // Turned once, the terminals need no further turn.
    if (Angles[0] != 0) {
        EXPECT_EQ(TerminalRotations(Terms, true, CS, nullptr), (std::vector<int>{0, 0, 0}));
    }
}

TEST_F(RowMeasureInProgram, SpecialFormIsMeasuredWithTheNameShownAndHiddenAfter)
{
    const int32_t Handle = Place("IEC_COIL.SYM", 60000, 50000);
    // The name is far longer than the coil is wide, so showing it can enlarge the measured box.
    Kvn->SetSymbolText(-1, Handle, QStringLiteral("K1 WITH A LONG NAME"), QString(), QString(),
                       QString());
    Kvn->SetSymbolNameData(-1, Handle, -1, -1, -1, -1, -1, -1, 0, -1);
    auto S = plan::CreateKvnSymbol(*Host, 0, Handle);
    S->CalcLineDirs();
    plan::TSymbolTextsVisible Visible;
    Visible.SymName = true;
    TSpecialSizes Sizes(*Kvn, RowCoordSystem(true), false, Visible);
    // The plain size serves as the lower bound for the special one and as the exact size expected
    // when names are left out.
    const TCSymBoxSizeData Normal =
        BoxSizeInRow(S->TrueSymbolBox(), S->GetRawSymbolBox(), RowCoordSystem(true));
    // Measures the symbols handed in ahead of time. It isn't required before Get: the second
    // TSpecialSizes below goes without it.
    Sizes.Prefetch({S.get()});
    const auto Special = Sizes.Get(*S);
    ASSERT_TRUE(Special);
    EXPECT_GE(Special->Width, Normal.Width);
    EXPECT_GE(Special->Height, Normal.Height);
    // The name is hidden again: the box is the plain one.
    EXPECT_EQ(plan::NormalizeRect([&] {
                  // Asks the program by handle instead of trusting the sizes held in S, so a name
                  // left visible would show up as a larger box.
                  int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
                  Kvn->TKvnOle::GetSymbolBox(-1, Handle, 0, X1, Y1, X2, Y2);
                  return TRect{X1, Y1, X2, Y2};
              }()),
              S->TrueSymbolBox());

    // The same symbol and visibility, but with the third argument true: the name no longer counts,
    // so the size falls back to the plain one.
    TSpecialSizes Hidden(*Kvn, RowCoordSystem(true), true, Visible);
    const auto Plain = Hidden.Get(*S);
    ASSERT_TRUE(Plain);
    EXPECT_EQ(Plain->Width, Normal.Width) << "no name text with text manipulation";
    EXPECT_EQ(Plain->ActualTopSpaceOffset, 0);
}

} // namespace
