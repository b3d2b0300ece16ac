/*
 * Checks the decoder that turns a short text such as "#x20mmy10mml3" into a symbol type with
 * outline, pins and texts. Most tests go through Decode, which supplies default texts, unit and
 * snap, and then read the lines, arcs, pins and name text of the result. A refused code gives
 * null, so the result has to be tested before use wherever refusal is possible. Lengths come out
 * in thousandths of a millimetre around an origin at the centre: 20 mm wide means X from -10000 to
 * 10000.
 */
#include "SymbolTestHelpers.h"

#include "foundation/PenColors.h"
#include "model/Arcs.h"
#include "symbols/LibTypeCode.h"
#include "symbols/NameText.h"

#include <gtest/gtest.h>

#include <memory>

using namespace symtest;
using namespace modeltest;

namespace {

// Takes ownership of the decoded type; the pointer is null for a refused code. The snap comes
// before the unit here, the other way round from DecodeLibTypeText.
std::unique_ptr<TGdrLibType> Decode(const QString& ACode, bool AMechanical = false,
                                    Integer ASnap = 2500, int AUnit = 2)
{
    return std::unique_ptr<TGdrLibType>(
        DecodeLibTypeText(ACode, &Defaults(), AUnit, ASnap, AMechanical));
}

QStringList Names(const TGdrLibType& L)
{
    QStringList R;
    // A type without pins may have no list at all, so the pointer is checked before the count.
    for (int I = 0; L.Connections() && I < L.Connections()->Count(); ++I)
        R << L.Connections()->GetItem(I)->PinName();
    return R;
}

std::vector<Integer> Ys(const TGdrLibType& L)
{
    std::vector<Integer> R;
    for (int I = 0; L.Connections() && I < L.Connections()->Count(); ++I)
        R.push_back(L.Connections()->GetItem(I)->Y);
    return R;
}

} // namespace

TEST(SymbolCode, ValidAndInvalidCodes)
{
    struct TRow {
        const char* Code;
        bool Valid;
    };
    // The rows show the grammar: command letters may be in either case but units may not, a
    // rectangle needs both sides above zero, r and x exclude each other, and a command may not be
    // repeated. After e, further text is accepted only behind a semicolon.
    const TRow Rows[] = {
        {"#x20mmy10mm", true},
        {"#X20mmY10mmC3", true},
        {"#x20mmy10mmc3", true},
        {"#x20MMy10mm", false},
        {"#x2cmy1cm", true},
        {"#x20 y10", false},
        {"# x20y10", true},
        {"#y10mm", false},
        {"#x0y10", false},
        {"#r5mmx10", false},
        {"#r5mm", true},
        {"#x20mmy10mmeX", false},
        {"#x20mmy10mme;x", true},
        {"#x20mmy10mmn(K1)e", true},
        {"", false},
        {"x20y10", false},
        {"#x20y10x5", false},
        {"#x20y10c16", false},
        {"#x20y10c0c3", false},
        {"#x20y10l3-11", false},
        {"#x20y10l", true},
        {"#x20y10lx", false},
        {"#x1\"y1\"", true},
        {"#x20y10l2i3", true},
        {"#x20y10i", false},
    };
    for (const TRow& R : Rows) {
        SCOPED_TRACE(R.Code);
        EXPECT_EQ(Decode(R.Code) != nullptr, R.Valid);
    }
    // The 0 is the snap, which gives null; a unit of 0, in the next line, raises instead.
    EXPECT_EQ(Decode("#x20y10", false, 0), nullptr);
    EXPECT_THROW(DecodeLibTypeText("#x20y10", &Defaults(), 0, 2500, false), ERangeError);
}

