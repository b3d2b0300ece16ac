/*
 * Turns a line's points and look into canvas strokes and fills. A constant table has one row per
 * line style, and the row's body decides whether the path is stroked with a dash pattern, drawn as
 * a band with two edges, drawn as a pipe with lines beside it, or stroked and given marks.
 * DrawPath is the main entry: it tries the cheap solid route and the off-image test, then fills,
 * bands or cuts the path at its gaps. Geometry stays in document coordinates as doubles until
 * Polyline and Polygon convert it to pixels. Free functions at the end build the point lists of
 * curved and arc lines.
 */
#include "model/LineStyles.h"

#include "model/CanvasRoutines.h"
#include "model/DrawControl.h"
#include "model/LineCulling.h"
#include "model/LineFont.h"
#include "platform/graphics/Canvas.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

using B = TStyleBody;
using D = TDashKind;
using M = TMarkKind;

// The unit of an offset depends on the body that uses the row. DrawBand multiplies it by half the
// band's width, while DrawPipe takes it as a length in paper units. Positive offsets lie left of
// the path. The array has a fixed size, so the row's side count tells how many entries are real.
constexpr std::array<TSideLine, 3> NoSides{};
constexpr std::array<TSideLine, 3> CentreDashDot{{{0, D::DashDot}}};
constexpr std::array<TSideLine, 3> QuarterDashDots{{{-0.5, D::DashDot}, {0.5, D::DashDot}}};
constexpr std::array<TSideLine, 3> HalvedChannel{
    {{0, D::Solid}, {-0.5, D::DashDot}, {0.5, D::DashDot}}};
constexpr std::array<TSideLine, 3> JacketSides{{{1000, D::Solid}, {-1000, D::Solid}}};
constexpr std::array<TSideLine, 3> TracingSide{{{1000, D::Dash}}};

// These helpers fill the row by position, so a field added to or moved within TLineStyleDef has to
// be carried through each of them and through the rows written out by hand.
constexpr TLineStyleDef Stroke(TLineStyle S, const char* N, D Dash)
{
    return {S, N, B::Stroke, Dash, false,   D::Solid, false, false, hb_None,
            0, 0, NoSides,   0,    M::None, 0,        false, false};
}

// The hatch distance comes either from Spacing, in paper units, or, when that is 0, from FromWidth
// as a share of the band's full width. With FromWidth 0.5 a band 4000 wide is hatched every 2000.
constexpr TLineStyleDef Box(TLineStyle S, const char* N, bool Outline, Byte Hatch, Integer Spacing,
                            double FromWidth = 0)
{
    return {S,       N,         B::Band, D::Solid, Outline, D::Solid, false, false, Hatch,
            Spacing, FromWidth, NoSides, 0,        M::None, 0,        false, false};
}

// A channel is an outlined band without hatching; Count must match the entries used in Sides,
// since DrawBand reads exactly that many.
constexpr TLineStyleDef Channel(TLineStyle S, const char* N, std::array<TSideLine, 3> Sides,
                                Byte Count)
{
    return {S, N, B::Band, D::Solid, true,    D::Solid, false, false, hb_None,
            0, 0, Sides,   Count,    M::None, 0,        false, false};
}

// Pipe rows have no outline or hatch. The centre line uses Dash, Sides are drawn at fixed paper
// distances whatever the line's own width, and marks are drawn only when Mark is set.
constexpr TLineStyleDef Pipe(TLineStyle S, const char* N, D Dash, std::array<TSideLine, 3> Sides,
                             Byte Count, M Mark = M::None, Integer MarkSpacing = 0)
{
    return {S, N, B::Pipe, Dash,  false, D::Solid,    false, false, hb_None,
            0, 0, Sides,   Count, Mark,  MarkSpacing, true,  true};
}

// Written out because it is the one row that fills the area between its edges.
constexpr TLineStyleDef SolidBox{ls_SolidBox, "SolidBox", B::Band, D::Solid, true, D::Solid,
                                 false,       true,       hb_None, 0,        0,    NoSides,
                                 0,           M::None,    0,       false,    false};
// The one row whose ends are closed by half circles instead of straight caps.
constexpr TLineStyleDef RoundBox{ls_RoundBox, "RoundBox", B::Band, D::Solid, true, D::Solid,
                                 true,        false,      hb_None, 0,        0,    NoSides,
                                 0,           M::None,    0,       false,    false};
// Only the outline is dashed here; the caps follow it, because they are stroked with the same
// outline dash.
constexpr TLineStyleDef DashedBox{
    ls_DashedBox, "DashedBox", B::Band, D::Solid, true,  D::Dash, false, false, hb_None, 0, 0,
    NoSides,      0,           M::None, 0,        false, false};
// The row holds no mark of its own: DrawPath picks the mark and its spacing from the line's look
// when it meets the Pattern body.
constexpr TLineStyleDef CustomPattern{ls_custom_pattern,
                                      "custom_pattern",
                                      B::Pattern,
                                      D::Solid,
                                      false,
                                      D::Solid,
                                      false,
                                      false,
                                      hb_None,
                                      0,
                                      0,
                                      NoSides,
                                      0,
                                      M::None,
                                      0,
                                      true,
                                      false};

// One row per style, in the order of the enumeration (checked below).
constexpr std::array<TLineStyleDef, ls_custom_pattern + 1> StyleTable{{
    Stroke(ls_Solid, "Solid", D::Solid),
    Stroke(ls_Dash, "Dash", D::Dash),
    Stroke(ls_Dot, "Dot", D::Dot),
    Stroke(ls_DashDot, "DashDot", D::DashDot),
    Stroke(ls_DashDotDot, "DashDotDot", D::DashDotDot),
    Stroke(ls_DashDotDotDot, "DashDotDotDot", D::DashDotDotDot),
    Stroke(ls_DashDashDot, "DashDashDot", D::DashDashDot),
    Stroke(ls_DashDashDotDot, "DashDashDotDot", D::DashDashDotDot),
    Stroke(ls_DashDashDotDotDot, "DashDashDotDotDot", D::DashDashDotDotDot),
    Stroke(ls_FinDot, "FinDot", D::FineDot),
    Stroke(ls_DualColor, "DualColor", D::DualColor),
    Stroke(ls_Free3, "Free3", D::Solid),
    Stroke(ls_Free4, "Free4", D::Solid),
    Stroke(ls_Free5, "Free5", D::Solid),
    SolidBox,
    Box(ls_EmptyBox, "EmptyBox", true, hb_None, 0),
    Box(ls_FDiagonal05Box, "FDiagonal05Box", true, hb_FDiag, 500),
    Box(ls_FDiagonal10Box, "FDiagonal10Box", true, hb_FDiag, 1000),
    Box(ls_BDiagonal05Box, "BDiagonal05Box", true, hb_BDiag, 500),
    Box(ls_BDiagonal10Box, "BDiagonal10Box", true, hb_BDiag, 1000),
    Box(ls_DiagCross05Box, "DiagCross05Box", true, hb_FDiag | hb_BDiag, 500),
    Box(ls_VerticalBox, "VerticalBox", true, hb_Vert, 1000),
    Box(ls_HorizontalBox, "HorizontalBox", true, hb_Horz, 1000),
    Box(ls_CrossBox, "CrossBox", true, hb_Vert | hb_Horz, 1000),
    Box(ls_ZHashedBox, "ZHashedBox", true, hb_Zigzag, 0),
    RoundBox,
    Stroke(ls_Free6, "Free6", D::Solid),
    Stroke(ls_Free7, "Free7", D::Solid),
    Stroke(ls_Free8, "Free8", D::Solid),
    Stroke(ls_Free9, "Free9", D::Solid),
    Stroke(ls_Free10, "Free10", D::Solid),
    Box(ls_SolidFDiag50, "SolidFDiag50", true, hb_FDiag, 0, 0.5),
    Box(ls_SolidCross50, "SolidCross50", true, hb_FDiag | hb_BDiag, 0, 0.5),
    Stroke(ls_Free11, "Free11", D::Solid),
    Stroke(ls_Free12, "Free12", D::Solid),
    Stroke(ls_Free13, "Free13", D::Solid),
    Stroke(ls_Free14, "Free14", D::Solid),
    Stroke(ls_Free15, "Free15", D::Solid),
    Stroke(ls_free16, "free16", D::Solid),
    Channel(ls_DashDotChannel, "DashDotChannel", CentreDashDot, 1),
    Channel(ls_DashDotChannel25, "DashDotChannel25", QuarterDashDots, 2),
    Channel(ls_DashDotChannel50, "DashDotChannel50", HalvedChannel, 3),
    Stroke(ls_Free17, "Free17", D::Solid),
    Box(ls_ZFigur, "ZFigur", false, hb_Zigzag, 0),
    Box(ls_BDiagonal05, "BDiagonal05", false, hb_BDiag, 500),
    Box(ls_BDiagonal10, "BDiagonal10", false, hb_BDiag, 1000),
    Box(ls_VertHoriBox, "VertHoriBox", true, hb_Rungs, 0),
    DashedBox,
    Pipe(ls_Dravo_5_01, "Dravo_5_01", D::Solid, NoSides, 0),
    Pipe(ls_Dravo_5_08, "Dravo_5_08", D::LongDash, NoSides, 0),
    Pipe(ls_Dravo_5_10a, "Dravo_5_10a", D::Solid, JacketSides, 2),
    Pipe(ls_Dravo_5_10b, "Dravo_5_10b", D::Solid, TracingSide, 1),
    Pipe(ls_Dravo_5_11, "Dravo_5_11", D::LongDashTwoShort, NoSides, 0),
    Pipe(ls_Dravo_5_12, "Dravo_5_12", D::Solid, NoSides, 0, M::BigCross, 10000),
    CustomPattern,
}};

