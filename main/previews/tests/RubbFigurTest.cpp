/*
 * Tests how a rubber-band figure stores, merges, rotates and draws its items. Tests of the stored
 * items read the line list directly, while drawing tests render into a small back buffer. Drawing
 * a figure a second time with the same cursor and state restores the pixels beneath it, so those
 * that compare pictures draw in pairs. Any change of state between the two calls of a pair would
 * leave remains behind.
 */
#include "PreviewTestPages.h"
#include "previews/tests/PreviewPoints.h"

#include "connectivity/NetBuilder.h"
#include "connectivity/NetPoint.h"
#include "model/Arcs.h"
#include "model/Line.h"
#include "previews/RubbCreators.h"
#include "previews/RubbFigur.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"

using namespace previewtest;

namespace {

// A back buffer of 400 x 300 pixels at ten page units a pixel, with a coloured background.
struct TFineView {
    TFineView() : View(400, 300, TLongPoint{4000, 3000})
    {
        View.Canvas().Brush().SetColor(0x336699);
        View.Canvas().FillRect(View.DC->WinRect());
    }
    TDrawControl* DC() { return View.DC.get(); }
    // A deep copy, so that later drawing into the bitmap cannot change a picture kept for
    // comparison.
    QImage Image() { return View.Bitmap.Image().copy(); }
    // Draws F with the cursor at page point ACursor; the adjusted point.
    T3DLongPoint Draw(TRubbFigur& F, const T3DLongPoint& ACursor)
    {
        // The cursor is passed both in pixels and in page units, and the two must describe the
        // same point.
        return F.Draw(DC(), DC()->ScrXY(ACursor), ACursor, false);
    }
    // Any pixel within three of the point differs from the background (dotted pens leave gaps).
    bool Ink(const T3DLongPoint& APagePoint)
    {
        const TPoint S = DC()->ScrXY(APagePoint);
        const QImage I = View.Bitmap.Image();
        // The top left pixel serves as the background reference, so a figure under test must not
        // touch that corner. Three pixels are 30 page units here, and the point asked about must
        // lie at least that far from the edge.
        const QRgb Back = I.pixel(0, 0);
        for (int DX = -3; DX <= 3; ++DX)
            for (int DY = -3; DY <= 3; ++DY)
                if (I.pixel(S.X + DX, S.Y + DY) != Back)
                    return true;
        return false;
    }
    modeltest::TDrawFixture View;
};

class RubbFigurTest : public PreviewTest {};

TEST_F(RubbFigurTest, EqualAndReversedItemsAreKeptOnceUpToAThousand)
{
    TRubbFigur F(RubbFigurColor);
    F.InsertItem(lb_Travel, P(0, 0), P(10, 0));
    F.InsertItem(lb_Travel, P(0, 0), P(10, 0));
    // Dropped although its status has the extra dotted bit: for a travelling line, a reversed copy
    // counts as equal even when the pen differs.
    F.InsertItem(Word(lb_Travel | lb_Dotted), P(10, 0), P(0, 0));
    F.InsertItem(lb_Rubber, P(0, 0), P(10, 0));
    F.InsertItem(lb_Rubber, P(0, 0), P(10, 0));
    // A rubber line's ends are a page point and a cursor offset: reversed it is another item.
    F.InsertItem(lb_Rubber, P(10, 0), P(0, 0));
    // One travelling line and two rubber lines remain of the six. The same ends with another kind
    // of line make a separate item.
    EXPECT_EQ(F.Lines().size(), 3u);
    for (Integer I = 0; I < 1000; ++I)
        F.InsertItem(lb_Travel, P(I, 100), P(I, 200));
    // Repeats the first line of the loop but is kept, since the list is already past a thousand: 3
    // + 1000 + 1 = 1004.
    F.InsertItem(lb_Travel, P(0, 100), P(0, 200));
    EXPECT_EQ(F.Lines().size(), 1004u);
}

TEST_F(RubbFigurTest, ArcsBelowFiveDegreesAreLeftOut)
{
    TRubbFigur F(RubbFigurColor);
    // Angles are in tenths of a degree, so 49 is 4.9 degrees and is dropped, while 50 is exactly 5
    // and is kept.
    TArc Short(P(0, 0), 1000, 0, 49, 0, 250);
    TArc Long(P(0, 0), 1000, 0, 50, 0, 250);
    F.InsertArc(Short, 0, P(0, 0), P(0, 0), 1, false, false, 0);
    EXPECT_TRUE(F.Lines().empty());
    F.InsertArc(Long, 0, P(0, 0), P(0, 0), 1, false, false, 0);
    ASSERT_EQ(F.Lines().size(), 2u);
    // The second line of an arc carries the start and end angles in its Z values.
    EXPECT_EQ(F.Lines()[1].StartPnt.Z, 0);
    EXPECT_EQ(F.Lines()[1].EndPnt.Z, 50);
}

TEST_F(RubbFigurTest, OrthoConstrainsARubberLineUnlessTheRouterIsActive)
{
    TFineView V;
    auto F =
        CreateLineRubbFigur(V.DC(), P(1000, 1000), Page, true, false, false, false, TSnap{}, false);
    // The cursor is 100 away in X and 30 in Y, so the larger distance wins and Y is held at the
    // start's 1000.
    EXPECT_EQ(V.Draw(*F, P(1100, 1030)), P(1100, 1000));
    // Erases before the router is switched on. Afterwards the same cursor gives another end point,
    // and the second draw would miss the line on screen.
    V.Draw(*F, P(1100, 1030));
    F->PointToPointRouter().SetActive(true);
    EXPECT_EQ(V.Draw(*F, P(1100, 1030)), P(1100, 1030));
    V.Draw(*F, P(1100, 1030));
}

TEST_F(RubbFigurTest, ABendLineChamfersOnlyBeyondTheBend)
{
    TFineView V;
    const QImage Before = V.Image();
    auto F = CreateBendLineRubbFigur(V.DC(), P(1000, 1000), 500, false, TSnap{});
    // 400 away in X: a plain right angle, vertical leg first, corner at (1000, 2000).
    V.Draw(*F, P(1400, 2000));
    EXPECT_TRUE(V.Ink(P(1000, 2000)));
    V.Draw(*F, P(1400, 2000));
    EXPECT_EQ(V.Image(), Before);
    // 600 away in both: the corner is cut, the chamfer's middle is drawn.
    V.Draw(*F, P(1600, 1600));
    // Each leg stops 500 short of the corner at (1000, 1600), so the chamfer runs from (1000,
    // 1100) to (1500, 1600), with its middle at (1250, 1350).
    EXPECT_FALSE(V.Ink(P(1000, 1600)));
    EXPECT_TRUE(V.Ink(P(1250, 1350)));
    V.Draw(*F, P(1600, 1600));
    // Called between two pairs, while nothing is shown. The horizontal leg now comes first, and
    // the chamfer from (1100, 1000) to (1600, 1500) has its middle at (1350, 1250).
    EXPECT_TRUE(F->InvertLineAngle());
    V.Draw(*F, P(1600, 1600));
    EXPECT_TRUE(V.Ink(P(1350, 1250)));
    EXPECT_FALSE(V.Ink(P(1600, 1000)));
    V.Draw(*F, P(1600, 1600));
    EXPECT_EQ(V.Image(), Before);
}

TEST_F(RubbFigurTest, AMovedSymbolStretchesItsJoinedWireButNotWhenCopied)
{
    // The pin's offset of 2000 puts it at (102000, 100000), exactly where the wire ends.
    TGdrSymbol* S = Symbol(P(100000, 100000), {P(2000, 0)});
    TGdrLine* L = Wire({P(150000, 120000), P(130000, 100000), P(102000, 100000)});
    undotest::JoinAll(*Page, {S->Connections()->GetItem(0), L->LastPoint()});
    TRubbFigur F(RubbFigurColor);
    // The negated symbol position is passed as the shift, which turns page points into offsets
    // from the symbol.
    F.InsertSymbol(*S, 0, Page->Lines(), Page, P(-100000, -100000), rb_SingleObj, nullptr);
    const auto Rubber = [&F] {
        std::vector<TRubbBndLine> R;
        for (const TRubbBndLine& I : F.Lines())
            if (I.LnStatus == lb_Rubber)
                R.push_back(I);
        return R;
    };
    ASSERT_EQ(Rubber().size(), 1u);
    // The stretched line runs from the wire's fixed neighbour, in page coordinates, to the pin's
    // offset (2000, 0). The far point (150000, 120000) takes no part.
    EXPECT_EQ(Rubber()[0].StartPnt, P(130000, 100000));
    EXPECT_EQ(Rubber()[0].EndPnt, P(2000, 0));
    TRubbFigur Copy(RubbFigurColor);
    Copy.InsertSymbol(*S, 0, Page->Lines(), Page, P(-100000, -100000), rb_CopyArea, nullptr);
    for (const TRubbBndLine& I : Copy.Lines())
        EXPECT_NE(I.LnStatus, lb_Rubber);
}

TEST_F(RubbFigurTest, RotatingTwiceTurnsTravellingPartsHalfRoundAndKeepsFixedStarts)
{
    TRubbFigur F(RubbFigurColor);
    F.InsertItem(lb_Travel, P(100, 0), P(200, 0));
    F.InsertItem(lb_Rubber, P(5000, 5000), P(100, 0));
    F.Rotate(900);
    // The argument is the direction to reach, not a further turn: 900 and then 1800 end at 1800, a
    // half turn, and not at 2700.
    F.Rotate(1800);
    EXPECT_EQ(F.RubbDir(), 1800);
    EXPECT_EQ(F.Lines()[0].StartPnt, P(-100, 0));
    EXPECT_EQ(F.Lines()[0].EndPnt, P(-200, 0));
    // A rubber line's start is a page point and stays put; only its end, an offset from the
    // cursor, is turned.
    EXPECT_EQ(F.Lines()[1].StartPnt, P(5000, 5000));
    EXPECT_EQ(F.Lines()[1].EndPnt, P(-100, 0));
}

TEST_F(RubbFigurTest, NetMarkersShowMissedAndShortedEnds)
{
    TGdrSymbol* A = Symbol(P(0, 0), {P(0, 0)});
    TGdrSymbol* B = Symbol(P(10000, 0), {P(0, 0)});
    TNet Net;
    auto N1 = std::make_unique<TPageNetPoint>(Page, A->Connections()->GetItem(0), A);
    auto N2 = std::make_unique<TPageNetPoint>(Page, B->Connections()->GetItem(0), B);
    // The flags are set before the points are moved into the net, because N1 and N2 are null
    // afterwards.
    N1->SetMissed(true);
    N2->SetShorted(true);
    Net.Add(std::move(N1));
    Net.Add(std::move(N2));
    TRubbFigur F(RubbFigurColor);
    EXPECT_TRUE(F.InsertNet(Page, Net));
    ASSERT_EQ(F.Lines().size(), 1u);
    // A single line joins the two points, and its status combines the marker bits of both ends.
    EXPECT_EQ(F.Lines()[0].LnStatus, Word(lb_Marker | 4 | 2));
    EXPECT_EQ(F.Lines()[0].EndPnt, P(10000, 0));
    TNet Empty;
    // A net without points adds nothing and reports that by returning false.
    EXPECT_FALSE(F.InsertNet(Page, Empty));
}

TEST_F(RubbFigurTest, EveryKindOfItemDrawnTwiceRestoresThePicture)
{
    TFineView V;
    const QImage Before = V.Image();
    TRubbFigur F(RubbFigurColor);
    TArc Arc(P(0, 0), 300, 0, 900, 0, 250);
    F.InsertArc(Arc, 0, P(0, 0), P(0, 0), 1, false, false, 0);
    F.InsertItem(Word(lb_Rubber | lb_Travel | lb_Dotted), P(500, 500), P(0, 0));
    F.InsertItem(lb_Rubber, P(3000, 2500), P(0, 0));
    F.InsertItem(Word(lb_Travel | lb_ArcLine), P(-400, 0), P(-400, 400));
    F.InsertItem(Word(lb_Travel | lb_Pixels), P(0, 0), P(20, -20));
    F.InsertItem(Word(lb_Marker | 1 | 8), P(200, 2500), P(800, 2800));
    F.SetText("X");
    V.Draw(F, P(2000, 1500));
    // Guards the comparison below, which would also pass if nothing had been drawn at all.
    EXPECT_NE(V.Image(), Before);
    V.Draw(F, P(2000, 1500));
    EXPECT_EQ(V.Image(), Before);
}

// In a window a few pixels high a page fills a pixel: the rubber band's text, sized in pixels,
// is drawn at the largest text height instead of failing.
TEST_F(RubbFigurTest, TextInATinyViewDraws)
{
    // Three pixels stand for a height of 297000000 units, about 99 million a pixel, so a text
    // height given in pixels becomes huge in page units.
    modeltest::TDrawFixture Tiny(40, 3, TLongPoint{420000000, 297000000});
    TRubbFigur F(RubbFigurColor);
    F.InsertItem(lb_Rubber, P(3000, 2500), P(0, 0));
    F.SetText("X");
    // The X value is close to the 32-bit limit of 2147483647 and far beyond the page width.
    const T3DLongPoint At = P(2000000000, 1500);
    EXPECT_NO_THROW(F.Draw(Tiny.DC.get(), Tiny.DC->ScrXY(At), At, false));
}

} // namespace
