#pragma once

// Length texts of the plain edits of the options dialog, the page-reference dialog and the print
// dialog: a length in 1/1000 mm shown with its unit suffix, checked and stepped as text, so the
// edit wrappers only move text in and out.

#include "platform/rtl/Types.h"

// The two units of the main window: lengths are shown in the measuring unit, numbers typed
// without a suffix are read in the system unit. Both 1..6; 6 (inch) in the measuring unit is
// inch mode.
struct TLengthUnits {
    int MeasureUnit = 2;
    int SystemUnit = 2;
    bool InchMode() const;
};

// The text of AValue: in inches with "in" in inch mode, else in the system unit with its suffix
// (micrometres as a whole number).
String MeasureEditText(Integer AValue, int ADecimals, const TLengthUnits& AUnits);
// What a checked edit shows: the typed length (the system unit's suffix added when it names no
// unit) in the measuring unit when it parses and lies within AMin..AMax (no limits when both are
// 0), else AFallback; inch marks become "in".
String CheckMeasureText(const String& AText, Integer AMin, Integer AMax, int ADecimals,
                        Integer AFallback, const TLengthUnits& AUnits);
// The length a checked edit takes from AText (as CheckMeasureText); false when it does not parse
// or lies outside AMin..AMax.
bool ReadMeasureText(const String& AText, Integer AMin, Integer AMax, const TLengthUnits& AUnits,
                     Integer& AValue);
// A limit as a checked edit shows it ("1000.000mm"), for the messages that name a range.
String MeasureLimitText(Integer AValue, int ADecimals, const TLengthUnits& AUnits);
// The text stepped by AStep (down when !AUp) in the measuring unit; false and AText unchanged
// when it does not parse or the result would leave AMin..AMax (unless both are 0).
bool StepMeasureText(String& AText, bool AUp, Integer AMin, int ADecimals, Integer AStep,
                     Integer AMax, const TLengthUnits& AUnits);
// The measuring unit's suffix added to a text without one, then checked with AValue as fallback;
// AValue becomes the length of the result.
String NormalizeMeasureText(const String& AText, Integer AMin, Integer AMax, int ADecimals,
                            Integer& AValue, const TLengthUnits& AUnits);
// As StepMeasureText; AValue becomes the length of the result.
bool SpinMeasureText(String& AText, bool AUp, Integer AMin, int ADecimals, Integer& AValue,
                     Integer AStep, Integer AMax, const TLengthUnits& AUnits);

// The leading number of a measurement text ("2,5mm" and "2.5mm" both 2.5): the leading digits,
// "," and "."; none gives 0. False when they do not form a number.
bool TryMeasureTextValue(const String& AText, double& AValue);
// As TryMeasureTextValue; 0 when the number does not convert.
double MeasureTextValue(const String& AText);
// The characters after the last digit, "," or ".": "mm" of "2,5mm".
String MeasureTextUnitSuffix(const String& AText);