// LineStyleDef uses the style number directly as an index, so a swapped or skipped row would
// silently give every style after it the wrong look. Running the check at compile time turns that
// into a build error.
constexpr bool TableInOrder()
{
    for (std::size_t i = 0; i < StyleTable.size(); ++i)
        if (StyleTable[i].Style != TLineStyle(i))
            return false;
    return true;
}
static_assert(TableInOrder(), "one row per line style, in enumeration order");

// Dash patterns: on and off lengths in paper units; a dot is an on-piece of no length, drawn
// just long enough to show.
enum class TPiece : Byte {
    On,
    Off,
    Dot,
    Partner // on, in the partner colour
};
// Length is in paper units and is ignored for a dot, whose length StrokePath works out from the
// current zoom.
struct TDashPiece {
    TPiece Kind;
    double Length;
};
using TDashPattern = std::vector<TDashPiece>;

// Each pattern is built on the first call and lives until the program ends, so callers may keep
// the reference. A pattern repeats from its first piece after its last: LongDash has a period of
// 6000 + 2000 = 8000 paper units.
const TDashPattern& DashPattern(TDashKind K)
{
    // An empty pattern is the sign for an unbroken line; StrokePath tests for it before it looks
    // at the first piece.
    static const TDashPattern Solid{};
    static const TDashPattern Dash{{TPiece::On, 3000}, {TPiece::Off, 1000}};
    static const TDashPattern Dot{{TPiece::Dot, 0}, {TPiece::Off, 1000}};
    static const TDashPattern DashDot{
        {TPiece::On, 6000}, {TPiece::Off, 1000}, {TPiece::Dot, 0}, {TPiece::Off, 1000}};
    static const TDashPattern DashDotDot{{TPiece::On, 6000}, {TPiece::Off, 1000},
                                         {TPiece::Dot, 0},   {TPiece::Off, 1000},
                                         {TPiece::Dot, 0},   {TPiece::Off, 1000}};
    static const TDashPattern DashDotDotDot{
        {TPiece::On, 6000}, {TPiece::Off, 1000}, {TPiece::Dot, 0}, {TPiece::Off, 1000},
        {TPiece::Dot, 0},   {TPiece::Off, 1000}, {TPiece::Dot, 0}, {TPiece::Off, 1000}};
    static const TDashPattern DashDashDot{{TPiece::On, 6000}, {TPiece::Off, 1000},
                                          {TPiece::On, 6000}, {TPiece::Off, 1000},
                                          {TPiece::Dot, 0},   {TPiece::Off, 1000}};
    static const TDashPattern DashDashDotDot{
        {TPiece::On, 6000}, {TPiece::Off, 1000}, {TPiece::On, 6000}, {TPiece::Off, 1000},
        {TPiece::Dot, 0},   {TPiece::Off, 1000}, {TPiece::Dot, 0},   {TPiece::Off, 1000}};
    static const TDashPattern DashDashDotDotDot{
        {TPiece::On, 6000}, {TPiece::Off, 1000}, {TPiece::On, 6000}, {TPiece::Off, 1000},
        {TPiece::Dot, 0},   {TPiece::Off, 1000}, {TPiece::Dot, 0},   {TPiece::Off, 1000},
        {TPiece::Dot, 0},   {TPiece::Off, 1000}};
    static const TDashPattern FineDot{{TPiece::Dot, 0}, {TPiece::Off, 500}};
    static const TDashPattern DualColor{{TPiece::On, 3000}, {TPiece::Partner, 3000}};
    static const TDashPattern LongDash{{TPiece::On, 6000}, {TPiece::Off, 2000}};
    static const TDashPattern LongDashTwoShort{{TPiece::On, 6000}, {TPiece::Off, 1000},
                                               {TPiece::On, 1500}, {TPiece::Off, 1000},
                                               {TPiece::On, 1500}, {TPiece::Off, 1000}};
    switch (K) {
    case TDashKind::Solid:
        return Solid;
    case TDashKind::Dash:
        return Dash;
    case TDashKind::Dot:
        return Dot;
    case TDashKind::DashDot:
        return DashDot;
    case TDashKind::DashDotDot:
        return DashDotDot;
    case TDashKind::DashDotDotDot:
        return DashDotDotDot;
    case TDashKind::DashDashDot:
        return DashDashDot;
    case TDashKind::DashDashDotDot:
        return DashDashDotDot;
    case TDashKind::DashDashDotDotDot:
        return DashDashDotDotDot;
    case TDashKind::FineDot:
        return FineDot;
    case TDashKind::DualColor:
        return DualColor;
    case TDashKind::LongDash:
        return LongDash;
    case TDashKind::LongDashTwoShort:
        return LongDashTwoShort;
    }
    // Reached only by a value outside the enumeration, which is then drawn unbroken.
    return Solid;
}

// Measured in the plane only; a difference in Z does not count, so two points above one another
// are at distance 0.
double Dist(const TDocPoint& P, const TDocPoint& Q)
{
    return std::hypot(Q.X - P.X, Q.Y - P.Y);
}

// T is not limited to 0..1. DrawBand relies on this when it passes a negative T to lengthen an end
// beyond its point.
TDocPoint Lerp(const TDocPoint& P, const TDocPoint& Q, double T)
{
    return {P.X + (Q.X - P.X) * T, P.Y + (Q.Y - P.Y) * T, P.Z + (Q.Z - P.Z) * T};
}

// (Ux, Uy) must have length 1, or both distances are stretched. For the direction (1, 0), Along 10
// and Across 5 move a point by (10, 5).
TDocPoint Moved(const TDocPoint& P, double Ux, double Uy, double Along, double Across)
{
    // Across is to the left of the direction (Ux, Uy).
    return {P.X + Ux * Along - Uy * Across, P.Y + Uy * Along + Ux * Across, P.Z};
}

// The pixels of one path.
using TScreenPoints = TFewPoints<TPoint>;

