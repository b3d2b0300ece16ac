/*
 * Reads the main window's settings through optional callbacks, each with a fixed default, and
 * converts angles and lengths between stored integers and shown text. The length functions ask for
 * the inch mode on every call, so text is written and read in the unit set at that moment.
 */
#include "links/LinkSettings.h"

#include "foundation/Units.h"
#include "model/DrawServices.h"

#include <cmath>

namespace links {

namespace {

// AFunction points to a callback member of the link. An empty callback gives the same default as a
// missing main window, so callers need no check of their own.
template <class T, class F> T Ask(const F& AFunction, T ADefault)
{
    if (!HasMainFormLink())
        return ADefault;
    const auto& Function = MainFormLink().*AFunction;
    return Function ? T(Function()) : ADefault;
}

} // namespace

double PageScaleRefLimit()
{
    return Ask(&TMainFormLink::PageScaleRefLimit, 0.1);
}

Integer SymbolRefScale()
{
    return Ask(&TMainFormLink::SymbolRefScale, Integer(100));
}

int MeasureUnitIndex()
{
    return Ask(&TMainFormLink::MeasureUnitIndex, 2);
}

int SystemUnitIndex()
{
    return Ask(&TMainFormLink::SystemUnitIndex, 2);
}

bool IsInInchMode()
{
    return MeasureUnitIndex() > 5;
}

TColor DefaultPenIndex()
{
    return Ask(&TMainFormLink::DefaultPenIndex, TColor(255));
}

std::vector<String> LineTypeItems()
{
    return Ask(&TMainFormLink::LineTypeItems, std::vector<String>());
}

std::optional<Integer> SelectedLineStyle()
{
    return Ask(&TMainFormLink::SelectedLineStyle, std::optional<Integer>());
}

std::vector<Integer> LineStyleFills()
{
    return Ask(&TMainFormLink::LineStyleFills, std::vector<Integer>());
}

Integer RoundEven(double V)
{
    return Integer(std::nearbyint(V));
}

String AngleText(Integer V)
{
    return FormatFloatShort(V / 10.0);
}

bool ParseAngle(const String& S, Integer& V)
{
    double D = 0;
    // The limit keeps the tenfold value, at most 2.0e9, within a 32-bit integer. V is left alone
    // on failure.
    if (!TryTextToFloatDot(S.trimmed(), D) || !std::isfinite(D) || std::abs(D) > 2.0e8)
        return false;
    V = RoundEven(D * 10);
    return true;
}

String LengthText(Integer V)
{
    // 25400 becomes 25.4 and, in inch mode, 1.
    double D = V / 1000.0;
    if (IsInInchMode())
        D /= 25.4;
    return FormatFloatShort(D);
}

bool ParseLength(const String& S, Integer& V)
{
    Integer Parsed = 0;
    if (!ParseLengthWithUnit(S, IsInInchMode() ? UnitInch : SystemUnitIndex(), Parsed))
        return false;
    V = Parsed;
    return true;
}

} // namespace links
