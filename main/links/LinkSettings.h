#pragma once

#include "platform/graphics/GraphicsTypes.h"
#include "platform/rtl/Types.h"

#include <optional>
#include <vector>

// The main window's values the links read, through the model's main-window link; without a main
// window (or where it leaves one unset) the defaults below hold.
namespace links {

double PageScaleRefLimit(); // 1 / 10
Integer SymbolRefScale();   // 100
int MeasureUnitIndex();     // 2, millimetre
int SystemUnitIndex();      // 2, millimetre
bool IsInInchMode();        // MeasureUnitIndex above 5
TColor DefaultPenIndex();   // 255
std::vector<String> LineTypeItems();
std::optional<Integer> SelectedLineStyle();
std::vector<Integer> LineStyleFills();

// A real value to the nearest integer, a half to the even neighbour.
Integer RoundEven(double V);

// Tenths of a degree shown as degrees, and parsed back.
String AngleText(Integer V);
bool ParseAngle(const String& S, Integer& V);
// 1/1000 mm shown in millimetres, or inches in inch mode.
String LengthText(Integer V);
// A text with its own unit suffix is read in that unit; a bare number in inch mode is inches,
// otherwise it is in the system unit. False for a blank, unparsable or non-positive text.
bool ParseLength(const String& S, Integer& V);

} // namespace links
