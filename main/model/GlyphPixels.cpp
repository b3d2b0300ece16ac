#include "model/GlyphPixels.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Offsets and start points stay below these, so that every sum on the way to a document unit
// is below 2^32 and rounds by less than 2^-20 in all.
constexpr double OffsetLimit = 268435456.0; // 2^28
constexpr double StartLimit = 1073741824.0; // 2^30 (TGlyphPixels::TakesOffsets)
// A value at least this much away from a half rounds to the same whole number wherever the
// text lies.
constexpr double TieMargin = 0.5 - 1.0 / 65536;
// Pixel quotients are taken as a product with the reciprocal, which lies within 2^-21 of the
// quotient below this; a product near a half takes the division instead.
constexpr double QuotientLimit = 1073741824.0;    // 2^30
constexpr double RoundShift = 6755399441055744.0; // 1.5 x 2^52: adding it leaves no fraction
constexpr double WholeDivLimit = 1048576.0;       // 2^20

// Rounds half to even by the processor's rule, for values below 2^51.
double RoundSmall(double V)
{
    return (V + RoundShift) - RoundShift;
}

// Half of T rounded half to even.
std::int64_t Round2(std::int64_t T)
{
    const std::int64_t N = T >> 1;
    return N + (T & N & 1);
}

int WholeDirection(double V)
{
    return V == 1 ? 1 : V == -1 ? -1 : 0;
}

} // namespace

void TPixelAxis::Set(double ALo, double ADiv, double ABase, int ASign, int APixels)
{
    FMap.Lo = ALo;
    FMap.Inverse = 1 / ADiv;
    FMap.Sign = ASign;
    FMap.Base = 0;
    FMap.WholeDiv = 0;
    FMap.StepDiv = FMap.StepLo = 0;
    FMap.StepKey = FMap.StepQOdd = 0;
    FWhole = false;
    FDiv = ADiv;
    FPixels = APixels;
    FBaseAsSet = ABase;
    FNearBefore.clear();
    // A base or a scale that the reasoning below does not cover makes nothing clean.
    if (!(std::abs(ABase) < StartLimit && ABase == std::trunc(ABase) &&
          std::abs(ALo) < StartLimit && std::isfinite(FMap.Inverse) &&
          std::abs(ADiv) > 1.0 / 1024 && std::abs(ADiv) < StartLimit) ||
        APixels < 1 || APixels > 65536)
        return;
    FMap.Base = std::int32_t(ABase);
    // Below 2^20 units a pixel, a quotient that is not a half lies at least 1/Div from one, and
    // the product (under 2^30 pixels) errs by less than 2^-21.
    if (ADiv >= 1 && ADiv < WholeDivLimit && ADiv == std::trunc(ADiv) && ALo == std::trunc(ALo)) {
        FMap.WholeDiv = ADiv;
        FMap.StepDiv = std::int64_t(ADiv);
        FMap.StepLo = std::int64_t(ALo);
        FMap.StepKey = std::uint64_t(FMap.StepDiv) << 44 | std::uint64_t(ASign < 0) << 1;
        FMap.StepQOdd = FMap.StepDiv % 2 == 0 ? 1 : 0;
        FWhole = true;
        return;
    }
    // The pixel of a whole D is near the edge K + 1/2 when D lies within a 2^-16 part of Div of
    // D* = Lo + (K + 1/2) Div. D* is computed within 2^-20 here, so the test is wider by that.
    FFirstEdge = -std::int64_t(APixels);
    const std::int64_t Edges = 3 * std::int64_t(APixels);
    const double Near = std::abs(ADiv) / 32768 + 1.0 / 1048576;
    FNearBefore.resize(std::size_t(Edges) + 1);
    std::int32_t Count = 0;
    std::int64_t Free = 0, MostFree = 0; // edges in a row that lie near no whole unit
    for (std::int64_t K = 0; K < Edges; ++K) {
        FNearBefore[std::size_t(K)] = Count;
        const double Edge = ALo + (double(FFirstEdge + K) + 0.5) * ADiv;
        if (std::abs(Edge - std::nearbyint(Edge)) < Near) {
            ++Count;
            Free = 0;
        } else {
            MostFree = std::max(MostFree, ++Free);
        }
    }
    FNearBefore[std::size_t(Edges)] = Count;
    // A span of units this wide meets more edges than lie in a row near no unit, so a near one.
    FCleanSpan = double(MostFree + 2) * std::abs(ADiv);
    // Every edge near a whole unit (an even scale from just beside a whole unit, or one too
    // coarse for the whole path): no run of more than one pixel is clean, and asking for each
    // character would be wasted.
    if (Count == Edges)
        FNearBefore.clear();
}

