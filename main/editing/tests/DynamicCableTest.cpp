/*
 * Builds dynamic cable symbols from wires and dynamic symbols from a definition with a repeated
 * row, then checks the geometry, pins and texts of the generated library type. Both fixtures leave
 * their result in Symbol, and the helpers read its type, so a test must first assert that the
 * build gave a symbol. Coordinates are relative to the insertion point, with y falling from row to
 * row.
 */
#include "UndoTestPages.h"

#include "main/model/tests/ModelTestSupport.h"

#include "editing/DynamicSymbols.h"
#include "model/Arcs.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/LibType.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

T3DLongPoint P(Integer X, Integer Y)
{
    return {X, Y, 0};
}

struct TWire {
    T3DLongPoint Pos;
    Word Type;
    Word Group;
};

// Keeps the wires alive beside the symbol, because the builder writes results back into them that
// tests read, such as the connection and the group.
class DynamicCable : public ::testing::Test {
protected:
    DynamicCable() : Drawing(doctest::NewDrawing()) { modeltest::StrokeFont(); }
    TGdrSymbol* Build(Integer ADir, std::initializer_list<TWire> AWires)
    {
        // A second build drops the wires of the first, so pointers into Conns do not survive it.
        Conns.clear();
        for (const TWire& W : AWires) {
            auto C = std::make_unique<TDynCableConn>();
            C->SetPosition(W.Pos);
            C->SetWireType(W.Type);
            C->SetWireGrp(W.Group);
            Conns.push_back(std::move(C));
        }
        std::vector<TDynCableConn*> List;
        for (auto& C : Conns)
            List.push_back(C.get());
        Symbol.reset(CreateDynamicCableSymbol(*Drawing, ADir, List, InsertPoint));
        return Symbol.get();
    }
    TGdrLibType& Type() { return *Symbol->LibType(); }
    // Reads the first two points of each line as text. As a set it ignores the order of the lines,
    // but not the direction of each, and equal lines count once.
    std::set<std::pair<std::string, std::string>> Lines()
    {
        std::set<std::pair<std::string, std::string>> R;
        for (int I = 0; I < Type().Lines()->Count(); ++I) {
            const TGdrLine* L = Type().Lines()->Line(I);
            R.insert(
                {undotest::Pt(L->Point(0)->Position()), undotest::Pt(L->Point(1)->Position())});
        }
        return R;
    }

    // Declared first and so destroyed last, after the symbol built for it.
    std::unique_ptr<TDrawing> Drawing;
    std::vector<std::unique_ptr<TDynCableConn>> Conns;
    std::unique_ptr<TGdrSymbol> Symbol;
    T3DLongPoint InsertPoint{};
};

TEST_F(DynamicCable, OneGroupOfThreePlainWires)
{
    ASSERT_TRUE(Build(0, {{P(0, 0), 0, 1}, {P(0, -1000), 0, 1}, {P(0, -2000), 0, 1}}));
    // The symbol sits 4000 to the right of the wires, so a pin at -4000 lands on its wire at x 0.
    EXPECT_EQ(InsertPoint, P(4000, 0));
    const TConnections& C = *Type().Connections();
    ASSERT_EQ(C.Count(), 4);
    EXPECT_EQ(C.GetItem(0)->Position(), P(-4000, 0));
    EXPECT_EQ(C.GetItem(1)->Position(), P(-4000, -1000));
    EXPECT_EQ(C.GetItem(2)->Position(), P(-4000, -2000));
    // The fourth connection is the far end of the trunk, after one for each wire in input order.
    EXPECT_EQ(C.GetItem(3)->Position(), P(8000, -500));
    EXPECT_EQ(Conns[1]->Connection(), C.GetItem(1));
    // Three stubs of 4000, the bar that joins them from 0 to -2000, and the trunk, which leaves
    // the bar at -500 and not at its middle.
    const std::set<std::pair<std::string, std::string>> Expected{{"-4000,0,0", "0,0,0"},
                                                                 {"-4000,-1000,0", "0,-1000,0"},
                                                                 {"-4000,-2000,0", "0,-2000,0"},
                                                                 {"0,0,0", "0,-2000,0"},
                                                                 {"0,-500,0", "8000,-500,0"}};
    EXPECT_EQ(Lines(), Expected);
    EXPECT_EQ(Type().SymbolTexts()->NameText()->Position(), P(10000, 0));
    EXPECT_EQ(Type().SymbolTexts()->NameText()->TheText(), "W");
    for (int K = 0; K < 3; ++K) {
        EXPECT_EQ(C.GetItem(K)->PinTexts()->GetPinStringText(tt_PinName), QString::number(K + 1));
        EXPECT_EQ(C.GetItem(K)->PinTexts()->GetPinStringText(tt_PinFunction), "1");
    }
    EXPECT_EQ(Type().SymbolType1(), st_DynCable);
    EXPECT_TRUE(Type().LibName().startsWith("DYNCABLE"));
}