// Limits the value before the cast, because converting a double outside the integer's range is
// undefined. The tests are written as negations so that NaN, which fails every comparison, also
// leaves at the first one. Values halfway between two integers go to the even one under the
// default rounding mode: 2.5 gives 2.
Integer Coord(double V)
{
    if (!(V > -2147483647.0))
        return -2147483647;
    if (!(V < 2147483647.0))
        return 2147483647;
    return Integer(std::nearbyint(V));
}

// AScreen must have room for as many pixels as the path has points.
void PathToScreen(const TDrawControl& ADC, const TDocPath& APath, TPoint* AScreen)
{
    for (std::size_t I = 0; I < APath.size(); ++I)
        AScreen[I] = ADC.ScrXY(Coord(APath[I].X), Coord(APath[I].Y), Coord(APath[I].Z));
}

// Consecutive points at one spot say nothing about direction.
TDocPath WithoutRepeats(const TDocPath& APath)
{
    // Only X and Y are compared, so a point that differs from the last kept one in Z alone is
    // dropped too. The first of a run is the one that stays.
    TDocPath R;
    R.reserve(APath.size());
    for (const TDocPoint& P : APath)
        if (R.empty() || R.back().X != P.X || R.back().Y != P.Y)
            R.push_back(P);
    return R;
}

// The path moved sideways by ADist (left positive), corners mitred. A very sharp corner is cut
// at four times the distance so that the band stays near its path.
TDocPath OffsetPath(const TDocPath& P, double ADist, bool Closed)
{
    // For a closed path the last point must not repeat the first, since the index wraps round by
    // itself; DrawBand removes the repeat first. The result has one point for each point of P, in
    // the same order, and callers pair them by index.
    const std::size_t N = P.size();
    TDocPath R(N);
    if (N < 2)
        return R;
    // Unit normal to the left of the segment that starts at point I. A segment without length
    // gives a zero normal instead of a division by zero.
    auto Normal = [&](std::size_t I, double& Nx, double& Ny) {
        const TDocPoint& A = P[I];
        const TDocPoint& C = P[(I + 1) % N];
        const double L = Dist(A, C);
        Nx = L > 0 ? -(C.Y - A.Y) / L : 0;
        Ny = L > 0 ? (C.X - A.X) / L : 0;
    };
    const std::size_t Segments = Closed ? N : N - 1;
    for (std::size_t I = 0; I < N; ++I) {
        double N1x = 0, N1y = 0, N2x = 0, N2y = 0;
        // An end of an open path has only one neighbouring segment; the missing normal is copied
        // from the other side, so the end moves squarely sideways.
        const bool HasIn = Closed || I > 0;
        const bool HasOut = Closed || I + 1 < N;
        if (HasIn)
            Normal((I + N - 1) % N, N1x, N1y);
        if (HasOut)
            Normal(I % Segments, N2x, N2y);
        if (!HasIn) {
            N1x = N2x;
            N1y = N2y;
        }
        if (!HasOut) {
            N2x = N1x;
            N2y = N1y;
        }
        double Mx = N1x + N2x;
        double My = N1y + N2y;
        const double ML = std::hypot(Mx, My);
        // The two normals cancel where the path turns straight back on itself. There is no
        // bisector then, so the outgoing normal stands in for it.
        if (ML == 0) {
            Mx = N2x;
            My = N2y;
        } else {
            Mx /= ML;
            My /= ML;
        }
        // Cos is the cosine of half the turning angle, and dividing by it puts the corner where
        // the two shifted edges meet. Going east and then north with ADist 100, the bisector is
        // (-0.707, 0.707) and Cos is 0.707, so the corner moves by (-100, 100). The floor of 0.25
        // gives the limit of four distances.
        const double Cos = std::max(0.25, Mx * N2x + My * N2y);
        R[I] = {P[I].X + Mx * ADist / Cos, P[I].Y + My * ADist / Cos, P[I].Z};
    }
    return R;
}

} // namespace

// Any number is accepted: one outside the table is drawn as a plain solid line. The reference
// points into the constant table and stays valid.
const TLineStyleDef& LineStyleDef(Integer AStyle)
{
    if (AStyle < 0 || AStyle > ls_custom_pattern)
        return StyleTable[ls_Solid];
    return StyleTable[std::size_t(AStyle)];
}

// The body decides, so channels, the dashed box and the bands without an outline count as boxes as
// well.
bool IsBoxLineStyle(Integer AStyle)
{
    return LineStyleDef(AStyle).Body == TStyleBody::Band && AStyle >= ls_SolidBox;
}

// Tests a range of numbers, not the body, so a new pipe style has to stand between these two in
// the enumeration to be recognised.
bool IsPipeLineStyle(Integer AStyle)
{
    return AStyle >= ls_Dravo_5_01 && AStyle <= ls_Dravo_5_12;
}

// ---------------------------------------------------------------------------------------------
// TLinePainter

TLinePainter::TLinePainter(TDrawControl& ADCt, const TLineLook& ALook) : FDC(ADCt), FLook(ALook)
{
    // A control may have no canvas; the painter then still runs and its drawing methods put out
    // nothing. The brush gets the line's colour because Polygon fills with it, and the pen is kept
    // at least 1 wide. Methods that change the pen's colour later set it back to FLook.Color.
    if (TCanvas* C = ADCt.Canvas()) {
        SetPenIfChanged(C->Pen(), psSolid, std::max(1, FLook.PenWidth), FLook.Color);
        SetBrushStyleColor(C->Brush(), bsSolid, FLook.Color);
    }
}

// Document units per paper unit, so a scale of 0.01 gives 100. Zero means not yet worked out; once
// kept, the value does not follow a later change of scale, so a painter fits one scale only. A
// scale that is not positive counts as 1.
double TLinePainter::DocPerPaper() const
{
    if (FDocPerPaper == 0) {
        const double Scale = FDC.Scale();
        FDocPerPaper = Scale > 0 ? 1 / Scale : 1;
    }
    return FDocPerPaper;
}

// Kept after the first call in the same way. With a divisor of 50 a document unit is 0.02 pixels,
// so 1000 units cover 20 pixels. While symbol parameters are in use the symbol's own scale is
// multiplied in.
double TLinePainter::PixelsPerDoc() const
{
    if (FPixelsPerDoc == 0) {
        const double Div = FDC.NoScale() ? FDC.DivXNoScale() : FDC.DivX();
        FPixelsPerDoc = Div > 0 ? 1 / Div : 1;
        if (FDC.UseSymbParms())
            FPixelsPerDoc *= FDC.SymbolScale();
    }
    return FPixelsPerDoc;
}

// Doubles the spacing until neighbouring lines are far enough apart to be told apart. Doubling,
// unlike any other factor, leaves every second hatch line where it was, since HatchQuad places
// lines at multiples of the spacing. A spacing of 0 or less comes back unchanged, and the upper
// bound ends the loop when a document unit is next to nothing on screen.
double TLinePainter::SpacingOnScreen(double ASpacing) const
{
    while (ASpacing > 0 && ASpacing * PixelsPerDoc() < MinPatternPixels && ASpacing < 1e12)
        ASpacing *= 2;
    return ASpacing;
}

// The last step of every stroke except the solid route, which hands its pixels to the canvas
// itself. Fewer than two points draw nothing.
void TLinePainter::Polyline(const TDocPath& APath)
{
    TCanvas* C = FDC.Canvas();
    if (!C || APath.size() < 2)
        return;
    TScreenPoints Screen(APath.size());
    PathToScreen(FDC, APath, &Screen[0]);
    C->Polyline(Screen.Data(), Integer(APath.size()));
}

void TLinePainter::Segment(const TDocPoint& A, const TDocPoint& B)
{
    Polyline({A, B});
}

// The outline is closed by the canvas, so the first point need not be repeated. Fewer than three
// points have no area and are left out.
void TLinePainter::Polygon(const TDocPath& APath)
{
    TCanvas* C = FDC.Canvas();
    if (!C || APath.size() < 3)
        return;
    std::vector<TPoint> Screen;
    Screen.reserve(APath.size());
    for (const TDocPoint& P : APath)
        Screen.push_back(FDC.ScrXY(Coord(P.X), Coord(P.Y), Coord(P.Z)));
    DrawCanvasPolygon(*C, Screen, Integer(Screen.size()));
}

