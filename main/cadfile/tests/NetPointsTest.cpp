/*
 * Checks how symbol pins and wire points are gathered from a drawing, across its schematic pages
 * together or from one page under option flags. The fixture builds a new three-page drawing for
 * each test, which then adds symbols or changes visibility, jumper links and layer modes before
 * collecting. Output vectors are reused from call to call, so the expected sizes also show whether
 * old entries are replaced or kept. The last test covers picking lines by their link count, using
 * a fixed table, and the casts that check a figure's class.
 */
#include "DrawingTestSupport.h"

#include "cadfile/NetPoints.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "symbols/GeneratedLibType.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <map>

using cadtest::DrawingFileTest;

namespace {

class NetPointsTest : public DrawingFileTest {
protected:
    // Two schematic pages of four symbols and two wires each, and a layout page.
    NetPointsTest() : FDrawing(cadtest::NewDrawing())
    {
        TGeneratedProjectShape shape;
        shape.SymbolsPerPage = 4;
        shape.WiresPerPage = 2;
        shape.TextsPerPage = 0;
        for (int p = 0; p < 3; ++p) {
            auto* page =
                new TDocPage(QString::number(p + 1), QStringLiteral("A3"),
                             p == 2 ? TDocPageType(1) : pt_Schematic, 1.0, 0, 2500, 0, 0, nullptr);
            FDrawing->AddPage(page);
            FillGeneratedPage(*FDrawing, *page, shape);
        }
        // Layers must be switched on here, because a layer in mode 0 yields no lines or symbols
        // whatever the options are.
        FDrawing->LayControl.LaysModes.fill(3);
    }
    TDocPage* Page(int AIndex) const { return FDrawing->Pages()->Page(AIndex); }
    std::unique_ptr<TDrawing> FDrawing;
};

struct TFixedTable : INetPointTable {
    // Keyed by pointer identity, so a count belongs to one line object; a line that was not
    // entered counts as 0 links.
    std::map<const TGdrLine*, int> Counts;
    int GetPolylineLinkCount(const TGdrLine* ALine) const override
    {
        const auto at = Counts.find(ALine);
        return at == Counts.end() ? 0 : at->second;
    }
};

} // namespace

