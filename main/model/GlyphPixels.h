#pragma once

#include "model/FontDef.h"
#include "platform/graphics/GraphicsTypes.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Puts the font points of one text onto the screen: each point is scaled to the character size,
// leant for italics and shifted along the base line, turned about the start point and rounded to
// document units, then taken through the drawing context's plain conversion (ScrX, ScrY).
//
// For a text in a quarter-turn direction most of that work is the same for every text of one
// size: a character's point lies a whole number of document units from where the character
// starts, or exactly half-way between two (then the half rounds to the even unit, which depends
// on where the text lies). GlyphOffsets finds these offsets once; Convert then only adds them
// and does the screen conversion, with the same pixels as Pixel gives. A point just beside a
// half, whose rounding depends on the size of the sums, keeps the exact conversion.
struct TGlyphOffset {
    // Twice the offset along the base line and up, in document units.
    std::int32_t X2 = 0, Y2 = 0;
    // Set for a point that needs the exact conversion.
    bool Exact = true;
    // The offset rounded to whole units from a start of either parity (halves round to the
    // even sum): [0] along from an even start, [1] from an odd one, [2] and [3] up.
    double Units[4] = {};
};

// The offsets of one character's points and their bounds (of the points without Exact).
struct TGlyphOffsets {
    std::vector<TGlyphOffset> Points;
    std::int32_t MinX2 = 0, MaxX2 = 0, MinY2 = 0, MaxY2 = 0;
    // Some point of the polylines needs the exact conversion (whoever fills Points clears it
    // when none does; the slots between polylines are Exact and do not count).
    bool AnyExact = true;
    // Every command of the character is an open polyline (none filled, no circle): whoever
    // fills Points sets it.
    bool StrokesOnly = false;
    // Sets the bounds once the points are in.
    void FindBounds();
};

// On an axis of a whole scale N from a whole Lo (TAxisMap::WholeDiv) a unit D lies in pixel
// round((D - Lo) / N), and D - Lo = qN + r: a character whose start lies r units into the q-th
// pixel puts its points q pixels on from where the same character at r in pixel 0 puts them, but
// for the halves, which round by the parity of q. So the steps of a character's points from
// pixel q hang on r, the parities of q and of the start (which offsets it takes) and the turn,
// and are the same wherever it lies: worked out once, they serve every character of that kind.
class TGlyphSteps {
public:
    static constexpr std::uint32_t None = ~std::uint32_t(0);
    // The steps kept for the character AGlyph (by its address) and AKey, or None.
    std::uint32_t Find(const void* AGlyph, std::uint64_t AKey) const
    {
        if (FSlots.empty())
            return None;
        for (std::size_t I = Hash(AGlyph, AKey);; I = (I + 1) & FMask) {
            const TSlot& S = FSlots[I];
            if (S.Glyph == AGlyph && S.Key == AKey)
                return S.At;
            if (!S.Glyph)
                return None;
        }
    }
    // Room for ACount steps kept under AGlyph and AKey (not kept yet): their index.
    std::uint32_t Add(const void* AGlyph, std::uint64_t AKey, std::size_t ACount);
    const std::int32_t* Data() const { return FSteps.data(); }
    std::int32_t* Data() { return FSteps.data(); }
    // Forgets every character's steps and stamps: call when the offsets they were made from go.
    void Clear();
    // Clears past a size worth keeping; call between texts, never between Find and Data.
    void Trim()
    {
        if (FSteps.size() > StepLimit || FStampPixels.size() > StampPixelLimit)
            Clear();
    }

