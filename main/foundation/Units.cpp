#include "foundation/Units.h"

#include "foundation/TextInternal.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr const char16_t* UnitSuffixes[UnitCount] = {u"um", u"mm", u"cm", u"dm", u"m", u"\""};
constexpr Integer UnitFactors[UnitCount] = {1, 1000, 10000, 100000, 1000000, 25400};
constexpr Integer InchesPerFoot = 12;
constexpr Integer FeetFormAboveInches = 100;
constexpr Integer LengthLimit = 2147483647;

bool IsUnitIndex(int AUnit)
{
    return AUnit >= 1 && AUnit <= UnitCount;
}

std::atomic<char16_t>& DecimalSeparatorCell()
{
    // Starts as the runtime's process default, which is the user's locale until set.
    static std::atomic<char16_t> cell{DefaultFormatSettings().DecimalSeparator.unicode()};
    return cell;
}

// A decimal number as written: its digits without leading zeros (empty for zero) and the power
// of ten they are multiplied with. Kept as text so that scaling and rounding are exact.
struct TDecimalNumber {
    bool Negative = false;
    std::string Digits;
    long Exponent = 0;
};

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// [+|-] digits [. digits] [(e|E) [+|-] digits], with at least one digit before the exponent;
// the whole text must be used.
bool ScanDecimalNumber(QStringView S, TDecimalNumber& N)
{
    N = TDecimalNumber();
    qsizetype pos = 0;
    if (pos < S.size() && (S[pos] == u'+' || S[pos] == u'-')) {
        N.Negative = S[pos] == u'-';
        ++pos;
    }
    bool anyDigit = false;
    bool inFraction = false;
    long fractionDigits = 0;
    for (; pos < S.size(); ++pos) {
        const QChar c = S[pos];
        if (IsAsciiDigit(c)) {
            anyDigit = true;
            if (inFraction)
                ++fractionDigits;
            if (!N.Digits.empty() || c != u'0')
                N.Digits.push_back(char(c.unicode()));
        } else if (c == u'.' && !inFraction) {
            inFraction = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return false;
    long exponent = 0;
    if (pos < S.size() && (S[pos] == u'e' || S[pos] == u'E')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < S.size() && (S[pos] == u'+' || S[pos] == u'-')) {
            negativeExponent = S[pos] == u'-';
            ++pos;
        }
        if (pos >= S.size() || !IsAsciiDigit(S[pos]))
            return false;
        for (; pos < S.size() && IsAsciiDigit(S[pos]); ++pos)
            exponent = std::min(exponent * 10 + (S[pos].unicode() - u'0'), 1000000L);
        if (negativeExponent)
            exponent = -exponent;
    }
    if (pos != S.size())
        return false;
    N.Exponent = exponent - fractionDigits;
    return true;
}

// N * AFactor rounded to the nearest integer, halves to even, exactly; false when the result
// leaves the range of lengths.
bool DecimalTimesFactor(const TDecimalNumber& N, Integer AFactor, Integer& V)
{
    if (N.Digits.empty()) {
        V = 0;
        return true;
    }
    // Powers of ten only move the decimal point; what is left (1 or 254) is multiplied out.
    long exponent = N.Exponent;
    Integer multiplier = AFactor;
    while (multiplier % 10 == 0) {
        multiplier /= 10;
        ++exponent;
    }
    const long digitCount = long(N.Digits.size());
    const long integerDigits = digitCount + exponent;
    if (integerDigits > 12)
        return false;
    // Integer part and fraction digits of the unscaled number.
    Int64 integerPart = 0;
    for (long i = 0; i < integerDigits; ++i)
        integerPart = integerPart * 10 + (i < digitCount ? N.Digits[size_t(i)] - '0' : 0);
    std::string fraction;
    if (integerDigits < 0)
        fraction.assign(size_t(-integerDigits), '0');
    if (integerDigits < digitCount)
        fraction += N.Digits.substr(size_t(std::max(integerDigits, 0L)));
    // fraction * multiplier: the carry out is added to the integer part.
    Int64 carry = 0;
    for (auto it = fraction.rbegin(); it != fraction.rend(); ++it) {
        const Int64 t = Int64(*it - '0') * multiplier + carry;
        *it = char('0' + t % 10);
        carry = t / 10;
    }
    Int64 result = integerPart * multiplier + carry;
    if (!fraction.empty()) {
        const char first = fraction.front();
        const bool restNonZero = fraction.find_first_not_of('0', 1) != std::string::npos;
        if (first > '5' || (first == '5' && (restNonZero || result % 2 != 0)))
            ++result;
    }
    if (result > LengthLimit)
        return false;
    V = Integer(N.Negative ? -result : result);
    return true;
}

// ANumerator / ADivisor written with ADecimals decimals and the program's separator, rounded
// exactly (halves to even); no minus sign when the written value is zero.
String FormatQuotient(Int64 ANumerator, Int64 ADivisor, int ADecimals)
{
    __int128 scaled = ANumerator < 0 ? -__int128(ANumerator) : __int128(ANumerator);
    for (int i = 0; i < ADecimals; ++i)
        scaled *= 10;
    __int128 quotient = scaled / ADivisor;
    const __int128 remainder = scaled % ADivisor;
    if (2 * remainder > ADivisor || (2 * remainder == ADivisor && quotient % 2 != 0))
        ++quotient;
    std::string digits;
    for (__int128 q = quotient; q > 0; q /= 10)
        digits.insert(digits.begin(), char('0' + int(q % 10)));
    if (digits.size() <= size_t(ADecimals))
        digits.insert(0, size_t(ADecimals) + 1 - digits.size(), '0');
    String text = String::fromLatin1(digits.data(), qsizetype(digits.size()));
    if (ADecimals > 0)
        text.insert(text.size() - ADecimals, ProgramDecimalSeparator());
    if (ANumerator < 0 && quotient != 0)
        text.prepend(u'-');
    return text;
}

int DecimalsOf(QChar ADecimals)
{
    return IsAsciiDigit(ADecimals) ? ADecimals.unicode() - u'0' : 0;
}

Int64 Magnitude(Integer V)
{
    return std::abs(Int64(V));
}

// The unit an automatic choice gives for a length of this magnitude.
int UnitForMagnitude(Int64 AMagnitude)
{
    if (AMagnitude < 1000)
        return 1;
    if (AMagnitude < 1000000)
        return 2;
    if (AMagnitude < 10000000)
        return 3;
    return 5;
}

// Fixed-point text of a real number with "." as point; "INF", "-INF" or "NAN" when not finite.
std::string FixedText(double X, int ADecimals)
{
    if (std::isnan(X))
        return "NAN";
    if (std::isinf(X))
        return X < 0 ? "-INF" : "INF";
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), X, std::chars_format::fixed, ADecimals);
    std::string text(buffer, result.ptr);
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1); // no "-0.00"
    return text;
}

