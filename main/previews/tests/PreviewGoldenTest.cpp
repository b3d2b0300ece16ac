// The previews pixel for pixel in a 1920 x 1080 back buffer on a coloured background: one figure
// of each creator kind drawn once, the router's preview of a moved symbol with four routed
// lines, and each drawn a second time gives back the background exactly.

#include "PreviewTestPages.h"
#include "previews/tests/PreviewPoints.h"

#include "connectivity/NetBuilder.h"
#include "connectivity/NetPoint.h"
#include "model/Arcs.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "previews/Router.h"
#include "previews/RubbCreators.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/SelectArea.h"

#include <functional>

using namespace previewtest;

namespace {

// 1920 x 1080 pixels over 192 x 108 mm: ten pixels a millimetre.
class PreviewGolden : public PreviewTest {
protected:
    // The 400 x 300 view of the base class stays unused for drawing here. In Big one pixel covers
    // 100 page units, so a symbol frame of 4000 is 40 pixels wide.
    PreviewGolden() : Big(1920, 1080, TLongPoint{192000, 108000})
    {
        Big.DC->LayControl.ActiveLay = 0;
        Big.Canvas().Brush().SetColor(0x40302A);
        Big.Canvas().FillRect(Big.DC->WinRect());
        // A deep copy taken after the fill and before any figure; later drawing in the bitmap does
        // not reach it.
        Background = Big.Bitmap.Image().copy();
    }
    // The screen point is derived from the page point, so the two cursor arguments of
    // TRubbFigur::Draw cannot disagree. Symbol object snap stays off.
    void Draw(TRubbFigur& F, const T3DLongPoint& ACursor)
    {
        F.Draw(Big.DC.get(), Big.DC->ScrXY(ACursor), ACursor, false);
    }
    // Drawn once it matches the golden image AName; drawn again the background is back.
    void ExpectFigure(TRubbFigur& F, const T3DLongPoint& ACursor, const QString& AName)
    {
        Draw(F, ACursor);
        modeltest::ExpectGolden(Big.Bitmap.Image(), AName,
                                QStringLiteral("main/previews/tests/golden"));
        // Besides testing the exclusive or, this clears the buffer for the next figure. A figure
        // that leaves pixels behind also spoils the golden comparisons after it.
        Draw(F, ACursor);
        EXPECT_EQ(Big.Bitmap.Image(), Background) << qPrintable(AName);
    }
    modeltest::TDrawFixture Big;
    QImage Background;
};

TEST_F(PreviewGolden, OneFigureOfEachCreatorKind)
{
    TDrawControl* D = Big.DC.get();
    const T3DLongPoint Cursor = P(120000, 60000);
    // Three points give the wire a corner, Point(1), which the line_point figure takes hold of.
    TGdrLine* L = Wire({P(30000, 30000), P(60000, 30000), P(60000, 70000)});
    TGdrSymbol* S = Symbol(P(80000, 40000), {P(-2000, 0), P(2000, 0)});
    // With this join the symbol, connection and net figures are made from a symbol that has a wire
    // on one pin and none on the other.
    undotest::JoinAll(*Page, {S->Connections()->GetItem(1), L->FirstPoint()});
    TGdrText T("PREVIEW", 0, 5000, 0, to_LB, 0, P(20000, 90000));
    TArc Arc(P(40000, 50000), 8000, 300, 2400, 0, 250);
    TSelectArea Area;
    Area.SetArea(TLongBox{20000, 70000, 20000, 80000, 0, 0});
    Area.SetOrigo(P(25000, 25000));
    TNet Net;
    for (TConnection* C : {S->Connections()->GetItem(0), S->Connections()->GetItem(1)})
        Net.Add(std::make_unique<TPageNetPoint>(Page, C, S));
    Net.Point(0)->SetMissed(true);

    // Each entry holds a function instead of a finished figure, so a figure is made only when its
    // turn comes. The name is also part of the golden image's name: "arc" is compared with
    // "figure_arc".
    const std::pair<QString, std::function<TRubbFigurPtr()>> Kinds[] = {
        {"simple_line", [&] { return CreateSimpleLineRubbFigur(D, P(30000, 20000), false, {}); }},
        {"two_line",
         [&] { return CreateTwoLineRubbFigur(D, P(30000, 20000), P(60000, 90000), false, {}); }},
        {"bend_line", [&] { return CreateBendLineRubbFigur(D, P(30000, 20000), 5000, false, {}); }},
        {"line",
         [&] {
             return CreateLineRubbFigur(D, P(30000, 20000), Page, false, false, false, true, {},
                                        false);
         }},
        {"symbol",
         [&] { return CreateSymbolRubbFigur(*S, nullptr, Page->Lines(), Page, false, {}, {}); }},
        {"text", [&] { return CreateTextRubbFigur(D, T, P(20000, 20000), false, {}); }},
        {"line_point",
         [&] { return CreateLinePointRubbFigur(D, *L, L->Point(1), nullptr, 0, false, {}); }},
        {"arc", [&] { return CreateArcRubbFigur(Arc, false, {}); }},
        {"area",
         [&] {
             return CreateAreaRubbFigur(D, Area, nullptr, Page, rb_MoveArea, false, {},
                                        P(-10000, -10000));
         }},
        {"star", [&] { return CreateStarRubbFigur(D, false, {}); }},
        {"connection",
         [&] { return CreateConnectionRubbFigur(D, *S->Connections()->GetItem(1), false, {}); }},
        {"pencil", [&] { return CreatePencilRubbFigur(D, false, {}); }},
        {"net", [&] { return CreateNetRubbFigur(Page, &Net, 0x00FFFF); }},
        {"measure",
         [&] {
             return CreateMeasureRubbFigur(D, md_Auto, P(30000, 20000), P(90000, 50000), false, {});
         }},
    };
    for (const auto& [Name, Make] : Kinds) {
        SCOPED_TRACE(qPrintable(Name));
        // The net is shared by all passes, so its points are set back to unprocessed before each
        // figure is made.
        for (int K = 0; K < Net.Count(); ++K)
            Net.Point(K)->SetProcessed(false);
        TRubbFigurPtr F = Make();
        ExpectFigure(*F, Cursor, "figure_" + Name);
    }
}

TEST_F(PreviewGolden, TheRouterPreviewOfAMovedSymbolWithFourRoutedLines)
{
    Wire({P(20000, 90000), P(170000, 90000)});
    Wire({P(20000, 20000), P(170000, 20000)});
    Wire({P(30000, 10000), P(30000, 100000)});
    Wire({P(160000, 10000), P(160000, 100000)});
    // One pin on each side, each with one wire ahead of it. Routed at (95000, 55000), the upper
    // pin stands at Y 57000 and runs 33000 up to the wire at 90000; the left one stands at X 93000
    // and runs 63000 to the wire at 30000.
    TGdrSymbol* S = Symbol(P(60000, 50000), {P(0, 2000), P(0, -2000), P(-2000, 0), P(2000, 0)});
    // The closest-direction flag has to be off. Up and down are equally long here, and with the
    // flag only one of two opposite sides would keep its route, so the count of four would fail.
    TRouter R(Big.DC.get(), Byte(191 & ~rt_ClosLineDirOnly), psDot, 0);
    ASSERT_TRUE(R.SetPage(Page));
    ASSERT_TRUE(R.SetConnections(S, nullptr, P(0, 0), true));
    ASSERT_TRUE(R.Route(P(95000, 55000), TSnap{}));
    ASSERT_EQ(R.RoutedLines()->Count(), 4);
    R.Draw();
    modeltest::ExpectGolden(Big.Bitmap.Image(), "router_moved_symbol",
                            QStringLiteral("main/previews/tests/golden"));
    // The router has separate calls for showing and erasing, unlike a figure, which is erased by
    // drawing it again.
    R.UnDraw();
    EXPECT_EQ(Big.Bitmap.Image(), Background);
}

} // namespace