    // The pixels a stepped character's strokes set, as offsets from its start pixel in rows of
    // some length, kept under the character, the keys of both axes' steps (TGlyphPixels::
    // StepKeys) and the row length: the steps fix every point's pixel from the start pixel.
    struct TStamp {
        std::uint32_t At = 0, Count = 0; // in StampPixels
        // The box of the strokes' points from the start pixel, Right and Bottom their own.
        std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
        bool Usable = false; // false: the character is drawn by its strokes
    };
    const TStamp* FindStamp(const void* AGlyph, std::uint64_t AKeyX, std::uint64_t AKeyY,
                            std::int64_t AStride) const
    {
        if (FStampSlots.empty())
            return nullptr;
        for (std::size_t I = StampHash(AGlyph, AKeyX, AKeyY);; I = (I + 1) & FStampMask) {
            const TStampSlot& S = FStampSlots[I];
            if (S.Glyph == AGlyph && S.KeyX == AKeyX && S.KeyY == AKeyY && S.Stride == AStride)
                return &S.Stamp;
            if (!S.Glyph)
                return nullptr;
        }
    }
    // A new stamp under the keys (not kept yet), valid until the next; its pixels go to the end
    // of StampPixels.
    TStamp& AddStamp(const void* AGlyph, std::uint64_t AKeyX, std::uint64_t AKeyY,
                     std::int64_t AStride);
    std::vector<std::int32_t>& StampPixels() { return FStampPixels; }
    const std::int32_t* StampPixels(const TStamp& AStamp) const
    {
        return FStampPixels.data() + AStamp.At;
    }
    // Changes whenever the stamps are forgotten.
    std::uint64_t StampGeneration() const { return FStampGeneration; }

private:
    static constexpr std::size_t StepLimit = std::size_t(1) << 21;
    static constexpr std::size_t StampPixelLimit = std::size_t(1) << 21;
    struct TStampSlot {
        const void* Glyph = nullptr;
        std::uint64_t KeyX = 0, KeyY = 0;
        std::int64_t Stride = 0;
        TStamp Stamp;
    };
    std::size_t StampHash(const void* AGlyph, std::uint64_t AKeyX, std::uint64_t AKeyY) const
    {
        const std::uint64_t H = (std::uint64_t(reinterpret_cast<std::uintptr_t>(AGlyph)) ^
                                 (AKeyX ^ AKeyY * 0xD6E8FEB86659FD93ULL) * 0x9E3779B97F4A7C15ULL) *
                                0xD6E8FEB86659FD93ULL;
        return std::size_t(H >> 32) & FStampMask;
    }
    void ClearStamps();
    std::vector<TStampSlot> FStampSlots; // open addressing, a power of two, at most half full
    std::size_t FStampMask = 0, FStampsUsed = 0;
    std::vector<std::int32_t> FStampPixels;
    std::uint64_t FStampGeneration = 0;
    struct TSlot {
        const void* Glyph = nullptr;
        std::uint64_t Key = 0;
        std::uint32_t At = 0;
    };
    std::size_t Hash(const void* AGlyph, std::uint64_t AKey) const
    {
        const std::uint64_t H = (std::uint64_t(reinterpret_cast<std::uintptr_t>(AGlyph)) ^
                                 AKey * 0x9E3779B97F4A7C15ULL) *
                                0xD6E8FEB86659FD93ULL;
        return std::size_t(H >> 32) & FMask;
    }
    std::vector<TSlot> FSlots; // open addressing, a power of two, at most half full
    std::size_t FMask = 0, FUsed = 0;
    std::vector<std::int32_t> FSteps;
};

// Base + Sign x round((D - Lo) x Inverse) for whole document units D.
struct TAxisMap {
    double Lo = 0, Inverse = 0;
    std::int32_t Base = 0, Sign = 0;
    // A whole number of units a pixel from a whole Lo (else 0): then every quotient is a whole
    // number of 1/Div from a half, far more than the product errs by, and only an exact half
    // may round the wrong way; PixelMended finds those by the remainder.
    double WholeDiv = 0;
    // With WholeDiv, as TGlyphPixels::Step takes it: the scale and the whole Lo, and of a key of
    // steps the scale and the sign, and where the parity of q goes (nowhere for an odd scale).
    std::int64_t StepDiv = 0, StepLo = 0;
    std::uint64_t StepKey = 0, StepQOdd = 0;
    std::int32_t Pixel(std::int64_t D) const
    {
        // Adding 1.5 x 2^52 rounds half to even and leaves the whole number in the low bits.
        const double Q = (double(D) - Lo) * Inverse + RoundShift;
        return Base + Sign * LowBits(Q);
    }
    std::int32_t PixelMended(std::int64_t D) const
    {
        const double N = double(D) - Lo;
        const double P = N * Inverse, Q = P + RoundShift;
        std::int32_t K = LowBits(Q);
        // Only a product near a half looks at the remainder, off the path of the result.
        if (std::abs(P - (Q - RoundShift)) > NearHalf) [[unlikely]] {
            // Whole numbers below 2^53: the remainder is exact.
            const double Rem = N - double(K) * WholeDiv;
            if (2 * std::abs(Rem) == WholeDiv && (K & 1) != 0)
                K += Rem > 0 ? 1 : -1; // a half rounds to the even neighbour
        }
        return Base + Sign * K;
    }

private:
    static constexpr double RoundShift = 6755399441055744.0; // 1.5 x 2^52
    static constexpr double NearHalf = 0.5 - 1.0 / 65536;
    static std::int32_t LowBits(double Q)
    {
        std::int64_t Bits;
        __builtin_memcpy(&Bits, &Q, sizeof Bits);
        return std::int32_t(Bits);
    }
};