bool TPixelAxis::Clean(std::int64_t A, std::int64_t B) const
{
    if (FNearBefore.empty() && !FWhole)
        return false;
    double QA = (double(A) - FMap.Lo) * FMap.Inverse, QB = (double(B) - FMap.Lo) * FMap.Inverse;
    if (QA > QB)
        std::swap(QA, QB);
    if (!(QA > -QuotientLimit && QB < QuotientLimit))
        return false;
    if (FWhole)
        return true;
    if (std::abs(double(B) - double(A)) >= FCleanSpan)
        return false;
    // The edges K + 1/2 within reach of [QA, QB] lie between the pixels of QA and QB widened
    // by a margin that QA and QB are far closer than.
    constexpr double Margin = 1.0 / 1024;
    const std::int64_t First = std::int64_t(RoundSmall(QA - Margin)) - FFirstEdge;
    const std::int64_t End = std::int64_t(RoundSmall(QB + Margin)) - FFirstEdge;
    if (First == End)
        return true;
    if (First < 0 || End >= std::int64_t(FNearBefore.size()))
        return false;
    return FNearBefore[std::size_t(End)] == FNearBefore[std::size_t(First)];
}

void TGlyphPixels::Prepare()
{
    FCos = WholeDirection(Cos);
    FSin = WholeDirection(Sin);
    if (!((FCos != 0 && Sin == 0) || (FSin != 0 && Cos == 0)))
        FCos = FSin = 0;
    FInvX = 1 / DivX;
    FInvY = 1 / DivY;
    FCleanX = FCleanY = TCleanRun();
    FNotClean = false;
    FCleanFrom[0] = FCleanFrom[1] = nullptr;
    FCrossKnown = false;
    FStepping = Steps && AxisX && AxisY && AxisX->Map().WholeDiv != 0 &&
                AxisY->Map().WholeDiv != 0 && (FCos != 0 || FSin != 0);
}

bool TGlyphPixels::TCleanRun::Widen(const TPixelAxis& AAxis, std::int64_t A, std::int64_t B)
{
    // A text goes on along one axis: look ahead by some characters' worth on both sides.
    const std::int64_t Ahead = 16 * (B - A + 1);
    if (AAxis.Clean(A - Ahead, B + Ahead)) {
        From = A - Ahead;
        To = B + Ahead;
        return true;
    }
    return AAxis.Clean(A, B);
}

bool TGlyphPixels::Clean(const TGlyphOffsets& AGlyph, double AShift)
{
    if (!AxisX || !AxisY || FNotClean)
        return false;
    const std::int64_t Shift2 = 2 * std::int64_t(AShift);
    const std::int64_t U0 = Shift2 + AGlyph.MinX2, U1 = Shift2 + AGlyph.MaxX2;
    const std::int64_t V0 = AGlyph.MinY2, V1 = AGlyph.MaxY2;
    // Of a quarter turn one of U and V gives each coordinate, with its sign.
    const auto Span = [](std::int64_t Base2, int Factor, std::int64_t Lo, std::int64_t Hi,
                         const TPixelAxis& Axis, TCleanRun& Run) {
        std::int64_t A = Base2 + Factor * Lo, B = Base2 + Factor * Hi;
        if (A > B)
            std::swap(A, B);
        return Run.Take(Axis, A >> 1, (B + 1) >> 1);
    };
    const std::int64_t X2 = 2 * std::int64_t(PosX), Y2 = 2 * std::int64_t(PosY);
    const bool XClean = FCos != 0 ? Span(X2, FCos, U0, U1, *AxisX, FCleanX)
                                  : Span(X2, -FSin, V0, V1, *AxisX, FCleanX);
    const bool Result = XClean && (FCos != 0 ? Span(Y2, FCos, V0, V1, *AxisY, FCleanY)
                                             : Span(Y2, FSin, U0, U1, *AxisY, FCleanY));
    FNotClean = !Result;
    // What the clean conversion takes of the axes, once per text instead of once per polyline.
    if (Result && (FCleanFrom[0] != AxisX || FCleanFrom[1] != AxisY)) {
        const TAxisMap& X = AxisX->Map();
        const TAxisMap& Y = AxisY->Map();
        FClean = TCleanLanes{{X.Lo, Y.Lo},
                             {X.Inverse, Y.Inverse},
                             {double(X.Base), double(Y.Base)},
                             {double(X.Sign), double(Y.Sign)},
                             X.WholeDiv != 0 || Y.WholeDiv != 0};
        FCleanFrom[0] = AxisX;
        FCleanFrom[1] = AxisY;
    }
    return Result;
}

