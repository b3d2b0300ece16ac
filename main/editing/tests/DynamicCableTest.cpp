#include "UndoTestPages.h"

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

class DynamicCable : public ::testing::Test {
protected:
    DynamicCable() : Drawing(doctest::NewDrawing()) {}
    TGdrSymbol* Build(Integer ADir, std::initializer_list<TWire> AWires)
    {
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

    std::unique_ptr<TDrawing> Drawing;
    std::vector<std::unique_ptr<TDynCableConn>> Conns;
    std::unique_ptr<TGdrSymbol> Symbol;
    T3DLongPoint InsertPoint{};
};

TEST_F(DynamicCable, OneGroupOfThreePlainWires)
{
    ASSERT_TRUE(Build(0, {{P(0, 0), 0, 1}, {P(0, -1000), 0, 1}, {P(0, -2000), 0, 1}}));
    EXPECT_EQ(InsertPoint, P(4000, 0));
    const TConnections& C = *Type().Connections();
    ASSERT_EQ(C.Count(), 4);
    EXPECT_EQ(C.GetItem(0)->Position(), P(-4000, 0));
    EXPECT_EQ(C.GetItem(1)->Position(), P(-4000, -1000));
    EXPECT_EQ(C.GetItem(2)->Position(), P(-4000, -2000));
    EXPECT_EQ(C.GetItem(3)->Position(), P(8000, -500));
    EXPECT_EQ(Conns[1]->Connection(), C.GetItem(1));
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
    EXPECT_EQ(Conns[2]->WireGrp(), 1);
    // One ring, the group's: centred 6000 beyond the trunk's start.
    ASSERT_TRUE(Type().Arcs());
    ASSERT_EQ(Type().Arcs()->Count(), 1);
    EXPECT_EQ(Type().Arcs()->Arc(0)->Position(), P(6000, -500));
    EXPECT_EQ(Conns[2]->Connection()->PinTexts()->GetPinStringText(tt_PinName), "S1");
}

TEST_F(DynamicCable, TextsReadTheSameWayAt900AsAt2700)
{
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
        Kept.push_back(std::move(Symbol));
    }
    EXPECT_EQ(Names.size(), 3u);
    std::vector<TDynCableConn*> None;
    EXPECT_EQ(CreateDynamicCableSymbol(*Drawing, 0, None, InsertPoint), nullptr);
}

} // namespace
