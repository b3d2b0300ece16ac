// Cutting the laid-out diagram into pages: wide cabinets to pages of their own, too-wide pages
// at a cut position with signal markers on both sides, and the page limit.

#include "plugins/singleline/core/tests/SLDFixtures.h"

#include <gtest/gtest.h>

using namespace sldtest;

namespace {

QStringList Symbols(const TSLDModel& m)
{
    QStringList out;
    for (const TDiagramSymbols& s : m.DiagramSymbols)
        out << QStringLiteral("%1@%2,%3p%4")
                   .arg(s.SymbolName)
                   .arg(s.SymbolRect.Left)
                   .arg(s.SymbolRect.Top)
                   .arg(s.SymbolPage);
    return out;
}

TDiagramSymbols Symbol(const QString& name, int pinX, int pinY, int page = 0)
{
    TDiagramSymbols s = Box(pinX - 5000, pinY, pinX + 5000, pinY - 20000, page);
    s.SymbolName = name;
    s.SymbolConPoints = 2;
    s.SymbolConPoint1 = {pinX, pinY, 0};
    s.SymbolConPoint2 = {pinX, pinY - 20000, 0};
    return s;
}

// A cabinet from 100 mm of the given width holding one symbol, and a symbol far right that
// makes page 0 too wide.
void CabinetPage(TRun& run, int width)
{
    TSLDModel& m = *run;
    m.PageWidth = 200000;
    m.SymbolData.resize(4);
    m.SymbolData[2].DataFileName = "Q.sym";
    m.SymbolData[3].DataFileName = "Q.sym";
    m.DiagramLines = {Line(20000, 270000, 100000, 270000), Line(100000, 270000, 100000, 250000, 0),
                      Line(100000, 240000, 100000, 230000), Line(300000, 270000, 300000, 230000)};
    m.DiagramLines[1].LineColor = 1;
    m.DiagramSymbols = {Symbol("Q2", 100000, 230000), Symbol("Far", 300000, 230000)};
    TCabinets c;
    c.CabiName = " C1";
    c.CabiStartPos = {100000, 250000, 0};
    c.CabiWidth = width;
    c.CabiEndPos = {100000 + width, 200000, 0};
    c.CabiLevel = 1;
    m.Cabinets = {c};
}

// A bus from the feed-in with three symbols at 60, 120 and 190 mm, in pieces between the drops
// as the layout draws it: two pages wider than 100 mm.
void Feeder(TRun& run, int page)
{
    TSLDModel& m = *run;
    for (int x : {60000, 120000, 190000}) {
        m.DiagramSymbols.push_back(Symbol(QStringLiteral("Q%1").arg(x / 10000), x, 230000, page));
        m.DiagramLines.push_back(Line(x, 250000, x, 230000, page));
    }
    for (auto [from, to] : {std::pair{20000, 60000}, {60000, 120000}, {120000, 190000}})
        m.DiagramLines.push_back(Line(from, 250000, to, 250000, page));
}

} // namespace

TEST(SLDSplit, ADiagramThatFitsIsNotChanged)
{
    TRun run;
    run.Layout({"0:R:::::0", "1:C1::::::", "2:Q2::::Q.sym:::", "3:Q3::::Q.sym:::"},
               {"0:1", "1:2", "0:3"});
    run->FillCabinetExtents("Cabinet");
    const QStringList lines = Describe(run->DiagramLines);
    const QStringList symbols = Symbols(*run);
    run->SplitByCabinets();
    run->SplitByPages("S");
    EXPECT_EQ(Describe(run->DiagramLines), lines);
    EXPECT_EQ(Symbols(*run), symbols);
    EXPECT_EQ(run->PageCounter, 1);
    EXPECT_TRUE(run->SplitInfoText.isEmpty());
}

TEST(SLDSplit, OnlyCabinetsWiderThan40mmMoveToAPageOfTheirOwn)
{
    TRun narrow;
    CabinetPage(narrow, 40000);
    const QStringList lines = Describe(narrow->DiagramLines);
    narrow->SplitByCabinets();
    EXPECT_EQ(Describe(narrow->DiagramLines), lines);
    EXPECT_EQ(narrow->Cabinets[0].CabiOnPage, 0);
    EXPECT_FALSE(narrow->Cabinets[0].CabiMoved);

    TRun wide;
    CabinetPage(wide, 41000);
    wide->SplitByCabinets();
    const TSLDModel& m = *wide;
    EXPECT_EQ(m.SplitInfoText,
              "Splitting page=0\r\nOn that page, cabinatname=\" C1\" is (index=1)\r\n\r\n");
    EXPECT_EQ(m.PageCounter, 2);
    EXPECT_TRUE(m.Cabinets[0].CabiMoved);
    EXPECT_EQ(m.Cabinets[0].CabiOnPage, 1);
    // The cabinet's content starts 20 mm right of the origin on page 1 under a feed-in line and
    // a marker; page 0 keeps a stub with the same name where the content began. The symbol
    // right of the cabinet moves by its width less two spacings and the stub (here 9 mm right).
    EXPECT_EQ(Symbols(m), QStringList({"Q2@35000,260000p1", "Far@304000,230000p0",
                                       " C1 1@20000,270000p1", " C1 1@105000,230000p0"}));
    EXPECT_EQ(Describe(m.DiagramLines),
              QStringList({"(20000,270000)-(100000,270000)p0", "(100000,270000)-(100000,250000)p0",
                           "(40000,270000)-(40000,260000)p1", "(309000,270000)-(309000,230000)p0",
                           "(20000,270000)-(60000,270000)p1", "(100000,240000)-(100000,230000)p0",
                           "(100000,230000)-(110000,230000)p0"}));
    EXPECT_EQ(m.DiagramLines[5].LineColor, 1);
    EXPECT_EQ(m.DiagramLines[6].LineColor, 1);
    EXPECT_EQ(m.Cabinets[0].CabiStartPos.X, 100000 - 60000);
}

