#pragma once

// What a data field's number says about it, and what a data field needs apart from its object:
// the shown text of pretext and value, where a picture's lower-left corner lies and the bar
// pattern of an EAN-13 barcode.

#include "foundation/Geometry.h"
#include "model/TextDecl.h"

#include <array>

// The number classes, as the data-field dialog groups them and the lists filter them.
bool IsSystemDataFieldNo(Integer ANo);    // 1-9
bool IsProjectDataFieldNo(Integer ANo);   // 10-19, 380-399
bool IsPageDataFieldNo(Integer ANo);      // 20-39, 310-329
bool IsIndexDataFieldNo(Integer ANo);     // 40-59
bool IsPartListDataFieldNo(Integer ANo);  // 60-99
bool IsTermListDataFieldNo(Integer ANo);  // 100-149
bool IsCableListDataFieldNo(Integer ANo); // 150-199
bool IsPLCListDataFieldNo(Integer ANo);   // 200-249
bool IsSymbolDataFieldNo(Integer ANo);    // 300-309
bool IsLineDataFieldNo(Integer ANo);      // 400-409
// The terminal pin fields, 105-109.
bool IsTermPinDataFieldNo(Integer ANo);
// The picture (36) and logo (15, 19) numbers; with 66 the standard figure fields.
bool IsPictureDataFieldNo(Integer ANo);
bool IsStdFigurFieldNo(Integer ANo);

// The lower-left corner of a picture APictureWidth x APictureHeight whose reference point APos
// lies at AOrigin, turned by ADirection (0, 900, 1800, 2700; any other direction gives APos).
// EIntOverflow when the corner leaves the coordinate range.
T3DLongPoint DataFieldPicturePos(TTextOrigin AOrigin, const T3DLongPoint& APos, Integer ADirection,
                                 Integer APictureWidth, Integer APictureHeight);

// The 95 modules of the EAN-13 code of AText (true a bar): start guard, six left digits in the
// parity the first digit selects, centre guard, six right digits, end guard. False, and the
// modules untouched, unless AText is exactly 13 decimal digits.
constexpr int Ean13ModuleCount = 95;
bool Ean13Modules(const String& AText, std::array<bool, Ean13ModuleCount>& AModules);

// The shown text of a pretext and a value. A "%" in the pretext followed by "-", ".", "f", "["
// or "s" is a directive: "-" shows the pretext before the "%" only; "." and "f" format a value
// that reads as a number ("," as decimal point) with the pretext as format; "[" shows the
// pretext before the "%" and the value; "s" formats the value as a string. The pretext is only
// ever a format of the runtime's own Format with that one argument; a directive it refuses, or a
// value that is no number, is passed over. With AShowTextOnData and a blank value a directive
// shows nothing. Without a directive the value follows the pretext; AForDrawing then leaves out
// the pretext next to a blank value when AShowTextOnData is set, and a blank value always.
String ComposeDataFieldText(const String& APreText, const String& AValue, bool AShowTextOnData,
                            bool AForDrawing);