TPoint TGlyphPixels::Pixel(double X, double Y) const
{
    const double DocX = RoundHalfEven(PosX + X * Cos - Y * Sin);
    const double DocY = RoundHalfEven(PosY + X * Sin + Y * Cos);
    const double PX = Left + RoundHalfEven((DocX - LoX) / DivX);
    const double PY = Bottom - RoundHalfEven((DocY - LoY) / DivY);
    if (!(std::abs(PX) < 2147483647.0 && std::abs(PY) < 2147483647.0))
        throw ERangeError(QStringLiteral("Range check error"));
    return TPoint{std::int32_t(PX), std::int32_t(PY)};
}

namespace {

// Both axes of a point at once: each lane is the scalar sum, product or comparison, bit for bit.
using TPair = double __attribute__((vector_size(16)));
using TPairInt = std::int32_t __attribute__((vector_size(8)));

// The lanes where Lo < V < Hi, one bit each (X the low one). A comparison's mask of the vector
// extensions is normalised on every use; the processor's own mask is not.
int WithinLanes(TPair Lo, TPair V, TPair Hi)
{
#if defined(__SSE2__)
    return _mm_movemask_pd(_mm_and_pd(_mm_cmplt_pd(Lo, V), _mm_cmplt_pd(V, Hi)));
#else
    return int(Lo[0] < V[0] && V[0] < Hi[0]) | int(Lo[1] < V[1] && V[1] < Hi[1]) << 1;
#endif
}

// Two lanes kept as doubles.
TPair Lanes(const double (&V)[2])
{
    return TPair{V[0], V[1]};
}

// A pair of whole numbers within the integer range as a pixel.
TPoint PixelOf(TPair V)
{
    const TPairInt I = __builtin_convertvector(V, TPairInt);
    return TPoint{I[0], I[1]};
}

} // namespace

TGlyphPixels::TStart TGlyphPixels::StartOf(double AShift) const
{
    // A quarter turn takes one of the offsets whole on each axis. The sum rounded from twice the
    // units is the start plus the offset rounded for the start's parity.
    const std::int64_t Along = std::int64_t(AShift);
    TStart S{std::int64_t(PosX), std::int64_t(PosY), 0, 2, double(FCos), double(FCos)};
    if (FCos != 0) {
        S.X += FCos * Along;
    } else {
        S.Y += FSin * Along;
        S.UnitX = 2;
        S.UnitY = 0;
        S.TurnX = -FSin;
        S.TurnY = FSin;
    }
    S.UnitX += int(S.X & 1);
    S.UnitY += int(S.Y & 1);
    return S;
}