TEST(SLDSplit, ANestedCabinetMovesWithItsEnclosingOne)
{
    TRun run;
    CabinetPage(run, 60000);
    TCabinets inner = run->Cabinets[0];
    inner.CabiName = " C2";
    inner.CabiLevel = 2;
    inner.CabiStartPos = {100000, 240000, 0};
    inner.CabiWidth = 45000;
    inner.CabiEndPos = {145000, 210000, 0};
    TCabinets outside = inner;
    outside.CabiStartPos.X = 300000;
    outside.CabiWidth = 30000;
    outside.CabiEndPos.X = 330000;
    run->Cabinets.push_back(inner);
    run->Cabinets.push_back(outside);
    run->SymbolData.resize(6);
    run->SplitByCabinets();
    EXPECT_EQ(run->Cabinets[0].CabiOnPage, 1);
    EXPECT_EQ(run->Cabinets[1].CabiOnPage, 1);
    EXPECT_FALSE(run->Cabinets[1].CabiMoved);
    EXPECT_EQ(run->Cabinets[1].CabiStartPos.X, 100000 - 60000);
    // The narrow one outside stays on page 0, shifted left with what lies right of the cabinet.
    EXPECT_EQ(run->Cabinets[2].CabiOnPage, 0);
    EXPECT_EQ(run->Cabinets[2].CabiStartPos.X, 300000 - (60000 - 40000 - 10000));
}

TEST(SLDSplit, APageIsCutWhereOneLineCrossesWithMarkersOnBothSides)
{
    TRun run;
    TSLDModel& m = *run;
    m.PageWidth = 100000;
    m.DiagramLines = {Line(20000, 250000, 60000, 250000), Line(60000, 250000, 200000, 250000),
                      Line(60000, 250000, 60000, 230000)};
    m.DiagramSymbols = {Symbol("Q1", 60000, 230000)};
    // StartX + 20 mm - 52.3 mm = -12.3 mm: on the 5 mm grid the right part moves 5 mm left.
    m.SplitPageAt(52300, 0, "S");
    EXPECT_EQ(Symbols(m),
              QStringList({"Q1@50000,250000p1", "S1@100000,250000p0", "S1@20000,270000p1"}));
    EXPECT_EQ(Describe(m.DiagramLines),
              QStringList({"(20000,250000)-(100000,250000)p0", "(55000,270000)-(195000,270000)p1",
                           "(55000,270000)-(55000,250000)p1", "(20000,270000)-(55000,270000)p1"}));
    EXPECT_EQ(m.DiagramLines[0].LineWidth, 80000);
    EXPECT_EQ(m.PageCounter, 2);
    EXPECT_FALSE(m.AppErrorFlag);

    // A too-wide page is cut until every part fits; the line continuing on the new page runs
    // from the marker to the next piece of its bus.
    TRun whole;
    whole->PageWidth = 100000;
    Feeder(whole, 0);
    whole->SplitByPages("S");
    EXPECT_TRUE(whole.Reporter.Messages.isEmpty());
    EXPECT_EQ(whole->MaxSymbolPage(), 2);
    for (int page = 0; page <= 2; ++page)
        EXPECT_FALSE(whole->SymbolBeyondPage(page)) << page;
    EXPECT_TRUE(whole->LineExists(20000, 270000, 70000, 270000));
    EXPECT_EQ(whole->PageCounter, 3);
}

TEST(SLDSplit, PagesOverflowingOnlyDownwardsOrWithoutCutStayAndTheNextIsExamined)
{
    TRun low;
    low->PageWidth = 100000;
    low->PageHeight = 240000;
    low->DiagramLines = {Line(20000, 250000, 90000, 250000)};
    low->DiagramSymbols = {Symbol("Q1", 60000, 250000)};
    ASSERT_TRUE(low->SymbolBeyondPage(0));
    low->SplitByPages("S");
    EXPECT_EQ(low->MaxSymbolPage(), 0);
    EXPECT_EQ(low->DiagramLines.size(), 1u);

    // Page 0 has a symbol across its whole width; page 1 can be cut.
    TRun run;
    run->PageWidth = 100000;
    TDiagramSymbols wall = Symbol("Wall", 60000, 250000);
    wall.SymbolRect.Left = 0;
    wall.SymbolRect.Right = 150000;
    run->DiagramSymbols = {wall};
    Feeder(run, 1);
    run->SplitByPages("S");
    EXPECT_EQ(run.Reporter.Messages,
              QStringList({"APPLICATION ERROR: Can't find any verital line, to split page by."}));
    EXPECT_TRUE(run->SymbolBeyondPage(0));
    EXPECT_EQ(run->MaxSymbolPage(), 3);
    for (int page = 1; page <= 3; ++page)
        EXPECT_FALSE(run->SymbolBeyondPage(page)) << page;
}

TEST(SLDSplit, PastThePageLimitTheRunEndsWithAnError)
{
    TRun run;
    run->PageWidth = 100000;
    run->DiagramLines = {Line(20000, 250000, 200000, 250000, 201)};
    EXPECT_NO_THROW(run->SplitPageAt(52300, 200, "S"));
    try {
        run->SplitPageAt(52300, 201, "S");
        FAIL() << "no error";
    } catch (const ESLDError& e) {
        EXPECT_EQ(e.Message(), "Possible Error Occured:\r\nProject over 200 pages...");
    }
}