TEST_F(DynamicCable, TheOnlyTypedWireWithoutGroupJoinsTheGroup)
{
    ASSERT_TRUE(Build(0, {{P(0, 0), 0, 1}, {P(0, -1000), 0, 1}, {P(0, -2000), 3, 0}}));
    // The wire came in with group 0, and the builder stores the group it chose in the wire itself.
    EXPECT_EQ(Conns[2]->WireGrp(), 1);
    // One ring, the group's: centred 6000 beyond the trunk's start.
    ASSERT_TRUE(Type().Arcs());
    ASSERT_EQ(Type().Arcs()->Count(), 1);
    EXPECT_EQ(Type().Arcs()->Arc(0)->Position(), P(6000, -500));
    // The typed wire's pin is named S1 instead of getting a running number like the plain ones.
    EXPECT_EQ(Conns[2]->Connection()->PinTexts()->GetPinStringText(tt_PinName), "S1");
}

TEST_F(DynamicCable, TextsReadTheSameWayAt900AsAt2700)
{
    // The wires now lie side by side along x. The name text must get direction 2700 in both
    // builds.
    ASSERT_TRUE(Build(900, {{P(0, 0), 0, 1}, {P(1000, 0), 0, 1}}));
    const TGdrText* N = Type().SymbolTexts()->NameText();
    EXPECT_EQ(N->Direction(), 2700);
    ASSERT_TRUE(Build(2700, {{P(0, 0), 0, 1}, {P(1000, 0), 0, 1}}));
    EXPECT_EQ(Type().SymbolTexts()->NameText()->Direction(), 2700);
}

TEST_F(DynamicCable, NamesAreUniqueAgainstTheDrawingsTypesAndEmptyInputGivesNothing)
{
    std::set<QString> Names;
    std::vector<std::unique_ptr<TGdrSymbol>> Kept;
    for (int K = 0; K < 3; ++K) {
        ASSERT_TRUE(Build(0, {{P(0, 0), 0, 1}}));
        Names.insert(Type().LibName());
        // Keeps the earlier symbol alive, since the next build would otherwise delete it and a
        // repeated name would no longer clash with anything.
        Kept.push_back(std::move(Symbol));
    }
    EXPECT_EQ(Names.size(), 3u);
    std::vector<TDynCableConn*> None;
    EXPECT_EQ(CreateDynamicCableSymbol(*Drawing, 0, None, InsertPoint), nullptr);
}

// A definition with a repeated row (a 4 x 2 mm box in light pen 9 below the origin, with a pin
// on its right edge), a plain line further down and a text on the origin's line.
TGdrLibType* RowType(bool ALines = true)
{
    auto* T = new TGdrLibType(QStringLiteral("ROWS"));
    if (ALines) {
        // The closing point repeats the first, which makes four segments. The last argument, 9,
        // marks the box as the repeated part, while the plain line below has 0 there.
        auto* Box = new TGdrLine(5, ls_Solid, 250, 0, 9);
        for (const T3DLongPoint& Q :
             {P(-2000, 0), P(2000, 0), P(2000, -2000), P(-2000, -2000), P(-2000, 0)})
            Box->AddLinePoint(Q);
        T->InsertLine(Box);
    } else {
        // The variant without lines repeats an arc in the same light pen, so there is a repeated
        // part but no box to take a row height from.
        T->InsertArc(new TArc(P(0, -1000), 500, 0, 3600, 9, 250));
    }
    auto* Plain = new TGdrLine(2, ls_Solid, 250, 0, 0);
    Plain->AddLinePoint(P(-3000, -5000));
    Plain->AddLinePoint(P(3000, -5000));
    T->InsertLine(Plain);
    // Lies on the box's right edge, halfway between 0 and -2000, so it belongs to the row and is
    // repeated with it.
    auto* C = new TConnection(P(2000, -1000), 0);
    C->InitPinTexts(&symtest::Defaults());
    T->InsertConnection(C);
    auto* Note = new TGdrText("NOTE", 0, 2500, 0, to_LB, 0, P(3000, 0));
    Note->SetTextType(tt_FreeText);
    T->InsertText(Note);
    T->CalculateSymbolRect();
    return T;
}

