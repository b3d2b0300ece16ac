#include "LineTestSupport.h"
#include "ModelTestSupport.h"

#include "model/DrawSwitches.h"
#include "model/LineCulling.h"

#include <gtest/gtest.h>

#include <memory>

// Every line style, the marks of the piping styles, the line forms and line gaps, drawn by our
// painter on our canvas and compared pixel for pixel with tests/golden.

using namespace linetest;
using namespace modeltest;

namespace {

constexpr TColor Black = 0x000000;

void Label(TDrawControl& DC, const QString& Text, T3DLongPoint At)
{
    TTextFont& Font = StrokeFont();
    Font.ScaleFont(&DC, 0, 0, 25, 0, false, false);
    Font.SetPen(DC, Black, false);
    DC.DrawText(Text, Font.StartPoint(&DC, to_LB, Text, false, At, 0));
}

// All 55 styles, four columns of 50 x 12 mm, at 0.2 mm per pixel; each path has a straight
// stretch, a corner and a slope.
void DrawAllStyles(Integer APenWidth, const QString& AName)
{
    TDrawFixture Fix(1000, 840, TLongPoint{200000, 168000});
    for (int S = 0; S <= ls_custom_pattern; ++S) {
        const Integer X = (S % 4) * 50000, Y = 168000 - (S / 4 + 1) * 12000;
        std::unique_ptr<TGdrLine> L(MakeLine({{X + 6000, Y + 8000},
                                              {X + 26000, Y + 8000},
                                              {X + 32000, Y + 3000},
                                              {X + 47000, Y + 3000}}));
        L->SetLineStyle(TLineStyle(S));
        L->SetDistance(3000);
        L->SetPenWidth(APenWidth);
        L->SetPenIndex(Black);
        L->Draw(Fix.DC.get());
        Label(*Fix.DC, QString::number(S), {X + 500, Y + 7000, 0});
    }
    ExpectGolden(Fix.Bitmap.Image(), AName);
}

} // namespace

TEST(LineGolden, EveryStyleThin)
{
    DrawAllStyles(250, "linestyles_thin");
}

TEST(LineGolden, EveryStyleWide)
{
    DrawAllStyles(700, "linestyles_wide");
}

TEST(LineGolden, ArrowsInsulationFormsGapsAndJunctions)
{
    TDrawFixture Fix(1000, 600, TLongPoint{200000, 120000});
    TDrawControl& DC = *Fix.DC;
    auto Draw = [&](TGdrLine* L) {
        std::unique_ptr<TGdrLine> Owned(L);
        L->SetPenIndex(Black);
        L->Draw(&DC);
    };

    // Piping styles with a flow arrow on the first segment and insulation on the second.
    for (int K = 0; K < 6; ++K) {
        const Integer X = 4000 + K * 32000;
        TGdrLine* L = MakeLine({{X, 110000}, {X + 24000, 110000}, {X + 24000, 94000}});
        L->SetLineStyle(TLineStyle(ls_Dravo_5_01 + K));
        L->Point(1)->SetWithArrow(true);
        L->Point(2)->SetWithInsulation(true);
        Draw(L);
        Label(DC, QString::number(ls_Dravo_5_01 + K), {X, 112000, 0});
    }
    // The five custom patterns, with an arrow.
    for (int K = 0; K < 5; ++K) {
        const Integer X = 4000 + K * 38000;
        TGdrLine* L = MakeLine({{X, 84000}, {X + 32000, 84000}});
        L->SetLineStyle(ls_custom_pattern);
        L->SetPattern(Byte(K));
        L->Point(1)->SetWithArrow(true);
        Draw(L);
        Label(DC, "P" + QString::number(K), {X, 87000, 0});
    }
    // Curved, arc and cloud lines, a filled figure and the band forms.
    TGdrLine* Curve = MakeLine({{4000, 56000}, {10000, 70000}, {16000, 58000}, {22000, 72000}});
    Curve->SetCurvedLine();
    Draw(Curve);
    TGdrLine* Arcs = MakeLine({{28000, 62000}, {36000, 62000}, {36000, 70000}});
    Arcs->SetArcLine();
    Draw(Arcs);
    TGdrLine* Cloud =
        MakeLine({{44000, 56000}, {74000, 56000}, {74000, 72000}, {44000, 72000}, {44000, 56000}});
    T3DLongPoint Centre;
    Cloud->CreateCloud(0, 5000, Centre);
    Draw(Cloud);
    TGdrLine* Filled = MakeLine({{80000, 56000}, {96000, 56000}, {88000, 72000}, {80000, 56000}});
    Filled->SetFilled(true);
    Draw(Filled);
    TGdrLine* Ring = MakeLine(
        {{104000, 56000}, {124000, 56000}, {124000, 72000}, {104000, 72000}, {104000, 56000}},
        ls_FDiagonal10Box, 3000);
    Draw(Ring);
    TGdrLine* Extended = MakeLine({{134000, 70000}, {160000, 70000}}, ls_EmptyBox, 3000);
    Extended->SetExtended(true);
    Draw(Extended);
    TGdrLine* Open = MakeLine({{134000, 60000}, {160000, 60000}}, ls_EmptyBox, 3000);
    Open->SetOpen(true);
    Draw(Open);
    Draw(MakeLine({{168000, 56000}, {168000, 72000}, {192000, 72000}}, ls_RoundBox, 4000));

    // Crossing wires without gaps, with gaps and with bridges; a T-junction with its dot.
    const bool WasActive = LineGapDrawingActive();
    SetLineGapDrawingActive(true);
    for (int Mode = lg_Off; Mode <= lg_GapWithArc; ++Mode) {
        const Integer X = 8000 + Mode * 40000;
        TLines Lines;
        for (TGdrLine* L : {MakeLine({{X, 25000}, {X + 30000, 25000}}),
                            MakeLine({{X + 15000, 10000}, {X + 15000, 40000}}),
                            MakeLine({{X + 22000, 10000}, {X + 22000, 40000}}, ls_Dash)}) {
            L->SetElectrical(true);
            L->SetPenIndex(Black);
            Lines.InsertLine(L);
        }
        DC.LineGapSetting = Mode;
        Lines.Draw(&DC);
    }
    DC.LineGapSetting = 0;
    SetLineGapDrawingActive(WasActive);

    TLines Lines;
    TJoins* Joins = nullptr;
    TGdrLine* Wire = MakeLine({{130000, 25000}, {180000, 25000}});
    TGdrLine* Branch = MakeLine({{155000, 40000}, {155000, 25000}});
    for (TGdrLine* L : {Wire, Branch}) {
        L->SetElectrical(true);
        L->SetPenIndex(Black);
        Lines.InsertLine(L);
    }
    Lines.JoinCrossingLinesAt({155000, 25000, 0}, 0, 0, Joins);
    ASSERT_NE(Joins, nullptr);
    ASSERT_EQ(Lines.Count(), 3);
    Lines.Draw(&DC);
    for (int I = 0; I < Lines.Count(); ++I)
        for (TJoinPoint* P : {Lines.Line(I)->FirstPoint(), Lines.Line(I)->LastPoint()})
            DrawJoinDot(&DC, P, 1000, false, Black);
    delete Joins;

    ExpectGolden(Fix.Bitmap.Image(), "linemarks");
}