String WithProgramSeparator(const std::string& AText)
{
    String text = String::fromLatin1(AText.data(), qsizetype(AText.size()));
    text.replace(u'.', ProgramDecimalSeparator());
    return text;
}

// Number text with "," or "." as decimal point (the first "," counts), blanks around it allowed.
bool ScanNumberText(const String& S, TDecimalNumber& N)
{
    String text = textinternal::Trim(S);
    const qsizetype comma = text.indexOf(u',');
    if (comma >= 0)
        text[comma] = u'.';
    return ScanDecimalNumber(text, N);
}

} // namespace

String UnitSuffix(int AUnit)
{
    return IsUnitIndex(AUnit) ? String::fromUtf16(UnitSuffixes[AUnit - 1]) : String();
}

Integer UnitFactor(int AUnit)
{
    return IsUnitIndex(AUnit) ? UnitFactors[AUnit - 1] : 1;
}

String UnitNameMmOrInch(int AUnit)
{
    return AUnit > 5 ? QStringLiteral("inch") : QStringLiteral("mm");
}

QChar ProgramDecimalSeparator()
{
    return QChar(DecimalSeparatorCell().load(std::memory_order_relaxed));
}

void SetProgramDecimalSeparator(QChar ASeparator)
{
    DecimalSeparatorCell().store(ASeparator.unicode(), std::memory_order_relaxed);
}

bool ParseLengthText(const String& S, Integer& V)
{
    String text = S;
    int unit = 0;
    for (int u = 1; u <= UnitCount; ++u) {
        const String suffix = UnitSuffix(u);
        const qsizetype at = text.indexOf(suffix);
        if (at >= 0 && at + suffix.size() == text.size()) {
            text.truncate(at);
            unit = u;
            break;
        }
    }
    if (text.endsWith(u"in")) {
        text.chop(2);
        unit = UnitInch;
    }
    text.remove(u' ');
    const qsizetype comma = text.indexOf(u',');
    if (comma >= 0)
        text[comma] = u'.';
    TDecimalNumber number;
    Integer result = 0;
    if (!ScanDecimalNumber(text, number) || !DecimalTimesFactor(number, UnitFactor(unit), result))
        return false;
    V = result;
    return true;
}

bool ParseLengthWithUnit(const String& S, int AUnit, Integer& V)
{
    V = 0;
    if (IsBlank(S))
        return false;
    const String text = IsUnitIndex(AUnit) ? AddUnitIfMissing(S, UnitSuffix(AUnit)) : S;
    return ParseLengthText(text, V) && V > 0;
}

String AddUnitIfMissing(const String& S, const String& ASuffix)
{
    if (IsBlank(S))
        return QStringLiteral("0") + ASuffix;
    for (int u = 1; u <= UnitCount; ++u) {
        if (S.contains(UnitSuffix(u)))
            return S;
    }
    return S + ASuffix;
}

String FormatLengthInUnit(Integer V, QChar ADecimals, int AUnit)
{
    if (AUnit == UnitMicrometre || !IsUnitIndex(AUnit))
        return String::number(V);
    return FormatQuotient(V, UnitFactor(AUnit), DecimalsOf(ADecimals));
}