void TLinePainter::StrokePath(const TDocPath& APath, TDashKind ADash)
{
    if (APath.size() < 2)
        return;
    // The cast uses the dash kind as a line style number, so the kinds from Dash to DualColor must
    // keep the same values as the styles they belong to. CullsByBox tests the same range and has
    // to change together with this one.
    if (ADash >= TDashKind::Dash && ADash <= TDashKind::DualColor) {
        FontStroke(APath, Integer(ADash));
        return;
    }
    TCanvas* C = FDC.Canvas();
    const TDashPattern& Pattern = DashPattern(ADash);
    // A dot is long enough to show: a fifth of a millimetre, two pixels at least.
    const double DotLength = std::max(Doc(200), 2 / PixelsPerDoc());
    auto Length = [&](const TDashPiece& P) {
        return P.Kind == TPiece::Dot ? DotLength : Doc(P.Length);
    };
    double Period = 0;
    for (const TDashPiece& P : Pattern)
        Period += Length(P);
    // Where a whole period is too small to see, the line is drawn unbroken, which looks the same
    // and saves a great many tiny strokes. The empty test also guards the access to the first
    // piece below.
    if (Pattern.empty() || Period * PixelsPerDoc() < MinPatternPixels) {
        Polyline(APath);
        return;
    }
    auto SetColor = [&](TPiece K) {
        if (C)
            C->Pen().SetColor(K == TPiece::Partner ? FLook.PartnerColor : FLook.Color);
    };
    // Index and Left are the place in the pattern, and they carry on over corners. Take 6000 on
    // and 2000 off on a path of 5000 east and 5000 north: at the corner 1000 of the dash is left,
    // so it bends round and ends 1000 up. The gap ends at 3000, and the next dash is cut off by
    // the end of the path.
    std::size_t Index = 0;
    double Left = Length(Pattern[0]);
    auto IsOn = [&] { return Pattern[Index].Kind != TPiece::Off; };
    TDocPath Piece{APath[0]};
    // A stretch is put out as one polyline, corners included, so that the pen joins it properly at
    // a bend. Off pieces are collected in the same way but dropped here.
    auto Flush = [&] {
        if (IsOn() && Piece.size() >= 2) {
            SetColor(Pattern[Index].Kind);
            Polyline(Piece);
        }
    };
    for (std::size_t I = 1; I < APath.size(); ++I) {
        const TDocPoint& A = APath[I - 1];
        const TDocPoint& Bp = APath[I];
        const double L = Dist(A, Bp);
        double Pos = 0;
        // The comparison is strict, so a segment without length never enters the loop and Pos / L
        // cannot divide by zero. A piece that ends exactly on a corner is closed at the start of
        // the next segment.
        while (L - Pos > Left) {
            Pos += Left;
            const TDocPoint Q = Lerp(A, Bp, Pos / L);
            Piece.push_back(Q);
            Flush();
            Index = (Index + 1) % Pattern.size();
            Left = Length(Pattern[Index]);
            Piece = {Q};
        }
        Left -= L - Pos;
        Piece.push_back(Bp);
    }
    // The path mostly ends in the middle of a piece; what has been collected of it is still to be
    // drawn.
    Flush();
    // A partner piece may have been the last one drawn, and later strokes expect the line's own
    // colour.
    SetColor(TPiece::On);
}

void TLinePainter::FontStroke(const TDocPath& APath, Integer AStyle)
{
    // The font works out each piece's cells in itself: every thread that draws steps its own.
    thread_local TLineFont Font(ProgramLineFont().FontLength());
    const TLineFontRow& Row = LineFontRow(AStyle);
    // Length of one cell in document units. With symbol parameters in use the font's length is
    // taken as it is, without the drawing's scale.
    const double Cell = FDC.UseSymbParms() ? Font.CellLength() : Font.CellLength() / FDC.Scale();
    if (Row.Period * Cell * PixelsPerDoc() < MinPatternPixels) {
        Polyline(APath);
        return;
    }
    TCanvas* C = FDC.Canvas();
    // The two-colour style draws its gaps in the partner colour.
    const bool TwoColours = AStyle == ls_DualColor;
    // The cell at which the pattern stopped on one segment becomes the start on the next, so
    // dashes run on round corners instead of starting afresh.
    Integer FirstCp = 0;
    for (std::size_t I = 1; I < APath.size(); ++I) {
        const TDocPoint& A = APath[I - 1];
        const TDocPoint& B = APath[I];
        const Integer X1 = Coord(A.X), Y1 = Coord(A.Y), Z1 = Coord(A.Z);
        const Integer X2 = Coord(B.X), Y2 = Coord(B.Y), Z2 = Coord(B.Z);
        // Widened before subtracting, because the difference of two far apart integers can
        // overflow.
        const double Dx = double(X2) - X1, Dy = double(Y2) - Y1, Dz = double(Z2) - Z1;
        const double L2 = Dx * Dx + Dy * Dy + Dz * Dz;
        // Skipping such a segment keeps FirstCp as it was and avoids dividing by L2 in Along.
        if (L2 == 0)
            continue;
        Integer Repeats = 0, LastCp = 0;
        bool Shift = false;
        Font.ScaleFont(FDC, X1, Y1, Z1, X2, Y2, Z2, AStyle, FirstCp, Repeats, LastCp, Shift);
        const TLineCell& Cells = Font.LineCell();
        // When the pattern carries on from the previous segment, its origin is shifted by the
        // font's continuation offset; otherwise it starts at the segment's first point.
        const double Ox = X1 + (FirstCp > 0 ? Font.ContLDX() : 0);
        const double Oy = Y1 + (FirstCp > 0 ? Font.ContLDY() : 0);
        const double Oz = Z1 + (FirstCp > 0 ? Font.ContLDZ() : 0);
        // Where a point of the pattern lies along the piece, 0 at its start and 1 at its end.
        auto Along = [&](double X, double Y, double Z) {
            return ((X - X1) * Dx + (Y - Y1) * Dy + (Z - Z1) * Dz) / L2;
        };
        // Draws the pattern from cell From to cell To, cut to the segment. The ends are projected
        // onto the segment and limited to 0..1: on a segment from 0 to 1000 a dash from -200 to
        // 300 becomes 0 to 0.3. A dash wholly outside leaves T1 at or below T0 and is skipped.
        auto Piece = [&](double Px, double Py, double Pz, int From, int To, TColor Color) {
            const T3DLongPoint& S = Cells[std::size_t(From)];
            const T3DLongPoint& E = Cells[std::size_t(To)];
            const double T0 = std::max(0.0, Along(Px + S.X, Py + S.Y, Pz + S.Z));
            const double T1 = std::min(1.0, Along(Px + E.X, Py + E.Y, Pz + E.Z));
            if (T1 <= T0)
                return;
            if (C)
                C->Pen().SetColor(Color);
            Segment(Lerp(A, B, T0), Lerp(A, B, T1));
        };
        // Stops once a repeat would start at or past the segment's end. The limit of two more than
        // Repeats allows for the shifted start and also ends the loop should the step not lead
        // forward.
        for (Integer K = 0; K <= Repeats + 2; ++K) {
            const double Px = Ox + double(K) * Font.LDeltX();
            const double Py = Oy + double(K) * Font.LDeltY();
            const double Pz = Oz + double(K) * Font.LDeltZ();
            if (Along(Px, Py, Pz) >= 1)
                break;
            // Bounds holds cell numbers in pairs, the start and the end of each dash, hence the
            // step of 2.
            for (int J = 0; J + 1 < Row.Count; J += 2) {
                Piece(Px, Py, Pz, Row.Bounds[std::size_t(J)], Row.Bounds[std::size_t(J + 1)],
                      FLook.Color);
                if (TwoColours) {
                    // A gap reaches to the start of the next dash, and the last gap to the end of
                    // the period.
                    const int Next =
                        J + 2 < Row.Count ? Row.Bounds[std::size_t(J + 2)] : Row.Period;
                    Piece(Px, Py, Pz, Row.Bounds[std::size_t(J + 1)], Next, FLook.PartnerColor);
                }
            }
        }
        FirstCp = LastCp;
    }
    if (C)
        C->Pen().SetColor(FLook.Color);
}