class DynamicSymbol : public DynamicCable {
protected:
    // ARows has one entry per row, and 0 leaves that row empty but still takes its height. The
    // callback makes a new definition on each call.
    TGdrSymbol* Rows(std::vector<Integer> ARows, bool ALines = true)
    {
        Symbol.reset(CreateDynamicSymbolFromLibType(
            "ROWS", *Drawing, [ALines](const String&) { return RowType(ALines); }, ARows));
        return Symbol.get();
    }
    int LinesAtY(Integer AY)
    {
        int N = 0;
        for (int I = 0; I < Type().Lines()->Count(); ++I) {
            const TGdrLine* L = Type().Lines()->Line(I);
            // Counts only lines that run level at exactly this height, so the upright sides of a
            // box are left out.
            if (L->Point(0)->Y == AY && L->Point(1)->Y == AY)
                ++N;
        }
        return N;
    }
};

TEST_F(DynamicSymbol, RowsOneZeroOneSpanThreeRowsWithTheMiddleEmpty)
{
    ASSERT_TRUE(Rows({1, 0, 1}));
    // Row height 2000: rows at 0, -2000 (empty) and -4000.
    EXPECT_EQ(LinesAtY(0), 1);
    // With the middle row empty, this is the lower edge of the first row, and -4000 is the upper
    // edge of the third.
    EXPECT_EQ(LinesAtY(-2000), 1);
    EXPECT_EQ(LinesAtY(-4000), 1);
    EXPECT_EQ(LinesAtY(-6000), 1);
    const TConnections& C = *Type().Connections();
    ASSERT_EQ(C.Count(), 2);
    std::set<std::string> Pins;
    for (int K = 0; K < C.Count(); ++K)
        Pins.insert(undotest::Pt(C.GetItem(K)->Position()) + " " +
                    C.GetItem(K)->PinTexts()->GetPinStringText(tt_PinName).toStdString());
    // The pin at -1000 appears again 4000 lower. It is named by its row, so the empty row uses up
    // the number 2.
    EXPECT_EQ(Pins, (std::set<std::string>{"2000,-1000,0 1", "2000,-5000,0 3"}));
    // The plain line moves down by the two extra rows, the text on the origin's line by half.
    EXPECT_EQ(LinesAtY(-9000), 1);
    // Two extra rows add 4000. The plain line goes from -5000 to -9000, while the text moves by
    // half of that, from 0 to -2000.
    EXPECT_EQ(Type().Texts()->Items(0)->Position(), P(3000, -2000));
    const TGdrLine* Row = Type().Lines()->Line(Type().Lines()->Count() - 1);
    EXPECT_EQ(Row->PenIndex(), TColor(1));
    EXPECT_NE(Type().LibName(), "ROWS");
}

TEST_F(DynamicSymbol, AdjacentRowsKeepTheirSharedEdgeOnce)
{
    ASSERT_TRUE(Rows({1, 1}));
    // The first row's lower edge and the second row's upper edge coincide here, and one of them
    // must go.
    EXPECT_EQ(LinesAtY(-2000), 1);
    // 4 + 4 segments less the shared one, and the plain line.
    EXPECT_EQ(Type().Lines()->Count(), 8);
}

TEST_F(DynamicSymbol, ARepeatedPartWithoutLinesHasNoHeight)
{
    ASSERT_TRUE(Rows({1, 1, 1}, false));
    // Without a height the rows are not spaced out, so the three arcs lie on top of each other.
    ASSERT_EQ(Type().Arcs()->Count(), 3);
    for (int K = 0; K < 3; ++K)
        EXPECT_EQ(Type().Arcs()->Arc(K)->Position(), P(0, -1000));
    // No row box, so the pin stays where it was, once.
    ASSERT_EQ(Type().Connections()->Count(), 1);
    // No rows add height, so the plain line stays at -5000.
    EXPECT_EQ(LinesAtY(-5000), 1);
}

TEST_F(DynamicSymbol, NoRowsOrNoDefinitionGiveNothing)
{
    // An empty row list gives null even though the definition exists, and a callback that finds no
    // definition gives null even though a row is asked for.
    EXPECT_EQ(Rows({}), nullptr);
    EXPECT_EQ(CreateDynamicSymbolFromLibType("NONE", *Drawing,
                                             [](const String&) { return nullptr; }, {1}),
              nullptr);
}

} // namespace