void TGlyphPixels::Convert(const TShortPoint* APoints, const TGlyphOffset* AOffsets,
                           std::size_t ACount, double AShift, bool AClean, TPoint* AOut) const
{
    const auto Exact = [&](std::size_t I) { return FontPixel(APoints[I], AShift); };
    if (!AOffsets) {
        for (std::size_t I = 0; I < ACount; ++I)
            AOut[I] = Exact(I);
        return;
    }
    const TStart At = StartOf(AShift);
    const int UnitX = At.UnitX, UnitY = At.UnitY;
    const TPair Start{double(At.X), double(At.Y)}, Turn{At.TurnX, At.TurnY};
    const TPair Shift{RoundShift, RoundShift};
    // Points that take the exact conversion are done after the loop, which then calls nothing
    // and keeps its constants in registers; a run with more of them goes on in another call.
    constexpr std::size_t LaterLimit = 32;
    std::size_t Later[LaterLimit];
    std::size_t LaterCount = 0, I = 0;
    if (AClean) {
        // Copies: the stores to AOut could otherwise be taken to change them.
        const TPair Lo = Lanes(FClean.Lo), Inverse = Lanes(FClean.Inverse);
        const TPair Base = Lanes(FClean.Base), Sign = Lanes(FClean.Sign);
        // An axis that mends its halves (TAxisMap::PixelMended): a product near a half on either
        // axis takes both axes' own conversion.
        const bool AnyMended = FClean.AnyMended;
        constexpr double NearHalf = 0.5 - 1.0 / 65536;
        const TPair Near{NearHalf, NearHalf};
        for (; I < ACount && LaterCount < LaterLimit; ++I) {
            const TGlyphOffset& O = AOffsets[I];
            if (O.Exact) {
                Later[LaterCount++] = I;
                continue;
            }
            // Whole units below 2^31: every step is exact.
            const TPair D = Start + Turn * TPair{O.Units[UnitX], O.Units[UnitY]};
            // Within the integer range (Clean), so the pixel is Base + Sign x the rounded quotient.
            const TPair P = (D - Lo) * Inverse;
            const TPair K = (P + Shift) - Shift;
            if (AnyMended && WithinLanes(-Near, P - K, Near) != 3) [[unlikely]] {
                const std::int64_t DX = std::int64_t(D[0]), DY = std::int64_t(D[1]);
                const TAxisMap &MapX = AxisX->Map(), &MapY = AxisY->Map();
                AOut[I] = TPoint{MapX.WholeDiv != 0 ? MapX.PixelMended(DX) : MapX.Pixel(DX),
                                 MapY.WholeDiv != 0 ? MapY.PixelMended(DY) : MapY.Pixel(DY)};
                continue;
            }
            AOut[I] = PixelOf(Base + Sign * K);
        }
    } else {
        const TPair Lo{LoX, LoY}, Inverse{FInvX, FInvY}, Base{Left, Bottom}, Sign{1, -1};
        const TPair Quotients{QuotientLimit, QuotientLimit}, Ties{TieMargin, TieMargin};
        const TPair Pixels{2147483647.0, 2147483647.0};
        for (; I < ACount && LaterCount < LaterLimit; ++I) {
            const TGlyphOffset& O = AOffsets[I];
            if (!O.Exact) {
                const TPair D = Start + Turn * TPair{O.Units[UnitX], O.Units[UnitY]};
                const TPair Q = (D - Lo) * Inverse;
                const TPair R = (Q + Shift) - Shift;
                const TPair P = Base + Sign * R;
                // Both quotients in range and off a half, both pixels within the integer range.
                if ((WithinLanes(-Quotients, Q, Quotients) & WithinLanes(-Ties, Q - R, Ties) &
                     WithinLanes(-Pixels, P, Pixels)) == 3) {
                    AOut[I] = PixelOf(P);
                    continue;
                }
            }
            Later[LaterCount++] = I;
        }
    }
    for (std::size_t K = 0; K < LaterCount; ++K)
        AOut[Later[K]] = Exact(Later[K]);
    if (I < ACount)
        Convert(APoints + I, AOffsets + I, ACount - I, AShift, AClean, AOut + I);
}

void TGlyphPixels::ExactPoints(const TShortPoint* APoints, const TGlyphOffset* AOffsets,
                               std::size_t ACount, double AShift, TPoint* AOut) const
{
    for (std::size_t I = 0; I < ACount; ++I)
        if (AOffsets[I].Exact)
            AOut[I] = FontPixel(APoints[I], AShift);
}