// One axis of the plain conversion, Base + Sign x round((D - Lo) / Div) for whole document units
// D. The quotient is taken as a product with the reciprocal, which rounds the same unless the
// quotient lies within a hair of a half; the axis knows the pixel edges that some whole D lies
// that near to, so a run of points that meets none of them needs no check. A whole scale from a
// whole Lo (Map().WholeDiv set) is clean everywhere through PixelMended.
class TPixelAxis {
public:
    // Asked for every line of text drawn: inline.
    bool Matches(double ALo, double ADiv, double ABase, int ASign, int APixels) const
    {
        return FPixels >= 0 && ALo == FMap.Lo && ADiv == FDiv && ABase == FBaseAsSet &&
               ASign == FMap.Sign && APixels == FPixels;
    }
    // APixels: the window's extent; edges are known for three times that around the window.
    void Set(double ALo, double ADiv, double ABase, int ASign, int APixels);
    // Whether Pixel gives the conversion's own result for every D in [A, B].
    bool Clean(std::int64_t A, std::int64_t B) const;
    // The conversion, right for the D that Clean passes.
    const TAxisMap& Map() const { return FMap; }

private:
    TAxisMap FMap;
    double FDiv = 0, FBaseAsSet = 0;
    int FPixels = -1;
    bool FWhole = false;
    std::int64_t FFirstEdge = 0;           // the edge after pixel FFirstEdge comes first
    std::vector<std::int32_t> FNearBefore; // edges too near a whole D, counted up to each edge
    double FCleanSpan = 0;                 // no wider span of units is clean
};

struct TGlyphPixels {
    double UX = 1, UY = 1, Slant = 0; // document units per font unit; lean per font unit up
    double Cos = 1, Sin = 0;          // the text's direction
    double PosX = 0, PosY = 0;        // the start point, document units
    double LoX = 0, LoY = 0, DivX = 1, DivY = 1, Left = 0, Bottom = 0; // the plain conversion
    // The same conversion's axes (Set with Left, +1 and Bottom, -1), or nil.
    const TPixelAxis* AxisX = nullptr;
    const TPixelAxis* AxisY = nullptr;
    // Where characters' steps on whole axes are kept, or nil (Step then finds none).
    TGlyphSteps* Steps = nullptr;

    // Call after setting the fields, the axes and Steps: takes the direction apart for Convert
    // and Step (the axes are not set anew before the text's points are converted).
    void Prepare();
    // Whether Convert may use a character's offsets at AShift along the base line. Asked for
    // every character: inline.
    bool TakesOffsets(double AShift) const
    {
        // Offsets and start points stay below these, so that every sum on the way to a document
        // unit is below 2^32 and rounds by less than 2^-20 in all.
        constexpr double StartLimit = 1073741824.0; // 2^30
        return (FCos != 0 || FSin != 0) && std::abs(PosX) < StartLimit &&
               std::abs(PosY) < StartLimit && TakesShift(AShift);
    }
    // The part of TakesOffsets that changes along a text: once TakesOffsets(0) holds, the
    // characters' own test.
    static bool TakesShift(double AShift)
    {
        constexpr double ShiftLimit = 536870912.0; // 2^29
        return std::abs(AShift) < ShiftLimit && AShift == double(std::int64_t(AShift));
    }
    // Whether the axes convert every point of the character at AShift without checks; false
    // for the text's characters after one that is not.
    bool Clean(const TGlyphOffsets& AGlyph, double AShift);

