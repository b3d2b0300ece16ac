/*
 * Converts quantities, designation orders, scales and pen widths to and from compact integer or
 * text forms. Quantities and scales that make no sense raise ERangeError, while orders, words and
 * pen widths are replaced by a valid value. The encoding and decoding routines are pairs and have
 * to be changed together.
 */
#include "foundation/Quantities.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double MaxInt = 2147483647.0;

QString Number(double V)
{
    return QString::number(V, 'g', 17);
}

// Rounds a value that must fit an Integer; what the caller names goes into the message.
Integer RoundedInteger(double V, const QString& What)
{
    const double R = std::nearbyint(V);
    // Written as a negated test so that NaN fails too; the cast below is defined only for values
    // that fit.
    if (!(std::abs(R) <= MaxInt))
        throw ERangeError(
            QStringLiteral("Range check error: %1 %2 is out of range").arg(What, Number(V)));
    return Integer(R);
}

void RequirePositiveScale(double F, const QString& What)
{
    if (!(F > 0) || std::isinf(F))
        throw ERangeError(QStringLiteral("Range check error: %1 %2 is not a positive number")
                              .arg(What, Number(F)));
}

} // namespace

void EncodeQuantity(Integer& AStored, double AQuantity)
{
    // Turns down negative values, NaN and infinity before AStored is touched.
    if (!(AQuantity >= 0) || std::isinf(AQuantity))
        throw ERangeError(QStringLiteral("Range check error: the quantity %1 cannot be stored")
                              .arg(Number(AQuantity)));
    if (AQuantity == std::floor(AQuantity)) {
        // Large whole quantities saturate at one below the largest Integer.
        AStored = AQuantity >= MaxInt ? 2147483646 : Integer(AQuantity);
        return;
    }
    // 2.5 is stored as -250 and decoded as 2.5. Finer digits are lost: 1.999 becomes -200 and
    // reads back as 2, and 0.001 becomes 0.
    const double Hundredths = std::nearbyint(AQuantity * 100);
    AStored = Hundredths >= MaxInt ? -2147483646 : -Integer(Hundredths);
}

double DecodeQuantity(Integer AStored)
{
    return AStored < 0 ? -double(AStored) / 100 : double(AStored);
}

Integer AspectOrderItem(Integer APlace, Integer AOrder)
{
    if (APlace < 1 || APlace > 3)
        return APlace;
    // Place 1 is the highest digit: for 0x213 the shift is 8 and the result 2. A field of 0 yields
    // the place number itself, so order 0 reads like 0x123.
    const Integer Field = (AOrder >> (4 * (3 - APlace))) & 3;
    return Field == 0 ? APlace : Field;
}

Integer AspectOrderPlace(Integer AValue, Integer AOrder)
{
    for (Integer Place = 1; Place <= 3; ++Place) {
        // The first matching digit wins: value 1 in 0x213 is found at place 2.
        if (((AOrder >> (4 * (3 - Place))) & 0xF) == AValue)
            return Place;
    }
    return 0;
}

Integer MakeAspectOrder(Integer AFirst, Integer ASecond, Integer AThird)
{
    // Only an order of the three aspects is a valid code; the sum alone would let (2, 2, 2) or
    // negative digits through.
    const auto Valid = [](Integer V) { return V >= 1 && V <= 3; };
    if (!Valid(AFirst) || !Valid(ASecond) || !Valid(AThird) || AFirst == ASecond ||
        AFirst == AThird || ASecond == AThird)
        return 0x123;
    return AFirst * 256 + ASecond * 16 + AThird;
}

bool IsWordRange(Int64 V)
{
    return V >= 0 && V <= 65535;
}

Word ClampToWord(Int64 V)
{
    return Word(std::clamp<Int64>(V, 0, 65535));
}

Integer CompareIntegers(Int64 A, Int64 B)
{
    // Subtracting the two comparisons gives -1, 0 or 1 without the overflow that A - B could have.
    return (A > B) - (A < B);
}

Integer CompareIntegers2(Int64 A, Int64 B)
{
    return CompareIntegers(A, B);
}

void MakeOddPenWidth(Integer& W)
{
    // An even width shrinks by one, 4 to 3; zero and negative widths become 1.
    if (W < 2)
        W = 1;
    else if (W % 2 == 0)
        --W;
}

double SignedPercentToScale(Integer P)
{
    // 25 gives 1.25 and -25 gives 1 / 1.25 = 0.8. Converting to double before std::abs keeps the
    // most negative Integer from overflowing.
    const double F = (std::abs(double(P)) + 100) / 100;
    return P < 0 ? 1 / F : F;
}

Integer ScaleToSignedPercent(double F)
{
    RequirePositiveScale(F, QStringLiteral("the scale factor"));
    // Inverse of SignedPercentToScale up to rounding: 1.25 gives 125 - 100 = 25, and 0.8 gives 100
    // - 125 = -25.
    if (F >= 1)
        return Integer(RoundedInteger(F * 100, QStringLiteral("the scale factor")) - 100LL);
    return Integer(100LL - RoundedInteger(100 / F, QStringLiteral("the scale factor")));
}

String FormatScaleRatio(double Scale)
{
    RequirePositiveScale(Scale, QStringLiteral("the scale"));
    // The ratio is rounded to whole numbers, so 0.3 is shown as "1:3".
    if (Scale < 1)
        return QStringLiteral("1:%1").arg(RoundedInteger(1 / Scale, QStringLiteral("the scale")));
    return QStringLiteral("%1:1").arg(RoundedInteger(Scale, QStringLiteral("the scale")));
}
