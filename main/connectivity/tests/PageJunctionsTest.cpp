#include "NetDrawing.h"

#include "connectivity/DrawingPointTable.h"
#include "connectivity/ProjectWireNumbers.h"
#include "document/DotIterator.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "model/Lines.h"
#include "model/tests/ModelTestSettings.h"

#include <gtest/gtest.h>

using conntest::TNetDrawing;

namespace {

class PageJunctionsTest : public ::testing::Test {
protected:
    struct TDot {
        T3DLongPoint Point;
        Integer Color;
        bool Suppressed;
        bool Inner;
    };
    std::vector<TDot> Dots(TDocPage* APage, Integer AActiveLayer = -1)
    {
        std::vector<TDot> dots;
        TDotIterator it(APage, AActiveLayer, true);
        TDot dot{};
        while (it.GetNextDot(dot.Point, dot.Color, dot.Suppressed, dot.Inner))
            dots.push_back(dot);
        return dots;
    }
    modeltest::TTestSettings FSettings;
    TNetDrawing D;
};

} // namespace

TEST_F(PageJunctionsTest, ThePageDotsComeFromItsPointTable)
{
    ASSERT_TRUE(Defs() && Defs()->DotSize() > 0);
    // A T of three wire ends, and a pin with two wires: two dots; a corner is none.
    D.Wire(0, {{0, 0, 0}, {10000, 0, 0}});
    D.Wire(0, {{10000, 0, 0}, {20000, 0, 0}});
    TGdrLine* stub = D.Wire(0, {{10000, 0, 0}, {10000, -10000, 0}});
    stub->SetPenIndex(3);
    TGdrSymbol* k = D.Place(0, st_Normal, 2, {50000, 50000, 0}, "-K1");
    D.Wire(0, {D.Pin(k, 0), {0, 48000 + 4000, 0}});
    D.Wire(0, {D.Pin(k, 0), {D.Pin(k, 0).X, 90000, 0}});
    D.Wire(0, {{90000, 90000, 0}, {95000, 90000, 0}, {95000, 95000, 0}});
    const std::vector<TDot> dots = Dots(D.Page(0));
    ASSERT_EQ(dots.size(), 2u);
    std::map<std::pair<Integer, Integer>, TDot> at;
    for (const TDot& d : dots)
        at[{d.Point.X, d.Point.Y}] = d;
    ASSERT_TRUE(at.count({10000, 0}));
    ASSERT_TRUE(at.count({D.Pin(k, 0).X, D.Pin(k, 0).Y}));
    // The T's dot takes the colour of the line of the slot's last edge, the stub.
    const TDot& t = at[std::pair<Integer, Integer>(10000, 0)];
    EXPECT_EQ(t.Color, 3);
    EXPECT_FALSE(t.Inner);
    // A pin that suppresses its dot.
    TNetDrawing::Conn(k, 0)->SetNoDotCount(true);
    int suppressed = 0;
    for (const TDot& d : Dots(D.Page(0)))
        suppressed += d.Suppressed;
    EXPECT_EQ(suppressed, 1);
}

TEST_F(PageJunctionsTest, TheTableCountsTheLinksOfEachLine)
{
    // -A — -B with a T to -C. The T joins lines only, so of the three links through it the
    // selection keeps the two shortest, A–C and C–B: the stub carries both.
    TGdrSymbol* a = D.Place(0, st_Normal, 2, {50000, 100000, 0}, "-A");
    TGdrSymbol* b = D.Place(0, st_Normal, 2, {150000, 100000, 0}, "-B");
    TGdrSymbol* c = D.Place(0, st_Normal, 2, {100000, 50000, 0}, "-C");
    const T3DLongPoint t{100000, D.Pin(a, 1).Y, 0};
    TGdrLine* left = D.Wire(0, {D.Pin(a, 1), t});
    TGdrLine* right = D.Wire(0, {t, D.Pin(b, 0)});
    TGdrLine* stub = D.Wire(0, {t, D.Pin(c, 0)});
    VirIdov::TLinklistOptions options = VirIdov::LinklistOptions(0x772);
    auto table = TDrawingPointTable::ForProject(*D.Drawing, 0, options);
    VirIdov::TNaiveNetlist nets;
    table->Table().ComputeNetlist(nets);
    table->Table().ComputeLinklist(nets);
    EXPECT_EQ(table->GetPolylineLinkCount(left), 1);
    EXPECT_EQ(table->GetPolylineLinkCount(right), 1);
    EXPECT_EQ(table->GetPolylineLinkCount(stub), 2);
    std::vector<TGdrLine*> single;
    CollectSingleLinkLines(D.Page(0)->Lines(), *table, single);
    EXPECT_EQ(single, (std::vector<TGdrLine*>{left, right}));
    EXPECT_EQ(table->PageIndexOf(c), 0);
    EXPECT_EQ(table->PageIndexOf(nullptr), -1);
}

TEST_F(PageJunctionsTest, WireNumbersByCombinedIndex)
{
    TGdrSymbol* a = D.Place(0, st_Normal, 2, {50000, 100000, 0}, "-A");
    TGdrSymbol* n = D.Place(0, st_WireNumber, 1, {100000, 100000, 0}, "W7");
    TGdrSymbol* b = D.Place(0, st_Normal, 2, {150000, 100000, 0}, "-B");
    n->SetVisible(false); // hidden wire numbers count
    D.Wire(0, {D.Pin(a, 1), D.Pin(n, 0)});
    D.Wire(0, {D.Pin(n, 0), D.Pin(b, 0)});
    const TWireNumberLookup lookup = MakeProjectWireNumbers(D.Drawing.get());
    ASSERT_TRUE(lookup);
    EXPECT_EQ(lookup(0), "W7");
    EXPECT_EQ(lookup(1), QString());
    EXPECT_EQ(lookup(-1), QString());
    EXPECT_FALSE(MakeProjectWireNumbers(nullptr));
}
