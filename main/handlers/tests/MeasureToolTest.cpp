// The measuring tool: the data title and its reading, the geometry of the dimension line, and
// placing and editing dimensions through the window with undo.

#include "handlers/MeasureHandler.h"
#include "handlers/tests/HandlerTestWindow.h"

#include "document/DocPages.h"
#include "docwindow/DocWindowFileServices.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "tests/testmain/TestSupport.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "foundation/GlobalSettings.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "previews/RubbFigur.h"
#include "selection/SelectFigur.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <gtest/gtest.h>

using namespace handlertest;

namespace {

// The title is a bar-separated list whose items are numbered from 1: the size, both figure names,
// both states, the four flags, unit, decimals, line width and colour. A bad title is reported by
// these numbers, so their order is part of the file format.
TEST(MeasureTitle, WrittenTitleReadsBack)
{
    TMeasureData D;
    D.StartFig = QStringLiteral("ARROW1");
    D.EndFig = QStringLiteral("ARROW2");
    D.StartState = -3;
    D.EndState = 7;
    D.TextOver = false;
    D.StartLine = false;
    D.EndLine = true;
    D.WithUnit = true;
    D.UnitNo = 6;
    D.DecimalNo = u'3';
    D.LineWidth = 250;
    D.LineColor = 9;
    const String Title = MeasureTitleText(D, 12345);
    EXPECT_EQ(Title, QStringLiteral("12345|ARROW1|ARROW2|-3|7|0|0|1|1|6|3|250|9|25"));
    TMeasureData R;
    Integer Size = 0;
    int Item = 0;
    String Text;
    ASSERT_TRUE(ParseMeasureTitle(Title, R, Size, Item, Text));
    EXPECT_EQ(Size, 12345);
    // R starts from the defaults, as D did, so a field that the title does not carry compares
    // equal here too. The comparison covers the fields set above.
    EXPECT_EQ(R, D);
}

// Item is the number of the first item that cannot be used. In "100|A" the missing end figure is
// item 3, yet item 4 is named: figure names may be empty, so the first missing number is what
// counts.
TEST(MeasureTitle, DamagedTitleNamesTheFirstBadItem)
{
    struct TCase {
        const char* Title;
        int Item;
    };
    // The limits show in pairs with titles that pass. Unit 0 and 7 fail at item 10 while 6 passes
    // above; decimals are one digit, so 10 fails at item 11; colour 10 fails at item 13 while 9
    // passes. The size may be neither negative nor too large for an Integer, which 99999999999 is.
    const TCase Cases[] = {
        {"", 1},
        {"abc|A|B|4|1|1|1|1|0|2|1|180|0|25", 1},
        {"-5|A|B|4|1|1|1|1|0|2|1|180|0|25", 1},
        {"100|A", 4},
        {"100|A|B|x|1|1|1|1|0|2|1|180|0|25", 4},
        {"100|A|B|4|1|1|1|1|0|0|1|180|0|25", 10},
        {"100|A|B|4|1|1|1|1|0|7|1|180|0|25", 10},
        {"100|A|B|4|1|1|1|1|0|2|10|180|0|25", 11},
        {"100|A|B|4|1|1|1|1|0|2|1|-1|0|25", 12},
        {"100|A|B|4|1|1|1|1|0|2|1|180|10|25", 13},
        {"100|A|B|4|1|1|1|1|0|2|1|180", 13},
        {"99999999999|A|B|4|1|1|1|1|0|2|1|180|0|25", 1},
    };
    for (const TCase& C : Cases) {
        TMeasureData D;
        const TMeasureData Before = D;
        // A value no title here contains: a parser that wrote the size before it met the bad item
        // would be caught, as D is by its copy. On failure only Item may tell something new.
        Integer Size = 77;
        int Item = 0;
        String Text;
        EXPECT_FALSE(ParseMeasureTitle(QString::fromLatin1(C.Title), D, Size, Item, Text))
            << C.Title;
        EXPECT_EQ(Item, C.Item) << C.Title;
        EXPECT_EQ(Size, 77) << C.Title;
        EXPECT_EQ(D, Before) << C.Title;
    }
    // The last item is not read, and the flags are true above 0.
    TMeasureData D;
    Integer Size = 0;
    int Item = 0;
    String Text;
    // This title stops after item 13 and still parses. Item 6 is 2, so TextOver is true; item 8 is
    // -1, so EndLine is false. Empty figure names, unit 1 and zeros for decimals, width and colour
    // are accepted as well.
    ASSERT_TRUE(ParseMeasureTitle(QStringLiteral("5|||0|0|2|0|-1|0|1|0|0|0"), D, Size, Item, Text));
    EXPECT_TRUE(D.TextOver);
    EXPECT_FALSE(D.EndLine);
}

// P1 and P2 are the measured points, D1 and D2 the ends of the dimension line that belong to them.
// md_Horizontal means that the line is set off along X, so the line itself stands upright and
// measures the extent in Y; md_Vertical is the reverse.
TEST(MeasureGeometry, DimensionLineFollowsTheCursorByDirection)
{
    struct TCase {
        T3DLongPoint P1, P2, Cursor;
        TMeasureDir Dir;
        T3DLongPoint D1, D2;
        Integer Value;
    };
    // In the sloping case the cursor lies (8000, -6000) from P2, at right angles to the slope
    // because 8000 * 3 - 6000 * 4 = 0. Both ends shift by that offset, and the value is the length
    // of the 30000 by 40000 segment, 50000.
    const TCase Cases[] = {
        // Equal X: the line stands beside the segment and measures its height.
        {{0, 0, 0},
         {0, 20000, 0},
         {10000, 5000, 0},
         md_Horizontal,
         {10000, 0, 0},
         {10000, 20000, 0},
         20000},
        {{0, 0, 0},
         {30000, 0, 0},
         {4000, -8000, 0},
         md_Vertical,
         {0, -8000, 0},
         {30000, -8000, 0},
         30000},
        // Sloping 3-4-5: the line runs parallel through the cursor's foot.
        {{0, 0, 0},
         {30000, 40000, 0},
         {30000 + 8000, 40000 - 6000, 0},
         md_Sloping,
         {8000, -6000, 0},
         {38000, 34000, 0},
         50000},
        // A sloping segment measured across keeps the extent only.
        {{0, 0, 0},
         {30000, 40000, 0},
         {50000, 0, 0},
         md_Horizontal,
         {50000, 0, 0},
         {50000, 40000, 0},
         40000},
    };
    for (const TCase& C : Cases) {
        TMeasureGeometry G{C.P1, C.P2, {}, {}};
        Integer V = 0;
        MeasureLineFromCursor(G, C.Cursor, C.Dir, V);
        EXPECT_EQ(G.D1, C.D1) << int(C.Dir);
        EXPECT_EQ(G.D2, C.D2) << int(C.Dir);
        EXPECT_EQ(V, C.Value) << int(C.Dir);
        // The direction must be recoverable from the finished line alone. In the last case the
        // segment slopes but D1 and D2 share X 50000, so the answer is md_Horizontal: the line
        // decides, not the measured points.
        EXPECT_EQ(ClassifyMeasureDirection(G.D1, G.D2), C.Dir);
    }
}

class MeasureToolTest : public HandlerTest {
protected:
    MeasureToolTest()
    {
        // The expected texts below rest on these defaults: with unit 2, one decimal and no unit
        // sign a size of 20000 reads "20.0". Without end figures the title has empty second and
        // third items.
        TMeasureData D = Defs()->MeasureData();
        D.StartFig.clear();
        D.EndFig.clear();
        D.TextHeight = 2500;
        D.UnitNo = 2;
        D.DecimalNo = u'1';
        D.WithUnit = false;
        D.TextOver = true;
        Defs()->SetMeasureData(D);
        const_cast<TSnap&>(W->MouseSnap()).Snap = 1000;
    }
    // Each click with Ctrl held: free grid points.
    void Measure(TCommFunc AFunc, const T3DLongPoint& P = {})
    {
        W->SetMouseKeys(mbLeft, Qt::ControlModifier);
        CallCommandHandler(hk_Measure, *W, P, AFunc, mbLeft);
    }
    // Three clicks make a dimension: start, end, position of the line. The result is the last
    // symbol on the page, so if nothing was placed on a page that already holds a symbol, the
    // older one comes back; a caller placing a second dimension has to compare the two.
    TGdrSymbol* Place(const T3DLongPoint& P1, const T3DLongPoint& P2, const T3DLongPoint& At)
    {
        StartMeasuring(*W);
        Measure(cf_Point, P1);
        Measure(cf_Point, P2);
        Measure(cf_Point, At);
        return Page().Symbols() && Page().Symbols()->Count() > 0
                   ? Page().Symbols()->Symbol(Page().Symbols()->Count() - 1)
                   : nullptr;
    }
    static TGdrText* NameText(TGdrSymbol* S) { return S->SymbolTexts()->NameText(); }
    // The geometry of a dimension is kept in the positions of its texts: tt_SymbolArticle holds
    // the measured start, tt_SymbolType and tt_SymbolFunction the two ends of the dimension line.
    // The measured end is the position of the symbol itself.
    static T3DLongPoint TextAt(TGdrSymbol* S, TMainTextType AType)
    {
        return S->SymbolTexts()->GetSymbText(AType)->Position();
    }
    // The dimension's value text selected, with the hot spot at APoint active and highlighted.
    void SelectHotSpot(TGdrSymbol* S, const T3DLongPoint& APoint)
    {
        TSelectStatus& St = Sel();
        St.CurText = NameText(S);
        St.IsSymbolText = true;
        St.RefObject = S;
        St.SelectPage = St.CurrentPage = &Page();
        St.SetHiLiText(true);
        St.HighLight(W->DrawControl());
        ASSERT_NE(St.SelectFigur, nullptr);
        St.SelectFigur->CheckHotSpot(APoint);
        ASSERT_GT(St.SelectFigur->ActHotSpot(), 0);
        Measure(cf_Point, APoint);
        ASSERT_TRUE(St.SelectFigur->GetHighLightSpot());
    }
};

TEST_F(MeasureToolTest, PlacingWaitsForTwoPointsAndIsOneStep)
{
    StartMeasuring(*W);
    EXPECT_EQ(W->CommandMode(), M_MeasureStart);
    Measure(cf_Point, {0, 0, 0});
    EXPECT_EQ(W->CommandMode(), M_MeasureEnd);
    // Equal start and end: no figure, the end is awaited again.
    Measure(cf_Point, {0, 0, 0});
    EXPECT_EQ(W->CommandMode(), M_MeasureEnd);
    Measure(cf_Point, {0, 20000, 0});
    ASSERT_EQ(W->CommandMode(), M_MeasurePos);
    ASSERT_NE(W->RubbFigur(), nullptr);
    // A segment that is not sloping keeps its direction.
    EXPECT_FALSE(W->RubbFigur()->SlopingMeasure());
    // The segment is upright, so the direction is fixed by its points and cf_Rotate must change
    // nothing.
    Measure(cf_Rotate);
    EXPECT_EQ(W->RubbFigur()->MeasureDir(), md_Horizontal);
    // Taken after the two picks and before the third: the picks alone add no step, and one undo
    // must lead back to this print.
    const std::string Before = Print();
    const int StepsBefore = Steps();
    Measure(cf_Point, {10000, 5000, 0});
    ASSERT_EQ(Page().Symbols()->Count(), 1);
    TGdrSymbol* S = Page().Symbols()->Symbol(0);
    EXPECT_EQ(S->SymbolType1(), st_Measure);
    EXPECT_TRUE(S->NotElectric());
    EXPECT_TRUE(S->NotMechanic());
    EXPECT_EQ(S->SymbolTexts()->StringName(), QStringLiteral("20.0"));
    // The four anchor points for a start at the origin, an end at Y 20000 and the cursor at X
    // 10000: the cursor's Y of 5000 shows up nowhere, as only its X places an upright line.
    EXPECT_EQ(S->Position(), (T3DLongPoint{0, 20000, 0}));
    EXPECT_EQ(TextAt(S, tt_SymbolArticle), (T3DLongPoint{0, 0, 0}));
    EXPECT_EQ(TextAt(S, tt_SymbolType), (T3DLongPoint{10000, 0, 0}));
    EXPECT_EQ(TextAt(S, tt_SymbolFunction), (T3DLongPoint{10000, 20000, 0}));
    EXPECT_TRUE(S->LibType()->FindLanguageTitle(-1).startsWith(QStringLiteral("20000||")));
    // Both extension lines and the dimension line.
    EXPECT_EQ(S->LibType()->Lines()->Count(), 3);
    EXPECT_EQ(Steps(), StepsBefore + 1);
    // The next dimension can be picked at once.
    EXPECT_EQ(W->CommandMode(), M_MeasureStart);
    ExpectRoundTrip(Before, "place");
}

TEST_F(MeasureToolTest, SlopingSegmentCyclesItsDirection)
{
    StartMeasuring(*W);
    Measure(cf_Point, {0, 0, 0});
    Measure(cf_Point, {30000, 40000, 0});
    ASSERT_TRUE(W->RubbFigur()->SlopingMeasure());
    EXPECT_EQ(W->RubbFigur()->MeasureDir(), md_Sloping);
    // Three turns lead from sloping through horizontal and vertical back to sloping. The one after
    // the loop makes it horizontal, so the 30000 by 40000 segment reads 40.0 and not 50.0.
    for (TMeasureDir Next : {md_Horizontal, md_Vertical, md_Sloping}) {
        Measure(cf_Rotate);
        EXPECT_EQ(W->RubbFigur()->MeasureDir(), Next);
    }
    Measure(cf_Rotate);
    Measure(cf_Point, {50000, 0, 0});
    TGdrSymbol* S = Page().Symbols()->Symbol(0);
    EXPECT_EQ(S->SymbolTexts()->StringName(), QStringLiteral("40.0"));
}

TEST_F(MeasureToolTest, ValueTextStandsOverTheLineOnBothSides)
{
    // The line above the segment (900) and below it (2700): 0.75 mm off the line's middle,
    // upright both times.
    TGdrSymbol* Above = Place({0, 0, 0}, {20000, 0, 0}, {5000, 10000, 0});
    ASSERT_NE(Above, nullptr);
    EXPECT_EQ(NameText(Above)->Position(), (T3DLongPoint{10000, 10750, 0}));
    EXPECT_EQ(NameText(Above)->Direction(), 0);
    TGdrSymbol* Below = Place({0, 0, 0}, {20000, 0, 0}, {5000, -10000, 0});
    ASSERT_NE(Below, Above);
    // The offset is not mirrored for a line below the segment: the text sits at -10000 + 750 =
    // -9250, again on the side of greater Y.
    EXPECT_EQ(NameText(Below)->Position(), (T3DLongPoint{10000, -9250, 0}));
    EXPECT_EQ(NameText(Below)->Direction(), 0);
}

TEST_F(MeasureToolTest, HalfScalePageHalvesSizesAndUnitSixShowsInch)
{
    // The scale changes the sizes of the drawn parts and not the measured value: the text height
    // goes from 2500 to 1250, while 25400 units, or 25.4 mm, still read as one inch.
    Page().SetScale(2);
    TMeasureData D = Defs()->MeasureData();
    D.UnitNo = 6;
    D.WithUnit = true;
    D.DecimalNo = u'0';
    Defs()->SetMeasureData(D);
    TGdrSymbol* S = Place({0, 0, 0}, {0, 25400, 0}, {10000, 0, 0});
    ASSERT_NE(S, nullptr);
    EXPECT_EQ(S->SymbolTexts()->StringName(), QStringLiteral("1\""));
    EXPECT_EQ(NameText(S)->Height(), 1250);
    // The text distance is halved too: 375 beside the line at X 10000, toward the segment.
    EXPECT_EQ(NameText(S)->Position().X, 10000 - 375);
    // The end's extension line starts 0.5 mm off the point and ends 1.25 mm past the line.
    const TGdrLine* Ext = S->LibType()->Lines()->Line(0);
    EXPECT_EQ(Ext->Point(0)->X, 500);
    EXPECT_EQ(Ext->Point(1)->X, 10000 + 1250);
}

TEST_F(MeasureToolTest, MovingTheStartOfASlopingDimensionKeepsTheOtherEnd)
{
    TGdrSymbol* Old = Place({0, 0, 0}, {30000, 40000, 0}, {38000, 34000, 0});
    ASSERT_NE(Old, nullptr);
    // Both positions are read before the edit, because the resize takes Old off the page and puts
    // a new symbol in its place.
    const T3DLongPoint OldD2 = TextAt(Old, tt_SymbolFunction);
    const T3DLongPoint OldText = NameText(Old)->Position();
    // Placing leaves the tool waiting for the next dimension, so the mode and the rubber band are
    // cleared before a hot spot can be picked.
    W->SetCommandMode(M_Normal);
    W->FreeRubberband();
    const std::string Before = Print();
    const int StepsBefore = Steps();
    SelectHotSpot(Old, {0, 0, 0});
    // The first cf_Move takes hold of the hot spot and enters M_MeasureResize; the second drops it
    // at its new place and rebuilds the dimension.
    Measure(cf_Move, {0, 0, 0});
    ASSERT_EQ(W->CommandMode(), M_MeasureResize);
    Measure(cf_Move, {-30000, -40000, 0});
    EXPECT_EQ(W->CommandMode(), M_Normal);
    ASSERT_EQ(Page().Symbols()->Count(), 1);
    TGdrSymbol* New = Page().Symbols()->Symbol(0);
    ASSERT_NE(New, Old);
    EXPECT_EQ(TextAt(New, tt_SymbolFunction), OldD2);
    // The new start lies on the old slope, so the line keeps its offset of (8000, -6000) and D1
    // moves with the start. The segment now spans 60000 by 80000, which gives 100.0.
    EXPECT_EQ(TextAt(New, tt_SymbolType), (T3DLongPoint{8000 - 30000, -6000 - 40000, 0}));
    EXPECT_EQ(TextAt(New, tt_SymbolArticle), (T3DLongPoint{-30000, -40000, 0}));
    EXPECT_EQ(New->SymbolTexts()->StringName(), QStringLiteral("100.0"));
    // The value moves with the middle of the line.
    EXPECT_EQ(NameText(New)->Position(), (T3DLongPoint{OldText.X - 15000, OldText.Y - 20000, 0}));
    EXPECT_EQ(Steps(), StepsBefore + 1);
    ExpectRoundTrip(Before, "resize start");
    // Undo puts the very same symbol back.
    WindowUndo(*W, 1);
    // The step keeps the removed symbol itself and not a copy, so a pointer taken before the edit
    // is good again after the undo.
    EXPECT_EQ(Page().Symbols()->Symbol(0), Old);
}

TEST_F(MeasureToolTest, EndAndLineHotSpotsRebuildTheDimension)
{
    TGdrSymbol* S = Place({0, 0, 0}, {0, 20000, 0}, {10000, 5000, 0});
    ASSERT_NE(S, nullptr);
    W->SetCommandMode(M_Normal);
    W->FreeRubberband();
    // The end point goes up: the line keeps its X, the value grows.
    SelectHotSpot(S, {0, 20000, 0});
    Measure(cf_Move, {0, 20000, 0});
    Measure(cf_Move, {0, 30000, 0});
    // Fetched anew after each edit, as the dimension on the page is then a different object.
    S = Page().Symbols()->Symbol(0);
    EXPECT_EQ(S->Position(), (T3DLongPoint{0, 30000, 0}));
    EXPECT_EQ(TextAt(S, tt_SymbolFunction), (T3DLongPoint{10000, 30000, 0}));
    EXPECT_EQ(TextAt(S, tt_SymbolType), (T3DLongPoint{10000, 0, 0}));
    EXPECT_EQ(S->SymbolTexts()->StringName(), QStringLiteral("30.0"));
    // The line moves out to X 15000; the value stays.
    SelectHotSpot(S, {10000, 0, 0});
    Measure(cf_Move, {10000, 0, 0});
    // A hot spot on the dimension line goes through M_Move, where the measured points use
    // M_MeasureResize.
    ASSERT_EQ(W->CommandMode(), M_Move);
    // Only the X of the drop counts for an upright line: it goes to 15000, and the 2000 in Y
    // leaves the ends at 0 and 30000.
    Measure(cf_Move, {15000, 2000, 0});
    EXPECT_EQ(W->CommandMode(), M_Normal);
    S = Page().Symbols()->Symbol(0);
    EXPECT_EQ(TextAt(S, tt_SymbolType), (T3DLongPoint{15000, 0, 0}));
    EXPECT_EQ(TextAt(S, tt_SymbolFunction), (T3DLongPoint{15000, 30000, 0}));
    EXPECT_EQ(S->SymbolTexts()->StringName(), QStringLiteral("30.0"));
    EXPECT_TRUE(S->LibType()->FindLanguageTitle(-1).startsWith(QStringLiteral("30000|")));
}

TEST_F(MeasureToolTest, DamagedTitleIsReportedAndChangesNothing)
{
    TGdrSymbol* S = Place({0, 0, 0}, {0, 20000, 0}, {10000, 5000, 0});
    ASSERT_NE(S, nullptr);
    W->SetCommandMode(M_Normal);
    W->FreeRubberband();
    // Item 10, the unit, becomes 9, which the parser refuses. The print is taken after this, so
    // the damaged title belongs to the state that must survive.
    S->LibType()->SetTitle(QStringLiteral("20000|||4|1|1|1|1|0|9|1|180|0|25"));
    const std::string Before = Print();
    const int StepsBefore = Steps();
    SelectHotSpot(S, {0, 0, 0});
    Measure(cf_Move, {0, 0, 0});
    ASSERT_EQ(W->CommandMode(), M_MeasureResize);
    // The grab is still accepted with the damaged title. Clearing the messages here ties the
    // single report to the drop.
    Asked.clear();
    Measure(cf_Move, {0, -10000, 0});
    EXPECT_EQ(W->CommandMode(), M_Normal);
    ASSERT_EQ(Asked.size(), 1);
    // The message has to help find the dimension in the drawing, so it gives the value text as
    // well as the number of the bad item.
    EXPECT_TRUE(Asked[0].contains(QStringLiteral("\"20.0\""))) << Asked[0].toStdString();
    EXPECT_TRUE(Asked[0].contains(QStringLiteral("item 10"))) << Asked[0].toStdString();
    EXPECT_EQ(Print(), Before);
    EXPECT_EQ(Steps(), StepsBefore);
    // The same object must still be there: a rebuild that happened to print alike would show here.
    EXPECT_EQ(Page().Symbols()->Symbol(0), S);
}

TEST_F(MeasureToolTest, DeleteAndCutAreOneStep)
{
    TGdrSymbol* S = Place({0, 0, 0}, {0, 20000, 0}, {10000, 5000, 0});
    ASSERT_NE(S, nullptr);
    W->SetCommandMode(M_Normal);
    W->FreeRubberband();
    const std::string Before = Print();
    SelectHotSpot(S, {0, 0, 0});
    // The cut symbol is handed to the host, with PasteCut telling a cut from a copy. Removing it
    // from the page is one step, so a single undo restores the print.
    Measure(cf_Cut);
    EXPECT_EQ(Page().Symbols()->Count(), 0);
    ASSERT_NE(Host.Paste, nullptr);
    EXPECT_TRUE(Host.PasteCut);
    WindowUndo(*W, 1);
    EXPECT_EQ(Print(), Before);
}

TEST_F(MeasureToolTest, EditedDimensionsReadBackFromTheSavedFile)
{
    TGdrSymbol* S = Place({0, 0, 0}, {30000, 40000, 0}, {38000, 34000, 0});
    ASSERT_NE(S, nullptr);
    W->SetCommandMode(M_Normal);
    W->FreeRubberband();
    // The start, the end and the line, one after the other.
    SelectHotSpot(S, {0, 0, 0});
    Measure(cf_Move, {0, 0, 0});
    Measure(cf_Move, {-30000, -40000, 0});
    S = Page().Symbols()->Symbol(0);
    // The symbol's position is the measured end, so this picks the end hot spot after the start
    // was moved.
    SelectHotSpot(S, S->Position());
    Measure(cf_Move, S->Position());
    Measure(cf_Move, {60000, 80000, 0});
    S = Page().Symbols()->Symbol(0);
    const T3DLongPoint LineAt = TextAt(S, tt_SymbolType);
    SelectHotSpot(S, LineAt);
    Measure(cf_Move, LineAt);
    // This drop is not square to the slope: along the line it goes 6000 * 0.6 - 8000 * 0.8 =
    // -2800. That part must not lengthen or shift the dimension along its slope, so the value
    // stays 150.0.
    Measure(cf_Move, {LineAt.X + 6000, LineAt.Y - 8000, 0});
    // One step for placing and one for each of the three edits; the grabs add none.
    EXPECT_EQ(W->MainUndoList()->Count(), 4);
    S = Page().Symbols()->Symbol(0);
    const String Title = S->LibType()->FindLanguageTitle(-1);
    // The start at (-30000, -40000) and the end at (60000, 80000) span 90000 by 120000, hence
    // 150000.
    EXPECT_TRUE(Title.startsWith(QStringLiteral("150000|"))) << Title.toStdString();
    EXPECT_EQ(S->SymbolTexts()->StringName(), QStringLiteral("150.0"));

    mrltest::TempDir Dir;
    String Name = Dir.File(QStringLiteral("dims.pro"));
    ASSERT_TRUE(ProjectFileServices().Save(Name, *W->Drawing(), W->CurPage(), true));
    auto Reopened = doctest::NewDrawing();
    TDocPage* Current = nullptr;
    ASSERT_TRUE(ProjectFileServices().Load(Name, *Reopened, Current, nullptr));
    TDocPage* Back = Reopened->Pages()->Page(0);
    ASSERT_EQ(Back->Symbols()->Count(), 1);
    TGdrSymbol* R = Back->Symbols()->Symbol(0);
    EXPECT_EQ(R->SymbolType1(), st_Measure);
    EXPECT_EQ(R->LibType()->FindLanguageTitle(-1), Title);
    EXPECT_EQ(R->SymbolTexts()->StringName(), QStringLiteral("150.0"));
    TMeasureData D;
    Integer Size = 0;
    TMeasureGeometry G;
    String Error;
    // The data and all four points are rebuilt from the loaded symbol alone. D1 and D2 are
    // compared with the symbol still open in the window, so a loss in either saving or loading
    // would show.
    ASSERT_TRUE(ReadMeasureSymbol(*R, Back->Scale(), D, Size, G, Error)) << Error.toStdString();
    EXPECT_EQ(Size, 150000);
    EXPECT_EQ(G.P1, (T3DLongPoint{-30000, -40000, 0}));
    EXPECT_EQ(G.P2, (T3DLongPoint{60000, 80000, 0}));
    EXPECT_EQ(G.D1, TextAt(S, tt_SymbolType));
    EXPECT_EQ(G.D2, TextAt(S, tt_SymbolFunction));
    EXPECT_EQ(D.TextHeight, 2500);
    // A damaged title is told and names the dimension.
    R->LibType()->SetTitle(QStringLiteral("150000|||4|1|1|1|1|0|2|1|180"));
    EXPECT_FALSE(ReadMeasureSymbol(*R, Back->Scale(), D, Size, G, Error));
    EXPECT_TRUE(Error.contains(QStringLiteral("\"150.0\""))) << Error.toStdString();
    EXPECT_TRUE(Error.contains(QStringLiteral("item 13"))) << Error.toStdString();
}

} // namespace
