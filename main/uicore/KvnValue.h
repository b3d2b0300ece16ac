#pragma once

// The headless side of the custom-drawn number and measurement edit: reading a number with an
// optional unit suffix and limits, the Nordic case rules, the marks kept as one toggle code per
// position, and the first line of a pasted text.

#include "platform/rtl/Types.h"

#include <optional>
#include <vector>

enum TBhModes {
    bhNormal,
    bhNum,
    bhReal,
    bhHiLow
};

// One unit of the edit's table: a suffix of at most two characters and the factor a number in
// that unit is multiplied by.
struct TMeasureUnit {
    String Suffix;
    double Factor = 1.0;
};

// The most units a table holds.
constexpr int MaxMeasureUnits = 50;

// The table as the edit keeps it: at most 50 units, suffixes cut to two characters.
std::vector<TMeasureUnit> MakeMeasureUnits(const std::vector<TMeasureUnit>& AUnits);

struct TKvnValue {
    bool Valid = false;
    int Long = 0;
    float Real = 0;
    // The value in double precision (whole numbers above 2^24 stay exact here).
    double Exact = 0;
};

struct TKvnValueRule {
    TBhModes Behaviour = bhNormal;
    std::vector<TMeasureUnit> Units;
    // The unit (from 1) of a number without a suffix; outside the table a bare number is invalid.
    int DefUnitIndex = 0;
    std::optional<int> Min;
    std::optional<int> Max;
};

// Reads AText as the edit's value. Without units the whole text is a number with '.' as the
// decimal point; with units a number is followed by a suffix of the table (compared upper-cased),
// so an empty text or a unit alone is 0. The whole-number value is moved 0.01 away from zero and
// truncated; a value beyond a 32-bit whole number or a single-precision real is invalid.
TKvnValue ReadKvnValue(const String& AText, const TKvnValueRule& ARule);

// Upper and lower case that change only 'a'..'z' and the Nordic æ, ø, å.
String UpperCaseNordic(const String& AText);
String LowerCaseNordic(const String& AText);
// Removes every occurrence of AChar.
void DeleteAllChars(String& AText, QChar AChar);

// The part of a pasted text before its first line break (LF or CR).
String FirstPastedLine(const String& AText);

// Mark codes: one per position (length + 1), ' ' none, or the toggles before that position.
constexpr QChar KvnCodeNone = QChar(' ');
constexpr QChar KvnCodeUp = QChar(15);
constexpr QChar KvnCodeUnder = QChar(16);
constexpr QChar KvnCodeBoth = QChar(17);

// A code as toggle bits: 1 over, 2 under.
int KvnCodeBits(QChar ACode);

struct TKvnMarkedText {
    String Text;  // without markers
    String Codes; // Text.size() + 1 codes
};

// Markers toggle at their place; a run of markers gives the net toggle of the next character;
// the last code closes what is open at the end. Every position keeps its code.
TKvnMarkedText DecodeKvnText(const String& AText, QChar AHiLine, QChar ALowLine);
// Writes the markers of each code before its character, repeats the last group written when the
// final group differs from it, and closes what is still open.
String EncodeKvnText(const TKvnMarkedText& AText, QChar AHiLine, QChar ALowLine);
// The whole text with its non-blank codes as the control characters 15, 16, 17 before their
// characters (the closing code at the end): the edit's whole-text copy.
String KvnTextWithCodes(const TKvnMarkedText& AText);