// (Nx, Ny) must have length 1 for ASpacing to be the true distance between lines. The lines are
// counted from the document's origin and not from the quadrilateral, so the hatches of
// neighbouring segments of a band fall on the same lines.
void TLinePainter::HatchQuad(const std::array<TDocPoint, 4>& Q, double Nx, double Ny,
                             double ASpacing)
{
    // The lines Nx * x + Ny * y = k * ASpacing that cross the quadrilateral, clipped to it.
    double Lo = 1e300, Hi = -1e300;
    for (const TDocPoint& P : Q) {
        const double V = Nx * P.X + Ny * P.Y;
        Lo = std::min(Lo, V);
        Hi = std::max(Hi, V);
    }
    // Gives up on a spacing that would never advance, and on a count of lines too large to be
    // worth drawing.
    if (ASpacing <= 0 || (Hi - Lo) / ASpacing > 100000)
        return;
    for (double K = std::ceil(Lo / ASpacing); K * ASpacing <= Hi; K += 1) {
        const double V = K * ASpacing;
        TDocPoint Ends[2];
        int Found = 0;
        for (int E = 0; E < 4 && Found < 2; ++E) {
            const TDocPoint& A = Q[std::size_t(E)];
            const TDocPoint& C = Q[std::size_t((E + 1) % 4)];
            const double Va = Nx * A.X + Ny * A.Y - V;
            const double Vc = Nx * C.X + Ny * C.Y - V;
            // Zero counts as the positive side, so a line that passes exactly through a corner is
            // not found on both edges that meet there. For Va = -30 and Vc = 90 the crossing lies
            // at -30 / -120 = 0.25 of the edge.
            if ((Va < 0) == (Vc < 0) || Va == Vc)
                continue;
            Ends[Found++] = Lerp(A, C, Va / (Va - Vc));
        }
        if (Found == 2)
            Segment(Ends[0], Ends[1]);
    }
}

void TLinePainter::DrawBand(const TDocPath& APath, const TLineStyleDef& Def)
{
    // W is half the band's width, the distance of each edge from the path. A line without a width
    // is drawn as a plain stroke.
    const double W = Doc(FLook.Distance) / 2;
    if (W <= 0) {
        StrokePath(APath, TDashKind::Solid);
        return;
    }
    TDocPath P = WithoutRepeats(APath);
    // Three different points and the repeated first one are the least that can enclose an area.
    // The repeat is then removed, because OffsetPath joins the last point to the first itself.
    bool Closed =
        FLook.Closed && P.size() >= 4 && P.front().X == P.back().X && P.front().Y == P.back().Y;
    if (Closed)
        P.pop_back();
    if (P.size() < 2)
        return;
    // Each end moves outward by half the width. With W 500 and an end segment of 2000, T is -0.25.
    // The repeats are gone, so L is not 0, and with two points the second call measures from the
    // end already moved, which keeps the direction.
    if (FLook.Extended && !Closed) {
        auto Extend = [&](TDocPoint& End, const TDocPoint& Next) {
            const double L = Dist(End, Next);
            End = Lerp(End, Next, -W / L);
        };
        Extend(P.front(), P[1]);
        Extend(P.back(), P[P.size() - 2]);
    }
    const TDocPath Left = OffsetPath(P, W, Closed);
    const TDocPath Right = OffsetPath(P, -W, Closed);
    const std::size_t N = P.size();
    const std::size_t Segments = Closed ? N : N - 1;

    if (Def.SolidFill) {
        // Goes out along the left edge and back along the right one. For a closed band each edge
        // is closed before changing over, so the link between the two is passed once each way and
        // encloses nothing, and the middle of the ring stays empty.
        TDocPath Area = Left;
        if (Closed)
            Area.push_back(Left.front());
        Area.insert(Area.end(), Right.rbegin(), Right.rend());
        if (Closed)
            Area.push_back(Right.back());
        Polygon(Area);
    }

    if (Def.Hatch & (hb_FDiag | hb_BDiag | hb_Vert | hb_Horz)) {
        // A fixed spacing in the row wins; otherwise the spacing follows the band's width.
        const double Spacing = SpacingOnScreen(Def.HatchSpacing > 0 ? Doc(Def.HatchSpacing)
                                                                    : Def.HatchFromWidth * 2 * W);
        // One over the square root of 2, which makes the diagonal normals unit length.
        constexpr double R = 0.70710678118654752;
        for (std::size_t I = 0; I < Segments; ++I) {
            const std::size_t J = (I + 1) % N;
            // One quadrilateral for each segment; neighbours share their mitred corners, so the
            // hatch neither overlaps nor leaves a wedge at a normal bend.
            const std::array<TDocPoint, 4> Quad{Left[I], Left[J], Right[J], Right[I]};
            if (Def.Hatch & hb_FDiag)
                HatchQuad(Quad, -R, R, Spacing);
            if (Def.Hatch & hb_BDiag)
                HatchQuad(Quad, R, R, Spacing);
            if (Def.Hatch & hb_Vert)
                HatchQuad(Quad, 1, 0, Spacing);
            if (Def.Hatch & hb_Horz)
                HatchQuad(Quad, 0, 1, Spacing);
        }
    }

    if (Def.Hatch & (hb_Zigzag | hb_Rungs)) {
        // Rungs and zigzag are spaced by the full width of the band, widened if that is too fine
        // on screen. Both start anew on every segment.
        const double Step = SpacingOnScreen(2 * W);
        for (std::size_t I = 0; I < Segments; ++I) {
            const TDocPoint& A = P[I];
            const TDocPoint& C = P[(I + 1) % N];
            const double L = Dist(A, C);
            if (L <= 0)
                continue;
            const double Ux = (C.X - A.X) / L, Uy = (C.Y - A.Y) / L;
            // Half a step is left before the first rung. With a step of 2000 and a segment of 5000
            // the rungs stand at 1000 and 3000; the one at 5000 would fall on the end and is left
            // out.
            if (Def.Hatch & hb_Rungs)
                for (double S = Step / 2; S < L; S += Step)
                    Segment(Moved(A, Ux, Uy, S, W), Moved(A, Ux, Uy, S, -W));
            if (Def.Hatch & hb_Zigzag) {
                TDocPath Zig;
                // Changes sides every half step and finishes exactly at the segment's end. With W
                // 1000, a step of 2000 and a length of 2500 the points lie at 0 left, 1000 right,
                // 2000 left and 2500 right.
                double Side = W;
                for (double S = 0; S < L; S += Step / 2, Side = -Side)
                    Zig.push_back(Moved(A, Ux, Uy, S, Side));
                Zig.push_back(Moved(A, Ux, Uy, L, Side));
                Polyline(Zig);
            }
        }
    }

    for (Byte I = 0; I < Def.SideCount; ++I) {
        // The offset is a share of half the width, so 0 follows the path and 1 would lie on the
        // left edge. A closed path needs its first point added again, since OffsetPath returns
        // each point once.
        TDocPath Side = OffsetPath(P, Def.Sides[I].Offset * W, Closed);
        if (Closed)
            Side.push_back(Side.front());
        StrokePath(Side, Def.Sides[I].Dash);
    }

    if (!Def.Outline)
        return;
    // Copies, because the caps below need the edges without the closing point.
    TDocPath L = Left, Rr = Right;
    if (Closed) {
        L.push_back(L.front());
        Rr.push_back(Rr.front());
    }
    StrokePath(L, Def.OutlineDash);
    StrokePath(Rr, Def.OutlineDash);
    // A closed band has no ends to cap, and an open look leaves them off.
    if (Closed || FLook.Open)
        return;
    // Joins the two edges at one end. The round form turns clockwise from From by half a circle,
    // so it bulges away from the band only if the edges are given in the right order: left to
    // right at the last point, right to left at the first.
    auto Cap = [&](const TDocPoint& From, const TDocPoint& Centre, const TDocPoint& To) {
        if (!Def.RoundCaps) {
            StrokePath({From, To}, Def.OutlineDash);
            return;
        }
        TDocPath Half;
        const double A0 = std::atan2(From.Y - Centre.Y, From.X - Centre.X);
        for (int K = 0; K <= ArcLineSteps; ++K) {
            const double A = A0 - Pi * K / ArcLineSteps;
            Half.push_back({Centre.X + W * std::cos(A), Centre.Y + W * std::sin(A), Centre.Z});
        }
        StrokePath(Half, Def.OutlineDash);
    };
    Cap(Left.back(), P.back(), Right.back());
    Cap(Right.front(), P.front(), Left.front());
}