TEST_F(NetPointsTest, AllPagesGiveSchematicPagesOnly)
{
    // A branch in state 5 carries 512 above its type; a hidden wire number needs option 8.
    TGdrLibType* branch = FDrawing->LibTypes()->InsertLibType(
        MakeGeneratedLibType(*FDrawing->DefTexts(), QStringLiteral("BR.SYM"), 3), false);
    branch->SetSymbolType1(st_Branch);
    auto* fork = new TGdrSymbol(branch, true, true);
    fork->SetState(5);
    Page(1)->InsertSymbol(fork);
    TGdrLibType* wireNo = FDrawing->LibTypes()->InsertLibType(
        MakeGeneratedLibType(*FDrawing->DefTexts(), QStringLiteral("WN.SYM"), 0), false);
    wireNo->SetSymbolType1(st_WireNumber);
    auto* number = new TGdrSymbol(wireNo, true, true);
    number->SetVisible(false);
    Page(0)->InsertSymbol(number);
    TGdrLibType* bare = FDrawing->LibTypes()->InsertLibType(
        MakeGeneratedLibType(*FDrawing->DefTexts(), QStringLiteral("BARE.SYM"), 0), false);
    Page(1)->InsertSymbol(new TGdrSymbol(bare, true, true));

    std::vector<TNetSymbolRecord> symbols;
    std::vector<TNetPolylineRecord> lines;
    std::vector<int> pages;
    int points = 0;
    CollectNetPoints(*FDrawing, 0, symbols, lines, pages, points);
    // Two pages of 2 + 3 + 4 + 2 pins and two two-point wires, the branch's 3 pins; a symbol
    // without pins adds a record and no points.
    ASSERT_EQ(symbols.size(), 10u);
    EXPECT_EQ(lines.size(), 4u);
    // One entry per collected polyline, parallel to lines: two wires from page 0, then two from
    // page 1.
    EXPECT_EQ(pages, (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(points, 2 * (11 + 4) + 3);
    // The four generated symbols of each page fill indexes 0 to 7, so the branch and the pinless
    // symbol, inserted later on page 1, land at 8 and 9.
    EXPECT_EQ(symbols[8].SmType, Integer(st_Branch) + 512);
    EXPECT_EQ(symbols[8].SmPage, 1);
    EXPECT_TRUE(symbols[9].PinCoords.empty());
    EXPECT_EQ(symbols.front().PinCoords.front().Page, 0);
    const int without = points;
    // The vectors still hold the first result; 11 records instead of 21 show that the call
    // replaces them.
    CollectNetPoints(*FDrawing, np_HiddenWireNo, symbols, lines, pages, points);
    ASSERT_EQ(symbols.size(), 11u);
    // Records follow page order, so the hidden number comes right after page 0's four symbols and
    // pushes page 1's back by one.
    EXPECT_EQ(symbols[4].SmHandle, number);
    EXPECT_TRUE(symbols[4].Hidden);
    EXPECT_EQ(points, without + int(symbols[4].PinCoords.size()));
}

TEST_F(NetPointsTest, OnePageFollowsItsOptions)
{
    std::vector<TNetSymbolRecord> symbols;
    std::vector<TNetPolylineRecord> lines;
    // Starts at -1 so that the 0 expected below must have been written by the call.
    int points = -1;
    CollectPageNetPoints(Page(2), *FDrawing, 0, points, lines, symbols);
    EXPECT_TRUE(symbols.empty());
    EXPECT_EQ(points, 0);
    CollectPageNetPoints(Page(2), *FDrawing, np_AnyPage, points, lines, symbols);
    EXPECT_EQ(symbols.size(), 4u);
    Page(0)->Lines()->Line(0)->SetJumperLink(true);
    Page(0)->Lines()->Line(1)->SetVisible(false);
    CollectPageNetPoints(Page(0), *FDrawing, np_NoJumpers, points, lines, symbols);
    EXPECT_TRUE(lines.empty());
    CollectPageNetPoints(Page(0), *FDrawing, np_Invisible, points, lines, symbols);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].Jumper);
    EXPECT_TRUE(lines[1].Hidden);
    // The active layer (mode 1) is shown like a visible one; a hidden layer gives nothing.
    FDrawing->LayControl.LaysModes[1] = 1;
    CollectPageNetPoints(Page(0), *FDrawing, np_Invisible, points, lines, symbols);
    EXPECT_EQ(lines.size(), 2u);
    // Mode 0 outranks np_Invisible: the lines and symbols on this layer vanish although hidden
    // ones are asked for.
    FDrawing->LayControl.LaysModes[1] = 0;
    CollectPageNetPoints(Page(0), *FDrawing, np_Invisible, points, lines, symbols);
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(symbols.empty());
    // A page of another document gives nothing and leaves the arrays.
    TDocPage stranger(QStringLiteral("x"), QStringLiteral("A3"), pt_Schematic, 1.0, 0, 2500, 0, 0,
                      nullptr);
    // Three dummy records make an untouched array distinguishable from a cleared one; the point
    // count is still set to 0.
    symbols.resize(3);
    CollectPageNetPoints(&stranger, *FDrawing, np_AnyPage, points, lines, symbols);
    EXPECT_EQ(points, 0);
    EXPECT_EQ(symbols.size(), 3u);
}

TEST_F(NetPointsTest, SingleLinkLinesAndCheckedCasts)
{
    TFixedTable table;
    const TLines* lines = Page(0)->Lines();
    table.Counts = {{lines->Line(0), 2}, {lines->Line(1), 1}};
    std::vector<TGdrLine*> single{nullptr};
    CollectSingleLinkLines(lines, table, single);
    EXPECT_EQ(single, (std::vector<TGdrLine*>{lines->Line(1)}));
    EXPECT_EQ(AsGdrLine(lines->Line(0)), lines->Line(0));
    // Null passes through the checked cast, while an object of the wrong class throws.
    EXPECT_EQ(AsGdrSymbol(nullptr), nullptr);
    EXPECT_THROW(AsGdrSymbol(lines->Line(0)), EInvalidCast);
}
