#pragma once

#include "platform/rtl/Types.h"

#include <QChar>

// Display units of lengths. Index 1..6: micrometre, millimetre, centimetre, decimetre, metre,
// inch. Lengths are integers in 1/1000 mm.
constexpr int UnitCount = 6;
constexpr int UnitMicrometre = 1;
constexpr int UnitInch = 6;

// "um", "mm", "cm", "dm", "m", "\"" for 1..6; empty for any other index.
String UnitSuffix(int AUnit);
// 1, 1000, 10000, 100000, 1000000, 25400 for 1..6; 1 for any other index.
Integer UnitFactor(int AUnit);
// "inch" above 5, else "mm".
String UnitNameMmOrInch(int AUnit);

// The decimal separator of displayed lengths and numbers, one for the whole process (a worker's
// own format settings do not change it). It starts as the runtime's default, the user locale's,
// and may be read and set from any thread.
QChar ProgramDecimalSeparator();
void SetProgramDecimalSeparator(QChar ASeparator);

// Length text to 1/1000 mm. The first of the suffixes (um, mm, cm, dm, m, ") that ends S sets
// the unit, then a trailing "in" means inch; spaces are dropped and the first "," is the
// decimal point. V changes only when the result is true; a length outside the 32-bit range is
// not valid.
bool ParseLengthText(const String& S, Integer& V);
// As ParseLengthText with AUnit's suffix appended when S names no unit; false for a blank S and
// for a length that is not above 0.
bool ParseLengthWithUnit(const String& S, int AUnit, Integer& V);
// S unchanged when it contains any unit suffix; "0" + ASuffix when blank; else S + ASuffix.
String AddUnitIfMissing(const String& S, const String& ASuffix);

// V in unit AUnit without suffix: unit 1 and units outside 1..6 as a whole number, units 2..6
// with ADecimals ('0'..'9') decimals.
String FormatLengthInUnit(Integer V, QChar ADecimals, int AUnit);
// V with a unit chosen by magnitude when AUnit < 1 (written back), in inch for AUnit >= 6, else
// in AUnit. Zero gives "0" (and a negative AUnit becomes 1); the suffix follows only a non-zero
// value.
void FormatLengthAutoUnit(Integer V, QChar ADecimals, bool AWithSuffix, String& AText, int& AUnit);

// "x=%s y=%s" with suffixes, two decimals; AUnit < 1 picks the unit by the larger magnitude.
String FormatPoint2DText(Integer X, Integer Y, int AUnit);
// "x=%s y=%s z=%s". Without AFixedUnit the largest coordinate picks the unit (inch stays inch);
// AWithUnit appends the suffixes. Inch with a coordinate over 100 inches gives the feet form
// "x=%.2f y=%.2f z=%.2f" followed by "ft".
String FormatPoint3DText(Integer X, Integer Y, Integer Z, int AUnit, QChar ADecimals,
                         bool AFixedUnit, bool AWithUnit);
// Automatic unit, two decimals, with suffixes.
String FormatPoint3DTextDefault(Integer X, Integer Y, Integer Z);
// "a;b" with two decimals and suffixes in the unit of the larger value.
String FormatPointPairText(Integer X, Integer Y);

// "#0.0##": one to three decimals.
String FormatFloatShort(double X);
// Two decimals, then trailing zeros and a bare separator removed (TrimTrailingZeros).
String FormatFixed2Trimmed(double X);

// Blank reads as 0; the first "," is the decimal point. On error V := 0 and false.
bool TryTextToFloat(const String& S, double& V);
// "," or "." as decimal point. On error V := 0 and false.
bool TryTextToFloatDot(const String& S, double& V);
// Decimal 32-bit integer. On error V := 0 and false.
bool TryTextToInt(const String& S, Integer& V);

// Number texts converted between inch and mm (x or / 25.4), written as FormatFixed2Trimmed; a text
// that is no number comes back unchanged.
String InchTextToMmText(const String& S);
String MmTextToInchText(const String& S);