void FormatLengthAutoUnit(Integer V, QChar ADecimals, bool AWithSuffix, String& AText, int& AUnit)
{
    if (V == 0) {
        AText = QStringLiteral("0");
        if (AUnit < 0)
            AUnit = UnitMicrometre;
        return;
    }
    if (AUnit < 1)
        AUnit = UnitForMagnitude(Magnitude(V));
    else if (AUnit > UnitInch)
        AUnit = UnitInch;
    AText = FormatLengthInUnit(V, ADecimals, AUnit);
    if (AWithSuffix)
        AText += UnitSuffix(AUnit);
}

namespace {

String LengthText(Integer V, QChar ADecimals, bool AWithSuffix, int AUnit)
{
    String text;
    FormatLengthAutoUnit(V, ADecimals, AWithSuffix, text, AUnit);
    return text;
}

// The unit a point is written in: inch stays inch, a unit below 1 (or any unit without
// AFixedUnit) is chosen by the largest magnitude.
int PointUnit(int AUnit, bool AFixedUnit, std::initializer_list<Integer> ACoordinates)
{
    if (AUnit >= UnitInch)
        return UnitInch;
    if (AFixedUnit && AUnit >= 1)
        return AUnit;
    Int64 largest = 0;
    for (Integer c : ACoordinates)
        largest = std::max(largest, Magnitude(c));
    return UnitForMagnitude(largest);
}

} // namespace

String FormatPoint2DText(Integer X, Integer Y, int AUnit)
{
    const int unit = PointUnit(AUnit, true, {X, Y});
    return QStringLiteral("x=%1 y=%2")
        .arg(LengthText(X, u'2', true, unit), LengthText(Y, u'2', true, unit));
}

String FormatPoint3DText(Integer X, Integer Y, Integer Z, int AUnit, QChar ADecimals,
                         bool AFixedUnit, bool AWithUnit)
{
    const int unit = PointUnit(AUnit, AFixedUnit, {X, Y, Z});
    const Int64 feetFormAbove = Int64(FeetFormAboveInches) * UnitFactor(UnitInch);
    if (unit == UnitInch && std::max({Magnitude(X), Magnitude(Y), Magnitude(Z)}) > feetFormAbove) {
        const Int64 foot = Int64(InchesPerFoot) * UnitFactor(UnitInch);
        return QStringLiteral("x=%1 y=%2 z=%3ft")
            .arg(FormatQuotient(X, foot, 2), FormatQuotient(Y, foot, 2),
                 FormatQuotient(Z, foot, 2));
    }
    return QStringLiteral("x=%1 y=%2 z=%3")
        .arg(LengthText(X, ADecimals, AWithUnit, unit), LengthText(Y, ADecimals, AWithUnit, unit),
             LengthText(Z, ADecimals, AWithUnit, unit));
}

String FormatPoint3DTextDefault(Integer X, Integer Y, Integer Z)
{
    return FormatPoint3DText(X, Y, Z, -1, u'2', false, true);
}

String FormatPointPairText(Integer X, Integer Y)
{
    const int unit = PointUnit(-1, false, {X, Y});
    return LengthText(X, u'2', true, unit) + u';' + LengthText(Y, u'2', true, unit);
}

String FormatFloatShort(double X)
{
    std::string text = FixedText(X, 3);
    // "#0.0##": keep one decimal at least.
    const size_t point = text.find('.');
    if (point != std::string::npos) {
        while (text.size() > point + 2 && text.back() == '0')
            text.pop_back();
    }
    return WithProgramSeparator(text);
}

String FormatFixed2Trimmed(double X)
{
    return TrimTrailingZeros(WithProgramSeparator(FixedText(X, 2)));
}

bool TryTextToFloatDot(const String& S, double& V)
{
    V = 0;
    TDecimalNumber number;
    if (!ScanNumberText(S, number))
        return false;
    if (number.Digits.empty())
        return true;
    const std::string text =
        (number.Negative ? "-" : "") + number.Digits + 'e' + std::to_string(number.Exponent);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small to hold reads as zero; too large is no number.
        return number.Exponent < 0;
    }
    if (result.ec != std::errc() || !std::isfinite(value))
        return false;
    V = value;
    return true;
}

bool TryTextToFloat(const String& S, double& V)
{
    if (IsBlank(S)) {
        V = 0;
        return true;
    }
    return TryTextToFloatDot(S, V);
}

bool TryTextToInt(const String& S, Integer& V)
{
    int value = 0;
    if (!textinternal::TryParseWholeNumber(textinternal::Trim(S), value)) {
        V = 0;
        return false;
    }
    V = value;
    return true;
}

String InchTextToMmText(const String& S)
{
    double value = 0;
    return TryTextToFloatDot(S, value) ? FormatFixed2Trimmed(value * 25.4) : S;
}

String MmTextToInchText(const String& S)
{
    double value = 0;
    return TryTextToFloatDot(S, value) ? FormatFixed2Trimmed(value / 25.4) : S;
}