// A plain path wholly outside the image is passed over without converting its points, and a
// solid one is converted once for the cull and the drawing: lines of every style and form, thin
// and wide, of few and many points, stepped from outside to inside across each edge of a small
// image, each must give the pixels of drawing it through.
TEST(LineGolden, PathsOutsideTheImageAreSkippedWithTheSamePixels)
{
    TDrawFixture Fix(120, 90, TLongPoint{24000, 18000}); // 200 units a pixel
    const auto Draw = [&](const TGdrLine& ALine, bool Culls) {
        SetLinePathCulling(Culls);
        Fix.Canvas().Brush().SetStyle(bsSolid);
        Fix.Canvas().Brush().SetColor(clWhite);
        Fix.Canvas().FillRect(TRect{0, 0, Fix.Bitmap.Width(), Fix.Bitmap.Height()});
        const_cast<TGdrLine&>(ALine).Draw(Fix.DC.get());
        return Fix.Bitmap.Image().copy();
    };
    int Inked = 0, Differ = 0;
    for (int S = 0; S <= ls_custom_pattern; S += 3)
        for (const Integer Width : {250, 1400})
            for (int Form = 0; Form < 4; ++Form)
                for (Integer D = -4000; D <= 1000; D += 300) {
                    const Integer Far = D - 3000;
                    // Left, right, below and above, each reaching D into the image.
                    const std::pair<Integer, Integer> Ends[4][3] = {
                        {{Far, 3000}, {D, 5000}, {Far, 9000}},
                        {{24000 - D, 4000}, {24000 - Far, 6000}, {24000 - D, 8000}},
                        {{2000, Far}, {4000, D}, {7000, Far}},
                        {{5000, 18000 - D}, {8000, 18000 - Far}, {11000, 18000 - D}}};
                    for (const auto& E : Ends) {
                        std::unique_ptr<TGdrLine> L(MakeLine({E[0], E[1], E[2]}));
                        L->SetLineStyle(TLineStyle(S));
                        L->SetDistance(1500);
                        L->SetPenWidth(Width);
                        L->SetPenIndex(Black);
                        if (Form == 1)
                            L->SetCurvedLine();
                        if (Form == 2)
                            L->SetArcLine();
                        // More points than a path keeps on the stack.
                        for (int K = 1; Form == 3 && K <= 17; ++K)
                            L->AddLinePoint({E[2].first + K % 2 * 700, E[2].second + K * 100, 0});
                        const QImage Through = Draw(*L, false);
                        Inked += InkCount(Through) > 0;
                        Differ += Draw(*L, true) != Through;
                    }
                }
    SetLinePathCulling(true);
    EXPECT_GT(Inked, 500);
    EXPECT_EQ(Differ, 0);
}
