/*
 * Holds small, stateless rules that take the values of dialog controls and return the corrected
 * text, number or choice.
 */
#include "optionrules/OptionsRules.h"

#include "foundation/Units.h"
#include "optionrules/LengthEdits.h"

bool CorrectGridForScale(const String& AGridText, const String& AScaleText, String& ANewGrid)
{
    double Grid = 0;
    if (!TryMeasureTextValue(AGridText, Grid))
        return false;
    Integer Scale = 0;
    if (!TryTextToInt(AScaleText.trimmed(), Scale) || Scale == 0)
        return false;
    // "2,5mm" at scale 10 gives 0.25 and becomes "10,000mm"; at scale 5 it is exactly 0.5 and
    // stays. An empty grid text counts as 0.
    if (Grid / Scale >= 0.5)
        return false;
    ANewGrid = String::number(Scale) + QStringLiteral(",000") + MeasureTextUnitSuffix(AGridText);
    return true;
}

int MessageTimeFromBar(int APosition)
{
    // Integer division drops the rest: 1250 becomes 1200.
    return qBound(0, APosition, 2000) / 100 * 100;
}

String HintWithUnit(const String& AHint, const String& AUnitText)
{
    const String Unit = QStringLiteral(" (") + AUnitText + u')';
    const qsizetype Bar = AHint.indexOf(u'|');
    if (Bar < 0)
        return AHint + Unit;
    return AHint.left(Bar) + Unit + AHint.mid(Bar);
}

TPointerChoice PointerClicked(TPointerChoice AChoice, bool ACrossHair, bool AOn)
{
    if (ACrossHair) {
        AChoice.CrossHair = AOn;
        // Switching one pointer off forces the other on, so both can never end up off.
        if (!AOn)
            AChoice.MouseCursor = true;
    } else {
        AChoice.MouseCursor = AOn;
        if (!AOn)
            AChoice.CrossHair = true;
    }
    return AChoice;
}