inline std::uint32_t TGlyphPixels::StepsOn(TGlyphSteps& ASteps, const TGlyphOffsets& AGlyph,
                                           const TAxisMap& AMap, std::int64_t AStart, int AUnit,
                                           double ATurn, std::int32_t& APixel)
{
    TAxisStart A;
    if (!AxisStart(AMap, AStart, AUnit, ATurn, A))
        return TGlyphSteps::None;
    APixel = A.Pixel;
    const std::uint32_t At = ASteps.Find(&AGlyph, A.Key);
    return At != TGlyphSteps::None ? At
                                   : MakeSteps(ASteps, AGlyph, AMap, A.Key, A.Q, A.R, AUnit, ATurn);
}

std::uint32_t TGlyphPixels::MakeSteps(TGlyphSteps& ASteps, const TGlyphOffsets& AGlyph,
                                      const TAxisMap& AMap, std::uint64_t AKey, std::int64_t AQ,
                                      std::int64_t AR, int AUnit, double ATurn)
{
    const std::int64_t Div = AMap.StepDiv;
    const std::size_t Count = AGlyph.Points.size();
    const std::uint32_t At = ASteps.Add(&AGlyph, AKey, Count);
    std::int32_t* Out = ASteps.Data() + At;
    for (std::size_t I = 0; I < Count; ++I) {
        const TGlyphOffset& O = AGlyph.Points[I];
        if (O.Exact) {
            Out[I] = 0;
            continue;
        }
        // R + offset = MN + Rest with 0 <= Rest < N; a half rounds to the even one of the
        // pixels Q + M and Q + M + 1.
        const std::int64_t V = AR + std::int64_t(ATurn * O.Units[AUnit]);
        std::int64_t M = V / Div, Rest = V % Div;
        if (Rest < 0) {
            --M;
            Rest += Div;
        }
        const bool Up = 2 * Rest > Div || (2 * Rest == Div && ((AQ + M) & 1) != 0);
        Out[I] = AMap.Sign * std::int32_t(M + Up);
    }
    return At;
}

bool TGlyphPixels::Step(const TGlyphOffsets& AGlyph, double AShift, TStepped& AOut)
{
    if (!FStepping)
        return false;
    const TStart S = StartOf(AShift);
    const std::uint32_t AtX = StepsOn(*Steps, AGlyph, AxisX->Map(), S.X, S.UnitX, S.TurnX, AOut.X);
    if (AtX == TGlyphSteps::None)
        return false;
    const std::uint32_t AtY = StepsOn(*Steps, AGlyph, AxisY->Map(), S.Y, S.UnitY, S.TurnY, AOut.Y);
    if (AtY == TGlyphSteps::None)
        return false;
    // Both made before either is looked at: making one may move the other.
    AOut.StepsX = Steps->Data() + AtX;
    AOut.StepsY = Steps->Data() + AtY;
    return true;
}

void TGlyphPixels::FindCross()
{
    FCrossKnown = true;
    const TStart S = StartOf(0);
    FCrossInReach = FCos != 0 ? AxisStart(AxisY->Map(), S.Y, S.UnitY, S.TurnY, FCross)
                              : AxisStart(AxisX->Map(), S.X, S.UnitX, S.TurnX, FCross);
}

namespace {

// The tables of TGlyphSteps: open addressing, a power of two of slots at most half full, a slot
// with a nil Glyph free. The free slot for a hash.
template <typename TSlot>
TSlot& FreeSlot(std::vector<TSlot>& ASlots, std::size_t AMask, std::size_t AHash)
{
    for (std::size_t I = AHash;; I = (I + 1) & AMask)
        if (!ASlots[I].Glyph)
            return ASlots[I];
}

// Room for one more among AUsed slots, the table grown and its slots placed anew by AHash.
template <typename TSlot, typename THash>
void MakeRoom(std::vector<TSlot>& ASlots, std::size_t& AMask, std::size_t AUsed, THash AHash)
{
    if (2 * (AUsed + 1) <= ASlots.size())
        return;
    std::vector<TSlot> Old = std::move(ASlots);
    ASlots.assign(std::max<std::size_t>(1024, 2 * Old.size()), TSlot{});
    AMask = ASlots.size() - 1;
    for (const TSlot& S : Old)
        if (S.Glyph)
            FreeSlot(ASlots, AMask, AHash(S)) = S;
}

} // namespace