TEST(SymbolCode, Rectangle)
{
    StrokeFont();
    auto L = Decode("#x20mmy10mm");
    ASSERT_TRUE(L);
    EXPECT_EQ(L->LibName(), "#x20mmy10mm");
    ASSERT_EQ(L->Lines()->Count(), 1);
    const TGdrLine* F = L->Lines()->Line(0);
    // Four corners and the first one again, which closes the outline.
    EXPECT_EQ(F->Count(), 5);
    EXPECT_EQ(F->Point(0)->Position(), (T3DLongPoint{-10000, -5000, 0}));
    EXPECT_EQ(F->Point(2)->Position(), (T3DLongPoint{10000, 5000, 0}));
    EXPECT_EQ(F->PenIndex(), PenColor(Co_Black));
    EXPECT_FALSE(L->HasConnections());
    const TGdrText* Name = L->SymbolTexts()->NameText();
    EXPECT_EQ(Name->Origin(), to_RB);
    // The name's right edge ends 1000 left of the outline, level with its upper side at Y 5000.
    EXPECT_EQ(Name->Position(), (T3DLongPoint{-11000, 5000, 0}));
    EXPECT_TRUE(Name->Visible());
    // The name slot holds a name text, as a symbol file's does: a placed symbol's designation
    // is read from it.
    EXPECT_NE(dynamic_cast<const TNameText*>(Name), nullptr);

    auto Upper = Decode("#X20mmY10mmC3");
    auto Lower = Decode("#x20mmy10mmc3");
    EXPECT_EQ(Upper->LibName(), "#X20mmY10mmC3");
    // The names keep the spelling they were given, so only the graphics can be equal.
    EXPECT_TRUE(Upper->GraphicsCompare(Lower.get(), 0));
    EXPECT_EQ(Upper->Lines()->Line(0)->PenIndex(), PenColor(TPenColorHardcodedColors(3)));

    auto Cm = Decode("#x2cmy1cm");
    EXPECT_TRUE(Cm->GraphicsCompare(L.get(), 0));
    auto Inch = Decode("#x1\"y1\"");
    // The quote sign is stored as %22 in the name. One inch is 25400, so the corner lies at half
    // of that, 12700.
    EXPECT_EQ(Inch->LibName(), "#x1%22y1%22");
    EXPECT_EQ(Inch->Lines()->Line(0)->Point(2)->X, 12700);

    auto Named = Decode("#x20mmy10mmn(K1)e");
    EXPECT_EQ(Named->SymbolTexts()->Name(), "K1");
    EXPECT_EQ(Decode("#x20mmy10mme;x")->LibName(), "#x20mmy10mme;x");
}

TEST(SymbolCode, PinsOnTheLeft)
{
    auto L3 = Decode("#x20mmy20mml3");
    EXPECT_EQ(Names(*L3), (QStringList{"1", "2", "3"}));
    // Pins run from top to bottom, evenly about the centre: three stand 7500 apart, four on the
    // same side 5000 apart.
    EXPECT_EQ(Ys(*L3), (std::vector<Integer>{7500, 0, -7500}));
    EXPECT_EQ(L3->Connections()->GetItem(0)->X, -10000);
    EXPECT_TRUE(L3->Connections()->GetItem(0)->Electrical());

    auto L4 = Decode("#x20mmy20mml4");
    EXPECT_EQ(Ys(*L4), (std::vector<Integer>{7500, 2500, -2500, -7500}));
    // Four pins on a side of 10 mm (E 12500, step 2500, first offset 3750): the grid moves them.
    auto Short = Decode("#x20mmy10mml4");
    // All four stay on multiples of 2500, but no longer evenly: the step from 0 to -5000 is twice
    // the others, and the outer pins land on the outline's corners.
    EXPECT_EQ(Ys(*Short), (std::vector<Integer>{5000, 2500, 0, -5000}));
}

TEST(SymbolCode, PinListsAndConnectingLines)
{
    auto L = Decode("#x20mmy20mml(A,B)r2-");
    ASSERT_TRUE(L);
    // Numbering counts the named pins too: A and B take the first two places, so the right side
    // starts at 3. The list is in name order, not in the order of the code.
    EXPECT_EQ(Names(*L), (QStringList{"3", "4", "A", "B"}));
    // Every pin sits at the outer end of a 2.5 mm line.
    ASSERT_EQ(L->Lines()->Count(), 5);
    for (int I = 0; I < L->Connections()->Count(); ++I) {
        const TConnection* C = L->Connections()->GetItem(I);
        SCOPED_TRACE(C->PinName().toStdString());
        EXPECT_EQ(std::abs(C->X), 12500);
    }
    // A line of 2 x 2.5 mm, and the circle: lines start on the circle.
    auto R = Decode("#r10mml3-2");
    ASSERT_TRUE(R);
    for (int I = 0; I < R->Lines()->Count(); ++I) {
        const TGdrLine* Ln = R->Lines()->Line(I);
        SCOPED_TRACE(I);
        const T3DLongPoint S = Ln->Point(0)->Position();
        // Rounding to whole units can put the start slightly off the circle, hence the tolerance
        // of 1.
        EXPECT_NEAR(std::hypot(double(S.X), double(S.Y)), 10000, 1);
        EXPECT_EQ(Ln->Point(1)->X, -15000);
    }
    // On the right side a pin whose offset equals the radius starts on the circle too.
    auto Edge = Decode("#r5mmr3-", false, 5000);
    ASSERT_TRUE(Edge);
    for (int I = 0; I < Edge->Lines()->Count(); ++I) {
        const T3DLongPoint S = Edge->Lines()->Line(I)->Point(0)->Position();
        SCOPED_TRACE(S.Y);
        EXPECT_NEAR(std::hypot(double(S.X), double(S.Y)), 5000, 1);
    }
}