    // The pixel of the point (X, Y) of the text's own frame (document units from the start
    // point); ERangeError when it lies outside the integer range.
    TPoint Pixel(double X, double Y) const;
    // The pixels of ACount font points of a character whose frame starts AShift along the base
    // line, point by point as Pixel gives them (ERangeError at the first outside). AOffsets, when
    // given (TakesOffsets true), are the points' offsets from GlyphOffsets; AClean as Clean gave
    // it for their character.
    void Convert(const TShortPoint* APoints, const TGlyphOffset* AOffsets, std::size_t ACount,
                 double AShift, bool AClean, TPoint* AOut) const;

    // A character's pixels on whole axes: a start pixel and steps from it by point index.
    struct TStepped {
        std::int32_t X = 0, Y = 0;
        const std::int32_t* StepsX = nullptr;
        const std::int32_t* StepsY = nullptr;
    };
    // For a character that TakesOffsets at AShift: its steps on both axes when both are whole
    // and it lies within reach of them (made on first use), else false. Needs no Clean: the
    // steps are exact. They stay valid until the next call.
    bool Step(const TGlyphOffsets& AGlyph, double AShift, TStepped& AOut);
    // Of a character that Step takes: the start pixel that Step gives and the keys of its
    // steps on both axes, without looking the steps up; false where Step is.
    struct TStepKeys {
        std::int32_t X = 0, Y = 0;
        std::uint64_t KeyX = 0, KeyY = 0;
    };
    // Asked for every character laid on: inline, and the axis across the base line, on which
    // every character of the text starts at the same unit, is worked out once per text.
    bool StepKeys(double AShift, TStepKeys& AOut)
    {
        if (!FStepping)
            return false;
        if (!FCrossKnown) [[unlikely]]
            FindCross();
        if (!FCrossInReach)
            return false;
        const std::int64_t Along = std::int64_t(AShift);
        TAxisStart A;
        if (FCos != 0) {
            const std::int64_t X = std::int64_t(PosX) + FCos * Along;
            if (!AxisStart(AxisX->Map(), X, int(X & 1), double(FCos), A))
                return false;
            AOut = TStepKeys{A.Pixel, FCross.Pixel, A.Key, FCross.Key};
        } else {
            const std::int64_t Y = std::int64_t(PosY) + FSin * Along;
            if (!AxisStart(AxisY->Map(), Y, int(Y & 1), double(FSin), A))
                return false;
            AOut = TStepKeys{FCross.Pixel, A.Pixel, FCross.Key, A.Key};
        }
        return true;
    }
    // Whether Step may take any character of the text: both axes whole, Steps given.
    bool Stepping() const { return FStepping; }
    // The same pixels as Convert for ACount points from index AFirst of a character that Step
    // gave AStepped for, at the same shift.
    void ConvertStepped(const TStepped& AStepped, const TGlyphOffsets& AGlyph,
                        const TShortPoint* APoints, std::size_t AFirst, std::size_t ACount,
                        double AShift, TPoint* AOut) const
    {
        const std::int32_t* SX = AStepped.StepsX + AFirst;
        const std::int32_t* SY = AStepped.StepsY + AFirst;
        std::size_t I = 0;
#if defined(__SSE2__)
        // Two points at a time: the steps of both axes interleaved and the start pixel added.
        const __m128i Start = _mm_set_epi32(AStepped.Y, AStepped.X, AStepped.Y, AStepped.X);
        for (; I + 2 <= ACount; I += 2) {
            const __m128i X = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(SX + I));
            const __m128i Y = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(SY + I));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(AOut + I),
                             _mm_add_epi32(Start, _mm_unpacklo_epi32(X, Y)));
        }
#endif
        for (; I < ACount; ++I)
            AOut[I] = TPoint{AStepped.X + SX[I], AStepped.Y + SY[I]};
        if (AGlyph.AnyExact) [[unlikely]]
            ExactPoints(APoints, AGlyph.Points.data() + AFirst, ACount, AShift, AOut);
    }