void TLinePainter::DrawPipe(const TDocPath& APath, const TLineStyleDef& Def)
{
    // The centre line takes the path as given; the side lines need repeats removed, because a
    // segment without length has no normal. Side lines are treated as open even when the path
    // returns to its start.
    StrokePath(APath, Def.Dash);
    const TDocPath P = WithoutRepeats(APath);
    for (Byte I = 0; I < Def.SideCount; ++I)
        StrokePath(OffsetPath(P, Doc(Def.Sides[I].Offset), false), Def.Sides[I].Dash);
    if (Def.Mark != TMarkKind::None)
        DrawMarks(P, Def.Mark, Doc(Def.MarkSpacing), Doc(PatternMarkSize));
}

// (Ux, Uy) is the unit direction that turns the mark with the line. Stroke coordinates are
// multiples of ASize, so the big cross, from -1 to 1 across, is twice ASize high.
void TLinePainter::DrawMark(TMarkKind AKind, const TDocPoint& At, double Ux, double Uy,
                            double ASize)
{
    // Strokes in a cell of the mark's size: x along the path, y to its left.
    struct TStroke {
        double X1, Y1, X2, Y2;
    };
    auto Draw = [&](std::initializer_list<TStroke> Strokes, double Lift = 0) {
        for (const TStroke& S : Strokes)
            Segment(Moved(At, Ux, Uy, S.X1 * ASize, (S.Y1 + Lift) * ASize),
                    Moved(At, Ux, Uy, S.X2 * ASize, (S.Y2 + Lift) * ASize));
    };
    switch (AKind) {
    case TMarkKind::None:
        return;
    case TMarkKind::Cross:
        Draw({{-0.4, -0.5, 0.4, 0.5}, {-0.4, 0.5, 0.4, -0.5}});
        return;
    case TMarkKind::BigCross:
        Draw({{-0.8, -1, 0.8, 1}, {-0.8, 1, 0.8, -1}});
        return;
    case TMarkKind::Slashes:
        Draw({{-0.45, -0.6, -0.1, 0.6}, {0.1, -0.6, 0.45, 0.6}});
        return;
    case TMarkKind::LetterL:
        // The letter marks keep Y above 0, so they stand beside the line rather than across it.
        Draw({{-0.25, 0.1, -0.25, 1.1}, {-0.25, 0.1, 0.3, 0.1}});
        return;
    case TMarkKind::Letters:
        Draw({{-0.6, 0.2, -0.6, 1.2},
              {-0.2, 0.2, -0.2, 1.2},
              {-0.6, 0.7, -0.2, 0.7},
              {0, 1.2, 0.15, 0.2},
              {0.15, 0.2, 0.3, 0.8},
              {0.3, 0.8, 0.45, 0.2},
              {0.45, 0.2, 0.6, 1.2}});
        return;
    case TMarkKind::Circle: {
        TDocPath Ring;
        // Twelve chords; K = 12 comes back to the first point and closes the ring.
        for (int K = 0; K <= 12; ++K) {
            const double A = 2 * Pi * K / 12;
            Ring.push_back(
                Moved(At, Ux, Uy, 0.35 * ASize * std::cos(A), 0.35 * ASize * std::sin(A)));
        }
        Polyline(Ring);
        return;
    }
    }
}

void TLinePainter::DrawMarks(const TDocPath& APath, TMarkKind AKind, double ASpacing, double ASize)
{
    // Marks smaller or closer together than three pixels would only blot the line.
    if (ASpacing <= 0 || ASize * PixelsPerDoc() < 3 || ASpacing * PixelsPerDoc() < 3)
        return;
    const bool Upright = AKind == TMarkKind::Letters || AKind == TMarkKind::LetterL;
    // Next and Walked are distances along the whole path, so the spacing carries on round corners.
    // With a spacing of 10000 the first mark is at 5000 and the second at 15000; if the first
    // segment is 12000 long, the second mark stands 3000 into the next.
    double Next = ASpacing / 2;
    double Walked = 0;
    for (std::size_t I = 1; I < APath.size(); ++I) {
        const TDocPoint& A = APath[I - 1];
        const TDocPoint& C = APath[I];
        const double L = Dist(A, C);
        if (L <= 0)
            continue;
        double Ux = (C.X - A.X) / L, Uy = (C.Y - A.Y) / L;
        // Turns letters round on segments that run left or straight down, so that they read from
        // left to right or upwards. This also moves them to the other side of the path, as left is
        // measured from the turned direction.
        if (Upright && (Ux < 0 || (Ux == 0 && Uy < 0))) {
            Ux = -Ux;
            Uy = -Uy;
        }
        for (; Next <= Walked + L; Next += ASpacing)
            DrawMark(AKind, Lerp(A, C, (Next - Walked) / L), Ux, Uy, ASize);
        Walked += L;
    }
}