TEST(SymbolCode, FilledCircleAndMechanicalLayout)
{
    auto C = Decode("#r5mmf2");
    // The filled disc comes first and the outline second, each with its own pen, so f2 colours the
    // disc alone.
    ASSERT_EQ(C->Arcs()->Count(), 2);
    EXPECT_TRUE(C->Arcs()->Arc(0)->Filled());
    EXPECT_EQ(C->Arcs()->Arc(0)->PenIndex(), PenColor(TPenColorHardcodedColors(2)));
    EXPECT_FALSE(C->Arcs()->Arc(1)->Filled());

    // The same code decoded both ways, so the mechanical name can be measured against the
    // electrical one: centred and twice as high.
    auto E = Decode("#x20mmy10mml2");
    auto M = Decode("#x20mmy10mml2", true);
    const TGdrText* Name = M->SymbolTexts()->NameText();
    EXPECT_EQ(Name->Origin(), to_CC);
    EXPECT_EQ(Name->Position(), (T3DLongPoint{0, 0, 0}));
    EXPECT_EQ(Name->Height(), 2 * E->SymbolTexts()->NameText()->Height());
    // Pins inside: no turn, names beside them inside the outline.
    const TConnection* P = M->Connections()->GetItem(0);
    EXPECT_EQ(P->PinTexts()->PinNameText()->Origin(), to_LC);
    EXPECT_EQ(P->PinTexts()->PinNameText()->X, P->X + 750);
    // The letter G turns an electrical caller's code mechanical; pins stay as the caller said.
    auto G = Decode("#x20mmy10mml2g");
    EXPECT_EQ(G->SymbolTexts()->NameText()->Origin(), to_CC);
    const TConnection* Q = G->Connections()->GetItem(0);
    EXPECT_EQ(Q->PinTexts()->PinNameText()->X, Q->X - 750); // outside: turned to the left
}

TEST(SymbolCode, RefusesWhatWouldOverflow)
{
    // The limit is 1000 pins on a side; the third check shows that 1000 still pass when the side
    // is long and the snap fine. The second count does not even fit in 32 bits.
    EXPECT_EQ(Decode("#x20mmy20mml1001"), nullptr);
    EXPECT_EQ(Decode("#x20mmy20mml99999999999"), nullptr);
    EXPECT_NE(Decode("#x2000mmy2000mml1000", false, 100), nullptr);
    // 4000 m is 4,000,000,000 units, beyond a signed 32-bit value. The radius of 2000 m below
    // would still fit, but its diameter would not.
    EXPECT_EQ(Decode("#x4000my10mm"), nullptr);
    EXPECT_EQ(Decode("#r2000m"), nullptr);
}

// A rectangle with pins on all four sides and connecting lines, and a filled circle with pins,
// placed and drawn.
TEST(SymbolCodeGolden, RectangleAndFilledCircle)
{
    StrokeFont();
    // A private set of default texts, so the smaller height does not leak into the shared defaults
    // of the other tests.
    TDefTexts Small;
    for (int I = 0; I < Small.Count(); ++I)
        Small.GetText(I)->SetHeight(15);
    // 64000 by 40000 units on 320 by 200 pixels gives 200 units, or 0.2 mm, per pixel in both
    // directions.
    TDrawFixture Fix{320, 200, TLongPoint{64000, 40000}};
    Fix.DC->SetAllLaysVisible(1);
    const struct {
        const char* Code;
        T3DLongPoint Pos;
    } Codes[] = {{"#x20mmy15mmt2b2l(A,B)r3-n(K1)e", {20000, 20000, 0}},
                 {"#r8mmf4c1l2r2-n(M1)e", {48000, 20000, 0}}};
    for (const auto& C : Codes) {
        SCOPED_TRACE(C.Code);
        // Called directly because Decode would pass the shared default texts instead of Small.
        TGdrLibType* L = DecodeLibTypeText(C.Code, &Small, 2, 2500, false);
        ASSERT_NE(L, nullptr);
        TGdrSymbol S(L, true, true);
        S.SetLay(1);
        S.SetPosition(C.Pos);
        S.Draw(Fix.DC.get());
    }
    // Compared once after the loop, since both symbols are drawn side by side into the same
    // bitmap.
    ExpectGolden(Fix.Bitmap.Image(), "symbol_codes", "main/symbols/tests/golden");
}