std::uint32_t TGlyphSteps::Add(const void* AGlyph, std::uint64_t AKey, std::size_t ACount)
{
    MakeRoom(FSlots, FMask, FUsed, [this](const TSlot& S) { return Hash(S.Glyph, S.Key); });
    const std::uint32_t At = std::uint32_t(FSteps.size());
    FreeSlot(FSlots, FMask, Hash(AGlyph, AKey)) = TSlot{AGlyph, AKey, At};
    ++FUsed;
    FSteps.resize(FSteps.size() + ACount);
    return At;
}

void TGlyphSteps::Clear()
{
    FSlots.clear();
    FMask = 0;
    FUsed = 0;
    FSteps.clear();
    ClearStamps();
}

TGlyphSteps::TStamp& TGlyphSteps::AddStamp(const void* AGlyph, std::uint64_t AKeyX,
                                           std::uint64_t AKeyY, std::int64_t AStride)
{
    MakeRoom(FStampSlots, FStampMask, FStampsUsed,
             [this](const TStampSlot& S) { return StampHash(S.Glyph, S.KeyX, S.KeyY); });
    TStampSlot& S = FreeSlot(FStampSlots, FStampMask, StampHash(AGlyph, AKeyX, AKeyY));
    S = TStampSlot{AGlyph, AKeyX, AKeyY, AStride, TStamp{}};
    S.Stamp.At = std::uint32_t(FStampPixels.size());
    ++FStampsUsed;
    return S.Stamp;
}

void TGlyphSteps::ClearStamps()
{
    FStampSlots.clear();
    FStampMask = 0;
    FStampsUsed = 0;
    FStampPixels.clear();
    ++FStampGeneration;
}

void TGlyphOffsets::FindBounds()
{
    bool Any = false;
    for (const TGlyphOffset& O : Points) {
        if (O.Exact)
            continue;
        MinX2 = Any ? std::min(MinX2, O.X2) : O.X2;
        MaxX2 = Any ? std::max(MaxX2, O.X2) : O.X2;
        MinY2 = Any ? std::min(MinY2, O.Y2) : O.Y2;
        MaxY2 = Any ? std::max(MaxY2, O.Y2) : O.Y2;
        Any = true;
    }
}

namespace {

// Twice the whole or half unit V rounds to wherever it is added, if that holds.
bool Offset2(double V, bool Halves, std::int32_t& AOut)
{
    if (Halves) {
        // A sum of halves below 2^52 is exact: a half stays a half and rounds to even.
        AOut = std::int32_t(2 * V);
        return true;
    }
    const double R = RoundSmall(V);
    if (!(std::abs(V - R) < TieMargin))
        return false;
    AOut = std::int32_t(2 * R);
    return true;
}

bool IsHalves(double V)
{
    return 2 * V == std::trunc(2 * V);
}

} // namespace

void GlyphOffsets(const TShortPoint* APoints, std::size_t ACount, double UX, double UY,
                  double Slant, TGlyphOffset* AOffsets)
{
    for (std::size_t I = 0; I < ACount; ++I) {
        TGlyphOffset& O = AOffsets[I];
        O.Exact = true;
        // The same products as the drawing takes; only their sums are formed anew.
        const double A = APoints[I].X * UX, B = APoints[I].Y * Slant, Y = APoints[I].Y * UY;
        if (!(std::abs(A) < OffsetLimit && std::abs(B) < OffsetLimit && std::abs(Y) < OffsetLimit))
            continue;
        if (Offset2(A + B, IsHalves(A) && IsHalves(B), O.X2) && Offset2(Y, IsHalves(Y), O.Y2)) {
            O.Exact = false;
            // Twice a start of parity P is 4k + 2P; 4k keeps the side a half rounds to.
            for (int P = 0; P < 2; ++P) {
                O.Units[P] = double(Round2(O.X2 + 2 * P) - P);
                O.Units[2 + P] = double(Round2(O.Y2 + 2 * P) - P);
            }
        }
    }
}