namespace {

bool GLinePathCulling = true;

// Whether the path may be culled by the box of its points: only for the plain conversion, where a
// box of document points gives the box of their pixels, and only for bodies that stay within
// the pen's width of their points (no bands, pipes, marks, line-font dashes or gap arcs).
bool CullsByBox(const TDrawControl& ADC, const TLineStyleDef& Def, bool ACut)
{
    // The image is required because its size is what the box is compared with. PathOutsideImage
    // and DrawSolidStroke use the canvas and image without a further test once this returns true.
    const TCanvas* C = ADC.Canvas();
    return GLinePathCulling && C && C->Image() && !ACut && !ADC.Mode3D() && !ADC.ISOmetric() &&
           !ADC.UseSymbParms() && !ADC.UseArcParms() && Def.Body == TStyleBody::Stroke &&
           !(Def.Dash >= TDashKind::Dash && Def.Dash <= TDashKind::DualColor);
}

// Whether nothing drawn within the pen's width of the pixel box Lo..Hi (either corner first)
// reaches the image.
bool PixelBoxOutsideImage(const QImage& AImage, const TPoint& Lo, const TPoint& Hi,
                          Integer APenWidth)
{
    // Pixels this far out may come from limited coordinates, so they are not trusted to decide,
    // and staying within the bound keeps the margin sums from overflowing.
    constexpr Integer Reach = 1 << 30;
    for (const Integer V : {Lo.X, Lo.Y, Hi.X, Hi.Y})
        if (V <= -Reach || V >= Reach)
            return false;
    // The pen's full width and two pixels more allow for joins and rounding. With a pen of 3 the
    // margin is 5: a box whose right edge is at -6 is outside, one at -5 is still drawn.
    const Integer Margin = std::max(1, APenWidth) + 2;
    return std::max(Lo.X, Hi.X) + Margin < 0 || std::min(Lo.X, Hi.X) - Margin > AImage.width() ||
           std::max(Lo.Y, Hi.Y) + Margin < 0 || std::min(Lo.Y, Hi.Y) - Margin > AImage.height();
}

// Whether nothing the path draws can reach the image (false where CullsByBox does not hold).
bool PathOutsideImage(const TDrawControl& ADC, const TLineLook& ALook, const TLineStyleDef& Def,
                      const TDocPath& APath, bool ACut)
{
    // The path must have at least one point, which DrawPath has made sure of.
    if (!CullsByBox(ADC, Def, ACut))
        return false;
    double X0 = APath[0].X, X1 = X0, Y0 = APath[0].Y, Y1 = Y0;
    for (const TDocPoint& P : APath) {
        X0 = std::min(X0, P.X);
        X1 = std::max(X1, P.X);
        Y0 = std::min(Y0, P.Y);
        Y1 = std::max(Y1, P.Y);
    }
    // The plain conversion rounds monotonically on each axis: the corners span every pixel.
    const TPoint Lo = ADC.ScrXY(Coord(X0), Coord(Y0), 0), Hi = ADC.ScrXY(Coord(X1), Coord(Y1), 0);
    return PixelBoxOutsideImage(*ADC.Canvas()->Image(), Lo, Hi, ALook.PenWidth);
}

// A solid stroke through the ACount pixels of AScreen, left out where ACull says that the box of
// the pixels may decide and it lies outside the image. The extremes of the pixels are the pixels
// of the box's corners, as the plain conversion rounds monotonically on each axis, so the cull
// decides as PathOutsideImage does.
void DrawSolidStroke(TDrawControl& ADC, const TLineLook& ALook, const TPoint* AScreen,
                     std::size_t ACount, bool ACull)
{
    // The canvas must exist, and with ACull set there must be an image and at least one point.
    TCanvas& C = *ADC.Canvas();
    if (ACull) {
        TPoint Lo = AScreen[0], Hi = AScreen[0];
        for (std::size_t I = 1; I < ACount; ++I) {
            const TPoint S = AScreen[I];
            Lo = TPoint{std::min(Lo.X, S.X), std::min(Lo.Y, S.Y)};
            Hi = TPoint{std::max(Hi.X, S.X), std::max(Hi.Y, S.Y)};
        }
        if (PixelBoxOutsideImage(*C.Image(), Lo, Hi, ALook.PenWidth))
            return;
    }
    C.Polyline(AScreen, Integer(ACount));
}

// A solid stroke that may be culled by its box, the body of most lines. False when the path is
// not such a stroke.
bool DrawSolidStrokeOnce(TDrawControl& ADC, const TLineLook& ALook, const TLineStyleDef& Def,
                         const TDocPath& APath, bool ACut)
{
    // True means dealt with, even if the stroke was culled, so the caller must draw nothing more.
    // Converting the points once serves both the box test and the stroke.
    if (ALook.Filled || Def.Dash != TDashKind::Solid || !CullsByBox(ADC, Def, ACut))
        return false;
    TScreenPoints Screen(APath.size());
    PathToScreen(ADC, APath, &Screen[0]);
    DrawSolidStroke(ADC, ALook, Screen.Data(), APath.size(), true);
    return true;
}

} // namespace

bool LinePathCulling()
{
    return GLinePathCulling;
}

void SetLinePathCulling(bool AOn)
{
    GLinePathCulling = AOn;
}

// Tells the caller that DrawSolidPoints gives the same picture as DrawPath for this look and these
// gaps. The conditions mirror the branches of DrawPath, so a new branch there needs its
// counterpart here. The canvas is tested because the short route uses it directly.
bool TLinePainter::TakesSolidPoints(const std::vector<TLineGap>& AGaps) const
{
    const TLineStyleDef& Def = LineStyleDef(FLook.Style);
    const bool Cut = FLook.GapMode != lg_Off && !AGaps.empty();
    // With the cull off every path goes through its doubles, to compare.
    return GLinePathCulling && !FLook.Filled && !Cut && Def.Body == TStyleBody::Stroke &&
           Def.Dash == TDashKind::Solid && FDC.Canvas();
}

// To be called only after TakesSolidPoints has agreed, since style, fill and gaps are not looked
// at again here. The pixels are made straight from the integer points, without a path of doubles.
void TLinePainter::DrawSolidPoints(std::span<const T3DLongPoint> APoints)
{
    // A whole point is its own double, which Coord gives back: the pixels of DrawPath's points.
    if (APoints.size() < 2)
        return;
    TScreenPoints Screen(APoints.size());
    FDC.ScrXYPoints(APoints.data(), APoints.size(), &Screen[0]);
    DrawSolidStroke(FDC, FLook, Screen.Data(), APoints.size(),
                    CullsByBox(FDC, LineStyleDef(FLook.Style), false));
}

void TLinePainter::DrawPath(const TDocPath& APath, const std::vector<TLineGap>& AGaps)
{
    if (APath.size() < 2)
        return;
    const TLineStyleDef& Def = LineStyleDef(FLook.Style);
    const bool Cut = FLook.GapMode != lg_Off && !AGaps.empty();
    // Solid strokes are tried first, as they decide the cull from pixels they need anyway; the box
    // of document points is only worked out for the rest.
    if (DrawSolidStrokeOnce(FDC, FLook, Def, APath, Cut) ||
        PathOutsideImage(FDC, FLook, Def, APath, Cut))
        return;
    // A filled path is painted and outlined unbroken, without regard to its dash or gaps.
    if (FLook.Filled) {
        Polygon(APath);
        Polyline(APath);
        return;
    }
    // Bands leave before the gaps are handled, so gaps do not cut them.
    if (Def.Body == TStyleBody::Band) {
        DrawBand(APath, Def);
        return;
    }

    const auto Stroke = [&](const TDocPath& APiece) {
        if (Def.Body == TStyleBody::Pipe)
            DrawPipe(APiece, Def);
        else
            StrokePath(APiece, Def.Dash);
    };
    // Cut the path at its gaps; with arcs a half circle bridges each gap. Most lines have none,
    // and are one piece.
    std::vector<TDocPath> Pieces;
    // Each piece always holds its starting point, so the code below only has to add to the last
    // one.
    if (Cut)
        Pieces.push_back({APath[0]});
    else
        Stroke(APath);
    std::vector<std::pair<TDocPoint, TDocPoint>> Hops;
    const double G = Doc(LineGapHalfLength);
    for (std::size_t I = 1; Cut && I < APath.size(); ++I) {
        const TDocPoint& A = APath[I - 1];
        const TDocPoint& C = APath[I];
        const double L = Dist(A, C);
        std::vector<double> Ts;
        if (FLook.GapMode != lg_Off && L > 0)
            for (const TLineGap& Gap : AGaps)
                if (Gap.Segment == int(I - 1))
                    Ts.push_back(Gap.T);
        // The gaps come in any order, while the cutting below only moves forward along the
        // segment.
        std::sort(Ts.begin(), Ts.end());
        double Done = 0;
        for (double T : Ts) {
            // A gap is kept within its own segment and begins no earlier than the last one ended.
            // With L 10000, G 500 and gaps at 0.3 and 0.35, the first takes 2500 to 3500 and the
            // second only 3500 to 4000. A second gap at the same spot has nothing left and is
            // skipped.
            const double From = std::max(Done, T * L - G);
            const double To = std::min(L, T * L + G);
            if (To <= From)
                continue;
            Pieces.back().push_back(Lerp(A, C, From / L));
            Pieces.push_back({Lerp(A, C, To / L)});
            Hops.emplace_back(Lerp(A, C, From / L), Lerp(A, C, To / L));
            Done = To;
        }
        // The corner goes into the current piece, so a piece without gaps runs on over several
        // segments and keeps its dashes flowing.
        Pieces.back().push_back(C);
    }
    for (const TDocPath& Piece : Pieces)
        Stroke(Piece);
    if (Def.Body == TStyleBody::Pattern) {
        static constexpr TMarkKind Marks[] = {TMarkKind::Letters, TMarkKind::Cross,
                                              TMarkKind::Circle, TMarkKind::LetterL,
                                              TMarkKind::Slashes};
        // A pattern number past the list gives no mark, which leaves just the stroke.
        const TMarkKind Mark = FLook.Pattern < 5 ? Marks[FLook.Pattern] : TMarkKind::None;
        // For this body the line's distance is not a width but the spacing between marks. The
        // marks are placed along the uncut path, so gaps do not shift them.
        const Integer Spacing = FLook.Distance > 0 ? FLook.Distance : CustomPatternDefaultSpacing;
        DrawMarks(WithoutRepeats(APath), Mark, Doc(Spacing), Doc(PatternMarkSize));
    }
    if (FLook.GapMode != lg_GapWithArc)
        return;
    for (const auto& [From, To] : Hops) {
        // The bridge rises towards the top of the page (to the left of a vertical gap).
        const TDocPoint Centre = Lerp(From, To, 0.5);
        const double R = Dist(From, To) / 2;
        double A0 = std::atan2(From.Y - Centre.Y, From.X - Centre.X);
        // A gap from left to right starts at the angle pi and turns by -pi, passing pi / 2; one
        // from right to left starts at 0 and turns by +pi, passing the same point. Both therefore
        // bulge towards greater Y.
        const double Sweep = std::cos(A0) > 0 ? Pi : -Pi;
        TDocPath Arc;
        for (int K = 0; K <= ArcLineSteps; ++K) {
            const double A = A0 + Sweep * K / ArcLineSteps;
            Arc.push_back({Centre.X + R * std::cos(A), Centre.Y + R * std::sin(A), Centre.Z});
        }
        StrokePath(Arc, TDashKind::Solid);
    }
}

