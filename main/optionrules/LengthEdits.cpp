/*
 * Turns lengths into edit texts and back. A checked text is given a missing unit, parsed and
 * tested against the limits, then written again in the measuring unit. Normalizing and spinning
 * build on checking and stepping and parse the finished text once more, so the number handed back
 * follows the text shown.
 */
#include "optionrules/LengthEdits.h"

#include "foundation/Units.h"

#include <limits>

namespace {

QChar DecimalsChar(int ADecimals)
{
    // One digit character is passed on, so the count is held to 0..9: 12 gives '9', -1 gives '0'.
    return QChar(u'0' + qBound(0, ADecimals, 9));
}

bool WithinLimits(Integer AValue, Integer AMin, Integer AMax)
{
    // Two zeros mean no limits, so a range of exactly 0..0 cannot be asked for.
    return (AMin == 0 && AMax == 0) || (AMin <= AValue && AValue <= AMax);
}

// AValue in the measuring unit; in inch mode the inch mark is written as "in".
String InMeasureUnit(Integer AValue, int ADecimals, const TLengthUnits& AUnits)
{
    String Text = FormatLengthInUnit(AValue, DecimalsChar(ADecimals), AUnits.MeasureUnit) +
                  UnitSuffix(AUnits.MeasureUnit);
    if (AUnits.InchMode()) {
        Text.replace(u'"', QStringLiteral("in"));
        // Covers a suffix that held no inch mark to replace; without the test "in" could appear
        // twice.
        if (!Text.contains(QStringLiteral("in")))
            Text += QStringLiteral("in");
    }
    return Text;
}

bool IsNumberChar(QChar C)
{
    return C.isDigit() || C == u',' || C == u'.';
}

} // namespace

bool TLengthUnits::InchMode() const
{
    return MeasureUnit == UnitInch;
}

String MeasureEditText(Integer AValue, int ADecimals, const TLengthUnits& AUnits)
{
    if (AUnits.InchMode())
        return FormatLengthInUnit(AValue, DecimalsChar(ADecimals), UnitInch) + QStringLiteral("in");
    return FormatLengthInUnit(AValue, DecimalsChar(ADecimals), AUnits.SystemUnit) +
           UnitSuffix(AUnits.SystemUnit);
}

bool ReadMeasureText(const String& AText, Integer AMin, Integer AMax, const TLengthUnits& AUnits,
                     Integer& AValue)
{
    // The suffix must be in place before parsing, so that a bare number is read in the system
    // unit.
    const String Text = AddUnitIfMissing(AText, UnitSuffix(AUnits.SystemUnit));
    Integer Value = 0;
    if (!ParseLengthText(Text, Value) || !WithinLimits(Value, AMin, AMax))
        return false;
    AValue = Value;
    return true;
}

String CheckMeasureText(const String& AText, Integer AMin, Integer AMax, int ADecimals,
                        Integer AFallback, const TLengthUnits& AUnits)
{
    Integer Value = AFallback;
    if (!ReadMeasureText(AText, AMin, AMax, AUnits, Value))
        Value = AFallback;
    return InMeasureUnit(Value, ADecimals, AUnits);
}

String MeasureLimitText(Integer AValue, int ADecimals, const TLengthUnits& AUnits)
{
    return InMeasureUnit(AValue, ADecimals, AUnits);
}

bool StepMeasureText(String& AText, bool AUp, Integer AMin, int ADecimals, Integer AStep,
                     Integer AMax, const TLengthUnits& AUnits)
{
    Integer Value = 0;
    if (!ParseLengthText(AText, Value))
        return false;
    // Summed in 64 bits, so a value near the end of the Integer range cannot wrap before it is
    // compared.
    const Int64 Next = Int64(Value) + (AUp ? Int64(AStep) : -Int64(AStep));
    // Past a limit the text stays as it is; nothing is clamped.
    if ((AMin != 0 || AMax != 0) && (Next < AMin || Next > AMax))
        return false;
    // Needed when no limits are set, because the cast below must not lose bits.
    if (Next < std::numeric_limits<Integer>::min() || Next > std::numeric_limits<Integer>::max())
        return false;
    AText = InMeasureUnit(Integer(Next), ADecimals, AUnits);
    return true;
}

String NormalizeMeasureText(const String& AText, Integer AMin, Integer AMax, int ADecimals,
                            Integer& AValue, const TLengthUnits& AUnits)
{
    // Adding the measuring unit here comes before the system unit that the check would give a bare
    // number.
    const String Text = AddUnitIfMissing(AText, UnitSuffix(AUnits.MeasureUnit));
    const String Result = CheckMeasureText(Text, AMin, AMax, ADecimals, AValue, AUnits);
    // AValue served as the fallback above and may be overwritten only now.
    ParseLengthText(Result, AValue);
    return Result;
}

bool SpinMeasureText(String& AText, bool AUp, Integer AMin, int ADecimals, Integer& AValue,
                     Integer AStep, Integer AMax, const TLengthUnits& AUnits)
{
    const bool Stepped = StepMeasureText(AText, AUp, AMin, ADecimals, AStep, AMax, AUnits);
    // Runs after a refused step too, so AValue then follows the unchanged text.
    ParseLengthText(AText, AValue);
    return Stepped;
}

bool TryMeasureTextValue(const String& AText, double& AValue)
{
    qsizetype End = 0;
    // Stops at the first other character, so a text starting with a sign or a blank has no number
    // and gives 0 with true.
    while (End < AText.size() && IsNumberChar(AText[End]))
        ++End;
    const String Number = AText.left(End).trimmed();
    AValue = 0;
    if (Number.isEmpty())
        return true;
    // Either separator: "2,5mm" must not read 2 where the locale's separator is a point.
    return TryTextToFloatDot(Number, AValue);
}

double MeasureTextValue(const String& AText)
{
    double Value = 0;
    return TryMeasureTextValue(AText, Value) ? Value : 0;
}

String MeasureTextUnitSuffix(const String& AText)
{
    qsizetype Start = AText.size();
    // Scans from the end: "2,5mm" stops after the 5 and gives "mm"; a text without digits or
    // separators comes back whole.
    while (Start > 0 && !IsNumberChar(AText[Start - 1]))
        --Start;
    return AText.mid(Start);
}