private:
    // Pixel of the font point AP of a character at AShift.
    TPoint FontPixel(const TShortPoint& AP, double AShift) const
    {
        return Pixel(AShift + AP.X * UX + AP.Y * Slant, AP.Y * UY);
    }
    // The points among ACount that need the exact conversion, converted so.
    void ExactPoints(const TShortPoint* APoints, const TGlyphOffset* AOffsets, std::size_t ACount,
                     double AShift, TPoint* AOut) const;
    // The character's start in whole units on each axis, and which offset (along or up, with
    // which sign) each adds.
    struct TStart {
        std::int64_t X, Y;
        int UnitX, UnitY;
        double TurnX, TurnY;
    };
    TStart StartOf(double AShift) const;
    // Document units found clean on either axis, wider than one character so that the next
    // characters of the text need no look at the axis.
    struct TCleanRun {
        std::int64_t From = 1, To = 0;
        bool Take(const TPixelAxis& AAxis, std::int64_t A, std::int64_t B)
        {
            return (A >= From && B <= To) || Widen(AAxis, A, B);
        }
        bool Widen(const TPixelAxis& AAxis, std::int64_t A, std::int64_t B);
    };
    int FCos = 0, FSin = 0; // the direction in whole numbers, both 0 unless a quarter turn
    double FInvX = 1, FInvY = 1;
    TCleanRun FCleanX, FCleanY;
    // A character of this text was not clean. Its neighbours then seldom are (a scale that puts
    // pixel edges near whole units puts them near every few units), and the checked conversion
    // gives the same pixels: the rest of the text is not looked at.
    bool FNotClean = false;
    // The axes' maps as the clean conversion takes them, lane X then Y, taken by Clean from the
    // axes in FCleanFrom when it first finds a character clean after Prepare; filled only then.
    struct TCleanLanes {
        double Lo[2], Inverse[2], Base[2], Sign[2];
        bool AnyMended;
    } FClean;
    const TPixelAxis* FCleanFrom[2] = {nullptr, nullptr};
    // Of an axis of a whole scale and a character starting at AStart: the pixel of the q-th
    // pixel, the remainder, and the key of the steps from it; false out of reach.
    struct TAxisStart {
        std::int32_t Pixel;
        std::uint64_t Key;
        std::int64_t Q, R;
    };
    [[gnu::always_inline]] static bool AxisStart(const TAxisMap& AMap, std::int64_t AStart,
                                                 int AUnit, double ATurn, TAxisStart& AOut)
    {
        // D - Lo = QN + R with 0 <= R < N; the product is off by less than one either way.
        const std::int64_t Div = AMap.StepDiv, S = AStart - AMap.StepLo;
        std::int64_t Q = std::int64_t(double(S) * AMap.Inverse);
        std::int64_t R = S - Q * Div;
        if (R < 0) {
            --Q;
            R += Div;
        } else if (R >= Div) {
            ++Q;
            R -= Div;
        }
        // Far out the quotients leave the range the exact conversion is sure of.
        constexpr std::int64_t QLimit = std::int64_t(1) << 28;
        if (Q <= -QLimit || Q >= QLimit) [[unlikely]]
            return false;
        AOut.Pixel = std::int32_t(AMap.Base + AMap.Sign * Q);
        AOut.Key = AMap.StepKey | std::uint64_t(R) << 24 | std::uint64_t(AUnit) << 3 |
                   std::uint64_t(ATurn < 0) << 2 | (std::uint64_t(Q) & AMap.StepQOdd);
        AOut.Q = Q;
        AOut.R = R;
        return true;
    }
    // The start of the axis across the base line (of a text in a quarter turn that Stepping).
    [[gnu::noinline]] void FindCross();
    TAxisStart FCross{};
    bool FCrossKnown = false, FCrossInReach = false; // FCross found since Prepare, and in reach
    // The same and the index of the character's steps from it (None out of reach).
    [[gnu::always_inline]] static std::uint32_t
    StepsOn(TGlyphSteps& ASteps, const TGlyphOffsets& AGlyph, const TAxisMap& AMap,
            std::int64_t AStart, int AUnit, double ATurn, std::int32_t& APixel);
    [[gnu::noinline]] static std::uint32_t
    MakeSteps(TGlyphSteps& ASteps, const TGlyphOffsets& AGlyph, const TAxisMap& AMap,
              std::uint64_t AKey, std::int64_t AQ, std::int64_t AR, int AUnit, double ATurn);
    bool FStepping = false; // both axes whole, Steps given (set by Prepare)
};

// The offsets of ACount font points at that size and slant.
void GlyphOffsets(const TShortPoint* APoints, std::size_t ACount, double UX, double UY,
                  double Slant, TGlyphOffset* AOffsets);