void TLinePainter::DrawFlowArrow(const TDocPoint& From, const TDocPoint& To)
{
    const double L = Dist(From, To);
    const double Len = Doc(LineArrowLength);
    // A segment shorter than the arrow gets none, nor does one seen so small that the arrow would
    // be under two pixels.
    if (L < Len || Len * PixelsPerDoc() < 2)
        return;
    const double Ux = (To.X - From.X) / L, Uy = (To.Y - From.Y) / L;
    // Puts the middle of the arrow, not its tip, on the middle of the segment. For L 10000 and Len
    // 2000 the tip is at 0.6, which is 6000, and the base at 4000.
    const TDocPoint Tip = Lerp(From, To, (L + Len) / 2 / L);
    const double W = Doc(LineArrowHalfWidth);
    Polygon({Tip, Moved(Tip, Ux, Uy, -Len, W), Moved(Tip, Ux, Uy, -Len, -W)});
}

void TLinePainter::DrawInsulation(const TDocPoint& From, const TDocPoint& To)
{
    const double L = Dist(From, To);
    if (L <= 0)
        return;
    const double Ux = (To.X - From.X) / L, Uy = (To.Y - From.Y) / L;
    // The box covers the middle half of the segment up to a fixed greatest length. A segment of
    // 8000 with no limit reached gets a box from 2000 to 6000.
    const double Band = std::min(L / 2, Doc(InsulationMaxLength));
    const double O = Doc(InsulationOffset);
    const TDocPoint S = Lerp(From, To, (L - Band) / 2 / L);
    Polyline({Moved(S, Ux, Uy, 0, O), Moved(S, Ux, Uy, Band, O), Moved(S, Ux, Uy, Band, -O),
              Moved(S, Ux, Uy, 0, -O), Moved(S, Ux, Uy, 0, O)});
    const double Step = SpacingOnScreen(Doc(InsulationHatchStep));
    // Each stroke crosses from the right side to the left while moving O forward; the condition
    // keeps its far end within the box.
    for (double A = 0; A + O <= Band; A += Step)
        Segment(Moved(S, Ux, Uy, A, -O), Moved(S, Ux, Uy, A + O, O));
}

// The state is read in the initialisers, before the colours are switched. The control is held by
// reference and must outlive the scope.
TEraseColorsScope::TEraseColorsScope(TDrawControl& ADCt)
    : FDC(ADCt), FWasErasing(ADCt.UndrawColors()), FWasBlack(ADCt.BlackColors())
{
    FDC.SetColorsUndraw();
}

TEraseColorsScope::~TEraseColorsScope()
{
    // An outer scope, or the caller, was already erasing, so the colours stay as they are and
    // nested scopes do not end the erasing early.
    if (FWasErasing)
        return;
    FDC.RestoreColors();
    if (FWasBlack)
        FDC.SetBlackColors(true);
}

// ---------------------------------------------------------------------------------------------
// Paths of curved and arc lines

namespace {

TDocPoint ToDoc(const T3DLongPoint& P)
{
    return {double(P.X), double(P.Y), double(P.Z)};
}

} // namespace

// The curve passes through every given point, as T = 1 yields P2 exactly. K starts at 1 because
// the segment's first point is already there, so N points give 1 + (N - 1) * CurveStepsPerSegment.
TDocPath CurvedPath(const std::vector<T3DLongPoint>& APoints)
{
    TDocPath R;
    const std::size_t N = APoints.size();
    if (N == 0)
        return R;
    R.push_back(ToDoc(APoints[0]));
    // Catmull-Rom through the points; the ends repeat themselves as outer control points.
    for (std::size_t I = 0; I + 1 < N; ++I) {
        const TDocPoint P0 = ToDoc(APoints[I == 0 ? 0 : I - 1]);
        const TDocPoint P1 = ToDoc(APoints[I]);
        const TDocPoint P2 = ToDoc(APoints[I + 1]);
        const TDocPoint P3 = ToDoc(APoints[I + 2 < N ? I + 2 : N - 1]);
        for (int K = 1; K <= CurveStepsPerSegment; ++K) {
            const double T = double(K) / CurveStepsPerSegment;
            const double T2 = T * T, T3 = T2 * T;
            // Applied to X and Y alike, while Z runs straight between the points. For two points
            // at 0 and 100 the end values repeat, and T = 0.25 gives 0.5 * (25 + 18.75 - 3.125) =
            // 20.3, a slow start, with 50 at T = 0.5.
            auto C = [&](double A, double B, double Cc, double Dd) {
                return 0.5 * (2 * B + (-A + Cc) * T + (2 * A - 5 * B + 4 * Cc - Dd) * T2 +
                              (-A + 3 * B - 3 * Cc + Dd) * T3);
            };
            R.push_back(
                {C(P0.X, P1.X, P2.X, P3.X), C(P0.Y, P1.Y, P2.Y, P3.Y), P1.Z + (P2.Z - P1.Z) * T});
        }
    }
    return R;
}

TDocPath ArcLinePath(const std::vector<T3DLongPoint>& APoints)
{
    TDocPath R;
    if (APoints.empty())
        return R;
    R.push_back(ToDoc(APoints[0]));
    for (std::size_t I = 1; I < APoints.size(); ++I) {
        const TDocPoint A = ToDoc(APoints[I - 1]);
        const TDocPoint C = ToDoc(APoints[I]);
        const TDocPoint Mid = Lerp(A, C, 0.5);
        const double Radius = Dist(A, C) / 2;
        // Points at one spot in the plane make no arc and add nothing, even if their Z differs.
        if (Radius == 0)
            continue;
        // Counter-clockwise from the start point: the half circle right of the direction.
        const double A0 = std::atan2(A.Y - Mid.Y, A.X - Mid.X);
        for (int K = 1; K <= ArcLineSteps; ++K) {
            const double Ang = A0 + Pi * K / ArcLineSteps;
            R.push_back({Mid.X + Radius * std::cos(Ang), Mid.Y + Radius * std::sin(Ang),
                         A.Z + (C.Z - A.Z) * K / ArcLineSteps});
        }
        // Replaces the last computed point by the given one, so that rounding in the sine and
        // cosine leaves no small step where the next arc begins.
        R.back() = C;
    }
    return R;
}
